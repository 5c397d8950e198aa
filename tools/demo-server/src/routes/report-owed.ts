// What is owed now, by how long past due: customers' unpaid invoices and the
// business's unpaid supplier bills.
import { unpaidBills } from "../seed-bills.js";
import { ok, type Context, type Route } from "../http.js";
import { activeBusiness, formatMinor } from "./common.js";
import { invoiceRecord } from "../state/invoices.js";
import { csvCell } from "../csv-cell.js";

const DAY = 86_400_000;
export const BUCKETS = [
  { key: "current", label: "Not yet due" },
  { key: "d1_30", label: "1–30 days" },
  { key: "d31_60", label: "31–60 days" },
  { key: "d61_90", label: "61–90 days" },
  { key: "d90_plus", label: "Over 90 days" },
];

function bucketOf(due: string | null, now: number): string {
  const late = due ? Math.floor((now - Date.parse(due)) / DAY) : 0;
  if (late <= 0) return "current";
  if (late <= 30) return "d1_30";
  if (late <= 60) return "d31_60";
  if (late <= 90) return "d61_90";
  return "d90_plus";
}

// One row per name and currency, with an amount in each bucket.
function rows(items: Array<{ name: string; currency: string; amount: number; due: string | null }>, nameKey: string, now: number) {
  const by = new Map<string, Record<string, string | number>>();
  for (const it of items) {
    const key = `${it.name}\u0000${it.currency}`;
    const row = by.get(key) ?? { [nameKey]: it.name, currency: it.currency, total: 0, ...Object.fromEntries(BUCKETS.map((b) => [b.key, 0])) };
    row[bucketOf(it.due, now)] = (row[bucketOf(it.due, now)] as number) + it.amount;
    row.total = (row.total as number) + it.amount;
    by.set(key, row);
  }
  return [...by.values()].sort((a, b) => (b.total as number) - (a.total as number));
}

function receivables(ctx: Context) {
  const business = activeBusiness(ctx);
  const now = ctx.state.now();
  const owed = ctx.state.invoices
    .filter((i) => i.business_id === business.id)
    .map((i) => invoiceRecord(i, now))
    .filter((r) => r.status !== "draft" && r.status !== "void" && r.balance_due_minor > 0)
    .map((r) => ({ name: r.customer_name, currency: r.currency, amount: r.balance_due_minor, due: r.due_at }));
  return ok({ buckets: BUCKETS, customers: rows(owed, "customer_name", now.getTime()) });
}

// The creditors' ageing keys its buckets by how late: d30 is up to 30 days late.
export const BILL_BUCKETS = [
  { key: "current", label: "Not yet due" },
  { key: "d30", label: "1–30 days" },
  { key: "d60", label: "31–60 days" },
  { key: "d90", label: "61–90 days" },
  { key: "d90plus", label: "Over 90 days" },
];
const BILL_KEY: Record<string, string> = { current: "current", d1_30: "d30", d31_60: "d60", d61_90: "d90", d90_plus: "d90plus" };

type AgeingRow = Record<string, string | number>;

// One row per supplier and currency: how many bills, the oldest one's days late,
// an amount per bucket; the oldest debt first. Totals are one row per currency.
export function billAgeing(ctx: Context) {
  const business = activeBusiness(ctx);
  const now = ctx.state.now().getTime();
  const zero = () => Object.fromEntries(BILL_BUCKETS.map((b) => [b.key, 0]));
  const by = new Map<string, AgeingRow>();
  const totals = new Map<string, AgeingRow>();
  for (const b of unpaidBills(ctx.state.bills, business.id)) {
    const key = `${b.supplier_name}\u0000${b.currency}`;
    const row = by.get(key) ?? { supplier_name: b.supplier_name, currency: b.currency, bills: 0, oldest_days_late: 0, total: 0, ...zero() };
    const total = totals.get(b.currency) ?? { currency: b.currency, total: 0, ...zero() };
    const bucket = BILL_KEY[bucketOf(b.due_at, now)]!;
    const late = Math.max(0, Math.floor((now - Date.parse(b.due_at)) / DAY));
    row.bills = (row.bills as number) + 1;
    row.oldest_days_late = Math.max(row.oldest_days_late as number, late);
    for (const r of [row, total]) {
      r[bucket] = (r[bucket] as number) + b.amount_minor;
      r.total = (r.total as number) + b.amount_minor;
    }
    by.set(key, row);
    totals.set(b.currency, total);
  }
  const suppliers = [...by.values()].sort((a, b) => (b.oldest_days_late as number) - (a.oldest_days_late as number) || (b.total as number) - (a.total as number));
  return { buckets: BILL_BUCKETS, suppliers, totals: [...totals.values()] };
}

function ageingCsv(ctx: Context) {
  const a = billAgeing(ctx);
  const cell = (v: string | number) => csvCell(v, { quotes: /[",\n]/ });
  const head = ["Supplier", "Currency", "Bills", "Oldest days late", ...a.buckets.map((b) => b.label), "Total"];
  const rows = a.suppliers.map((r) => [r.supplier_name!, r.currency!, r.bills!, r.oldest_days_late!, ...a.buckets.map((b) => formatMinor(r[b.key] as number, r.currency as string).replace(/^\S+ /, "")), formatMinor(r.total as number, r.currency as string).replace(/^\S+ /, "")]);
  const text = [head, ...rows].map((r) => r.map(cell).join(",")).join("\n") + "\n";
  return { status: 200, raw: { contentType: "text/csv; charset=utf-8", text, filename: `creditors-ageing-${ctx.state.now().toISOString().slice(0, 10)}.csv` } };
}

export const owedRoutes: Route[] = [
  { method: "GET", pattern: "/reports/receivables-ageing", handler: receivables },
  { method: "GET", pattern: "/bills/ageing", handler: (ctx) => ok(billAgeing(ctx)) },
  { method: "GET", pattern: "/bills/ageing.csv", handler: ageingCsv },
];
