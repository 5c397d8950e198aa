// The money sheet's columns and each row's menu.
import { readOptionalText, type SheetColumn, type SheetMenuItem } from "@ui/shared/sheet-grid";
import { PageLink } from "@ui/shared/page-link";
import { amountText, plainAmount } from "@web/lib/page-helpers";
import { COLUMNS as C, ROW_MENU as M } from "./money-texts";
import { categoryWords, dateText, isPending, lockReason, readCategory, sourceText, type Category, type Transaction } from "./sheet";

export interface ColumnContext {
  currency: string;
  names: ReadonlyMap<string, string>;
  categories: { income: Category[] | null; expense: Category[] | null };
  receipts: ReadonlyMap<string, string>;
}

export function moneyColumns(x: ColumnContext): SheetColumn<Transaction>[] {
  const editable = (t: Transaction) => lockReason(t) === null;
  const category = (t: Transaction) => categoryWords(t.category_code, x.names);
  return [
    { key: "occurred_at", label: C.date, width: 104, frozen: true, sortable: true, text: (t) => dateText(t.occurred_at), hint: C.dateHint },
    {
      key: "counterparty_name",
      label: C.who,
      width: 180,
      text: (t) => t.counterparty_name ?? "",
      parse: (text) => readOptionalText(text, 120),
      editable,
      aliases: ["counterparty", "name", "payee", "customer", "supplier"],
    },
    {
      key: "note",
      label: C.note,
      width: 214,
      text: (t) => t.note ?? "",
      display: (t) =>
        !t.note && t.split_parent_transaction_id ? (
          <span className="vek-money-split">
            {C.splitPart(category(t))} <span className="vek-money-mark">{C.splitMark}</span>
          </span>
        ) : (
          t.note ?? ""
        ),
      parse: (text) => readOptionalText(text, 255),
      editable,
      aliases: ["description", "memo", "details"],
    },
    {
      key: "category_code",
      label: C.category,
      width: 170,
      sortable: true,
      text: category,
      parse: (text, t) => readCategory(text, t.type, x.categories[t.type]),
      editable,
      options: (t) => (x.categories[t.type] ?? []).filter((c) => c.is_active !== false).map((c) => c.name),
    },
    {
      key: "in",
      label: C.in(x.currency),
      width: 118,
      align: "right",
      text: (t) => (t.type === "income" ? amountText(t.amount_minor, x.currency) : ""),
      hint: C.inHint,
      aggregate: { value: (t) => (t.type === "income" ? t.amount_minor : null), format: (n) => amountText(n, x.currency) },
    },
    {
      key: "out",
      label: C.out,
      width: 118,
      align: "right",
      text: (t) => (t.type === "expense" ? amountText(t.amount_minor, x.currency) : ""),
      aggregate: { value: (t) => (t.type === "expense" ? t.amount_minor : null), format: (n) => amountText(n, x.currency) },
    },
    {
      key: "receipt",
      label: C.receipt,
      width: 96,
      align: "center",
      hint: C.receiptHint,
      text: (t) => (t.type !== "income" || isPending(t) ? "" : x.receipts.has(t.id) ? C.receiptPrint : C.receiptIssue),
      display: (t) => {
        if (t.type !== "income" || isPending(t)) return null;
        const receipt = x.receipts.get(t.id);
        return receipt ? (
          <PageLink href={`/light/receipts?open=${encodeURIComponent(receipt)}`}>{C.receiptPrint}</PageLink>
        ) : (
          <PageLink href={`/light/receipts?issue=${encodeURIComponent(t.id)}`}>{C.receiptIssue}</PageLink>
        );
      },
    },
    { key: "source", label: C.from, width: 96, text: (t) => sourceText(t) },
  ];
}

export interface RowMenuActions {
  go: (href: string) => void;
  record: (type: "income" | "expense") => void;
  search: (text: string) => void;
  copy: (text: string) => void;
  origin: string;
  names: ReadonlyMap<string, string>;
}

export function rowMenuTitle(t: Transaction, names: ReadonlyMap<string, string>): string {
  return t.counterparty_name || categoryWords(t.category_code, names);
}

export function moneyRowMenu(t: Transaction, a: RowMenuActions): SheetMenuItem[] {
  const items: SheetMenuItem[] = [];
  const link = `/light/transactions/${encodeURIComponent(t.id)}`;
  if (lockReason(t) === null) {
    items.push(
      { label: M.edit, onSelect: () => a.go(`${link}?do=edit`) },
      { label: M.reverse, onSelect: () => a.go(`${link}?do=reverse`) },
      { label: M.delete, onSelect: () => a.go(`${link}?do=delete`) },
      "separator",
    );
  }
  items.push(t.type === "income" ? { label: M.moreIn, hint: "I", onSelect: () => a.record("income") } : { label: M.moreOut, hint: "O", onSelect: () => a.record("expense") });
  if (t.counterparty_name) {
    const who = t.counterparty_name.slice(0, 28);
    items.push({ label: M.everythingWith(who), onSelect: () => a.search(who) });
  }
  items.push("separator", { label: M.copyAmount, onSelect: () => a.copy(plainAmount(t.amount_minor, t.currency)) });
  if (!isPending(t)) items.push({ label: M.copyLink, onSelect: () => a.copy(`${a.origin}${link}`) });
  return items;
}
