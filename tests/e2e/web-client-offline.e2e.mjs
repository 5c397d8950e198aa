// End-to-end road of the pages' offline queue against the demo server: an invoice
// payment recorded without a server waits once, and a second try on that invoice
// is told it waits; an ended session keeps what waits, and signing in again sends it;
// secrets never reach the local store, so the SQL export holds no trace of them.
import { randomBytes } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { QUEUE, SHOP_NAME, appAgainst, button, call, click, field, find, gone, openPinned, q, signInAndPick, startDemoServer, switcher, type } from "./screen.mjs";

const PAYMENT_WAITS = "A payment for this invoice is waiting on this computer; it goes to the server when you are back online.";
const panel = (/** @type {string} */ number) => `//aside[@aria-label='Invoice ${number}']`;
const PANEL = panel("INV-0001");

// Opens the invoice's panel as a user does: the row chosen, then Ctrl Enter.
async function openInvoice(/** @type {import("./webdriver.mjs").App} */ app, number = "INV-0001") {
  const PANEL = panel(number);
  await click(app, `//*[@role='gridcell'][normalize-space(.)='${number}']`);
  await app.post("/actions", {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: "\uE009" },
          { type: "keyDown", value: "\uE007" },
          { type: "keyUp", value: "\uE007" },
          { type: "keyUp", value: "\uE009" },
        ],
      },
    ],
  });
  await find(app, PANEL, 10000);
  await click(app, `${PANEL}//button[normalize-space(.)='Record payment']`);
  await find(app, `${PANEL}//select/option`, 10000);
}

// The sign-in form again; the shop is picked when the session does not bring it back by itself.
async function signInAgain(/** @type {import("./webdriver.mjs").App} */ app, /** @type {import("../../tools/demo-server/dist/src/index.js").DemoServer} */ server) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, field("Email"), server.credentials.email);
  await type(app, field("Password"), server.credentials.password);
  await click(app, button("Sign in"));
  const picked = await app.waitFor(async () => {
    if (await app.exec(`return !!document.evaluate(${q(switcher(SHOP_NAME))}, document, null, 9, null).singleNodeValue`)) return "shop";
    if (await app.exec(`return !!document.evaluate(${q(switcher("Pick a business"))}, document, null, 9, null).singleNodeValue`)) return "pick";
    return null;
  }, 15000);
  if (picked === "pick") {
    await click(app, switcher("Pick a business"));
    await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(SHOP_NAME)}]]`);
    await find(app, switcher(SHOP_NAME), 15000);
  }
}

async function pay(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ amount, number = "INV-0001") {
  const input = await find(app, `${panel(number)}//label[contains(., 'How much')]//input`);
  await app.post(`/element/${input}/clear`);
  await app.post(`/element/${input}/value`, { text: amount });
  await click(app, button("Record it"));
}

test("web client offline: a payment waits once and a second try on its invoice is told so; what waits is sent after signing in again, and secrets stay out of the SQL export", async () => {
  const h = home();
  const stateFile = join(h, "demo-state.json");
  let server = await startDemoServer({ secret: randomBytes(32), stateFile });
  const port = Number(new URL(server.origin).port);
  try {
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    await find(app, "//*[@role='gridcell'][normalize-space(.)='INV-0001']", 15000);
    // The payment form is opened online, so the accounts a payment lands in are read and kept.
    await openInvoice(app);
    await server.close();

    await pay(app, "5000");
    await gone(app, PANEL, 15000);
    await app.waitFor(async () => (await app.exec(QUEUE)).length === 1, 10000);

    // The same invoice again: the page says a payment waits and takes no second one.
    await openInvoice(app);
    await find(app, `${PANEL}//*[@role='status'][normalize-space(.)=${q(PAYMENT_WAITS)}]`, 10000);
    const recordDisabled = `return document.evaluate(${q(`${PANEL}${button("Record it")}`)}, document, null, 9, null).singleNodeValue?.disabled ?? false`;
    assert(await app.exec(recordDisabled), "no second payment while one waits");
    equal((await app.exec(QUEUE)).length, 1, "items after a second try on the same invoice");
    await click(app, `${PANEL}//button[normalize-space(.)='Close']`);
    await gone(app, PANEL, 10000);

    // Another invoice's payment is another item.
    await openInvoice(app, "INV-0002");
    await pay(app, "7000", "INV-0002");
    await gone(app, panel("INV-0002"), 15000);
    const queued = await app.exec(QUEUE);
    equal(queued.map((/** @type {any} */ i) => [i.label, i.path, i.body.amount_minor]), [
      ["Invoice payment", "/invoices/inv-kla-0001/payments", 5000],
      ["Invoice payment", "/invoices/inv-kla-0002/payments", 7000],
    ], "the queue");

    // The server is back with a new signing key: the session has ended there.
    server = await startDemoServer({ secret: randomBytes(32), stateFile, port });
    const inv = () => must(server.state.invoices.find((i) => i.id === "inv-kla-0001"), "invoice inv-kla-0001");
    const inv2 = () => must(server.state.invoices.find((i) => i.id === "inv-kla-0002"), "invoice inv-kla-0002");
    const paid2 = inv2().payments.length;
    await app.waitFor(async () => (await app.exec(QUEUE)).some((/** @type {any} */ i) => i.lastError === "Sign in again on this device to send this."), 90000);
    equal(inv().payments.length + inv2().payments.length - paid2, 0, "payments reaching the server with the ended session");

    // Sign in again from the sync sheet; what waited is sent with the new session.
    await find(app, button("Sign in again"), 60000);
    await click(app, button("Sign in again"));
    const sheet = "//*[@role='dialog'][@aria-label='Sync']";
    await find(app, `${sheet}//*[@aria-label='From the business pages']`, 10000);
    await click(app, `${sheet}${button("Sign in again")}`);
    await signInAgain(app, server);
    await app.waitFor(() => inv().payments.length === 1 && inv2().payments.length === paid2 + 1, 90000);
    equal([inv().payments[0].amount_minor, must(inv2().payments.at(-1), "the second invoice's last payment").amount_minor], [5000, 7000], "payments on the server");
    await app.waitFor(async () => (await app.exec(QUEUE)).length === 0, 15000);

    // A password change and a wallet key, handed to the native store as the pages
    // once did: neither is kept, so the SQL export never holds them.
    const secrets = ["old-pw-7f3a", "new-pw-9c1e", "wallet-secret-41d2", "4711-kiosk"];
    await call(app, "local_apply_mutation", {
      event: {
        method: "POST",
        path: "/auth/change-password",
        body: { current_password: secrets[0], new_password: secrets[1] },
        result: { current_password: secrets[0], new_password: secrets[1] },
        isOffline: false,
      },
    });
    await call(app, "local_apply_mutation", {
      event: {
        method: "PUT",
        path: "/payroll/payout-providers/airtel",
        body: { environment: "sandbox", values: { api_secret: secrets[2] } },
        result: { environment: "sandbox", values: { api_secret: secrets[2] } },
        isOffline: false,
      },
    });
    await call(app, "local_apply_mutation", {
      event: { method: "PUT", path: "/hr/employees/e1/kiosk-pin", body: { pin: secrets[3] }, result: { pin: secrets[3] }, isOffline: false },
    });
    await call(app, "backup_run_now");
    const sql = readFileSync((await call(app, "backup_status")).live_path, "utf8");
    assert(sql.includes("/invoices/inv-kla-0001/payments"), "the payments the pages made are in the export");
    for (const s of secrets) assert(!sql.includes(s), `the export holds ${s}`);
    await quit(app);
  } finally {
    await server.close(); // a closed server closes again quietly
  }
});
