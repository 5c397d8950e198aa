// End-to-end roads of the getting-paid, controls and plan settings pages in the
// real app against the demo server: a bank-transfer rail saved for the invoice
// links, a ready-made approval policy chosen (nothing sent) and then saved, and
// a part of the product turned off and gone from the workspace's apps.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, gone, keys, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const ESCAPE = "\uE00C";
const shows = (/** @type {string} */ t) => `//*[normalize-space(.)=${q(t)}]`;
const status = (/** @type {string} */ t) => `//*[@role='status'][normalize-space(.)=${q(t)}]`;
const inCard = (/** @type {string} */ card, /** @type {string} */ label) => `//section[@aria-label=${q(card)}]//label[span[normalize-space(.)=${q(label)}]]//input`;
const sw = (/** @type {string} */ name) => `//button[@role='switch'][@aria-label=${q(name)}]`;
const launcher = "//*[@role='dialog' and @aria-label='All apps']";
const tile = (/** @type {string} */ name) => `${launcher}//button[contains(@class, 'vek-tile')][span[normalize-space(.)=${q(name)}]]`;
/** @param {import("../../tools/demo-server/dist/src/index.js").DemoServer} server */
const writes = (server) =>
  server.log.filter((e) => e.method !== "GET" && /\/(businesses\/current|businesses\/modules|bills\/settings)/.test(e.path)).map((e) => [e.method, e.path.replace(/^\/v1/, ""), e.status]);

test("settings plan: getting paid, a bank-transfer rail saved for the invoice links", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/settings/payments");
    await find(app, "//h1[normalize-space(.)='Getting paid']", 15000);
    await find(app, `${inCard("Your mobile money", "Number")}[@value='+256 772 000 111']`, 15000);
    await click(app, "//label[normalize-space(.)='Bank transfer']/input");
    await gone(app, "//section[@aria-label='Your mobile money']");
    await type(app, inCard("Your bank account", "Bank"), "Stanbic Bank");
    await type(app, inCard("Your bank account", "Branch"), "Kampala Road");
    await type(app, inCard("Your bank account", "Account number"), "9030012345678");
    await click(app, button("Save changes"));
    await find(app, status("Saved. New invoice links show this straight away."), 15000);

    equal(writes(server), [["PATCH", "/businesses/current/public-payment-rail", 200]], "the writes sent");
    const rail = must(server.state.planSettings[SHOP]?.rail, "the shop's rail");
    equal(
      [rail.enabled, rail.rail_type, rail.provider_code, rail.provider_name, rail.bank_name, rail.branch_name, rail.account_number],
      [true, "bank_transfer", "stanbic_ug", "Stanbic Bank Uganda", "Stanbic Bank", "Kampala Road", "9030012345678"],
      "the rail on the server",
    );
    await gone(app, shows("You have unsaved changes."));
    await quit(app);
  } finally {
    await server.close();
  }
});

test("settings plan: controls, a ready-made approval policy changes nothing until it is saved", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/settings/controls");
    await find(app, "//h1[normalize-space(.)='Controls']", 15000);
    await click(app, button("Ready-made"), 15000);
    await click(app, "//button[contains(@class, 'vek-ctl-preset')][strong[normalize-space(.)='Owner and accountant']]", 15000);
    await find(app, `//*[@role='status'][normalize-space(.)='"Owner and accountant" is ready — save to apply it.']`);
    await find(app, shows("Anything over UGX 2,000,000 goes to them."));
    equal(writes(server), [], "nothing sent for a chosen preset");
    equal(server.state.planSettings[SHOP]?.policy.preset_key, "custom", "the policy on the server before saving");

    await click(app, button("Save changes"));
    await find(app, status("Saved. Anything already waiting has been looked at again under the new rules."), 15000);
    equal(writes(server), [["PATCH", "/businesses/current/approval-policy", 200]], "only the policy is sent");
    const policy = must(server.state.planSettings[SHOP]?.policy, "the shop's policy");
    equal([policy.preset_key, policy.accountant_review_enabled, policy.accountant_review_threshold_minor], ["with_accountant", true, 2_000_000], "the saved policy");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("settings plan: your plan, HR & Payroll turned off leaves the workspace's apps", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await keys(app, ["\\"]);
    await find(app, tile("Pay staff"));
    await find(app, tile("People"));
    await keys(app, [ESCAPE]);
    await gone(app, launcher);

    await go(app, "/light/settings/plan");
    await find(app, "//h1[normalize-space(.)='Your plan']", 15000);
    await find(app, shows("You have all of them. Turn one off and the rest stay."), 15000);
    await click(app, sw("HR & Payroll"));
    await find(app, status("hr is off. It is out of your navigation, not deleted."), 15000);
    equal(writes(server), [["PATCH", "/businesses/modules", 200]], "the writes sent");
    equal(server.state.businesses.find((b) => b.id === SHOP)?.modules, ["accounts", "inventory", "ngo", "circles"], "the parts on the server");

    await app.exec("document.activeElement && document.activeElement.blur()");
    await keys(app, ["\\"]);
    await find(app, tile("Products"));
    await gone(app, tile("Pay staff"), 10000);
    await gone(app, tile("People"));
    assert((await app.exec(`return document.evaluate(${JSON.stringify(tile("Invoices"))}, document, null, 9, null).singleNodeValue !== null`)) === true, "the books stay");
    await quit(app);
  } finally {
    await server.close();
  }
});
