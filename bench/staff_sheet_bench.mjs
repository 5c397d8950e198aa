// The staff sheet in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, opened from the offline copy with
// 2,000 people in the shop beside the same page with 20 in the same run:
// opening the page (the address changes) to the first screenful of rows painted.
// The time runs from the event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change;
// - "total": the next animation frame after that one (an upper bound).
// The directory is loaded once online (so the device keeps it), then the demo
// server is closed and every measured open reads the kept copy.
// Run: scripts/isolated node bench/staff_sheet_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 12;
// the shop's own seeded people
const SEEDED = 8;


const PAGE = `
if (!window.__sb) {
  const sb = (window.__sb = { out: {}, pending: 0 });
${timingScript("sb")}
  sb.rows = () => document.querySelectorAll('[role="grid"][aria-label="People"] [role="row"] [role="gridcell"]').length;
}
return !!window.__sb;`;


async function measure(count) {
  const { startDemoServer } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer({ seed: { extraStaff: count - SEEDED } });
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    // Online once: the device keeps the answer.
    await app.exec(go("/light/people/directory"));
    await app
      .waitFor(() => app.exec(`return document.body.innerText.includes(" working") && document.querySelectorAll('[role="grid"][aria-label="People"] [role="gridcell"]').length > 0`), 60000)
      .catch(async (e) => {
        console.log(await app.exec("return location.href + '\\n' + document.body.innerText.slice(0, 600)"));
        throw e;
      });
    await sleep(1000);
    await server.close();
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");

    for (let i = 0; i < OPENS; i++) {
      await app.exec(go("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('[role="grid"][aria-label="People"]')`), 10000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const sb = window.__sb;
         const t0 = performance.now();
         ${go("/light/people/directory")}
         sb.time("open", t0, () => sb.rows() > 0 && document.body.innerText.includes(" working")).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`open: ${r}`);
    }
    const out = await app.exec("return window.__sb.out");
    await quit(app);
    return out;
  } finally {
    await app.stop();
    await server.close().catch(() => {});
  }
}


async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(2000);
  const small = await measure(20);
  const line = (xs) => `frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length})`;
  console.log(`open       2,000: ${line(big.open)}   20: ${line(small.open)}`);
  console.log(`           2,000 / 20: frame ${(pick(big.open, "frame") / pick(small.open, "frame")).toFixed(2)}x; budget 100 ms: frame ${(pick(big.open, "frame") / 100).toFixed(2)}x of it`);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
