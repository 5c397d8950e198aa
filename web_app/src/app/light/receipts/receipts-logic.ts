// The receipts page's rules: the list query, periods, line sums, the bodies
// it sends and the texts it shows.
import { sentTotal } from "@web/lib/page-kit/lines";
import { addDays, formatMoneyMinor, localDay, readTime, readTypedAmount } from "@web/lib/page-helpers";
import type { MenuEntry } from "@ui/shared/menu-items";
import type { Receipt, ReceiptList } from "./receipt-types";
import { dateFormat } from "@ui/shared/intl-format";
import { record, rows, shownAmount, whole, wholeOr0 } from "@web/lib/page-kit/answer";
import { utcClock } from "@web/lib/page-kit/days";

export const PAGE_SIZE = 50;
export const SEARCH_DELAY_MS = 300;
export const REASON_MIN = 3;

export type View = "all" | "till" | "invoices" | "other" | "voided";
export const VIEWS: ReadonlyArray<{ key: View; label: string }> = [
  { key: "all", label: "All" },
  { key: "till", label: "Till" },
  { key: "invoices", label: "Invoices" },
  { key: "other", label: "Other sales" },
  { key: "voided", label: "Voided" },
];

export type Period = "today" | "7" | "30" | "month" | "all" | "custom";
export const PERIODS: ReadonlyArray<{ key: Period; label: string }> = [
  { key: "today", label: "Today" },
  { key: "7", label: "Last 7 days" },
  { key: "30", label: "Last 30 days" },
  { key: "month", label: "This month" },
  { key: "all", label: "All time" },
  { key: "custom", label: "Choose dates…" },
];

// Local calendar days; the upper bound is today.
export function periodDates(period: Period, now: Date, custom: { from: string; to: string }): { from: string | null; to: string | null } {
  const today = localDay(now);
  switch (period) {
    case "today":
      return { from: today, to: today };
    case "7":
      return { from: addDays(today, -6), to: today };
    case "30":
      return { from: addDays(today, -29), to: today };
    case "month":
      return { from: `${today.slice(0, 8)}01`, to: today };
    case "all":
      return { from: null, to: null };
    case "custom":
      return { from: custom.from || null, to: custom.to || null };
  }
}

export function listPath(view: View, page: number, q: string, dates: { from: string | null; to: string | null }): string {
  const p = new URLSearchParams({ view, page: String(page), page_size: String(PAGE_SIZE) });
  if (q) p.set("q", q);
  if (dates.from) p.set("date_from", dates.from);
  if (dates.to) p.set("date_to", dates.to);
  return `/issued-receipts?${p.toString()}`;
}

export function pageCount(list: Pick<ReceiptList, "total" | "page_size"> | null): number {
  if (!list) return 1;
  return Math.max(1, Math.ceil(list.total / (list.page_size || PAGE_SIZE)));
}

// The list answer with its lists and figures read safely: a short answer draws an empty list.
export function readReceiptList(answer: ReceiptList | null): ReceiptList | null {
  if (answer === null) return null;
  const r = record(answer);
  const counts = record(r.counts);
  return {
    items: rows(r.items),
    total: wholeOr0(r.total),
    page_size: wholeOr0(r.page_size),
    totals: rows(r.totals).filter((t) => whole(t.total_minor) !== null),
    counts: { all: wholeOr0(counts.all), till: wholeOr0(counts.till), invoices: wholeOr0(counts.invoices), other: wholeOr0(counts.other), voided: wholeOr0(counts.voided) },
  };
}

export function listSubtitle(list: ReceiptList | null): string {
  if (!list) return "Every receipt you have given a customer.";
  const head = `${list.total} receipt${list.total === 1 ? "" : "s"}`;
  const sums = list.totals.map((t) => formatMoneyMinor(t.total_minor, t.currency)).join(" + ");
  return sums ? `${head} · ${sums}` : head;
}

export function emptyTexts(searching: boolean): [string, string] {
  return searching
    ? ["No receipts match", "Try another search, or widen the dates."]
    : ["No receipts yet", "Every sale at the till and every invoice payment gives a receipt, and it appears here."];
}

export function forText(r: Pick<Receipt, "details" | "source_label">): string {
  return r.details?.invoice_number ? `Invoice ${r.details.invoice_number}` : (r.source_label ?? "");
}

export function paidByText(r: Pick<Receipt, "payment_methods" | "currency">, withAmounts = false): string {
  const methods = rows(r.payment_methods);
  if (methods.length === 0) return "—";
  return methods.map((m) => (withAmounts ? `${m.label} ${shownAmount(m.amount_minor, (a) => formatMoneyMinor(a, r.currency))}` : m.label)).join(" + ");
}

// "16 Dec, 09:05".
export function whenText(t: string | null | undefined): string {
  const d = readTime(t);
  if (!d) return "";
  const day = dateFormat("en-GB", { day: "numeric", month: "short" }).format(d);
  const time = dateFormat("en-GB", { hour: "2-digit", minute: "2-digit", hour12: false }).format(d);
  return `${day}, ${time}`;
}

// ---- the line editor -----------------------------------------------------------

export interface LineRow {
  key: string;
  name: string;
  qty: string;
  price: string;
  productId: string | null;
}

let seq = 0;
export function blankRow(): LineRow {
  seq += 1;
  return { key: `r${seq}`, name: "", qty: "1", price: "", productId: null };
}

function qtyOf(text: string): number {
  const t = text.trim();
  return /^[+-]?(\d+\.?\d*|\.\d+)$/.test(t) ? Number(t) : 0;
}

// Grouping by commas or blanks reads ("1 500" and "1,500" are 1500 units);
// text the one amount reader refuses ("1,50") counts 0.
export function priceMinor(text: string, currency: string, decimals: (c: string) => number): number {
  if (readTypedAmount(text, currency) === null) return 0;
  const t = text.replace(/[\s,]/g, "");
  const m = /^(\d*)(?:\.(\d*))?$/.exec(t);
  if (!m || (m[1] === "" && (m[2] ?? "") === "")) return 0;
  const d = decimals(currency);
  const frac = m[2] ?? "";
  let minor = Number((m[1] || "0") + frac.slice(0, d).padEnd(d, "0"));
  if (frac.charCodeAt(d) >= 0x35) minor += 1;
  return minor;
}

export function rowTotal(row: LineRow, currency: string, decimals: (c: string) => number): number {
  return Math.round(qtyOf(row.qty) * priceMinor(row.price, currency, decimals));
}

// The total is that of the lines sent (named lines, a quantity of 0 sent as 1).
export function rowsTotal(rows: readonly LineRow[], currency: string, decimals: (c: string) => number): number {
  return sentTotal(sentReceiptLines(rows, currency, decimals));
}

export function sentReceiptLines(rows: readonly LineRow[], currency: string, decimals: (c: string) => number) {
  return rows
    .filter((r) => r.name.trim() !== "")
    .map((r) => ({
      name: r.name.trim(),
      qty: qtyOf(r.qty) || 1,
      unit_price_minor: priceMinor(r.price, currency, decimals),
      product_id: r.productId,
    }));
}

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());

export interface CustomerFields {
  name: string;
  phone: string;
  email: string;
  notes: string;
}

export function existingBody(transactionId: string, c: CustomerFields) {
  return {
    mode: "existing",
    transaction_id: transactionId,
    customer_name: orNull(c.name),
    customer_phone: orNull(c.phone),
    customer_email: orNull(c.email),
    notes: orNull(c.notes),
  };
}

export function newPaymentBody(
  input: { accountId: string; day: string; rows: readonly LineRow[]; currency: string; category: string; reference: string },
  c: CustomerFields,
  now: Date,
  decimals: (c: string) => number,
) {
  return {
    mode: "new",
    money_location_id: input.accountId,
    occurred_at: `${input.day}T${utcClock(now)}Z`,
    lines: sentReceiptLines(input.rows, input.currency, decimals),
    customer_name: orNull(c.name),
    customer_phone: orNull(c.phone),
    customer_email: orNull(c.email),
    category_code: orNull(input.category),
    reference: orNull(input.reference),
    notes: orNull(c.notes),
  };
}

// A fiscal receipt keeps its customer: only the note is sent.
export function detailsBody(r: Pick<Receipt, "is_fiscal">, c: CustomerFields) {
  if (r.is_fiscal) return { notes: orNull(c.notes) };
  return { customer_name: orNull(c.name), customer_phone: orNull(c.phone), customer_email: orNull(c.email), notes: orNull(c.notes) };
}

export function correctionBody(
  input: { rows: readonly LineRow[]; currency: string; day: string; originalDay: string; accountId: string | null; reason: string },
  decimals: (c: string) => number,
) {
  const body: Record<string, unknown> = { lines: sentReceiptLines(input.rows, input.currency, decimals), reason: input.reason.trim() };
  if (input.day !== input.originalDay) body.occurred_at = `${input.day}T12:00:00Z`;
  if (input.accountId) body.money_location_id = input.accountId;
  return body;
}

export function canConfirm(ticked: boolean, reason: string): boolean {
  return ticked && reason.trim().length >= REASON_MIN;
}

// Accounts a new payment may land in: not the credit ones.
export function payableAccounts<T extends { label: string }>(locations: readonly T[]): T[] {
  return locations.filter((l) => !l.label.trim().toLowerCase().startsWith("credit"));
}

export function sameName(a: string | null | undefined, b: string | null | undefined): boolean {
  const norm = (t: string | null | undefined) => (t ?? "").replace(/\s+/g, " ").trim().toLowerCase();
  return norm(a) !== "" && norm(a) === norm(b);
}

export function panelNotes(r: Receipt): string[] {
  const out: string[] = [];
  if (r.status === "voided" || r.source?.transaction_voided) {
    const why = r.source?.transaction_voided_reason;
    out.push(`This sale was reversed${why ? `: ${why}` : ""}. The receipt is kept, marked void.`);
  }
  if (r.is_fiscal) {
    out.push(
      "Filed with URA (EFRIS). Its amounts cannot be changed here; a mistake is corrected with a credit note filed with URA. Its look (template) can be changed.",
    );
  }
  if (r.backfilled) {
    let t = "Rebuilt from the sale's records — receipts were not kept as records before October 2026.";
    if (r.lines.some((l) => l.unit_price_minor === null)) t += " Item prices were not recorded; the total is exact.";
    out.push(t);
  }
  return out;
}

export function whatsappReceiptText(r: Receipt, url: string): string {
  return `Your receipt ${r.display_number} from ${r.business?.name ?? ""}: ${url}`;
}

// The PDF's file name from the answer's Content-Disposition, else "receipt-{number}.pdf".
export function pdfFileName(disposition: string | null, number: string): string {
  const m = disposition ? /filename\*?=(?:UTF-8'')?"?([^";]+)"?/i.exec(disposition) : null;
  const name = m?.[1] ? decodeURIComponent(m[1]).replace(/[\\/]/g, "_") : "";
  return name || `receipt-${number}.pdf`;
}

export function receiptRowDimmed(r: Pick<Receipt, "status">): boolean {
  return r.status !== "issued";
}

// What a receipt's panel starts with when opened from its row menu.
export type ReceiptFirst = "pdf" | "print" | "edit" | "money" | "void" | null;

export function rowMenuTitle(r: Pick<Receipt, "display_number" | "customer_name">): string {
  return `${r.display_number} · ${r.customer_name || "Walk-in"}`;
}

export function rowMenu(r: Pick<Receipt, "status" | "is_fiscal" | "display_number">, open: (first: ReceiptFirst) => void, copy: (text: string) => void): MenuEntry[] {
  const item = (label: string, onSelect: () => void, danger = false): MenuEntry => ({ kind: "item", label, onSelect, danger });
  const issued = r.status === "issued";
  const entries: MenuEntry[] = [item("Open", () => open(null)), item("Download PDF", () => open("pdf")), item("Print", () => open("print")), { kind: "separator" }];
  if (issued) entries.push(item("Edit details", () => open("edit")));
  if (issued && !r.is_fiscal) entries.push(item("Change the money", () => open("money")));
  entries.push(item("Copy receipt number", () => copy(r.display_number)));
  if (issued && !r.is_fiscal) entries.push({ kind: "separator" }, item("Void…", () => open("void"), true));
  return entries;
}
