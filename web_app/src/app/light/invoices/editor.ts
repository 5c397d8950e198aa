// The invoice editor's sums and the bodies it sends. Amounts in minor units.
import { currencyDecimals, readTypedAmount } from "@web/lib/page-helpers";
import type { Invoice, InvoiceLine } from "./invoice-types";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";

export const MAX_LINES = 50;
export const TAX_CHOICES = ["0", "5", "10", "16", "18"] as const;

export interface EditorLine {
  key: string;
  name: string;
  description: string;
  qty: string;
  price: string;
  discount: string;
}

let keySeq = 0;
export function blankLine(): EditorLine {
  keySeq += 1;
  return { key: `l${keySeq}`, name: "", description: "", qty: "1", price: "", discount: "0" };
}

function numberOf(text: string): number {
  const t = text.trim();
  if (t === "" || !/^[+-]?(\d+\.?\d*|\.\d+)$/.test(t)) return 0;
  return Number(t);
}

function clampPercent(text: string): number {
  return Math.min(100, Math.max(0, numberOf(text)));
}

export interface LineSums {
  netUnit: number;
  qty: number;
  amount: number;
}

export function lineSums(line: EditorLine, currency: string): LineSums {
  const unit = readTypedAmount(line.price, currency) ?? 0;
  const discount = clampPercent(line.discount);
  const netUnit = Math.round((unit * (100 - discount)) / 100);
  const qty = Math.max(0, Math.trunc(numberOf(line.qty)));
  return { netUnit, qty, amount: netUnit * qty };
}

export interface EditorTotals {
  subtotal: number;
  rate: number;
  tax: number;
  total: number;
}

// Only lines that will be sent count: a priced line without a name would
// otherwise raise the tax on an invoice that never carries it.
function isSent(line: EditorLine, currency: string): boolean {
  return line.name.trim() !== "" && lineSums(line, currency).qty > 0;
}

export function editorTotals(lines: readonly EditorLine[], taxText: string, currency: string): EditorTotals {
  const subtotal = lines.filter((l) => isSent(l, currency)).reduce((sum, l) => sum + lineSums(l, currency).amount, 0);
  const rate = clampPercent(taxText);
  const tax = Math.round((subtotal * rate) / 100);
  return { subtotal, rate, tax, total: subtotal + tax };
}

export interface SentLine {
  name: string;
  description: string | null;
  qty: number;
  unit_price_minor: number;
  line_kind: "goods" | "tax";
}

function rateText(rate: number): string {
  return String(Number(rate.toFixed(4)));
}

// The lines with a name and a quantity, at their net unit price, then the tax line.
export function sentLines(lines: readonly EditorLine[], taxText: string, currency: string): SentLine[] {
  const out: SentLine[] = [];
  for (const l of lines) {
    if (!isSent(l, currency)) continue;
    const s = lineSums(l, currency);
    out.push({ name: l.name.trim(), description: l.description.trim() || null, qty: s.qty, unit_price_minor: s.netUnit, line_kind: "goods" });
  }
  const t = editorTotals(lines, taxText, currency);
  if (t.tax > 0) out.push({ name: `Tax (${rateText(t.rate)}%)`, description: null, qty: 1, unit_price_minor: t.tax, line_kind: "tax" });
  return out;
}

// The rate in a tax line's name: "Tax (18%)" → "18"; a tax line named
// otherwise gives the rate its amount makes of the goods (so saving keeps it).
export function taxRateOf(lines: readonly InvoiceLine[]): string {
  const tax = lines.find((l) => l.line_kind === "tax");
  if (!tax) return "0";
  const m = /\(([\d.]+)%\)/.exec(tax.name);
  if (m?.[1]) return m[1];
  const goods = lines.filter((l) => l.line_kind !== "tax").reduce((sum, l) => sum + l.line_total_minor, 0);
  const amount = tax.line_total_minor || tax.unit_price_minor * tax.qty;
  if (goods <= 0 || amount <= 0) return "0";
  return String(Math.round((amount * 100 * 10_000) / goods) / 10_000);
}

export function amountFieldText(minor: number, currency: string): string {
  const d = currencyDecimals(currency);
  const digits = String(Math.abs(minor)).padStart(d + 1, "0");
  const whole = digits.slice(0, digits.length - d);
  const text = d > 0 ? `${whole}.${digits.slice(digits.length - d)}` : whole;
  return minor < 0 ? `-${text}` : text;
}

// An invoice's goods lines as editor rows, at their stored unit price.
export function editorLinesOf(invoice: Invoice): EditorLine[] {
  const rows = invoice.lines
    .filter((l) => l.line_kind !== "tax")
    .map((l) => ({ ...blankLine(), name: l.name, description: l.description ?? "", qty: String(l.qty), price: amountFieldText(l.unit_price_minor, invoice.currency) }));
  return rows.length > 0 ? rows : [blankLine()];
}

export interface EditorState {
  mode: "new" | "edit" | "duplicate";
  customerId: string | null;
  customerText: string;
  issued: string; // YYYY-MM-DD
  due: string;
  currency: string;
  note: string;
  tax: string;
  lines: EditorLine[];
}

export type EditorCheck = { ok: true } | { ok: false; error: string };

export function checkEditor(s: EditorState): EditorCheck {
  if (s.mode !== "edit" && !s.customerId && s.customerText.trim() === "") {
    return { ok: false, error: "Choose a saved customer, or type a new name." };
  }
  const cur = s.currency;
  if (!s.lines.some((l) => l.name.trim() !== "" && lineSums(l, cur).qty > 0)) {
    return { ok: false, error: "Add at least one line with a name and a quantity." };
  }
  if (s.lines.some((l) => l.name.trim() !== "" && amountUnread(l.price, cur))) return { ok: false, error: AMOUNT_NOT_READ };
  return { ok: true };
}

const dayStart = (day: string): string | null => (day ? `${day}T00:00:00.000Z` : null);

export function createBody(s: EditorState, status: "sent" | "draft") {
  return {
    customer_id: s.customerId,
    customer_name: s.customerId ? null : s.customerText.trim(),
    issued_at: dayStart(s.issued),
    due_at: dayStart(s.due),
    note: s.note.trim() || null,
    currency: s.currency,
    status,
    lines: sentLines(s.lines, s.tax, s.currency),
  };
}

// Lines go only while no payment is recorded on the invoice.
export function editBody(s: EditorState, invoice: Pick<Invoice, "amount_paid_minor" | "payments">) {
  const body: Record<string, unknown> = { due_at: dayStart(s.due), note: s.note.trim() || null, currency: s.currency };
  if (!paymentRecorded(invoice)) body.lines = sentLines(s.lines, s.tax, s.currency);
  return body;
}

export function paymentRecorded(invoice: Pick<Invoice, "amount_paid_minor" | "payments">): boolean {
  return invoice.amount_paid_minor > 0 || (invoice.payments?.length ?? 0) > 0;
}
