// End-to-end roads where money and stock meet, in the real app against the
// demo server. In the café (KES): a delivery received in the product editor
// survives the editor's save, a bill's total shown is the total recorded,
// stock at cost counts each product in its own unit, and an increase edited
// unchanged leaves the balance. In the Kampala shop: a day at the till with a
// supplier bill paid from the drawer, seen on the money, balances and reports
// pages.
import { assert, equal, must, quit, test } from "./support.mjs";
import { ELEMENT, ENTER, appAgainst, button, call, choose, click, find, go, gone, keyLeftAddress, labelled, loopbackPrinter, outboxSettled, q, setValue, signInAndPick, startDemoServer, type } from "./screen.mjs";

/** @typedef {import("./webdriver.mjs").App} App */
/** @typedef {import("../../tools/demo-server/dist/src/index.js").DemoServer} DemoServer */

const CAFE = "Kahawa Corner Café";
const CAFE_ID = "biz-nairobi-cafe";
const SHOP_ID = "biz-kampala-duka";

const status = (/** @type {string} */ t) => `//*[@role='status'][contains(normalize-space(.), ${q(t)})]`;
const dialogTitled = (/** @type {string} */ title) => `//*[@role='dialog'][.//h2[normalize-space(.)=${q(title)}]]`;
// A label's own field or list (the product editor's labels wrap them).
const input = (/** @type {string} */ label) => `//label[starts-with(normalize-space(.), ${q(label)})]//input[1]`;
const select = (/** @type {string} */ label) => `//label[starts-with(normalize-space(.), ${q(label)})]//select`;

// An amount as the pages write it: grouped thousands and the currency's decimals.
function amount(/** @type {number} */ minor, /** @type {number} */ digits) {
  const [whole, frac] = (Math.abs(minor) / 10 ** digits).toFixed(digits).split(".");
  return `${minor < 0 ? "-" : ""}${whole.replace(/\B(?=(\d{3})+(?!\d))/g, ",")}${frac ? `.${frac}` : ""}`;
}
// A money text as the pages show it: the code, and no decimals on a whole amount.
function money(/** @type {number} */ minor, /** @type {string} */ code, /** @type {number} */ digits) {
  const text = amount(Math.abs(minor), digits);
  return `${minor < 0 ? "-" : ""}${code} ${minor % 10 ** digits === 0 ? text.replace(/\.0+$/, "") : text}`;
}
// The minor units a shown money text stands for ("KES 4,450.50" → 445050).
function minorOf(/** @type {string} */ shown, /** @type {number} */ digits) {
  const m = /^(-?)[A-Z]{3} ([\d,]+)(?:\.(\d+))?$/.exec(shown.trim());
  assert(m, `a money text: ${shown}`);
  return (m[1] ? -1 : 1) * (Number(m[2].replace(/,/g, "")) * 10 ** digits + Number((m[3] ?? "").padEnd(digits, "0") || 0));
}

// Signs in through the form and picks the café.
/** @param {App} app @param {DemoServer} server */
async function signInToCafe(app, server) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, `//label[span[normalize-space(.)='Email']]//input`, server.credentials.email);
  await type(app, `//label[span[normalize-space(.)='Password']]//input`, server.credentials.password);
  await click(app, button("Sign in"));
  await click(app, "//button[contains(@class, 'vek-switcher')][.//span[normalize-space(.)='Pick a business']]");
  await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(CAFE)}]]`);
  await find(app, `//button[contains(@class, 'vek-switcher')][.//span[normalize-space(.)=${q(CAFE)}]]`, 15000);
}

// The demo server's HTTP API as the owner with `business` active, on a session of its own.
/** @param {DemoServer} server @param {string} business */
async function ownerApi(server, business) {
  const login = await fetch(`${server.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ device_name: "e2e-check", email: server.credentials.email, password: server.credentials.password }),
  }).then((r) => r.json());
  const headers = { Authorization: `Bearer ${login.access_token}`, "Content-Type": "application/json" };
  await fetch(`${server.url}/businesses/active`, { method: "POST", headers, body: JSON.stringify({ business_id: business }) });
  return async (/** @type {string} */ path) => {
    const r = await fetch(`${server.url}${path}`, { headers });
    assert(r.ok, `GET ${path}: ${r.status}`);
    return r.json();
  };
}

// Opens a page at an address with a query, as a link from another page does:
// through the home page, so the page is drawn afresh and reads the address.
/** @param {App} app @param {string} address */
async function openAt(app, address) {
  const push = `history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`;
  await app.exec(push, ["/light"]);
  await find(app, "//a[normalize-space(.)=\"Today's brief →\"]", 15000);
  await app.exec(push, [address]);
}

test("café: five mugs received in the product editor, then the editor saved: the stock stays five up and the payment stays", async () => {
  const server = await startDemoServer();
  try {
    const mug = () => must(server.state.products.find((p) => p.business_id === CAFE_ID && p.name === "Mug, Kahawa Corner"), "the mug");
    const before = mug().stock_qty;
    const entries = server.state.stock.entries.length;
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    await openAt(app, `/light/products?edit=${mug().id}`);
    await find(app, "//h2[normalize-space(.)='Mug, Kahawa Corner']", 15000);
    // The page takes its key from the address once it has handled it, which can be a frame after the editor shows.
    await keyLeftAddress(app, "edit");

    await click(app, button("Receive stock"));
    const receive = "//section[@aria-label='Receive stock']";
    await type(app, `${receive}${input("How many arrived")}`, "5");
    await choose(app, `${receive}${select("Paid from")}`, "loc-nbo-cash");
    await click(app, `${receive}${button("Receive")}`);
    await find(app, status("Received 5 × Mug, Kahawa Corner."), 15000);
    equal(mug().stock_qty, before + 5, "stock after the delivery");

    await click(app, button("Save changes"));
    await find(app, status("Mug, Kahawa Corner updated."), 15000);
    equal(mug().stock_qty, before + 5, "stock after the editor's save");
    const delivery = server.state.stock.entries.slice(entries);
    equal(delivery.map((e) => [e.detail?.money_location_id, e.qty]), [["loc-nbo-cash", 5]], "the delivery, paid from the cash drawer, kept");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("café: a bill of 3 × 1,250 and a line of 0 × 700 records the total its form showed", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    await go(app, "/light/bills");
    await find(app, "//*[@class='vek-bill-supplier'][normalize-space(.)='Dormans Coffee']", 15000);

    await click(app, button("New bill"));
    const form = dialogTitled("Record a bill");
    await find(app, form, 10000);
    await type(app, `${form}//input[@placeholder='Who invoiced you']`, "Brookside Dairy");
    await type(app, `${form}//input[@aria-label='What 1']`, "Milk, 1 litre");
    await setValue(app, `${form}//input[@aria-label='Qty 1']`, "3");
    await type(app, `${form}//input[@aria-label='Price (KES) 1']`, "1,250");
    await click(app, `${form}${button("Add a line")}`);
    await type(app, `${form}//input[@aria-label='What 2']`, "Yoghurt, 500 ml");
    await setValue(app, `${form}//input[@aria-label='Qty 2']`, "0");
    await type(app, `${form}//input[@aria-label='Price (KES) 2']`, "700");
    // the total owed and the record button say the same once the form has drawn the last price
    const owed = `${form}//dl[@aria-label='Totals']/dt[normalize-space(.)='Total owed']/following-sibling::dd[1]`;
    const shown = await app.waitFor(async () => {
      const [total, record] = await app.exec(
        `const at = (x) => document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.textContent ?? "";
         return [at(arguments[0]), at(arguments[1])];`,
        [owed, `${form}//button[@type='submit']`],
      );
      return total !== "" && record === `Record ${total}` ? total : null;
    }, 5000, "the form's total and its record button");
    await click(app, `${form}//button[@type='submit']`);
    await find(app, status("from Brookside Dairy recorded."), 15000);

    const made = must(server.state.bills.bills.find((b) => b.business_id === CAFE_ID && b.supplier_name === "Brookside Dairy"), "the bill recorded");
    equal(minorOf(shown, 2), made.total_minor, `the total shown (${shown}) against the total recorded`);
    equal(made.lines.map((l) => [l.qty, l.unit_price_minor]), [[3, 125_000], [1, 70_000]], "the lines as recorded");
    // the list shows what is owed on it: the same total
    await find(app, `//li[contains(@class, 'vek-bill-row')][.//*[@class='vek-bill-supplier'][normalize-space(.)='Brookside Dairy']]//*[contains(@class, 'vek-bill-amount')]/strong[normalize-space(.)=${q(shown)}]`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("café: stock at cost is each product's cost times its stock in its own unit", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    // the owner's own look at the server, once the app has chosen the café
    const get = await ownerApi(server, CAFE_ID);
    /** @type {Array<{track_stock: boolean, cost_price_minor: number | null, stock_qty: number | null, unit_scale?: number}>} */
    const listed = await get("/products?include_inactive=false");
    // cost is per kg, litre or metre; stock is kept in g, ml or cm
    const costed = listed.filter((p) => p.track_stock && p.cost_price_minor !== null);
    assert(costed.some((p) => (p.unit_scale ?? 1) > 1), "a café product kept in grams with a cost per kilo");
    const want = costed.reduce((sum, p) => sum + Math.round((/** @type {number} */ (p.cost_price_minor) * Math.max(0, p.stock_qty ?? 0)) / (p.unit_scale || 1)), 0);

    await go(app, "/light/products");
    await find(app, "//*[@role='gridcell'][.//span[normalize-space(.)='Mug, Kahawa Corner']]", 20000);
    await find(app, `//p[contains(@class, 'vek-prod-footer')][starts-with(normalize-space(.), 'Stock at cost')]/strong[normalize-space(.)=${q(amount(want, 2))}]`, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("café: an increase on the credit book, edited and saved unchanged, leaves the balance where it was", async () => {
  const server = await startDemoServer();
  try {
    const wanjiru = () => must(server.state.customers.find((c) => c.id === "cus-nbo-001"), "Wanjiru").credit_balance_minor;
    const start = wanjiru();
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    await openAt(app, "/light/credit");
    const name = "Wanjiru (office order)";
    await click(app, `//*[@role='group'][@aria-label=${q(name)}]//button[@aria-expanded]`, 15000);
    const panel = `//*[@role='region'][@aria-label=${q(name)}]`;
    await click(app, `${panel}${button("Write off / Adjust")}`, 15000);
    const adjust = dialogTitled("Write off / Adjust balance");
    await choose(app, `${adjust}${select("Adjustment type")}`, "increase");
    await type(app, `${adjust}//input[@aria-label='Amount (KES) *']`, "1,000");
    await type(app, `${adjust}${input("Reason for adjustment")}`, "Late fee");
    await click(app, `${adjust}${button("Save adjustment")}`);
    await gone(app, adjust, 15000);
    equal(wanjiru(), start + 100_000, "the balance after the increase");
    const balance = `${panel}//*[normalize-space(.)='Balance owed']/following-sibling::*[1]`;
    await find(app, `${balance}[normalize-space(.)=${q(money(start + 100_000, "KES", 2))}]`, 15000);

    const row = `${panel}//tr[.//*[normalize-space(.)='Late fee']]`;
    await click(app, `${row}${button("Edit")}`, 15000);
    const edit = dialogTitled("Edit credit book entry");
    equal(await app.exec("return arguments[0].value", [{ [ELEMENT]: await find(app, `${edit}${select("Adjustment type")}`) }]), "increase", "the edit starts as an increase");
    await click(app, `${edit}${button("Save changes")}`);
    await gone(app, edit, 15000);
    const edited = server.log.filter((e) => e.method === "PATCH" && /\/customers\/cus-nbo-001\/credit\//.test(e.path));
    equal(edited.map((e) => e.status), [200], "the edit sent once and saved");
    equal(wanjiru(), start + 100_000, "the balance after the unchanged edit");
    await find(app, `${balance}[normalize-space(.)=${q(money(start + 100_000, "KES", 2))}]`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

// One sale of `product` at the till, paid exactly in cash from the drawer.
/** @param {App} app @param {{barcode?: string | null}} product */
async function sellForCash(app, product) {
  await type(app, labelled("Search or scan"), `${product.barcode}${ENTER}`);
  await click(app, "//button[starts-with(normalize-space(.), 'Cash drawer · ')]");
  const sheet = "//*[@role='dialog' and @aria-label='Payment']";
  await click(app, `${sheet}${button("Exact")}`);
  await click(app, `${sheet}//button[starts-with(normalize-space(.), 'Charge ')]`);
  await click(app, `//*[@role='dialog' and @aria-label='Sale done']${button("Next sale ▸")}`, 15000);
}

test("shop day: a shift, a sale online and one offline, a supplier bill paid from the drawer seen on the money, balances and reports pages, the shift closed", async () => {
  const server = await startDemoServer();
  const printer = await loopbackPrinter();
  try {
    server.state.shifts.splice(0);
    const sales = server.state.sales.length;
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const get = await ownerApi(server, SHOP_ID);
    const todayOut = async () => (await get("/accounting/workspace?range_key=1d&compare_to=previous_period")).cash_flow.outflow_minor;
    const outBefore = await todayOut();
    await call(app, "device_setting_set", { key: "printer", value: { target: printer.target, paper: "mm80" } });
    const soda = must(server.state.products.find((p) => p.business_id === SHOP_ID && p.is_active && p.barcode && p.unit === "each" && p.track_stock && p.stock_qty > 5), "a product to sell");
    // the till sells from its own copy of the catalogue
    await app.waitFor(async () => JSON.stringify(await call(app, "products")).includes(`"${soda.id}"`), 15000, "the till's catalogue");

    // The shift opens with a float of 50,000.
    await go(app, "/till");
    await find(app, labelled("Search or scan"), 20000);
    await click(app, "//*[@role='tab'][normalize-space(.)='Shift']");
    await type(app, "//form[.//h2[normalize-space(.)='Open the drawer']]//input", "50,000");
    await click(app, button("Open shift"));
    await find(app, status("Shift open. Sell away."), 15000);
    const shift = must(server.state.shifts[0], "the shift on the server");

    // One sale while the server answers, one while it does not; both reach it once.
    await click(app, "//*[@role='tab'][normalize-space(.)='Sell']");
    await sellForCash(app, soda);
    await app.waitFor(() => server.state.sales.length === sales + 1, 20000, "the first sale on the server");
    server.faults.set("POST /pos/sales", { kind: "down" });
    const refusedBefore = server.log.filter((e) => e.path === "/v1/pos/sales" && e.status === 0).length;
    await sellForCash(app, soda);
    await app.waitFor(() => server.log.filter((e) => e.path === "/v1/pos/sales" && e.status === 0).length > refusedBefore, 20000, "the till trying the server while it is down");
    equal(server.state.sales.length, sales + 1, "sales on the server while it is down");
    server.faults.clear();
    await call(app, "sync_now");
    await app.waitFor(() => server.state.sales.length === sales + 2, 30000, "the offline sale on the server");
    await outboxSettled(app);
    equal(server.state.sales.slice(sales).map((s) => s.total_minor), [soda.price_minor, soda.price_minor], "the two sales");

    // The balances page before the bill: what went out of the drawer this month.
    await go(app, "/light/balances");
    const drawerOut = "//tr[td[1][normalize-space(.)='Cash drawer']]/td[4]";
    const outCell = await find(app, drawerOut, 15000);
    const movementQuery = must(server.log.filter((e) => e.path === "/v1/transactions/movement").at(-1), "the page's movement request").query;
    const movement = async () => {
      const rows = await get(`/transactions/movement?${new URLSearchParams(movementQuery)}`);
      return must(rows.find((/** @type {any} */ r) => r.money_location_id === "loc-kla-cash"), "the drawer's movement").out_minor;
    };
    const drawerBefore = await movement();
    await app.waitFor(async () => (await app.exec("return arguments[0].textContent", [{ [ELEMENT]: outCell }])) === amount(drawerBefore, 0), 10000, "the drawer's out before the bill");

    // A supplier bill of 5,000, paid from the drawer.
    await go(app, "/light/bills");
    await click(app, button("New bill"), 15000);
    const form = dialogTitled("Record a bill");
    await type(app, `${form}//input[@placeholder='Who invoiced you']`, "Jinja Bottlers");
    await type(app, `${form}//input[@aria-label='What 1']`, "Soda, 2 crates");
    await type(app, `${form}//input[@aria-label='Price (UGX) 1']`, "5,000");
    await click(app, `${form}${button("Record UGX 5,000")}`);
    await find(app, status("from Jinja Bottlers recorded."), 15000);
    const bill = must(server.state.bills.bills.find((b) => b.business_id === SHOP_ID && b.supplier_name === "Jinja Bottlers"), "the bill");
    const row = `//li[contains(@class, 'vek-bill-row')][.//*[@class='vek-bill-supplier'][normalize-space(.)='Jinja Bottlers']]`;
    await click(app, `${row}${button("Pay")}`);
    const pay = dialogTitled("Pay Jinja Bottlers");
    await choose(app, `${pay}//label[contains(., 'Pay from')]//select`, "loc-kla-cash");
    await click(app, `${pay}${button("Record payment")}`);
    await find(app, status("Paid Jinja Bottlers."), 15000);
    equal([bill.status, bill.amount_paid_minor], ["paid", 5_000], "the bill paid");

    // The money page lists the payment under the drawer.
    await go(app, "/light/money");
    await find(app, `//*[@role='row'][.//*[@role='gridcell'][normalize-space(.)='Jinja Bottlers']][.//*[@role='gridcell'][normalize-space(.)=${q(`Payment of ${bill.bill_number}`)}]][.//*[@role='gridcell'][normalize-space(.)='5,000']]`, 15000);

    // The balances page: the drawer's out grew by the payment.
    await go(app, "/light/balances");
    equal(await movement(), drawerBefore + 5_000, "the drawer's out on the server");
    await find(app, `${drawerOut}[normalize-space(.)=${q(amount(drawerBefore + 5_000, 0))}]`, 15000);

    // The reports: today's money out holds the payment.
    equal(await todayOut(), outBefore + 5_000, "today's money out on the server");
    await go(app, "/light/reports");
    await click(app, `//*[@role='group'][@aria-label='Period']${button("Today")}`, 15000);
    await find(app, `//*[contains(@class, 'vek-rp-figure')][span[normalize-space(.)='Money out']]/strong[normalize-space(.)=${q(`UGX ${amount(outBefore + 5_000, 0)}`)}]`, 15000);

    // The shift closes balanced on what the till took in cash.
    const expected = 50_000 + 2 * soda.price_minor;
    await go(app, "/till");
    await click(app, "//*[@role='tab'][normalize-space(.)='Shift']", 20000);
    await find(app, `//p[normalize-space(.)=${q(`UGX ${amount(expected, 0)}`)}]`, 15000);
    const close = "//form[.//h2[normalize-space(.)='Close the shift']]";
    await type(app, `${close}//label//input`, amount(expected, 0));
    await click(app, `${close}${button("Close and print Z")}`);
    await find(app, status("Shift closed."), 20000);
    equal([shift.counted_cash_minor, shift.variance_minor], [expected, 0], "the shift closed balanced");
    await quit(app);
  } finally {
    await printer.close();
    await server.close();
  }
});
