// The transaction page's rules: the head and facts of one entry, what the
// books did, the edit dialog's checks and body, and the address's `do` key.
import { amountInputText, amountText, readTypedAmount, readTime, wordsForCode } from "@web/lib/page-helpers";
import type { Category, MoneyLocation } from "@web/lib/page-kit/data";
import { dateFormat } from "@ui/shared/intl-format";
import { MISSING, shownAmount } from "@web/lib/page-kit/answer";

export type EntryType = "income" | "expense";

export interface Transaction {
  id: string;
  type: EntryType;
  category_code: string;
  class_id: string | null;
  amount_minor: number;
  currency: string;
  money_location_id: string;
  note: string | null;
  counterparty_name: string | null;
  tax_treatment: string | null;
  tax_rate_override: number | null;
  review_status?: string | null;
  source_type?: string | null;
  occurred_at: string;
  receipt_attachments?: unknown[] | number | null;
  is_nullified?: boolean;
  nullify_reason?: string | null;
  is_deleted?: boolean;
  delete_reason?: string | null;
}

export interface JournalEntry {
  id: string;
  ledger_account_name: string;
  ledger_account_code: string | null;
  entry_side: "debit" | "credit";
  currency: string;
  amount_minor: number;
}

export interface RelatedTransaction {
  id: string;
  note: string | null;
  counterparty_name: string | null;
  category_code: string | null;
  currency: string;
  amount_minor: number;
}

export interface TransactionAnswer {
  transaction: Transaction;
  money_location: { label: string } | null;
  posting_summary: { posting_status: string | null; explanation: string | null } | null;
  alerts: Array<{ id: string; message: string }>;
  journal_entries: JournalEntry[];
  related_transactions: RelatedTransaction[];
}

export const MONEY_PATH = "/light/money";
export const BACK_TEXT = "← Back to transactions";
export const LOOKING = "Looking it up…";
export const ACTION_FAILED = "That did not go through.";
export const SAVE_FAILED = "Could not save changes.";

export const transactionPath = (id: string) => `/transactions/${encodeURIComponent(id)}`;
export const transactionHref = (id: string) => `/light/transactions/${encodeURIComponent(id)}`;

// The id from the address, for a page shown outside the route table.
export function idFromPath(pathname: string): string {
  const m = /^\/light\/transactions\/([^/?#]+)/.exec(pathname);
  if (!m) return "";
  try {
    return decodeURIComponent(m[1]!);
  } catch {
    return m[1]!;
  }
}

const SOURCE_WORDS: Record<string, string> = {
  manual: "Recorded",
  pos: "Till",
  pos_sale: "Till",
  invoice: "Invoice",
  invoice_payment: "Invoice",
  supplier_bill: "Bill",
  supplier_bill_payment: "Bill",
  fixed_asset_depreciation: "Asset",
  detected: "Imported",
  statement_import: "Statement",
  qbo_migration: "QuickBooks",
};

export function sourceText(source: string | null | undefined): string {
  if (!source) return "—";
  return SOURCE_WORDS[source] ?? wordsForCode(source);
}

export function isClosed(t: Pick<Transaction, "is_nullified" | "is_deleted">): boolean {
  return !!t.is_nullified || !!t.is_deleted;
}

// "16 December 2026 at 09:05" (day, long month, year, hour, minute; en-GB).
export function longDateTime(time: string | null | undefined): string {
  const d = readTime(time);
  if (!d) return "";
  return dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric", hour: "2-digit", minute: "2-digit" }).format(d);
}

export function headLine(t: Pick<Transaction, "category_code" | "type" | "occurred_at">): string {
  return `${wordsForCode(t.category_code)} · ${t.type === "income" ? "money in" : "money out"} · ${longDateTime(t.occurred_at)}`;
}

export function moneyText(minor: number, currency: string): string {
  return shownAmount(minor, (m) => `${currency} ${amountText(m, currency)}`);
}

// Money out carries a minus sign.
export function signedAmount(t: Pick<Transaction, "type" | "amount_minor" | "currency">): string {
  const money = moneyText(t.amount_minor, t.currency);
  return money === MISSING ? money : `${t.type === "expense" ? "−" : ""}${money}`;
}

export function titleOf(t: Pick<Transaction, "note" | "counterparty_name" | "category_code">): string {
  return t.note?.trim() || t.counterparty_name?.trim() || wordsForCode(t.category_code);
}

// "Reversed — Entered twice", "Deleted", or null for an entry that stands.
export function closedText(t: Transaction): string | null {
  if (t.is_deleted) return `Deleted${t.delete_reason ? ` — ${t.delete_reason}` : ""}`;
  if (t.is_nullified) return `Reversed${t.nullify_reason ? ` — ${t.nullify_reason}` : ""}`;
  return null;
}

function receiptCount(r: Transaction["receipt_attachments"]): number {
  if (Array.isArray(r)) return r.length;
  return typeof r === "number" ? r : 0;
}

export function facts(a: TransactionAnswer): Array<[string, string]> {
  const t = a.transaction;
  return [
    ["Account", a.money_location?.label || "—"],
    ["Who", t.counterparty_name?.trim() || "—"],
    ["Where it came from", sourceText(t.source_type)],
    ["Status", wordsForCode(t.review_status) || "—"],
    ["Posting", wordsForCode(a.posting_summary?.posting_status) || "—"],
    ["Receipts", String(receiptCount(t.receipt_attachments))],
  ];
}

export interface JournalRow {
  id: string;
  account: string;
  debit: string;
  credit: string;
}

export function journalRows(lines: readonly JournalEntry[]): JournalRow[] {
  return lines.map((j) => {
    const amount = shownAmount(j.amount_minor, (m) => amountText(m, j.currency));
    return {
      id: j.id,
      account: j.ledger_account_code ? `${j.ledger_account_name} (${j.ledger_account_code})` : j.ledger_account_name,
      debit: j.entry_side === "debit" ? amount : "—",
      credit: j.entry_side === "credit" ? amount : "—",
    };
  });
}

export function relatedText(r: RelatedTransaction): string {
  return r.note?.trim() || r.counterparty_name?.trim() || wordsForCode(r.category_code);
}

// ---- the address's `do` key ----

export type DoAction = "edit" | "reverse" | "delete";

// What `do` asks for, once the entry is known; nothing for a closed entry.
export function doAction(value: string | null, t: Transaction): DoAction | null {
  if (value !== "edit" && value !== "reverse" && value !== "delete") return null;
  return isClosed(t) ? null : value;
}

// ---- reverse and delete ----

export interface CloseTexts {
  action: "nullify" | "delete";
  title: string;
  detail: string;
  placeholder: string;
  confirm: string;
  danger: boolean;
}

export const REVERSE: CloseTexts = {
  action: "nullify",
  title: "Reverse this entry?",
  detail: "It stays on the books with its effect undone, so the trail is still there.",
  placeholder: "Entered twice",
  confirm: "Reverse it",
  danger: false,
};

export const DELETE: CloseTexts = {
  action: "delete",
  title: "Delete this entry?",
  detail: "It leaves the books entirely and appears in no report. Reverse it instead to keep the record.",
  placeholder: "Never happened",
  confirm: "Delete it",
  danger: true,
};

// ---- the edit dialog ----

export interface EditForm {
  type: EntryType;
  currency: string;
  amount: string;
  locationId: string;
  categoryCode: string;
  // datetime-local text, local time
  when: string;
  who: string;
  note: string;
}

// An ISO time as a datetime-local field's text, in local time.
export function localInputTime(time: string | null | undefined): string {
  const d = readTime(time);
  if (!d) return "";
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}`;
}

export function formFrom(t: Transaction): EditForm {
  return {
    type: t.type,
    currency: t.currency,
    amount: amountInputText(t.amount_minor, t.currency),
    locationId: t.money_location_id,
    categoryCode: t.category_code,
    when: localInputTime(t.occurred_at),
    who: t.counterparty_name ?? "",
    note: t.note ?? "",
  };
}

export function currencyInput(text: string): string {
  return text.toUpperCase().slice(0, 5);
}

// A new type keeps its category when the new type has it, else takes the first.
export function switchType(form: EditForm, type: EntryType, categories: readonly Category[]): EditForm {
  const keep = categories.some((c) => c.code === form.categoryCode);
  return { ...form, type, categoryCode: keep ? form.categoryCode : (categories[0]?.code ?? "") };
}

export function accountOption(l: Pick<MoneyLocation, "label" | "currency">): string {
  return `${l.label} (${l.currency})`;
}

export function categoryOption(c: Pick<Category, "name" | "code">): string {
  return `${c.name} (${c.code})`;
}

export function editProblem(form: EditForm): string | null {
  if ((readTypedAmount(form.amount, form.currency) ?? 0) <= 0) return "Amount must be greater than zero.";
  if (!form.categoryCode) return "Please select a category.";
  if (!form.locationId) return "Please select an account.";
  return null;
}

// The field's local time as ISO text; the stored time when the field is empty
// or still shows what it was filled with (the field has no seconds to keep).
export function sentTime(t: Pick<Transaction, "occurred_at">, when: string): string {
  if (when === "" || when === localInputTime(t.occurred_at)) return t.occurred_at;
  const d = new Date(when);
  return Number.isNaN(d.getTime()) ? t.occurred_at : d.toISOString();
}

export function editBody(t: Transaction, form: EditForm) {
  const text = (s: string) => (s.trim() === "" ? null : s.trim());
  return {
    type: form.type,
    amount_minor: readTypedAmount(form.amount, form.currency) ?? 0,
    currency: form.currency.trim().toUpperCase(),
    category_code: form.categoryCode,
    money_location_id: form.locationId,
    occurred_at: sentTime(t, form.when),
    counterparty_name: text(form.who),
    note: text(form.note),
    tax_treatment: t.tax_treatment,
    tax_rate_override: t.tax_rate_override,
    class_id: t.class_id,
  };
}
