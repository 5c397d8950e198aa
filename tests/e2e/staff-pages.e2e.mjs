// End-to-end roads of the staff pages in the real app against the demo server:
// three staff pasted into the sheet (one added, a repeated code and a missing
// pay refused; the grid's notice names the first refusal), and the Today
// page's figures from the demo's records.
import { assert, equal, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, q, signInAndPick, startDemoServer } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const cell = (/** @type {string} */ name) => `//*[@role='grid'][@aria-label='People']//*[@role='gridcell'][normalize-space(.)=${q(name)}]`;

// A paste as the clipboard delivers it, on the focused sheet.
const PASTE = `
  const grid = document.querySelector("[role='grid'][aria-label='People']");
  grid.focus();
  const data = new DataTransfer();
  data.setData("text/plain", arguments[0]);
  grid.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
`;

// Opens a page at an address, as a link from another page does.
async function openAt(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ address) {
  const push = `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`;
  await app.exec(push, ["/light"]);
  await find(app, "//a[normalize-space(.)=\"Today's brief →\"]", 15000);
  await app.exec(push, [address]);
}

test("staff sheet: three pasted staff, one added and two refused with their reasons", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openAt(app, "/light/people/directory");
    await find(app, cell("Sarah Nakato"), 15000);
    const before = server.state.staff.employees.filter((e) => e.business_id === SHOP).length;

    await app.exec(PASTE, ["Name\tCode\tPay\tHow often\nAnn Kyomuhendo\tA1\t500000\tBi Weekly\nBob Mukasa\tA1\t400000\tmonthly\nCy Odongo\t\t\tmonthly\n"]);
    await find(app, `//*[normalize-space(.)=${q("3 new people in that paste. Add them? Ann Kyomuhendo, Bob Mukasa, Cy Odongo")}]`, 10000);
    await click(app, button("Add 3"));

    const report = "Added 1 person · 2 not added: Bob Mukasa: already on the sheet, so not added again";
    await find(app, `//*[@role='status'][normalize-space(.)=${q(report)}]`, 15000);
    await find(app, cell("Ann Kyomuhendo"), 15000);
    const shop = server.state.staff.employees.filter((e) => e.business_id === SHOP);
    equal(shop.length, before + 1, "people of the shop on the server");
    const ann = shop.find((e) => e.full_name === "Ann Kyomuhendo");
    assert(ann !== undefined, "Ann is on the books");
    equal(ann?.employee_code, "A1", "Ann's code");
    equal(ann?.default_amount_minor, 500_000, "Ann's pay");
    // pasted rows always start monthly
    equal(ann?.payment_cadence, "monthly", "Ann's cadence");
    assert(!shop.some((e) => e.full_name === "Bob Mukasa" || e.full_name === "Cy Odongo"), "the refused rows were not sent");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("people today: the shop's heading and sections from the demo's records, leave approved", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openAt(app, "/light/people");
    // what waits depends on the day's gaps on the cover board, so the count is read, then seen to drop by one
    const heading = "//p[starts-with(normalize-space(.), '4 in today, 1 away, ')][contains(., 'waiting on you.')]";
    await find(app, heading, 15000);
    const text = await app.exec(`return document.evaluate(${q(heading)}, document, null, 9, null).singleNodeValue.textContent`);
    const waiting = Number(/(\d+) waiting on you/.exec(String(text))?.[1] ?? NaN);
    assert(waiting >= 7, "leave, a correction, a swap, probation, a licence and two joining steps at least");
    const leave = "//section[@aria-label='Leave to approve']";
    await find(app, `${leave}//a[normalize-space(.)='Ruth Namubiru']`, 5000);
    await click(app, `${leave}//button[normalize-space(.)='Approve']`);
    await find(app, `//*[@role='status'][normalize-space(.)='Leave approved.']`, 10000);
    equal(server.state.leave.requests.find((l) => l.id === "lv-kla-001")?.status, "approved", "the leave on the server");
    await find(app, `//p[normalize-space(.)=${q(`4 in today, 1 away, ${waiting - 1} waiting on you.`)}]`, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
