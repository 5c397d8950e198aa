// End-to-end cases of the till's shift, receipts and print-window screens in
// the real application against the demo server: a shift opened and closed
// short with a pay-out recorded while the server was down, the Z report on a
// loopback receipt printer and in the filing folder, a receipt reprinted and a
// synced sale returned, and a print-window job printed once.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { basename, join } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { appAgainst, button, call, click, filesUnder, find, go, loopbackPrinter, outboxSettled, signInAndPick, startDemoServer, type } from "./screen.mjs";

const formNamed = (/** @type {string} */ title) => `//form[.//h2[normalize-space(.)=${JSON.stringify(title)}]]`;
const status = (/** @type {string} */ text) => `//*[@role='status'][contains(., ${JSON.stringify(text)})]`;

const movementsPath = (/** @type {any} */ shiftId) => `/v1/pos/shifts/${shiftId}/cash-movements`;

test("shifts: open with a float, a pay-out while the server is down goes up once, close short with a reason, the Z report prints and is filed", async () => {
  const server = await startDemoServer();
  const printer = await loopbackPrinter();
  try {
    // The shop starts with no shift open.
    server.state.shifts.splice(0);
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await call(app, "device_setting_set", { key: "printer", value: { target: printer.target, paper: "mm80" } });

    await go(app, "/till");
    await click(app, "//*[@role='tab'][normalize-space(.)='Shift']");
    await type(app, `${formNamed("Open the drawer")}//input`, "20,000");
    await click(app, button("Open shift"));
    await find(app, status("Shift open. Sell away."));
    equal(server.state.shifts.map((s) => [s.opening_float_minor, s.closed_at]), [[20000, null]], "shift opened on the server");
    const shift = server.state.shifts[0];

    // The pay-out is queued while its route drops the connection.
    server.faults.set("POST /pos/shifts/:id/cash-movements", { kind: "down" });
    const money = formNamed("Money in or out of the drawer");
    await type(app, `${money}//label//input`, "1,500");
    await type(app, `${money}//input[@aria-label='Reason']`, "Boda to the supplier");
    await click(app, `${money}${button("Record")}`);
    await find(app, status("Pay-out"));
    await app.waitFor(() => server.log.some((e) => e.path === movementsPath(shift.id) && e.status === 0), 20000);
    equal(shift.cash_movements.length, 0, "nothing booked while down");

    server.faults.clear();
    await app.waitFor(() => shift.cash_movements.length === 1, 60000);
    await outboxSettled(app);
    const sent = server.log.filter((e) => e.path === movementsPath(shift.id) && e.status === 201);
    equal(sent.length, 1, "the pay-out reached the server once");
    equal([shift.cash_movements[0].kind, shift.cash_movements[0].amount_minor, shift.cash_movements[0].reason], ["payout", 1500, "Boda to the supplier"], "pay-out");

    // The panel shows the new expected cash once the sync has landed; counted short by 500.
    await find(app, "//p[normalize-space(.)='UGX 18,500']", 30000);
    const close = formNamed("Close the shift");
    await type(app, `${close}//label//input`, "18,000");
    await click(app, `${close}//select/option[normalize-space(.)='Miscounted']`);
    await click(app, `${close}${button("Close and print Z")}`);
    await find(app, status("Shift closed. Z report sent to the printer (and saved to Shift Reports)."), 20000);
    // The main window's notice names the filed copy.
    await find(app, status("Saved in Shift Reports"), 5000);
    const notice = await app.exec(`return [...document.querySelectorAll("[role=status]")].map((e) => e.textContent).join(" | ")`);
    equal(
      [shift.counted_cash_minor, shift.variance_minor, shift.variance_reason],
      [18000, -500, "miscount"],
      "closed on the server",
    );

    await app.waitFor(() => printer.jobs.length === 1, 10000);
    const printed = printer.jobs[0].toString("latin1");
    assert(printed.startsWith("\x1b@"), "the job starts with the printer's reset");
    assert(printed.includes("18,000") && printed.includes("500"), `Z report text: ${JSON.stringify(printed.slice(0, 400))}`);

    const filed = filesUnder(join(h, "Documents")).filter((p) => p.includes("/Shift Reports/"));
    equal(filed.length, 1, `filed reports (${filed.join(", ")})`);
    assert(/z-report-\d{4}-\d{2}-\d{2}\.html$/.test(filed[0]), `filed name ${filed[0]}`);
    assert(notice.includes(basename(filed[0])), `the notice names the file: ${notice}`);
    assert(readFileSync(filed[0], "utf8").includes("18,000"), "the filed copy holds the count");
    await quit(app);
  } finally {
    await printer.close();
    await server.close();
  }
});

test("shifts: a synced sale is reprinted on the receipt printer and returned once from the receipts screen", async () => {
  const server = await startDemoServer();
  const printer = await loopbackPrinter();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await call(app, "device_setting_set", { key: "printer", value: { target: printer.target, paper: "mm58" } });
    await app.waitFor(async () => (await call(app, "products")).length > 0, 15000);
    const sale = await call(app, "charge", {
      request: { lines: [{ product_id: "kla-016", qty: 2 }], money_location_id: "loc-kla-cash", tendered_minor: 5000 },
    });
    await app.waitFor(async () => (await call(app, "sale", { clientRef: sale.client_ref })).transaction_id, 15000);
    const booked = must(server.state.sales.find((s) => s.client_ref === sale.client_ref) ?? server.state.sales.at(-1), "the sale on the server");
    const number = booked.receipt_number;

    await go(app, "/till/receipts");
    await click(app, `//*[starts-with(@title, 'Open (')]`);
    await find(app, `//aside[@aria-label='Sale']//h2[normalize-space(.)=${JSON.stringify(number)}]`);
    await click(app, `//aside[@aria-label='Sale']${button("Reprint")}`);
    await app.waitFor(() => printer.jobs.length === 1, 10000);
    assert(printer.jobs[0].toString("latin1").includes(number), "the reprint carries the receipt number");

    await click(app, `//aside[@aria-label='Sale']${button("Return this sale")}`);
    await type(app, "//textarea[@aria-label='Why? (wrong size, faulty…)']", "Wrong soda");
    await click(app, `//aside[@aria-label='Sale']${button("Return it")}`);
    await find(app, "//*[contains(., 'Returned. The stock is back on the shelf and the money is reversed in the books.')]");
    equal(booked.return_reason, "Wrong soda", "returned on the server");
    await outboxSettled(app);
    const returns = server.log.filter((e) => e.method === "POST" && /^\/v1\/pos\/sales\/[^/]+\/return$/.test(e.path) && (e.status ?? 0) >= 200 && (e.status ?? 0) < 300);
    equal(returns.length, 1, "returns the server recorded");
    await find(app, "//*[contains(@class, 'sg-row')]//*[normalize-space(.)='Returned']");
    await quit(app);
  } finally {
    await printer.close();
    await server.close();
  }
});

// The system print dialogs on the display, by window id.
function printDialogs() {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--name", "^Print$"], { encoding: "utf8" }).split("\n").filter(Boolean);
  } catch {
    return [];
  }
}

// The print window shows no sign that a second print of a job is no longer
// coming (it is decided on arrival and fired from a timer), so "exactly once"
// here is a watch of the display for a bounded spell, the one such wait left.
const pause = (/** @type {number} */ ms) => new Promise((r) => setTimeout(r, ms));

// Watches the display for print dialogs for `ms`; returns the ids seen.
async function watchDialogs(/** @type {number} */ ms, /** @type {any} */ stopWhenSeen) {
  const seen = new Set();
  const end = Date.now() + ms;
  while (Date.now() < end && !(stopWhenSeen && seen.size > 0)) {
    for (const id of printDialogs()) seen.add(id);
    await pause(200);
  }
  return seen;
}

async function dismissDialogs(/** @type {import("./webdriver.mjs").App} */ app) {
  for (const id of printDialogs()) {
    execFileSync("xdotool", ["windowfocus", "--sync", id, "key", "--clearmodifiers", "Escape"]);
  }
  await app.waitFor(() => printDialogs().length === 0, 10000);
}

test("shifts: each X report sent to the print window opens the print dialog exactly once", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    equal(printDialogs(), [], "no dialog before the job");
    await go(app, "/till");
    await click(app, "//*[@role='tab'][normalize-space(.)='Shift']");

    for (const round of [1, 2]) {
      await click(app, button("Print X report"));
      await find(app, status("X report opened in the print window (and saved to Shift Reports)."), 15000);
      equal((await watchDialogs(15000, true)).size, 1, `round ${round}: dialogs for the job`);
      // The job arrives by event and by asking; neither may print it again.
      equal((await watchDialogs(4000, false)).size, 1, `round ${round}: dialogs after the job settled`);
      await dismissDialogs(app);
      equal((await watchDialogs(2000, true)).size, 0, `round ${round}: no dialog after it was dismissed`);
    }
    await quit(app);
  } finally {
    await server.close();
  }
});
