// The groups every category of money in or out belongs to.

export const ACCOUNT_GROUPS = [
  { code: "revenue", label: "Revenue", direction: "income" },
  { code: "other_income", label: "Other Income", direction: "income" },
  { code: "cost_of_sales", label: "Cost of Sales", direction: "expense" },
  { code: "personnel", label: "Personnel Costs", direction: "expense" },
  { code: "premises", label: "Premises & Utilities", direction: "expense" },
  { code: "selling", label: "Selling & Marketing", direction: "expense" },
  { code: "admin", label: "Administration", direction: "expense" },
  { code: "finance", label: "Finance Costs", direction: "expense" },
] as const;
