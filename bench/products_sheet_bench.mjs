// The products sheet in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, opened from the offline copy with
// 20,000 products in the shop beside the same page with 20 in the same run:
// - opening the page (the address changes) to the first screenful of rows painted;
// - a keystroke in the search box to the painted list.
// Each time runs from the event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change (a task queued
//   from that frame's animation-frame callback runs once its style, layout and
//   paint are done);
// - "total": the next animation frame after that one (an upper bound).
// The list is loaded once online (so the device keeps it), then the demo
// server is closed and every measured open reads the kept copy.
// Run: scripts/isolated node bench/products_sheet_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 12;
const TERMS = ["sugar", "kla-gen-01", "616009", "aisle 7"];
const BACKSPACE = "\uE003";
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
// Timers inside the page, as in the till bench: the event noted in the capture
// phase, then the document change, then the frame that shows it.
const PAGE = `
if (!window.__cb) {
  const cb = (window.__cb = { out: {}, pending: 0, on: false });
${timingScript("cb")}
  cb.rows = () => document.querySelectorAll('[role="grid"][aria-label="Products"] [role="row"] [role="gridcell"]').length;
  cb.search = () => document.querySelector('input[aria-label="Search products"]');
  document.addEventListener("input", (e) => {
    if (cb.on && e.target === cb.search()) cb.time("key", performance.now(), () => true);
  }, true);
}
return !!window.__cb;`;


async function element(app, xpath, timeout = 10000) {
  return app.waitFor(async () => {
    const els = await app.post("/elements", { using: "xpath", value: xpath });
    return els.length > 0 ? els[0][ELEMENT] : null;
  }, timeout);
}

async function measure(count) {
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  // The shop's active catalogue, cut to `count` (generated products fill it up).
  const server = await startDemoServer({ seed: { extraProducts: count } });
  const shop = server.state.products.filter((p) => p.business_id === SHOP_ID && p.is_active).slice(0, count);
  server.state.products = [...server.state.products.filter((p) => p.business_id !== SHOP_ID), ...shop];
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    // Online once: the device keeps the answer.
    await app.exec(go("/light/products"));
    await app
      .waitFor(() => app.exec(`return document.body.innerText.includes("${count} products ·")`), 60000)
      .catch(async (e) => {
        console.log(await app.exec("return location.href + '\\n' + document.body.innerText.slice(0, 600)"));
        throw e;
      });
    await sleep(1000);
    await server.close();
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");

    for (let i = 0; i < OPENS; i++) {
      await app.exec(go("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('[role="grid"][aria-label="Products"]')`), 10000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const cb = window.__cb;
         const t0 = performance.now();
         ${go("/light/products")}
         cb.time("open", t0, () => cb.rows() > 0 && document.body.innerText.includes("${count} products ·")).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`open: ${r}`);
    }

    const search = await element(app, "//input[@aria-label='Search products']");
    await app.exec("window.__cb.on = true");
    for (const term of TERMS) {
      for (const key of [...term, ...[...term].map(() => BACKSPACE)]) {
        const n = await app.exec("return (window.__cb.out.key || []).length");
        await app.post(`/element/${search}/value`, { text: key });
        await app.waitFor(async () => (await app.exec("return window.__cb.pending === 0 && (window.__cb.out.key || []).length")) > n, 10000);
      }
    }
    const out = await app.exec("return window.__cb.out");
    await quit(app);
    return out;
  } finally {
    await app.stop();
    await server.close().catch(() => {});
  }
}

function row(what, big, small, budget) {
  const line = (xs) => `frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length})`;
  console.log(`${what.padEnd(10)} 20,000: ${line(big)}   20: ${line(small)}`);
  console.log(
    `${"".padEnd(10)} 20,000 / 20: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x; budget ${budget} ms: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`,
  );
}

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(20000);
  const small = await measure(20);
  row("open", big.open, small.open, 100);
  row("keystroke", big.key, small.key, 16);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
