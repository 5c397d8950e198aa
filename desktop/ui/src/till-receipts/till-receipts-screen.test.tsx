// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../platform/fake-ipc";
import { SessionProvider } from "../shared/session";
import { signedInSession } from "../shared/test-session";
import { TillReceiptsScreen } from "./till-receipts-screen";
import { localSale, saleLine, settleMicrotasks } from "../shared/test-support";
import type { LocalSale } from "../start/native-types";

const session = signedInSession({ queue: { queued: 1, failed: 0, oldest_queued_at: null } });

function sale(over: Partial<LocalSale>): LocalSale {
  return localSale({
    client_ref: "r1",
    provisional_no: "P-0012",
    money_location_label: "Cash drawer",
    total_minor: 4500,
    tendered_minor: 5000,
    change_minor: 500,
    lines: [saleLine({ name: "Sugar 1kg", qty: 3, line_total_minor: 4500 })],
    created_at: "2026-01-05T10:00:00Z",
    ...over,
  });
}

const queued = sale({});
const synced = sale({
  client_ref: "r2",
  provisional_no: "P-0011",
  receipt_no: "RCT-0091",
  status: "synced",
  customer_name: "Okello",
  transaction_id: "tx-91",
  total_minor: 12000,
  lines: [saleLine({ name: "Bread", qty: 2, line_total_minor: 12000 })],
  created_at: "2026-01-05T09:00:00Z",
});


afterEach(() => {
  removeFakeIpc();
});

async function open(answers: Record<string, unknown> = {}) {
  const fake = installFakeIpc({ answers: { session, recent_sales: [queued, synced], ...answers } });
  render(
    <SessionProvider>
      <TillReceiptsScreen />
    </SessionProvider>,
  );
  await settleMicrotasks();
  return fake;
}

const gridRows = () => screen.getAllByRole("row").filter((r) => r.getAttribute("aria-rowindex") !== "1" && within(r).queryAllByRole("rowheader").length > 0);

describe("till receipts screen", () => {
  it("lists the stored sales newest first with their states and a total", async () => {
    const fake = await open();
    expect(fake.callsOf("recent_sales")).toEqual([{ since: null, limit: 2000 }]);
    expect(screen.getByRole("heading", { name: "Till receipts" })).toBeTruthy();
    expect(screen.getByText(/^2 sales on this computer\. Click a row number/)).toBeTruthy();
    expect(screen.getByRole("columnheader", { name: "When ▼" })).toBeTruthy();
    expect(screen.getByRole("columnheader", { name: "Total (UGX)" })).toBeTruthy();
    expect(gridRows().map((r) => within(r).getAllByRole("gridcell").slice(1).map((c) => c.textContent))).toEqual([
      ["P-0012", "Walk-in", "3 × Sugar 1kg", "Cash drawer", "Waiting to sync", "4,500"],
      ["RCT-0091", "Okello", "2 × Bread", "Cash drawer", "In the books", "12,000"],
    ]);
    expect(screen.getByText("UGX 16,500")).toBeTruthy();

    fireEvent.change(screen.getByRole("searchbox", { name: "Find a receipt, customer or item…" }), { target: { value: "bread" } });
    expect(gridRows()).toHaveLength(1);
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "nothing like it" } });
    expect(screen.getByText("Nothing matches.")).toBeTruthy();
  });

  it("refuses typing in the grid with the return sentence", async () => {
    await open();
    const grid = screen.getByRole("grid", { name: "Till receipts" });
    act(() => grid.focus());
    fireEvent.keyDown(grid, { key: "a" });
    expect(screen.getAllByText("A sale is changed by returning it, not edited.").length).toBeGreaterThan(0);
  });

  it("opens a queued sale: its own number, no return, a reprint", async () => {
    const fake = await open({ print_sale: null });
    fireEvent.mouseDown(within(gridRows()[0]!).getByRole("rowheader"));
    const panel = screen.getByRole("complementary", { name: "Sale" });
    expect(within(panel).getByRole("heading", { name: "P-0012" })).toBeTruthy();
    expect(within(panel).getByText("Given 5,000 · change 500")).toBeTruthy();
    expect(within(panel).getByText(/P-0012 is this till's own number/)).toBeTruthy();
    const back = within(panel).getByRole("button", { name: "Return this sale" });
    expect(back).toHaveProperty("disabled", true);
    expect(back.getAttribute("title")).toBe("It can be returned once it has synced");
    fireEvent.click(within(panel).getByRole("button", { name: "Reprint" }));
    await settleMicrotasks();
    expect(within(panel).getByText("Ready to print.")).toBeTruthy();
    const args = fake.callsOf("print_sale")[0] as { clientRef: string; openDrawer: boolean; printedAt: string };
    expect([args.clientRef, args.openDrawer, typeof args.printedAt]).toEqual(["r1", false, "string"]);
  });

  it("returns a synced sale, keeping the confirmation open on an error", async () => {
    const fake = await open();
    fake.fail("sale_return", "The server has not received this sale yet.");
    const grid = screen.getByRole("grid");
    act(() => grid.focus());
    fireEvent.keyDown(grid, { key: "ArrowDown" });
    fireEvent.keyDown(grid, { key: "Enter", ctrlKey: true });
    const panel = screen.getByRole("complementary", { name: "Sale" });
    fireEvent.click(within(panel).getByRole("button", { name: "Return this sale" }));
    const confirm = within(panel).getByRole("dialog", { name: "Return the whole sale?" });
    const returnIt = within(confirm).getByRole("button", { name: "Return it" });
    expect(returnIt).toHaveProperty("disabled", true);
    fireEvent.change(within(confirm).getByRole("textbox"), { target: { value: " Wrong size " } });
    fireEvent.click(returnIt);
    await settleMicrotasks();
    expect(within(panel).getByText("The server has not received this sale yet.")).toBeTruthy();
    expect(within(panel).getByRole("dialog")).toBeTruthy();

    fake.answer("sale_return", { ...synced, returned_at: "2026-01-06T09:00:00Z", return_reason: "Wrong size" });
    fireEvent.click(within(panel).getByRole("button", { name: "Return it" }));
    await settleMicrotasks();
    expect(fake.callsOf("sale_return").at(-1)).toEqual({ clientRef: "r2", reason: "Wrong size" });
    expect(within(panel).getByText("Returned. The stock is back on the shelf and the money is reversed in the books.")).toBeTruthy();
    expect(within(panel).queryByRole("dialog")).toBeNull();
    expect(within(panel).getByText(/^Returned .*: Wrong size\.$/)).toBeTruthy();
  });

  it("marks mixed currencies and says when nothing is stored", async () => {
    await open({ recent_sales: [queued, sale({ client_ref: "k", currency: "KES", total_minor: 125050 })] });
    expect(screen.getByRole("columnheader", { name: "Total" })).toBeTruthy();
    expect(screen.getByText("KES 1,250.50")).toBeTruthy();
    expect(screen.queryByText(/^UGX \d/)).toBeTruthy();
    cleanup();
    removeFakeIpc();
    await open({ recent_sales: [] });
    expect(screen.getByText("No sales on this till yet.")).toBeTruthy();
  });
});
