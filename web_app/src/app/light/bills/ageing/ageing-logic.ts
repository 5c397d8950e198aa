// The creditors' ageing: what is owed per supplier by how late it is, with
// one total row per currency.
import { formatMoneyMinor, utcDay } from "@web/lib/page-helpers";

export interface AgeingBucket {
  key: string;
  label: string;
}

export type AgeingAmounts = Record<string, unknown> & { currency?: string; total?: number };

export interface AgeingSupplier extends AgeingAmounts {
  supplier_name: string;
  currency: string;
  bills?: number;
  oldest_days_late?: number;
}

export interface Ageing {
  buckets?: AgeingBucket[];
  suppliers?: AgeingSupplier[];
  totals?: AgeingAmounts[];
}

export const AGEING_PATH = "/bills/ageing";
export const AGEING_CSV_PATH = "/bills/ageing.csv";

export const TEXT = {
  back: "← Bills",
  heading: "What you owe, by age",
  lead: "Each supplier's unpaid bills, by how long past due. The oldest debt first.",
  download: "Download (CSV)",
  supplier: "Supplier",
  total: "Total",
  emptyTitle: "You owe no supplier anything",
  emptyDetail: "Unpaid bills appear here by how late they are.",
  loadWhat: "the ageing",
} as const;

export function amountOf(row: AgeingAmounts, key: string): number {
  const v = row[key];
  return typeof v === "number" ? v : 0;
}

// A bucket's cell: "—" when empty, else the money text in the row's currency.
export function cellText(row: AgeingAmounts, key: string, currency: string): string {
  const n = amountOf(row, key);
  return n === 0 ? "—" : formatMoneyMinor(n, currency);
}

// How a filled bucket is coloured: the first two plain, then amber, danger and bold danger.
export function bucketTone(key: string): "plain" | "amber" | "danger" | "strong-danger" {
  if (key === "d60") return "amber";
  if (key === "d90") return "danger";
  if (key === "d90plus") return "strong-danger";
  return "plain";
}

export function billsLine(row: AgeingSupplier): string {
  const n = row.bills ?? 0;
  const late = row.oldest_days_late ?? 0;
  return `${n} ${n === 1 ? "bill" : "bills"}${late > 0 ? ` · oldest ${late} days late` : ""}`;
}

export function totalLabel(currency: string, currencies: number): string {
  return currencies > 1 ? `Total (${currency})` : TEXT.total;
}

export const ageingFileName = (now: Date) => `creditors-ageing-${utcDay(now)}.csv`;

export const statementHref = (name: string) => `/light/bills/statement?supplier=${encodeURIComponent(name)}`;
