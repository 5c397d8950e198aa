// @vitest-environment jsdom
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";

const item = (over: object) => ({
  id: "t1", type: "income", category_code: "sales", class_id: null, split_parent_transaction_id: null, amount_minor: 64_500, currency: "UGX",
  money_location_id: "cash", note: "Morning takings", counterparty_name: null, tax_treatment: null, tax_rate_override: null, review_status: "confirmed",
  source_type: "pos_sale", occurred_at: new Date().toISOString(), ...over,
});

const SHEET = {
  items: [item({}), item({ id: "t2", type: "expense", category_code: "transport", amount_minor: 15_000, note: "Delivery", counterparty_name: "Boda Musa", source_type: "manual" })],
  total_count: 2, page: 1, total_pages: 1, page_size: 100, has_next_page: false, currency: "UGX",
  currencies: [{ currency: "UGX", count: 2 }, { currency: "USD", count: 1 }], totals: { in_minor: 64_500, out_minor: 15_000 }, type_counts: { all: 2, income: 1, expense: 1 },
};

const BUSINESS = {
  id: "b1", name: "Duka", base_currency: "UGX",
  money_locations: [
    { id: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 50_000 },
    { id: "bank", label: "Stanbic Bank", currency: "UGX", balance_minor: 2_450_000 },
    { id: "usd", label: "Dollar account", currency: "USD", balance_minor: 85_000 },
  ],
};

let batchIds: string[] = [];
let exportFails = 0;
let offline = false;

function serve(req: SeenRequest) {
  if (offline && req.method !== "GET") return "network-error" as const;
  if (exportFails > 0 && req.path.startsWith("/transactions/sheet") && req.path.includes("page_size=200")) {
    exportFails -= 1;
    return { status: 500, json: {} };
  }
  if (req.path.startsWith("/transactions/sheet")) return { status: 200, json: SHEET };
  if (req.path === "/businesses/current") return { status: 200, json: BUSINESS };
  if (req.path.startsWith("/businesses/current/categories?transaction_type=income")) return { status: 200, json: [{ code: "sales", name: "Sales" }, { code: "services", name: "Services" }] };
  if (req.path.startsWith("/businesses/current/categories?transaction_type=expense")) return { status: 200, json: [{ code: "transport", name: "Transport" }] };
  if (req.path.startsWith("/issued-receipts")) return { status: 200, json: { items: [] } };
  if (req.path === "/customers") return { status: 200, json: [{ id: "c1", name: "Okello Catering" }] };
  if (req.path === "/transactions/manual/batch") return { status: 201, json: { transactions: batchIds } };
  if (/^\/transactions\/[^/]+\/split$/.test(req.path)) return { status: 200, json: {} };
  if (req.path === "/transactions/transfer") return { status: 201, json: {} };
  if (req.path === "/installments" && req.method === "POST") return { status: 201, json: { id: "arr1" } };
  return undefined;
}

let t: PageUnderTest | null = null;
afterEach(() => {
  t?.view.unmount();
  t = null;
  batchIds = [];
  offline = false;
});

const open = async (path = "/light/money") => {
  t = await renderPage(() => import("./page"), { path, serve });
  await t.settle();
  return t;
};
const field = (name: string | RegExp) => screen.getByLabelText(name) as HTMLInputElement;
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });

describe("money page", () => {
  it("lists the page from the server with its counts, currencies and totals", async () => {
    const p = await open();
    expect(screen.getByText("2 transactions · type into Who, Note or Category · I for money in · O for out · / to search")).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Money in 1" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "USD" }).getAttribute("title")).toBe("1 entry in USD");
    expect(screen.getByText("Net 49,500")).toBeTruthy();
    const asked = new URL(p.asked(/^\/transactions\/sheet/)[0]!.path, "http://x").searchParams;
    expect([asked.get("page_size"), asked.get("sort"), asked.get("direction"), asked.has("date_from")]).toEqual(["100", "occurred_at", "desc", true]);
    // category names are asked for once the sheet has the focus
    expect(p.asked(/categories/)).toHaveLength(0);
    fireEvent.focus(screen.getByRole("grid"));
    await p.settle();
    expect(p.asked(/categories/).map((r) => r.path)).toEqual([
      "/businesses/current/categories?transaction_type=income",
      "/businesses/current/categories?transaction_type=expense",
    ]);
  });

  it.each([
    ["/light/money?record=income", "Money in", "Where it landed"],
    ["/light/money?record=expense", "Money out", "Where it came from"],
  ])("%s opens the entry form and clears the key", async (path, heading, accountLabel) => {
    await open(path);
    expect(screen.getByRole("heading", { name: heading })).toBeTruthy();
    expect(screen.getByText(accountLabel)).toBeTruthy();
    expect(window.location.search).toBe("");
  });

  it("?transfer opens the transfer dialog, which refuses a UGX→USD move without what arrived", async () => {
    const p = await open("/light/money?transfer=1");
    const dialog = screen.getByRole("dialog", { name: "Move money" });
    expect(window.location.search).toBe("");
    type(within(dialog).getByLabelText("Into"), "usd");
    type(within(dialog).getByLabelText("Amount (UGX)"), "370000");
    expect(within(dialog).getByText("That is more than Cash drawer shows (UGX 50,000).")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Move it" }));
    await p.settle();
    expect(within(dialog).getByRole("alert").textContent).toBe("Say how much arrived in USD — we cannot guess the rate you got.");
    type(within(dialog).getByLabelText("Arrived as (USD)"), "100");
    fireEvent.click(within(dialog).getByRole("button", { name: "Move it" }));
    await p.settle();
    expect(p.page.server.writes().map((r) => r.body)).toMatchObject([{ from_money_location_id: "cash", to_money_location_id: "usd", amount_minor: 370_000, to_amount_minor: 10_000, to_currency: "USD" }]);
    expect(screen.getByText("Moved 370,000 UGX from Cash drawer to Dollar account.")).toBeTruthy();
  });

  it("I opens money in; a 10,000 payment over two accounts and two categories is posted and split", async () => {
    const p = await open();
    fireEvent.keyDown(document.body, { key: "i" });
    await p.settle();
    expect(screen.getByRole("heading", { name: "Money in" })).toBeTruthy();
    type(field("Amount (UGX)"), "10,000");
    fireEvent.click(screen.getByLabelText(/Landed in more than one account/));
    const amounts = screen.getAllByLabelText("Amount (UGX)").slice(1);
    type(amounts[0]!, "7000");
    type(amounts[1]!, "2000");
    expect(screen.getByText("1,000 left")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Record it" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("The accounts add up to 9,000, but the payment is 10,000.");
    type(amounts[0]!, "4000");
    fireEvent.click(screen.getAllByRole("button", { name: "Rest" })[1]!);
    fireEvent.click(screen.getByLabelText(/Split across categories/));
    const lines = screen.getAllByLabelText("Amount (UGX)").slice(3);
    type(lines[0]!, "3333");
    type(screen.getAllByLabelText("Category").at(-1)!, "services");
    fireEvent.click(screen.getAllByRole("button", { name: "Rest" })[3]!);
    batchIds = ["n1", "n2"];
    fireEvent.click(screen.getByRole("button", { name: "Record it" }));
    await p.settle();
    const writes = p.page.server.writes();
    expect(writes.map((w) => w.path)).toEqual(["/transactions/manual/batch", "/transactions/n1/split", "/transactions/n2/split"]);
    expect((writes[0]!.body as { entries: Array<{ money_location_id: string; amount_minor: number }> }).entries.map((e) => [e.money_location_id, e.amount_minor])).toEqual([["cash", 4_000], ["bank", 6_000]]);
    expect(writes.slice(1).map((w) => (w.body as { lines: Array<{ amount_minor: number }> }).lines.map((l) => l.amount_minor))).toEqual([[1_333, 2_667], [2_000, 4_000]]);
    expect(screen.getByText("Posted")).toBeTruthy();
  });

  it("offline: three in the pile and one typed are kept as one batch, shown as not sent, and not opened", async () => {
    const p = await open("/light/money?record=income");
    offline = true;
    for (const amount of ["1000", "2000", "3000"]) {
      type(field("Amount (UGX)"), amount);
      fireEvent.keyDown(field("Amount (UGX)"), { key: "Enter" });
    }
    expect(screen.getByText("3 waiting")).toBeTruthy();
    type(field("Amount (UGX)"), "4000");
    expect(screen.getByRole("button", { name: "Record 4" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Record 4" }));
    await p.settle();
    const queue = JSON.parse(localStorage.getItem("vek:offline-sync-queue") ?? "[]") as Array<{ path: string; body: { entries: Array<{ category_name?: string; amount_minor: number }> } }>;
    expect(queue.map((q) => q.path)).toEqual(["/transactions/manual/batch"]);
    expect(queue[0]!.body.entries.map((e) => e.amount_minor)).toEqual([1_000, 2_000, 3_000, 4_000]);
    await new Promise((r) => setTimeout(r, 700));
    await p.settle();
    expect(screen.getByText("4 entries saved on this device — will sync when you are back online.")).toBeTruthy();
    expect(screen.getAllByText("Not sent yet").length).toBe(4);
    // the first row is one of them: it does not open until it is on the server
    fireEvent.click(screen.getByRole("button", { name: "Open row" }));
    expect(screen.getByText("This one is not on the server yet. It opens once it has synced.")).toBeTruthy();
    expect(window.location.pathname).toBe("/light/money");
  });

  it("starts an arrangement with nothing paid yet, due at local noon of the day picked", async () => {
    const p = await open("/light/money?record=expense");
    type(field("Who you paid"), "Kampala Motors");
    fireEvent.click(screen.getByLabelText(/Paying this in installments/));
    type(field("Agreed total (UGX)"), "90000");
    type(field("Finish by"), "2027-01-31");
    fireEvent.click(screen.getByRole("button", { name: "Start arrangement" }));
    await p.settle();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(p.page.server.writes().map((w) => [w.path, w.body])).toEqual([
      ["/installments", expect.objectContaining({ direction: "expense", counterparty_name: "Kampala Motors", category_code: "transport", expected_total_minor: 90_000, due_at: new Date(2027, 0, 31, 12).toISOString() })],
    ]);
    expect(await screen.findByText("Arrangement started. Add payments as they come in.", {}, { timeout: 5_000 })).toBeTruthy();
  });

  it("a later export that works clears the failed one's line", async () => {
    const p = await open();
    exportFails = 1;
    fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Could not export.");
    fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
    await p.settle();
    expect(screen.getByText("Exported 2 transactions.")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("while the pile is being recorded nothing more joins it, so no entry is dropped unsent", async () => {
    const p = await open("/light/money?record=income");
    for (const amount of ["1000", "2000"]) {
      type(field("Amount (UGX)"), amount);
      fireEvent.keyDown(field("Amount (UGX)"), { key: "Enter" });
    }
    let release = () => {};
    const held = new Promise<void>((r) => (release = r));
    p.page.server.handler = ((inner) => (req: SeenRequest) => (req.path === "/transactions/manual/batch" ? held.then(() => inner(req)) : inner(req)))(p.page.server.handler);
    fireEvent.click(screen.getByRole("button", { name: "Record these 2" }));
    await p.settle();
    type(field("Amount (UGX)"), "3000");
    fireEvent.keyDown(field("Amount (UGX)"), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Add another" }));
    expect(screen.queryByText("3 waiting")).toBeNull();
    expect((screen.getByRole("button", { name: "Add another" }) as HTMLButtonElement).disabled).toBe(true);
    release();
    await p.settle();
    const sent = p.asked("/transactions/manual/batch").map((r) => (r.body as { entries: Array<{ amount_minor: number }> }).entries.map((e) => e.amount_minor));
    expect(sent).toEqual([[1_000, 2_000]]);
  });

  it("O opens money out and Escape closes the form", async () => {
    await open();
    expect(screen.queryByRole("heading", { name: "Money in" })).toBeNull();
    fireEvent.keyDown(document.body, { key: "O" });
    expect(screen.getByRole("heading", { name: "Money out" })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.queryByRole("heading", { name: "Money out" })).toBeNull();
  });
});
