// The financial statements: profit and loss, balance sheet and cash flow for a
// period against its comparison, the entries behind one line, and the monthly
// trend. Every figure comes from the money register, in the base currency.
import { unpaidBills } from "../seed-bills.js";
import { ApiFail, invalid, ok, type Context, type Route } from "../http.js";
import { SHOP_USD_RATE } from "../seed-money.js";
import { STATEMENT_HEADINGS } from "../seed-reports.js";
import type { Business, DemoState } from "../state.js";
import { activeBusiness } from "./common.js";
import { countedEntries, dayText, isTransfer, readPeriod, within, type Counted, type Period } from "../state/report-periods.js";

const DRILL_LIMIT = 200;
const MONTH_NAMES = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

interface Line {
  code: string;
  name: string;
  amount_minor: number;
  previous_amount_minor: number;
  group: string;
  group_code: string | null;
}

function categoryName(state: DemoState, business: Business, code: string): string {
  const c = state.categories.find((x) => x.business_id === business.id && x.code === code);
  return c?.name ?? code.replace(/_/g, " ").replace(/^./, (s) => s.toUpperCase());
}

function readClass(ctx: Context, business: Business): string | null {
  const id = ctx.query.get("class_id");
  if (id === null || id === "") return null;
  if (!ctx.state.classes.some((c) => c.business_id === business.id && c.id === id)) throw new ApiFail(404, "Class not found.");
  return id;
}

function sum(list: readonly Counted[]): number {
  return list.reduce((n, c) => n + c.base, 0);
}

// One statement line per category of a direction, current and previous.
function categoryLines(ctx: Context, business: Business, entries: readonly Counted[], p: Period, type: "income" | "expense"): Line[] {
  const by = new Map<string, { now: number; prev: number }>();
  for (const c of entries) {
    if (c.t.type !== type || isTransfer(c.t)) continue;
    const slot = within(c, p.start, p.end) ? "now" : within(c, p.prevStart, p.prevEnd) ? "prev" : null;
    if (!slot) continue;
    const row = by.get(c.t.category_code) ?? { now: 0, prev: 0 };
    row[slot] += c.base;
    by.set(c.t.category_code, row);
  }
  return [...by.entries()]
    .map(([code, v]) => {
      const heading = STATEMENT_HEADINGS[code];
      return {
        code,
        name: categoryName(ctx.state, business, code),
        amount_minor: v.now,
        previous_amount_minor: v.prev,
        group: heading?.group ?? "Unclassified",
        group_code: heading?.group_code ?? null,
      };
    })
    .sort((a, b) => b.amount_minor - a.amount_minor || a.name.localeCompare(b.name));
}

function locationBase(business: Business, currency: string, amount: number): number {
  return currency === business.base_currency ? amount : Math.round((amount * SHOP_USD_RATE) / 100);
}

// Balances now, and as they stood at the end of the comparison period.
function balanceSheet(ctx: Context, business: Business, entries: readonly Counted[], p: Period) {
  const book = ctx.state.reports;
  const moved = new Map<string, number>();
  for (const c of entries) {
    if (c.at < p.prevEnd) continue;
    const sign = c.t.type === "income" ? 1 : -1;
    moved.set(c.t.money_location_id, (moved.get(c.t.money_location_id) ?? 0) + sign * c.base);
  }
  const assets: Line[] = ctx.state.locations
    .filter((l) => l.business_id === business.id)
    .map((l) => {
      const now = locationBase(business, l.currency, l.balance_minor);
      return {
        code: `location__${l.id}`,
        name: l.label,
        amount_minor: now,
        previous_amount_minor: now - (moved.get(l.id) ?? 0),
        group: l.type === "receivable" ? "Receivables" : "Cash and bank",
        group_code: l.type === "receivable" ? "receivables" : "cash",
      };
    });
  const bills = unpaidBills(ctx.state.bills, business.id).reduce((n, b) => n + b.amount_minor, 0);
  const loan = book.loans[business.id];
  const liabilities: Line[] = [
    { code: "accounts_payable", name: "Suppliers to pay", amount_minor: bills, previous_amount_minor: bills, group: "Payables", group_code: "payables" },
    ...(loan ? [{ code: "loan", name: loan.name, amount_minor: loan.amount_minor, previous_amount_minor: loan.amount_minor, group: "Borrowings", group_code: "borrowings" }] : []),
  ];
  const total = (lines: Line[], k: "amount_minor" | "previous_amount_minor") => lines.reduce((n, l) => n + l[k], 0);
  const capital = book.openingCapital[business.id] ?? 0;
  // What the owner's capital does not explain is the profit kept in the business.
  const kept = (k: "amount_minor" | "previous_amount_minor") => total(assets, k) - total(liabilities, k) - capital;
  const equity: Line[] = [
    { code: "opening_capital", name: "Owner's capital", amount_minor: capital, previous_amount_minor: capital, group: "Equity", group_code: "equity" },
    { code: "retained_earnings", name: "Retained earnings", amount_minor: kept("amount_minor"), previous_amount_minor: kept("previous_amount_minor"), group: "Equity", group_code: "equity" },
  ];
  return {
    assets,
    liabilities,
    equity,
    total_assets_minor: total(assets, "amount_minor"),
    total_liabilities_minor: total(liabilities, "amount_minor"),
    total_equity_minor: total(equity, "amount_minor"),
  };
}

function change(current: number, previous: number) {
  return {
    current_minor: current,
    previous_minor: previous,
    change_minor: current - previous,
    change_percent: previous === 0 ? null : Math.round(((current - previous) / Math.abs(previous)) * 1000) / 10,
  };
}

function cashFlow(ctx: Context, business: Business, entries: readonly Counted[], p: Period) {
  const labels = new Map(ctx.state.locations.filter((l) => l.business_id === business.id).map((l) => [l.id, l.label]));
  const byLocation = new Map<string, { in: number; out: number }>();
  const byCategory = new Map<string, { code: string; direction: "in" | "out"; now: number; prev: number }>();
  let inflow = 0;
  let outflow = 0;
  for (const c of entries) {
    const direction = c.t.type === "income" ? "in" : "out";
    const current = within(c, p.start, p.end);
    if (current) {
      const loc = byLocation.get(c.t.money_location_id) ?? { in: 0, out: 0 };
      loc[direction] += c.base;
      byLocation.set(c.t.money_location_id, loc);
    }
    // moves between the business's own accounts earn and spend nothing
    if (isTransfer(c.t)) continue;
    const prev = within(c, p.prevStart, p.prevEnd);
    if (!current && !prev) continue;
    const key = `${direction}:${c.t.category_code}`;
    const row = byCategory.get(key) ?? { code: c.t.category_code, direction, now: 0, prev: 0 };
    if (current) {
      row.now += c.base;
      if (direction === "in") inflow += c.base;
      else outflow += c.base;
    } else row.prev += c.base;
    byCategory.set(key, row);
  }
  return {
    inflow_minor: inflow,
    outflow_minor: outflow,
    net_minor: inflow - outflow,
    by_location: [...byLocation.entries()].map(([id, v]) => ({
      money_location_id: id,
      money_location_label: labels.get(id) ?? id,
      inflow_minor: v.in,
      outflow_minor: v.out,
      net_minor: v.in - v.out,
    })),
    by_category: [...byCategory.values()]
      .sort((a, b) => (a.direction === b.direction ? b.now - a.now : a.direction === "in" ? -1 : 1))
      .map((r) => ({ code: r.code, name: categoryName(ctx.state, business, r.code), direction: r.direction, amount_minor: r.now, previous_amount_minor: r.prev })),
  };
}

function workspace(ctx: Context) {
  const business = activeBusiness(ctx);
  const classId = readClass(ctx, business);
  const { counted } = countedEntries(ctx.state, business, classId);
  const p = readPeriod(ctx, counted);
  const revenue = categoryLines(ctx, business, counted, p, "income");
  const expenses = categoryLines(ctx, business, counted, p, "expense");
  const total = (lines: Line[], k: "amount_minor" | "previous_amount_minor" = "amount_minor") => lines.reduce((n, l) => n + l[k], 0);
  const cos = expenses.filter((l) => l.group_code === "cost_of_sales");
  const flow = cashFlow(ctx, business, counted, p);
  const prevIn = counted.filter((c) => !isTransfer(c.t) && c.t.type === "income" && within(c, p.prevStart, p.prevEnd));
  const prevOut = counted.filter((c) => !isTransfer(c.t) && c.t.type === "expense" && within(c, p.prevStart, p.prevEnd));
  const classes = ctx.state.classes.filter((c) => c.business_id === business.id);
  const byClass = classes
    .map((cls) => {
      const mine = counted.filter((c) => c.t.class_id === cls.id && !isTransfer(c.t) && within(c, p.start, p.end));
      const rev = sum(mine.filter((c) => c.t.type === "income"));
      const exp = sum(mine.filter((c) => c.t.type === "expense"));
      return { class_name: cls.name, revenue_minor: rev, expense_minor: exp, net_income_minor: rev - exp };
    })
    .filter((r) => r.revenue_minor !== 0 || r.expense_minor !== 0);
  const totalRevenue = total(revenue);
  const totalExpense = total(expenses);
  return ok({
    currency: business.base_currency,
    range_label: p.range_label,
    comparison_label: p.comparison_label,
    period_start: dayText(p.start),
    period_end: dayText(p.end - 1),
    generated_at: ctx.state.now().toISOString(),
    profit_and_loss: {
      revenue,
      expenses,
      total_revenue_minor: totalRevenue,
      total_expense_minor: totalExpense,
      net_income_minor: totalRevenue - totalExpense,
      gross_profit_minor: cos.length ? totalRevenue - total(cos) : null,
      cost_of_sales_minor: cos.length ? total(cos) : null,
      by_class: byClass,
    },
    balance_sheet: balanceSheet(ctx, business, counted, p),
    cash_flow: flow,
    comparison_summary: {
      revenue: change(totalRevenue, total(revenue, "previous_amount_minor")),
      expenses: change(totalExpense, total(expenses, "previous_amount_minor")),
      net_income: change(totalRevenue - totalExpense, total(revenue, "previous_amount_minor") - total(expenses, "previous_amount_minor")),
      inflow: change(flow.inflow_minor, sum(prevIn)),
      outflow: change(flow.outflow_minor, sum(prevOut)),
      net_cash: change(flow.net_minor, sum(prevIn) - sum(prevOut)),
    },
  });
}

// The entries behind one statement line in the period.
function accountDetail(ctx: Context) {
  const business = activeBusiness(ctx);
  const classId = readClass(ctx, business);
  const { counted } = countedEntries(ctx.state, business, classId);
  const p = readPeriod(ctx, counted);
  const code = ctx.params.code ?? "";
  let match: ((c: Counted) => boolean) | null = null;
  const flow = /^category__(income|expense)__(.+)$/.exec(code);
  if (flow) match = (c) => c.t.type === flow[1] && c.t.category_code === flow[2] && !isTransfer(c.t);
  else if (code.startsWith("location__")) {
    const id = code.slice("location__".length);
    if (ctx.state.locations.some((l) => l.business_id === business.id && l.id === id)) match = (c) => c.t.money_location_id === id;
  } else if (ctx.state.categories.some((c) => c.business_id === business.id && c.code === code) || counted.some((c) => c.t.category_code === code)) {
    match = (c) => c.t.category_code === code && !isTransfer(c.t);
  }
  if (!match) throw new ApiFail(404, "Account not found.");
  const found = counted.filter((c) => within(c, p.start, p.end) && match!(c)).sort((a, b) => b.at - a.at);
  return ok({
    code,
    range_label: p.range_label,
    entries: found.slice(0, DRILL_LIMIT).map(({ t, base }) => ({
      source_id: t.id,
      entry_side: t.type === "income" ? "credit" : "debit",
      occurred_at: t.occurred_at,
      title: t.counterparty_name ?? t.note ?? categoryName(ctx.state, business, t.category_code),
      detail: t.counterparty_name ? t.note : null,
      amount_minor: base,
      href: `/light/transactions/${t.id}`,
    })),
  });
}

function monthlyTrend(ctx: Context) {
  const business = activeBusiness(ctx);
  const raw = ctx.query.get("months") ?? "12";
  if (!["6", "12", "24"].includes(raw)) throw invalid([["query", "months"], "Input should be 6, 12 or 24"]);
  const count = Number(raw);
  const { counted } = countedEntries(ctx.state, business);
  const now = ctx.state.now();
  const months = Array.from({ length: count }, (_, i) => {
    const d = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() - (count - 1 - i), 1));
    return { year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, month_label: `${MONTH_NAMES[d.getUTCMonth()]} ${d.getUTCFullYear()}`, rev: 0, exp: 0 };
  });
  const index = new Map(months.map((m, i) => [m.year * 12 + m.month - 1, i]));
  for (const c of counted) {
    if (isTransfer(c.t)) continue;
    const d = new Date(c.at);
    const i = index.get(d.getUTCFullYear() * 12 + d.getUTCMonth());
    if (i === undefined) continue;
    if (c.t.type === "income") months[i]!.rev += c.base;
    else months[i]!.exp += c.base;
  }
  return ok({
    currency: business.base_currency,
    // money in and out are counted when they move, as the statements do
    months: months.map(({ rev, exp, ...m }) => ({
      ...m,
      revenue_minor: rev,
      expense_minor: exp,
      net_income_minor: rev - exp,
      inflow_minor: rev,
      outflow_minor: exp,
      net_cash_minor: rev - exp,
    })),
  });
}

export const statementRoutes: Route[] = [
  { method: "GET", pattern: "/accounting/workspace", handler: workspace },
  { method: "GET", pattern: "/accounting/accounts/:code", handler: accountDetail },
  { method: "GET", pattern: "/accounting/monthly-trend", handler: monthlyTrend },
];

