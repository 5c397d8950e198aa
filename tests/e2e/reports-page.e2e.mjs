// End-to-end road of the reports page against the demo server: profit and
// loss, balance sheet and cash flow for a range, all three statements printed
// in one window, and the statements CSV filed under the reports.
import { readFileSync } from "node:fs";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, filesUnder, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const tab = (/** @type {string} */ name) => `//button[@role='tab'][normalize-space(.)=${q(name)}]`;
const rowOf = (/** @type {string} */ region, /** @type {string} */ label) => `//section[@aria-label=${q(region)}]//tr[td[1][normalize-space(.)=${q(label)}]]`;
const grouped = (/** @type {number} */ n) => Math.abs(n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, ",");

test("reports page: statements for 90 days, all three printed in one window, the statements CSV filed", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await go(app, "/light/reports");
    await find(app, "//*[normalize-space(.)='Last 30 days · against prior period']", 15000);
    await click(app, button("90 days"));
    await find(app, "//*[normalize-space(.)='Last 90 days · against prior period']", 15000);

    // the figures the server works out for the same range
    const login = await fetch(`${server.url}/auth/login-email`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ device_name: "e2e", email: server.credentials.email, password: server.credentials.password }),
    }).then((r) => r.json());
    const auth = { Authorization: `Bearer ${login.access_token}`, "Content-Type": "application/json" };
    await fetch(`${server.url}/businesses/active`, { method: "POST", headers: auth, body: JSON.stringify({ business_id: "biz-kampala-duka" }) });
    const ws = await fetch(`${server.url}/accounting/workspace?range_key=90d&compare_to=previous_period`, { headers: auth }).then((r) => r.json());
    const net = ws.profit_and_loss.net_income_minor;

    await click(app, tab("Profit & loss"));
    await find(app, `${rowOf("Statement of profit or loss", net >= 0 ? "Net profit" : "Net loss")}/td[2][normalize-space(.)=${q(`${net < 0 ? "-" : ""}${grouped(net)}`)}]`);
    await find(app, `${rowOf("Statement of profit or loss", "Total revenue")}/td[2][normalize-space(.)=${q(grouped(ws.profit_and_loss.total_revenue_minor))}]`);
    await click(app, `${rowOf("Statement of profit or loss", "Rent")}/td[1]`);
    await find(app, "//aside[@aria-label='Entries behind Rent']//a[contains(., 'Kato Properties')]", 15000);
    await click(app, "//aside[@aria-label='Entries behind Rent']//button[normalize-space(.)='Close']");

    await click(app, tab("Balance sheet"));
    await find(app, "//*[normalize-space(.)='Balanced — assets equal liabilities plus equity.']");
    await find(app, `${rowOf(`Statement of financial position · as at ${ws.period_end}`, "Total assets")}/td[2][normalize-space(.)=${q(grouped(ws.balance_sheet.total_assets_minor))}]`);

    await click(app, tab("Cash flow"));
    await find(app, `${rowOf("What money came in for and went out on", "Total money in")}/td[2][normalize-space(.)=${q(grouped(ws.cash_flow.inflow_minor))}]`);

    await click(app, button("Print all statements"));
    await app.waitFor(async () => (await app.get("/window/handles")).length === 2, 30000);
    await app.waitFor(async () => {
      const job = await app.invoke("get_print_job");
      return job.ok && JSON.parse(job.text).html.includes("Financial statements Last 90 days");
    }, 15000);
    const html = JSON.parse((await app.invoke("get_print_job")).text).html;
    for (const heading of ["Revenue", "Cost of sales", "Operating expenses", "Assets", "Liabilities", "Equity", "Money in", "Money out", "By account"]) {
      assert(html.includes(`<h2>${heading}</h2>`), `the ${heading} table printed`);
    }
    assert(html.includes("Nakato General Store"), "the business block");
    await app.invoke("window:close", { label: "print" });
    equal((await app.get("/window/handles")).length, 1, "one print window, closed");

    await click(app, button("Export CSV"));
    const filed = await app.waitFor(() => filesUnder(h).find((f) => f.endsWith("statements-last-90-days.csv")), 10000);
    assert(filed.split("/").includes("Reports & Statements"), `filed under the reports: ${filed}`);
    const csv = readFileSync(filed, "utf8").split("\n");
    equal(csv[0], '"Statement","Section","Line","This period","Prior period","Change"', "CSV header");
    const netLine = must(csv.find((l) => l.startsWith(`"Profit and loss","Operating expenses","${net >= 0 ? "Net profit" : "Net loss"}"`)), "the result's line");
    equal(netLine.split(",")[3], `"${net}"`, "the result in the CSV");
    await quit(app);
  } finally {
    await server.close();
  }
});
