// End-to-end road of the till and receipt settings in the real app against the
// demo server: the owner changes the cash rounding on "Till & counter" and the
// till receipt's closing line on "Receipts" at the back office; the counter till
// signs in, its sync picks the rounding up, and the next cash sale's filed
// receipt and the business's copy of it show both.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { CONTROL, ELEMENT, ENTER, SHOP_NAME, appAgainst, button, call, click, field, filesUnder, find, go, keys, labelled, q, signInAndPick, startDemoServer, switcher, type } from "./screen.mjs";

const status = (/** @type {string} */ t) => `//*[@role='status'][normalize-space(.)=${q(t)}]`;
const inCard = (/** @type {string} */ card) => `//section[@aria-label=${q(card)}]`;
const FOOTER = "Asante sana — see you tomorrow.";
const SHOP = "biz-kampala-duka";

test("settings till: a new cash rounding and receipt footer reach the next till receipt", async () => {
  const server = await startDemoServer();
  try {
    // The back office: rounding to the nearest 1,000, and the till template's closing line.
    const office = await appAgainst(server);
    await signInAndPick(office, server);
    await go(office, "/light/settings/till");
    await find(office, "//h1[normalize-space(.)='Till & counter']", 15000);
    await find(office, `${inCard("Cash rounding")}//button[@aria-pressed='true'][normalize-space(.)='Nearest 50']`, 15000);
    await click(office, `${inCard("Cash rounding")}${button("Nearest 1,000")}`);
    await find(office, status("Cash totals now round to the nearest UGX 1,000."), 15000);
    equal(must(server.state.businesses.find((b) => b.id === SHOP), "the shop").cash_rounding_minor, 1000, "the shop's rounding on the server");

    await go(office, "/light/settings/receipts");
    await find(office, "//button[@aria-pressed='true'][.//strong[normalize-space(.)='Classic']]", 15000);
    // The page's own text is replaced as a person does it: all of it selected, then typed over.
    const footer = "//label[span[normalize-space(.)='At the bottom']]//textarea";
    await click(office, footer);
    await keys(office, ["a"], [CONTROL]);
    await type(office, footer, FOOTER);
    await click(office, button("Save"));
    await find(office, status("Saved. New receipts use it; old ones re-render in it too, since it only changes how they look."), 15000);
    const classic = must(server.state.tillSettings.templates.find((t) => t.business_id === SHOP && t.is_till_default), "the till template");
    equal(classic.footer_text, FOOTER, "the till template's footer on the server");
    await quit(office);

    // The counter: a till signing in picks the rounding up with its first sync.
    const h = home();
    const till = await appAgainst(server, { home: h });
    // The server remembers the shop as the owner's business, so this sign-in lands in it.
    await find(till, "//h1[normalize-space(.)='Welcome back']", 15000);
    await type(till, field("Email"), server.credentials.email);
    await type(till, field("Password"), server.credentials.password);
    await click(till, button("Sign in"));
    await find(till, switcher(SHOP_NAME), 15000);
    await till.waitFor(async () => (await call(till, "cash_rounding")) === 1000, 30000, "the till's rounding step");
    const products = await call(till, "products");
    const item = must(
      products.find((/** @type {any} */ p) => p.barcode && p.unit === "each" && p.price_minor % 1000 !== 0 && p.price_minor < 20000),
      "a product whose price is not a multiple of 1,000",
    );
    const rounding = Math.floor((item.price_minor + 500) / 1000) * 1000 - item.price_minor;
    const paid = item.price_minor + rounding;

    await go(till, "/till");
    await find(till, labelled("Search or scan"), 20000);
    await type(till, labelled("Search or scan"), item.barcode + ENTER, {});
    await till.waitFor(async () => (await till.exec(`return document.querySelectorAll(".till-line").length`)) === 1, 5000, "the line");
    await type(till, labelled("Search or scan"), ENTER);
    await type(till, "//*[@role='dialog' and @aria-label='Payment']//input[@id='till-cash']", "20000" + ENTER);
    await till.post("/actions", { actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: ENTER }, { type: "keyUp", value: ENTER }] }] });
    const done = await find(till, "//*[@role='dialog' and @aria-label='Sale done']", 10000);
    const doneText = await till.exec("return arguments[0].innerText", [{ [ELEMENT]: done }]);
    const sign = rounding > 0 ? "+" : "\u2212";
    const line = `Cash rounding ${sign}${Math.abs(rounding)} · paid UGX ${paid.toLocaleString("en-US")}`;
    assert(doneText.includes(line), `${line} on the sale-done panel: ${doneText}`);

    // The receipt filed on this computer carries the rounding and the rounded total.
    const filed = await till.waitFor(() => filesUnder(join(h, "Documents")).find((f) => f.endsWith(".html") && readFileSync(f, "utf8").includes(item.name)) ?? null, 15000, "the filed receipt");
    const page = readFileSync(filed, "utf8");
    const row = (/** @type {string} */ label, /** @type {string} */ value) => new RegExp(`<td>${label}</td><td class="num">${value}</td>`).test(page);
    assert(row("Cash rounding", `${rounding > 0 ? "\\+" : "[-−]"}${Math.abs(rounding).toLocaleString("en-US")}`), `rounding on the filed receipt ${filed}`);
    assert(row("Paid in cash", paid.toLocaleString("en-US")), `paid in cash on the filed receipt ${filed}`);

    // Once synced, the business's copy of the receipt is drawn in the till template with the new footer.
    await call(till, "sync_now");
    const sale = await till.waitFor(() => server.state.sales.find((s) => s.lines.some((l) => l.product_id === item.id)) ?? null, 30000, "the sale on the server");
    equal([sale.total_minor, sale.rounding_minor], [item.price_minor, rounding], "the sale's total and rounding on the server");
    await till.exec(`history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`, [`/light/receipts?open=rc-${sale.transaction_id}`]);
    const frame = await find(till, "//iframe[@title='Receipt preview']", 15000);
    await till.waitFor(async () => String(await till.exec("return arguments[0].getAttribute('srcdoc')", [{ [ELEMENT]: frame }])).includes(FOOTER), 10000, "the footer on the receipt");
    equal(await till.exec("return arguments[0].getAttribute('sandbox')", [{ [ELEMENT]: frame }]), "", "the receipt frame is sandboxed");
    // The frame draws it (the window lets a frame show its own about:srcdoc document).
    // The frame is found afresh each try: the panel may draw it again while it loads.
    const drawn = await till.waitFor(async () => {
      const now = await find(till, "//iframe[@title='Receipt preview']");
      try {
        await till.post("/frame", { id: { [ELEMENT]: now } });
        const t = String(await till.exec("return document.body ? document.body.innerText : ''"));
        return t.includes(FOOTER) ? t : null;
      } catch {
        return null;
      } finally {
        await till.post("/frame/parent", {}).catch(() => {});
      }
    }, 10000, "the footer drawn in the frame");
    assert(drawn.includes(`Total UGX ${item.price_minor.toLocaleString("en-US")}`), `the receipt drawn: ${drawn}`);
    await quit(till);
  } finally {
    await server.close();
  }
});
