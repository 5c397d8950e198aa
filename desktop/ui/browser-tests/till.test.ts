// The till screen in Chromium over the fake bridge with a 20,000-product
// catalog: each road ends with the exact `charge` request the page sent.

import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";

import { fakeIpcScript } from "../src/platform/fake-ipc";
import { catalogProduct, tillSession } from "../src/till/test-fixtures";
import { axeViolations, expectNoViolations } from "./support/axe";
import { openInterface, type OpenedInterface } from "./support/harness";
import { serveTestPage, type ServedTestPage } from "./support/test-page";

const CATALOG = 20_000;

const products = Array.from({ length: CATALOG }, (_, i) => catalogProduct(i));
products[7] = catalogProduct(7, { name: "Fresh milk 500ml", price_minor: 2500 });
products[8] = catalogProduct(8, { name: "Sugar loose", price_minor: 4000, unit: "kg", unit_scale: 1000 });
products[9] = catalogProduct(9, { name: "Bread", price_minor: 4000 });

const fixture = {
  session: tillSession,
  products,
  money_locations: [
    { id: "cash", type: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 0 },
    { id: "momo", type: "mobile_money", label: "MTN MoMo", currency: "UGX", balance_minor: 0 },
  ],
  customers: [{ id: "c1", name: "Okello Peter", phone: "0772 123456", credit_balance_minor: 0 }],
  device_setting_get: null,
  cash_rounding: 50,
  holds: [],
  recent_sales: [],
  "window:get_all_windows": ["main"],
};

let site: ServedTestPage;
let opened: OpenedInterface | null = null;

beforeAll(async () => {
  site = await serveTestPage(new URL("./till-page", import.meta.url));
});

afterAll(async () => {
  await site?.close();
});

afterEach(async () => {
  await opened?.close();
  opened = null;
});

// The charge answers a queued sale for whatever it was asked.
function answerCharges() {
  const fake = (window as unknown as { __VEK_FAKE__: { handle(cmd: string, fn: (args: { request: Record<string, unknown> }) => unknown): void } }).__VEK_FAKE__;
  fake.handle("charge", ({ request }) => ({
    client_ref: "ref-1",
    provisional_no: "P-0001",
    receipt_no: null,
    status: "queued",
    error: null,
    money_location_id: request.money_location_id,
    money_location_label: request.on_account ? "On account · Okello Peter" : "Cash drawer",
    customer_name: request.customer_name,
    currency: "UGX",
    total_minor: 1000,
    tendered_minor: request.tendered_minor,
    change_minor: null,
    lines: [],
    fiscal: null,
    created_at: new Date().toISOString(),
    transaction_id: null,
    returned_at: null,
    return_reason: null,
    rounding_minor: 0,
  }));
}

async function openTill(): Promise<Page> {
  opened = await openInterface({ site: site.url, path: "/till", fixture, initScripts: [fakeIpcScript({ label: "main" })] });
  const page = opened.page;
  await page.getByText("Item 00000").first().waitFor();
  await page.evaluate(answerCharges);
  return page;
}

const search = (page: Page) => page.getByLabel("Search or scan");

async function scan(page: Page, text: string) {
  await search(page).fill(text);
  await search(page).press("Enter");
}

function charges(page: Page) {
  return page.evaluate(() =>
    (window as unknown as { __VEK_FAKE__: { callsOf(c: string): unknown[] } }).__VEK_FAKE__.callsOf("charge"),
  );
}

function displayStates(page: Page) {
  return page.evaluate(() =>
    (window as unknown as { __VEK_FAKE__: { emitted: { target: string | null; event: string; payload: unknown }[] } }).__VEK_FAKE__.emitted
      .filter((e) => e.target === "display" && e.event === "display:state")
      .map((e) => e.payload as { kind: string; items?: number; total?: string }),
  );
}

const line = (product_id: string, qty: number) => ({ product_id, qty, unit_price_minor: null, note: null });
// The `charge` request of a sale: a walk-in customer paying in one account unless a case says otherwise.
const charge = (request: Record<string, unknown>) => ({
  request: {
    customer_id: null,
    customer_name: null,
    tendered_minor: null,
    payments: null,
    on_account: false,
    payment_ref: null,
    ...request,
  },
});

describe("the till with a 20,000-product catalog", () => {
  it("sells a scanned barcode for cash with the rounded due, and the display follows each change", async () => {
    const page = await openTill();
    const before = (await displayStates(page)).length;
    await scan(page, "6000000000007");
    await scan(page, "6000000000009");
    expectNoViolations(await axeViolations(page), expect);
    const states = (await displayStates(page)).slice(before);
    expect(states.map((s) => [s.kind, s.items, s.total])).toEqual([
      ["ticket", 1, "UGX 2,500"],
      ["ticket", 2, "UGX 6,500"],
    ]);
    await search(page).press("Enter");
    await page.getByLabel("Cash handed over").fill("10000");
    await page.getByLabel("Cash handed over").press("Enter");
    await page.getByRole("dialog", { name: "Sale done" }).waitFor();
    expectNoViolations(await axeViolations(page), expect);
    expect(await charges(page)).toEqual([charge({
      lines: [line("p00007", 1), line("p00009", 1)],
      money_location_id: "cash",
      tendered_minor: 10000,
    })]);
    expect((await displayStates(page)).at(-1)?.kind).toBe("paid");
    // Two axe-core runs (seconds each on a loaded machine) on top of the first
    // till opened with the whole catalog.
  }, 60_000);

  it("sells twelve with a 12x prefix on a mobile-money account", async () => {
    const page = await openTill();
    await scan(page, "12x 6000000000007");
    await expect.poll(() => page.getByTestId("ticket-total").textContent()).toBe("30,000");
    await page.getByRole("button", { name: "MTN MoMo" }).click();
    await page.getByRole("button", { name: "Charge UGX 30,000" }).click();
    await page.getByRole("dialog", { name: "Sale done" }).waitFor();
    expect(await charges(page)).toEqual([charge({
      lines: [line("p00007", 12)],
      money_location_id: "momo",
    })]);
  });

  it("weighs a loose item typed with a comma", async () => {
    const page = await openTill();
    await scan(page, "6000000000008");
    const dialog = page.getByRole("dialog", { name: "Sold by the kg" });
    await dialog.getByLabel("Weight in kg").fill("0,333");
    await expect.poll(() => dialog.getByText("1,332").count()).toBe(1);
    await dialog.getByLabel("Weight in kg").press("Enter");
    await search(page).press("Enter");
    await page.getByRole("button", { name: "Charge UGX 1,350" }).click();
    await page.getByRole("dialog", { name: "Sale done" }).waitFor();
    expect(await charges(page)).toEqual([charge({
      lines: [line("p00008", 333)],
      money_location_id: "cash",
    })]);
  });

  it("splits a payment between cash and mobile money", async () => {
    const page = await openTill();
    await scan(page, "3*bread");
    await page.getByRole("button", { name: "Split" }).click();
    await page.getByLabel("Part 1 amount").fill("5000");
    await page.getByRole("button", { name: "Fill the rest" }).click();
    await page.getByLabel("Cash handed over for the cash part").fill("6000");
    await page.getByText("Change: UGX 1,000").waitFor();
    await page.getByRole("button", { name: "Charge UGX 12,000 in 2 parts" }).click();
    await page.getByRole("dialog", { name: "Sale done" }).waitFor();
    expect(await charges(page)).toEqual([charge({
      lines: [line("p00009", 3)],
      money_location_id: "cash",
      tendered_minor: 6000,
      payments: [
        { money_location_id: "cash", amount_minor: 5000 },
        { money_location_id: "momo", amount_minor: 7000 },
      ],
    })]);
  });

  it("puts a sale on a customer's account, with one sale for a double Enter", async () => {
    const page = await openTill();
    await scan(page, "SKU-9");
    await page.getByText("Walk-in customer").click();
    await page.getByLabel("Name or phone…").fill("okello");
    await page.getByRole("option", { name: /Okello Peter/ }).click();
    await page.getByRole("button", { name: "On account" }).click();
    const put = page.getByRole("button", { name: "Put UGX 4,000 on Okello" });
    await put.focus();
    await page.keyboard.press("Enter");
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: "Sale done" }).waitFor();
    expect(await charges(page)).toEqual([charge({
      lines: [line("p00009", 1)],
      money_location_id: "cash",
      customer_id: "c1",
      customer_name: "Okello Peter",
      on_account: true,
    })]);
  });
});

describe("a slow charge", () => {
  // `charge` answers only when the test calls `__answerCharges()`, as a store
  // waiting for its lock does.
  function chargeSlowly() {
    const w = window as unknown as {
      __VEK_FAKE__: { handle(cmd: string, fn: (args: { request: Record<string, unknown> }) => unknown): void };
      __answerCharges?: () => void;
    };
    const waiting: (() => void)[] = [];
    w.__answerCharges = () => waiting.splice(0).forEach((answer) => answer());
    w.__VEK_FAKE__.handle("charge", ({ request }) =>
      new Promise((resolve) =>
        waiting.push(() =>
          resolve({
            client_ref: "ref-1",
            provisional_no: "P-0001",
            receipt_no: null,
            status: "queued",
            error: null,
            money_location_id: request.money_location_id,
            money_location_label: "Cash drawer",
            customer_name: null,
            currency: "UGX",
            total_minor: 4000,
            tendered_minor: request.tendered_minor,
            change_minor: null,
            lines: [],
            fiscal: null,
            created_at: new Date().toISOString(),
            transaction_id: null,
            returned_at: null,
            return_reason: null,
            rounding_minor: 0,
          }),
        ),
      ),
    );
  }

  async function chargeBread(page: Page) {
    await page.evaluate(chargeSlowly);
    await scan(page, "6000000000009");
    await search(page).press("Enter");
    await page.getByLabel("Cash handed over").press("Enter");
    await page.getByRole("button", { name: "Recording…" }).waitFor();
    // The charge has reached the bridge before anything else happens.
    await expect.poll(async () => (await charges(page)).length).toBe(1);
  }

  const answerCharges = (page: Page) => page.evaluate(() => (window as unknown as { __answerCharges(): void }).__answerCharges());

  it("records one sale when the cashier presses Escape, F8, F12 and Enter while it runs", async () => {
    const page = await openTill();
    await chargeBread(page);
    await page.keyboard.press("Escape");
    await page.keyboard.press("F8");
    await page.keyboard.press("F12");
    await page.getByLabel("Cash handed over").press("Enter");
    // Each key has been handled once the page answers an evaluate after it.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(null))));
    expect(await page.getByRole("dialog", { name: "Payment" }).count()).toBe(1);
    await answerCharges(page);
    await page.getByRole("dialog", { name: "Sale done" }).waitFor();
    expect(await page.getByRole("dialog", { name: "Payment" }).count()).toBe(0);
    expect(await charges(page)).toEqual([charge({ lines: [line("p00009", 1)], money_location_id: "cash" })]);
    const holdSaves = await page.evaluate(() =>
      (window as unknown as { __VEK_FAKE__: { callsOf(c: string): unknown[] } }).__VEK_FAKE__.callsOf("hold_save"),
    );
    expect(holdSaves).toEqual([]);
  });

  it("keeps a phone's scan that arrives while it runs on the next ticket", async () => {
    const page = await openTill();
    await chargeBread(page);
    const answer = await page.evaluate(() => window.__phones!.sell({ barcode: "6000000000007", qty: 1, by: "Pixel" }));
    expect(answer).toEqual({ ok: true, message: "Added 1 × Fresh milk 500ml" });
    await answerCharges(page);
    await page.getByRole("button", { name: "Next sale ▸" }).click();
    await expect.poll(() => page.locator(".till-line").allTextContents()).toEqual([expect.stringMatching(/^1Fresh milk 500ml.*via Pixel/)]);
    expect(await charges(page)).toEqual([charge({ lines: [line("p00009", 1)], money_location_id: "cash" })]);
  });
});

describe("the customer display page", () => {
  it("shows the ticket it is sent and then the paid state", async () => {
    opened = await openInterface({ site: site.url, path: "/display", initScripts: [fakeIpcScript({ label: "display" })] });
    const page = opened.page;
    await page.getByText("Karibu").waitFor();
    const fire = (payload: unknown) =>
      page.evaluate((p) => (window as unknown as { __VEK_FAKE__: { fire(e: string, p: unknown): void } }).__VEK_FAKE__.fire("display:state", p), payload);
    await fire({ kind: "ticket", business: "Duka", currency: "UGX", items: 2, total: "UGX 6,500", lines: [{ name: "Bread", qty: "1 ×", total: "4,000" }, { name: "Fresh milk", qty: "1 ×", total: "2,500" }] });
    await page.getByText("To pay · 2 items").waitFor();
    expectNoViolations(await axeViolations(page), expect);
    await fire({ kind: "paid", business: "Duka", total: "UGX 6,500", method: "Cash drawer", change: "UGX 3,500" });
    await page.getByText("PAID").waitFor();
    expect(await page.getByText("Your change").count()).toBe(1);
    expectNoViolations(await axeViolations(page), expect);
  });
});

describe("printables in the browser", () => {
  it("a receipt and an A4 document parse, keep hostile text as text, and the QR reads back as the address", async () => {
    opened = await openInterface({ site: site.url, path: "/printables", fixture, initScripts: [fakeIpcScript({ label: "main" })] });
    const page = opened.page;
    const result = await page.evaluate(async () => {
      const p = window.__printables!;
      const hostile = `<img src=x onerror="window.__hit=1">`;
      const receipt = p.receipt(
        {
          receipt_number: "RCT-0091",
          occurred_at: "2026-01-05T11:03:00Z",
          customer_name: hostile,
          currency: "UGX",
          total_minor: 12000,
          lines: [{ name: hostile, qty: 3, unit_price_minor: 4000, line_total_minor: 12000 }],
          fiscal: null,
        },
        { name: "Duka & Sons" },
        { tenderedMinor: 20000, changeMinor: 8000 },
        "https://shop.example.test",
      );
      const doc = p.document({
        title: "Invoice INV-7",
        heading: "Invoice",
        number: "INV-7",
        columns: [{ label: "Item" }, { label: "Amount", align: "right" }],
        rows: [],
        business: { name: hostile, branding: { logo_url: `x" onerror="window.__hit=2` } },
      });
      const r = new DOMParser().parseFromString(receipt, "text/html");
      const d = new DOMParser().parseFromString(doc, "text/html");
      const svg = r.querySelector("svg")!.outerHTML;
      const svgDoc = new DOMParser().parseFromString(svg, "image/svg+xml");
      return {
        receiptTitle: r.title,
        receiptImgs: r.querySelectorAll("img").length,
        receiptText: r.body.textContent,
        svgError: svgDoc.querySelector("parsererror") !== null,
        qr: await p.decodeQrSvg(svg),
        docTitle: d.title,
        docImgs: Array.from(d.querySelectorAll("img")).map((i) => i.getAttribute("src")),
        docOnerror: d.querySelectorAll("[onerror]").length,
        docEmpty: d.body.textContent?.includes("Nothing in this period."),
      };
    });
    expect(result).toMatchObject({
      receiptTitle: "Receipt RCT-0091",
      receiptImgs: 0,
      svgError: false,
      qr: "https://shop.example.test/r/RCT-0091",
      docTitle: "Invoice INV-7",
      docImgs: [`x" onerror="window.__hit=2`],
      docOnerror: 0,
      docEmpty: true,
    });
    expect(result.receiptText).toContain(`<img src=x onerror="window.__hit=1">`);
    expect(result.receiptText).toContain("Duka & Sons");
  });
});
