// End-to-end roads of the bills page in the real app against the demo server:
// a bill recorded with VAT and paid with withholding, and three bills
// cancelled in one go with one refused.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, choose, click, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";

const dialogTitled = (/** @type {string} */ title) => `//*[@role='dialog'][.//h2[normalize-space(.)=${q(title)}]]`;
const status = (/** @type {string} */ text) => `//*[@role='status'][contains(., ${q(text)})]`;
const alert = (/** @type {string} */ text) => `//*[@role='alert'][contains(., ${q(text)})]`;

test("bills: a bill recorded with VAT and withholding, then paid with the tax withheld", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/bills");
    await find(app, "//*[@class='vek-bill-supplier'][normalize-space(.)='Mukwano Industries']", 15000);

    await click(app, button("New bill"));
    const form = dialogTitled("Record a bill");
    await find(app, form, 10000);
    await type(app, `${form}//input[@placeholder='Who invoiced you']`, "Bidco");
    await type(app, `${form}//input[@placeholder='As printed on their invoice']`, "BD-9001");
    await type(app, `${form}//input[@placeholder='Item or service']`, "Cooking oil, 20 L");
    await type(app, `${form}//input[@aria-label='Price (UGX) 1']`, "1,180,000");
    await choose(app, `${form}//select[@aria-label='VAT 1']`, "18");
    await click(app, `${form}//label[contains(., 'Withhold 6% tax')]//input`);
    await find(app, `${form}//dl[@aria-label='Totals'][normalize-space(.)=${q("Before VATUGX 1,000,000VATUGX 180,000Total owedUGX 1,180,000Supplier getsUGX 1,120,000URA gets (6%)UGX 60,000")}]`);
    await click(app, `${form}${button("Record UGX 1,180,000")}`);
    await find(app, status("Bill BILL-0006 from Bidco recorded."), 15000);

    const made = must(server.state.bills.bills.find((b) => b.business_id === SHOP && b.supplier_reference === "BD-9001"), "the bill recorded");
    equal([made.supplier_id, made.subtotal_minor, made.vat_minor, made.total_minor, made.wht_rate_pct], ["sup-kla-002", 1_000_000, 180_000, 1_180_000, 6], "the bill's figures");

    const row = `//li[contains(@class, 'vek-bill-row')][.//*[normalize-space(.)='BILL-0006 · their BD-9001']]`;
    await click(app, `${row}${button("Pay")}`);
    const pay = dialogTitled("Pay Bidco");
    await find(app, `${pay}//*[normalize-space(.)=${q("Bidco receives UGX 1,120,000; UGX 60,000 (6%) is withheld and owed to URA.")}]`, 10000);
    await choose(app, `${pay}//label[contains(., 'Pay from')]//select`, "loc-kla-cash");
    const cash = () => must(server.state.locations.find((l) => l.id === "loc-kla-cash"), "the cash drawer").balance_minor;
    const before = cash();
    await click(app, `${pay}${button("Record payment")}`);
    await find(app, status("Paid Bidco."), 15000);
    equal(made.payments.map((p) => [p.amount_minor, p.withholding_minor, p.money_location_id]), [[1_180_000, 60_000, "loc-kla-cash"]], "the payment and what was withheld");
    equal([made.amount_paid_minor, made.withheld_minor, made.status], [1_120_000, 60_000, "paid"], "the bill settled");
    equal(cash(), before - 1_120_000, "the supplier's part left the drawer");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("bills: three cancelled in one go, the one with a scheduled payment refused", async () => {
  const server = await startDemoServer();
  try {
    const bidco = must(server.state.bills.bills.find((b) => b.id === "bil-kla-002"), "the Bidco bill");
    bidco.payment_schedules.push({ id: "bsc-e2e", status: "scheduled", amount_minor: 50_000, scheduled_for: new Date(Date.now() + 86_400_000).toISOString(), money_location_id: "loc-kla-bank", note: null });
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/bills");
    for (const name of ["Mukwano Industries BILL-0001", "Bidco BILL-0002", "Kakira Sugar depot BILL-0003"]) {
      await click(app, `//input[@type='checkbox'][@aria-label=${q(`Choose ${name} to pay`)}]`, 15000);
    }
    await find(app, "//*[normalize-space(.)='3 chosen']");
    await click(app, `//*[@aria-label='Chosen bills']${button("Cancel them")}`);
    const ask = dialogTitled("Cancel 3 bills?");
    await type(app, `${ask}//textarea`, "Plan cancelled with the supplier");
    await click(app, `${ask}${button("Cancel them")}`);
    await find(app, status("2 bills cancelled. What they put in your books was reversed; they are kept under Cancelled."), 15000);
    await find(app, alert("BILL-0002: A payment is scheduled for this bill. Cancel the scheduled payment first."));
    const statuses = ["bil-kla-001", "bil-kla-002", "bil-kla-003"].map((id) => must(server.state.bills.bills.find((b) => b.id === id), id).status);
    equal(statuses, ["void", "unpaid", "void"], "the two cancelled, the refused one still owed");
    await click(app, "//button[@role='tab'][starts-with(normalize-space(.), 'Cancelled')]");
    await find(app, "//*[contains(@class, 'vek-bill-due')][normalize-space(.)=" + q("Cancelled " + new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(new Date()) + " — Plan cancelled with the supplier") + "]", 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
