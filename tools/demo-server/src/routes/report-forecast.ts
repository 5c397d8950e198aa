// The cash outlook: today's money, the average day of the last four weeks and
// the invoices and bills already due, carried forward ninety days.
import { unpaidBills } from "../seed-bills.js";
import { ok, type Context, type Route } from "../http.js";
import { SHOP_USD_RATE } from "../seed-money.js";
import { activeBusiness } from "./common.js";
import { invoiceRecord } from "../state/invoices.js";
import { countedEntries, dayText, isTransfer } from "../state/report-periods.js";

const DAY = 86_400_000;
const HISTORY_DAYS = 28;
const AHEAD_DAYS = 90;

function overview(ctx: Context) {
  const business = activeBusiness(ctx);
  const now = ctx.state.now().getTime();
  const today = Math.floor(now / DAY) * DAY;
  const base = (currency: string, amount: number) => (currency === business.base_currency ? amount : Math.round((amount * SHOP_USD_RATE) / 100));
  const balance = ctx.state.locations
    .filter((l) => l.business_id === business.id && l.type !== "receivable")
    .reduce((n, l) => n + base(l.currency, l.balance_minor), 0);
  const recent = countedEntries(ctx.state, business).counted.filter((c) => !isTransfer(c.t) && c.at >= today - HISTORY_DAYS * DAY && c.at <= now);
  const summary = {
    currency: business.base_currency,
    current_balance_minor: balance,
    zero_cross_date: null as string | null,
    baseline_runway_days: null as number | null,
    avg_daily_income_minor: Math.round(recent.filter((c) => c.t.type === "income").reduce((n, c) => n + c.base, 0) / HISTORY_DAYS),
    avg_daily_expense_minor: Math.round(recent.filter((c) => c.t.type === "expense").reduce((n, c) => n + c.base, 0) / HISTORY_DAYS),
    scheduled_income_minor: 0,
    scheduled_expense_minor: 0,
  };
  // too little history to say what an ordinary day is
  if (recent.length < 5) return ok({ summary, baseline_projection: [] });
  const dueOn = new Map<number, number>();
  const due = (at: string | null, amount: number) => {
    const day = Math.max(1, Math.ceil((Math.floor(Date.parse(at ?? "") / DAY) * DAY - today) / DAY) || 1);
    if (day > AHEAD_DAYS) return false;
    dueOn.set(day, (dueOn.get(day) ?? 0) + amount);
    return true;
  };
  for (const inv of ctx.state.invoices.filter((i) => i.business_id === business.id)) {
    const r = invoiceRecord(inv, ctx.state.now());
    if (r.status === "draft" || r.status === "void" || r.balance_due_minor <= 0) continue;
    if (due(r.due_at, base(r.currency, r.balance_due_minor))) summary.scheduled_income_minor += base(r.currency, r.balance_due_minor);
  }
  for (const b of unpaidBills(ctx.state.bills, business.id)) {
    if (due(b.due_at, -base(b.currency, b.amount_minor))) summary.scheduled_expense_minor += base(b.currency, b.amount_minor);
  }
  const projection = [];
  let running = balance;
  for (let day = 1; day <= AHEAD_DAYS; day++) {
    running += summary.avg_daily_income_minor - summary.avg_daily_expense_minor + (dueOn.get(day) ?? 0);
    const date = dayText(today + day * DAY);
    if (running < 0 && summary.zero_cross_date === null) {
      summary.zero_cross_date = date;
      summary.baseline_runway_days = day;
    }
    projection.push({ day, date, balance_minor: running });
  }
  return ok({ summary, baseline_projection: projection });
}

export const forecastRoutes: Route[] = [{ method: "GET", pattern: "/forecast/overview", handler: overview }];
