// The bill form's rules: its starting state (new, bill again, edit), the
// totals with prices including or before VAT, withholding, and the body sent.
import { amountInputText, readTypedAmount, utcDay } from "@web/lib/page-helpers";
import { lineAmount } from "@web/lib/page-kit/lines";
import { MIB, type UploadLimit } from "@web/lib/page-kit/upload-file";
import type { Bill } from "./bill-types";
import { addDays, calendarDay } from "@web/lib/page-kit/days";

export const WHT_RATE = 6;
export const VAT_CHOICES = [
  { rate: 0, label: "No VAT" },
  { rate: 18, label: "VAT 18%" },
] as const;
export const FALLBACK_CATEGORY = { code: "supplies", name: "Supplies" };
const DAY = 86_400_000;

// The supplier's invoice attached to a bill: a PDF or a photo.
export const BILL_FILE: UploadLimit = {
  maxBytes: 20 * MIB,
  types: ["application/pdf", ".pdf", "image/*"],
  tooBig: "That file is over the 20 MB limit.",
  wrongType: "Attach a PDF or a photo of the invoice.",
};

export const FORM = {
  titleNew: "Record a bill",
  titleAgain: (supplier: string) => `Bill ${supplier} again`,
  titleEdit: (number: string) => `Edit ${number}`,
  intro: "As the supplier's invoice reads. Nothing leaves your account until you pay it.",
  introEdit:
    "Only while nothing has been paid or credited. A new amount reverses the old one in your books and records the new; a bigger amount may need approving again.",
  supplier: "Supplier",
  supplierPlaceholder: "Who invoiced you",
  reference: "Their invoice number",
  referencePlaceholder: "As printed on their invoice",
  issued: "Invoice date",
  due: "Due",
  prices: "Prices on the invoice",
  inclusive: "Include VAT (most invoices)",
  exclusive: "Are before VAT",
  what: "What",
  qty: "Qty",
  price: (code: string) => `Price (${code})`,
  expense: "Expense",
  vat: "VAT",
  descriptionPlaceholder: "Item or service",
  remove: "×",
  addLine: "Add a line",
  withhold: "Withhold 6% tax when paying (you are a withholding agent, and this supplier is not exempt)",
  file: "The invoice (photo or PDF)",
  note: "Note (optional)",
  reason: "Why it is being changed (kept with the bill)",
  beforeVat: "Before VAT",
  totalOwed: "Total owed",
  supplierGets: "Supplier gets",
  uraGets: "URA gets (6%)",
  save: (total: string) => `Record ${total}`,
  saveEdit: (total: string) => `Save — ${total}`,
  saving: "Saving…",
  cancel: "Cancel",
  duplicate: "This may already be entered.",
  different: "It is a different bill — save it",
  checkAgain: "Check again",
  notSaved: "The bill could not be saved.",
  fileNotSaved: "The bill was saved, but the invoice file was not. Attach it from the bill.",
  recorded: (number: string, supplier: string) => `Bill ${number} from ${supplier} recorded.`,
  againNote: "As per supplier's invoice",
} as const;

export interface FormLine {
  key: number;
  description: string;
  qty: string;
  price: string;
  category: string;
  vat: number;
}

export type FormMode = { kind: "new"; supplier?: string } | { kind: "again"; bill: Bill } | { kind: "edit"; bill: Bill };

export interface FormState {
  supplier: string;
  reference: string;
  issued: string;
  due: string;
  inclusive: boolean;
  withhold: boolean;
  note: string;
  reason: string;
  lines: FormLine[];
}

let nextKey = 1;
export function newLine(category: string, vat = 0, over: Partial<FormLine> = {}): FormLine {
  return { key: nextKey++, description: "", qty: "1", price: "", category, vat, ...over };
}

// A line appended by "Add a line": quantity 1, the previous line's category and VAT.
export function addedLine(lines: readonly FormLine[], firstCategory: string): FormLine {
  const last = lines[lines.length - 1];
  return newLine(last?.category ?? firstCategory, last?.vat ?? 0);
}

function daysBetween(from: string, to: string): number {
  return Math.round((Date.parse(calendarDay(to)) - Date.parse(calendarDay(from))) / DAY);
}

function addUtcDays(day: string, n: number): string {
  return addDays(day, n);
}

// Prices include VAT when every line with VAT has quantity × price equal to its total.
export function pricesIncludeVat(bill: Pick<Bill, "lines">): boolean {
  return bill.lines.filter((l) => l.vat_rate_pct > 0).every((l) => lineAmount({ qty: l.qty, unit_price_minor: l.unit_price_minor }) === l.total_minor);
}

function linesOf(bill: Bill, currency: string, again: boolean): FormLine[] {
  if (bill.lines.length === 0) {
    const description = bill.note ?? (again ? FORM.againNote : "");
    return [newLine(bill.expense_category_code ?? FALLBACK_CATEGORY.code, 0, { description, qty: "1", price: amountInputText(bill.total_minor, currency) })];
  }
  return bill.lines.map((l) =>
    newLine(l.category_code ?? FALLBACK_CATEGORY.code, l.vat_rate_pct, { description: l.description, qty: String(l.qty), price: amountInputText(l.unit_price_minor, currency) }),
  );
}

export function initialForm(mode: FormMode, currency: string, firstCategory: string, now: Date): FormState {
  const today = utcDay(now);
  if (mode.kind === "new") {
    return {
      supplier: mode.supplier ?? "", reference: "", issued: today, due: addUtcDays(today, 30), inclusive: true, withhold: false,
      note: "", reason: "", lines: [newLine(firstCategory)],
    };
  }
  const b = mode.bill;
  const editing = mode.kind === "edit";
  return {
    supplier: b.supplier_name,
    reference: editing ? (b.supplier_reference ?? "") : "",
    issued: editing ? calendarDay(b.issued_at) : today,
    due: editing ? calendarDay(b.due_at) : addUtcDays(today, Math.max(0, daysBetween(b.issued_at, b.due_at))),
    inclusive: pricesIncludeVat(b),
    withhold: b.wht_rate_pct !== null && b.wht_rate_pct !== undefined && b.wht_rate_pct > 0,
    note: editing ? (b.note ?? "") : (b.note ?? ""),
    reason: "",
    lines: linesOf(b, currency, !editing),
  };
}

// A typed quantity: a plain number, else 0.
export function quantityOf(text: string): number {
  const t = text.trim();
  const n = t === "" ? NaN : Number(t);
  return Number.isFinite(n) ? n : 0;
}

export function priceOf(text: string, currency: string): number {
  return readTypedAmount(text, currency) ?? 0;
}

export interface FormTotals {
  net: number;
  vat: number;
  total: number;
  withheld: number;
  supplierGets: number;
}

// Worked out from the lines exactly as they are sent, so a blank quantity
// (sent as 1) counts as 1 here too.
export function formTotals(lines: readonly FormLine[], inclusive: boolean, withhold: boolean, currency: string): FormTotals {
  let net = 0, vat = 0;
  for (const l of sentLines(lines, currency)) {
    const gross = lineAmount(l);
    const rate = l.vat_rate_pct;
    if (inclusive) {
      const lineNet = Math.round((gross * 100) / (100 + rate));
      vat += gross - lineNet;
      net += lineNet;
    } else {
      vat += Math.round((gross * rate) / 100);
      net += gross;
    }
  }
  const total = net + vat;
  const withheld = withhold ? Math.round((net * WHT_RATE) / 100) : 0;
  return { net, vat, total, withheld, supplierGets: total - withheld };
}

export interface SentBillLine {
  description: string;
  qty: number;
  unit_price_minor: number;
  category_code: string;
  vat_rate_pct: number;
}

export function sentLines(lines: readonly FormLine[], currency: string): SentBillLine[] {
  return lines
    .filter((l) => l.description.trim() !== "")
    .map((l) => {
      const qty = quantityOf(l.qty);
      return { description: l.description.trim(), qty: qty === 0 ? 1 : qty, unit_price_minor: priceOf(l.price, currency), category_code: l.category, vat_rate_pct: Number.isFinite(l.vat) ? l.vat : 0 };
    });
}

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());

export function billBody(form: FormState, currency: string, mode: FormMode, confirmDuplicate: boolean): Record<string, unknown> {
  const common = {
    supplier_reference: orNull(form.reference),
    issued_at: `${form.issued}T12:00:00Z`,
    due_at: `${form.due}T12:00:00Z`,
    tax_inclusive: form.inclusive,
    wht_rate_pct: form.withhold ? WHT_RATE : null,
    note: orNull(form.note),
    lines: sentLines(form.lines, currency),
  };
  if (mode.kind === "edit") return { reason: orNull(form.reason), ...common };
  return { supplier_name: form.supplier.trim(), confirm_duplicate: confirmDuplicate, ...common };
}

export function formTitle(mode: FormMode): string {
  if (mode.kind === "again") return FORM.titleAgain(mode.bill.supplier_name);
  if (mode.kind === "edit") return FORM.titleEdit(mode.bill.bill_number);
  return FORM.titleNew;
}
