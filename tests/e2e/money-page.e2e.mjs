// End-to-end roads of the money page against the demo server: money in split
// over two accounts and two categories, a transfer from shillings to dollars
// with what arrived, and a pile of entries recorded offline that goes up once.
import { randomBytes } from "node:crypto";
import { join } from "node:path";

import { equal, home, must, quit, test } from "./support.mjs";
import { ENTER, QUEUE, appAgainst, button, click, find, gone, keys, labelled, openPinned, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SEEDED_ROW = "//*[@role='gridcell'][normalize-space(.)='Delivery to Ntinda']";
const amountField = (/** @type {number} */ n) => `(//input[@aria-label='Amount (UGX)'])[${n}]`;
const check = (/** @type {string} */ label) => `//label[contains(normalize-space(.), ${q(label)})]//input[@type='checkbox']`;
const option = (/** @type {string} */ select, /** @type {string} */ value) => `(//select[@aria-label=${q(select)}])[last()]/option[@value=${q(value)}]`;
const notice = (/** @type {string} */ t) => `//*[@role='status'][normalize-space(.)=${q(t)}]`;

/** @typedef {import("../../tools/demo-server/dist/src/index.js").DemoServer} DemoServer */

/** @param {import("./webdriver.mjs").App} app @param {DemoServer} server */
async function openMoney(app, server) {
  await signInAndPick(app, server);
  await openPinned(app, "/light/money");
  // the tabs come before the list: a seeded row shows the list arrived
  await find(app, SEEDED_ROW, 15000);
}

test("money page: money in over two accounts and two categories is recorded and split", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await openMoney(app, server);
    await keys(app, ["i"]);
    await find(app, "//h2[normalize-space(.)='Money in']");
    await type(app, amountField(1), "10000");
    await click(app, check("Landed in more than one account"));
    await type(app, amountField(2), "4000");
    await click(app, `(${button("Rest")})[2]`);
    await click(app, check("Split across categories"));
    await type(app, amountField(4), "3333");
    await click(app, option("Category", "services"));
    await click(app, `(${button("Rest")})[4]`);
    await type(app, labelled("Who paid you"), "Okello Catering");
    await click(app, button("Record it"));
    await find(app, notice("2 entries recorded, split across 2 categories."), 15000);

    const parts = server.state.transactions.filter((t) => t.counterparty_name === "Okello Catering" && t.split_parent_transaction_id);
    equal(
      parts.map((t) => [t.money_location_id, t.category_code, t.amount_minor]),
      [["loc-kla-cash", "sales", 1333], ["loc-kla-cash", "services", 2667], ["loc-kla-momo", "sales", 2000], ["loc-kla-momo", "services", 4000]],
      "the split parts on the server",
    );
    // the sheet shows the parts, not the entries they replaced
    await find(app, "//*[@role='gridcell'][normalize-space(.)='2,667']", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("money page: a transfer from shillings to dollars needs what arrived, then moves both balances", async () => {
  const server = await startDemoServer({ seed: { dollarAccount: true } });
  try {
    const app = await appAgainst(server);
    await openMoney(app, server);
    const cash = () => must(server.state.locations.find((l) => l.id === "loc-kla-cash"), "the cash drawer").balance_minor;
    const usd = () => must(server.state.locations.find((l) => l.id === "loc-kla-usd"), "the dollar account").balance_minor;
    const [cashBefore, usdBefore] = [cash(), usd()];
    await click(app, button("Transfer"));
    await find(app, "//*[@role='dialog']//h2[normalize-space(.)='Move money']");
    await click(app, "//*[@role='dialog']//label[contains(., 'Into')]//option[@value='loc-kla-usd']");
    await type(app, "//*[@role='dialog']//input[@inputmode='decimal']", "37000");
    await click(app, button("Move it"));
    await find(app, "//*[@role='alert'][normalize-space(.)='Say how much arrived in USD — we cannot guess the rate you got.']");
    await type(app, labelled("Arrived as (USD)"), "10");
    await click(app, button("Move it"));
    await find(app, notice("Moved 37,000 UGX from Cash drawer to Dollar account."), 15000);
    equal([cash(), usd()], [cashBefore - 37_000, usdBefore + 1_000], "balances after the transfer");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("money page: entries recorded offline wait on this computer and go up once when the server is back", async () => {
  const h = home();
  const options = { secret: randomBytes(32), stateFile: join(h, "demo-state.json") };
  /** @type {DemoServer | null} */
  let server = await startDemoServer(options);
  const port = Number(new URL(server.origin).port);
  try {
    const app = await appAgainst(server, { home: h });
    await openMoney(app, server);
    const notes = ["Boda to Owino", "Airtime", "Nails", "Padlock"];
    /** @param {DemoServer} s */
    const ours = (s) => s.state.transactions.filter((t) => notes.includes(t.note ?? "")).length;
    // the form's accounts come from the business record the start-up keeps on the device
    await app.waitFor(() => app.exec(`return Object.keys(localStorage).some((k) => k.endsWith(":/businesses/current"))`), 30000, "the business record kept on the device");
    await server.close();
    server = null;

    await keys(app, ["o"]);
    await find(app, "//h2[normalize-space(.)='Money out']");
    for (const [amount, note] of [["1500", "Boda to Owino"], ["2500", "Airtime"], ["3500", "Nails"]]) {
      await type(app, labelled("What was it for"), note, { clear: true });
      await type(app, amountField(1), amount, { clear: true });
      await keys(app, [ENTER]);
      await find(app, `//section[@aria-label='Waiting to be recorded']//li[contains(., ${q(note)})]`);
    }
    await type(app, labelled("What was it for"), "Padlock", { clear: true });
    await type(app, amountField(1), "4500", { clear: true });
    await click(app, button("Record 4"));
    await find(app, notice("4 entries saved on this device — will sync when you are back online."), 15000);
    const waiting = "//*[@role='gridcell'][normalize-space(.)='Not sent yet']";
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: waiting })).length === 4, 10000, "four rows not sent yet");
    const queued = await app.exec(QUEUE);
    equal(
      queued.map((/** @type {any} */ i) => [i.path, i.body.entries.map((/** @type {any} */ e) => [e.amount_minor, e.note])]),
      [["/transactions/manual/batch", [[1500, "Boda to Owino"], [2500, "Airtime"], [3500, "Nails"], [4500, "Padlock"]]]],
      "one queued batch",
    );

    const back = await startDemoServer({ ...options, port });
    server = back;
    await app.waitFor(() => ours(back) === 4, 60000, "the four entries on the server");
    await gone(app, waiting, 15000);
    await find(app, "//*[@role='gridcell'][normalize-space(.)='Padlock']", 15000);
    equal((await app.exec(QUEUE)).length, 0, "items queued after the drain");
    await app.exec(
      `window.__drained = false;
       window.addEventListener("vek:workspace-changed", () => { window.__drained = true; }, { once: true });
       window.dispatchEvent(new Event("online"));`,
    );
    await app.waitFor(() => app.exec("return window.__drained"), 15000, "a drain after going online");
    equal(ours(back), 4, "entries on the server after another drain");
    await quit(app);
  } finally {
    await server?.close();
  }
});
