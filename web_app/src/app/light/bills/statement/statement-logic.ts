// The supplier statement: every bill, payment and credit of one supplier with
// the running balance, newest first on screen and on paper.
import type { PrintableDocument } from "@ui/printable/document";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { printedDay, shortDay } from "@web/lib/page-kit/day-text";

export interface StatementLine {
  occurred_at: string;
  entry_type: string;
  detail?: string | null;
  reference?: string | null;
  amount_minor: number;
  running_balance_minor: number;
}

export interface Statement {
  supplier_name?: string;
  currency?: string;
  outstanding_minor?: number;
  open_bill_count?: number;
  overdue_bill_count?: number;
  generated_at?: string;
  lines?: StatementLine[];
}

export const TEXT = {
  back: "← What you owe, by age",
  heading: "Supplier statement",
  lead: "Every bill, payment and credit, with the running balance.",
  print: "Print / PDF",
  preparing: "Preparing the statement…",
  loadWhat: "the statement",
  columns: ["Date", "What", "Reference", "Amount", "Balance"],
} as const;

export const statementPath = (supplier: string | null) =>
  supplier ? `/bills/supplier-statement?supplier_name=${encodeURIComponent(supplier)}` : null;

const WORDS: Record<string, string> = { bill: "Bill", payment: "Payment", credit: "Credit note", void: "Voided" };
export const typeWord = (type: string) => WORDS[type] ?? type;

export const whatText = (l: StatementLine) => (l.detail ? `${typeWord(l.entry_type)} · ${l.detail}` : typeWord(l.entry_type));

export const currencyOf = (s: Statement | null) => s?.currency || "UGX";

export function headingOf(s: Statement | null, supplier: string | null): string {
  return s?.supplier_name || supplier || TEXT.heading;
}

export function summaryLine(s: Statement | null): string {
  if (!s) return TEXT.lead;
  const open = s.open_bill_count ?? 0;
  const late = s.overdue_bill_count ?? 0;
  return `${formatMoneyMinor(s.outstanding_minor ?? 0, currencyOf(s))} owed · ${open} open ${open === 1 ? "bill" : "bills"}${late > 0 ? ` · ${late} late` : ""}`;
}

// The server's order reversed: the newest line first.
export const newestFirst = (s: Statement | null) => [...(s?.lines ?? [])].reverse();

export function screenRows(s: Statement): string[][] {
  const c = currencyOf(s);
  return newestFirst(s).map((l) => [shortDay(l.occurred_at), whatText(l), l.reference ?? "", formatMoneyMinor(l.amount_minor, c), formatMoneyMinor(l.running_balance_minor, c)]);
}

export interface PrintBusiness {
  name?: string | null;
  phone?: string | null;
  vat_number?: string | null;
  branding?: { logo_url?: string | null } | null;
}

export function statementDocument(s: Statement, supplier: string, business: PrintBusiness | null): PrintableDocument {
  const c = currencyOf(s);
  return {
    title: `Statement ${supplier}`,
    heading: TEXT.heading,
    number: supplier,
    facts: [{ label: "As at", value: printedDay(s.generated_at) }],
    columns: [{ label: "Date" }, { label: "What" }, { label: "Reference" }, { label: "Amount", align: "right" }, { label: "Balance", align: "right" }],
    rows: newestFirst(s).map((l) => [
      printedDay(l.occurred_at),
      l.detail ? `${typeWord(l.entry_type)}: ${l.detail}` : typeWord(l.entry_type),
      l.reference ?? "",
      formatMoneyMinor(l.amount_minor, c),
      formatMoneyMinor(l.running_balance_minor, c),
    ]),
    totals: [{ label: "Owed", value: formatMoneyMinor(s.outstanding_minor ?? 0, c), strong: true }],
    business: { name: business?.name ?? "", phone: business?.phone ?? null, vat_number: business?.vat_number ?? null, branding: business?.branding ?? null },
  };
}
