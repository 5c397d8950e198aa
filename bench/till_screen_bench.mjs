// The till screen in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, with 20,000 generated products in
// the shop's catalog beside the demo's own small catalog in the same run:
// - a keystroke in the search box to the next painted result list;
// - a scan (barcode, then Enter) to the ticket line painted;
// - F12 to the payment sheet painted;
// - the charge round trip from the page (confirm button, native `charge`, the
//   sale-done panel painted) beside the native `charge` alone, called through
//   the bridge with the same ticket; the sample is of 3-line cash sales only
//   (the 30 scanned lines are charged first, unmeasured).
// Each time runs from the input event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change (a task queued
//   from that frame's animation-frame callback runs once the frame's style,
//   layout and paint are done; the compositor's hand-over to the screen is not
//   in it);
// - "total": the next animation frame after that one, by when the frame has
//   surely been shown (an upper bound: up to one frame late).
// Frame pacing is measured beside them with no change at all: from a random
// moment to the end of the next frame, and two animation frames.
// Run: scripts/isolated node bench/till_screen_bench.mjs
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { apps, dataDir, home, homes, launch, logText, quit } from "../tests/e2e/support.mjs";
import { machine, median, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const EXTRA = 20000;
const TERMS = ["sugar", "rice", "soap", "juice", "salt", "tea"];
const SCANS = 30;
const SHEETS = 15;
const CHARGES = 10;
// Time for the screens to take in a sale (the catalog reload) before the next measured charge.
const QUIET = 1500;
const FLOOR = 30;
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const ENTER = "\uE007";
const BACKSPACE = "\uE003";
const ESCAPE = "\uE00C";
const F12 = "\uE03C";


async function call(app, cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  if (!r.ok) throw new Error(`${cmd}: ${r.error}`);
  return JSON.parse(r.text);
}

// Timers inside the page: listeners in the capture phase note the input event,
// then wait for the document to show the result, then two animation frames.
const PAGE = `
if (!window.__tb) {
  const tb = (window.__tb = { out: {}, on: {}, pending: 0 });
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
${timingScript("tb")}
  tb.frames = frames;
  tb.painted = painted;
  const search = () => document.querySelector('[aria-label="Search or scan"]');
  const lines = () => document.querySelectorAll(".till-line").length;
  tb.sheet = () => document.querySelector('[role="dialog"][aria-label="Payment"]');
  tb.done = () => document.querySelector('[role="dialog"][aria-label="Sale done"]');
  document.addEventListener("input", (e) => {
    if (tb.on.key && e.target === search()) tb.time("key", performance.now(), () => true);
  }, true);
  document.addEventListener("keydown", (e) => {
    const t0 = performance.now();
    if (tb.on.scan && e.key === "Enter" && e.target === search() && search().value !== "") {
      const before = lines();
      tb.time("scan", t0, () => lines() > before);
    } else if (tb.on.sheet && e.key === "F12") {
      tb.time("sheet", t0, () => !!tb.sheet());
    }
  }, true);
  // The bridge object is frozen; the native call alone goes through it as the page's does.
  tb.native = (cmd, args) => window.__VEK_IPC__.invoke(cmd, args);
  // When the "session" event a charge emits (before its answer) reaches the page.
  tb.session = 0;
  window.__VEK_IPC__.listen("session", () => (tb.session = performance.now()));
}
return !!window.__tb;`;

async function element(app, xpath, timeout = 10000) {
  return app.waitFor(async () => {
    const els = await app.post("/elements", { using: "xpath", value: xpath });
    return els.length > 0 ? els[0][ELEMENT] : null;
  }, timeout);
}

const count = (app, name) => app.exec(`return (window.__tb.out[${JSON.stringify(name)}] || []).length`);
const settled = (app, name, n) =>
  app.waitFor(async () => (await app.exec(`return window.__tb.pending === 0 && (window.__tb.out[${JSON.stringify(name)}] || []).length`)) >= n, 10000);
const keys = (app, ...values) =>
  app.post("/actions", {
    actions: [{ type: "key", id: "keyboard", actions: values.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }],
  });

// A signed-in data folder whose native catalog holds the server's shop products.
async function signedIn(server, SHOP_ID) {
  const h = home();
  mkdirSync(dataDir(h), { recursive: true });
  writeFileSync(join(dataDir(h), "config.json"), JSON.stringify({ server_url: server.url, user_id: null }));
  const app = await launch(h);
  await call(app, "sign_in", { ...server.credentials, serverUrl: null });
  await call(app, "switch_business", { businessId: SHOP_ID });
  // Answers once the pull is stored; the till shows the count ("All · N") when it opens.
  const synced = await call(app, "sync_now");
  if (!synced.pulled) throw new Error(`sync: ${synced.error}`);
  return app;
}

async function measure(app, products, want, charges) {
  await sleep(3000);
  await app.exec("window.history.pushState(null, '', '/till'); window.dispatchEvent(new PopStateEvent('popstate'))");
  const SEARCH = "//*[@aria-label='Search or scan']";
  let search = await element(app, SEARCH, 30000);
  for (let waited = 0; !(await app.exec(`return document.body.innerText.includes("All · ${want}")`)); waited += 500) {
    if (waited > 30000) throw new Error("the till did not show the catalog");
    await sleep(500);
  }
  await sleep(500);
  if (!(await app.exec(PAGE))) throw new Error("page timers not installed");
  // Finds the box again when the driver has lost it (a dialog closing moves the focus).
  const send = async (text) => {
    for (let attempt = 0; ; attempt++) {
      try {
        return await app.post(`/element/${search}/value`, { text });
      } catch (e) {
        if (attempt === 3) throw e;
        await sleep(200);
        search = await element(app, SEARCH);
      }
    }
  };

  // Keystrokes: each term typed then erased, one key at a time.
  await app.exec("window.__tb.on = { key: true }");
  for (const term of TERMS) {
    for (const key of [...term, ...[...term].map(() => BACKSPACE)]) {
      const n = await count(app, "key");
      await send(key);
      await settled(app, "key", n + 1);
    }
  }

  // Scans of distinct products onto one ticket.
  const scanned = products.slice(0, SCANS);
  for (const p of scanned) {
    await app.exec("window.__tb.on = {}");
    await send(p.barcode);
    await app.exec("window.__tb.on = { scan: true }");
    const n = await count(app, "scan");
    await send(ENTER);
    await settled(app, "scan", n + 1);
  }

  // The payment sheet opened by F12 and closed again.
  await app.exec("window.__tb.on = { sheet: true }");
  for (let i = 0; i < SHEETS; i++) {
    const n = await count(app, "sheet");
    await keys(app, F12);
    await settled(app, "sheet", n + 1);
    await keys(app, ESCAPE);
    await app.waitFor(() => app.exec("return !window.__tb.sheet()"), 5000);
  }
  await app.exec("window.__tb.on = {}");
  const floor = await frameFloor(app);

  const early = { ...(await app.exec("return window.__tb.out")), floor };
  if (charges) {
    try {
      return { ...early, ...(await chargeRounds(app, products, send)) };
    } catch (e) {
      console.log(`charge rounds stopped: ${e.message}`);
      // The application's log and the driver's output say what happened to the page.
      console.log(logText(app.home).split("\n").slice(-20).join("\n"));
      console.log(app.output.slice(-2000));
      return { ...early, charge: [], native: [] };
    }
  }
  await quit(app);
  await app.stop();
  return { ...early, charge: [], native: [] };
}

async function chargeRounds(app, products, send) {
  const scanned = products.slice(0, SCANS);
  // Charges: a cash sale of three lines from the page, then the same request to the native command.
  const confirm = (measured) => `const done = arguments[arguments.length - 1];
    (async () => {
      const tb = window.__tb;
      const sheet = tb.sheet();
      const exact = [...sheet.querySelectorAll("button")].find((b) => b.textContent.trim() === "Exact");
      if (exact) { exact.click(); await tb.frames(); }
      const button = sheet.querySelector(".till-primary.till-wide");
      if (button.disabled) throw new Error("charge button disabled");
      const t0 = performance.now();
      button.click();
      if (${measured}) {
        await tb.time("charge", t0, () => !!tb.done());
        (tb.out.event ||= []).push({ dom: tb.session > t0 ? tb.session - t0 : -1, frame: 0, total: 0 });
      }
      else await tb.settle(() => !!tb.done());
      done(true);
    })().catch((e) => done(String(e)));`;
  const nextSale = `const done = arguments[arguments.length - 1];
    const panel = window.__tb.done();
    if (panel) panel.querySelector(".till-primary").click();
    setTimeout(() => done(true), 50);`;
  const ring = async (items, measured) => {
    for (const p of items) await send(p.barcode + ENTER);
    await app.waitFor(() => app.exec(`return document.querySelectorAll(".till-line").length === ${items.length}`), 10000);
    await keys(app, F12);
    await app.waitFor(() => app.exec("return !!window.__tb.sheet()"), 5000);
    await sleep(QUIET);
    const r = await app.execAsync(confirm(measured));
    if (r !== true) throw new Error(`charge: ${r}`);
    await app.execAsync(nextSale).catch(() => sleep(300));
    await app.waitFor(() => app.exec("return !window.__tb.done() && document.querySelectorAll('.till-line').length === 0"), 5000);
  };
  await ring(scanned, false);
  const sold = products.slice(SCANS, SCANS + 3);
  for (let i = 0; i < CHARGES; i++) await ring(sold, true);
  // The request the page sends for this ticket: three lines at their prices, cash, exact.
  const request = {
    request: {
      lines: sold.map((p) => ({ product_id: p.id, qty: 1, unit_price_minor: null, note: null })),
      money_location_id: "loc-kla-cash",
      customer_id: null,
      customer_name: null,
      tendered_minor: sold.reduce((sum, p) => sum + p.price_minor, 0),
      payments: null,
      on_account: false,
      payment_ref: null,
    },
  };
  // The same request to the native command through the page's bridge, each
  // once the screens have taken in the sale before (every sale reloads the
  // catalog), as the page's own charges are.
  const native = [];
  for (let i = 0; i < CHARGES; i++) {
    await sleep(QUIET);
    const r = await app.execAsync(
      `const done = arguments[arguments.length - 1];
       const t0 = performance.now();
       window.__tb.native("charge", arguments[0]).then(() => done(performance.now() - t0), (e) => done({ error: String(e) }));`,
      [request],
    );
    if (typeof r !== "number") throw new Error(`native charge: ${r.error}`);
    native.push(r);
  }
  const out = await app.exec("return window.__tb.out");
  await quit(app);
  await app.stop();
  return { charge: out.charge ?? [], event: out.event ?? [], native, nativeLines: request.request.lines.length };
}

// Frame pacing with no change: from a random moment in the frame to the end of
// the next frame, and to the animation frame after it.
async function frameFloor(app) {
  return app.execAsync(
    `const done = arguments[arguments.length - 1];
     (async () => {
       const out = [];
       for (let i = 0; i < ${FLOOR}; i++) {
         await new Promise((r) => setTimeout(r, 5 + Math.random() * 40));
         const t0 = performance.now();
         const { frame, next } = await window.__tb.painted();
         out.push({ frame: frame - t0, total: next - t0, dom: 0 });
       }
       done(out);
     })();`,
  );
}


function row(what, big, small, budget) {
  const line = (xs) => `frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length})`;
  console.log(`${what.padEnd(24)} 20,000: ${line(big)}   small: ${line(small)}`);
  console.log(
    `${"".padEnd(24)} 20,000 / small: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x, next ${(pick(big, "total") / pick(small, "total")).toFixed(2)}x; budget ${budget}: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`,
  );
}


async function main() {
  process.env.TZ = "UTC";
  console.log(`machine at start: ${machine()}`);
  // The application's own update check goes to a closed loopback port, as in the end-to-end suite.
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const small = await startDemoServer();
  const big = await startDemoServer({ seed: { extraProducts: EXTRA } });
  try {
    const sellable = (server) =>
      server.state.products
        .filter((p) => p.business_id === SHOP_ID && p.is_active && p.barcode && p.unit === "each" && (!p.track_stock || p.stock_qty >= 1))
        // Products sold eleven times come last: untracked or well stocked.
        .sort((a, b) => Number(!a.track_stock || a.stock_qty >= 30) - Number(!b.track_stock || b.stock_qty >= 30));
    const shopCount = (server) => server.state.products.filter((p) => p.business_id === SHOP_ID && p.is_active).length;
    console.log(`shop products: ${shopCount(small)} small, ${shopCount(big)} large`);
    // One catalog after the other: the two data folders share the keyring's session entry.
    const pickSmall = sellable(small);
    const hSmall = await signedIn(small, SHOP_ID);
    // The small catalog's last three are the well-stocked ones the charges would sell.
    const s = await measure(hSmall, [...pickSmall.slice(0, SCANS), ...pickSmall.slice(-3)], shopCount(small), false);
    const started = Date.now();
    const hBig = await signedIn(big, SHOP_ID);
    console.log(`signed in with ${shopCount(big)} shop products: start, sign-in and catalog pull ${Date.now() - started} ms`);
    const b = await measure(hBig, sellable(big).reverse(), shopCount(big), true);

    console.log(`machine at end: ${machine()}`);
    row("keystroke to paint", b.key, s.key, 16);
    row("scan to line painted", b.scan, s.scan, 16);
    row("F12 to sheet painted", b.sheet, s.sheet, 50);
    row("no change (pacing)", b.floor, s.floor, 16);
    if (b.charge.length === 0) return;
    const c = b.charge;
    console.log(`charge from the page     20,000: frame ${ms(pick(c, "frame"))} / next ${ms(pick(c, "total"))} (dom ${ms(pick(c, "dom"))}, n=${c.length})`);
    const n = median(b.native);
    const floor = pick(b.floor, "frame");
    console.log(`native charge alone      20,000: ${ms(n)} (${b.nativeLines} lines, n=${b.native.length}); in the page's charges the "session" event arrived at ${ms(pick(b.event, "dom"))}`);
    const dom = pick(c, "dom");
    const frame = pick(c, "frame");
    // The budgets: the document change within 2 x the native call, the painted
    // panel within the native call + 3 frames with no change, all of this run.
    console.log(
      `charge, document change  ${ms(dom)} against 2 x native ${ms(2 * n)}: ${(dom / n).toFixed(2)}x of native (budget 2x) ${dom <= 2 * n ? "met" : "MISSED"}`,
    );
    const floor3 = n + 3 * floor;
    console.log(
      `charge, painted panel    ${ms(frame)} against native + 3 no-change frames ${ms(n)} + 3 x ${ms(floor)} = ${ms(floor3)}: ${(frame / floor3).toFixed(2)}x (budget 1x) ${frame <= floor3 ? "met" : "MISSED"}`,
    );
  } catch (e) {
    // The application's own log says what happened to the page.
    for (const h of homes) console.error(logText(h).split("\n").filter((l) => /warn|error|crash/i.test(l)).slice(-8).join("\n"));
    throw e;
  } finally {
    await small.close();
    await big.close();
    for (const a of apps.splice(0)) await a.stop();
    for (const h of homes) rmSync(h, { recursive: true, force: true });
  }
}

await main();
