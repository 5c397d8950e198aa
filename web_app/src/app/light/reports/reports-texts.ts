// The page's own texts and its tabs, and the question it hands the assistant.

export type TabKey = "summary" | "pnl" | "balance" | "cash" | "trend" | "explorer" | "parties" | "products" | "owed" | "budget" | "outlook";

export const TABS: ReadonlyArray<{ key: TabKey; label: string }> = [
  { key: "summary", label: "Summary" },
  { key: "pnl", label: "Profit & loss" },
  { key: "balance", label: "Balance sheet" },
  { key: "cash", label: "Cash flow" },
  { key: "trend", label: "Trend" },
  { key: "explorer", label: "Explorer" },
  { key: "parties", label: "Customers & suppliers" },
  { key: "products", label: "Products" },
  { key: "owed", label: "Owed" },
  { key: "budget", label: "Budget" },
  { key: "outlook", label: "Outlook" },
];

export const LOAD_WHAT = "your reports";
export const WORKING = "Working it out…";
export const PRINT_ALL = "Print all statements";
export const DATES = {
  from: "From",
  to: "To",
  both: "Both dates are needed before the report moves.",
  done: "Done",
};
export const ALL_CLASSES = "All classes";

// Questions go to the assistant through the window event it listens for.
export function askWendari(message: string): void {
  window.dispatchEvent(new CustomEvent("vek:wendari-ask", { detail: { message } }));
}

export function baseCurrency(account: { session?: { active_business?: unknown } | null }): string {
  const b = account.session?.active_business as { base_currency?: unknown } | null | undefined;
  return typeof b?.base_currency === "string" ? b.base_currency : "";
}
