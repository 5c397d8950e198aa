// @vitest-environment jsdom
// The installments page over the scripted server: the list and its filters,
// the create with a deposit, the arrangement dialog, statements, e-mail,
// entry keys, empty and failed loads, and what offline allows.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";
import type { Arrangement } from "./installment-types";

const DAY = 86_400_000;
const noonIn = (days: number) => {
  const d = new Date();
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days, 12).toISOString();
};

function arr(id: string, over: Partial<Arrangement> = {}): Arrangement {
  return {
    id, direction: "income", counterparty_name: `Person ${id}`, category_code: "sales", note: null, currency: "UGX", status: "active",
    expected_total_minor: 300_000, paid_minor: 100_000, remaining_minor: 200_000, payment_count: 1, due_at: null, last_payment_at: null,
    created_at: new Date(Date.now() - 10 * DAY).toISOString(), closed_at: null, closed_reason: null,
    payments: [{ id: `txn-${id}`, amount_minor: 100_000, currency: "UGX", occurred_at: new Date(Date.now() - 5 * DAY).toISOString(), note: null, money_location_id: "cash", is_nullified: false }],
    ...over,
  };
}

let list: Arrangement[] = [];
let failList = false;
let failDeposit = false;
const SEED = () => [
  arr("a1", { counterparty_name: "Ssekandi Hardware", note: "Samsung fridge", due_at: noonIn(20), remaining_minor: 1_000_000, expected_total_minor: 1_500_000, paid_minor: 500_000 }),
  arr("a2", { counterparty_name: "Mama Grace", status: "overdue", due_at: noonIn(-1) }),
  arr("a3", { counterparty_name: "Mukwano Industries", direction: "expense", category_code: "stock", remaining_minor: 1, expected_total_minor: 300_000, paid_minor: 299_999 }),
  arr("a4", { counterparty_name: "Pastor John", status: "completed", remaining_minor: 0, paid_minor: 300_000 }),
];

function serve(req: SeenRequest) {
  const { method, path } = req;
  if (path === "/installments" && method === "GET") return failList ? { status: 500, json: { detail: "The books are busy." } } : { status: 200, json: list };
  if (path === "/installments" && method === "POST") {
    const body = req.body as Partial<Arrangement>;
    list = [...list, arr("new1", { ...body, paid_minor: 0, remaining_minor: body.expected_total_minor ?? 0, payment_count: 0, payments: [] })];
    return { status: 201, json: { id: "new1" } };
  }
  const one = /^\/installments\/([^/]+)$/.exec(path);
  if (one && method === "GET") {
    const a = list.find((x) => x.id === one[1]);
    return a ? { status: 200, json: a } : { status: 404, json: { detail: "Installment arrangement not found." } };
  }
  if (failDeposit && path === "/installments/new1/payments") return { status: 500, json: { detail: "The ledger is locked." } };
  if (/^\/installments\/[^/]+\/(payments|close|reopen)$/.test(path) || (one && method === "PATCH")) return { status: 201, json: { recorded_payment_id: "txn-9" } };
  if (/\/share\/email$/.test(path)) return { status: 200, json: { sent_to: (req.body as { to_email: string }).to_email } };
  if (path.startsWith("/businesses/current/categories") && method === "GET") {
    return { status: 200, json: path.includes("expense") ? [{ code: "stock", name: "Stock" }] : [{ code: "sales", name: "Sales" }, { code: "services", name: "Services" }] };
  }
  if (path === "/businesses/current/categories") return { status: 201, json: { code: "fridge_sales", name: "Fridge sales" } };
  if (path === "/businesses/balances") {
    return { status: 200, json: { locations: [{ id: "cash", label: "Cash drawer", currency: "UGX", type: "cash" }, { id: "owed", label: "Customers owe", currency: "UGX", type: "receivable" }, { id: "bank", label: "Stanbic", currency: "UGX", type: "bank" }] } };
  }
  if (path === "/businesses/current/classes") return { status: 200, json: [{ id: "k1", name: "Retail", is_active: true }] };
  if (path.startsWith("/customers")) return { status: 200, json: [{ id: "c1", name: "Okello Catering" }] };
  if (path === "/bills/suppliers") return { status: 200, json: [{ id: "s1", name: "Crown Beverages" }] };
  return undefined;
}

async function open(path = "/light/installments", items = SEED()): Promise<PageUnderTest> {
  list = items;
  failList = false;
  failDeposit = false;
  return renderPage(() => import("./page"), { path, serve });
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const dialog = () => screen.getByRole("dialog");
const posts = (t: PageUnderTest, path: string | RegExp) => t.asked(path).filter((r) => r.method !== "GET");

afterEach(() => vi.restoreAllMocks());

describe("the list", () => {
  it("shows the cards, counted tabs, rows, and filters by the late card and the search", async () => {
    const t = await open();
    const cards = within(screen.getByRole("region", { name: "Summary" }));
    expect(cards.getByText("Owed to you")).toBeTruthy();
    expect(cards.getByText("UGX 1,200,000")).toBeTruthy();
    expect(cards.getByText("Collected so far: UGX 900,000")).toBeTruthy();
    expect(cards.getByText("UGX 200,000 past agreed date")).toBeTruthy();
    expect(cards.getByText("You still owe")).toBeTruthy();
    expect(screen.getByRole("tab", { name: "All · 4" })).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Closed" })).toBeTruthy();
    const grace = screen.getByRole("listitem", { name: "Mama Grace" });
    expect(within(grace).getByText(/^1 day past due \(/)).toBeTruthy();
    expect(within(screen.getByRole("listitem", { name: "Pastor John" })).getByRole("button", { name: "History & details" })).toBeTruthy();
    expect(within(screen.getByRole("listitem", { name: "Ssekandi Hardware" })).getByText("Note: Samsung fridge")).toBeTruthy();

    fireEvent.click(button("Filter"));
    expect(screen.getAllByRole("listitem").map((li) => li.getAttribute("aria-label"))).toEqual(["Mama Grace"]);
    fireEvent.click(button("Show all"));
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "FRIDGE" } });
    expect(screen.getAllByRole("listitem").map((li) => li.getAttribute("aria-label"))).toEqual(["Ssekandi Hardware"]);
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "nobody" } });
    expect(screen.getByText("No arrangements match this filter")).toBeTruthy();
    fireEvent.click(button("Reset filters"));
    expect(screen.getAllByRole("listitem")).toHaveLength(4);
    await t.settle();
  });

  it("with no arrangements offers both directions and no export", async () => {
    await open("/light/installments", []);
    expect(screen.getByText("No installment arrangements yet")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Export CSV" })).toBeNull();
    fireEvent.click(button("+ I owe a supplier (Expense)"));
    expect(within(dialog()).getByRole("radio", { name: /I owe a supplier/ }).getAttribute("aria-checked")).toBe("true");
    expect(within(dialog()).getByText("Supplier / vendor name")).toBeTruthy();
  });

  it("shows the load error for installment arrangements", async () => {
    list = [];
    failList = true;
    await renderPage(() => import("./page"), { path: "/light/installments", serve });
    expect(screen.getByRole("alert").textContent).toContain("The books are busy.");
    expect(screen.getByRole("button", { name: "Try loading installment arrangements again" })).toBeTruthy();
    // figures that are not known are not shown as zeros
    expect(screen.queryByRole("region", { name: "Summary" })).toBeNull();
  });

  it("prints one statement from the arrangement the server sends, in a window opened at the click, and says when it cannot", async () => {
    const written: string[] = [];
    const closed = vi.fn();
    const target = { document: { open() {}, write: (h: string) => written.push(h), close() {} }, addEventListener() {}, print() {}, close: closed };
    const opened = vi.spyOn(window, "open").mockReturnValue(target as unknown as Window);
    const t = await open();
    fireEvent.click(within(screen.getByRole("listitem", { name: "Ssekandi Hardware" })).getByRole("button", { name: "Statement" }));
    // opened before the arrangement is read, so no pop-up blocker stops it
    expect(opened).toHaveBeenCalledTimes(1);
    expect(written).toEqual([expect.stringContaining("Preparing the statement…")]);
    await t.settle();
    expect(opened).toHaveBeenCalledTimes(1);
    expect(written[1]).toContain("INSTALLMENT STATEMENT");
    expect(written[1]).toContain("INST-A1");
    list = list.filter((a) => a.id !== "a2");
    fireEvent.click(within(screen.getByRole("listitem", { name: "Mama Grace" })).getByRole("button", { name: "Statement" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("Could not prepare that statement.");
    expect(closed).toHaveBeenCalledTimes(1);
  });

  it("draws the initials as the credit book does: letters and digits only", async () => {
    await open("/light/installments", [arr("w1", { counterparty_name: "Wanjiru (office order)" }), arr("w2", { counterparty_name: "(Kamau)" })]);
    const badge = (name: string) => screen.getByRole("listitem", { name }).querySelector(".vek-ins-badge")!.textContent;
    expect([badge("Wanjiru (office order)"), badge("(Kamau)")]).toEqual(["WO", "KA"]);
  });
});

it("exports the rows shown as an all-quoted CSV, and nothing when none are shown", async () => {
  const blobs: Blob[] = [];
  const names: string[] = [];
  Object.assign(URL, { createObjectURL: (b: Blob) => (blobs.push(b), "blob:x"), revokeObjectURL: () => {} });
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    names.push(this.download);
  });
  await open();
  fireEvent.change(screen.getByRole("searchbox"), { target: { value: "grace" } });
  fireEvent.click(button("Export CSV"));
  expect(names).toEqual([expect.stringMatching(/^installments-\d{4}-\d{2}-\d{2}\.csv$/)]);
  expect(blobs[0]?.type).toBe("text/csv;charset=utf-8;");
  const text = await blobs[0]!.text();
  expect(text.split("\n")).toHaveLength(2);
  expect(text.split("\n")[1]).toMatch(/^"Mama Grace","Owed to you \(Income\)","Overdue","Sales","UGX","300000","100000","200000","1","\d{4}-\d{2}-\d{2}","",""$/);
  fireEvent.change(screen.getByRole("searchbox"), { target: { value: "nobody" } });
  fireEvent.click(button("Export CSV"));
  expect(names).toHaveLength(1);
});

describe("a new arrangement", () => {
  it("is created, then its deposit recorded, in two steps", async () => {
    const t = await open();
    fireEvent.click(button("New arrangement"));
    await t.settle();
    const d = dialog();
    fireEvent.change(within(d).getByPlaceholderText("e.g. Nakato Grace"), { target: { value: "Okello Catering" } });
    fireEvent.change(within(d).getByPlaceholderText("e.g. 1,500,000"), { target: { value: "1,50,000" } });
    fireEvent.click(within(d).getByRole("button", { name: "Create arrangement" }));
    expect(within(d).getByRole("alert").textContent).toBe("Enter an agreed total greater than zero.");
    fireEvent.change(within(d).getByPlaceholderText("e.g. 1,500,000"), { target: { value: "1,500,000" } });
    fireEvent.change(within(d).getByPlaceholderText(/Samsung double-door/), { target: { value: "Chairs" } });
    fireEvent.click(within(d).getByRole("checkbox"));
    fireEvent.change(within(d).getByPlaceholderText("e.g. 500,000"), { target: { value: "1500001" } });
    fireEvent.click(within(d).getByRole("button", { name: "Create arrangement" }));
    expect(within(d).getByRole("alert").textContent).toBe("Initial payment cannot exceed the agreed total.");
    fireEvent.change(within(d).getByPlaceholderText("e.g. 500,000"), { target: { value: "500000" } });
    expect(within(d).getByRole("option", { name: "Stanbic (UGX)" })).toBeTruthy();
    expect(within(d).queryByRole("option", { name: /Customers owe/ })).toBeNull();
    fireEvent.change(within(d).getByRole("combobox", { name: /Account \/ location/ }), { target: { value: "bank" } });
    fireEvent.click(within(d).getByRole("button", { name: "Create arrangement" }));
    await t.settle();

    expect(posts(t, "/installments")[0]?.body).toMatchObject({
      direction: "income", counterparty_name: "Okello Catering", category_code: "sales", expected_total_minor: 1_500_000, currency: "UGX", due_at: null, class_id: null, note: "Chairs",
    });
    expect(posts(t, "/installments/new1/payments")[0]?.body).toMatchObject({ amount_minor: 500_000, money_location_id: "bank", note: "Deposit — Chairs" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toContain("Created arrangement with Okello Catering and recorded UGX 500,000.");
  });

  it("a refused deposit after the create closes the form (no second create) and says what failed", async () => {
    const t = await open();
    failDeposit = true;
    fireEvent.click(button("New arrangement"));
    await t.settle();
    const d = dialog();
    fireEvent.change(within(d).getByPlaceholderText("e.g. Nakato Grace"), { target: { value: "Okello" } });
    fireEvent.change(within(d).getByPlaceholderText("e.g. 1,500,000"), { target: { value: "90000" } });
    fireEvent.click(within(d).getByRole("checkbox"));
    fireEvent.change(within(d).getByPlaceholderText("e.g. 500,000"), { target: { value: "90000" } });
    fireEvent.click(within(d).getByRole("button", { name: "Create arrangement" }));
    await t.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(posts(t, "/installments")).toHaveLength(1);
    expect(screen.getByRole("status").textContent).toContain("Created installment arrangement with Okello for UGX 90,000.");
    expect(screen.getByRole("alert").textContent).toContain("The ledger is locked.");
  });

  it("adds a category and picks it; offers classes and the suppliers' names", async () => {
    const t = await open();
    fireEvent.click(button("New arrangement"));
    await t.settle();
    const d = dialog();
    expect(within(d).getByRole("option", { name: "Retail" })).toBeTruthy();
    expect(d.querySelector("datalist option[value='Okello Catering']")).toBeTruthy();
    fireEvent.click(within(d).getByRole("radio", { name: /I owe a supplier/ }));
    await t.settle();
    expect(d.querySelector("datalist option[value='Crown Beverages']")).toBeTruthy();
    fireEvent.change(within(d).getByLabelText("New category name"), { target: { value: "Fridge sales" } });
    fireEvent.click(within(d).getByRole("button", { name: "Add" }));
    await t.settle();
    expect(posts(t, "/businesses/current/categories")[0]?.body).toEqual({ name: "Fridge sales", direction: "expense" });
    expect((within(d).getByRole("combobox", { name: "Category" }) as HTMLSelectElement).value).toBe("fridge_sales");
  });

  it("offline: kept for later without a deposit, refused with one", async () => {
    const t = await open();
    const api = await import("@ui/api");
    fireEvent.click(button("New arrangement"));
    await t.settle();
    const d = dialog();
    fireEvent.change(within(d).getByPlaceholderText("e.g. Nakato Grace"), { target: { value: "Okello" } });
    fireEvent.change(within(d).getByPlaceholderText("e.g. 1,500,000"), { target: { value: "90000" } });
    fireEvent.click(within(d).getByRole("checkbox"));
    fireEvent.change(within(d).getByPlaceholderText("e.g. 500,000"), { target: { value: "10000" } });
    t.page.online.value = false;
    fireEvent.click(within(d).getByRole("button", { name: "Create arrangement" }));
    await t.settle();
    expect(within(d).getByRole("alert").textContent).toMatch(/needs a connection/);
    expect(api.readOfflineSyncQueue()).toHaveLength(0);

    fireEvent.click(within(d).getByRole("checkbox"));
    fireEvent.click(within(d).getByRole("button", { name: "Create arrangement" }));
    await t.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toMatch(/saved on this device/);
    expect(api.readOfflineSyncQueue().map((i) => i.path)).toEqual(["/installments"]);
  });
});

describe("one arrangement", () => {
  it("records a payment, offers no Half for one unit left, closes with a reason", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("listitem", { name: "Ssekandi Hardware" })).getByRole("button", { name: "+ Record payment" }));
    await t.settle();
    let d = dialog();
    expect(within(d).getByText("UGX 1,000,000 remaining of UGX 1,500,000 (33% settled)")).toBeTruthy();
    fireEvent.click(within(d).getByRole("button", { name: "Half" }));
    const amount = within(d).getByPlaceholderText("Up to UGX 1,000,000") as HTMLInputElement;
    expect(amount.value).toBe("500000");
    fireEvent.keyDown(amount, { key: "Enter" });
    await t.settle();
    expect(posts(t, "/installments/a1/payments")[0]?.body).toMatchObject({ amount_minor: 500_000, money_location_id: "cash" });
    expect(posts(t, "/installments/a1/payments")[0]?.body).not.toHaveProperty("note");
    expect(screen.getAllByRole("status").some((s) => s.textContent?.includes("Recorded UGX 500,000 for Ssekandi Hardware."))).toBe(true);

    fireEvent.click(within(d).getByRole("button", { name: "Close arrangement" }));
    const ask = screen.getAllByRole("dialog").at(-1)!;
    expect(within(ask).getByText("Close this arrangement?")).toBeTruthy();
    fireEvent.change(within(ask).getByPlaceholderText("Settled in cash / written off"), { target: { value: "Written off" } });
    fireEvent.click(within(ask).getByRole("button", { name: "Close arrangement" }));
    await t.settle();
    expect(posts(t, "/installments/a1/close")[0]?.body).toEqual({ reason: "Written off" });
    fireEvent.click(within(d).getByRole("button", { name: "Done" }));

    fireEvent.click(within(screen.getByRole("listitem", { name: "Mukwano Industries" })).getByRole("button", { name: "+ Record payment" }));
    await t.settle();
    d = dialog();
    expect(within(d).getByRole("button", { name: "Full balance (UGX 1)" })).toBeTruthy();
    expect(within(d).queryByRole("button", { name: "Half" })).toBeNull();
  });

  it("edits the terms from the row's Edit and clears the date", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("listitem", { name: "Ssekandi Hardware" })).getByRole("button", { name: "Edit" }));
    await t.settle();
    const edit = screen.getByRole("region", { name: "Edit this arrangement" });
    expect((within(edit).getByLabelText("Agreed total (UGX)") as HTMLInputElement).value).toBe("1500000");
    fireEvent.change(within(edit).getByLabelText("Finish by"), { target: { value: "" } });
    fireEvent.change(within(edit).getByLabelText("Who it is with"), { target: { value: "" } });
    fireEvent.click(within(edit).getByRole("button", { name: "Save changes" }));
    expect(within(edit).getByRole("alert").textContent).toBe("Say who this arrangement is with.");
    fireEvent.change(within(edit).getByLabelText("Who it is with"), { target: { value: "Ssekandi Ltd" } });
    fireEvent.click(within(edit).getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(posts(t, "/installments/a1")[0]?.body).toEqual({ counterparty_name: "Ssekandi Ltd", expected_total_minor: 1_500_000, due_at: null, clear_due_at: true, note: "Samsung fridge" });
    expect(screen.getAllByRole("status").some((s) => s.textContent?.includes("Updated arrangement with Ssekandi Ltd."))).toBe(true);
  });

  it("lists payments, reversed ones struck through, each opening its entry; a closed one offers Reopen", async () => {
    const closed = arr("c1", {
      counterparty_name: "Kakira Sugar", status: "closed", closed_at: "2026-12-01T11:00:00Z", closed_reason: "Settled in cash",
      payments: [
        { id: "t1", amount_minor: 50_000, currency: "UGX", occurred_at: "2026-11-01T09:00:00Z", note: "Mobile Money", money_location_id: "cash", is_nullified: true },
      ],
    });
    const t = await open("/light/installments", [closed]);
    fireEvent.click(button("History & details"));
    await t.settle();
    const d = dialog();
    expect(within(d).getByText(/^Closed on .* · Reason: "Settled in cash"\.$/)).toBeTruthy();
    expect(within(d).getByText(/Mobile Money · reversed, not counted$/)).toBeTruthy();
    expect(within(d).getByText("UGX 50,000").className).toContain("vek-ins-struck");
    expect(within(d).getByRole("link", { name: "Open entry" }).getAttribute("href")).toBe("/light/transactions/t1");
    expect(within(d).queryByText("Record an installment payment")).toBeNull();
    fireEvent.click(within(d).getByRole("button", { name: "Reopen" }));
    await t.settle();
    expect(posts(t, "/installments/c1/reopen")[0]?.body).toEqual({});
    expect(screen.getAllByRole("status").some((s) => s.textContent?.includes("Arrangement reopened."))).toBe(true);
  });

  it("offline, a payment waits on this computer and a second one is refused until it is sent", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("listitem", { name: "Mama Grace" })).getByRole("button", { name: "+ Record payment" }));
    await t.settle();
    const d = dialog();
    t.page.online.value = false;
    fireEvent.change(within(d).getByPlaceholderText("Up to UGX 200,000"), { target: { value: "20000" } });
    fireEvent.click(within(d).getByRole("button", { name: "Add payment" }));
    await t.settle();
    expect(screen.getAllByRole("status").some((s) => /saved on this device/.test(s.textContent ?? ""))).toBe(true);
    expect(within(d).getByRole("button", { name: "Add payment" }).hasAttribute("disabled")).toBe(true);
    fireEvent.click(within(d).getByRole("button", { name: "Done" }));
    expect(within(screen.getByRole("listitem", { name: "Mama Grace" })).getByText("Waiting on this computer")).toBeTruthy();
  });
});

it("an arrangement the server cannot find shows its load error in the dialog", async () => {
  const t = await open();
  list = list.filter((a) => a.id !== "a1");
  fireEvent.click(within(screen.getByRole("listitem", { name: "Ssekandi Hardware" })).getByRole("button", { name: "Edit" }));
  expect(within(dialog()).getByText("Arrangement")).toBeTruthy();
  expect(within(dialog()).getByText("Loading…")).toBeTruthy();
  await t.settle();
  expect(within(dialog()).getByRole("alert").textContent).toContain("Installment arrangement not found.");
  expect(within(dialog()).queryByText("Loading arrangement details…")).toBeNull();
});

describe("sharing", () => {
  it("e-mails a statement when the address has an at-sign, and needs a connection for it", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("listitem", { name: "Mama Grace" })).getByRole("button", { name: "Email" }));
    const d = dialog();
    expect(within(d).getByText("Email statement to Mama Grace")).toBeTruthy();
    const send = within(d).getByRole("button", { name: "Send statement" });
    const to = within(d).getByLabelText("Recipient email");
    fireEvent.change(to, { target: { value: "grace.example.com" } });
    expect(send.hasAttribute("disabled")).toBe(true);
    fireEvent.change(to, { target: { value: "grace@example.com" } });
    t.page.online.value = false;
    fireEvent.keyDown(to, { key: "Enter" });
    await t.settle();
    expect(within(d).getByRole("alert").textContent).toMatch(/needs a connection/);
    t.page.online.value = true;
    fireEvent.click(send);
    await t.settle();
    expect(posts(t, "/installments/a2/share/email").at(-1)?.body).toEqual({ to_email: "grace@example.com" });
    expect(screen.getByRole("status").textContent).toContain("Statement sent to grace@example.com.");
  });

  it("opens WhatsApp without a number, carrying the balance text", async () => {
    const win = { opener: {}, location: { href: "" }, close: vi.fn() };
    vi.spyOn(window, "open").mockReturnValue(win as unknown as Window);
    const t = await open();
    fireEvent.click(within(screen.getByRole("listitem", { name: "Mama Grace" })).getByRole("button", { name: "WhatsApp" }));
    await t.settle();
    expect(win.location.href.startsWith("https://wa.me/?text=")).toBe(true);
    expect(decodeURIComponent(win.location.href.split("text=")[1]!)).toMatch(/statement of installment account for Mama Grace\. .*balance outstanding UGX 200,000\./);
  });
});

describe("entry keys", () => {
  it.each([
    ["?new=1", "income"],
    ["?direction=expense&new=1", "expense"],
  ])("%s opens the form on the %s side and leaves the address bare", async (query, side) => {
    await open(`/light/installments${query}`);
    const name = side === "income" ? /Customer owes me/ : /I owe a supplier/;
    expect(within(dialog()).getByRole("radio", { name }).getAttribute("aria-checked")).toBe("true");
    expect(window.location.search).toBe("");
  });

  it("?direction=expense starts the next new arrangement as expense", async () => {
    await open("/light/installments?direction=expense");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(window.location.search).toBe("");
    await act(async () => void fireEvent.click(button("+ New arrangement")));
    expect(within(dialog()).getByRole("radio", { name: /I owe a supplier/ }).getAttribute("aria-checked")).toBe("true");
  });
});
