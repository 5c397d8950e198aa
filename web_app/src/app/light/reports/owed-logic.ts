// What is owed now: ageing tables of unpaid invoices and bills.

export interface AgeingBucket {
  key: string;
  label: string;
}
export type AgeingRow = Record<string, string | number> & { currency: string; total: number };
export interface Ageing {
  buckets: AgeingBucket[];
  customers?: AgeingRow[];
  suppliers?: AgeingRow[];
}

export const OWED = {
  receivables: { title: "Who owes you (unpaid invoices)", link: "Invoices →", href: "/light/invoices", empty: "No unpaid invoices. Money owed on the credit book is under Credit book.", path: "/reports/receivables-ageing", list: "customers", name: "customer_name" },
  payables: { title: "Whom you owe (unpaid bills)", link: "Bills →", href: "/light/bills", empty: "No unpaid bills.", path: "/bills/ageing", list: "suppliers", name: "supplier_name" },
  asOf: "As of today, whatever period is chosen above: what is owed is owed now. Credit given at the counter is in ",
  credit: "Credit book",
  creditHref: "/light/credit",
} as const;

export const amountIn = (row: AgeingRow, key: string) => (typeof row[key] === "number" ? (row[key] as number) : 0);
// "current" is the bucket not yet due; money in any other is late
export const isOverdue = (bucket: string, amount: number) => bucket !== "current" && amount > 0;

// A total row only when every row is in one currency.
export function ageingTotals(rows: readonly AgeingRow[], buckets: readonly AgeingBucket[]): { currency: string; byBucket: number[]; total: number } | null {
  if (rows.length === 0 || rows.some((r) => r.currency !== rows[0]!.currency)) return null;
  return {
    currency: rows[0]!.currency,
    byBucket: buckets.map((b) => rows.reduce((n, r) => n + amountIn(r, b.key), 0)),
    total: rows.reduce((n, r) => n + r.total, 0),
  };
}
