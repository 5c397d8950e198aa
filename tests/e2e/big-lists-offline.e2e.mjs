// End-to-end roads of the long lists opened from the kept copy in the real
// app: the bills page draws a screenful of 300 bills first and the rest as
// the list is scrolled to its end, in due order; the customers sheet orders
// 1,000 customers by name with numbers by value and finds one by search.
import { assert, equal, quit, test } from "./support.mjs";
import { appAgainst, find, go, signInAndPick, startDemoServer, type } from "./screen.mjs";

const DAY = 86_400_000;
const SUPPLIERS = ["Mukwano Industries", "Bidco", "Kakira Sugar depot", "Kato Hardware", "Nile Breweries"];

function bills(/** @type {string} */ businessId, /** @type {number} */ n, /** @type {number} */ now) {
  return Array.from({ length: n }, (_, i) => {
    const issued = new Date(now - (i % 40) * DAY).toISOString();
    const total = 10_000 + (i % 97) * 1_000;
    return {
      id: `bil-long-${i}`, business_id: businessId, bill_number: `LONG-${String(i).padStart(4, "0")}`, supplier_id: null,
      supplier_name: SUPPLIERS[i % SUPPLIERS.length], supplier_reference: null, issued_at: issued,
      // every bill a day after the one before, the first well past the seed's own
      due_at: new Date(now + (400 + i) * DAY).toISOString(), status: "unpaid", approval_status: "none", currency: "UGX",
      total_minor: total, subtotal_minor: total, vat_minor: 0, amount_paid_minor: 0, credited_minor: 0, withheld_minor: 0,
      wht_rate_pct: null, expense_category_code: "stock", note: null, repeat_id: null, repeat_period: null, voided_at: null,
      void_reason: null, payments: [], payment_schedules: [], lines: [], has_document: false, document_file_name: null,
      approvals: [], history: [], approval_note: null, created_at: issued,
    };
  });
}

// Takes the page away and brings it back, so it opens afresh from the kept copy.
async function reopen(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ path, /** @type {string} */ away) {
  await go(app, "/light");
  await app.waitFor(() => app.exec(`return !document.querySelector(arguments[0])`, [away]), 10000);
  await go(app, path);
}

const BILL_NUMBERS = `return [...document.querySelectorAll('ul[aria-label="Bills"] li.vek-bill-row .vek-bill-number')].map((e) => e.textContent.trim())`;

test("big lists: 300 bills from the kept copy draw a screenful first, the rest as the list is scrolled, in due order", async () => {
  const server = await startDemoServer();
  try {
    const { SHOP_ID } = await import("../../tools/demo-server/dist/src/index.js");
    server.state.bills.bills.push(...bills(SHOP_ID, 300, server.state.now().getTime()));
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/bills");
    await find(app, "//*[contains(@class,'vek-bill-number')][normalize-space(.)='LONG-0000']", 20000);
    const online = /** @type {string[]} */ (await app.exec(BILL_NUMBERS));
    await server.close();

    await reopen(app, "/light/bills", 'ul[aria-label="Bills"]');
    await find(app, "//ul[@aria-label='Bills']/li[contains(@class,'vek-bill-row')]", 15000);
    const first = /** @type {string[]} */ (await app.exec(BILL_NUMBERS));
    equal(first.length, 24, "a screenful of rows drawn at first");
    equal(first, online.slice(0, 24), "the kept copy in the order the server's answer had");

    // scrolled to the end again and again: every open bill comes, in due order
    const all = await app.waitFor(async () => {
      await app.exec(`const rows = document.querySelectorAll('ul[aria-label="Bills"] > li'); rows[rows.length - 1]?.scrollIntoView({ block: "end" });`);
      const shown = /** @type {string[]} */ (await app.exec(BILL_NUMBERS));
      return shown.includes("LONG-0299") ? shown : null;
    }, 20000);
    const long = all.filter((n) => n.startsWith("LONG-"));
    equal(long.length, 300, "all 300 bills drawn by the end");
    equal(long, Array.from({ length: 300 }, (_, i) => `LONG-${String(i).padStart(4, "0")}`), "due soonest first");
    await quit(app);
  } finally {
    await server.close().catch(() => {});
  }
});

const NAMES = `return [...document.querySelectorAll('[role="grid"][aria-label="Customers"] [role="row"]')].map((r) => r.querySelectorAll('[role="gridcell"]')[0]?.textContent.trim()).filter(Boolean)`;

test("big lists: 1,000 customers from the kept copy in name order with numbers by value, and a search finds one", async () => {
  const server = await startDemoServer();
  try {
    const { SHOP_ID } = await import("../../tools/demo-server/dist/src/index.js");
    // "Aaron 1" to "Aaron 1000" sort before every seeded name
    server.state.customers.push(
      ...Array.from({ length: 1000 }, (_, i) => ({
        id: `cus-long-${i}`, business_id: SHOP_ID, name: `Aaron ${1000 - i}`, phone: `+256 772 ${String(200000 + i)}`,
        credit_balance_minor: 0, credit_limit_minor: null, is_active: true,
      })),
    );
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/customers");
    await app.waitFor(() => app.exec(`return /\\b10\\d\\d customers ·/.test(document.body.innerText)`), 20000);
    await server.close();

    await reopen(app, "/light/customers", '[role="grid"][aria-label="Customers"]');
    await find(app, "//*[@role='grid'][@aria-label='Customers']//*[@role='gridcell'][normalize-space(.)='Aaron 1']", 15000);
    const names = /** @type {string[]} */ (await app.exec(NAMES));
    equal(names.slice(0, 12), Array.from({ length: 12 }, (_, i) => `Aaron ${i + 1}`), "numbers by value, not by their digits");
    assert(names.length < 60, `a screenful of rows in the document, not ${names.length}`);

    await type(app, "//input[@aria-label='Search customers']", "aaron 99");
    await app.waitFor(async () => {
      const found = /** @type {string[]} */ (await app.exec(NAMES));
      return found.length === 11 && found[0] === "Aaron 99" && found[1] === "Aaron 990" ? found : null;
    }, 10000);
    await quit(app);
  } finally {
    await server.close().catch(() => {});
  }
});
