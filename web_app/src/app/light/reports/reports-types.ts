// The server's answers the reports page reads.

export interface StatementLine {
  code: string;
  name: string;
  amount_minor: number;
  previous_amount_minor: number;
  group?: string | null;
  group_code?: string | null;
}

export interface ChangeFigure {
  current_minor: number;
  previous_minor: number;
  change_minor: number;
  change_percent: number | null;
}

export interface Workspace {
  currency: string;
  range_label: string;
  comparison_label: string;
  period_start: string | null;
  period_end: string | null;
  generated_at: string;
  profit_and_loss: {
    revenue: StatementLine[];
    expenses: StatementLine[];
    total_revenue_minor: number;
    total_expense_minor: number;
    net_income_minor: number;
    gross_profit_minor: number | null;
    cost_of_sales_minor: number | null;
    by_class: Array<{ class_name: string; revenue_minor: number; expense_minor: number; net_income_minor: number }>;
  };
  balance_sheet: {
    assets: StatementLine[];
    liabilities: StatementLine[];
    equity: StatementLine[];
    total_assets_minor: number;
    total_liabilities_minor: number;
    total_equity_minor: number;
  };
  cash_flow: {
    inflow_minor: number;
    outflow_minor: number;
    net_minor: number;
    by_location: Array<{ money_location_id: string; money_location_label: string; inflow_minor: number; outflow_minor: number; net_minor: number }>;
    by_category: Array<{ code: string; name: string; direction: "in" | "out"; amount_minor: number; previous_amount_minor: number }>;
  };
  comparison_summary: Record<"revenue" | "expenses" | "net_income" | "inflow" | "outflow" | "net_cash", ChangeFigure>;
}

export interface TrendMonth {
  year: number;
  month: number;
  month_label: string;
  revenue_minor: number;
  expense_minor: number;
  net_income_minor: number;
  inflow_minor: number;
  outflow_minor: number;
  net_cash_minor: number;
}

export interface Trend {
  currency: string;
  months: TrendMonth[];
}

export interface DrillEntry {
  source_id: string;
  entry_side: string;
  occurred_at: string;
  title: string;
  detail: string | null;
  amount_minor: number;
  href: string | null;
}

export interface ExplorerRow {
  key: string;
  label: string;
  in_minor: number;
  out_minor: number;
  net_minor: number;
  count: number;
}

export interface Explorer {
  rows: ExplorerRow[];
  totals: { in_minor: number; out_minor: number; count: number };
  unconverted_count: number;
}

export interface ReportShare {
  id: string;
  url: string;
  expires_at: string;
  range_label: string | null;
  label: string | null;
  created_at: string;
  view_count: number;
  is_expired: boolean;
  note: string | null;
}

export interface ClassItem {
  id: string;
  name: string;
  is_active?: boolean;
}
