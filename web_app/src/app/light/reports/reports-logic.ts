// The statements' rules: the period asked for, the change cells, the rows of
// profit and loss, balance sheet and cash flow, and the figures beside them.
import { amountText } from "@web/lib/page-helpers";
import { record, rows, whole } from "@web/lib/page-kit/answer";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import type { ChangeFigure, StatementLine, Workspace } from "./reports-types";
import { localDayOf } from "@web/lib/page-kit/days";

export type RangeKey = "1d" | "7d" | "30d" | "90d" | "ytd" | "all" | "custom";
export type CompareKey = "previous_period" | "same_period_last_year";

export const RANGES: ReadonlyArray<{ key: Exclude<RangeKey, "custom">; label: string }> = [
  { key: "1d", label: "Today" },
  { key: "7d", label: "7 days" },
  { key: "30d", label: "30 days" },
  { key: "90d", label: "90 days" },
  { key: "ytd", label: "Year" },
  { key: "all", label: "All" },
];
export const COMPARES: ReadonlyArray<{ key: CompareKey; label: string }> = [
  { key: "previous_period", label: "vs prior period" },
  { key: "same_period_last_year", label: "vs last year" },
];

export interface RangeChoice {
  key: RangeKey;
  from: string;
  to: string;
}

export const DEFAULT_RANGE: RangeChoice = { key: "30d", from: "", to: "" };

export const isComplete = (r: RangeChoice) => r.key !== "custom" || (r.from !== "" && r.to !== "");

// While only one custom date is chosen the report stays on the last complete range.
export function appliedRange(chosen: RangeChoice, lastComplete: RangeChoice): RangeChoice {
  return isComplete(chosen) ? chosen : lastComplete;
}

export function rangeQuery(r: RangeChoice, compare: CompareKey, classId: string | null): string {
  const q = new URLSearchParams({ range_key: r.key, compare_to: compare });
  if (r.key === "custom") {
    q.set("from_date", r.from);
    q.set("to_date", r.to);
  }
  if (classId) q.set("class_id", classId);
  return q.toString();
}

export const workspacePath = (r: RangeChoice, compare: CompareKey, classId: string | null) => `/accounting/workspace?${rangeQuery(r, compare, classId)}`;
export const drillPath = (code: string, r: RangeChoice, compare: CompareKey, classId: string | null) =>
  `/accounting/accounts/${encodeURIComponent(code)}?${rangeQuery(r, compare, classId)}`;

export function subtitle(ws: Workspace | null): string {
  return ws ? `${ws.range_label} · against ${ws.comparison_label.toLowerCase()}` : "Loading…";
}

export function datesButtonText(r: RangeChoice): string {
  return r.key === "custom" && isComplete(r) ? `${r.from} to ${r.to}` : "Dates…";
}

// ---- formats ----

export const money = (minor: number, currency: string) => amountText(minor, currency);
export const withCode = (minor: number, currency: string) => `${currency} ${amountText(minor, currency)}`;

export function percentOf(part: number, whole: number): string {
  return whole === 0 ? "—" : `${((part / whole) * 100).toFixed(1)}%`;
}

export function changePercentText(p: number | null | undefined): string {
  if (p === null || p === undefined || !Number.isFinite(p)) return "—";
  return `${p < 0 ? "−" : "+"}${Math.abs(p).toFixed(1)}%`;
}

export type Tone = "good" | "bad" | null;

export interface ChangeCell {
  text: string;
  percent: string | null;
  tone: Tone;
}

// Up is good for revenue, assets, equity and results; down for expenses and liabilities.
export function changeCell(current: number, previous: number, currency: string, goodUp: boolean): ChangeCell {
  const diff = current - previous;
  if (diff === 0) return { text: "—", percent: null, tone: null };
  const tone: Tone = diff > 0 === goodUp ? "good" : "bad";
  if (previous === 0) return { text: "New", percent: null, tone };
  const sign = diff > 0 ? "+" : "−";
  const p = (Math.abs(diff) / Math.abs(previous)) * 100;
  const percent = p >= 1000 ? `${sign}${Math.round(p / 100) / 10}k%` : `${sign}${p.toFixed(1)}%`;
  return { text: `${sign}${money(Math.abs(diff), currency)}`, percent, tone };
}

export const changeCellText = (c: ChangeCell) => (c.percent ? `${c.text} ${c.percent}` : c.text);

// A summary figure's change: its percentage, "New" from nothing.
export function figureChange(f: ChangeFigure): string {
  if (f.previous_minor === 0) return f.current_minor === 0 ? "—" : "New";
  return changePercentText(f.change_percent);
}

// ---- statement rows ----

export type Row =
  | { kind: "section"; label: string }
  | { kind: "group"; label: string }
  | { kind: "line"; line: StatementLine; goodUp: boolean; drill: string | null; result?: boolean }
  | { kind: "total"; label: string; amount: number; previous: number; goodUp: boolean; result?: boolean };

export const UNCLASSIFIED = "Unclassified";
export const REVENUE_ORDER = ["Revenue", "Other Income"];
export const EXPENSE_ORDER = ["Cost of Sales", "Personnel Costs", "Premises & Utilities", "Selling & Marketing", "Administrative Expenses", "Finance Costs", "Taxes", "Other Expenses"];
const NOT_DRILLED = new Set(["income_other", "expense_other", "opening_capital", "retained_earnings"]);
const TRANSFER = "internal_transfer";

export const headingOf = (l: StatementLine) => (l.group && l.group.trim() !== "" ? l.group : UNCLASSIFIED);
export const drillCode = (code: string) => (NOT_DRILLED.has(code) ? null : code);
const sum = (lines: readonly StatementLine[], k: "amount_minor" | "previous_amount_minor") => lines.reduce((n, l) => n + l[k], 0);

// Lines under their headings (listed order, then others, then "Unclassified"),
// each heading closed by its subtotal; one heading shows the lines alone.
export function groupedRows(lines: readonly StatementLine[], order: readonly string[], goodUp: boolean): Row[] {
  const line = (l: StatementLine): Row => ({ kind: "line", line: l, goodUp, drill: drillCode(l.code) });
  const headings: string[] = [];
  for (const l of lines) if (!headings.includes(headingOf(l))) headings.push(headingOf(l));
  if (headings.length <= 1) return lines.map(line);
  const rank = (h: string) => (h === UNCLASSIFIED ? order.length + 1 : order.includes(h) ? order.indexOf(h) : order.length);
  const sorted = headings.map((h, i) => ({ h, i })).sort((a, b) => rank(a.h) - rank(b.h) || a.i - b.i);
  const out: Row[] = [];
  for (const { h } of sorted) {
    const mine = lines.filter((l) => headingOf(l) === h);
    out.push({ kind: "group", label: h }, ...mine.map(line));
    out.push({ kind: "total", label: `Total ${h.toLowerCase()}`, amount: sum(mine, "amount_minor"), previous: sum(mine, "previous_amount_minor"), goodUp });
  }
  return out;
}

export const isCostOfSales = (l: StatementLine) => l.group_code === "cost_of_sales";

export interface PnlParts {
  cos: StatementLine[];
  operating: StatementLine[];
  grossNow: number | null;
  grossPrev: number | null;
  netPrev: number;
}

export function pnlParts(pl: Workspace["profit_and_loss"]): PnlParts {
  const cos = pl.expenses.filter(isCostOfSales);
  const revPrev = sum(pl.revenue, "previous_amount_minor");
  return {
    cos,
    operating: pl.expenses.filter((l) => !isCostOfSales(l)),
    grossNow: cos.length ? pl.total_revenue_minor - sum(cos, "amount_minor") : null,
    grossPrev: cos.length ? revPrev - sum(cos, "previous_amount_minor") : null,
    netPrev: revPrev - sum(pl.expenses, "previous_amount_minor"),
  };
}

export const netLabel = (net: number) => (net >= 0 ? "Net profit" : "Net loss");

export function pnlRows(pl: Workspace["profit_and_loss"]): Row[] {
  const p = pnlParts(pl);
  const rows: Row[] = [{ kind: "section", label: "Revenue" }, ...groupedRows(pl.revenue, REVENUE_ORDER, true)];
  rows.push({ kind: "total", label: "Total revenue", amount: pl.total_revenue_minor, previous: sum(pl.revenue, "previous_amount_minor"), goodUp: true });
  if (p.cos.length) {
    rows.push({ kind: "section", label: "Cost of sales" }, ...p.cos.map((l): Row => ({ kind: "line", line: l, goodUp: false, drill: drillCode(l.code) })));
    rows.push({ kind: "total", label: "Total cost of sales", amount: sum(p.cos, "amount_minor"), previous: sum(p.cos, "previous_amount_minor"), goodUp: false });
    rows.push({ kind: "total", label: "Gross profit", amount: p.grossNow ?? 0, previous: p.grossPrev ?? 0, goodUp: true, result: true });
  }
  const withCos = p.cos.length > 0;
  rows.push({ kind: "section", label: withCos ? "Operating expenses" : "Expenses" }, ...groupedRows(p.operating, EXPENSE_ORDER, false));
  rows.push({
    kind: "total",
    label: withCos ? "Total operating expenses" : "Total expenses",
    amount: sum(p.operating, "amount_minor"),
    previous: sum(p.operating, "previous_amount_minor"),
    goodUp: false,
  });
  rows.push({ kind: "total", label: netLabel(pl.net_income_minor), amount: pl.net_income_minor, previous: p.netPrev, goodUp: true, result: true });
  return rows;
}

export function balanceRows(bs: Workspace["balance_sheet"]): Row[] {
  const part = (label: string, lines: StatementLine[], total: number, goodUp: boolean): Row[] => [
    { kind: "section", label },
    ...lines.map((l): Row => ({ kind: "line", line: l, goodUp, drill: drillCode(l.code) })),
    { kind: "total", label: `Total ${label.toLowerCase()}`, amount: total, previous: sum(lines, "previous_amount_minor"), goodUp },
  ];
  return [
    ...part("Assets", bs.assets, bs.total_assets_minor, true),
    ...part("Liabilities", bs.liabilities, bs.total_liabilities_minor, false),
    ...part("Equity", bs.equity, bs.total_equity_minor, true),
    {
      kind: "total",
      label: "Total liabilities and equity",
      amount: bs.total_liabilities_minor + bs.total_equity_minor,
      previous: sum(bs.liabilities, "previous_amount_minor") + sum(bs.equity, "previous_amount_minor"),
      goodUp: true,
      result: true,
    },
  ];
}

export function balanceCheck(bs: Workspace["balance_sheet"], currency: string): { ok: boolean; text: string } {
  const diff = bs.total_assets_minor - (bs.total_liabilities_minor + bs.total_equity_minor);
  if (diff === 0) return { ok: true, text: "Balanced — assets equal liabilities plus equity." };
  return {
    ok: false,
    text: `Out by ${money(Math.abs(diff), currency)} ${currency}. Assets do not equal liabilities plus equity — open the full reports to find the entry behind it.`,
  };
}

export function cashFlowRows(cf: Workspace["cash_flow"]): Row[] {
  const side = (direction: "in" | "out"): Row[] =>
    cf.by_category
      .filter((c) => c.direction === direction)
      .map((c) => ({
        kind: "line",
        line: { code: c.code, name: c.name, amount_minor: c.amount_minor, previous_amount_minor: c.previous_amount_minor },
        goodUp: direction === "in",
        // moves between the business's own accounts have no entries of their own to open
        drill: c.code === TRANSFER ? null : `category__${direction === "in" ? "income" : "expense"}__${c.code}`,
      }));
  const prev = (d: "in" | "out") => cf.by_category.filter((c) => c.direction === d).reduce((n, c) => n + c.previous_amount_minor, 0);
  return [
    { kind: "section", label: "Money in" },
    ...side("in"),
    { kind: "total", label: "Total money in", amount: cf.inflow_minor, previous: prev("in"), goodUp: true },
    { kind: "section", label: "Money out" },
    ...side("out"),
    { kind: "total", label: "Total money out", amount: cf.outflow_minor, previous: prev("out"), goodUp: false },
    { kind: "total", label: "Net cash movement", amount: cf.net_minor, previous: prev("in") - prev("out"), goodUp: true, result: true },
  ];
}

// ---- the unclassified note ----

export function unclassifiedMinor(pl: Workspace["profit_and_loss"]): number {
  return [...pl.revenue, ...pl.expenses].filter((l) => headingOf(l) === UNCLASSIFIED).reduce((n, l) => n + Math.abs(l.amount_minor), 0);
}

export const UNCLASSIFIED_NOTE = {
  sits: "is in categories without a statement heading yet, so it sits under “Unclassified”.",
  link: "Set headings in Categories",
  href: "/light/settings/categories",
  after: "to get a true gross profit and expense groups.",
};

// ---- the summary ----

export function summaryHeadline(ws: Workspace): string {
  const net = ws.profit_and_loss.net_income_minor;
  return `${net >= 0 ? "You made a profit of " : "You made a loss of "}${withCode(Math.abs(net), ws.currency)}`;
}

export function summarySentence(ws: Workspace): string {
  const pl = ws.profit_and_loss;
  let text = `On ${withCode(pl.total_revenue_minor, ws.currency)} of revenue`;
  if (pl.total_revenue_minor !== 0) {
    text += ` — a ${percentOf(pl.net_income_minor, pl.total_revenue_minor).slice(0, -1)}% net margin`;
    if (pl.gross_profit_minor !== null) text += `, ${percentOf(pl.gross_profit_minor, pl.total_revenue_minor).slice(0, -1)}% gross`;
  }
  text += ".";
  const change = ws.comparison_summary.net_income.change_percent;
  if (change !== null && Number.isFinite(change)) text += ` Profit is ${changePercentText(change)} against ${ws.comparison_label.toLowerCase()}.`;
  return text;
}

export interface SummaryFigure {
  label: string;
  value: string;
  note: string | null;
  change: string;
  from: string;
  tone: Tone;
}

export function summaryFigures(ws: Workspace): SummaryFigure[] {
  const c = ws.comparison_summary;
  const pl = ws.profit_and_loss;
  const fig = (label: string, f: ChangeFigure, goodUp: boolean, note: string | null): SummaryFigure => ({
    label,
    value: withCode(f.current_minor, ws.currency),
    note,
    change: figureChange(f),
    from: ` from ${withCode(f.previous_minor, ws.currency)}`,
    tone: f.change_minor === 0 ? null : f.change_minor > 0 === goodUp ? "good" : "bad",
  });
  return [
    fig("Revenue", c.revenue, true, null),
    fig("Expenses", c.expenses, false, `${percentOf(pl.total_expense_minor, pl.total_revenue_minor)} of revenue`),
    fig("Net profit", c.net_income, true, `${percentOf(pl.net_income_minor, pl.total_revenue_minor)} margin`),
    fig("Money in", c.inflow, true, null),
    fig("Money out", c.outflow, false, null),
    fig("Net cash", c.net_cash, true, null),
  ];
}

export interface TopLine {
  line: StatementLine;
  share: number;
  drill: string | null;
}

// The five largest lines above 0, with their share of the statement total.
export function topLines(lines: readonly StatementLine[], total: number, drillOf: (l: StatementLine) => string | null = (l) => drillCode(l.code)): TopLine[] {
  return lines
    .filter((l) => l.amount_minor > 0)
    .sort((a, b) => b.amount_minor - a.amount_minor)
    .slice(0, 5)
    .map((l) => ({ line: l, share: total > 0 ? (l.amount_minor / total) * 100 : 0, drill: drillOf(l) }));
}

export const NO_GROSS = "No gross profit shown: none of your expense categories are marked as cost of sales yet.";

export function profitBridge(ws: Workspace): Array<{ label: string; amount: number; minus?: boolean; result?: boolean }> {
  const pl = ws.profit_and_loss;
  const out: Array<{ label: string; amount: number; minus?: boolean; result?: boolean }> = [{ label: "Revenue", amount: pl.total_revenue_minor }];
  if (pl.gross_profit_minor !== null && pl.cost_of_sales_minor !== null) {
    out.push({ label: "Cost of sales", amount: pl.cost_of_sales_minor, minus: true }, { label: "Gross profit", amount: pl.gross_profit_minor, result: true });
  }
  out.push({ label: "All expenses", amount: pl.total_expense_minor - (pl.gross_profit_minor !== null ? (pl.cost_of_sales_minor ?? 0) : 0), minus: true });
  out.push({ label: netLabel(pl.net_income_minor), amount: pl.net_income_minor, result: true });
  return out;
}

// ---- the tabs' figures ----

export function pnlFigures(ws: Workspace): Array<{ label: string; value: string }> {
  const pl = ws.profit_and_loss;
  return [
    { label: "Revenue", value: withCode(pl.total_revenue_minor, ws.currency) },
    { label: "Gross margin", value: pl.gross_profit_minor === null ? "—" : percentOf(pl.gross_profit_minor, pl.total_revenue_minor) },
    { label: netLabel(pl.net_income_minor), value: withCode(Math.abs(pl.net_income_minor), ws.currency) },
    { label: "Net margin", value: percentOf(pl.net_income_minor, pl.total_revenue_minor) },
    { label: "Expense ratio", value: percentOf(pl.total_expense_minor, pl.total_revenue_minor) },
  ];
}

export function balanceFigures(ws: Workspace): Array<{ label: string; value: string }> {
  const bs = ws.balance_sheet;
  return [
    { label: "Total assets", value: withCode(bs.total_assets_minor, ws.currency) },
    { label: "Total liabilities", value: withCode(bs.total_liabilities_minor, ws.currency) },
    { label: "Net worth", value: withCode(bs.total_assets_minor - bs.total_liabilities_minor, ws.currency) },
    { label: "Debt to assets", value: percentOf(bs.total_liabilities_minor, bs.total_assets_minor) },
  ];
}

// "{n} entry/entries · {CUR} {sum}" and " · first 200 shown" at 200 or more.
// An entry's second line: its local day, then the detail when there is one.
export const drillEntryLine = (e: { occurred_at: string; detail?: string | null }): string => `${localDayOf(e.occurred_at)}${e.detail ? ` · ${e.detail}` : ""}`;

export function drillCountText(amounts: readonly number[], currency: string): string {
  const n = amounts.length;
  const total = amounts.reduce((s, a) => s + a, 0);
  return `${n} ${n === 1 ? "entry" : "entries"} · ${withCode(total, currency)}${n >= 200 ? " · first 200 shown" : ""}`;
}

export const explainQuestion = (ws: Workspace) =>
  `Explain my results for ${ws.range_label} compared with ${ws.comparison_label.toLowerCase()}: what changed most, why, and what should I do about it?`;

// ---- reading the answer ----

const FIGURES = ["revenue", "expenses", "net_income", "inflow", "outflow", "net_cash"] as const;

const isFigure = (f: unknown) => {
  const c = record(f as ChangeFigure);
  return whole(c.current_minor) !== null && whole(c.previous_minor) !== null && whole(c.change_minor) !== null;
};

// Whether the statements answer carries what every statement is drawn from:
// the labels, the totals and the comparison. Without them there is nothing to
// show (the answer counts as a failed load); a line without its figures is
// only left out (keptWorkspace).
export function readableWorkspace(answer: unknown): boolean {
  const w = record(answer as Workspace);
  const pnl = record(w.profit_and_loss);
  const bs = record(w.balance_sheet);
  const cf = record(w.cash_flow);
  const cmp = record(w.comparison_summary);
  const totals = [pnl.total_revenue_minor, pnl.total_expense_minor, pnl.net_income_minor, bs.total_assets_minor, bs.total_liabilities_minor, bs.total_equity_minor, cf.inflow_minor, cf.outflow_minor, cf.net_minor];
  return (
    typeof w.currency === "string" &&
    typeof w.range_label === "string" &&
    typeof w.comparison_label === "string" &&
    totals.every((n) => whole(n) !== null) &&
    FIGURES.every((k) => isFigure(cmp[k]))
  );
}

const hasFigures =
  (...keys: string[]) =>
  (row: object) =>
    keys.every((k) => whole((row as Record<string, unknown>)[k]) !== null);
const isLine = hasFigures("amount_minor", "previous_amount_minor");

// The answer with missing lists empty and lines without their figures left
// out; worked out once per answer.
export const keptWorkspace = perAnswer((w: Workspace, _: null): Workspace => {
  const pnl = w.profit_and_loss;
  const bs = w.balance_sheet;
  const cf = w.cash_flow;
  return {
    ...w,
    profit_and_loss: {
      ...pnl,
      revenue: rows(pnl.revenue).filter(isLine),
      expenses: rows(pnl.expenses).filter(isLine),
      by_class: rows(pnl.by_class).filter(hasFigures("revenue_minor", "expense_minor", "net_income_minor")),
    },
    balance_sheet: { ...bs, assets: rows(bs.assets).filter(isLine), liabilities: rows(bs.liabilities).filter(isLine), equity: rows(bs.equity).filter(isLine) },
    cash_flow: {
      ...cf,
      by_location: rows(cf.by_location).filter(hasFigures("inflow_minor", "outflow_minor", "net_minor")),
      by_category: rows(cf.by_category).filter(isLine),
    },
  };
}, () => "");
