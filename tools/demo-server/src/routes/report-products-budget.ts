// Product sales over a period (the till's lines and the invoices' goods
// lines, with margins from cost prices) and monthly budgets against what the
// register shows for the month.
import { ApiFail, bodyObject, intField, invalid, ok, textField, type Context, type Route } from "../http.js";
import { TRANSFER_CATEGORY } from "../seed-money.js";
import type { BudgetRecord } from "../seed-reports.js";
import type { Business, DemoState, Product } from "../state.js";
import { activeBusiness } from "./common.js";
import { countedEntries, isTransfer, readDay } from "../state/report-periods.js";
import { lineTotal } from "../state/sales.js";

const DAY = 86_400_000;

interface ProductRow {
  key: string;
  product_id: string | null;
  name: string;
  qty: number;
  unit: string;
  unit_scale: number;
  revenue_minor: number;
  till_minor: number;
  invoice_minor: number;
  cost_minor: number;
  costed: boolean;
}

// A product's cost price: the products page's field, else the reports' own list.
function costOf(state: DemoState, p: Product): number | null {
  if (p.cost_price_minor !== undefined) return p.cost_price_minor;
  return state.reports.costs[p.id] ?? null;
}

function productSales(ctx: Context) {
  const b = activeBusiness(ctx);
  const from = readDay(ctx, "date_from");
  const to = readDay(ctx, "date_to");
  if (from !== null && to !== null && to < from) throw new ApiFail(422, "The end date is before the start date.");
  const inPeriod = (at: string) => {
    const ms = Date.parse(at);
    return (from === null || ms >= from) && (to === null || ms < to + DAY);
  };
  const products = ctx.state.products.filter((p) => p.business_id === b.id);
  const byId = new Map(products.map((p) => [p.id, p]));
  const byName = new Map(products.map((p) => [p.name.toLowerCase(), p]));
  const rows = new Map<string, ProductRow>();
  let otherCurrency = 0;

  const rowFor = (p: Product | undefined, name: string): ProductRow => {
    const key = p ? p.id : `name:${name.toLowerCase()}`;
    let row = rows.get(key);
    if (!row) {
      row = { key, product_id: p?.id ?? null, name: p?.name ?? name, qty: 0, unit: p?.unit ?? "pcs", unit_scale: p?.unit_scale ?? 1, revenue_minor: 0, till_minor: 0, invoice_minor: 0, cost_minor: 0, costed: true };
      rows.set(key, row);
    }
    return row;
  };
  // qty is in the product's steps (thousandths for a 1000 scale)
  const add = (row: ProductRow, p: Product | undefined, qty: number, amount: number, from: "till" | "invoice") => {
    row.qty += qty;
    row.revenue_minor += amount;
    if (from === "till") row.till_minor += amount;
    else row.invoice_minor += amount;
    const cost = p ? costOf(ctx.state, p) : null;
    if (cost === null) row.costed = false;
    else row.cost_minor += lineTotal(cost, qty, row.unit_scale);
  };

  for (const s of ctx.state.sales) {
    if (s.business_id !== b.id || s.returned_at || !inPeriod(s.occurred_at)) continue;
    for (const l of s.lines) {
      if (s.currency !== b.base_currency) {
        otherCurrency++;
        continue;
      }
      const p = l.product_id ? byId.get(l.product_id) : undefined;
      add(rowFor(p, l.name), p, l.qty, l.line_total_minor, "till");
    }
  }
  for (const inv of ctx.state.invoices) {
    if (inv.business_id !== b.id || inv.state !== "issued" || !inPeriod(inv.issued_at)) continue;
    for (const l of inv.lines) {
      if (l.line_kind !== "goods") continue;
      if (inv.currency !== b.base_currency) {
        otherCurrency++;
        continue;
      }
      const p = byName.get(l.name.toLowerCase());
      // invoices count whole units; a measured product keeps its steps
      add(rowFor(p, l.name), p, l.qty * (p?.unit_scale ?? 1), l.line_total_minor, "invoice");
    }
  }
  const list = [...rows.values()].sort((x, y) => y.revenue_minor - x.revenue_minor);
  return ok({
    currency: b.base_currency,
    rows: list.map(({ costed, ...r }) => ({ ...r, cost_minor: costed ? r.cost_minor : null, margin_minor: costed ? r.revenue_minor - r.cost_minor : null })),
    total_minor: list.reduce((n, r) => n + r.revenue_minor, 0),
    other_currency_lines: otherCurrency,
  });
}

function readMonth(ctx: Context): { year: number; month: number } {
  const year = Number(ctx.query.get("year"));
  const month = Number(ctx.query.get("month"));
  if (!Number.isInteger(year) || year < 2000 || year > 2100) throw invalid([["query", "year"], "Input should be a valid year"]);
  if (!Number.isInteger(month) || month < 1 || month > 12) throw invalid([["query", "month"], "Input should be between 1 and 12"]);
  return { year, month };
}

const budgetsOf = (state: DemoState, b: Business, year: number, month: number) =>
  state.reports.budgets.filter((x) => x.business_id === b.id && x.year === year && x.month === month);

function vsActual(ctx: Context) {
  const b = activeBusiness(ctx);
  const { year, month } = readMonth(ctx);
  const start = Date.UTC(year, month - 1, 1);
  const end = Date.UTC(year, month, 1);
  const actual = new Map<string, number>();
  for (const c of countedEntries(ctx.state, b).counted) {
    if (isTransfer(c.t) || c.at < start || c.at >= end) continue;
    const k = `${c.t.type}:${c.t.category_code}`;
    actual.set(k, (actual.get(k) ?? 0) + c.base);
  }
  const budgets = budgetsOf(ctx.state, b, year, month);
  const keys = new Set([...actual.keys(), ...budgets.map((x) => `${x.direction}:${x.category_code}`)]);
  const lines = [...keys].map((k) => {
    const [direction, code] = k.split(":") as ["income" | "expense", string];
    const budget = budgets.find((x) => x.direction === direction && x.category_code === code)?.budget_minor ?? 0;
    const act = actual.get(k) ?? 0;
    const variance = act - budget;
    const short = direction === "income" ? act < budget : act > budget;
    const label = ctx.state.categories.find((c) => c.business_id === b.id && c.code === code)?.name ?? code;
    return {
      category_code: code,
      category_label: label,
      direction,
      budget_minor: budget,
      actual_minor: act,
      variance_minor: variance,
      variance_pct: budget > 0 ? Math.round((variance / budget) * 1000) / 10 : null,
      status: budget === 0 ? "no_budget" : short ? (direction === "income" ? "under" : "over") : "on_track",
    };
  });
  const sum = (dir: "income" | "expense", f: "actual_minor" | "budget_minor") => lines.filter((l) => l.direction === dir).reduce((n, l) => n + l[f], 0);
  const summary = {
    total_income_actual: sum("income", "actual_minor"),
    total_income_budget: sum("income", "budget_minor"),
    total_expense_actual: sum("expense", "actual_minor"),
    total_expense_budget: sum("expense", "budget_minor"),
    net_actual: 0,
    net_budget: 0,
  };
  summary.net_actual = summary.total_income_actual - summary.total_expense_actual;
  summary.net_budget = summary.total_income_budget - summary.total_expense_budget;
  return ok({ year, month, currency: b.base_currency, lines, summary });
}

// One category's budget for a month; 0 takes the budget away.
function putBudget(ctx: Context) {
  const b = activeBusiness(ctx);
  const { year, month } = readMonth(ctx);
  const body = bodyObject(ctx);
  const code = textField(body, "category_code") ?? "";
  const direction = body.direction;
  if (direction !== "income" && direction !== "expense") throw invalid([["body", "direction"], "Input should be 'income' or 'expense'"]);
  const amount = intField(body, "budget_minor", { min: 0 }) as number;
  if (code === TRANSFER_CATEGORY || !ctx.state.categories.some((c) => c.business_id === b.id && c.code === code && c.direction === direction)) {
    throw new ApiFail(404, "Category not found.");
  }
  const list = ctx.state.reports.budgets;
  const at = list.findIndex((x) => x.business_id === b.id && x.year === year && x.month === month && x.category_code === code && x.direction === direction);
  if (amount === 0) {
    if (at >= 0) list.splice(at, 1);
  } else if (at >= 0) list[at]!.budget_minor = amount;
  else list.push({ business_id: b.id, year, month, category_code: code, direction, budget_minor: amount } satisfies BudgetRecord);
  return ok({ year, month, category_code: code, direction, budget_minor: amount });
}

export const productBudgetRoutes: Route[] = [
  { method: "GET", pattern: "/reports/product-sales", handler: productSales },
  { method: "GET", pattern: "/budgets/vs-actual", handler: vsActual },
  { method: "PUT", pattern: "/budgets", handler: putBudget },
];
