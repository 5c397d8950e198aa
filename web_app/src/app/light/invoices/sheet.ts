// The invoice sheet's rules: which currency shows, the filters and tabs, sort,
// totals, CSV, notices and the WhatsApp message.
import { csvText } from "@web/lib/csv";
import { inRange, type DateRange } from "@web/lib/date-range";
import { formatMoneyMinor, joinMessageLines, plainAmount, readTime, utcDay } from "@web/lib/page-helpers";
import type { BusinessRecord, Invoice } from "./invoice-types";
import { dateFormat } from "@ui/shared/intl-format";
import { dayOfText as storedDayText, utcDayOf } from "@web/lib/page-kit/days";

export type InvoiceTab = "all" | "overdue" | "unpaid" | "paid" | "draft" | "void";

export const TABS: ReadonlyArray<{ key: InvoiceTab; label: string }> = [
  { key: "all", label: "All" },
  { key: "overdue", label: "Overdue" },
  { key: "unpaid", label: "Unpaid" },
  { key: "paid", label: "Paid" },
  { key: "draft", label: "Draft" },
  { key: "void", label: "Void" },
];

export function inTab(inv: Invoice, tab: InvoiceTab): boolean {
  switch (tab) {
    case "all":
      return true;
    case "overdue":
      return inv.status === "overdue";
    case "unpaid":
      return inv.status === "sent" || inv.status === "partial" || inv.status === "overdue";
    default:
      return inv.status === tab;
  }
}

// Invoice counts per currency, most frequent first.
export function currencyCounts(invoices: readonly Invoice[]): Array<{ currency: string; count: number }> {
  const counts = new Map<string, number>();
  for (const inv of invoices) counts.set(inv.currency, (counts.get(inv.currency) ?? 0) + 1);
  return [...counts.entries()].map(([currency, count]) => ({ currency, count })).sort((a, b) => b.count - a.count);
}

export function sheetCurrency(invoices: readonly Invoice[], chosen: string | null): string {
  if (chosen && invoices.some((i) => i.currency === chosen)) return chosen;
  return currencyCounts(invoices)[0]?.currency ?? chosen ?? "UGX";
}

export interface SheetFilter {
  currency: string;
  range: DateRange;
  tab: InvoiceTab;
  search: string;
}

function matchesSearch(inv: Invoice, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (q === "") return true;
  return [inv.invoice_number, inv.customer_name, inv.note ?? ""].some((t) => t.toLowerCase().includes(q));
}

// Rows of the currency and dates, before the tab and search.
function baseRows(invoices: readonly Invoice[], f: SheetFilter): Invoice[] {
  return invoices.filter((i) => i.currency === f.currency && inRange(i.issued_at, f.range));
}

export function filterInvoices(invoices: readonly Invoice[], f: SheetFilter): Invoice[] {
  return baseRows(invoices, f).filter((i) => inTab(i, f.tab) && matchesSearch(i, f.search));
}

export function tabCounts(invoices: readonly Invoice[], f: SheetFilter): Record<InvoiceTab, number> {
  const rows = baseRows(invoices, f);
  const out = { all: 0, overdue: 0, unpaid: 0, paid: 0, draft: 0, void: 0 } as Record<InvoiceTab, number>;
  for (const t of TABS) out[t.key] = rows.filter((r) => inTab(r, t.key)).length;
  return out;
}

export interface SheetTotals {
  total: number;
  paid: number;
  owed: number;
}

export function sheetTotals(rows: readonly Invoice[]): SheetTotals {
  return rows.reduce(
    (t, r) => ({ total: t.total + r.total_minor, paid: t.paid + r.amount_paid_minor, owed: t.owed + r.balance_due_minor }),
    { total: 0, paid: 0, owed: 0 },
  );
}

export function sheetSubtitle(loading: boolean, rows: number): string {
  if (loading && rows === 0) return "Loading…";
  if (rows === 0) return "Nothing to show.";
  return `${rows} row${rows === 1 ? "" : "s"} · type a due date or note · Space ticks rows · ⌘Enter opens · N for new · / to search`;
}

export function isPayable(inv: Invoice): boolean {
  return inv.status !== "draft" && inv.status !== "void" && inv.balance_due_minor > 0;
}

const dayOf = (t: string | null | undefined): string => utcDayOf(t);

export const CSV_HEADER = ["Invoice", "Customer", "Issued", "Due", "Currency", "Total", "Paid", "Balance", "Status"];

export function invoicesCsv(rows: readonly Invoice[], currency: string): string {
  return csvText(
    CSV_HEADER,
    rows.map((r) => [
      r.invoice_number,
      r.customer_name,
      dayOf(r.issued_at),
      dayOf(r.due_at),
      r.currency,
      plainAmount(r.total_minor, currency),
      plainAmount(r.amount_paid_minor, currency),
      plainAmount(r.balance_due_minor, currency),
      r.status,
    ]),
  );
}

export function csvFileName(currency: string, now: Date = new Date()): string {
  return `invoices-${currency}-${utcDay(now)}.csv`;
}

// "3 Mar 26".
export function issuedText(t: string | null | undefined): string {
  return storedDayText(t, { day: "numeric", month: "short", year: "2-digit" }, "en-GB");
}

// A grid's due date: refused when before the issue day.
export function dueProblem(dueDay: string, inv: Pick<Invoice, "issued_at">): string | null {
  const issued = readTime(inv.issued_at);
  if (issued && dueDay < utcDay(issued)) return `Due before it was issued (${issuedText(inv.issued_at)})`;
  return null;
}

export function fiscalCell(inv: Invoice): { text: string; danger: boolean; tip: string | null } {
  if (!inv.fiscal) return { text: "—", danger: false, tip: null };
  const f = inv.fiscal;
  if (f.status === "submitted" && f.fiscal_number) return { text: f.fiscal_number, danger: false, tip: null };
  return { text: f.status, danger: f.status === "failed" || f.status === "blocked", tip: f.last_error };
}

export function fiscalPanelText(inv: Invoice): string | null {
  const f = inv.fiscal;
  if (!f) return null;
  if (f.fiscal_number) return `Filed — fiscal number ${f.fiscal_number}`;
  let text = f.status;
  if (f.last_error) text += ` — ${f.last_error}`;
  if (f.attempts > 0) text += ` (${f.attempts} attempts)`;
  return text;
}

export function bulkNotice(action: "void" | "delete", done: number, failed: number): string {
  const word = action === "void" ? "voided" : "deleted";
  if (failed > 0) return `${done} done, ${failed} could not be ${word}.`;
  return `${done} invoice${done === 1 ? "" : "s"} ${word}.`;
}

export function chaseNotice(sent: number): string {
  if (sent === 0) return "Nothing was due to be chased — check reminder settings in the full app.";
  return `${sent} reminder${sent === 1 ? "" : "s"} sent.`;
}

function longDay(t: string | null | undefined): string {
  const d = readTime(t);
  return d ? dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric", timeZone: "UTC" }).format(d) : "";
}

export function whatsappMessage(inv: Invoice, business: Pick<BusinessRecord, "name"> | null, link: string | null): string {
  const money = (m: number) => formatMoneyMinor(m, inv.currency);
  const goods = inv.lines.filter((l) => l.line_kind !== "tax");
  const lines = [`Hello ${inv.customer_name},`, "", `Here is invoice *${inv.invoice_number}* from ${business?.name || "us"}:`];
  for (const l of goods.slice(0, 8)) lines.push(`• ${l.qty} × ${l.name} — ${money(l.line_total_minor)}`);
  if (goods.length > 8) lines.push(`• …and ${goods.length - 8} more`);
  lines.push("", `*Total: ${money(inv.total_minor)}*`);
  if (inv.amount_paid_minor > 0) lines.push(`Paid so far: ${money(inv.amount_paid_minor)}`);
  if (isPayable(inv)) {
    lines.push(`*Balance due: ${money(inv.balance_due_minor)}*${inv.due_at ? ` by ${longDay(inv.due_at)}` : ""}`);
    if (link) lines.push(`\nPay here: ${link}`);
  } else if (inv.status === "paid") {
    lines.push("Paid in full — thank you!");
  } else if (inv.status === "draft") {
    // a draft is owed in full once issued; it is not paid
    lines.push(`*Amount due: ${money(inv.balance_due_minor > 0 ? inv.balance_due_minor : inv.total_minor)}*`);
  }
  lines.push("", "Thank you for your business.");
  return joinMessageLines(lines);
}

export type SortKey = "invoice_number" | "customer_name" | "issued_at" | "due_at" | "total_minor";
export interface InvoiceSort {
  key: SortKey;
  dir: "asc" | "desc";
}
export const DEFAULT_SORT: InvoiceSort = { key: "issued_at", dir: "desc" };

// Numbers numerically, texts with numeric collation ("INV-9" before "INV-10").
export function sortInvoices(rows: readonly Invoice[], sort: InvoiceSort): Invoice[] {
  const sign = sort.dir === "asc" ? 1 : -1;
  return rows
    .map((row, i) => ({ row, i }))
    .sort((a, b) => {
      const x = a.row[sort.key];
      const y = b.row[sort.key];
      let c: number;
      if (typeof x === "number" && typeof y === "number") c = x - y;
      else c = String(x ?? "").localeCompare(String(y ?? ""), "en", { numeric: true });
      return c * sign || a.i - b.i;
    })
    .map((k) => k.row);
}

// The same column flips; a new column starts ascending.
export function nextSort(current: InvoiceSort, key: SortKey): InvoiceSort {
  return current.key === key ? { key, dir: current.dir === "asc" ? "desc" : "asc" } : { key, dir: "asc" };
}

// A grid edit's PATCH body: the due day at midnight UTC, the note ("" when cleared).
export function gridEditBody(changes: ReadonlyArray<{ key: string; value: unknown }>): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  for (const c of changes) {
    if (c.key === "due_at") body.due_at = `${String(c.value)}T00:00:00.000Z`;
    if (c.key === "note") body.note = c.value === null || c.value === undefined ? "" : String(c.value);
  }
  return body;
}
