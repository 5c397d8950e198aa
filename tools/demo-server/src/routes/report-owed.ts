// What is owed now, by how long past due: customers' unpaid invoices and the
// business's unpaid supplier bills.
import { unpaidBills } from "../seed-bills.js";
import { ok, type Context, type Route } from "../http.js";
import { activeBusiness } from "./common.js";
import { invoiceRecord } from "./invoices.js";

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

function payables(ctx: Context) {
  const business = activeBusiness(ctx);
  const owed = unpaidBills(ctx.state.bills, business.id)
    .map((b) => ({ name: b.supplier_name, currency: b.currency, amount: b.amount_minor, due: b.due_at }));
  return ok({ buckets: BUCKETS, suppliers: rows(owed, "supplier_name", ctx.state.now().getTime()) });
}

export const owedRoutes: Route[] = [
  { method: "GET", pattern: "/reports/receivables-ageing", handler: receivables },
  { method: "GET", pattern: "/bills/ageing", handler: payables },
];
