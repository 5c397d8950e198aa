// The credit book: each customer's account (balance, limit, age of the open
// balance), the ledger of credit, payment and adjustment entries, and the
// writes on both. Balances live on the customer record, which the till and
// invoices move too; the entries here move it by their signed amount.
import { ApiFail, bodyObject, intField, invalid, noContent, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextNumber, type Business, type Customer, type DemoState } from "../state.js";
import type { CreditEntry } from "../seed-credit.js";
import { activeBusiness } from "./common.js";

const DAY = 86_400_000;
const TYPES = ["credit", "payment", "adjustment"] as const;

function findCustomer(ctx: Context, business: Business): Customer {
  const c = ctx.state.customers.find((x) => x.business_id === business.id && x.id === ctx.params.id && x.is_active);
  if (!c) throw notFound("Customer");
  return c;
}

// Oldest first.
function entriesOf(state: DemoState, c: Customer): CreditEntry[] {
  return state.creditEntries
    .filter((e) => e.business_id === c.business_id && e.customer_id === c.id)
    .sort((a, b) => a.occurred_at.localeCompare(b.occurred_at) || a.id.localeCompare(b.id));
}

// Days since the oldest credit not yet paid down, paying the oldest first.
function daysOutstanding(entries: CreditEntry[], balance: number, now: Date): number {
  if (balance <= 0) return 0;
  const open: Array<{ at: string; left: number }> = [];
  for (const e of entries) {
    if (e.balance_delta_minor > 0) open.push({ at: e.occurred_at, left: e.balance_delta_minor });
    let pay = -Math.min(0, e.balance_delta_minor);
    while (pay > 0 && open.length > 0) {
      const first = open[0]!;
      const used = Math.min(first.left, pay);
      first.left -= used;
      pay -= used;
      if (first.left === 0) open.shift();
    }
  }
  const since = open[0]?.at ?? entries[entries.length - 1]?.occurred_at;
  return since ? Math.max(0, Math.floor((now.getTime() - Date.parse(since)) / DAY)) : 0;
}

export function creditAccount(state: DemoState, c: Customer) {
  const entries = entriesOf(state, c);
  const business = state.businesses.find((b) => b.id === c.business_id);
  const contact = state.customerContacts.find((x) => x.customer_id === c.id);
  const sum = (type: CreditEntry["entry_type"]) => entries.filter((e) => e.entry_type === type).reduce((s, e) => s + e.amount_minor, 0);
  const adjusted = -entries.filter((e) => e.entry_type === "adjustment").reduce((s, e) => s + e.balance_delta_minor, 0);
  const payments = entries.filter((e) => e.entry_type === "payment");
  const balance = c.credit_balance_minor;
  return {
    customer_id: c.id,
    customer_name: c.name,
    phone: c.phone,
    email: contact?.email ?? null,
    address: contact?.address ?? null,
    notes: contact?.notes ?? null,
    currency: business?.base_currency ?? "UGX",
    balance_minor: balance,
    credit_limit_minor: c.credit_limit_minor,
    is_over_limit: c.credit_limit_minor !== null && balance > c.credit_limit_minor,
    total_credit_minor: sum("credit"),
    total_paid_minor: sum("payment"),
    total_adjusted_minor: adjusted,
    entry_count: entries.length,
    days_outstanding: daysOutstanding(entries, balance, state.now()),
    last_activity_at: entries[entries.length - 1]?.occurred_at ?? null,
    last_payment_at: payments[payments.length - 1]?.occurred_at ?? null,
  };
}

function ledger(state: DemoState, c: Customer) {
  const entries = entriesOf(state, c);
  // Running balances only when the entries explain the whole balance (the till
  // and invoices also move it).
  const explained = entries.reduce((s, e) => s + e.balance_delta_minor, 0) === c.credit_balance_minor;
  let running = 0;
  const rows = entries.map((e) => {
    running += e.balance_delta_minor;
    return {
      id: e.id,
      entry_type: e.entry_type,
      amount_minor: e.amount_minor,
      currency: e.currency,
      description: e.description,
      reference: e.reference,
      occurred_at: e.occurred_at,
      running_balance_minor: explained ? running : null,
      balance_delta_minor: e.balance_delta_minor,
    };
  });
  return { ...creditAccount(state, c), entries: rows.reverse() };
}

function optionalText(body: Record<string, unknown>, key: string): string | null {
  const v = textField(body, key, { optional: true });
  return v === null || v.trim() === "" ? null : v.trim();
}

function readType(body: Record<string, unknown>): CreditEntry["entry_type"] {
  const t = body.entry_type;
  if (typeof t !== "string" || !(TYPES as readonly string[]).includes(t)) throw invalid([["body", "entry_type"], "Input should be 'credit', 'payment' or 'adjustment'"]);
  return t as CreditEntry["entry_type"];
}

function readTime(body: Record<string, unknown>, key: string, fallback: string): string {
  const v = body[key];
  if (v === undefined || v === null || v === "") return fallback;
  if (typeof v !== "string" || Number.isNaN(Date.parse(v))) throw invalid([["body", key], "Input should be a valid datetime"]);
  return new Date(v).toISOString();
}

// An increase adjustment is told by its direction, or (on an edit) by a
// description that begins with "[+]".
function deltaOf(type: CreditEntry["entry_type"], amount: number, increase: boolean): number {
  if (type === "credit") return amount;
  if (type === "payment") return -amount;
  return increase ? amount : -amount;
}

function move(state: DemoState, entry: CreditEntry, c: Customer, sign: 1 | -1): void {
  c.credit_balance_minor += sign * entry.balance_delta_minor;
  if (entry.entry_type === "payment" && entry.money_location_id) {
    const loc = state.locations.find((l) => l.id === entry.money_location_id);
    if (loc) loc.balance_minor += sign * entry.amount_minor;
  }
}

function findEntry(ctx: Context, c: Customer): CreditEntry {
  const e = ctx.state.creditEntries.find((x) => x.customer_id === c.id && x.id === ctx.params.entry);
  if (!e) throw notFound("Credit entry");
  return e;
}

export const creditRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/customers/credit",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      return ok(ctx.state.customers.filter((c) => c.business_id === business.id && c.is_active).map((c) => creditAccount(ctx.state, c)));
    },
  },
  {
    method: "GET",
    pattern: "/customers/:id/credit",
    handler: (ctx) => ok(ledger(ctx.state, findCustomer(ctx, activeBusiness(ctx)))),
  },
  {
    method: "PATCH",
    pattern: "/customers/:id/credit-limit",
    handler: (ctx) => {
      const c = findCustomer(ctx, activeBusiness(ctx));
      const body = bodyObject(ctx);
      if (!("credit_limit_minor" in body)) throw invalid([["body", "credit_limit_minor"], "Field required"]);
      c.credit_limit_minor = intField(body, "credit_limit_minor", { min: 1, optional: true });
      return ok(creditAccount(ctx.state, c));
    },
  },
  {
    method: "POST",
    pattern: "/customers/:id/credit",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const c = findCustomer(ctx, business);
      const body = bodyObject(ctx);
      const type = readType(body);
      const amount = intField(body, "amount_minor", { min: 1 }) as number;
      const currency = textField(body, "currency", { optional: true }) ?? business.base_currency;
      if (currency !== business.base_currency) throw new ApiFail(422, `This credit book is kept in ${business.base_currency}.`);
      let direction: string | null = null;
      if (type === "adjustment") {
        direction = textField(body, "adjustment_direction", { optional: true }) ?? "decrease";
        if (direction !== "increase" && direction !== "decrease") throw invalid([["body", "adjustment_direction"], "Input should be 'increase' or 'decrease'"]);
      }
      let locationId: string | null = null;
      if (type === "payment") {
        locationId = textField(body, "money_location_id", { optional: true });
        if (locationId !== null) {
          const loc = ctx.state.locations.find((l) => l.business_id === business.id && l.id === locationId);
          if (!loc || loc.type === "receivable") throw new ApiFail(422, "Choose one of your accounts for this payment.");
          if (loc.currency !== currency) throw new ApiFail(422, `${loc.label} is kept in ${loc.currency}; this payment is in ${currency}.`);
        }
      }
      const entry: CreditEntry = {
        id: `cre-${nextNumber(ctx.state, "credit-entry")}`,
        business_id: business.id,
        customer_id: c.id,
        entry_type: type,
        amount_minor: amount,
        balance_delta_minor: deltaOf(type, amount, direction === "increase"),
        currency,
        description: optionalText(body, "description"),
        reference: optionalText(body, "reference"),
        occurred_at: readTime(body, "occurred_at", ctx.state.now().toISOString()),
        money_location_id: locationId,
      };
      ctx.state.creditEntries.push(entry);
      move(ctx.state, entry, c, 1);
      return ok({ id: entry.id, balance_minor: c.credit_balance_minor, reference: entry.reference, occurred_at: entry.occurred_at }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/customers/:id/credit/:entry",
    handler: (ctx) => {
      const c = findCustomer(ctx, activeBusiness(ctx));
      const entry = findEntry(ctx, c);
      const body = bodyObject(ctx);
      const type = body.entry_type === undefined ? entry.entry_type : readType(body);
      const amount = body.amount_minor === undefined ? entry.amount_minor : (intField(body, "amount_minor", { min: 1 }) as number);
      const description = "description" in body ? optionalText(body, "description") : entry.description;
      move(ctx.state, entry, c, -1);
      entry.entry_type = type;
      entry.amount_minor = amount;
      entry.description = description;
      if ("reference" in body) entry.reference = optionalText(body, "reference");
      entry.occurred_at = readTime(body, "occurred_at", entry.occurred_at);
      entry.balance_delta_minor = deltaOf(type, amount, /^\[\+\]/.test(description ?? ""));
      if (type !== "payment") entry.money_location_id = null;
      move(ctx.state, entry, c, 1);
      return ok({ id: entry.id, balance_minor: c.credit_balance_minor, reference: entry.reference, occurred_at: entry.occurred_at });
    },
  },
  {
    method: "DELETE",
    pattern: "/customers/:id/credit/:entry",
    handler: (ctx) => {
      const c = findCustomer(ctx, activeBusiness(ctx));
      const entry = findEntry(ctx, c);
      move(ctx.state, entry, c, -1);
      ctx.state.creditEntries.splice(ctx.state.creditEntries.indexOf(entry), 1);
      return noContent();
    },
  },
];
