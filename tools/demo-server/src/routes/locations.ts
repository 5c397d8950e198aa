// The money locations as the locations page manages them: the overview with
// each one's activity, create and edit, the opening balance while nothing is
// posted, and removal, which moves what is left and then deletes the
// location or, when the books refer to it, archives it.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { transactionRecord, TRANSFER_CATEGORY, type TransactionRecord } from "../seed-money.js";
import { businessTransactions, isListed } from "../state/money-register.js";
import { nowText, type Business, type MoneyLocation } from "../state.js";
import { activeBusiness } from "./common.js";

const KINDS = ["cash", "mobile_money", "bank", "card"];
const DAY = 86_400_000;
// No entry for this long makes a location dormant.
const DORMANT_DAYS = 30;

const isRail = (l: MoneyLocation) => KINDS.includes(l.type);
const activeOf = (l: MoneyLocation) => l.is_active !== false;

function railOf(ctx: Context, b: Business): MoneyLocation {
  const l = ctx.state.locations.find((x) => x.id === ctx.params.id && x.business_id === b.id && isRail(x));
  if (!l) throw notFound("Location");
  return l;
}

function entriesOf(ctx: Context, b: Business, id: string): TransactionRecord[] {
  return businessTransactions(ctx.state, b).filter((t) => t.money_location_id === id && isListed(t));
}

function health(ctx: Context, b: Business, l: MoneyLocation) {
  const entries = entriesOf(ctx, b, l.id);
  const now = ctx.state.now().getTime();
  const last = entries.reduce<string | null>((m, t) => (m === null || t.occurred_at > m ? t.occurred_at : m), null);
  const days = last === null ? null : Math.floor((now - Date.parse(last)) / DAY);
  const byCategory = new Map<string, number>();
  for (const t of entries) if (t.category_code !== TRANSFER_CATEGORY) byCategory.set(t.category_code, (byCategory.get(t.category_code) ?? 0) + 1);
  const top = [...byCategory].sort((a, b2) => b2[1] - a[1])[0]?.[0] ?? null;
  return {
    status_label: entries.length === 0 ? "New" : days !== null && days > DORMANT_DAYS ? "Dormant" : "Active",
    transaction_count: entries.length,
    total_in_minor: entries.filter((t) => t.type === "income").reduce((n, t) => n + t.amount_minor, 0),
    total_out_minor: entries.filter((t) => t.type === "expense").reduce((n, t) => n + t.amount_minor, 0),
    last_activity_at: last,
    days_since_activity: days,
    top_category_code: top,
  };
}

function view(ctx: Context, b: Business, l: MoneyLocation) {
  return {
    id: l.id,
    label: l.label,
    type: l.type,
    provider_name: l.provider_name ?? null,
    currency: l.currency,
    balance_minor: l.balance_minor,
    // Another currency is not converted here.
    balance_in_base_minor: l.currency === b.base_currency ? l.balance_minor : null,
    is_active: activeOf(l),
    branch_id: l.branch_id ?? null,
    branch_name: ctx.state.staff.branches.find((x) => x.id === l.branch_id)?.name ?? null,
    health: health(ctx, b, l),
  };
}

function overview(ctx: Context) {
  const b = activeBusiness(ctx);
  const rails = ctx.state.locations.filter((l) => l.business_id === b.id && isRail(l));
  return ok({ currency: b.base_currency, locations: rails.map((l) => view(ctx, b, l)) });
}

function kindOf(v: unknown, key: string): string {
  if (typeof v !== "string" || !KINDS.includes(v)) throw invalid([["body", key], "Input should be 'cash', 'mobile_money', 'bank' or 'card'"]);
  return v;
}

function create(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const label = textField(body, "label")!.trim();
  if (label === "") throw invalid([["body", "label"], "Give the location a name."]);
  const type = kindOf(body.type, "type");
  const currency = (textField(body, "currency", { optional: true }) ?? "USD").trim().toUpperCase();
  if (!/^[A-Z]{3}$/.test(currency)) throw invalid([["body", "currency"], "Use a three-letter currency code."]);
  const start = intField(body, "starting_balance_minor", { optional: true }) ?? 0;
  if (start < 0) throw invalid([["body", "starting_balance_minor"], "A starting balance cannot be below zero."]);
  const l: MoneyLocation = {
    id: `loc-${randomUUID().slice(0, 8)}`,
    business_id: b.id,
    type,
    label,
    currency,
    balance_minor: start,
    provider_name: textField(body, "provider_name", { optional: true })?.trim() || null,
    is_active: true,
  };
  ctx.state.locations.push(l);
  return ok(view(ctx, b, l), 201);
}

function update(ctx: Context) {
  const b = activeBusiness(ctx);
  const l = railOf(ctx, b);
  const body = bodyObject(ctx);
  const posted = entriesOf(ctx, b, l.id).length;
  if ("type" in body) {
    const type = kindOf(body.type, "type");
    if (type !== l.type && posted > 0) throw new ApiFail(409, "The kind is fixed once transactions are posted here.");
    l.type = type;
  }
  if ("balance_minor" in body) {
    if (posted > 0) throw new ApiFail(409, "The opening balance can only be corrected while nothing is posted here.");
    const amount = intField(body, "balance_minor")!;
    if (amount < 0) throw invalid([["body", "balance_minor"], "A starting balance cannot be below zero."]);
    l.balance_minor = amount;
  }
  if ("label" in body) {
    const label = textField(body, "label")!.trim();
    if (label === "") throw invalid([["body", "label"], "Give the location a name."]);
    l.label = label;
  }
  if ("provider_name" in body) l.provider_name = textField(body, "provider_name", { optional: true })?.trim() || null;
  if ("is_active" in body) {
    if (typeof body.is_active !== "boolean") throw invalid([["body", "is_active"], "Input should be a valid boolean"]);
    l.is_active = body.is_active;
  }
  return ok(view(ctx, b, l));
}

// What removing a location would do, and what stops it.
function plan(ctx: Context, b: Business, l: MoneyLocation) {
  const entries = entriesOf(ctx, b, l.id);
  const history: Record<string, number> = {};
  for (const t of entries) history[t.source_type] = (history[t.source_type] ?? 0) + 1;
  const shifts = ctx.state.shifts.filter((s) => s.money_location_id === l.id);
  if (shifts.length > 0) history.till_shift = shifts.length;
  const historyCount = Object.values(history).reduce((n, c) => n + c, 0);
  const targets = ctx.state.locations
    .filter((x) => x.business_id === b.id && x.id !== l.id && isRail(x) && activeOf(x))
    .map((x) => ({ id: x.id, label: x.label, currency: x.currency, same_currency: x.currency === l.currency }));
  const needsTransfer = l.balance_minor !== 0;
  const blockers: string[] = [];
  if (shifts.some((s) => s.closed_at === null)) blockers.push("A till shift is open on this location — close it first.");
  if (needsTransfer && targets.length === 0) blockers.push("There is no other active location to take the balance.");
  return {
    needs_transfer: needsTransfer,
    balance_minor: l.balance_minor,
    location: { id: l.id, label: l.label, currency: l.currency },
    targets,
    outcome: historyCount === 0 && !needsTransfer ? "delete" : "archive",
    history_count: historyCount,
    history,
    blockers,
    can_proceed: blockers.length === 0,
  };
}

function deletionPlan(ctx: Context) {
  const b = activeBusiness(ctx);
  return ok(plan(ctx, b, railOf(ctx, b)));
}

function remove(ctx: Context) {
  const b = activeBusiness(ctx);
  const l = railOf(ctx, b);
  const p = plan(ctx, b, l);
  if (!p.can_proceed) throw new ApiFail(409, p.blockers.join(" "));
  if (p.needs_transfer) {
    const body = bodyObject(ctx);
    const to = p.targets.find((t) => t.id === body.transfer_to_location_id);
    if (!to) throw invalid([["body", "transfer_to_location_id"], "Choose where the balance goes."]);
    if (!to.same_currency) throw new ApiFail(409, `Moving ${l.currency} into a ${to.currency} location needs what arrived — record the transfer on the money page first.`);
    const target = ctx.state.locations.find((x) => x.id === to.id)!;
    const transferId = `trf-${randomUUID()}`;
    const amount = l.balance_minor;
    const leg = (loc: MoneyLocation, type: "income" | "expense", amt: number) =>
      transactionRecord({
        id: `txn-${randomUUID()}`, business_id: b.id, type, category_code: TRANSFER_CATEGORY, amount_minor: amt, currency: loc.currency,
        money_location_id: loc.id, occurred_at: nowText(ctx.state), note: `Balance moved out of ${l.label} before removing it`,
        source_type: "transfer", transfer_id: transferId, base_amount_minor: loc.currency === b.base_currency ? amt : null,
      });
    // A negative balance moves the other way.
    const [fromLoc, toLoc] = amount > 0 ? [l, target] : [target, l];
    ctx.state.transactions.push(leg(fromLoc, "expense", Math.abs(amount)), leg(toLoc, "income", Math.abs(amount)));
    target.balance_minor += amount;
    l.balance_minor = 0;
  }
  if (p.outcome === "delete") ctx.state.locations = ctx.state.locations.filter((x) => x !== l);
  else l.is_active = false;
  return ok({ outcome: p.outcome, location_id: l.id });
}

export const locationRoutes: Route[] = [
  { method: "GET", pattern: "/locations/overview", handler: overview },
  { method: "POST", pattern: "/locations", handler: create },
  { method: "PATCH", pattern: "/locations/:id", handler: update },
  { method: "GET", pattern: "/locations/:id/deletion-plan", handler: deletionPlan },
  { method: "POST", pattern: "/locations/:id/remove", handler: remove },
];
