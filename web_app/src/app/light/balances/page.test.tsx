// @vitest-environment jsdom
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const locations = [
  { id: "cash", label: "Cash drawer", type: "cash", currency: "UGX", balance_minor: 50_000 },
  { id: "momo", label: "MTN Mobile Money", type: "mobile_money", currency: "UGX", balance_minor: -5_000 },
  { id: "usd", label: "Dollar account", type: "bank", currency: "USD", balance_minor: 85_000 },
  { id: "owed", label: "Customers owe", type: "receivable", currency: "UGX", balance_minor: 183_500 },
];
const movement = [{ money_location_id: "cash", in_minor: 272_500, out_minor: 55_000, count: 61, last_at: "2026-03-02T09:00:00Z" }];
const entry = (n: number) => ({
  id: `t${n}`, type: n % 2 ? "expense" : "income", category_code: "sales", amount_minor: 1_000 * n, currency: "UGX",
  note: n === 1 ? "Boda to the depot" : null, counterparty_name: null, occurred_at: "2026-03-02T09:00:00Z", money_location_id: "cash",
});

function serve(over: Partial<Record<"balances" | "movement" | "sheet", (req: SeenRequest) => unknown>> = {}) {
  return (req: SeenRequest) => {
    const p = req.path;
    if (p === "/businesses/balances") return { status: 200, json: over.balances ? over.balances(req) : { locations } };
    if (p.startsWith("/transactions/movement")) return { status: 200, json: over.movement ? over.movement(req) : movement };
    if (p.startsWith("/transactions/sheet")) {
      const page = Number(new URLSearchParams(p.split("?")[1]).get("page"));
      const items = page === 1 ? Array.from({ length: 50 }, (_, i) => entry(i + 1)) : [entry(51)];
      return { status: 200, json: { items, total_count: 61, total_pages: 2, page, totals: { in_minor: 272_500, out_minor: 55_000 } } };
    }
    if (p === "/businesses/current") return { status: 200, json: { id: "b1", name: "Nakato <General> Store", money_locations: locations } };
    if (p === "/transactions/transfer") return { status: 201, json: { transfer_id: "trf-1" } };
    return undefined;
  };
}

afterEach(() => vi.restoreAllMocks());

it("shows each location's movement and balance, what customers owe too, and totals per currency only", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/balances", serve: serve() });
  expect(screen.getByText("4 accounts · click one to see what moved")).toBeTruthy();
  const totals = [...document.querySelectorAll(".vek-bal-total")].map((e) => e.textContent);
  expect(totals).toEqual(["In UGXUGX 228,500", "In USDUSD 850.00"]);
  const rows = screen.getAllByRole("row").slice(1).map((r) => [...r.querySelectorAll("td")].map((c) => c.textContent));
  expect(rows).toEqual([
    ["Cash drawer", "Cash", "272,500", "55,000", "UGX 50,000", "2 Mar 26"],
    ["MTN Mobile Money", "Mobile Money", "—", "—", "UGX -5,000", "—"],
    ["Dollar account", "Bank", "—", "—", "USD 850.00", "—"],
    ["Customers owe", "Receivable", "—", "—", "UGX 183,500", "—"],
  ]);
  expect(screen.getByText("UGX -5,000").className).toContain("vek-bal-neg");
  expect(screen.getByText("movement over this period")).toBeTruthy();
  // the default range is the last 30 days, from local midnight
  expect(t.asked(/^\/transactions\/movement\?date_from=/)).toHaveLength(1);
  fireEvent.click(screen.getByRole("button", { name: "All" }));
  await t.settle();
  expect(t.asked("/transactions/movement")).toHaveLength(1);
}, 30_000);

it("opens an account's entries fifty at a time, with links to each and out to the register", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/balances", serve: serve() });
  fireEvent.click(screen.getByText("Cash drawer"));
  await t.settle();
  const panel = screen.getByRole("complementary", { name: "Cash drawer" });
  const p = within(panel);
  expect(p.getByText("Cash · 30 days")).toBeTruthy();
  expect(p.getByText("61 entries")).toBeTruthy();
  expect(p.getByText("UGX 272,500")).toBeTruthy();
  expect(p.getByRole("link", { name: /Boda to the depot/ }).getAttribute("href")).toBe("/light/transactions/t1");
  expect(p.getAllByRole("link", { name: /^Sales/ })).toHaveLength(49);
  expect(p.getByText("−UGX 1,000")).toBeTruthy();
  expect(t.asked(/money_location_id=cash&currency=UGX&page=1&page_size=50&date_from=/)).toHaveLength(1);
  expect(p.getByText("Page 1 of 2")).toBeTruthy();
  fireEvent.click(p.getByRole("button", { name: "Older ›" }));
  await t.settle();
  expect(p.getByText("Page 2 of 2")).toBeTruthy();
  expect(p.getAllByRole("listitem")).toHaveLength(1);
  // the figures stay those of the first page's answer
  expect(p.getByText("61 entries")).toBeTruthy();
  expect(p.getByRole("link", { name: "All transactions" }).getAttribute("href")).toBe("/light/money");
  expect(p.getByRole("link", { name: "Reconcile" }).getAttribute("href")).toBe("/light/reconciliation");
  fireEvent.keyDown(window, { key: "Escape" });
  await t.settle();
  expect(screen.queryByRole("complementary")).toBeNull();
});

it.each([
  ["an account without its balance shows a dash and stays out of the total", { locations: [{ ...locations[0], balance_minor: undefined }, locations[1], null] }, "In UGXUGX -5,000"],
  ["an empty answer draws no accounts", {}, null],
] as Array<[string, unknown, string | null]>)("%s", async (_name, answer, total) => {
  await renderPage(() => import("./page"), { path: "/light/balances", serve: serve({ balances: () => answer }) });
  const totals = [...document.querySelectorAll(".vek-bal-total")].map((e) => e.textContent);
  expect(totals).toEqual(total ? [total] : []);
  if (total) expect(screen.getAllByRole("row")[1]!.querySelectorAll("td")[4]!.textContent).toBe("—");
  else expect(screen.getByText("No accounts yet.")).toBeTruthy();
});

it("says when there are no accounts, or nothing moved in an account", async () => {
  const t = await renderPage(() => import("./page"), {
    path: "/light/balances",
    serve: serve({ balances: () => ({ locations: [locations[1]] }), movement: () => [] }),
  });
  expect(screen.getByRole("button", { name: "Print" }).hasAttribute("disabled")).toBe(false);
  t.page.server.handler = (req) => {
    if (req.path === "/businesses/balances") return { status: 200, json: { locations: [] } };
    if (req.path.startsWith("/transactions/sheet")) return { status: 200, json: { items: [], total_count: 0, total_pages: 1, page: 1, totals: { in_minor: 0, out_minor: 0 } } };
    return { status: 200, json: [] };
  };
  fireEvent.click(screen.getByText("MTN Mobile Money"));
  await t.settle();
  expect(screen.getByText("Nothing in this period.")).toBeTruthy();
  window.dispatchEvent(new Event("vek:workspace-changed"));
  await t.settle();
  expect(screen.getByText("No accounts yet.")).toBeTruthy();
  expect(screen.getByText("0 accounts · click one to see what moved")).toBeTruthy();
  expect(screen.getByRole("button", { name: "Print" }).hasAttribute("disabled")).toBe(true);
  expect(screen.getByRole("button", { name: "Export CSV" }).hasAttribute("disabled")).toBe(true);
});

it("offline, shows the kept figures but never another account's entries as this one's", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/balances", serve: serve() });
  fireEvent.click(screen.getByText("Cash drawer"));
  await t.settle();
  fireEvent.click(screen.getByRole("button", { name: "Close" }));
  t.page.online.value = false;
  fireEvent.click(screen.getByRole("button", { name: "90 days" }));
  await t.settle();
  expect(screen.getByText("UGX 228,500")).toBeTruthy();
  fireEvent.click(screen.getByText("Dollar account"));
  await t.settle();
  const p = within(screen.getByRole("complementary", { name: "Dollar account" }));
  expect(p.getByText(/has not been opened on this device yet/)).toBeTruthy();
  expect(p.queryByText(/Boda to the depot/)).toBeNull();
  expect(p.queryByText(/entries/)).toBeNull();
});

it("shows the load error for your accounts", async () => {
  await renderPage(() => import("./page"), { path: "/light/balances", serve: () => ({ status: 500, json: { detail: "The books are closed for maintenance." } }) });
  expect(screen.getByRole("alert").textContent).toContain("The books are closed for maintenance.");
  expect(screen.getByRole("button", { name: "Try loading your accounts again" })).toBeTruthy();
  expect(screen.queryByText("Loading…")).toBeNull();
  expect(screen.queryByText("No accounts yet.")).toBeNull();
});

it("prints from a window opened at the click, with one total line per currency", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/balances", serve: serve() });
  const open = vi.spyOn(window, "open").mockReturnValueOnce(null);
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  expect(screen.getByRole("alert").textContent).toBe("Your browser blocked the print window — allow pop-ups for this site and try again.");

  const written: string[] = [];
  const listeners: Array<() => void> = [];
  const print = vi.fn();
  const target = {
    document: { open: () => written.push("|"), write: (h: string) => written.push(h), close: () => listeners.forEach((l) => l()) },
    addEventListener: (_: string, fn: () => void) => listeners.push(fn),
    print,
    focus: () => {},
  };
  open.mockReturnValueOnce(target as unknown as Window);
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  expect(open).toHaveBeenLastCalledWith("", "_blank", "width=900,height=1000");
  expect(written[1]).toContain("Preparing balances…");
  await t.settle();
  const html = written.at(-1)!;
  expect(html).toContain("Nakato &lt;General&gt; Store");
  expect(html).toContain("Movement for 30 days");
  expect(html.match(/<tr class="strong"><td>Total (UGX|USD)<\/td>/g)).toHaveLength(2);
  expect(html).toContain("Customers owe");
  expect(print).toHaveBeenCalledTimes(1);
});

it("exports the balances as CSV", async () => {
  await renderPage(() => import("./page"), { path: "/light/balances", serve: serve() });
  const blobs: Blob[] = [];
  const names: string[] = [];
  vi.spyOn(URL, "createObjectURL").mockImplementation((b) => (blobs.push(b as Blob), "blob:x"));
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    names.push(this.download);
  });
  fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
  expect(names[0]).toMatch(/^balances-\d{4}-\d{2}-\d{2}\.csv$/);
  expect((await blobs[0]!.text()).split("\n")).toEqual([
    "Account,Type,Currency,Balance,In,Out,Entries",
    "Cash drawer,Cash,UGX,50000,272500,55000,61",
    "MTN Mobile Money,Mobile Money,UGX,-5000,0,0,0",
    "Dollar account,Bank,USD,850.00,0.00,0.00,0",
    "Customers owe,Receivable,UGX,183500,0,0,0",
  ]);
});

it("moves money between accounts from the Transfer action, then reloads and says what moved", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/balances", serve: serve() });
  fireEvent.click(screen.getByRole("button", { name: "Transfer" }));
  await t.settle();
  const dialog = within(screen.getByRole("dialog", { name: "Move money" }));
  expect(screen.queryByRole("button", { name: "Transfer" })).toBeNull();
  fireEvent.change(dialog.getByLabelText("Amount (UGX)"), { target: { value: "20000" } });
  const before = t.asked("/businesses/balances").length;
  fireEvent.click(dialog.getByRole("button", { name: "Move it" }));
  await t.settle();
  expect(t.page.server.writes().map((w) => w.path)).toEqual(["/transactions/transfer"]);
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(screen.getByRole("status").textContent).toBe("Moved 20,000 UGX from Cash drawer to MTN Mobile Money.");
  expect(t.asked("/businesses/balances").length).toBeGreaterThan(before);
  expect(screen.getByRole("button", { name: "Transfer" })).toBeTruthy();
});
