// End-to-end roads of the payroll page and the recycle bin in the real app
// against the demo server: a pay run made, approved and paid by the
// mobile-money file (filed under a safe name inside the documents folder), and
// a deleted invoice put back from the bin.
import { readFileSync } from "node:fs";
import { basename, resolve } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, filesUnder, find, go, gone, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const inDialog = (/** @type {string} */ xpath) => `//*[@role='dialog']${xpath}`;
const fieldIn = (/** @type {string} */ label) => inDialog(`//label[starts-with(normalize-space(.), ${q(label)})]//input`);

test("payroll: a run made, approved and paid by the mobile-money file, the file filed under a safe name", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await go(app, "/light/payroll");
    const people = "//section[@aria-label='On the payroll']";
    await find(app, `${people}//strong[normalize-space(.)='Sarah Nakato']`, 15000);

    // The label reaches the file's name; its slashes must not leave the folder.
    const label = "March ../../x run";
    await click(app, button("Run payroll"));
    await type(app, fieldIn("Call it"), label, { clear: true });
    await click(app, inDialog("//button[normalize-space(.)='Nobody']"));
    for (const name of ["Sarah Nakato", "Ruth Namubiru"]) await click(app, inDialog(`//label[span[normalize-space(.)=${q(name)}]]//input`));
    await find(app, inDialog("//p[starts-with(normalize-space(.), 'Before tax: 2 people · ')]"));
    await click(app, inDialog(button("Create the run")));
    // (notices go after a few seconds; the run itself is what stays)
    await find(app, `//section[@aria-label='Runs on the go']//strong[normalize-space(.)=${q(label)}]`, 15000);

    const run = must(server.state.payroll.runs.find((r) => r.business_id === SHOP && r.label === label), "the new run");
    equal(run.status, "pending_approval", "the run waits for the owner");
    equal(run.lines.map((l) => l.employee_name), ["Sarah Nakato", "Ruth Namubiru"], "the people in it");
    assert(/^\d{4}-\d{2}-01T00:00:00Z$/.test(run.period_start) && /T23:59:59Z$/.test(run.period_end), `the month's bounds: ${run.period_start} – ${run.period_end}`);

    const card = `//section[@aria-label='Runs on the go']//li[.//strong[normalize-space(.)=${q(label)}]]`;
    await click(app, `${card}${button("Approve")}`, 15000);
    await click(app, `${card}${button("Pay it")}`, 15000);

    const momo = inDialog("//section[@aria-label='Mobile money (file)']");
    await find(app, `${momo}//strong[normalize-space(.)='Sarah Nakato']`, 15000);
    const before = new Set(filesUnder(h));
    await click(app, `${momo}${button("Download the mobile-money file")}`);
    const filed = await app.waitFor(() => filesUnder(h).find((f) => !before.has(f) && f.endsWith(".csv")), 15000);
    equal(basename(filed), "momo-payments-march-x-run.csv", "the filed name");
    assert(resolve(filed).startsWith(resolve(h)), `filed inside the home: ${filed}`);
    const csv = readFileSync(filed, "utf8").trim().split("\n");
    equal(csv[0], "name,number,amount,currency,reference", "the file's header");
    equal(csv.length, 3, "one row per person paid by mobile money");

    await click(app, `${momo}${button("Confirm 2 paid")}`);
    await click(app, `${momo}//select[@aria-label='Choose an account']/option[starts-with(normalize-space(.), 'Stanbic Bank')]`);
    await type(app, `${momo}//label[starts-with(normalize-space(.), 'Bank or batch reference')]//input`, "MoMo batch 12");
    await click(app, `(${momo}${button("Confirm 2 paid")})[last()]`);
    await find(app, inDialog(`//p[normalize-space(.)='2 confirmed paid.']`), 15000);
    await find(app, inDialog("//li[normalize-space(.)='Everybody in this run is paid.']"));
    equal(run.status, "completed", "the run is paid");
    await click(app, inDialog(button("Close")));
    await gone(app, card, 15000);
    await click(app, button("What you have paid"));
    await find(app, `//ul[contains(@class,'vek-pr-done')]//span[starts-with(normalize-space(.), ${q(`${label} · 2/2 paid`)})]`);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("recycle bin: a deleted invoice is put back and is in the invoices again", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const entry = must(server.state.recycleBin.entries.find((e) => e.business_id === SHOP && e.entity_type === "invoice"), "the shop's deleted invoice");
    const number = entry.entity_label.replace(/^Invoice /, "");
    // The old address moves to the settings page.
    // (the move can come before a wait for the old address would see it)
    await app.exec(`history.pushState(null, "", "/light/recycle-bin"); window.dispatchEvent(new PopStateEvent("popstate"));`);
    await app.waitFor(async () => (await app.exec("return location.pathname")) === "/light/settings/recycle-bin", 10000);

    const item = `//section[@aria-label='Deleted items']//li[.//strong[normalize-space(.)=${q(entry.entity_label)}]]`;
    await find(app, `${item}//*[normalize-space(.)='Kato Hardware · UGX 90,000 · Unpaid']`, 15000);
    await find(app, `${item}//*[normalize-space(.)='Goes for good in 11 days']`);
    await click(app, `${item}${button("Put back")}`);
    await find(app, `//*[@role='status'][normalize-space(.)=${q(`${entry.entity_label} is back where it was.`)}]`, 15000);
    await gone(app, item, 15000);
    assert(server.state.invoices.some((i) => i.business_id === SHOP && i.invoice_number === number), "the invoice is in the books");

    await go(app, "/light/invoices");
    await find(app, `//*[@role='gridcell'][normalize-space(.)=${q(number)}]`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
