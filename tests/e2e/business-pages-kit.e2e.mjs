// End-to-end roads of the page kit in the real app against the demo server:
// printing after a business switch, a payment made offline, and a page opened
// by its own entry key.
import { randomBytes } from "node:crypto";
import { join } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { QUEUE, SHOP_NAME, appAgainst, button, click, find, keyLeftAddress, openPinned, q, signInAndPick, startDemoServer, switcher } from "./screen.mjs";

const CAFE = "Kahawa Corner Café";
// The demo café's logo (tools/demo-server businesses routes).
const CAFE_LOGO = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGM4MNEeK2IYWhIAM1FkAUN/suoAAAAASUVORK5CYII=";

// Opens a page at an address with a query, as a link from another page does.
// Through the home page, so the page is drawn afresh and reads the address.
async function openAt(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ address) {
  const push = `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`;
  await app.exec(push, ["/light"]);
  await find(app, "//a[normalize-space(.)=\"Today's brief →\"]", 15000);
  await app.exec(push, [address]);
}

test("business kit: after a business switch an invoice prints with the new business's name and logo", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    await find(app, "//*[@role='gridcell'][normalize-space(.)='INV-0004']", 15000);

    await click(app, switcher(SHOP_NAME));
    await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(CAFE)}]]`);
    await find(app, "//*[@role='gridcell'][normalize-space(.)='Wanjiru (office order)']", 15000);

    await openAt(app, "/light/invoices?open=inv-nbo-0002");
    const panel = "//aside[@aria-label='Invoice INV-0002']";
    await find(app, panel, 15000);
    await click(app, `${panel}//button[normalize-space(.)='Print']`);
    // a new native window can take a while on a loaded machine
    await app.waitFor(async () => (await app.get("/window/handles")).length === 2, 30000);
    const job = await app.invoke("get_print_job");
    assert(job.ok, `print job: ${job.error}`);
    const html = JSON.parse(job.text).html;
    assert(html.includes(CAFE), "the café's name on the invoice");
    assert(html.includes(CAFE_LOGO), "the café's logo on the invoice");
    assert(!html.includes(SHOP_NAME), "nothing of the shop switched away from");
    await app.invoke("window:close", { label: "print" });
    await quit(app);
  } finally {
    await server.close();
  }
});

test("business kit: a payment made offline shows it waits, and one payment reaches the server when back", async () => {
  const h = home();
  const options = { secret: randomBytes(32), stateFile: join(h, "demo-state.json") };
  let server = await startDemoServer(options);
  const port = Number(new URL(server.origin).port);
  try {
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    await find(app, "//*[@role='gridcell'][normalize-space(.)='INV-0004']", 15000);
    await openAt(app, "/light/invoices?open=inv-kla-0001");
    const panel = "//aside[@aria-label='Invoice INV-0001']";
    await find(app, panel, 15000);
    const paid = () => must(server.state.invoices.find((i) => i.id === "inv-kla-0001"), "invoice inv-kla-0001").payments.length;
    const before = paid();

    // The form is filled while online, once the business's accounts are known;
    // then the server goes away.
    await click(app, `${panel}//button[normalize-space(.)='Record payment']`);
    const amount = await find(app, "//label[contains(., 'How much')]//input");
    await app.post(`/element/${amount}/clear`);
    await app.post(`/element/${amount}/value`, { text: "10000" });
    const recordDisabled = () => app.exec(`return document.evaluate(${q(button("Record it"))}, document, null, 9, null).singleNodeValue?.disabled ?? true`);
    await app.waitFor(async () => !(await recordDisabled()), 15000);
    await server.close();
    await click(app, button("Record it"));

    const row = "//*[@role='row'][.//*[@role='gridcell'][normalize-space(.)='INV-0001']]";
    await find(app, `${row}//*[normalize-space(.)='Waiting on this computer']`, 15000);
    equal((await app.exec(QUEUE)).map((/** @type {any} */ i) => [i.method, i.path, i.body.amount_minor]), [["POST", "/invoices/inv-kla-0001/payments", 10000]], "the queued payment");
    // A second payment is refused while the first waits.
    assert(await recordDisabled(), "no second payment while one waits");

    server = await startDemoServer({ ...options, port });
    await app.waitFor(async () => (await app.exec(QUEUE)).length === 0, 60000);
    equal(paid(), before + 1, "payments of INV-0001 on the server");
    await app.waitFor(async () => !(await app.exec("return document.body.innerText")).includes("Waiting on this computer"), 15000);
    await quit(app);
  } finally {
    await server.close(); // a closed server closes again quietly
  }
});

test("business kit: /light/receipts?issue= opens the new receipt on that money", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const covered = new Set(server.state.receipts.map((r) => r.transaction_id));
    const money = server.state.moneyIn.find((m) => m.business_id === "biz-kampala-duka" && !covered.has(m.transaction_id));
    assert(money, "money in without a receipt in the seed");
    await openAt(app, `/light/receipts?issue=${encodeURIComponent(money.transaction_id)}`);
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='New receipt']]";
    await find(app, dialog, 15000);
    await find(app, `${dialog}${button("Issue the receipt")}`, 10000);
    // The address loses the key once the dialog took it.
    await keyLeftAddress(app);
    await click(app, `${dialog}${button("Issue the receipt")}`);
    await app.waitFor(() => server.state.receipts.some((r) => r.transaction_id === money.transaction_id), 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
