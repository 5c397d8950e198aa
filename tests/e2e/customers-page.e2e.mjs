// End-to-end road of the customers page in the real app against the demo
// server: three customers pasted into the sheet from a spreadsheet, one of
// them refused with its cell error.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, keyLeftAddress, openPinned, q, signInAndPick, startDemoServer } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const cell = (/** @type {string} */ name) => `//*[@role='gridcell'][normalize-space(.)=${q(name)}]`;

// A paste as the clipboard delivers it, on the focused sheet.
const PASTE = `
  const grid = document.querySelector("[role='grid'][aria-label='Customers']");
  grid.focus();
  const data = new DataTransfer();
  data.setData("text/plain", arguments[0]);
  grid.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
`;

test("customers page: three pasted customers, two added and row 2 refused with its name error", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openPinned(app, "/light/customers");
    await find(app, cell("Mama Grace (boda stage)"), 15000);
    const before = server.state.customers.filter((c) => c.business_id === SHOP).length;

    await app.exec(PASTE, ["Name\tPhone\tEmail\nKato Traders\t0772 123456\tkato@traders.ug\nK\t0700 000000\t\nAmina Foods\t0701 111222\t\n"]);
    await find(app, `//*[normalize-space(.)=${q("3 new customers in that paste. Add them? Kato Traders, K, Amina Foods")}]`, 10000);
    await click(app, button("Add 3"));

    const report = "Added 2 customers · 1 not added: Row 2: name — At least 2 characters";
    await find(app, `//*[@role='status'][normalize-space(.)=${q(report)}]`, 15000);
    await find(app, cell("Kato Traders"), 15000);
    await find(app, cell("Amina Foods"), 15000);
    const shop = server.state.customers.filter((c) => c.business_id === SHOP);
    equal(shop.length, before + 2, "customers of the shop on the server");
    const kato = shop.find((c) => c.name === "Kato Traders");
    assert(kato && kato.phone === "0772 123456", "Kato Traders with the pasted phone");
    equal(server.state.customerContacts.find((c) => c.customer_id === kato.id)?.email, "kato@traders.ug", "the pasted e-mail");
    assert(!shop.some((c) => c.name === "K"), "the one-letter name was not sent");
    await quit(app);
  } finally {
    await server.close();
  }
});

// Opens the page at an address with a query, as a link from another page does.
async function openAt(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ address) {
  const push = `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`;
  await app.exec(push, ["/light"]);
  await find(app, "//a[normalize-space(.)=\"Today's brief →\"]", 15000);
  await app.exec(push, [address]);
}

test("customers page: open= shows a customer's panel with the demo's invoice figures, or says they are gone", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openAt(app, "/light/customers?open=cus-kla-002");
    const panel = "//aside[@aria-label='Ssekandi Hardware']";
    await find(app, `${panel}//dt[normalize-space(.)='Billed (UGX)']`, 15000);
    // the shop's seeded INV-0001: 3 bags of cement and 18% tax, nothing paid
    const owed = must(server.state.invoices.find((i) => i.id === "inv-kla-0001"), "INV-0001 in the seed").lines.reduce((s, l) => s + l.line_total_minor, 0);
    await find(app, `${panel}//dd[normalize-space(.)=${q(owed.toLocaleString("en-US"))}]`, 5000);
    await keyLeftAddress(app);

    await openAt(app, "/light/customers?open=cus-nobody");
    await find(app, `//*[@role='alert'][normalize-space(.)=${q("That customer is no longer on your books.")}]`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
