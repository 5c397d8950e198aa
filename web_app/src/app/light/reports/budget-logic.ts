// The budget tab's rules: the month, the rows of each table, the differences
// and how a typed budget is read.
import { readTypedAmount } from "@web/lib/page-helpers";
import { money } from "./reports-logic";

export type Direction = "income" | "expense";

export interface BudgetLine {
  category_code: string;
  category_label: string;
  direction: Direction;
  budget_minor: number;
  actual_minor: number;
  variance_minor: number;
  variance_pct: number | null;
  status: string;
}

export interface BudgetAnswer {
  lines: BudgetLine[];
  summary: {
    total_income_actual: number;
    total_income_budget: number;
    total_expense_actual: number;
    total_expense_budget: number;
    net_actual: number;
    net_budget: number;
  };
}

export interface BudgetCategory {
  code: string;
  name: string;
  direction?: string;
  is_active?: boolean;
}

export interface Month {
  year: number;
  month: number;
}

export const BUDGET = {
  month: "Month",
  copy: "Copy last month's budget",
  copyFailed: "Last month's budget could not be copied.",
  hint: "Type a budget into any category and press Enter — it saves for the month chosen. Leave it empty for no budget.",
  saveFailed: "The budget was not saved.",
  income: "Income",
  spending: "Spending",
  net: "Net",
  tables: { income: "Money in", expense: "Spending" } as Record<Direction, string>,
  set: "Set",
  loading: "Loading…",
};

export const CATEGORIES_PATH = "/businesses/current/categories";
export const budgetPath = (m: Month) => `/budgets/vs-actual?year=${m.year}&month=${m.month}`;
export const putBudgetPath = (m: Month) => `/budgets?year=${m.year}&month=${m.month}`;

export const thisMonth = (now: Date): Month => ({ year: now.getFullYear(), month: now.getMonth() + 1 });
export const previousMonth = (m: Month): Month => (m.month === 1 ? { year: m.year - 1, month: 12 } : { year: m.year, month: m.month - 1 });
export const monthValue = (m: Month) => `${m.year}-${String(m.month).padStart(2, "0")}`;
export function readMonthValue(v: string): Month | null {
  const m = /^(\d{4})-(\d{2})$/.exec(v);
  if (!m) return null;
  const month = Number(m[2]);
  return month >= 1 && month <= 12 ? { year: Number(m[1]), month } : null;
}

export const incomeFigure = (s: BudgetAnswer["summary"], c: string) => `${money(s.total_income_actual, c)} of ${money(s.total_income_budget, c)}`;
export const spendingFigure = (s: BudgetAnswer["summary"], c: string) => `${money(s.total_expense_actual, c)} of ${money(s.total_expense_budget, c)}`;
export const netFigure = (s: BudgetAnswer["summary"], c: string) => `${money(s.net_actual, c)} vs ${money(s.net_budget, c)} planned`;

export interface BudgetRow {
  code: string;
  label: string;
  direction: Direction;
  budget: number;
  actual: number;
}

// Every active category of the direction, plus budget lines of any other,
// largest budget + actual first.
export function budgetRows(direction: Direction, categories: readonly BudgetCategory[], lines: readonly BudgetLine[]): BudgetRow[] {
  const rows = new Map<string, BudgetRow>();
  for (const c of categories) {
    if (c.direction !== direction || c.is_active === false) continue;
    rows.set(c.code, { code: c.code, label: c.name, direction, budget: 0, actual: 0 });
  }
  for (const l of lines) {
    if (l.direction !== direction) continue;
    const known = rows.get(l.category_code);
    if (!known && l.budget_minor <= 0) continue;
    rows.set(l.category_code, { code: l.category_code, label: known?.label ?? l.category_label, direction, budget: l.budget_minor, actual: l.actual_minor });
  }
  return [...rows.values()].sort((a, b) => b.budget + b.actual - (a.budget + a.actual));
}

export function differenceText(r: BudgetRow, currency: string): string {
  if (r.budget <= 0) return "—";
  const d = r.actual - r.budget;
  return `${d > 0 ? "+" : d < 0 ? "−" : ""}${money(Math.abs(d), currency)}`;
}

// Spending over a budget, or income short of one.
export function isFlagged(r: BudgetRow): boolean {
  if (r.budget <= 0) return false;
  return r.direction === "expense" ? r.actual > r.budget : r.actual < r.budget;
}

export function usedPercent(r: BudgetRow): number | null {
  return r.budget > 0 ? Math.round((r.actual / r.budget) * 100) : null;
}

// The budget typed, by the one amount reader: empty is 0, never below 0;
// null for text that is not an amount.
export function readBudget(text: string, currency: string): number | null {
  if (text.trim() === "") return 0;
  const minor = readTypedAmount(text, currency);
  return minor === null ? null : Math.max(0, minor);
}

// Last month's budgets above 0, as the bodies that write them into another month.
export function copyBodies(last: readonly BudgetLine[]): Array<{ category_code: string; direction: Direction; budget_minor: number }> {
  return last.filter((l) => l.budget_minor > 0).map((l) => ({ category_code: l.category_code, direction: l.direction, budget_minor: l.budget_minor }));
}
