// The invoices sheet's columns and each row's menu.
import { readDate, readOptionalText, type SheetColumn, type SheetMenuItem } from "@ui/shared/sheet-grid";
import { amountText } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import type { EditorOpen } from "./editor-view";
import type { Invoice } from "./invoice-types";
import { PAYMENT_WAITS } from "./invoices-texts";
import type { PanelAction } from "./panel";
import { dueProblem, fiscalCell, isPayable, issuedText } from "./sheet";
import { COLUMNS as C, ROW_MENU as M } from "./invoices-texts";

const cut = (t: string) => (t.length > 48 ? t.slice(0, 48) : t);

export function invoiceColumns(currency: string, waiting: { has: (id: string) => boolean }, hasFiscal: boolean): SheetColumn<Invoice>[] {
  const money = (m: number) => (m === 0 ? "—" : amountText(m, currency));
  const columns: SheetColumn<Invoice>[] = [
    { key: "invoice_number", label: C.invoice, width: 112, frozen: true, sortable: true, text: (r) => r.invoice_number },
    { key: "customer_name", label: C.customer, width: 200, sortable: true, text: (r) => r.customer_name, hint: C.customerHint },
    { key: "issued_at", label: C.issued, width: 96, sortable: true, text: (r) => issuedText(r.issued_at), hint: C.issuedHint },
    {
      key: "due_at",
      label: C.due,
      width: 104,
      sortable: true,
      text: (r) => issuedText(r.due_at),
      display: (r) => <span className={r.status === "overdue" ? "vek-danger" : undefined}>{issuedText(r.due_at)}</span>,
      parse: (text, r) => {
        const d = readDate(text);
        if (!d.ok) return d;
        const problem = dueProblem(d.value, r);
        return problem ? { ok: false, error: problem } : d;
      },
      editable: (r) => r.status !== "void",
      aliases: ["due date", "due by"],
      hint: C.dueHint,
    },
    {
      key: "total_minor",
      label: C.total(currency),
      width: 116,
      align: "right",
      sortable: true,
      text: (r) => amountText(r.total_minor, currency),
      hint: C.totalHint,
      aggregate: { value: (r) => r.total_minor, format: (n) => amountText(n, currency) },
    },
    { key: "amount_paid_minor", label: C.paid, width: 108, align: "right", text: (r) => money(r.amount_paid_minor), hint: C.paidHint },
    { key: "balance_due_minor", label: C.balance, width: 112, align: "right", text: (r) => money(r.balance_due_minor) },
    {
      key: "status",
      label: C.status,
      width: 88,
      text: (r) => r.status,
      display: (r) => (
        <>
          <span className={`vek-status vek-status-${r.status}`}>{r.status}</span>
          {waiting.has(r.id) ? <span className="vek-waits" title={PAYMENT_WAITS}>{WAITS_TEXT}</span> : null}
        </>
      ),
      hint: C.statusHint,
    },
    {
      key: "note",
      label: C.note,
      width: 240,
      text: (r) => r.note ?? "",
      parse: (text) => readOptionalText(text, 2000),
      editable: (r) => r.status !== "void",
      aliases: ["notes", "memo", "description"],
      hint: C.noteHint,
    },
  ];
  if (hasFiscal) {
    columns.push({
      key: "fiscal",
      label: C.fiscal,
      width: 120,
      text: (r) => fiscalCell(r).text,
      display: (r) => {
        const f = fiscalCell(r);
        return <span className={f.danger ? "vek-danger" : undefined} title={f.tip ?? undefined}>{f.text}</span>;
      },
    });
  }
  return columns;
}

export interface RowMenuActions {
  openPanel: (r: Invoice, first: PanelAction | null) => void;
  openEditor: (open: EditorOpen) => void;
  search: (text: string) => void;
}

export function invoiceRowMenu(r: Invoice, { openPanel, openEditor, search }: RowMenuActions): SheetMenuItem[] {
  const who = r.customer_name || M.thisCustomer;
  const items: SheetMenuItem[] = [];
  if (r.status === "draft") items.push({ label: M.issue, onSelect: () => openPanel(r, "issue") });
  if (isPayable(r)) {
    items.push({ label: M.pay, onSelect: () => openPanel(r, "pay") });
    items.push({ label: M.link, onSelect: () => openPanel(r, "link") });
  }
  if (r.status !== "void") items.push({ label: isPayable(r) ? M.sendWhatsApp : M.shareWhatsApp, onSelect: () => openPanel(r, "whatsapp") });
  items.push({ label: M.print, onSelect: () => openPanel(r, "print") }, "separator");
  if (r.status !== "void") items.push({ label: M.edit, onSelect: () => openEditor({ mode: "edit", invoice: r }) });
  items.push(
    { label: M.duplicate, onSelect: () => openEditor({ mode: "duplicate", invoice: r }) },
    { label: cut(M.newFor(who)), onSelect: () => openEditor({ mode: "new", customerId: r.customer_id }) },
    { label: cut(M.allFor(who)), onSelect: () => search(r.customer_name) },
    { label: M.copyNumber, onSelect: () => void navigator.clipboard?.writeText(r.invoice_number).catch(() => {}) },
    "separator",
  );
  if (r.status !== "void") items.push({ label: M.void, onSelect: () => openPanel(r, "void") });
  items.push({ label: M.delete, onSelect: () => openPanel(r, "delete") });
  return items;
}
