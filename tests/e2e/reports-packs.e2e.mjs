// End-to-end roads against the demo server: the reports page's products sold
// over a range and a budget copied from last month; the team page's assistant
// pack previewed, then run into tasks that wait on the to-do tab.
import { assert, equal, must, quit, test } from "./support.mjs";
import { ELEMENT, appAgainst, button, click, find, go, ownerOnShop, q, signInAndPick, startDemoServer } from "./screen.mjs";

const tab = (/** @type {string} */ name) => `//button[@role='tab'][normalize-space(.)=${q(name)}]`;
const shows = (/** @type {string} */ t) => `//*[normalize-space(.)=${q(t)}]`;
const dialog = "//*[@role='dialog']";
const productRow = (/** @type {string} */ name) => `//table[@aria-label='Product sales']//tr[td[1]//span[normalize-space(.)=${q(name)}]]`;
const budgetField = (/** @type {string} */ label) => `//input[@aria-label=${q(`Budget for ${label}`)}]`;

/** @param {import("./support.mjs").App} app @param {string} xpath */
const valueOf = async (app, xpath) => app.exec("return arguments[0].value", [{ [ELEMENT]: await find(app, xpath) }]);

test("reports page: the products sold over 7 days, and a budget copied from last month", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const send = await ownerOnShop(server);
    // 2.5 kg of loose sugar and two of the shop's goods sold at the till today
    await send("POST", "/pos/sales", { lines: [{ product_id: "kla-001", qty: 2500 }, { product_id: "kla-016", qty: 2 }], money_location_id: "loc-kla-cash" });
    const now = new Date();
    const last = now.getMonth() === 0 ? { year: now.getFullYear() - 1, month: 12 } : { year: now.getFullYear(), month: now.getMonth() };
    await send("PUT", `/budgets?year=${last.year}&month=${last.month}`, { category_code: "rent", direction: "expense", budget_minor: 550_000 });
    await send("PUT", `/budgets?year=${last.year}&month=${last.month}`, { category_code: "utilities", direction: "expense", budget_minor: 90_000 });
    await go(app, "/light/reports");
    await find(app, shows("Last 30 days · against prior period"), 15000);
    // the week and the streak, from the same register
    const dash = await send("GET", "/dashboard-light");
    const week = "//section[@aria-label='This week']";
    await find(app, `${week}//strong[normalize-space(.)=${q(`${dash.streak.current} days in a row`)}]`, 15000);
    await find(app, `${week}//small[normalize-space(.)='Today']`);

    await click(app, button("7 days"));
    await find(app, shows("Last 7 days · against prior period"), 15000);
    await click(app, tab("Products"));
    const sugar = productRow("Sugar, Kakira (loose)");
    await find(app, `${sugar}/td[2][normalize-space(.)='2.5 kg']`, 15000);
    await find(app, `${sugar}/td[3][normalize-space(.)='12,000']`);
    await find(app, `${sugar}//small[normalize-space(.)='till 12,000']`);
    // the margin from the product's cost price
    const cost = must(must(server.state.products.find((/** @type {any} */ p) => p.id === "kla-001"), "the sugar").cost_price_minor, "its cost price");
    const margin = 12_000 - Math.floor((cost * 2500 + 500) / 1000);
    await find(app, `${sugar}/td[5][normalize-space(.)=${q(`${margin.toLocaleString("en-US")} · ${((margin / 12_000) * 100).toFixed(1)}%`)}]`);

    await click(app, tab("Budget"));
    equal(await valueOf(app, budgetField("Rent")), "600000", "this month's rent budget");
    await click(app, button("Copy last month's budget"));
    await app.waitFor(async () => (await valueOf(app, budgetField("Rent"))) === "550000", 15000, "the copied rent budget");
    equal(await valueOf(app, budgetField("Electricity and water")), "90000", "the copied utilities budget");
    const month = (/** @type {string} */ code) =>
      server.state.reports.budgets.find((/** @type {any} */ b) => b.business_id === "biz-kampala-duka" && b.year === now.getFullYear() && b.month === now.getMonth() + 1 && b.category_code === code);
    equal([must(month("rent"), "rent").budget_minor, must(month("utilities"), "utilities").budget_minor], [550_000, 90_000], "last month's budgets written into this month");

    // a budget typed and left with Enter saves for the month chosen
    const wages = await find(app, budgetField("Wages"));
    await app.post(`/element/${wages}/clear`);
    await app.post(`/element/${wages}/value`, { text: "75,000\uE007" });
    await app.waitFor(async () => month("wages")?.budget_minor === 75_000, 15000, "the wages budget saved");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("team page: a Wendari pack previewed, then run; its tasks wait on the to-do tab", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/collaboration");
    await find(app, "//section[@aria-label='Needs owner approval']", 15000);
    const before = server.state.collaboration.tasks.length;

    await click(app, button("Wendari packs"));
    const panel = "//section[@aria-label='Wendari Workflow Packs']";
    await click(app, `${panel}//li[.//strong[normalize-space(.)='Receipts to collect']]${button("Request receipts")}`, 15000);
    await find(app, `${dialog}//h2[normalize-space(.)='Wendari Preview']`, 15000);
    const heading = await app.exec("return [...document.querySelectorAll('[role=dialog] h3')].map((h) => h.textContent).find((t) => t.startsWith('Tasks to create')) ?? ''");
    const count = Number(must(/\((\d+)\)/.exec(heading), `the count in ${heading}`)[1]);
    assert(count > 0, "tasks to create");
    await find(app, `${dialog}//li[strong[normalize-space(.)='Attach the receipt for Boda Musa']]`);
    await click(app, `${dialog}${button("Request receipts")}`);
    await find(app, `//*[@role='status'][contains(normalize-space(.), ${q(`Created ${count} task`)})]`, 15000);

    const made = server.state.collaboration.tasks.slice(before);
    equal(made.length, count, "the tasks the preview listed");
    assert(made.every((/** @type {any} */ t) => t.task_type === "evidence_request" && t.status === "open"), "open evidence requests");
    await find(app, "//section[@aria-label='Waiting on you']//button[normalize-space(.)='Attach the receipt for Boda Musa']", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
