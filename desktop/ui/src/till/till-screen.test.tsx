// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "../platform/fake-ipc";
import { SessionProvider } from "../shared/session";
import { resetDisplayFeed } from "./display-host";
import type { MobileMoneyApi, PaymentRequest } from "./mobile-money";
import type { TillPhoneOps } from "./phone-ops";
import type { ChargeRequest, LocalSale } from "./records";
import { FIRST_DRAWN, RESULTS_PAUSE_MS } from "./components/product-panel";
import { account, catalogProduct, product, tillSession as session } from "./test-fixtures";
import { TillScreen } from "./till-screen";


const products = [
  product({ id: "milk", name: "Fresh milk", price_minor: 2500, barcode: "6001234", category: "Dairy", track_stock: true, available_qty: 20 }),
  product({ id: "bread", name: "Bread", price_minor: 4000, sku: "BRD-1", category: "Bakery" }),
  product({ id: "sugar", name: "Sugar loose", price_minor: 4000, unit: "kg", unit_scale: 1000, category: "Dry" }),
  product({ id: "rice", name: "Rice", price_minor: 1005, category: "Dry", track_stock: true, available_qty: 0 }),
  product({ id: "tea", name: "Kenyan tea", price_minor: 500, currency: "KES", category: "Dry" }),
];
const accounts = [account("cash", "cash", "Cash drawer"), account("momo", "mobile_money", "MTN MoMo")];
const customers = [{ id: "c1", name: "Okello Peter", phone: "0772 123456", credit_balance_minor: 3000 }];

function saleFor(request: ChargeRequest): LocalSale {
  return {
    client_ref: "ref-1",
    provisional_no: "P-0001",
    receipt_no: null,
    status: "queued",
    error: null,
    money_location_id: request.money_location_id,
    money_location_label: request.on_account ? "On account · Okello Peter" : "Cash drawer",
    customer_name: request.customer_name,
    currency: "UGX",
    total_minor: 12340,
    tendered_minor: request.tendered_minor,
    change_minor: request.tendered_minor === null ? null : request.tendered_minor - 12350,
    lines: [],
    fiscal: null,
    created_at: "2026-01-05T11:03:00Z",
    transaction_id: null,
    returned_at: null,
    return_reason: null,
    rounding_minor: 10,
  };
}

let fake: FakeIpcControl;

function setUp(answers: Record<string, unknown> = {}) {
  fake = installFakeIpc({
    answers: {
      session,
      products,
      money_locations: accounts,
      customers,
      device_setting_get: null,
      cash_rounding: 50,
      holds: [],
      recent_sales: [],
      "window:get_all_windows": ["main"],
      ...answers,
    },
  });
  fake.handle("charge", (args) => saleFor((args as { request: ChargeRequest }).request));
}

const flush = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0));
  });

async function mount(props: Parameters<typeof TillScreen>[0] = {}) {
  render(
    <SessionProvider>
      <TillScreen {...props} />
    </SessionProvider>,
  );
  await flush();
  await screen.findAllByText("Fresh milk");
}

const searchBox = () => screen.getByLabelText("Search or scan") as HTMLInputElement;

function scan(text: string) {
  fireEvent.change(searchBox(), { target: { value: text } });
  fireEvent.keyDown(searchBox(), { key: "Enter" });
}

const ticketLines = () => Array.from(document.querySelectorAll(".till-line")).map((el) => el.textContent);
const charges = () => fake.callsOf("charge").map((a) => (a as { request: ChargeRequest }).request);
const flashText = () => screen.getByRole("status").textContent;

beforeEach(() => resetDisplayFeed());
afterEach(() => {
  removeFakeIpc();
  vi.restoreAllMocks();
});

describe("ringing up", () => {
  it("a 12x prefix before a barcode sells twelve, and an empty Enter opens the cash sheet that charges with rounding", async () => {
    setUp();
    await mount();
    scan("12x 6001234");
    expect(ticketLines()).toEqual([expect.stringContaining("12Fresh milk")]);
    expect(searchBox().value).toBe("");
    expect(screen.getByTestId("ticket-total").textContent).toBe("30,000");

    fireEvent.keyDown(searchBox(), { key: "Enter" });
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    const cash = within(sheet).getByLabelText("Cash handed over");
    fireEvent.change(cash, { target: { value: "40,000" } });
    expect(within(sheet).getByTestId("change-to-give").textContent).toBe("10,000");
    fireEvent.keyDown(cash, { key: "Enter" });
    fireEvent.keyDown(cash, { key: "Enter" });
    await flush();
    expect(charges()).toEqual([
      {
        lines: [{ product_id: "milk", qty: 12, unit_price_minor: null, note: null }],
        money_location_id: "cash",
        customer_id: null,
        customer_name: null,
        tendered_minor: 40000,
        payments: null,
        on_account: false,
        payment_ref: null,
      },
    ]);
    const done = screen.getByRole("dialog", { name: "Sale done" });
    expect(within(done).getByText("PAID")).toBeTruthy();
    expect(within(done).getByText("Cash rounding +10 · paid UGX 12,350")).toBeTruthy();
    expect(screen.queryByRole("dialog", { name: "Payment" })).toBeNull();
  });

  it.each([
    ["rice", "Rice is out of stock."],
    ["21*6001234", "Only 20 more Fresh milk in stock."],
    ["zzz", "Nothing matches “zzz”."],
    ["dry", "3 products match “dry”. Pick one."],
  ])("refuses %s with its message and leaves the ticket", async (text, message) => {
    setUp();
    await mount();
    scan(text);
    expect(flashText()).toBe(message);
    expect(ticketLines()).toEqual([]);
  });

  it("refuses a product in another currency once the ticket has a line", async () => {
    setUp();
    await mount();
    scan("brd-1");
    scan("Kenyan tea");
    expect(flashText()).toBe("Kenyan tea is priced in KES. Ring it up as its own sale.");
    expect(ticketLines()).toHaveLength(1);
  });

  it("draws a scanned line first, then brings back the page of tiles kept built during the search", async () => {
    setUp();
    await mount();
    const shown = () => Array.from(document.querySelectorAll(".till-page:not([aria-hidden]) [data-product]")).map((el) => el.getAttribute("data-product"));
    const bread = document.querySelector('[data-product="bread"]');
    fireEvent.change(searchBox(), { target: { value: "600" } });
    expect(shown()).toEqual(["milk"]);
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    expect(ticketLines()).toEqual([expect.stringContaining("Fresh milk")]);
    expect(searchBox().value).toBe("");
    expect(shown()).toEqual(["milk"]);
    await flush();
    await act(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    expect(shown()).toEqual(["milk", "bread", "sugar", "rice", "tea"]);
    expect(document.querySelector('[data-product="bread"]')).toBe(bread);
  });

  it("draws a screenful of results while typing and the rest of the first 60 after a pause", async () => {
    setUp({ products: [...products, ...Array.from({ length: 100 }, (_, i) => catalogProduct(i))] });
    await mount();
    const drawn = () => document.querySelectorAll(".till-page:not([aria-hidden]) [data-product]").length;
    expect(drawn()).toBe(60);
    fireEvent.change(searchBox(), { target: { value: "item" } });
    expect(drawn()).toBe(FIRST_DRAWN);
    expect(screen.getByText("40 more: type to narrow the list.")).toBeTruthy();
    fireEvent.change(searchBox(), { target: { value: "item 0" } });
    await act(() => new Promise((r) => setTimeout(r, RESULTS_PAUSE_MS / 2)));
    expect(drawn()).toBe(FIRST_DRAWN);
    await act(() => new Promise((r) => setTimeout(r, RESULTS_PAUSE_MS)));
    expect(drawn()).toBe(60);
    expect(screen.getByText("40 more: type to narrow the list.")).toBeTruthy();
  });

  it("weighs a loose product with a comma decimal", async () => {
    setUp();
    await mount();
    fireEvent.click(document.querySelector('[data-product="sugar"]')!);
    const dialog = screen.getByRole("dialog", { name: "Sold by the kg" });
    fireEvent.change(within(dialog).getByLabelText("Weight in kg"), { target: { value: "1,5" } });
    expect(within(dialog).getByText("6,000")).toBeTruthy();
    fireEvent.keyDown(within(dialog).getByLabelText("Weight in kg"), { key: "Enter" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(ticketLines()).toEqual([expect.stringMatching(/^1\.5 kgSugar loose.*6,000$/)]);
  });

  it("types a key pressed outside a field into the search, but not one the frame took", async () => {
    setUp();
    await mount();
    document.body.focus();
    fireEvent.keyDown(document.body, { key: "b" });
    expect(searchBox().value).toBe("b");
    const taken = (e: KeyboardEvent) => e.key === "J" && e.preventDefault();
    window.addEventListener("keydown", taken, true);
    fireEvent.keyDown(document.body, { key: "J", shiftKey: true });
    window.removeEventListener("keydown", taken, true);
    expect(searchBox().value).toBe("b");
  });
});

describe("paying", () => {
  async function withBread() {
    setUp();
    await mount();
    scan("BRD-1");
    scan("BRD-1");
    scan("BRD-1");
  }

  it("splits cash and mobile money, with change on the cash part", async () => {
    await withBread();
    fireEvent.click(screen.getByRole("button", { name: "Split" }));
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    fireEvent.change(within(sheet).getByLabelText("Part 1 amount"), { target: { value: "7000" } });
    fireEvent.click(within(sheet).getByRole("button", { name: "Fill the rest" }));
    expect((within(sheet).getByLabelText("Part 2 amount") as HTMLInputElement).value).toBe("5000");
    fireEvent.change(within(sheet).getByLabelText("Cash handed over for the cash part"), { target: { value: "10000" } });
    expect(within(sheet).getByText("Change: UGX 3,000")).toBeTruthy();
    fireEvent.click(within(sheet).getByRole("button", { name: "Charge UGX 12,000 in 2 parts" }));
    await flush();
    expect(charges()).toEqual([
      expect.objectContaining({
        money_location_id: "cash",
        tendered_minor: 10000,
        payments: [
          { money_location_id: "cash", amount_minor: 7000 },
          { money_location_id: "momo", amount_minor: 5000 },
        ],
        on_account: false,
      }),
    ]);
  });

  it("will not charge a split with two parts on one account", async () => {
    await withBread();
    fireEvent.click(screen.getByRole("button", { name: "Split" }));
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    fireEvent.change(within(sheet).getByLabelText("Part 2 account"), { target: { value: "cash" } });
    fireEvent.change(within(sheet).getByLabelText("Part 1 amount"), { target: { value: "6000" } });
    fireEvent.change(within(sheet).getByLabelText("Part 2 amount"), { target: { value: "6000" } });
    expect(within(sheet).getByText("Each part goes to a different account.")).toBeTruthy();
    expect((within(sheet).getByRole("button", { name: /^Charge/ }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("puts the ticket on a picked customer's account", async () => {
    await withBread();
    expect((screen.getByRole("button", { name: "On account" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText("Walk-in customer"));
    fireEvent.click(screen.getByText("Okello Peter"));
    expect(screen.getByText("Owes UGX 3,000")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "On account" }));
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    expect(within(sheet).getByText(/After this sale/).textContent).toBe("Already owes UGX 3,000. After this sale: UGX 15,000.");
    fireEvent.click(within(sheet).getByRole("button", { name: "Put UGX 12,000 on Okello" }));
    await flush();
    expect(charges()).toEqual([
      {
        lines: [{ product_id: "bread", qty: 3, unit_price_minor: null, note: null }],
        money_location_id: "cash",
        customer_id: "c1",
        customer_name: "Okello Peter",
        tendered_minor: null,
        payments: null,
        on_account: true,
        payment_ref: null,
      },
    ]);
    expect(screen.getByText("ON ACCOUNT")).toBeTruthy();
  });

  it("shows a charge error in the sheet and lets the cashier try again", async () => {
    await withBread();
    fake.fail("charge", "Not enough Bread in stock");
    fireEvent.click(screen.getByRole("button", { name: "MTN MoMo" }));
    const sheet = await screen.findByRole("dialog", { name: "Payment" });
    fireEvent.click(within(sheet).getByRole("button", { name: "Charge UGX 12,000" }));
    await flush();
    expect(within(sheet).getByRole("alert").textContent).toBe("Not enough Bread in stock");
    expect((within(sheet).getByRole("button", { name: "Charge UGX 12,000" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("charges once when the phone payment reports paid, even if the cashier confirms too", async () => {
    const paid: PaymentRequest = { payment_ref: "pr-9", status: "paid", payer_phone_masked: "077****456", correspondent_label: "MTN", failure_reason: null };
    const api: MobileMoneyApi = {
      channels: async () => ({ configured: true, channels: [{ is_enabled: true, money_location_id: "momo", correspondent: "MTN_UG", correspondent_label: "MTN" }] }),
      request: async () => paid,
      status: async () => paid,
      cancel: async () => null,
    };
    setUp();
    let release: (sale: LocalSale) => void = () => undefined;
    fake.handle("charge", (args) => new Promise<LocalSale>((r) => (release = () => r(saleFor((args as { request: ChargeRequest }).request)))));
    await mount({ mobileMoney: api });
    scan("BRD-1");
    fireEvent.click(screen.getByRole("button", { name: "MTN MoMo" }));
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    await flush();
    fireEvent.change(within(sheet).getByLabelText("Phone"), { target: { value: "0772 123456" } });
    fireEvent.click(within(sheet).getByRole("button", { name: "Request UGX 4,000" }));
    await flush();
    fireEvent.click(within(sheet).getByRole("button", { name: "Recording…" }));
    release(saleFor(charges()[0]!));
    await flush();
    expect(charges()).toHaveLength(1);
    expect(charges()[0]).toMatchObject({ money_location_id: "momo", payment_ref: "pr-9", tendered_minor: null });
  });
});

describe("phone payment requests", () => {
  it("offers Try again after an expired request and asks again from the form", async () => {
    const expired: PaymentRequest = { payment_ref: "pr-1", status: "expired", payer_phone_masked: null, correspondent_label: "MTN", failure_reason: null };
    const sent: unknown[] = [];
    const api: MobileMoneyApi = {
      channels: async () => ({ configured: true, channels: [{ is_enabled: true, money_location_id: "momo", correspondent: "MTN_UG", correspondent_label: "MTN" }] }),
      request: async (body) => {
        sent.push(body);
        return expired;
      },
      status: async () => expired,
      cancel: async () => null,
    };
    setUp();
    await mount({ mobileMoney: api });
    scan("BRD-1");
    fireEvent.click(screen.getByText("Walk-in customer"));
    fireEvent.click(screen.getByText("Okello Peter"));
    fireEvent.click(screen.getByRole("button", { name: "MTN MoMo" }));
    await flush();
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    expect((within(sheet).getByLabelText("Phone") as HTMLInputElement).value).toBe("0772 123456");
    fireEvent.click(within(sheet).getByRole("button", { name: "Request UGX 4,000" }));
    await flush();
    expect(sent).toEqual([{ amount_minor: 4000, correspondent: "MTN_UG", payer_phone: "0772 123456" }]);
    expect(within(sheet).getByText("The request expired.")).toBeTruthy();
    fireEvent.click(within(sheet).getByRole("button", { name: "Try again" }));
    expect(within(sheet).getByRole("button", { name: "Request UGX 4,000" })).toBeTruthy();
    expect(charges()).toEqual([]);
  });

  it.each([
    [{ configured: false, channels: [] }, "Mobile-money requests aren't set up for this business yet (Settings → Payments)."],
    [{ configured: true, channels: [] }, "No mobile-money network is linked to MTN MoMo yet. Link one under Settings → Payments to ask phones for payment."],
  ])("says why it cannot ask a phone (%#)", async (answer, text) => {
    const api: MobileMoneyApi = { channels: async () => answer, request: async () => { throw new Error("unused"); }, status: async () => { throw new Error("unused"); }, cancel: async () => null };
    setUp();
    await mount({ mobileMoney: api });
    scan("BRD-1");
    fireEvent.click(screen.getByRole("button", { name: "MTN MoMo" }));
    await flush();
    expect(screen.getByText(text)).toBeTruthy();
  });
});

describe("after the sale", () => {
  it("auto prints with the drawer for cash, and a typed key closes the panel into the next search", async () => {
    setUp({ device_setting_get: { target: { kind: "network", address: "127.0.0.1:9100" }, auto_print: true, kick_drawer: true } });
    await mount();
    scan("BRD-1");
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    // The panel's key guard reads the clock: hold it still, so a slow machine
    // cannot age the panel past its guard before the first key.
    const opened = performance.now();
    let clock = opened;
    const now = vi.spyOn(performance, "now").mockImplementation(() => clock);
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 4,000" }));
    await flush();
    expect(fake.callsOf("print_sale")).toEqual([{ clientRef: "ref-1", printedAt: expect.stringContaining("2026"), openDrawer: true }]);
    expect(screen.getByRole("button", { name: "Print again" })).toBeTruthy();
    fireEvent.keyDown(window, { key: "7" });
    expect(screen.getByRole("dialog", { name: "Sale done" })).toBeTruthy();
    clock = opened + 260;
    fireEvent.keyDown(window, { key: "7" });
    now.mockRestore();
    expect(screen.queryByRole("dialog", { name: "Sale done" })).toBeNull();
    expect(searchBox().value).toBe("7");
  });

  it("shows a print failure in the flash without undoing the sale", async () => {
    setUp({ device_setting_get: { target: { kind: "network" }, auto_print: true, kick_drawer: false } });
    fake.fail("print_sale", "printer offline");
    await mount();
    scan("BRD-1");
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 4,000" }));
    await flush();
    expect(flashText()).toBe("Didn't print: printer offline");
    expect(screen.getByRole("dialog", { name: "Sale done" })).toBeTruthy();
  });
});

describe("a charge under way", () => {
  // `charge` answers only when the test lets it, as a store waiting for its lock does.
  function slowCharge() {
    const waiting: (() => void)[] = [];
    fake.handle("charge", (args) => new Promise<LocalSale>((r) => waiting.push(() => r(saleFor((args as { request: ChargeRequest }).request)))));
    return () => waiting.splice(0).forEach((answer) => answer());
  }

  it("keeps the sheet open and ignores Escape, Back, the backdrop, F8, F12 and another Enter until it answers", async () => {
    setUp({ hold_save: "h1" });
    const answer = slowCharge();
    await mount();
    scan("BRD-1");
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 4,000" }));
    await flush();
    const sheet = screen.getByRole("dialog", { name: "Payment" });
    expect(within(sheet).getByRole("button", { name: "Recording…" })).toBeTruthy();

    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(within(sheet).getByRole("button", { name: "Back" }));
    fireEvent.mouseDown(document.querySelector(".till-backdrop")!);
    fireEvent.keyDown(window, { key: "F8" });
    fireEvent.keyDown(window, { key: "F12" });
    await flush();
    fireEvent.keyDown(screen.getByLabelText("Cash handed over"), { key: "Enter" });
    await flush();
    expect(screen.getByRole("dialog", { name: "Payment" })).toBe(sheet);
    expect(fake.callsOf("hold_save")).toEqual([]);
    expect(charges()).toHaveLength(1);

    answer();
    await flush();
    expect(screen.getByRole("dialog", { name: "Sale done" })).toBeTruthy();
    expect(screen.queryByRole("dialog", { name: "Payment" })).toBeNull();
    expect(charges()).toHaveLength(1);
    expect(ticketLines()).toEqual([]);
  });

  it("keeps what a phone added meanwhile for the next sale, and a phone's undo takes back only from that", async () => {
    setUp();
    const answer = slowCharge();
    const lent: TillPhoneOps[] = [];
    await mount({ lendToPhones: (ops) => (lent.push(ops), () => undefined) });
    const phone = lent[0]!;
    scan("BRD-1");
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 4,000" }));
    await flush();

    expect(phone.sell({ barcode: "BRD-1", qty: 2, by: "Pixel" })).toEqual({ ok: true, message: "Added 2 × Bread" });
    expect(phone.sell({ barcode: "6001234", qty: 1, by: "Pixel" })).toEqual({ ok: true, message: "Added 1 × Fresh milk" });
    expect(phone.undo({ barcode: "BRD-1", qty: 5, by: "Pixel" })).toEqual({ ok: true, message: "Took back 2 × Bread" });
    // The one Bread left is the one being charged.
    expect(phone.undo({ barcode: "BRD-1", qty: 1, by: "Pixel" })).toEqual({ ok: false, message: "It's no longer on the ticket" });
    expect(phone.sell({ barcode: "BRD-1", qty: 1, by: "Pixel" }).ok).toBe(true);
    await flush();
    // The sheet still asks for what is being charged.
    expect(within(screen.getByRole("dialog", { name: "Payment" })).getByText("UGX 4,000")).toBeTruthy();

    answer();
    await flush();
    expect(charges().map((r) => r.lines)).toEqual([[{ product_id: "bread", qty: 1, unit_price_minor: null, note: null }]]);
    fireEvent.click(screen.getByRole("button", { name: "Next sale ▸" }));
    expect(ticketLines()).toEqual([expect.stringMatching(/^1Bread.*via Pixel/), expect.stringMatching(/^1Fresh milk.*via Pixel/)]);
    expect(phone.ticket()).toMatchObject({ items: 2, total_minor: 6500 });
  });
});

describe("discounts, the line editor and the address", () => {
  it("a 10% ticket discount takes 1,005 to 905, and a line with its own price keeps it", async () => {
    setUp({ products: [...products, product({ id: "oil", name: "Oil", price_minor: 1005 })] });
    await mount();
    scan("oil");
    scan("BRD-1");
    fireEvent.click(document.querySelectorAll(".till-line")[1]!);
    fireEvent.change(screen.getByLabelText("Price"), { target: { value: "3,500" } });
    fireEvent.keyDown(screen.getByLabelText("Price"), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Discount" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "10%" }));
    expect(screen.getByText("− UGX 600")).toBeTruthy();
    expect(screen.getByTestId("ticket-total").textContent).toBe("4,405");
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 4,400" }));
    await flush();
    expect(charges()[0]!.lines).toEqual([
      { product_id: "oil", qty: 1, unit_price_minor: 905, note: null },
      { product_id: "bread", qty: 1, unit_price_minor: 3500, note: null },
    ]);
  });

  it("adds the product named by ?add= once the catalog is in, and the address becomes /till", async () => {
    window.history.replaceState(null, "", "/till?add=bread");
    setUp();
    await mount();
    expect(ticketLines()).toEqual([expect.stringContaining("Bread")]);
    expect(window.location.pathname + window.location.search).toBe("/till");
  });

  it("shares the receipt on WhatsApp to the customer's number", async () => {
    setUp({ "shell:open": null });
    await mount();
    scan("BRD-1");
    fireEvent.click(screen.getByText("Walk-in customer"));
    fireEvent.click(screen.getByText("Okello Peter"));
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 4,000" }));
    await flush();
    const share = screen.getByRole("button", { name: "WhatsApp" });
    expect(share.title).toBe("To 0772 123456");
    fireEvent.click(share);
    await flush();
    const path = (fake.callsOf("shell:open")[0] as { path: string }).path;
    expect(path).toMatch(/^https:\/\/wa\.me\/256772123456\?text=/);
    expect(decodeURIComponent(path.split("text=")[1]!)).toContain("*Duka*");
  });
});

describe("holds", () => {
  it("holds the ticket with F8 and resumes a held one after holding the current", async () => {
    const held = { id: "h1", label: "Okello Peter", customer_name: "Okello Peter", lines: [{ product_id: "bread", qty: 2 }, { product_id: "gone", qty: 1 }], total_minor: 8000, currency: "UGX", created_at: "2026-01-05T10:00:00Z" };
    setUp({ holds: [held], hold_take: held, hold_save: "h2" });
    await mount();
    scan("6001234");
    fireEvent.keyDown(window, { key: "F8" });
    await flush();
    expect(fake.callsOf("hold_save")).toEqual([{ label: "", customerName: null, lines: [{ product_id: "milk", qty: 1, unit_price_minor: null, note: null }] }]);
    expect(flashText()).toBe("Ticket held. It's under Held.");
    expect(ticketLines()).toEqual([]);
    fireEvent.click(screen.getByRole("tab", { name: "Held · 1" }));
    fireEvent.click(screen.getByRole("button", { name: "Resume" }));
    await flush();
    expect(fake.callsOf("hold_take")).toEqual([{ id: "h1" }]);
    expect(ticketLines()).toEqual([expect.stringContaining("2Bread")]);
    expect(screen.getByText("Okello Peter")).toBeTruthy();
    expect(flashText()).toBe("Some items on that ticket are no longer in the catalog.");
  });
});

describe("the customer display and phones", () => {
  const displayStates = () => fake.emitted.filter((e) => e.target === "display" && e.event === "display:state").map((e) => e.payload);

  it("sends the display a state after every ticket change and the paid state after the charge", async () => {
    setUp();
    await mount();
    fake.clear();
    scan("BRD-1");
    scan("6001234");
    fireEvent.keyDown(searchBox(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "Charge UGX 6,500" }));
    await flush();
    const kinds = displayStates().map((s) => (s as { kind: string }).kind);
    expect(kinds).toEqual(["ticket", "ticket", "paid"]);
    expect(displayStates()[1]).toMatchObject({ total: "UGX 6,500", items: 2, lines: [{ name: "Bread", qty: "1 ×", total: "4,000" }, { name: "Fresh milk", qty: "1 ×", total: "2,500" }] });
  });

  it.each([
    [[{ name: "A", position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 }], { decorations: true }, false],
    [
      [
        { name: "A", position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 },
        { name: "B", position: { x: 3840, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 2 },
      ],
      { decorations: false, x: 1960, y: 40 },
      true,
    ],
  ])("opens the display window from the toggle (%#)", async (monitors, placed, fullscreen) => {
    setUp({ "window:available_monitors": monitors, "window:primary_monitor": monitors[0], "window:create": null, "window:set_fullscreen": null });
    await mount();
    const windows = ["main"];
    fake.handle("window:get_all_windows", () => windows);
    fake.handle("window:create", () => void windows.push("display"));
    fireEvent.click(screen.getByRole("button", { name: "Customer screen" }));
    await flush();
    expect(fake.callsOf("window:create")).toEqual([
      { label: "display", url: "/display", title: "VEK Desktop · customer display", width: 1024, height: 640, backgroundColor: "#0b2622", ...placed },
    ]);
    expect(fake.callsOf("window:set_fullscreen")).toEqual(fullscreen ? [{ label: "display", value: true }] : []);
    expect(screen.getByRole("button", { name: "Customer screen on" })).toBeTruthy();
  });

  it("closes the display from the toggle when it is already open", async () => {
    const windows = ["main", "display"];
    setUp({ "window:close": null });
    fake.handle("window:get_all_windows", () => windows);
    fake.handle("window:close", () => void windows.pop());
    await mount();
    fireEvent.click(screen.getByRole("button", { name: "Customer screen on" }));
    await flush();
    expect(fake.callsOf("window:close")).toEqual([{ label: "display" }]);
    expect(screen.getByRole("button", { name: "Customer screen" })).toBeTruthy();
  });

  it("lends sell, undo and ticket to phones while mounted", async () => {
    setUp();
    const lent: TillPhoneOps[] = [];
    let withdrawn = 0;
    const lendToPhones = (ops: TillPhoneOps) => {
      lent.push(ops);
      return () => void withdrawn++;
    };
    await mount({ lendToPhones });
    expect(lent).toHaveLength(1);
    const ops = lent[0]!;
    expect(ops.sell({ barcode: "6001234", qty: 2, by: "Pixel" })).toEqual({ ok: true, message: "Added 2 × Fresh milk" });
    await flush();
    expect(ticketLines()).toEqual([expect.stringContaining("via Pixel")]);
    expect(ops.ticket()).toMatchObject({ items: 2, total_minor: 5000, currency: "UGX" });
    expect(ops.undo({ barcode: "6001234", qty: 1, by: "Pixel" })).toEqual({ ok: true, message: "Took back 1 × Fresh milk" });
    expect(ops.sell({ barcode: "nope", qty: 1, by: "Pixel" }).message).toBe("Not in this till's catalogue");
    expect(withdrawn).toBe(0);
    cleanup();
    expect(withdrawn).toBe(1);
  });
});

describe("before the first sync", () => {
  it("shows the first-sync screen with the error and a retry", async () => {
    setUp({ session: { ...session, catalog_ready: false, last_sync_error: "connection refused" }, sync_now: null });
    render(
      <SessionProvider>
        <TillScreen />
      </SessionProvider>,
    );
    await screen.findByText("First sync");
    expect(screen.getByText("The server can't be reached yet (connection refused). The till opens as soon as the catalog has arrived once.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Try now" }));
    expect(fake.callsOf("sync_now")).toHaveLength(1);
  });
});

describe("reloads after a sale", () => {
  it("asks for the catalog by version: a queued count or a sync that changed nothing moves no list, a sale moves its row", async () => {
    setUp();
    let version = "v1";
    let changed: unknown[] | null = null;
    let whole = 0;
    fake.handle("products", (args) => {
      if (args.version !== version) {
        whole++;
        return { version, products };
      }
      return changed ? { version: (version = "v2"), changed } : { version, unchanged: true };
    });
    await mount();
    const asked = () => fake.callsOf("products").length;
    const reloads = async (view: typeof session) => {
      const before = asked();
      act(() => fake.fire("session", view));
      await vi.waitFor(() => expect(asked()).toBeGreaterThan(before));
      await flush();
    };
    const holdsBefore = fake.callsOf("holds").length;
    await reloads({ ...session, queue: { queued: 1, failed: 0, oldest_queued_at: null } });
    await reloads({ ...session, last_sync_at: "2026-01-05T11:04:00Z", queue: { queued: 0, failed: 0, oldest_queued_at: null } });
    expect(whole).toBe(1);
    expect(fake.callsOf("products").slice(1)).toEqual([{ version: "v1" }, { version: "v1" }]);
    // Held tickets change only by the till and the phones, which ask themselves.
    expect(fake.callsOf("holds")).toHaveLength(holdsBefore);

    // A sale left one milk: the row alone comes, and the till counts with it.
    changed = [{ ...products[0], available_qty: 1 }];
    await reloads({ ...session, queue: { queued: 1, failed: 0, oldest_queued_at: null } });
    expect(whole).toBe(1);
    scan("6001234");
    scan("6001234");
    expect(ticketLines()).toEqual([expect.stringContaining("1Fresh milk")]);
    expect(flashText()).toBe("Fresh milk is out of stock.");
  });
});
