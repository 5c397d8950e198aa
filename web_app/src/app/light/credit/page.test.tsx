// @vitest-environment jsdom
// The credit book over the scripted server: the book, the opened customer and
// its ledger, the entry dialog's order and bodies, the statement, offline.
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";

vi.setConfig({ testTimeout: 60_000 });
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { CreditAccount, CreditLedger } from "./credit-types";

const acc = (id: string, name: string, balance: number, days: number, extra: Partial<CreditAccount> = {}): CreditAccount => ({
  customer_id: id, customer_name: name, phone: "+256 701 234 567", email: null, address: null, notes: null, currency: "UGX", balance_minor: balance,
  credit_limit_minor: null, is_over_limit: false, total_credit_minor: balance, total_paid_minor: 0, total_adjusted_minor: 0, entry_count: 1,
  days_outstanding: days, last_activity_at: "2026-03-01T12:00:00Z", last_payment_at: null, ...extra,
});
const HOSTILE = `<img src=x onerror="alert(1)">`;
const BOOK = [acc("c1", `Mama Grace ${HOSTILE}`, 45_000, 30, { credit_limit_minor: 50_000 }), acc("c2", "Kato", 3, 2), acc("c3", "Pastor John", 0, 0, { total_paid_minor: 9_000 })];
const LEDGER: CreditLedger = {
  ...BOOK[0]!,
  entries: [{ id: "e1", entry_type: "credit", amount_minor: 45_000, currency: "UGX", description: `Soda ${HOSTILE}`, reference: "INV-1", occurred_at: "2026-03-01T12:00:00Z", running_balance_minor: 45_000, balance_delta_minor: 45_000 }],
};

// An increase recorded through the direction field: no mark in its description.
const KES_LEDGER: CreditLedger = {
  ...acc("c2", "Kato", 10_000, 2, { currency: "KES" }),
  entries: [{ id: "e2", entry_type: "adjustment", amount_minor: 10_000, currency: "KES", description: "Late fee", reference: null, occurred_at: "2026-03-01T12:00:00Z", running_balance_minor: 10_000, balance_delta_minor: 10_000 }],
};

let book: CreditAccount[] = BOOK;
let offline = false;
let refuseEntries = 0;
function serve(req: SeenRequest) {
  if (offline) return "network-error" as const;
  if (req.path === "/customers/credit") return { status: 200, json: book };
  if (req.path === "/customers/c1/credit" && req.method === "GET") return { status: 200, json: LEDGER };
  if (req.path === "/customers/c2/credit" && req.method === "GET") return { status: 200, json: KES_LEDGER };
  if (refuseEntries > 0 && req.method === "POST" && /^\/customers\/[^/]+\/credit$/.test(req.path)) {
    refuseEntries -= 1;
    return { status: 422, json: {} };
  }
  if (req.method === "DELETE") return { status: 500, json: { detail: "" } };
  if (req.path === "/customers/c1/credit-limit") return { status: 422, json: { detail: "Limit too high" } };
  if (req.path === "/customers/k1/credit" && req.method === "GET") return { status: 200, json: { ...book[0]!, entries: [] } };
  if (req.method === "PATCH") return { status: 200, json: { balance_minor: 50_000 } };
  if (/^\/customers\/[^/]+\/credit$/.test(req.path)) return { status: 201, json: { balance_minor: 25_000, reference: "R-9", occurred_at: "2026-03-05T12:00:00.000Z" } };
  if (req.path === "/customers" && req.method === "POST") return { status: 201, json: { id: "c9", name: "Nalongo" } };
  if (req.path === "/businesses/current") return { status: 200, json: { name: "Nakato Store", country_code: "UG", base_currency: "UGX" } };
  if (req.path === "/businesses/balances") return { status: 200, json: { locations: [{ id: "l1", label: "Cash drawer", currency: "UGX", balance_minor: 5_000 }, { id: "r", label: "Owed", currency: "UGX", type: "receivable" }] } };
  return undefined;
}

const printed: string[] = [];
beforeEach(() => {
  book = BOOK;
  offline = false;
  refuseEntries = 0;
  printed.length = 0;
  vi.spyOn(window, "open").mockImplementation(() => {
    const doc = { open() {}, write: (h: string) => printed.push(h), close() {} };
    return { document: doc, addEventListener() {}, print() {}, focus() {} } as unknown as Window;
  });
});
afterEach(() => vi.restoreAllMocks());

// Waits for what the server's answer draws (a loaded machine takes its time).
const WAIT = { timeout: 10_000 };
const seen = (role: "button" | "group" | "tab" | "region" | "dialog", name: string | RegExp) => screen.findByRole(role, { name }, WAIT);
const open = async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/credit", serve });
  await screen.findByRole("tab", { name: `All (${book.length})` }, WAIT);
  return t;
};
const click = (name: string | RegExp) => fireEvent.click(screen.getByRole("button", { name }));

it("opens on Owing with the figures, brackets and counts, and loads a ledger only when opened", async () => {
  const t = await open();
  expect((await seen("tab", "Owing (2)")).getAttribute("aria-selected")).toBe("true");
  expect(screen.getByRole("tab", { name: "Settled (1)" })).toBeTruthy();
  expect(screen.getByText("UGX 45,003")).toBeTruthy();
  expect(screen.getByText("1 account overdue")).toBeTruthy();
  expect(within(screen.getByRole("region", { name: "Debt ageing breakdown" })).getAllByText("1 customer")).toHaveLength(2);
  expect(screen.queryByRole("button", { name: "Pastor John" })).toBeNull();
  expect(t.asked(/^\/customers\/c1\/credit$/)).toHaveLength(0);

  click(/^Mama Grace/);
  const panel = await seen("region", /^Mama Grace/);
  expect(await within(panel).findByText("Ref: INV-1", {}, WAIT)).toBeTruthy();
  expect(t.asked("/customers/c1/credit")).toHaveLength(1);
  expect(within(panel).getByText("Open for 30 days")).toBeTruthy();
  expect(within(panel).getByText("UGX 5,000 available")).toBeTruthy();
  expect(within(panel).getByText("Ref: INV-1")).toBeTruthy();
  expect(within(panel).getByText("Account Totals (1 entries)")).toBeTruthy();

  fireEvent.click(within(panel).getByRole("button", { name: "Print statement (PDF)" }));
  expect(printed).toHaveLength(1);
  const doc = new DOMParser().parseFromString(printed[0]!, "text/html");
  expect(doc.title).toBe(`Credit Statement — Mama Grace ${HOSTILE}`);
  expect(doc.querySelectorAll("img:not(.logo)")).toHaveLength(0);
});

it("opens on All when nobody owes, and says why a tab is empty", async () => {
  book = [BOOK[2]!];
  await open();
  expect((await seen("tab", "All (1)")).getAttribute("aria-selected")).toBe("true");
  fireEvent.click(screen.getByRole("tab", { name: "Owing (0)" }));
  expect(screen.getByText("No customers currently owe you on the credit book")).toBeTruthy();
  expect(screen.getByText(/Switch to 'All' to view settled customers/)).toBeTruthy();
});

it("refuses a bad amount, then records a payment into an account and shows the banner", async () => {
  const t = await open();
  click(/^Mama Grace/);
  fireEvent.click(within(await seen("region", /^Mama Grace/)).getByRole("button", { name: "Record payment" }));
  const dialog = await seen("dialog", "Record payment");
  const amount = within(dialog).getByRole("textbox", { name: "Amount (UGX) *" });
  fireEvent.change(amount, { target: { value: "abc" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Record payment" }));
  await t.settle();
  expect(within(dialog).getByRole("alert").textContent).toBe("Enter a valid positive amount.");
  expect(t.page.server.writes()).toHaveLength(0);

  await within(dialog).findByRole("option", { name: "Cash drawer (UGX — 5,000)" }, WAIT);
  expect(within(dialog).queryByRole("option", { name: /Owed/ })).toBeNull();
  fireEvent.change(within(dialog).getByRole("combobox", { name: /Where did the money land/ }), { target: { value: "l1" } });
  fireEvent.change(amount, { target: { value: "20,000" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Record payment" }));
  await screen.findByText("Payment recorded:", {}, WAIT);
  const [write] = t.page.server.writes();
  expect(write).toMatchObject({ method: "POST", path: "/customers/c1/credit" });
  expect(write!.body).toMatchObject({ entry_type: "payment", amount_minor: 20_000, currency: "UGX", money_location_id: "l1", adjustment_direction: null });
  const banner = screen.getByText("Payment recorded:").closest("div")!;
  expect(banner.textContent).toContain(`UGX 20,000 from Mama Grace ${HOSTILE} into Cash drawer. Remaining balance: UGX 25,000.`);
  fireEvent.click(within(banner).getByRole("button", { name: "Print receipt (PDF)" }));
  expect(new DOMParser().parseFromString(printed[0]!, "text/html").body.textContent).toContain("R-9");
});

it("proposes half of an odd balance, and warns past a limit without blocking", async () => {
  await open();
  fireEvent.click(within(await seen("group", "Kato")).getByRole("button", { name: "Record payment" }));
  let dialog = await seen("dialog", "Record payment");
  fireEvent.click(within(dialog).getByRole("button", { name: "Half" }));
  expect((within(dialog).getByRole("textbox", { name: "Amount (UGX) *" }) as HTMLInputElement).value).toBe("2");
  click("Cancel");
  fireEvent.click(within(screen.getByRole("group", { name: /^Mama Grace/ })).getByRole("button", { name: "+ Credit" }));
  dialog = await seen("dialog", "Give credit");
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Amount (UGX) *" }), { target: { value: "10000" } });
  expect(within(dialog).getByRole("status").textContent).toBe(
    `Mama Grace ${HOSTILE}'s credit limit is UGX 50,000. This entry puts their balance at UGX 55,000 (UGX 5,000 over limit).`,
  );
});

it("creates a new customer first, with no limit request for a limit of 0", async () => {
  const t = await open();
  click("Give credit");
  const dialog = await seen("dialog", "Give credit");
  fireEvent.click(within(dialog).getByRole("button", { name: "+ New customer" }));
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Amount (UGX) *" }), { target: { value: "5000" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Record credit" }));
  await t.settle();
  expect(within(dialog).getByRole("alert").textContent).toBe("Enter the customer's name.");
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Customer name *" }), { target: { value: "Nalongo" } });
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Credit limit (UGX, optional)" }), { target: { value: "0" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Record credit" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), WAIT);
  expect(t.page.server.writes().map((w) => [w.method, w.path, w.body])).toEqual([
    ["POST", "/customers", { name: "Nalongo", phone: null }],
    ["POST", "/customers/c9/credit", expect.objectContaining({ entry_type: "credit", amount_minor: 5_000 })],
  ]);
  expect(screen.queryByRole("dialog")).toBeNull();
});

it("asks the assistant, and opens the customer the address names", async () => {
  const asked = vi.fn();
  window.addEventListener("vek:wendari-ask", asked);
  await renderPage(() => import("./page"), { path: "/light/credit?open=c1", serve });
  expect(await seen("region", /^Mama Grace/)).toBeTruthy();
  expect(window.location.search).toBe("");
  click("Ask Wendari");
  expect((asked.mock.calls[0]![0] as CustomEvent).detail).toEqual({
    message: "Look at my customer credit book: who owes the most or has been overdue the longest, and who should I follow up with today?",
  });
  window.removeEventListener("vek:wendari-ask", asked);
});

it("offline, keeps a payment on this computer with the waiting notice and no receipt, and marks the row; a first load offline names the credit book", async () => {
  const t = await open();
  offline = true;
  t.page.online.value = false;
  fireEvent.click(within(await seen("group", "Kato")).getByRole("button", { name: "Record payment" }));
  fireEvent.change(within(await seen("dialog", "Record payment")).getByRole("textbox", { name: "Amount (UGX) *" }), { target: { value: "1" } });
  fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Record payment" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), WAIT);
  expect(screen.getByText(/saved on this device — it will send itself when you are back online\.$/)).toBeTruthy();
  expect(screen.queryByText("Payment recorded:")).toBeNull();
  expect(screen.queryByRole("button", { name: "Print receipt (PDF)" })).toBeNull();
  expect(within(screen.getByRole("group", { name: "Kato" })).getByText("Waiting on this computer")).toBeTruthy();
  // the book still shows from the kept copy
  expect(screen.getByRole("tab", { name: "All (3)" })).toBeTruthy();
  t.view.unmount();

  await renderPage(() => import("./page"), { path: "/light/credit", serve });
  expect(await seen("button", "Try loading the credit book again")).toBeTruthy();
});

it("edits an entry as an increase, says when a removal or a limit fails", async () => {
  const t = await open();
  click(/^Mama Grace/);
  const panel = await seen("region", /^Mama Grace/);
  fireEvent.click(await within(panel).findByRole("button", { name: "Edit" }, WAIT));
  const dialog = await seen("dialog", "Edit credit book entry");
  expect((within(dialog).getByRole("textbox", { name: "Amount (UGX) *" }) as HTMLInputElement).value).toBe("45000");
  fireEvent.click(within(dialog).getByRole("tab", { name: "Write-off / Adj" }));
  fireEvent.change(within(dialog).getByRole("combobox", { name: "Adjustment type" }), { target: { value: "increase" } });
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Reason for adjustment" }), { target: { value: "Late fee" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Save changes" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), WAIT);
  expect(t.page.server.writes().map((w) => [w.method, w.path, w.body])).toEqual([
    ["PATCH", "/customers/c1/credit/e1", { entry_type: "adjustment", amount_minor: 45_000, description: "[+] Late fee", reference: "INV-1", occurred_at: "2026-03-01T12:00:00.000Z" }],
  ]);

  fireEvent.click(within(panel).getByRole("button", { name: "Remove" }));
  fireEvent.click(within(panel).getByRole("button", { name: "Delete" }));
  expect((await screen.findByRole("alert", {}, WAIT)).textContent).toContain("Could not delete entry.");

  fireEvent.click(within(panel).getByRole("button", { name: "Change" }));
  fireEvent.change(within(panel).getByRole("textbox", { name: "Credit limit" }), { target: { value: "900000" } });
  fireEvent.click(within(panel).getByRole("button", { name: "Save" }));
  await waitFor(() => expect(screen.getByRole("alert").textContent).toContain("Could not update credit limit."), WAIT);
  expect(t.page.server.writes().at(-1)!.body).toEqual({ credit_limit_minor: 900_000 });
});

it("edits a recorded increase as an increase: saved unchanged, it stays one", async () => {
  book = [BOOK[0]!, KES_LEDGER, BOOK[2]!];
  const t = await open();
  click(/^Kato/);
  const panel = await seen("region", /^Kato/);
  expect(await within(panel).findByText("Adjustment (+)", {}, WAIT)).toBeTruthy();
  fireEvent.click(within(panel).getByRole("button", { name: "Edit" }));
  const dialog = await seen("dialog", "Edit credit book entry");
  expect((within(dialog).getByRole("combobox", { name: "Adjustment type" }) as HTMLSelectElement).value).toBe("increase");
  expect((within(dialog).getByRole("textbox", { name: "Amount (KES) *" }) as HTMLInputElement).value).toBe("100");
  fireEvent.click(within(dialog).getByRole("button", { name: "Save changes" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), WAIT);
  expect(t.page.server.writes().map((w) => [w.method, w.path, w.body])).toEqual([
    ["PATCH", "/customers/c2/credit/e2", { entry_type: "adjustment", amount_minor: 10_000, description: "[+] Late fee", reference: null, occurred_at: "2026-03-01T12:00:00.000Z" }],
  ]);
});

it("retries a refused entry with the customer it already created", async () => {
  const t = await open();
  refuseEntries = 1;
  click("Give credit");
  const dialog = await seen("dialog", "Give credit");
  fireEvent.click(within(dialog).getByRole("button", { name: "+ New customer" }));
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Customer name *" }), { target: { value: "Nalongo" } });
  fireEvent.change(within(dialog).getByRole("textbox", { name: "Amount (UGX) *" }), { target: { value: "5000" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Record credit" }));
  expect(await within(dialog).findByRole("alert", {}, WAIT)).toBeTruthy();
  fireEvent.click(within(dialog).getByRole("button", { name: "Record credit" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), WAIT);
  expect(t.page.server.writes().map((w) => [w.method, w.path])).toEqual([
    ["POST", "/customers"],
    ["POST", "/customers/c9/credit"],
    ["POST", "/customers/c9/credit"],
  ]);
});

it("offers Import with the page actions, and it opens the credit book's importer", async () => {
  const t = await open();
  const actions = document.querySelector(".vek-light-actions") as HTMLElement;
  expect(within(actions).getAllByRole("button").map((b) => b.textContent)).toContain("Import");
  fireEvent.click(within(actions).getByRole("button", { name: "Import" }));
  await t.settle();
  expect(await seen("dialog", /Import the credit book/)).toBeTruthy();
});

it("in KES the limit field shows shillings: saved unchanged it keeps the limit; grouping commas read, other text is refused", async () => {
  book = [acc("k1", "Wanjiku", 1_000_000, 3, { currency: "KES", credit_limit_minor: 5_000_050 })];
  const t = await open();
  click(/^Wanjiku/);
  const panel = await seen("region", /^Wanjiku/);
  fireEvent.click(within(panel).getByRole("button", { name: "Change" }));
  const field = within(panel).getByRole("textbox", { name: "Credit limit" }) as HTMLInputElement;
  expect(field.value).toBe("50000.50");
  fireEvent.click(within(panel).getByRole("button", { name: "Save" }));
  await waitFor(() => expect(t.page.server.writes()).toHaveLength(1), WAIT);
  expect(t.page.server.writes()[0]!.body).toEqual({ credit_limit_minor: 5_000_050 });

  // the panel returns to "Change" once the save has answered
  fireEvent.click(await within(panel).findByRole("button", { name: "Change" }, WAIT));
  const again = within(panel).getByRole("textbox", { name: "Credit limit" });
  fireEvent.change(again, { target: { value: "75,00" } });
  expect(within(panel).getByRole("alert").textContent).toBe("Type the amount in figures, like 1,500,000 or 1500.50.");
  expect((within(panel).getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
  fireEvent.change(again, { target: { value: "75,000" } });
  fireEvent.click(within(panel).getByRole("button", { name: "Save" }));
  await waitFor(() => expect(t.page.server.writes()).toHaveLength(2), WAIT);
  expect(t.page.server.writes()[1]!.body).toEqual({ credit_limit_minor: 7_500_000 });
});
