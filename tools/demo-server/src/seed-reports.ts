// What the reports read beyond the money register: the statement heading of
// each category, what each business owes on a loan, the
// owner's opening capital, product cost prices, monthly budgets and the
// read-only statement links the owner has shared.

export interface StatementHeading {
  group: string;
  // "cost_of_sales" marks cost of sales.
  group_code: string | null;
}

// Categories without a heading sit under "Unclassified" on the statements.
export const STATEMENT_HEADINGS: Record<string, StatementHeading> = {
  sales: { group: "Revenue", group_code: "revenue" },
  services: { group: "Revenue", group_code: "revenue" },
  other_income: { group: "Other Income", group_code: "other_income" },
  stock: { group: "Cost of Sales", group_code: "cost_of_sales" },
  wages: { group: "Personnel Costs", group_code: "personnel" },
  rent: { group: "Premises & Utilities", group_code: "premises" },
  utilities: { group: "Premises & Utilities", group_code: "premises" },
  transport: { group: "Selling & Marketing", group_code: "selling" },
};

export interface BudgetRecord {
  business_id: string;
  year: number;
  month: number;
  category_code: string;
  direction: "income" | "expense";
  budget_minor: number;
}

export interface ReportShare {
  id: string;
  business_id: string;
  created_by: string;
  range_key: string;
  from_date: string | null;
  to_date: string | null;
  compare_to: string;
  range_label: string;
  label: string;
  note: string | null;
  created_at: string;
  expires_at: string;
  revoked_at: string | null;
  view_count: number;
}

export interface ReportsBook {
  // Base-currency minor units.
  openingCapital: Record<string, number>;
  loans: Record<string, { name: string; amount_minor: number }>;
  // Cost price per product id, in the product's currency.
  costs: Record<string, number>;
  budgets: BudgetRecord[];
  shares: ReportShare[];
}

export function seedReports(shop: string, cafe: string, now: Date): ReportsBook {
  const month = { year: now.getUTCFullYear(), month: now.getUTCMonth() + 1 };
  const budget = (business_id: string, category_code: string, direction: "income" | "expense", budget_minor: number): BudgetRecord => ({
    business_id, ...month, category_code, direction, budget_minor,
  });
  return {
    openingCapital: { [shop]: 2_000_000, [cafe]: 10_000_000 },
    loans: {
      [shop]: { name: "Stanbic business loan", amount_minor: 1_200_000 },
      [cafe]: { name: "KCB overdraft", amount_minor: 4_000_000 },
    },
    costs: {
      "kla-001": 4_100,
      "kla-002": 4_400,
      "kla-003": 5_600,
      "kla-006": 7_200,
      "kla-016": 1_500,
      "nbo-001": 9_000,
      "nbo-002": 12_000,
    },
    budgets: [
      budget(shop, "sales", "income", 1_500_000),
      budget(shop, "stock", "expense", 900_000),
      budget(shop, "rent", "expense", 600_000),
      budget(shop, "transport", "expense", 40_000),
      budget(cafe, "sales", "income", 20_000_000),
      budget(cafe, "rent", "expense", 8_500_000),
      budget(cafe, "wages", "expense", 9_000_000),
    ],
    shares: [],
  };
}
