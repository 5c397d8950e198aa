// A small workspace answer the reports tests share: UGX, a profit with cost
// of sales, one line without a statement heading, a balanced balance sheet.
import type { StatementLine, Workspace } from "./reports-types";

export const line = (code: string, amount: number, previous: number, group: string | null = null, group_code: string | null = null): StatementLine => ({
  code,
  name: code.replace(/_/g, " "),
  amount_minor: amount,
  previous_amount_minor: previous,
  group,
  group_code,
});

export function workspace(over: Partial<Workspace> = {}): Workspace {
  const revenue = [line("sales", 900_000, 600_000, "Revenue", "revenue"), line("services", 100_000, 0, "Revenue", "revenue")];
  const expenses = [line("stock", 400_000, 300_000, "Cost of Sales", "cost_of_sales"), line("rent", 200_000, 200_000, "Premises & Utilities"), line("misc", 50_000, 0)];
  const f = (current: number, previous: number) => ({ current_minor: current, previous_minor: previous, change_minor: current - previous, change_percent: previous ? Math.round(((current - previous) / Math.abs(previous)) * 1000) / 10 : null });
  return {
    currency: "UGX",
    range_label: "Last 30 days",
    comparison_label: "Prior period",
    period_start: "2026-11-17",
    period_end: "2026-12-16",
    generated_at: "2026-12-16T12:00:00Z",
    profit_and_loss: {
      revenue,
      expenses,
      total_revenue_minor: 1_000_000,
      total_expense_minor: 650_000,
      net_income_minor: 350_000,
      gross_profit_minor: 600_000,
      cost_of_sales_minor: 400_000,
      by_class: [],
    },
    balance_sheet: {
      assets: [line("location__cash", 2_000_000, 1_500_000)],
      liabilities: [line("loan", 500_000, 500_000)],
      equity: [line("opening_capital", 1_000_000, 1_000_000), line("retained_earnings", 500_000, 0)],
      total_assets_minor: 2_000_000,
      total_liabilities_minor: 500_000,
      total_equity_minor: 1_500_000,
    },
    cash_flow: {
      inflow_minor: 1_000_000,
      outflow_minor: 650_000,
      net_minor: 350_000,
      by_location: [{ money_location_id: "cash", money_location_label: "Cash drawer", inflow_minor: 1_000_000, outflow_minor: 650_000, net_minor: 350_000 }],
      by_category: [
        { code: "sales", name: "Sales", direction: "in", amount_minor: 1_000_000, previous_amount_minor: 600_000 },
        { code: "internal_transfer", name: "Transfer", direction: "in", amount_minor: 0, previous_amount_minor: 0 },
        { code: "rent", name: "Rent", direction: "out", amount_minor: 650_000, previous_amount_minor: 500_000 },
      ],
    },
    comparison_summary: {
      revenue: f(1_000_000, 600_000),
      expenses: f(650_000, 500_000),
      net_income: f(350_000, 100_000),
      inflow: f(1_000_000, 600_000),
      outflow: f(650_000, 500_000),
      net_cash: f(350_000, 100_000),
    },
    ...over,
  };
}

