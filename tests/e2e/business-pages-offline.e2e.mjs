// End-to-end road of the invoices page without a server: an invoice made while
// the demo server is stopped waits in the queue under its provisional number,
// and goes out once, renumbered, when the server is back on the same address.
import { randomBytes } from "node:crypto";
import { join } from "node:path";

import { assert, equal, home, quit, test } from "./support.mjs";
import { QUEUE, SHOP_NAME, appAgainst, button, click, find, go, gone, labelled, openPinned, q, signInAndPick, startDemoServer, switcher, type } from "./screen.mjs";

const CUSTOMER = "Kalerwe Market Stall";

// A sheet row by its invoice number (or the number's start) and its customer.
const row = (/** @type {string} */ number, { prefix = false } = {}) =>
  `//*[@role='row'][.//*[@role='gridcell'][${prefix ? `starts-with(normalize-space(.), ${q(number)})` : `normalize-space(.)=${q(number)}`}]]` +
  `[.//*[normalize-space(.)=${q(CUSTOMER)}]]`;

test("business offline: an invoice made without a server shows its provisional number, then is sent once and renumbered", async () => {
  const h = home();
  // The same port, signing key and data file let a second server take over from the first.
  const options = { secret: randomBytes(32), stateFile: join(h, "demo-state.json") };
  let server = await startDemoServer(options);
  const port = Number(new URL(server.origin).port);
  try {
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    // The tabs are drawn before the list arrives; a seeded invoice's row shows
    // the list was read, and so kept on the device, while online.
    await find(app, "//*[@role='gridcell'][normalize-space(.)='INV-0004']", 15000);
    const before = server.state.invoices.length;

    // Offline: nothing listens on the server's address any more.
    await server.close();

    await click(app, button("New invoice"));
    await type(app, "//input[@placeholder='Search, or type a new name' or @placeholder='Loading…']", CUSTOMER);
    await type(app, labelled("Item"), "Rice 25kg");
    await type(app, labelled("Unit price 1"), "95000");
    await click(app, button("Save invoice"));
    await gone(app, button("Save invoice"), 15000);

    // The kept list, with the queued invoice under its provisional number.
    const draft = row("DRAFT-", { prefix: true });
    await find(app, draft, 15000);
    const shown = await app.exec("return document.body.innerText");
    assert(!shown.includes("has not been opened on this device yet"), `the kept list shows offline: ${shown.slice(0, 400)}`);
    assert(shown.includes("INV-0004"), "the invoices read online stay listed");
    const queued = await app.exec(QUEUE);
    equal(queued.map((/** @type {any} */ i) => [i.method, i.path, i.body.customer_name]), [["POST", "/invoices", CUSTOMER]], "the queued write");

    // Back online on the same address: the queue drains by itself.
    server = await startDemoServer({ ...options, port });
    const made = () => server.state.invoices.filter((i) => i.customer_name === CUSTOMER);
    await app.waitFor(() => made().length > 0, 60000);
    equal(server.state.invoices.length, before + 1, "invoices on the server");
    equal(made().map((i) => i.lines.map((l) => [l.name, l.line_total_minor])), [[["Rice 25kg", 95000]]], "the invoice sent");
    await find(app, row(made()[0].invoice_number), 15000);
    await gone(app, draft, 10000);
    equal((await app.exec(QUEUE)).length, 0, "items queued after the drain");

    // Another drain sends nothing again: the page says when that drain is over.
    await app.exec(
      `window.__drained = false;
       window.addEventListener("vek:workspace-changed", () => { window.__drained = true; }, { once: true });
       window.dispatchEvent(new Event("online"));`,
    );
    await app.waitFor(() => app.exec("return window.__drained"), 15000);
    equal(made().length, 1, "invoices of the customer after another drain");
    await quit(app);
  } finally {
    await server.close(); // a closed server closes again quietly
  }
});

test("business offline: the list read right after a business switch is kept for the business chosen", async () => {
  let server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    await find(app, "//*[@role='gridcell'][normalize-space(.)='INV-0004']", 15000);

    // The account answers late, so the reloaded page's list arrives before it.
    server.faults.set("GET /auth/me", { kind: "slow", ms: 1500 });
    await click(app, switcher(SHOP_NAME));
    await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q("Kahawa Corner Café")}]]`);
    const cafeRow = "//*[@role='gridcell'][normalize-space(.)='Wanjiru (office order)']";
    await find(app, cafeRow, 15000);
    server.faults.clear();
    const kept = await app.exec(
      `return Object.keys(localStorage).filter((k) => k.endsWith(":/invoices")).sort()
         .map((k) => [k.split(":").slice(-2, -1)[0], JSON.parse(localStorage.getItem(k)).data.map((i) => i.customer_name).sort()[0]])`,
    );
    equal(kept, [["biz-kampala-duka", "Kampala Relief Mission"], ["biz-nairobi-cafe", "Kilimani Co-working"]], "each business's kept list");

    await server.close();
    await go(app, "/light");
    await openPinned(app, "/light/invoices");
    await find(app, cafeRow, 15000);
    const shown = await app.exec("return document.body.innerText");
    assert(!shown.includes("has not been opened on this device yet"), `the café's kept list shows offline: ${shown.slice(0, 400)}`);
    await quit(app);
  } finally {
    await server.close(); // a closed server closes again quietly
  }
});
