// End-to-end roads of the reconciliation page in the real app against the
// demo server: an account reconciled to a zero difference and finished, and
// the page's empty, error and offline states.
import { assert, equal, must, quit, test } from "./support.mjs";
import { QUEUE, appAgainst, button, click, find, go, gone, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const PAGE = "/light/reconciliation";
const account = (/** @type {string} */ label) => `//ul[@aria-label='Accounts']/li[.//strong[normalize-space(.)=${q(label)}]]`;
const shows = (/** @type {string} */ t) => `//*[normalize-space(.)=${q(t)}]`;

test("reconciliation: an account is reconciled to a zero difference and finished", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const seeded = new Set(server.state.reconciliation.reconciled_transaction_ids);
    await go(app, PAGE);
    await find(app, `${account("Stanbic Bank")}//*[normalize-space(.)='Out by UGX 2,500 · last checked 3 days ago']`, 15000);
    const order = await app.exec(`return [...document.querySelectorAll("ul[aria-label='Accounts'] > li .vek-rcn-who > strong")].map((e) => e.textContent)`);
    equal(order, ["Stanbic Bank", "Cash drawer", "MTN Mobile Money"], "accounts that are out first, then by label");

    await click(app, `${account("MTN Mobile Money")}${button("Reconcile")}`);
    const beginning = "//label[contains(., '(from your last reconciled statement)')]//input";
    await app.waitFor(async () => (await app.exec(`return document.evaluate(${q(beginning)}, document, null, 9, null).singleNodeValue?.value`)) === "153000", 15000);
    await type(app, "//label[contains(., 'Ending balance (from the bank statement)')]//input", "300000");
    await click(app, button("Start reconciling"));
    await find(app, shows("Reconciling · MTN Mobile Money"), 15000);
    // every unreconciled entry of the account since the last matching statement, money out included
    await find(app, shows("Deposits & other credits (5)"));
    await find(app, shows("Checks & payments (2)"));

    await click(app, "//label[.//span[normalize-space(.)='Okello Catering']]//input");
    await click(app, "//label[.//span[normalize-space(.)='Nansubuga Salon']]//input");
    await find(app, "//p[contains(., '· 2 checked')]", 10000);
    await find(app, "//p[starts-with(normalize-space(.), 'A non-zero difference means')]");
    const finishDisabled = () => app.exec(`return document.evaluate(${q(button("Finish reconcile"))}, document, null, 9, null).singleNodeValue.disabled`);
    assert(await finishDisabled(), "Finish waits for a zero difference");

    // The statement's ending balance was mistyped: corrected through the browser prompt.
    await click(app, button("Edit ending balance"));
    await app.waitFor(async () => (await app.get("/alert/text").catch(() => null)) === "Ending balance from the bank statement:", 10000);
    await app.post("/alert/text", { text: "320000" });
    await app.post("/alert/accept", {});
    await find(app, shows("Difference is zero — you can finish. Checked transactions get a permanent ✓ in the ledger."), 10000);

    assert(!(await finishDisabled()), "Finish once the difference is zero");
    await click(app, button("Finish reconcile"));
    await find(app, shows("Account reconciled"), 10000);
    await find(app, shows("MTN Mobile Money is reconciled."), 10000);
    const done = server.state.reconciliation.sessions.find((s) => s.money_location_id === "loc-kla-momo" && s.status === "completed" && s.id !== "rcs-kla-0001");
    assert(done, "the session is completed on the server");
    equal(done.ending_balance_minor, 320000, "the corrected ending balance");
    const paid = must(must(server.state.invoices.find((i) => i.id === "inv-kla-0002"), "invoice inv-kla-0002").payments[0], "its first payment").id;
    const ticked = server.state.reconciliation.reconciled_transaction_ids.filter((id) => !seeded.has(id));
    equal(ticked.sort(), [paid, "txn-kla-in-001"].sort(), "the ticked transactions are reconciled");

    await click(app, button("Reconcile another account"));
    await find(app, `${account("MTN Mobile Money")}//*[normalize-space(.)='Agrees with the statement · last checked Just now']`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("reconciliation: no accounts, a failed load and offline each say so", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    server.faults.set("GET /reconciliation/workspace", { kind: "status", status: 400, detail: "The accounts could not be read." }, 1);
    await go(app, PAGE);
    await find(app, "//*[@role='alert'][contains(., 'The accounts could not be read.')]", 15000);
    await click(app, button("Try loading your accounts again"));
    await find(app, account("Stanbic Bank"), 15000);

    // Offline: the kept copy, and a statement logged waits on this computer.
    server.faults.set("/reconciliation/records", { kind: "down" });
    server.faults.set("GET /reconciliation/workspace", { kind: "down" });
    await click(app, `${account("Cash drawer")}${button("Just log it")}`);
    await type(app, "//*[@role='dialog']//label[contains(., 'Statement balance (UGX)')]//input", "50000");
    await click(app, button("Record it"));
    await find(app, `${account("Cash drawer")}//*[normalize-space(.)='Waiting on this computer']`, 15000);
    await find(app, account("Stanbic Bank"));

    // Back online: the logged balance reaches the server once.
    server.faults.clear();
    await app.waitFor(async () => (await app.exec(QUEUE)).length === 0, 60000);
    equal(server.state.reconciliation.records.filter((r) => r.money_location_id === "loc-kla-cash").map((r) => r.statement_ending_balance_minor), [50000], "the cash drawer's logged balance");
    await gone(app, "//*[normalize-space(.)='Waiting on this computer']", 15000);

    const cash = server.state.locations.filter((l) => l.business_id === "biz-kampala-duka");
    server.state.locations = server.state.locations.filter((l) => l.business_id !== "biz-kampala-duka");
    await go(app, "/light");
    await go(app, PAGE);
    await find(app, shows("No accounts yet"), 15000);
    await find(app, shows("Reconciling compares an account against its statement. Add a till, a bank account or a mobile money line first."));
    server.state.locations.push(...cash);
    await quit(app);
  } finally {
    await server.close();
  }
});
