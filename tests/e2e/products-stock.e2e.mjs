// End-to-end roads of the products page against the demo server: a product
// with a photo added while the server is away waits under its provisional id
// and goes out once, photo after it, when the server is back; stock received
// and moved into two places; and a product saved here shows on the till
// without a restart.
import { randomBytes } from "node:crypto";
import { join } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { QUEUE, appAgainst, button, call, choose, click, find, go, gone, labelled, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

// A label's own field (the editor's labels wrap their inputs).
const input = (/** @type {string} */ label) => `//label[starts-with(normalize-space(.), ${q(label)})]//input[1]`;
const select = (/** @type {string} */ label) => `//label[starts-with(normalize-space(.), ${q(label)})]//select`;
const CATEGORY = "//input[@placeholder='Choose or type a category']";
const cell = (/** @type {string} */ name) => `//*[@role='gridcell'][.//span[normalize-space(.)=${q(name)}]]`;

// A small PNG handed to the photo field as if chosen in the file dialog.
const CHOOSE_PHOTO = `
  const bytes = Uint8Array.from(atob("iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg=="), (c) => c.charCodeAt(0));
  const file = new File([bytes], "polish.png", { type: "image/png" });
  const data = new DataTransfer();
  data.items.add(file);
  const el = document.querySelector("input[type='file'][aria-label='Choose photo']");
  el.files = data.files;
  el.dispatchEvent(new Event("change", { bubbles: true }));
`;

async function openProducts(/** @type {import("./webdriver.mjs").App} */ app) {
  await go(app, "/light/products");
  // the list was read (and kept on the device) once a seeded row shows
  await find(app, cell("Eggs, tray of 30"), 20000);
}

test("products offline: a new product with a photo waits under a provisional id, then goes out once with its photo", async () => {
  const h = home();
  const options = { secret: randomBytes(32), stateFile: join(h, "demo-state.json") };
  let server = await startDemoServer(options);
  const port = Number(new URL(server.origin).port);
  try {
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await openProducts(app);
    await server.close();

    await click(app, button("New product"));
    await type(app, input("Name"), "Kiwi shoe polish");
    await type(app, CATEGORY, "Household");
    await type(app, input("Price (UGX)"), "3500");
    await app.exec(CHOOSE_PHOTO);
    await find(app, "//img[@alt='Product photo']", 5000);
    await click(app, button("Add product"));
    await gone(app, button("Add product"), 15000);

    // The kept list with the new row waiting on this computer.
    await find(app, `${cell("Kiwi shoe polish")}[.//*[normalize-space(.)='Waiting on this computer']]`, 15000);
    const queued = await app.exec(QUEUE);
    equal(queued.map((/** @type {any} */ i) => [i.method, i.path.replace(/local-[^/]+/, "{local}")]), [["POST", "/products"], ["POST", "/products/{local}/image"]], "the queued writes");
    const provisional = queued[0].provisionalId;
    assert(typeof provisional === "string" && provisional.startsWith("local-"), `a provisional id: ${provisional}`);
    // the till's catalog already has the provisional product
    const local = await call(app, "products");
    assert(JSON.stringify(local).includes("Kiwi shoe polish"), "the native catalog has the product before the server does");

    server = await startDemoServer({ ...options, port });
    const made = () => server.state.products.filter((p) => p.name === "Kiwi shoe polish");
    await app.waitFor(() => made().length > 0 && server.state.stock.images.some((i) => i.product_id === made()[0].id), 60000);
    equal(made().length, 1, "products of that name on the server");
    equal(made()[0].price_minor, 3500, "its price");
    await app.waitFor(async () => (await app.exec(QUEUE)).length === 0, 15000);
    await find(app, cell("Kiwi shoe polish"), 10000);
    await gone(app, `${cell("Kiwi shoe polish")}[.//*[normalize-space(.)='Waiting on this computer']]`, 15000);
    // the till's copy carries the server's id now
    const id = made()[0].id;
    await app.waitFor(async () => JSON.stringify(await call(app, "products")).includes(`"${id}"`), 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("products: stock received and moved into two places, and a product saved here shows on the till without a restart", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    // the till has its catalog before the page changes it
    await go(app, "/till");
    await find(app, labelled("Search or scan"), 20000);
    const versionBefore = (await call(app, "products", { version: "" })).version;

    await openProducts(app);
    await type(app, labelled("Search products"), "Mukwano 1L");
    // the row's number opens the product
    const number = `//*[@role='row'][${cell("Cooking oil, Mukwano 1L").slice(2)}]/*[@role='rowheader']`;
    await find(app, number, 10000);
    await app.exec(
      `document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue
         .dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 0 }));`,
      [number],
    );
    await find(app, "//h2[normalize-space(.)='Cooking oil, Mukwano 1L']", 10000);
    const oil = () => must(server.state.products.find((p) => p.name === "Cooking oil, Mukwano 1L"), "the cooking oil");
    const before = oil().stock_qty;

    await click(app, button("Receive stock"));
    await type(app, input("How many arrived"), "12");
    await choose(app, select("Paid from"), "loc-kla-momo");
    await type(app, input("Supplier (optional)"), "Mukwano Industries");
    await find(app, "//*[@role='note'][starts-with(normalize-space(.), 'Records UGX') and contains(., 'paid from MTN Mobile Money under Inventory.')]", 5000);
    await click(app, button("Receive"));
    await find(app, "//*[@role='status'][normalize-space(.)='Received 12 × Cooking oil, Mukwano 1L.']", 15000);
    equal(oil().stock_qty, before + 12, "stock after the delivery");
    equal(must(server.state.stock.entries.at(-1), "a stock entry").detail.money_location_id, "loc-kla-momo", "the delivery's account");

    // Half of it to the second place.
    const places = "//section[@aria-label='Where it is']";
    await choose(app, places + select("Move from"), "loc-kla-cash");
    await choose(app, places + select("To"), "loc-kla-bank");
    await type(app, places + input("How many"), "6", { clear: true });
    await click(app, button("Move"));
    await find(app, "//*[@role='status'][normalize-space(.)='Moved 6 Cooking oil, Mukwano 1L to Stanbic Bank.']", 15000);
    const held = server.state.stock.places.filter((s) => s.product_id === oil().id);
    equal(held.map((s) => [s.money_location_id, s.qty]), [["loc-kla-bank", 6]], "the second place");
    await find(app, `//li[starts-with(normalize-space(.), 'Cash drawer') and contains(., ': ${before + 6}')]`, 10000);
    await click(app, button("Cancel"));

    // A new product, saved online: the till lists it without a restart.
    await click(app, button("New product"));
    await type(app, input("Name"), "Omo sachet 45g");
    await type(app, CATEGORY, "Household");
    await type(app, input("Price (UGX)"), "500");
    await click(app, button("Add product"));
    await find(app, "//*[@role='status'][normalize-space(.)='Omo sachet 45g added.']", 15000);
    await app.waitFor(async () => {
      const { version } = await call(app, "products", { version: "" });
      return version !== versionBefore && JSON.stringify(await call(app, "products")).includes("Omo sachet 45g");
    }, 15000);
    await go(app, "/till");
    await type(app, labelled("Search or scan"), "Omo sachet");
    await find(app, "//*[contains(@class, 'till-tiles') or contains(@class, 'till-list')]//*[normalize-space(text())='Omo sachet 45g']", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
