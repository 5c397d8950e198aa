// The till workspace, shifts, drawer movements and shift reports.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { activeShift, locationOf, newShift, nextId, nowText, type DemoState, type Sale, type Shift } from "../state.js";
import { activeBusiness } from "./common.js";

const MOVEMENT_KINDS = ["payout", "drop", "cash_in"] as const;
const VARIANCE_REASONS = ["miscount", "wrong_change", "unrecorded_payout", "unrecorded_drop", "till_error", "unknown"];

function shiftSales(state: DemoState, shift: Shift): Sale[] {
  return state.sales.filter((s) => s.shift_id === shift.id);
}

// Cash a sale put into the shift's drawer (returned sales gave it back).
function cashIntoDrawer(sale: Sale, drawer: string): number {
  if (sale.returned_at !== null || sale.on_account) return 0;
  if (sale.payments.length > 0) {
    return sale.payments.filter((p) => p.money_location_id === drawer).reduce((sum, p) => sum + p.amount_minor, 0);
  }
  return sale.money_location_id === drawer ? sale.total_minor + sale.rounding_minor : 0;
}

function totals(state: DemoState, shift: Shift) {
  const sales = shiftSales(state, shift);
  const moved = (kind: string) =>
    shift.cash_movements.filter((m) => m.kind === kind).reduce((sum, m) => sum + m.amount_minor, 0);
  const payouts = moved("payout");
  const drops = moved("drop");
  const cashIn = moved("cash_in");
  const cashSales = sales.reduce((sum, s) => sum + cashIntoDrawer(s, shift.money_location_id), 0);
  const kept = sales.filter((s) => s.returned_at === null);
  return {
    sales,
    sales_count: sales.length,
    sales_total_minor: kept.reduce((sum, s) => sum + s.total_minor + s.rounding_minor, 0),
    payouts,
    drops,
    cashIn,
    expected: shift.opening_float_minor + cashSales + cashIn - payouts - drops,
  };
}

function locationLabel(state: DemoState, shift: Shift): string {
  return locationOf(state, shift.business_id, shift.money_location_id)?.label ?? shift.money_location_id;
}

export function shiftRecord(state: DemoState, shift: Shift) {
  const t = totals(state, shift);
  return {
    id: shift.id,
    currency: shift.currency,
    money_location_id: shift.money_location_id,
    location_label: locationLabel(state, shift),
    opened_at: shift.opened_at,
    opened_by: shift.opened_by,
    opening_float_minor: shift.opening_float_minor,
    running_expected_cash_minor: shift.closed_expected_cash_minor ?? t.expected,
    sales_count: t.sales_count,
    sales_total_minor: t.sales_total_minor,
    payouts_total_minor: t.payouts,
    drops_total_minor: t.drops,
    cash_in_total_minor: t.cashIn,
    cash_movements: shift.cash_movements.map((m) => ({
      id: m.id,
      kind: m.kind,
      reason: m.reason,
      amount_minor: m.amount_minor,
      transaction_id: m.transaction_id,
      occurred_at: m.occurred_at,
    })),
    closed_at: shift.closed_at,
    counted_cash_minor: shift.counted_cash_minor,
    variance_minor: shift.variance_minor,
    variance_reason: shift.variance_reason,
  };
}

function workspace(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const today = nowText(state).slice(0, 10);
  const sales = state.sales.filter((s) => s.business_id === business.id && s.returned_at === null);
  const todays = sales.filter((s) => s.occurred_at.slice(0, 10) === today);
  const revenue = todays.reduce((sum, s) => sum + s.total_minor + s.rounding_minor, 0);
  const byLocation = new Map<string, { money_location_id: string; label: string; count: number; total_minor: number }>();
  for (const s of todays) {
    const label = locationOf(state, business.id, s.money_location_id)?.label ?? s.money_location_id;
    const row = byLocation.get(s.money_location_id) ?? { money_location_id: s.money_location_id, label, count: 0, total_minor: 0 };
    row.count += 1;
    row.total_minor += s.total_minor + s.rounding_minor;
    byLocation.set(s.money_location_id, row);
  }
  const shift = activeShift(state, business.id);
  const closed = state.shifts
    .filter((s) => s.business_id === business.id && s.closed_at !== null)
    .sort((a, b) => (b.closed_at ?? "").localeCompare(a.closed_at ?? ""));
  return ok({
    business_id: business.id,
    currency: business.base_currency,
    cash_rounding_minor: business.cash_rounding_minor,
    sales_count: todays.length,
    revenue_minor: revenue,
    average_sale_minor: todays.length ? Math.round(revenue / todays.length) : 0,
    locations: [...byLocation.values()],
    recent_sales: todays
      .slice(-10)
      .reverse()
      .map((s) => ({
        transaction_id: s.transaction_id,
        receipt_number: s.receipt_number,
        total_minor: s.total_minor + s.rounding_minor,
        occurred_at: s.occurred_at,
        operator: s.operator,
        customer_name: s.customer_name,
      })),
    active_shift: shift ? shiftRecord(state, shift) : null,
    recent_closed_shifts: closed.map((s) => ({
      id: s.id,
      closed_at: s.closed_at,
      location_label: locationLabel(state, s),
      variance_minor: s.variance_minor,
    })),
  });
}

function findShift(ctx: Context): Shift {
  const business = activeBusiness(ctx);
  const shift = ctx.state.shifts.find((s) => s.business_id === business.id && s.id === ctx.params.id);
  if (!shift) throw notFound("Shift");
  return shift;
}

function openShift(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const body = bodyObject(ctx);
  const locationId = textField(body, "money_location_id")!;
  const float = intField(body, "opening_float_minor", { min: 0 })!;
  const where = locationOf(state, business.id, locationId);
  if (!where) throw invalid([["body", "money_location_id"], `Unknown money location ${locationId}`]);
  if (where.type === "receivable") throw invalid([["body", "money_location_id"], `${where.label} isn't a drawer`]);
  if (activeShift(state, business.id)) throw new ApiFail(409, "A shift is already open. Close it before opening another.");
  const shift = newShift({
    id: nextId(state, "shf"),
    business_id: business.id,
    money_location_id: where.id,
    currency: business.base_currency,
    opened_at: nowText(state),
    opened_by: ctx.user?.display_name ?? "",
    opening_float_minor: float,
  });
  state.shifts.push(shift);
  return ok(shiftRecord(state, shift), 201);
}

function closeShift(ctx: Context) {
  const shift = findShift(ctx);
  const body = bodyObject(ctx);
  const counted = intField(body, "counted_cash_minor", { min: 0 })!;
  const reason = textField(body, "variance_reason", { optional: true });
  if (reason !== null && !VARIANCE_REASONS.includes(reason)) {
    throw invalid([["body", "variance_reason"], `Input should be ${VARIANCE_REASONS.map((r) => `'${r}'`).join(", ")}`]);
  }
  if (shift.closed_at !== null) throw new ApiFail(409, "This shift is already closed.");
  const expected = totals(ctx.state, shift).expected;
  shift.closed_at = nowText(ctx.state);
  shift.counted_cash_minor = counted;
  shift.closed_expected_cash_minor = expected;
  shift.variance_minor = counted - expected;
  shift.variance_reason = shift.variance_minor === 0 ? null : (reason ?? "unknown");
  return ok(shiftRecord(ctx.state, shift));
}

function cashMovement(ctx: Context) {
  const shift = findShift(ctx);
  const state = ctx.state;
  const body = bodyObject(ctx);
  const kind = textField(body, "kind")!;
  if (!(MOVEMENT_KINDS as readonly string[]).includes(kind)) {
    throw invalid([["body", "kind"], "Input should be 'payout', 'drop' or 'cash_in'"]);
  }
  const amount = intField(body, "amount_minor", { min: 1 })!;
  const reason = textField(body, "reason", { optional: true });
  if (shift.closed_at !== null) throw new ApiFail(409, "This shift is closed.");
  const drawer = locationOf(state, shift.business_id, shift.money_location_id);
  if (drawer) drawer.balance_minor += kind === "cash_in" ? amount : -amount;
  if (kind === "drop") {
    const bank = state.locations.find((l) => l.business_id === shift.business_id && l.type === "bank");
    if (bank) bank.balance_minor += amount;
  }
  const movement = {
    id: nextId(state, "mov"),
    kind: kind as (typeof MOVEMENT_KINDS)[number],
    reason: reason?.trim() || null,
    amount_minor: amount,
    transaction_id: nextId(state, "txn-drawer"),
    occurred_at: nowText(state),
  };
  shift.cash_movements.push(movement);
  return ok(movement, 201);
}

function report(ctx: Context) {
  const shift = findShift(ctx);
  const state = ctx.state;
  const t = totals(state, shift);
  const business = state.businesses.find((b) => b.id === shift.business_id);
  const tenders = new Map<string, { label: string; count: number; amount_minor: number }>();
  const add = (label: string, amount: number) => {
    const row = tenders.get(label) ?? { label, count: 0, amount_minor: 0 };
    row.count += 1;
    row.amount_minor += amount;
    tenders.set(label, row);
  };
  for (const s of t.sales) {
    if (s.on_account) add("On account", s.total_minor);
    else if (s.payments.length > 0) {
      for (const p of s.payments) add(locationOf(state, s.business_id, p.money_location_id)?.label ?? p.money_location_id, p.amount_minor);
    } else add(locationOf(state, s.business_id, s.money_location_id)?.label ?? s.money_location_id, s.total_minor + s.rounding_minor);
  }
  const returned = t.sales.filter((s) => s.returned_at !== null);
  return ok({
    kind: shift.closed_at === null ? "X" : "Z",
    business_name: business?.name ?? null,
    till_label: locationLabel(state, shift),
    currency: shift.currency,
    printed_at: nowText(state),
    opened_at: shift.opened_at,
    closed_at: shift.closed_at,
    sales_count: t.sales_count,
    by_tender: [...tenders.values()],
    gross_minor: t.sales.reduce((sum, s) => sum + s.total_minor + s.rounding_minor, 0),
    returned_count: returned.length,
    returned_minor: returned.reduce((sum, s) => sum + s.total_minor + s.rounding_minor, 0),
    cash_movements: shift.cash_movements.map((m) => ({ kind: m.kind, reason: m.reason, amount_minor: m.amount_minor })),
    opening_float_minor: shift.opening_float_minor,
    payouts_total_minor: t.payouts,
    drops_total_minor: t.drops,
    cash_in_total_minor: t.cashIn,
    expected_cash_minor: shift.closed_expected_cash_minor ?? t.expected,
    counted_cash_minor: shift.counted_cash_minor,
    variance_minor: shift.variance_minor,
    variance_reason: shift.variance_reason,
  });
}

export const posShiftRoutes: Route[] = [
  { method: "GET", pattern: "/pos/workspace", handler: workspace },
  { method: "POST", pattern: "/pos/shifts/open", handler: openShift },
  { method: "POST", pattern: "/pos/shifts/:id/close", handler: closeShift },
  { method: "POST", pattern: "/pos/shifts/:id/cash-movements", handler: cashMovement },
  { method: "GET", pattern: "/pos/shifts/:id/report", handler: report },
];
