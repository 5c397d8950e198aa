// End-to-end roads of the purchase orders page in the real app against the
// demo server: goods received in two deliveries, and an order printed.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, choose, click, find, go, gone, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const dialog = (title = "") => `//*[@role='dialog'][.//h2[normalize-space(.)=${q(title)}]]`;

test("purchase orders: 3 of 5 received, then the rest; the order and the stock follow", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/purchase-orders");
    const row = "//li[@aria-label='PO-0001']";
    await find(app, row, 15000);
    const order = () => must(server.state.purchaseOrders.orders.find((o) => o.business_id === SHOP && o.po_number === "PO-0001"), "PO-0001");
    const stock = (/** @type {string} */ id) => must(server.state.products.find((p) => p.id === id), id).stock_qty;
    const before = [stock("kla-006"), stock("kla-026")];

    await click(app, `${row}${button("Receive")}`);
    const receive = dialog("Receive PO-0001");
    const oil = `${receive}//label[contains(., 'Cooking oil, Mukwano 1L')]//input`;
    await find(app, `${receive}${button("Receive everything")}`, 10000);
    await type(app, oil, "3", { clear: true });
    await click(app, `${receive}${button("Receive what came")}`);
    await find(app, "//*[@role='status'][contains(., 'PO-0001 received.')]", 15000);
    equal(order().status, "partially_received", "the order after the first delivery");
    equal(order().lines.map((l) => l.quantity_received), [3, 12], "what came first");
    equal([stock("kla-006"), stock("kla-026")], [before[0] + 3, before[1] + 12], "the stock after the first delivery");
    await find(app, `${row}//*[contains(normalize-space(.), '· 88% received')]`, 15000);

    await click(app, `${row}${button("Receive")}`);
    await find(app, `${receive}//*[normalize-space(.)='5 ordered · 3 already in']`, 10000);
    const started = await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [oil]);
    equal(started, "5", "the field starts at everything ordered");
    await click(app, `${receive}${button("Receive everything")}`);
    await gone(app, receive, 15000);
    await app.waitFor(async () => order().status === "received", 15000);
    equal(order().lines.map((l) => l.quantity_received), [5, 12], "everything in");
    equal([stock("kla-006"), stock("kla-026")], [before[0] + 5, before[1] + 12], "the stock after the rest");
    // received orders leave "Awaiting goods"
    await gone(app, row, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("purchase orders: a new order prints in one window with every text escaped", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/purchase-orders");
    await find(app, "//li[@aria-label='PO-0001']", 15000);

    await click(app, button("New order"));
    const form = dialog("Write a purchase order");
    // the suppliers arrive from the server
    await find(app, `${form}//select/option[@value='sup-kla-001']`, 15000);
    await choose(app, `${form}//select[option[@value='sup-kla-001']]`, "sup-kla-001");
    await type(app, `${form}//input[@aria-label='Item 1']`, `<b>Nails</b> & "screws"`);
    await type(app, `${form}//input[@aria-label='Quantity 1']`, "4", { clear: true });
    await type(app, `${form}//input[@aria-label='Price each 1']`, "1500");
    await type(app, `${form}//label[contains(., 'Note (optional)')]//input`, `<img src=x onerror="alert(1)">`);
    await find(app, `${form}//strong[normalize-space(.)='UGX 6,000']`, 5000);
    await click(app, `${form}${button("Write order")}`);
    await find(app, "//*[@role='status'][contains(., 'Order written.')]", 15000);
    const made = must(server.state.purchaseOrders.orders.find((o) => o.business_id === SHOP && o.po_number === "PO-0007"), "PO-0007");
    equal([made.status, made.total_minor, made.lines[0]?.description], ["draft", 6_000, `<b>Nails</b> & "screws"`], "the order written");

    await click(app, `//button[@role='tab'][normalize-space(.)='To send']`);
    const row = "//li[@aria-label='PO-0007']";
    await click(app, `${row}${button("Send")}`);
    const send = dialog("Send PO-0007");
    await find(app, `${send}//pre[contains(., '*Purchase order PO-0007*')]`, 15000);
    const handles = (await app.get("/window/handles")).length;
    await click(app, `${send}${button("Print")}`);
    await app.waitFor(async () => (await app.get("/window/handles")).length === handles + 1, 30000);
    const job = await app.invoke("get_print_job");
    assert(job.ok, `print job: ${job.error}`);
    const html = JSON.parse(job.text).html;
    assert(html.includes("&lt;b&gt;Nails&lt;/b&gt; &amp; &quot;screws&quot;"), "the item, escaped");
    assert(html.includes("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;"), "the note, escaped");
    assert(!html.includes("<b>Nails") && !html.includes("<img src=x"), "no raw markup from the order");
    assert(html.includes("Draft — not yet approved. Do not supply against this order."), "the draft banner");
    assert(html.includes("<title>PO-0007 — Mukwano Industries</title>"), "the order's title");
    equal((await app.get("/window/handles")).length, handles + 1, "one print window");
    await app.invoke("window:close", { label: "print" });
    await app.waitFor(async () => (await app.get("/window/handles")).length === handles, 15000);

    // the list shown prints the same way, once its business is known
    await click(app, `${send}${button("Close")}`);
    await click(app, button("Print list"));
    await app.waitFor(async () => (await app.get("/window/handles")).length === handles + 1, 30000);
    await app.waitFor(async () => {
      const j = await app.invoke("get_print_job");
      return j.ok && JSON.parse(j.text).html.includes("Total on these");
    }, 30000);
    const list = JSON.parse((await app.invoke("get_print_job")).text).html;
    assert(list.includes("Nakato General Store") && list.includes("PO-0007") && list.includes("UGX 440,000"), "the printed list: business, orders, total");
    await app.invoke("window:close", { label: "print" });
    await quit(app);
  } finally {
    await server.close();
  }
});
