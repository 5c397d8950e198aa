// End-to-end road of the credit book in the real app against the demo server:
// a credit payment recorded into an account, then the customer's statement
// printed in one print window with every field escaped.
import { assert, equal, must, quit, test } from "./support.mjs";
import { ELEMENT, appAgainst, button, click, find, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const HOSTILE = `<img src=x onerror="alert(1)">MoMo`;
const GRACE = "Mama Grace (boda stage)";

// Opens a page as a link from another page does, through the home page.
async function openAt(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ address) {
  const push = `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`;
  await app.exec(push, ["/light"]);
  await find(app, "//a[normalize-space(.)=\"Today's brief →\"]", 15000);
  await app.exec(push, [address]);
}

// Sets a select's value as a user's choice does (React reads the change event).
async function choose(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ xpath, /** @type {string} */ value) {
  const el = await find(app, xpath);
  await app.exec(`const s = arguments[0]; s.value = arguments[1]; s.dispatchEvent(new Event("change", { bubbles: true }));`, [{ [ELEMENT]: el }, value]);
}

test("credit book: a payment recorded into MoMo, then the statement printed escaped in one print window", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openAt(app, "/light/credit");
    const row = `//*[@role='group'][@aria-label=${q(GRACE)}]//button[@aria-expanded]`;
    await click(app, row);
    const panel = `//*[@role='region'][@aria-label=${q(GRACE)}]`;
    await find(app, `${panel}//*[normalize-space(.)='Ref: RCPT-311']`, 15000);
    const momo = () => must(server.state.locations.find((l) => l.id === "loc-kla-momo"), "the MoMo account").balance_minor;
    const before = momo();

    await click(app, `${panel}${button("Record payment")}`);
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Record payment']]";
    await find(app, `${dialog}//option[@value='loc-kla-momo']`, 15000);
    await type(app, `${dialog}//input[@aria-label='Amount (UGX) *']`, "20,000");
    await choose(app, `${dialog}//select[option[@value='loc-kla-momo']]`, "loc-kla-momo");
    await type(app, `${dialog}//input[@placeholder='e.g. Cash paid to cashier / MTN MoMo']`, HOSTILE);
    await click(app, `${dialog}//button[normalize-space(.)='Record payment']`);

    await find(app, "//*[contains(normalize-space(.), 'Remaining balance: UGX 25,000.')][@role='status']", 15000);
    const grace = must(server.state.customers.find((c) => c.id === "cus-kla-001"), "Mama Grace");
    equal([grace.credit_balance_minor, momo() - before], [25_000, 20_000], "the balance and MoMo after the payment");
    const entry = must(server.state.creditEntries.at(-1), "the new entry");
    equal([entry.entry_type, entry.amount_minor, entry.money_location_id, entry.description], ["payment", 20_000, "loc-kla-momo", HOSTILE], "the entry kept");

    // The reloaded ledger shows the payment; then the statement.
    await find(app, `${panel}//*[normalize-space(.)='Account Totals (3 entries)']`, 15000);
    await click(app, `${panel}${button("Print statement (PDF)")}`);
    await app.waitFor(async () => (await app.get("/window/handles")).length === 2, 30000);
    const job = await app.invoke("get_print_job");
    assert(job.ok, `print job: ${job.error}`);
    const html = JSON.parse(job.text).html;
    assert(html.includes("Credit Statement — Mama Grace (boda stage)") && html.includes("STMT-MAMAG"), "the statement's title and number");
    assert(html.includes("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;MoMo"), "the payment note escaped");
    assert(!html.includes("<img src=x"), "no raw markup from a field");
    assert(html.includes("UGX 25,000"), "the closing balance");
    equal((await app.get("/window/handles")).length, 2, "exactly one print window");
    await app.invoke("window:close", { label: "print" });
    await app.waitFor(async () => (await app.get("/window/handles")).length === 1, 5000);
    await quit(app);
  } finally {
    await server.close();
  }
});
