// End-to-end roads of the balances and transaction pages against the demo
// server: totals per currency and their printout, an account's entries leading
// to one transaction that is reversed, and the transaction page's `do` key.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, gone, keyLeftAddress, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

// Moves the page's router to an address (a query included), as a link does.
async function goTo(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ address) {
  await app.exec(`history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`, [address]);
  await app.waitFor(async () => (await app.exec("return location.pathname")) === address.split("?")[0], 5000);
}

const total = (/** @type {string} */ label) => `//*[contains(@class,'vek-bal-total')][span[normalize-space(.)=${q(label)}]]/strong`;
const row = (/** @type {string} */ label) => `//tr[td[1][normalize-space(.)=${q(label)}]]`;

function shown(/** @type {number} */ minor, /** @type {string} */ cur) {
  const d = cur === "UGX" ? 0 : 2;
  const [whole, frac] = (Math.abs(minor) / 10 ** d).toFixed(d).split(".");
  return `${cur} ${minor < 0 ? "-" : ""}${whole.replace(/\B(?=(\d{3})+(?!\d))/g, ",")}${frac ? "." + frac : ""}`;
}

test("balances page: totals per currency print one total line each; an account's entry opens and is reversed", async () => {
  const server = await startDemoServer({ seed: { dollarAccount: true } });
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await goTo(app, "/light/balances");
    const held = (/** @type {string} */ cur) => server.state.locations.filter((l) => l.business_id === "biz-kampala-duka" && l.currency === cur).reduce((s, l) => s + l.balance_minor, 0);
    const ugx = await find(app, total("In UGX"), 15000);
    equal(await app.exec("return arguments[0].textContent", [{ "element-6066-11e4-a52e-4f735466cecf": ugx }]), shown(held("UGX"), "UGX"), "the shilling total");
    await find(app, `${total("In USD")}[normalize-space(.)=${q(shown(held("USD"), "USD"))}]`);
    await find(app, `${row("Dollar account")}/td[5][normalize-space(.)=${q(shown(held("USD"), "USD"))}]`);

    await click(app, button("Print"));
    await app.waitFor(async () => (await app.get("/window/handles")).length === 2, 30000);
    await app.waitFor(async () => {
      const job = await app.invoke("get_print_job");
      return job.ok && JSON.parse(job.text).html.includes("Total USD");
    }, 15000);
    const html = JSON.parse((await app.invoke("get_print_job")).text).html;
    equal(html.match(/<tr class="strong">/g)?.length, 2, "one strong total line per currency");
    assert(html.includes("Totals are per currency; balances in different currencies are never added together."), "the footer");
    assert(html.includes("Nakato General Store"), "the business block");
    await app.invoke("window:close", { label: "print" });

    await click(app, `${row("Cash drawer")}/td[1]`);
    const panel = "//aside[@aria-label='Cash drawer']";
    await find(app, `${panel}//*[normalize-space(.)='Cash · 30 days']`, 15000);
    await click(app, `${panel}//a[contains(., 'Delivery to Ntinda')]`);
    await find(app, "//h1[normalize-space(.)='Delivery to Ntinda']", 15000);
    await click(app, button("Reverse"));
    await type(app, "//*[@role='dialog']//textarea", "Entered twice");
    await click(app, button("Reverse it"));
    await app.waitFor(async () => (await app.exec("return location.pathname")) === "/light/money", 15000);
    const entry = must(server.state.transactions.find((t) => t.note === "Delivery to Ntinda"), "the delivery entry");
    equal([entry.is_nullified, entry.nullify_reason], [true, "Entered twice"], "the reversal on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("transaction page: do=edit on a reversed entry opens nothing; an edit that leaves the time keeps it to the millisecond", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await goTo(app, "/light/transactions/txn-kla-void?do=edit");
    await find(app, "//*[normalize-space(.)='Reversed — Duplicate']", 15000);
    // The key goes once the page has handled it, which can be a frame after the entry shows.
    await keyLeftAddress(app);
    equal((await app.post("/elements", { using: "xpath", value: "//*[@role='dialog']" })).length, 0, "no dialog");

    const entry = must(server.state.transactions.find((t) => t.id === "txn-kla-in-001"), "entry txn-kla-in-001");
    const stored = entry.occurred_at;
    assert(!stored.endsWith(":00.000Z"), `a time with seconds to keep: ${stored}`);
    await goTo(app, "/light/transactions/txn-kla-in-001?do=edit");
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Edit transaction']]";
    await find(app, dialog, 15000);
    await type(app, `${dialog}//label[contains(., 'Amount')]//input`, "140000", { clear: true });
    await click(app, `${dialog}${button("Save changes")}`);
    await gone(app, dialog, 15000);
    equal([entry.amount_minor, entry.occurred_at], [140_000, stored], "the new amount at the stored time");
    await find(app, "//*[normalize-space(.)='UGX 140,000']", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
