// End-to-end road of the installments page in the real app against the demo
// server: an installment plan created with a deposit.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, choose, click, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";

test("installments: a plan created with a deposit books the deposit into the chosen account", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/installments");
    await find(app, "//li[@aria-label='Ssekandi Hardware']", 15000);

    await click(app, button("+ New arrangement"));
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Set up an installment plan']]";
    await find(app, dialog, 10000);
    await type(app, `${dialog}//input[@placeholder='e.g. Nakato Grace']`, "Okello Catering");
    await type(app, `${dialog}//input[@placeholder='e.g. 1,500,000']`, "1200000");
    await type(app, `${dialog}//input[@placeholder=${q("e.g. Samsung double-door fridge — 3 monthly installments")}]`, "Chairs for the hall");
    await click(app, `${dialog}//label[contains(., 'Record a first payment')]//input[@type='checkbox']`);
    await type(app, `${dialog}//input[@placeholder='e.g. 500,000']`, "300000");
    // the accounts arrive from the server; pick the mobile money one
    await choose(app, `${dialog}//select[option[@value='loc-kla-momo']]`, "loc-kla-momo");
    const momoAccount = () => must(server.state.locations.find((l) => l.id === "loc-kla-momo"), "the mobile money account");
    const momoBefore = momoAccount().balance_minor;
    await click(app, `${dialog}${button("Create arrangement")}`);

    await find(app, "//*[@role='status'][contains(., 'Created arrangement with Okello Catering and recorded UGX 300,000.')]", 15000);
    const made = server.state.installments.arrangements.filter((a) => a.business_id === SHOP && a.counterparty_name === "Okello Catering");
    equal(made.length, 1, "one arrangement");
    const a = must(made[0], "the arrangement made");
    equal([a.direction, a.expected_total_minor, a.currency, a.note], ["income", 1_200_000, "UGX", "Chairs for the hall"], "the arrangement");
    equal(a.payments.map((p) => [p.amount_minor, p.money_location_id, p.note]), [[300_000, "loc-kla-momo", "Deposit — Chairs for the hall"]], "the deposit");
    equal(momoAccount().balance_minor, momoBefore + 300_000, "the deposit in the account");

    const row = "//li[@aria-label='Okello Catering']";
    await find(app, `${row}//*[normalize-space(.)='UGX 900,000 left of UGX 1,200,000']`, 15000);
    assert(await find(app, `${row}//*[normalize-space(.)='· Paid UGX 300,000 (25%)']`), "the paid share on the row");
    await quit(app);
  } finally {
    await server.close();
  }
});
