// End-to-end roads of the fixed assets, locations and fleet pages in the real
// app against the demo server: an asset added and its first month posted, a
// location created and removed by the server's plan, and the fleet report
// asked again for another period.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, gone, labelled, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";

test("fixed assets: an asset added with its defaults, then its first month of depreciation posted", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/assets");
    await find(app, "//strong[normalize-space(.)='Chest freezer']", 15000);
    await click(app, button("+ Add asset"));
    await type(app, "//label[contains(., 'Asset name *')]//input", "Generator");
    await type(app, "//label[contains(., 'Acquisition cost (UGX) *')]//input", "3,600,000");
    await click(app, button("Add fixed asset"));
    const card = "//li[.//strong[normalize-space(.)='Generator']]";
    await find(app, card, 15000);
    const made = must(server.state.assets.find((a) => a.business_id === SHOP && a.name === "Generator"), "the asset on the server");
    equal([made.acquisition_cost_minor, made.category_label, made.useful_life_months, made.depreciation_method], [3_600_000, "Equipment", 36, "straight_line"], "the asset's fields");
    await click(app, `${card}${button("Post depreciation")}`);
    await app.waitFor(() => made.postings.length === 1, 15000, "the posting on the server");
    equal(made.postings[0]?.amount_minor, 100_000, "one month of 3,600,000 over 36");
    await find(app, `${card}//*[normalize-space(.)='3% consumed']`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("locations page: a location made with no currency is in USD at zero, and an empty one is deleted for good", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/locations");
    await find(app, "//td//strong[normalize-space(.)='Cash drawer']", 15000);
    await click(app, button("Add location"));
    await type(app, "//label[contains(., 'Location name *')]//input", "Card machine");
    await click(app, button("Create location"));
    const row = "//tr[.//strong[normalize-space(.)='Card machine']]";
    await find(app, row, 15000);
    const made = must(server.state.locations.find((l) => l.business_id === SHOP && l.label === "Card machine"), "the location on the server");
    equal([made.currency, made.balance_minor, made.type], ["USD", 0, "cash"], "currency, balance and kind");

    await click(app, button("Edit Card machine"));
    await click(app, button("Remove this location"));
    await find(app, "//*[@role='dialog']//*[normalize-space(.)='Nothing to move — the balance is zero.']", 15000);
    await click(app, "//*[@role='dialog']//input[@type='checkbox']");
    await click(app, `//*[@role='dialog']${button("Delete permanently")}`);
    await gone(app, row, 15000);
    equal(server.state.locations.some((l) => l.id === made.id), false, "the location is gone from the server");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("fleet page: 30 days first, then 7 days asked again with the sections in their order", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/fleet");
    await find(app, "//section[@aria-label='Worth a look']//li[contains(., 'Brian Wasswa')]", 15000);
    const sections = "return [...document.querySelectorAll('section h2')].map((h) => h.textContent)";
    equal(await app.exec(sections), ["Worth a look", "Tills", "Cashiers", "Cash variance at close"], "sections over 30 days");
    const sales = async () => app.exec("return document.querySelectorAll('.vek-fleet-figure dd')[1].textContent");
    const month = await sales();
    await click(app, button("7 days"));
    await find(app, `//button[normalize-space(.)='7 days'][@aria-pressed='true']`);
    await app.waitFor(async () => (await sales()) !== month, 15000, "the week's figures");
    const order = /** @type {string[]} */ (await app.exec(sections));
    equal(order.filter((h) => h !== "Worth a look" && h !== "Cash variance at close"), ["Tills", "Cashiers"], "sections over 7 days");
    await find(app, labelled("Period"));
    await quit(app);
  } finally {
    await server.close();
  }
});
