// @vitest-environment jsdom
import { fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, expect, it, onTestFinished, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { workspace } from "./reports-fixture";
import { ENTRY_KEYS } from "./page";

const shares: unknown[] = [];

const budgets: Array<{ month: string; category_code: string; direction: string; budget_minor: number }> = [];

function serve(over: { workspace?: (req: SeenRequest) => unknown; dashboard?: unknown; budgetPut?: { status: number; json: unknown } } = {}) {
  return (req: SeenRequest) => {
    const [p, q] = req.path.split("?");
    const query = new URLSearchParams(q);
    if (p === "/accounting/workspace") {
      return over.workspace ? (over.workspace(req) as { status: number; json: unknown }) : { status: 200, json: workspace({ range_label: query.get("range_key") === "7d" ? "Last 7 days" : "Last 30 days" }) };
    }
    if (p === "/businesses/current/classes") return { status: 200, json: [{ id: "cls-1", name: "Kiosk", is_active: true }] };
    if (p === "/businesses/current") return { status: 200, json: { id: "b1", name: "Nakato <General> Store" } };
    if (p === "/accounting/accounts/rent") {
      return { status: 200, json: { entries: [{ source_id: "t1", entry_side: "debit", occurred_at: "2026-12-10T09:00:00Z", title: "Kato Properties", detail: "Shop rent", amount_minor: 200_000, href: "/light/transactions/t1" }] } };
    }
    if (p?.startsWith("/accounting/accounts/")) return { status: 200, json: { entries: [] } };
    if (p === "/accounting/monthly-trend") return { status: 200, json: { currency: "UGX", months: [] } };
    if (p === "/reports/explorer") {
      return { status: 200, json: { rows: [{ key: "sales", label: "Sales", in_minor: 1_000_000, out_minor: 0, net_minor: 1_000_000, count: 4 }], totals: { in_minor: 1_000_000, out_minor: 0, count: 4 }, unconverted_count: 2 } };
    }
    if (p === "/reports/receivables-ageing") return { status: 200, json: { buckets: [{ key: "current", label: "Not yet due" }, { key: "d1_30", label: "1–30 days" }], customers: [{ customer_name: "Ssekandi Hardware", currency: "UGX", total: 300, current: 100, d1_30: 200 }] } };
    if (p === "/forecast/overview") return { status: 200, json: { summary: { currency: "UGX", current_balance_minor: 0, zero_cross_date: null, baseline_runway_days: null, avg_daily_income_minor: 0, avg_daily_expense_minor: 0, scheduled_income_minor: 0, scheduled_expense_minor: 0 }, baseline_projection: [] } };
    if (p === "/bills/ageing") return { status: 200, json: { buckets: [{ key: "current", label: "Not yet due" }], suppliers: [] } };
    if (p === "/accounting/report-shares" && req.method === "GET") return { status: 200, json: shares };
    if (p === "/dashboard-light") return { status: 200, json: over.dashboard ?? dashboard };
    if (p === "/reports/product-sales") return { status: 200, json: productSales };
    if (p === "/businesses/current/categories") return { status: 200, json: categories };
    if (p === "/budgets/vs-actual") {
      const month = `${query.get("year")}-${query.get("month")}`;
      const mine = budgets.filter((b) => b.month === month);
      const lines = mine.map((b) => ({ category_code: b.category_code, category_label: b.category_code, direction: b.direction, budget_minor: b.budget_minor, actual_minor: 0, variance_minor: -b.budget_minor, variance_pct: -100 as number | null, status: "under" }));
      if (!mine.some((b) => b.category_code === "rent")) lines.push({ category_code: "rent", category_label: "Rent", direction: "expense", budget_minor: 0, actual_minor: 650_000, variance_minor: 650_000, variance_pct: null, status: "no_budget" });
      const sum = (d: string, f: "budget_minor" | "actual_minor") => lines.filter((l) => l.direction === d).reduce((n, l) => n + l[f], 0);
      return { status: 200, json: { lines, summary: { total_income_actual: sum("income", "actual_minor"), total_income_budget: sum("income", "budget_minor"), total_expense_actual: sum("expense", "actual_minor"), total_expense_budget: sum("expense", "budget_minor"), net_actual: 0, net_budget: 0 } } };
    }
    if (p === "/budgets" && req.method === "PUT") {
      if (over.budgetPut) return over.budgetPut;
      const b = req.body as { category_code: string; direction: string; budget_minor: number };
      budgets.push({ month: `${query.get("year")}-${query.get("month")}`, ...b });
      return { status: 200, json: b };
    }
    if (p === "/accounting/report-shares" && req.method === "POST") {
      const made = { id: "r1", url: "https://share.vek.test/statements/r1", expires_at: "2027-01-15T12:00:00Z", range_label: "Last 30 days", label: null, created_at: "2026-12-16T12:00:00Z", view_count: 0, is_expired: false, note: null };
      shares.push(made);
      return { status: 201, json: made };
    }
    return undefined;
  };
}

const dashboard = {
  currency: "UGX",
  pulse: {
    same_day_last_week: { in_minor: 0, out_minor: 0 },
    days: ["2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14", "2026-12-15", "2026-12-16"].map((date, i) => ({ date, in_minor: i * 100_000, out_minor: i === 2 ? 300_000 : 0 })),
    previous_week: { in_minor: 1_500_000, out_minor: 0 },
  },
  streak: { current: 4, best: 9, recorded_today: false, days: Array.from({ length: 14 }, (_, i) => ({ date: `d${i}`, recorded: i >= 9 && i < 13 })) },
};
const productSales = {
  rows: [
    { key: "kla-001", product_id: "kla-001", name: "Sugar, loose", qty: 2500, unit: "g", unit_scale: 1000, revenue_minor: 12_000, till_minor: 8_000, invoice_minor: 4_000, cost_minor: 8_750, margin_minor: 3_250 },
    { key: "name:delivery", product_id: null, name: "Delivery", qty: 2, unit: "pcs", unit_scale: 1, revenue_minor: 2_000, till_minor: 2_000, invoice_minor: 0, cost_minor: null, margin_minor: null },
  ],
  total_minor: 14_000,
  other_currency_lines: 3,
};
const categories = [
  { code: "sales", name: "Sales", direction: "income", is_active: true },
  { code: "rent", name: "Rent", direction: "expense", is_active: true },
  { code: "wages", name: "Wages", direction: "expense", is_active: true },
];

afterEach(() => {
  vi.restoreAllMocks();
  shares.length = 0;
  budgets.length = 0;
});

const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));

it("reads no keys of its own from its address", () => {
  expect(ENTRY_KEYS).toEqual([]);
});

it("shows the summary, then each statement, and the entries behind a line", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  expect(screen.getByText("Last 30 days · against prior period")).toBeTruthy();
  expect(t.asked("/accounting/workspace?range_key=30d&compare_to=previous_period")).toHaveLength(1);
  expect(screen.getByText("You made a profit of UGX 350,000")).toBeTruthy();
  expect(screen.getByText(/is in categories without a statement heading yet/).textContent).toContain("UGX 50,000 is in categories");
  // the trend and the explorer are asked only on their tabs
  expect(t.asked(/^\/accounting\/monthly-trend/)).toHaveLength(0);
  expect(t.asked(/^\/reports\/explorer/)).toHaveLength(0);

  tab("Profit & loss");
  const pnl = within(screen.getByRole("region", { name: "Statement of profit or loss" }));
  expect(pnl.getByText("Gross profit")).toBeTruthy();
  expect(pnl.getByText("Total operating expenses")).toBeTruthy();
  fireEvent.click(pnl.getByText("rent"));
  await t.settle();
  const panel = within(screen.getByRole("complementary", { name: "Entries behind rent" }));
  expect(panel.getByText("1 entry · UGX 200,000")).toBeTruthy();
  expect(panel.getByRole("link", { name: /Kato Properties/ }).getAttribute("href")).toBe("/light/transactions/t1");
  expect(t.asked("/accounting/accounts/rent?range_key=30d&compare_to=previous_period")).toHaveLength(1);
  fireEvent.keyDown(window, { key: "Escape" });
  await t.settle();
  expect(screen.queryByRole("complementary")).toBeNull();

  tab("Balance sheet");
  expect(screen.getByText("Balanced — assets equal liabilities plus equity.")).toBeTruthy();
  expect(screen.getByText("Statement of financial position · as at 2026-12-16")).toBeTruthy();
  tab("Cash flow");
  expect(screen.getByText("What money came in for and went out on")).toBeTruthy();
  expect(within(screen.getByRole("region", { name: "By account" })).getByText("All accounts")).toBeTruthy();
}, 30_000);

it("moves with a complete range only, and filters by class", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  fireEvent.click(screen.getByRole("button", { name: "7 days" }));
  await t.settle();
  expect(t.asked("/accounting/workspace?range_key=7d&compare_to=previous_period")).toHaveLength(1);
  fireEvent.click(screen.getByRole("button", { name: "Dates…" }));
  fireEvent.change(screen.getByLabelText("From"), { target: { value: "2026-12-01" } });
  await t.settle();
  expect(screen.getByText("Both dates are needed before the report moves.")).toBeTruthy();
  expect(t.asked(/range_key=custom/)).toHaveLength(0);
  fireEvent.change(screen.getByLabelText("To"), { target: { value: "2026-12-05" } });
  await t.settle();
  expect(t.asked("/accounting/workspace?range_key=custom&compare_to=previous_period&from_date=2026-12-01&to_date=2026-12-05")).toHaveLength(1);
  expect(screen.getByRole("button", { name: "2026-12-01 to 2026-12-05" })).toBeTruthy();
  fireEvent.change(screen.getByLabelText("Class"), { target: { value: "cls-1" } });
  fireEvent.change(screen.getByLabelText("Comparison"), { target: { value: "same_period_last_year" } });
  await t.settle();
  expect(t.asked(/compare_to=same_period_last_year&from_date=2026-12-01&to_date=2026-12-05&class_id=cls-1$/)).toHaveLength(1);
});

it("prints the chosen statement or all of them in one window, and exports the CSV", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  const open = vi.spyOn(window, "open").mockReturnValueOnce(null);
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  expect(screen.getByRole("alert").textContent).toBe("Your browser blocked the print window — allow pop-ups for this site and try again.");
  const written: string[] = [];
  const print = vi.fn();
  const target = () => {
    const listeners: Array<() => void> = [];
    return {
    document: { open: () => written.push("|"), write: (h: string) => written.push(h), close: () => listeners.forEach((l) => l()) },
    addEventListener: (_: string, fn: () => void) => listeners.push(fn),
    print,
    focus: () => {},
    };
  };
  open.mockReturnValueOnce(target() as unknown as Window);
  tab("Balance sheet");
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  expect(open).toHaveBeenLastCalledWith("", "_blank", "width=900,height=1000");
  expect(written[1]).toContain("Preparing statements…");
  await t.settle();
  expect(written.at(-1)).toContain("<title>Balance sheet Last 30 days</title>");
  expect(written.at(-1)).toContain("Nakato &lt;General&gt; Store");
  open.mockReturnValueOnce(target() as unknown as Window);
  fireEvent.click(screen.getByRole("button", { name: "Print all statements" }));
  await t.settle();
  const all = written.at(-1)!;
  expect(all).toContain("<title>Financial statements Last 30 days</title>");
  for (const h of ["Revenue", "Assets", "Money in", "By account"]) expect(all).toContain(`<h2>${h}</h2>`);
  expect(print).toHaveBeenCalledTimes(2);

  const made: Blob[] = [];
  vi.spyOn(URL, "createObjectURL").mockImplementation((b) => (made.push(b as Blob), "blob:x"));
  vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
  const clicked: string[] = [];
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push(this.download);
  });
  fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
  expect(clicked).toEqual(["statements-last-30-days.csv"]);
  expect((await made[0]!.text()).split("\n")[0]).toBe('"Statement","Section","Line","This period","Prior period","Change"');
});

it("asks the assistant to explain the results", async () => {
  await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  const asked: string[] = [];
  const listen = (e: Event) => asked.push((e as CustomEvent<{ message: string }>).detail.message);
  window.addEventListener("vek:wendari-ask", listen);
  fireEvent.click(screen.getByRole("button", { name: "Explain" }));
  window.removeEventListener("vek:wendari-ask", listen);
  expect(asked).toEqual(["Explain my results for Last 30 days compared with prior period: what changed most, why, and what should I do about it?"]);
});

it("shares a link as the owner; others get only the headline numbers", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  fireEvent.click(screen.getByRole("button", { name: "Share" }));
  await t.settle();
  const dialog = within(screen.getByRole("dialog"));
  expect(dialog.getByText("None yet.")).toBeTruthy();
  fireEvent.change(dialog.getByRole("combobox"), { target: { value: "7" } });
  fireEvent.click(dialog.getByRole("button", { name: "Create link" }));
  await t.settle();
  expect(t.asked("/accounting/report-shares").find((r) => r.method === "POST")?.body).toEqual({
    range_key: "30d", from_date: null, to_date: null, compare_to: "previous_period", expires_in_days: 7, note: null,
  });
  expect(dialog.getByText(/^Link ready — works until/)).toBeTruthy();
  expect((dialog.getByLabelText("Link") as HTMLInputElement).value).toBe("https://share.vek.test/statements/r1");
  expect(dialog.getByText(/not opened yet · until/)).toBeTruthy();
  expect(dialog.getByText(/^\*Nakato <General> Store — Last 30 days\*/)).toBeTruthy();

  t.view.unmount();
  const clerk = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve(), role: "cashier" });
  fireEvent.click(screen.getByRole("button", { name: "Share" }));
  await clerk.settle();
  const d2 = within(screen.getByRole("dialog"));
  expect(d2.getByText("Only the business owner or the accountant can send statement links. You can still share the numbers below.")).toBeTruthy();
  expect(d2.queryByRole("button", { name: "Create link" })).toBeNull();
  expect(d2.queryByText("Links you have shared")).toBeNull();
  expect(clerk.asked("/accounting/report-shares")).toHaveLength(0);
}, 30_000);

it("refuses a link offline, and shows the kept statements", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  t.page.online.value = false;
  fireEvent.click(screen.getByRole("button", { name: "Share" }));
  await t.settle();
  fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Create link" }));
  await t.settle();
  expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
  expect(screen.getByText("You made a profit of UGX 350,000")).toBeTruthy();
});

it.each([
  ["an empty answer", {}],
  ["a text", "unexpected"],
  ["statements without their totals", { ...workspace(), cash_flow: { by_location: [] } }],
])("an answer without what the statements are drawn from (%s) is a failed load, not kept", async (_name, json) => {
  await renderPage(() => import("./page"), { path: "/light/reports", serve: serve({ workspace: () => ({ status: 200, json }) }) });
  expect(screen.getByRole("alert").textContent).toContain("Unable to load this data right now.");
  expect(screen.getByRole("button", { name: "Try loading your reports again" })).toBeTruthy();
});

it("a statement line without its figures is left out; missing lists are empty", async () => {
  const w = workspace();
  const revenue = [{ code: "odd", name: "Odd line" }, ...w.profit_and_loss.revenue];
  const json = { ...w, profit_and_loss: { ...w.profit_and_loss, revenue, by_class: undefined }, balance_sheet: { ...w.balance_sheet, equity: undefined } };
  await renderPage(() => import("./page"), { path: "/light/reports", serve: serve({ workspace: () => ({ status: 200, json }) }) });
  expect(screen.getByText("You made a profit of UGX 350,000")).toBeTruthy();
  tab("Profit & loss");
  expect(screen.queryByText("odd")).toBeNull();
  expect(within(screen.getByRole("region", { name: "Statement of profit or loss" })).getByText("sales")).toBeTruthy();
  tab("Balance sheet");
  expect(screen.getByRole("region", { name: /balance sheet|financial position/i })).toBeTruthy();
});

it("shows the load error for your reports, and the explorer on its tab", async () => {
  const failing = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve({ workspace: () => ({ status: 500, json: { detail: "The books are closed." } }) }) });
  expect(screen.getByRole("alert").textContent).toContain("The books are closed.");
  expect(screen.getByRole("button", { name: "Try loading your reports again" })).toBeTruthy();
  expect(screen.queryByText("Working it out…")).toBeNull();
  failing.view.unmount();

  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  tab("Explorer");
  await t.settle();
  expect(t.asked("/reports/explorer?date_from=2026-11-17&date_to=2026-12-16&group_by=category")).toHaveLength(1);
  expect(within(screen.getByRole("table", { name: "Explorer" })).getByText("Sales")).toBeTruthy();
  expect(screen.getByText("2 entries in another currency have no recorded rate, so they are not added in.")).toBeTruthy();
  fireEvent.change(screen.getByRole("combobox", { name: "Group by" }), { target: { value: "weekday" } });
  fireEvent.click(screen.getByRole("button", { name: "Money out" }));
  await t.settle();
  expect(t.asked("/reports/explorer?date_from=2026-11-17&date_to=2026-12-16&group_by=weekday&transaction_type=expense")).toHaveLength(1);
  expect(screen.queryByRole("combobox", { name: "Sort" })).toBeNull();
});

it("shows who owes and whom the business owes, late money marked; and the names behind the money", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  tab("Owed");
  await t.settle();
  const owes = within(screen.getByRole("region", { name: "Who owes you (unpaid invoices)" }));
  expect(owes.getAllByText("200")[0]!.className).toContain("vek-rp-late");
  expect(owes.getAllByText("100")[0]!.className).not.toContain("vek-rp-late");
  expect(owes.getByRole("cell", { name: "Total" })).toBeTruthy();
  expect(within(screen.getByRole("region", { name: "Whom you owe (unpaid bills)" })).getByText("No unpaid bills.")).toBeTruthy();
  tab("Customers & suppliers");
  await t.settle();
  expect(t.asked("/reports/explorer?date_from=2026-11-17&date_to=2026-12-16&group_by=counterparty&transaction_type=income")).toHaveLength(1);
  const sell = within(screen.getByRole("region", { name: "Who you sell to" }));
  expect(sell.getByText("Sales is 100% of the total. Losing them would hurt — worth spreading.")).toBeTruthy();
  expect(sell.getByText("1 named · UGX 1,000,000 in all")).toBeTruthy();
  expect(within(screen.getByRole("region", { name: "Who you buy from" })).getByText(/^Nobody named in this period/)).toBeTruthy();
});

it("says when there is too little history to look ahead", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  tab("Outlook");
  expect(screen.getByText("Looking ahead…")).toBeTruthy();
  await t.settle();
  expect(screen.getByText("Not enough history yet to look ahead. A few weeks of entries is enough.")).toBeTruthy();
});

it("shows the week's money and the streak on the summary, and nothing without a streak", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  const week = within(screen.getByRole("region", { name: "This week" }));
  expect(week.getByText("UGX 2.1M in")).toBeTruthy();
  expect(week.getByText("↑ 40% vs the week before")).toBeTruthy();
  expect(week.getByText("Today")).toBeTruthy();
  expect(week.getByText("4 days in a row")).toBeTruthy();
  expect(week.getByText("Record something today to make it 5.")).toBeTruthy();
  expect(week.getByText("Best: 9 days")).toBeTruthy();
  expect(week.getByRole("link", { name: "Sell" }).getAttribute("href")).toBe("/light/sell");
  expect(week.getByRole("link", { name: "Every transaction →" }).getAttribute("href")).toBe("/light/money");
  tab("Profit & loss");
  expect(screen.queryByRole("region", { name: "This week" })).toBeNull();
  t.view.unmount();

  await renderPage(() => import("./page"), { path: "/light/reports", serve: serve({ dashboard: { ...dashboard, streak: null } }) });
  expect(screen.getByText("You made a profit of UGX 350,000")).toBeTruthy();
  expect(screen.queryByRole("region", { name: "This week" })).toBeNull();
}, 30_000);

it("shows product sales for the period on its tab, with their menu and CSV", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  // the row menus open in the host the workspace provides
  const menus = await import("@ui/shared/menus");
  render(<menus.MenuProvider />);
  expect(t.asked(/^\/reports\/product-sales/)).toHaveLength(0);
  tab("Products");
  expect(screen.getByText("Counting sales…")).toBeTruthy();
  await t.settle();
  expect(t.asked("/reports/product-sales?date_from=2026-11-17&date_to=2026-12-16")).toHaveLength(1);
  const table = within(screen.getByRole("table", { name: "Product sales" }));
  expect(table.getByText("2.5 g")).toBeTruthy();
  expect(table.getByText("till 8,000 · invoices 4,000")).toBeTruthy();
  expect(table.getByText("3,250 · 27.1%")).toBeTruthy();
  expect(table.getByText("no cost price")).toBeTruthy();
  expect(screen.getByText("UGX 14,000")).toBeTruthy();
  expect(screen.getByText(/lines in another currency are not added in/).textContent).toBe("Margin uses each product's cost price (set on Products). 3 lines in another currency are not added in.");
  fireEvent.click(screen.getByRole("button", { name: "Most units" }));
  expect(table.getAllByRole("row")[1]!.textContent).toContain("Sugar, loose");

  const asked: string[] = [];
  const listen = (e: Event) => asked.push((e as CustomEvent<{ message: string }>).detail.message);
  window.addEventListener("vek:wendari-ask", listen);
  fireEvent.contextMenu(table.getByText("Delivery"));
  expect(screen.queryByRole("menuitem", { name: "Edit the product" })).toBeNull();
  fireEvent.click(screen.getByRole("menuitem", { name: "How is it selling?" }));
  window.removeEventListener("vek:wendari-ask", listen);
  expect(asked).toEqual(["How is Delivery selling? Units, money and margin this month and last, stock left and whether I should restock."]);
  fireEvent.contextMenu(table.getByText("Sugar, loose"));
  fireEvent.click(screen.getByRole("menuitem", { name: "Edit the product" }));
  expect(window.location.pathname + window.location.search).toBe("/light/products?edit=kla-001");
}, 30_000);

it("saves a typed budget when the field is left, copies last month's, and says when it failed", async () => {
  const now = new Date();
  const month = `${now.getFullYear()}-${now.getMonth() + 1}`;
  const prev = now.getMonth() === 0 ? `${now.getFullYear() - 1}-12` : `${now.getFullYear()}-${now.getMonth()}`;
  budgets.push({ month: prev, category_code: "wages", direction: "expense", budget_minor: 900_000 }, { month: prev, category_code: "sales", direction: "income", budget_minor: 0 });
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  tab("Budget");
  await t.settle();
  const spending = within(screen.getByRole("region", { name: "Spending" }));
  expect(spending.getAllByRole("row")[1]!.textContent).toContain("Rent");
  const rent = spending.getByLabelText("Budget for Rent") as HTMLInputElement;
  expect(rent.placeholder).toBe("Set");
  fireEvent.change(rent, { target: { value: "600,000" } });
  fireEvent.keyDown(rent, { key: "Enter" });
  fireEvent.blur(rent);
  await t.settle();
  const puts = () => t.asked(/^\/budgets\?/).filter((r) => r.method === "PUT");
  expect(puts().map((r) => [r.path, r.body])).toEqual([[`/budgets?year=${now.getFullYear()}&month=${now.getMonth() + 1}`, { category_code: "rent", direction: "expense", budget_minor: 600_000 }]]);

  fireEvent.click(screen.getByRole("button", { name: "Copy last month's budget" }));
  await t.settle();
  expect(puts().slice(1).map((r) => r.body)).toEqual([{ category_code: "wages", direction: "expense", budget_minor: 900_000 }]);
  expect(budgets.filter((b) => b.month === month).map((b) => b.category_code)).toEqual(["rent", "wages"]);
  t.view.unmount();

  const bad = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve({ budgetPut: { status: 422, json: { detail: "Input should be greater than or equal to 0" } } }) });
  tab("Budget");
  await bad.settle();
  const field = within(screen.getByRole("region", { name: "Money in" })).getByLabelText("Budget for Sales");
  fireEvent.change(field, { target: { value: "1500000" } });
  fireEvent.blur(field);
  await bad.settle();
  expect(screen.getByRole("alert").textContent).toBe("The budget was not saved.");
  bad.page.online.value = false;
  fireEvent.click(screen.getByRole("button", { name: "Copy last month's budget" }));
  await bad.settle();
  expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
}, 30_000);

it("asks the period's tabs nothing while the statements load, so no all-time figures show", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve({ workspace: () => "hang" }) });
  for (const name of ["Explorer", "Customers & suppliers", "Products"]) {
    tab(name);
    await t.settle();
  }
  expect(t.asked(/^\/reports\/(explorer|product-sales)/)).toEqual([]);
});

it("says so when a copy from a row menu or a print fails", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/reports", serve: serve() });
  const menus = await import("@ui/shared/menus");
  render(<menus.MenuProvider />);
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: () => Promise.reject(new Error("denied")) } });
  const execCommand = document.execCommand;
  document.execCommand = () => {
    throw new Error("denied");
  };
  onTestFinished(() => {
    document.execCommand = execCommand;
    Reflect.deleteProperty(navigator, "clipboard");
  });
  tab("Profit & loss");
  fireEvent.contextMenu(within(screen.getByRole("table")).getAllByRole("row")[2]!);
  fireEvent.click(screen.getByRole("menuitem", { name: "Copy amount" }));
  await t.settle();
  expect(screen.getByRole("alert").textContent).toBe("Copying was blocked by the browser — select the text and copy it instead.");

  const closed = vi.fn();
  vi.spyOn(window, "open").mockReturnValueOnce({
    document: { open: () => {}, write: (h: string) => { if (!h.includes("Preparing")) throw new Error("no room"); }, close: () => {} },
    addEventListener: () => {},
    print: () => {},
    close: closed,
  } as unknown as Window);
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  await t.settle();
  expect(closed).toHaveBeenCalled();
  expect(screen.getByRole("alert").textContent).toBe("The statements could not be printed.");
});
