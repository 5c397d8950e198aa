// End-to-end cases of the till against the demo server: a ticket rung up by
// scan and quick key, paid in two parts, printed to a loopback receipt printer,
// queued then synced once, with the customer display following; and a scripted
// phone selling into the open till.

import { join } from "node:path";

import { assert, equal, quit, test } from "./support.mjs";
import { ELEMENT, ENTER, appAgainst, button, click, demo, find, labelled, loopbackPrinter, signInAndPick, startDemoServer, type } from "./screen.mjs";

async function clear(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ xpath) {
  await app.post(`/element/${await find(app, xpath)}/clear`);
}

async function openTill(/** @type {import("./webdriver.mjs").App} */ app) {
  await app.exec("window.history.pushState(null, '', '/till'); window.dispatchEvent(new PopStateEvent('popstate'))");
  await find(app, labelled("Search or scan"), 20000);
}

async function invoke(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  assert(r.ok, `${cmd}: ${JSON.stringify(r.error)}`);
  return JSON.parse(r.text);
}

const ticketLines = (/** @type {import("./webdriver.mjs").App} */ app) => app.exec(`return [...document.querySelectorAll(".till-line")].map((el) => el.textContent)`);

// Runs `fn` with the customer display window as the driver's window, then goes back.
async function inDisplay(/** @type {import("./webdriver.mjs").App} */ app, /** @type {any} */ fn) {
  const main = await app.get("/window");
  const handles = await app.waitFor(async () => {
    const list = await app.get("/window/handles");
    return list.length > 1 ? list : null;
  }, 10000);
  const other = handles.find((/** @type {string} */ h) => h !== main);
  await app.post("/window", { handle: other });
  try {
    return await fn();
  } finally {
    await app.post("/window", { handle: main });
  }
}

// Waits, inside the display window, until its text passes `ok`; answers the text.
const displayShows = (/** @type {import("./webdriver.mjs").App} */ app, /** @type {any} */ ok) =>
  inDisplay(app, () =>
    app.waitFor(async () => {
      const text = await app.exec("return document.body.innerText");
      return ok(text) ? text : null;
    }, 10000),
  );

test("till: scan and quick key, split cash and mobile money, auto print, sync once, customer display", async () => {
  const server = await startDemoServer();
  const printer = await loopbackPrinter();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await invoke(app, "device_setting_set", {
      key: "printer",
      value: { target: { kind: "network", host: "127.0.0.1", port: printer.port }, auto_print: true, kick_drawer: false },
    });
    await openTill(app);

    // The sale stays on this till until the server answers again.
    server.faults.set("POST /pos/sales", { kind: "down" });

    const products = await invoke(app, "products");
    const scanned = products.find((/** @type {any} */ p) => p.barcode && p.unit === "each" && p.price_minor % 100 === 0);
    assert(scanned, "a product with a barcode");
    await type(app, labelled("Search or scan"), scanned.barcode + ENTER);
    await app.waitFor(async () => (await ticketLines(app)).length === 1, 5000);

    await clear(app, labelled("Search or scan"));
    // The quick keys come back a frame after the line.
    const quick = await find(app, "//div[contains(@class,'till-quick') and not(contains(@class,'till-hidden'))]//button");
    const quickName = (await app.exec("return arguments[0].textContent", [{ [ELEMENT]: quick }])).replace(/^\d+\s*/, "");
    await app.post(`/element/${quick}/click`);
    await app.waitFor(async () => (await ticketLines(app)).some((/** @type {string} */ l) => l.includes(quickName)), 5000);
    const lines = await ticketLines(app);
    assert(lines.some((/** @type {string} */ l) => l.includes(scanned.name)), `the scanned line: ${lines}`);

    await click(app, button("Customer screen"));
    await find(app, button("Customer screen on"));
    await displayShows(app, (/** @type {string} */ text) => text.includes(scanned.name) && text.includes(quickName));

    // Split: the first part in cash, the rest on mobile money.
    await click(app, button("Split"));
    const sheet = "//*[@role='dialog' and @aria-label='Payment']";
    await type(app, `${sheet}${labelled("Part 1 amount")}`, "1000");
    await click(app, `${sheet}${button("Fill the rest")}`);
    await type(app, `${sheet}//input[@id='till-split-cash']`, "2000");
    await click(app, `${sheet}//button[starts-with(normalize-space(.), 'Charge ')]`);

    const bytes = await app.waitFor(async () => (printer.bytes().length > 0 ? printer.bytes() : null), 15000);
    assert(bytes[0] === 0x1b && bytes[1] === 0x40, "the receipt starts by resetting the printer");

    const paid = await displayShows(app, (/** @type {string} */ text) => text.includes("PAID"));
    assert(paid.includes("Your change"), `the paid state shows the change: ${paid}`);

    await app.exec("window.history.pushState(null, '', '/till/receipts'); window.dispatchEvent(new PopStateEvent('popstate'))");
    await find(app, "//*[normalize-space(.)='Waiting to sync']", 15000);
    equal(server.state.sales.length, 0, "sales on the server while it is down");

    server.faults.clear();
    await invoke(app, "sync_now");
    await app.waitFor(() => server.state.sales.length > 0, 20000);
    await find(app, "//*[normalize-space(.)='In the books']", 20000);
    const sale = server.state.sales[0];
    equal(server.state.sales.length, 1, "sales on the server");
    equal(sale.payments.map((p) => p.money_location_id).sort(), ["loc-kla-cash", "loc-kla-momo"].sort(), "the two parts");

    await openTill(app);
    await click(app, button("Customer screen on"));
    await find(app, button("Customer screen"));
    await app.waitFor(async () => (await app.get("/window/handles")).length === 1, 10000);

    // A weighed cash sale: the cash due rounds to the shop's 50.
    const loose = products.find((/** @type {any} */ p) => p.barcode && p.unit === "kg");
    await type(app, labelled("Search or scan"), loose.barcode + ENTER);
    await type(app, labelled("Weight in kg"), "0.333");
    await click(app, button("Add to the ticket"));
    await app.waitFor(async () => (await ticketLines(app)).some((/** @type {string} */ l) => l.includes(loose.name)), 5000);
    await type(app, labelled("Search or scan"), ENTER);
    await type(app, `${sheet}//input[@id='till-cash']`, "2000" + ENTER);
    await app.post("/actions", {
      actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: ENTER }, { type: "keyUp", value: ENTER }] }],
    });
    const done = await find(app, "//*[@role='dialog' and @aria-label='Sale done']", 10000);
    const doneText = await app.exec("return arguments[0].innerText", [{ [ELEMENT]: done }]);
    await invoke(app, "sync_now");
    await app.waitFor(() => server.state.sales.length === 2, 20000);
    const weighed = server.state.sales[1];
    const paidMinor = weighed.total_minor + weighed.rounding_minor;
    assert(weighed.rounding_minor !== 0 && Math.abs(weighed.rounding_minor) <= 25 && paidMinor % 50 === 0, `rounding: ${JSON.stringify(weighed)}`);
    const sign = weighed.rounding_minor > 0 ? "+" : "\u2212";
    const roundingText = `Cash rounding ${sign}${Math.abs(weighed.rounding_minor)} · paid UGX ${paidMinor.toLocaleString("en-US")}`;
    assert(doneText.includes(roundingText), `${roundingText} on the sale-done panel: ${doneText}`);

    // Mobile money on its own: the customer's phone is asked, and the sale is recorded once it has paid.
    await click(app, "//*[@aria-label='Sale done']//button[contains(@class, 'till-primary')]");
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: "//*[@aria-label='Sale done']" })).length === 0, 5000);
    await type(app, labelled("Search or scan"), scanned.barcode + ENTER);
    await app.waitFor(async () => (await ticketLines(app)).some((/** @type {string} */ l) => l.includes(scanned.name)), 5000);
    await click(app, button("MTN Mobile Money"));
    await type(app, `${sheet}${labelled("Phone")}`, "0772 123456");
    await click(app, `${sheet}//button[starts-with(normalize-space(.), 'Request UGX')]`);
    await find(app, "//*[@role='dialog' and @aria-label='Sale done']", 15000);
    await invoke(app, "sync_now");
    await app.waitFor(() => server.state.sales.length === 3, 20000);
    const byPhone = server.state.sales[2];
    equal([byPhone.money_location_id, byPhone.total_minor], ["loc-kla-momo", scanned.price_minor], "the mobile-money sale");
    await quit(app);
  } finally {
    await printer.close();
    await server.close();
  }
});

test("till: a scripted phone scans two items into the open till and onto the customer display", async () => {
  const { joinPhone, scannerPairings } = await demo();
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openTill(app);
    await click(app, button("Customer screen"));
    await find(app, button("Customer screen on"));

    await click(app, "//button[@title='Scan & Sell: sell and stock in from phones']");
    await click(app, "//*[@role='dialog' and @aria-label='Scan & Sell']//button[@role='switch']");
    const pairing = await app.waitFor(() => scannerPairings(server.state).find((p) => !p.closed), 10000);
    const phone = await joinPhone(`${server.url}/scan/join/${pairing.join_code}`, { name: "Pixel" });
    await click(app, button("Allow"), 15000);
    await app.waitFor(async () => (await phone.view()).status === "approved", 10000);

    const products = (await invoke(app, "products")).filter((/** @type {any} */ p) => p.barcode && p.unit === "each");
    const [a, b] = products;
    for (const p of [a, b]) {
      const ack = await phone.ackOf(await phone.scan(p.barcode), 15000);
      assert(ack.ok, `the till took ${p.name}: ${ack.message}`);
    }
    const lines = await ticketLines(app);
    for (const p of [a, b]) assert(lines.some((/** @type {string} */ l) => l.includes(p.name) && l.includes("via Pixel")), `${p.name} on the ticket: ${lines}`);
    await displayShows(app, (/** @type {string} */ text) => text.includes(a.name) && text.includes(b.name));
    await quit(app);
  } finally {
    await server.close();
  }
});
