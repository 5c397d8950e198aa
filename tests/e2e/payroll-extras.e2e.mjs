// End-to-end roads of the payroll page's extras in the real app against the
// demo server: an advance a member of staff asked for, approved and taken off
// their next run; and a statutory file of a paid run downloaded and filed.
import { readFileSync } from "node:fs";
import { basename, resolve } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, filesUnder, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const inDialog = (/** @type {string} */ xpath) => `//*[@role='dialog']${xpath}`;

test("payroll: an advance asked for is approved and paid, and the next run takes its first instalment", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/payroll");

    const asked = "//section[@aria-label='Advances asked for']";
    const row = `${asked}//li[.//strong[normalize-space(.)='Ruth Namubiru']]`;
    await find(app, `${row}//*[starts-with(normalize-space(.), 'UGX 100,000, paid back over 3 months · “School fees”')]`, 15000);
    await click(app, `${row}${button("Answer")}`);
    const answer = `${row}//*[@role='group'][@aria-label='Answer Ruth Namubiru']`;
    await find(app, `${answer}//p[normalize-space(.)='About 33,334 comes off each pay. Approving records the money leaving the account you choose.']`);
    await click(app, `${answer}//select[@aria-label='Paid from']/option[starts-with(normalize-space(.), 'Stanbic Bank')]`);
    const bank = must(server.state.locations.find((l) => l.business_id === SHOP && l.label.startsWith("Stanbic Bank")), "the bank account");
    const before = bank.balance_minor;
    await click(app, `${answer}${button("Approve and pay")}`);
    await find(app, "//*[normalize-space(.)='Advance paid to Ruth Namubiru; it comes back out of the next 3 runs.']", 15000);

    const request = must(server.state.payroll.extras.advances.find((a) => a.id === "adv-kla-001"), "the request");
    equal(request.status, "approved", "the request is answered");
    equal(bank.balance_minor, before - 100_000, "the advance left the bank account");
    const recovery = must(server.state.payroll.recoveries.find((r) => r.id === request.recovery_id), "the advance being paid back");
    equal([recovery.label, recovery.installment_amount_minor], ["Salary advance", 33_334], "paid back 33,334 a run");
    await find(app, "//section[@aria-label='Advances and loans being paid back']//strong[normalize-space(.)='Ruth Namubiru · Salary advance']", 15000);

    // The next run: Ruth alone, approved, her payslip takes the instalment.
    const label = "Ruth advance run";
    await click(app, button("Run payroll"));
    const callIt = inDialog("//label[starts-with(normalize-space(.), 'Call it')]//input");
    await type(app, callIt, label, { clear: true });
    await click(app, inDialog(button("Nobody")));
    await click(app, inDialog("//label[span[normalize-space(.)='Ruth Namubiru']]//input"));
    await click(app, inDialog(button("Create the run")));
    const card = `//section[@aria-label='Runs on the go']//li[.//strong[normalize-space(.)=${q(label)}]]`;
    await click(app, `${card}${button("Approve")}`, 15000);
    const run = must(server.state.payroll.runs.find((r) => r.business_id === SHOP && r.label === label), "the new run");
    equal(run.lines[0].compensation_snapshot.filter((c) => c.item_type === "deduction").map((c) => [c.label, c.amount_minor]), [["Salary advance", 33_334]], "the run takes the instalment");

    await click(app, `${card}${button(label)}`);
    await find(app, `${card}//*[@role='group'][@aria-label='Compared with the last run']`, 15000);
    await click(app, `${card}//button[contains(@class,'vek-pr-line')][.//span[normalize-space(.)='Ruth Namubiru']]`, 15000);
    const slip = `${card}//table[@aria-label='Payslip of Ruth Namubiru']`;
    await find(app, `${slip}//tr[td[normalize-space(.)='Salary advance']][td[normalize-space(.)='−UGX 33,334']]`);
    await find(app, `${slip}//tr[td[normalize-space(.)='Take home']][td[normalize-space(.)='UGX 391,666']]`);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("payroll: a paid run's statutory file is downloaded and filed in the documents folder", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await go(app, "/light/payroll");
    await click(app, button("What you have paid"), 15000);
    const paid = must(server.state.payroll.runs.find((r) => r.business_id === SHOP && r.status === "completed"), "last month's paid run");
    const row = `//ul[contains(@class,'vek-pr-done')]/li[span[starts-with(normalize-space(.), ${q(`${paid.label} · `)})]]`;
    await click(app, `${row}${button("Statutory")}`, 15000);
    const before = new Set(filesUnder(h));
    await click(app, `${row}${button("PAYE return (URA)")}`);
    const filed = await app.waitFor(() => filesUnder(h).find((f) => !before.has(f) && f.endsWith(".csv")), 15000);
    equal(basename(filed), "paye.csv", "the filed name");
    assert(resolve(filed).startsWith(resolve(h)), `filed inside the home: ${filed}`);
    const csv = readFileSync(filed, "utf8").trim().split("\n");
    equal(csv[0], "period,name,tin,gross_minor,paye_minor", "the return's header");
    equal(csv.length, paid.lines.length + 1, "one row per person paid");
    await quit(app);
  } finally {
    await server.close();
  }
});
