// @vitest-environment jsdom
// The ledger page over the scripted server: figures, the feed and its
// postings, the tabs, the account filter, and the kept copy offline.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { LedgerTxn } from "./ledger-types";

const daysAgo = (d: number) => new Date(Date.now() - d * 86_400_000).toISOString();
const t = (id: string, p: Partial<LedgerTxn>): LedgerTxn => ({
  id,
  type: "income",
  category_code: "sales",
  amount_minor: 1000,
  currency: "UGX",
  money_location_id: "cash",
  note: null,
  counterparty_name: null,
  review_status: "confirmed",
  source_type: "manual",
  occurred_at: daysAgo(1),
  base_amount_minor: null,
  is_reconciled: false,
  ...p,
});

const ENTRIES = [
  t("aaaa1111-sale", { note: "Soap, 3 bars", amount_minor: 50_000, counterparty_name: "Amina", occurred_at: daysAgo(2), source_type: "pos" }),
  t("bbbb2222-rent", { type: "expense", category_code: "rent", amount_minor: 20_000, counterparty_name: "Kato Properties", money_location_id: "bank", occurred_at: daysAgo(3) }),
  t("cccc3333-usd", { note: "Jerrycans", currency: "USD", amount_minor: 2500, counterparty_name: "Relief Mission", occurred_at: daysAgo(4) }),
  t("dddd4444-void", { note: "Typed twice", amount_minor: 9000, is_nullified: true, nullify_reason: "Duplicate", occurred_at: daysAgo(5) }),
  t("eeee5555-old", { note: "Last year's stock", type: "expense", category_code: "stock", amount_minor: 70_000, occurred_at: daysAgo(200) }),
];
const BALANCES = {
  currency: "UGX",
  locations: [
    { id: "cash", label: "Cash drawer", currency: "UGX", type: "cash", balance_minor: 130_000 },
    { id: "bank", label: "Stanbic", currency: "UGX", type: "bank", provider_name: "Stanbic Bank", balance_minor: -5000 },
  ],
};

function serveWith(entries: unknown, status = 200) {
  return (req: SeenRequest) => {
    if (req.path === "/transactions?limit=500") return { status, json: status === 200 ? entries : { detail: "The ledger is resting." } };
    if (req.path === "/businesses/balances") return { status: 200, json: BALANCES };
    return undefined;
  };
}

const open = () => renderPage(() => import("./page"), { path: "/light/ledger", serve: serveWith(ENTRIES) });
const card = (name: string) => screen.getByRole("heading", { name }).parentElement as HTMLElement;

describe("the ledger page", () => {
  it("adds base amounts only, notes the entry with no rate, and keeps the reversed one in the feed", async () => {
    const p = await open();
    expect(p.asked("/transactions?limit=500")).toHaveLength(1);
    expect(screen.getByRole("heading", { name: "General Ledger" })).toBeTruthy();
    expect(screen.getByText("Income, expenses, contacts and cash flow — all in one place.")).toBeTruthy();
    expect(within(card("Money in")).getByText("UGX 50,000")).toBeTruthy();
    expect(within(card("Money in")).getByText("2 entries")).toBeTruthy();
    expect(within(card("Money out")).getByText("1 entry")).toBeTruthy();
    expect(within(card("Net")).getByText("+UGX 30,000")).toBeTruthy();
    expect(within(card("Net")).getByText("Margin 60%")).toBeTruthy();
    expect(within(card("People")).getByText("3 customers · 1 supplier")).toBeTruthy();
    expect(
      screen.getByText(
        "Totals and the running balance are in UGX. USD entries count at the rate recorded on their day; 1 with no recorded rate are listed but not added in.",
      ),
    ).toBeTruthy();
    expect(screen.getByText("4 entries · click a line to see its posting")).toBeTruthy();
    expect(screen.getByRole("columnheader", { name: "Balance (UGX)" })).toBeTruthy();
    const rows = (screen.getAllByRole("row") as HTMLTableRowElement[]).filter((r) => r.hasAttribute("data-entry"));
    expect(rows.map((r) => r.cells[6]!.textContent)).toEqual(["30,000", "-20,000", "0", "0"]);
    expect(rows[1]!.cells[6]!.className).toContain("vek-lg-neg");
    expect(rows[3]!.className).toBe("vek-lg-void");
    expect(within(rows[2]!).getByText("USD 25")).toBeTruthy();
    expect(screen.getByText("In UGX 50,000")).toBeTruthy();
    expect(screen.getByText("1–4 of 4")).toBeTruthy();
  });

  it("opens a line's posting and details, and links to the entry", async () => {
    await open();
    fireEvent.click(screen.getByText("Kato Properties", { selector: ".vek-lg-title" }));
    const details = screen.getByRole("heading", { name: "Posting" }).closest("td") as HTMLElement;
    const posting = (within(details).getAllByRole("row") as HTMLTableRowElement[]).map((r) => [...r.cells].map((c) => c.textContent));
    expect(posting).toEqual([
      ["Account", "Debit", "Credit"],
      ["Rent", "UGX 20,000", ""],
      ["Stanbic · Stanbic Bank", "", "UGX 20,000"],
    ]);
    expect(within(details).getByText("None attached")).toBeTruthy();
    expect(within(details).getByRole("link", { name: "Open entry" }).getAttribute("href")).toBe("/light/transactions/bbbb2222-rent");
    expect(within(details).getByText("Ref bbbb2222")).toBeTruthy();
  });

  it("narrows by period, type and search, with the empty text and the CSV turned off", async () => {
    const p = await open();
    fireEvent.click(screen.getByRole("button", { name: "All time" }));
    expect(screen.getByText("5 entries · click a line to see its posting")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Money out" }));
    expect(screen.getByText("2 entries · click a line to see its posting")).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox", { name: "Search entries, people, categories" }), { target: { value: "zebra" } });
    await act(async () => void (await new Promise((r) => setTimeout(r, 350))));
    await p.settle();
    expect(screen.getByText('Nothing matches "zebra".')).toBeTruthy();
    expect((screen.getByRole("button", { name: "CSV" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("opens the ledger for one account from the accounts tab, and clears it", async () => {
    await open();
    fireEvent.click(screen.getByRole("tab", { name: "Accounts" }));
    expect(screen.getByText("Cash flow by account for the selected period.")).toBeTruthy();
    const bank = screen.getByText("Stanbic · Stanbic Bank").closest("tr") as HTMLElement;
    expect(within(bank).getByText("-UGX 5,000").className).toContain("vek-lg-neg");
    fireEvent.click(within(bank).getByRole("button", { name: "View entries →" }));
    expect(screen.getByRole("tab", { name: "Ledger" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByText("1 entry · click a line to see its posting")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear account filter" }));
    expect(screen.getByText("4 entries · click a line to see its posting")).toBeTruthy();
  });

  it("keeps the account chosen on the Ledger tab there: P&L and Accounts still see every account", async () => {
    await open();
    fireEvent.click(screen.getByRole("tab", { name: "Accounts" }));
    fireEvent.click(within(screen.getByText("Stanbic · Stanbic Bank").closest("tr") as HTMLElement).getByRole("button", { name: "View entries →" }));
    expect(screen.getByText("1 entry · click a line to see its posting")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Profit & loss" }));
    expect(screen.queryByText("No income in this period.")).toBeNull();
    expect(screen.getByText("Income: 71%")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Accounts" }));
    expect(screen.getByText("Cash drawer")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Ledger" }));
    expect(screen.getByText("1 entry · click a line to see its posting")).toBeTruthy();
  });

  it("shows contacts and profit and loss for the period", async () => {
    await open();
    fireEvent.click(screen.getByRole("tab", { name: "Contacts" }));
    expect(screen.getByText("4 contacts")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Suppliers" }));
    expect(screen.getByText("1 contact")).toBeTruthy();
    fireEvent.click(screen.getByText("Kato Properties"));
    expect(screen.getByText("Recent transactions")).toBeTruthy();
    expect(screen.getAllByText("−UGX 20,000")).toHaveLength(2);

    fireEvent.click(screen.getByRole("tab", { name: "Profit & loss" }));
    expect(screen.getByText("Net profit / loss")).toBeTruthy();
    expect(screen.getByText("Income: 71%")).toBeTruthy();
    expect(screen.getByText("Expense: 29%")).toBeTruthy();
    expect(screen.getByText("2 txns")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Expense" }));
    expect(screen.queryByText("Net profit / loss")).toBeNull();
    expect(screen.getByText("1 txn")).toBeTruthy();
  });

  it("says so when the ledger cannot load, and when the period is empty", async () => {
    await renderPage(() => import("./page"), { path: "/light/ledger", serve: serveWith(null, 500) });
    expect(screen.getByRole("alert").textContent).toContain("The ledger is resting.");
    expect(screen.queryByText("Loading ledger…")).toBeNull();
    expect(screen.getByText("Nothing recorded in this period.")).toBeTruthy();
    expect(within(card("Net")).getByText("No money in yet")).toBeTruthy();
  });

  it("offline, shows the kept copy with an entry waiting on this computer", async () => {
    const p = await open();
    const api = await import("@ui/api");
    p.page.online.value = false;
    const sent = await api.apiWrite("/transactions/manual/batch", {
      method: "POST",
      body: { entries: [{ type: "income", amount_minor: 7000, currency: "UGX", category_code: "sales", money_location_id: "cash", occurred_at: daysAgo(0), note: "Cash sale", counterparty_name: null }] },
    });
    expect(sent.queued).toBe(true);
    act(() => void window.dispatchEvent(new Event("vek:workspace-changed")));
    await p.settle();
    const waiting = screen.getByText("Not sent yet").closest("tr") as HTMLElement;
    expect(within(waiting).getByText("Cash sale (not sent yet)")).toBeTruthy();
    expect(screen.getByText("Soap, 3 bars")).toBeTruthy();
    fireEvent.click(within(waiting).getByText("Cash sale (not sent yet)"));
    expect(screen.getByText("This device — not sent yet")).toBeTruthy();
    expect(screen.queryByRole("link", { name: "Open entry" })).toBeNull();
  });
});
