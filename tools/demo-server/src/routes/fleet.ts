// How each till and cashier performed over the last days: the till history
// and the till's own sales, counted per till and per person, with the
// patterns worth a look and the cash variance found at shift close.
import { ApiFail, ok, type Context, type Route } from "../http.js";
import type { DemoState } from "../state.js";
import { activeBusiness } from "./common.js";

const DAY = 86_400_000;
// Returns and voids above this share of a person's sales are pointed at.
const RETURN_SHARE = 0.15;
const MIN_SALES_FOR_PATTERN = 10;

interface Counted {
  at: number;
  till: string;
  user_id: string;
  operator_name: string;
  total_minor: number;
  returned: boolean;
  voided: boolean;
}

function salesSince(state: DemoState, businessId: string, since: number): Counted[] {
  const owner = (name: string) => state.users.find((u) => u.display_name === name)?.id ?? `operator:${name}`;
  const past = state.fleetHistory.sales
    .filter((s) => s.business_id === businessId)
    .map((s) => ({ at: Date.parse(s.occurred_at), till: s.money_location_id, user_id: s.user_id, operator_name: s.operator_name, total_minor: s.total_minor, returned: s.returned, voided: s.voided }));
  const live = state.sales
    .filter((s) => s.business_id === businessId)
    .map((s) => ({ at: Date.parse(s.occurred_at), till: s.money_location_id, user_id: owner(s.operator), operator_name: s.operator, total_minor: s.total_minor + s.rounding_minor, returned: s.returned_at !== null, voided: false }));
  return [...past, ...live].filter((s) => s.at >= since);
}

function readDays(ctx: Context): number {
  const raw = ctx.query.get("days") ?? "30";
  const days = Number(raw);
  if (!/^\d+$/.test(raw) || days < 1 || days > 365) throw new ApiFail(422, "days must be a whole number from 1 to 365.");
  return days;
}

function fleet(ctx: Context) {
  const business = activeBusiness(ctx);
  const days = readDays(ctx);
  const since = ctx.state.now().getTime() - days * DAY;
  const sales = salesSince(ctx.state, business.id, since);
  const label = (id: string) => ctx.state.locations.find((l) => l.id === id)?.label ?? id;
  // A returned or voided sale brings in nothing.
  const revenue = (s: Counted) => (s.returned || s.voided ? 0 : s.total_minor);

  const tills = new Map<string, { money_location_id: string; label: string; sales_count: number; returns_count: number; revenue_minor: number }>();
  const cashiers = new Map<string, { user_id: string; operator_name: string; sales_count: number; returns_count: number; voids_count: number; revenue_minor: number }>();
  for (const s of sales) {
    const t = tills.get(s.till) ?? { money_location_id: s.till, label: label(s.till), sales_count: 0, returns_count: 0, revenue_minor: 0 };
    t.sales_count += 1;
    if (s.returned) t.returns_count += 1;
    t.revenue_minor += revenue(s);
    tills.set(s.till, t);
    const c = cashiers.get(s.user_id) ?? { user_id: s.user_id, operator_name: s.operator_name, sales_count: 0, returns_count: 0, voids_count: 0, revenue_minor: 0 };
    c.sales_count += 1;
    if (s.returned) c.returns_count += 1;
    if (s.voided) c.voids_count += 1;
    c.revenue_minor += revenue(s);
    cashiers.set(s.user_id, c);
  }

  const anomalies = [...cashiers.values()]
    .filter((c) => c.sales_count >= MIN_SALES_FOR_PATTERN && (c.returns_count + c.voids_count) / c.sales_count > RETURN_SHARE)
    .map((c) => ({
      user_id: c.user_id,
      kind: "many_returns",
      message: `${c.operator_name}: ${c.returns_count + c.voids_count} of ${c.sales_count} sales returned or voided, well above the others.`,
    }));

  const closes = [
    ...ctx.state.fleetHistory.closes
      .filter((c) => c.business_id === business.id)
      .map((c) => ({ at: Date.parse(c.closed_at), till: c.money_location_id, variance: c.variance_minor })),
    ...ctx.state.shifts
      .filter((s) => s.business_id === business.id && s.closed_at !== null && s.variance_minor !== null)
      .map((s) => ({ at: Date.parse(s.closed_at!), till: s.money_location_id, variance: s.variance_minor! })),
  ].filter((c) => c.at >= since);
  const variance = new Map<string, { money_location_id: string; label: string; shifts: number; variance_minor: number }>();
  for (const c of closes) {
    const v = variance.get(c.till) ?? { money_location_id: c.till, label: label(c.till), shifts: 0, variance_minor: 0 };
    v.shifts += 1;
    v.variance_minor += c.variance;
    variance.set(c.till, v);
  }

  const byRevenue = <T extends { revenue_minor: number }>(a: T, b: T) => b.revenue_minor - a.revenue_minor;
  return ok({
    currency: business.base_currency,
    totals: {
      revenue_minor: sales.reduce((n, s) => n + revenue(s), 0),
      sales_count: sales.length,
      tills: tills.size,
      cashiers: cashiers.size,
    },
    anomalies,
    tills: [...tills.values()].sort(byRevenue),
    cashiers: [...cashiers.values()].sort(byRevenue),
    cash_variance: [...variance.values()],
  });
}

export const fleetRoutes: Route[] = [{ method: "GET", pattern: "/pos/fleet", handler: fleet }];
