// End-to-end cases of the desktop screens against the demo server: the receipt
// printer and its test page on a loopback ESC/POS listener, filing and the SQL
// backup from the settings page, the PIN lock holding every key, the sync
// sheet with a clean run and a refused row, and the screenshot tour.
import { existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { crc32 } from "node:zlib";

import { assert, dataDir, equal, home, quit, test } from "./support.mjs";
import { CONTROL, ELEMENT, ENTER, appAgainst, button, call, click, field, filesUnder, find, go, keys, loopbackPrinter, signInAndPick, startDemoServer, text, type } from "./screen.mjs";

const section = (/** @type {string} */ name) => `//section[@aria-label=${JSON.stringify(name)}]`;

test("screens: printer saved and tested on a loopback printer; filing moves the next document; SQL backup updated", async () => {
  const server = await startDemoServer();
  const printer = await loopbackPrinter();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/device");
    await find(app, "//h1[normalize-space(.)='Desktop settings']", 15000);

    const p = section("Receipt printer");
    await click(app, `${p}${button("Network (IP)")}`);
    await type(app, `${p}${field("Printer address")}`, "127.0.0.1");
    await type(app, `${p}${field("Port")}`, `x${printer.port}`, { clear: true });
    await click(app, `${p}${button("Save")}`);
    await find(app, text("Saved. Receipts print on this hardware printer from the next sale."));
    const stored = await call(app, "device_setting_get", { key: "printer" });
    equal(stored.target, { kind: "network", host: "127.0.0.1", port: printer.port }, "stored target");
    equal([stored.paper, stored.auto_print, stored.header], ["mm80", true, "Nakato General Store"], "stored receipt settings");

    await click(app, `${p}${button("Print a test page")}`);
    await find(app, text("Test page sent. The number ruler should fill one line exactly."), 15000);
    await app.waitFor(() => printer.bytes().length > 0, 5000);
    equal([...printer.bytes().subarray(0, 2)], [0x1b, 0x40], "the page starts by resetting the printer");

    // A new save folder takes the next filed document.
    const root = mkdtempSync(join(tmpdir(), "vek-filing-"));
    const f = section("Print and save locations");
    await click(app, `${f}${button("Type path")}`);
    await type(app, `${f}//input[@aria-label='Save folder path']`, root);
    await click(app, `${f}${button("Apply path")}`);
    await find(app, text("Save folder updated and subfolders created."));
    assert(readdirSync(root).length > 0, "subfolders created in the new folder");
    const saved = await call(app, "filing_save_document", {
      bytes: [104, 105],
      suggestedName: "receipt-test.txt",
      defaultExt: "txt",
      activity: "receipts",
      route: "/till",
      title: "receipt-test",
      force: false,
    });
    assert(saved && saved.path.startsWith(root), `filed under the new folder: ${saved?.path}`);

    const b = section("Local SQL backup");
    await click(app, `${b}${button("Update .sql now")}`);
    await find(app, text("Live .sql backup updated in local app storage."), 15000);
    await find(app, `${b}//li[contains(., ' products')]`);
    await quit(app);
  } finally {
    await printer.close();
    await server.close();
  }
});

test("screens: the PIN is chosen, confirmed and asked for, and no key reaches the page while locked", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/device");
    const footer = await find(app, `${section("Receipt printer")}${field("Receipt footer")}`);
    await app.exec("arguments[0].focus()", [{ [ELEMENT]: footer }]);
    await keys(app, ["a"]);
    equal(await app.exec("return document.activeElement.value"), "a", "typing reaches the box before the lock");

    await keys(app, ["l"], [CONTROL]);
    await find(app, "//h1[normalize-space(.)='Choose a PIN for this computer']");
    await keys(app, ["1", "2", "3", "4", ENTER]);
    await find(app, text("Type it once more to confirm."));
    await keys(app, ["1", "2", "3", "4", ENTER]);
    await find(app, text("PIN saved. The screen is locked: type it to come back in."));
    await find(app, "//h1[normalize-space(.)='Locked']");
    await keys(app, ["9", "9", "9", "9", ENTER]);
    await find(app, text("That's not the PIN."));
    await keys(app, ["1", "2", "3", "4", ENTER]);
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: "//*[contains(@class,'pin-lock')]" })).length === 0, 5000);
    equal(await app.exec("return arguments[0].value", [{ [ELEMENT]: footer }]), "a", "nothing typed while locked reached the box");

    // On the till: the digits of the PIN never reach its empty search box.
    await go(app, "/till");
    const scan = await find(app, "//input[@data-till-scan]", 15000);
    await app.exec("arguments[0].focus()", [{ [ELEMENT]: scan }]);
    await keys(app, ["l"], [CONTROL]);
    await find(app, "//h1[normalize-space(.)='Locked']");
    await keys(app, ["5", "5", "5", "5", ENTER]);
    await find(app, text("That's not the PIN."));
    await keys(app, ["1", "2", "3", "4", ENTER]);
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: "//*[contains(@class,'pin-lock')]" })).length === 0, 5000);
    equal(await app.exec("return arguments[0].value", [{ [ELEMENT]: scan }]), "", "the till's search box stays empty");

    // Locking from the open "Start something" menu closes it, and its "V" (new invoice) does nothing under the lock.
    await keys(app, ["n"], [CONTROL]);
    await find(app, "//*[@role='dialog' and @aria-label='Start something']");
    await keys(app, ["l"], [CONTROL]);
    await find(app, "//h1[normalize-space(.)='Locked']");
    await keys(app, ["v"]);
    await keys(app, ["1", "2", "3", "4", ENTER]);
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: "//*[contains(@class,'pin-lock')]" })).length === 0, 5000);
    equal(await app.exec("return location.pathname + location.search"), "/till", "no key acted under the lock");
    equal(await app.exec("return document.querySelector(\"[aria-label='Start something']\") === null"), true, "the menu closed on locking");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("screens: the sync sheet's Sync now, for a clean run and for a refused row", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await app.waitFor(async () => (await call(app, "products")).length > 0, 15000);
    await click(app, "//button[@data-tone][contains(., 'Online')]", 15000);
    // Nothing to send: the run only refreshes the catalog.
    await click(app, `//*[@aria-label='Sync']${button("Sync now")}`);
    await find(app, `//*[@aria-label='Sync']${text("Done: catalog refreshed.")}`, 15000);
    await find(app, text("Nothing waiting. Every sale on this till has reached your books."));

    // A sale the server refuses stays here, marked, until it is tried again.
    server.faults.set("POST /pos/sales", { kind: "status", status: 422, detail: "Not that many in stock" });
    await call(app, "charge", {
      request: { lines: [{ product_id: "kla-016", qty: 2 }], money_location_id: "loc-kla-cash", tendered_minor: 5000 },
    });
    await app.waitFor(async () => (await call(app, "outbox_pending"))[0]?.status === "failed", 15000);
    await find(app, `//*[@aria-label='Sync']${text("Refused")}`, 15000);
    await find(app, `//*[@aria-label='Sync']${text("Not that many in stock")}`);
    await find(app, `//*[@aria-label='Sync']//h2[normalize-space(.)='1 need attention']`);
    await click(app, `//*[@aria-label='Sync']${button("Sync now")}`);
    await find(app, `//*[@aria-label='Sync']${text("Done: catalog refreshed.")}`, 15000);
    equal((await call(app, "outbox_pending")).map((/** @type {any} */ r) => r.status), ["failed"], "a refused row waits for a retry");
    server.faults.clear();
    await click(app, button("Fixed it on the server. Try again."));
    await app.waitFor(async () => (await call(app, "outbox_pending")).length === 0, 15000);
    await find(app, text("Nothing waiting. Every sale on this till has reached your books."), 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

// The chunks of a PNG file, each with whether its CRC holds.
function pngChunks(/** @type {any} */ bytes) {
  const out = [];
  for (let at = 8; at + 12 <= bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const crcOk = crc32(bytes.subarray(at + 4, at + 8 + length)) === bytes.readUInt32BE(at + 8 + length);
    out.push({ type, length, at, crcOk });
    at += 12 + length;
  }
  return out;
}

test("screens: a trigger file runs the screenshot tour; 24 pictures are filed in order at 2x with their resolution", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h, env: { GDK_SCALE: "2" } });
    await signInAndPick(app, server);
    const done = join(dataDir(h), "screenshot-tour-done.json");
    writeFileSync(join(dataDir(h), "screenshot-tour.json"), JSON.stringify({ delay_ms: 100, copy_dir: null }));
    // A picture at 2x takes seconds on a loaded machine: the tour fails when no
    // new picture has come for two minutes, however long the whole tour takes.
    const pictures = () => filesUnder(h).filter((f) => f.endsWith(".png")).map((f) => f.split("/").pop());
    for (let count = 0; !existsSync(done); count = pictures().length) {
      await app.waitFor(() => existsSync(done) || pictures().length > count, 120000, `picture ${count + 1} or the tour's end`).catch((e) => {
        throw new Error(`${e.message}; pictures so far: ${pictures().join(", ")}`);
      });
    }
    const summary = JSON.parse(readFileSync(done, "utf8"));
    equal(summary.errors, [], "tour errors");
    equal(summary.count, 24, "pictures filed");
    const names = summary.files.map((/** @type {string} */ f) => f.split("/").pop());
    equal(names.map((/** @type {string} */ n) => n.slice(0, 3)), Array.from({ length: 24 }, (_, i) => `${String(i + 1).padStart(2, "0")}-`), "in order");
    equal([names[0], names[23]], ["01-Home-Today.png", "24-Wendari-Assistant.png"], "first and last");
    for (const file of summary.files) {
      assert(file.includes("/Screenshots/"), `filed under Screenshots: ${file}`);
      const bytes = readFileSync(file);
      const chunks = pngChunks(bytes);
      equal(chunks.slice(0, 2).map((c) => c.type), ["IHDR", "pHYs"], `${file} chunks`);
      assert(chunks.every((c) => c.crcOk), `${file} CRCs`);
      const phys = chunks[1];
      equal([bytes.readUInt32BE(phys.at + 8), bytes.readUInt32BE(phys.at + 12), bytes[phys.at + 16]], [7559, 7559, 1], "192 dpi in pixels per metre");
    }
    assert(!(await app.exec("return document.body.innerText")).includes("Opening…"), "ends back on a loaded page");
    equal(await app.exec("return location.pathname"), "/light", "back on the home page");
    await quit(app);
  } finally {
    await server.close();
  }
});
