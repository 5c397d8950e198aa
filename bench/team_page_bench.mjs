// The team and collaboration page in the real application under Xvfb, driven
// through WebKitWebDriver against the demo server, from the offline copy, with
// a "Waiting on you" queue of 5,000 tasks and a thread of 2,000 comments
// (`collaborationLoad`) beside the same page with 20 of each in the same run:
// - "open": the address changes to the page, to the first screenful of the
//   queue's rows painted;
// - "thread": a click on a task's "Thread", to the first screenful of the
//   thread's comments painted.
// Each time runs from the event, inside the page, to "dom" (the document
// change), "frame" (the end of the first frame that holds it) and "total" (the
// next animation frame, an upper bound); see page-timing.mjs.
// The page and the thread are loaded once online (so the device keeps them),
// then the demo server is closed and every measured open reads the kept copy.
// Run: scripts/isolated node bench/team_page_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 12;
const PAGE_PATH = "/light/collaboration";


const PAGE = `
if (!window.__tb) {
  const tb = (window.__tb = { out: {}, pending: 0 });
${timingScript("tb")}
  tb.rows = () => document.querySelectorAll('ul[aria-label="Waiting on you"] > li').length;
  tb.comments = () => document.querySelectorAll('[role="dialog"] ul[aria-label^="Comments & Decision Notes"] > li').length;
  tb.thread = () => document.querySelector('ul[aria-label="Waiting on you"] > li button');
}
return !!window.__tb;`;


async function measure(count, comments) {
  const { startDemoServer } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer({ seed: { collaborationLoad: { tasks: count, comments } } });
  const app = await appAgainst(server);
  const opened = `document.body.innerText.includes("${count} open") && window.__tb.rows() > 0`;
  try {
    await signInAndPick(app, server);
    // Online once: the device keeps the page's answer and the thread's.
    await app.exec(go(PAGE_PATH));
    await app.waitFor(() => app.exec(`return document.body.innerText.includes("${count} open")`), 60000);
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");
    await app.exec("window.__tb.thread().click()");
    await app.waitFor(() => app.exec("return window.__tb.comments() > 0"), 60000);
    await app.exec(`document.querySelector('[role="dialog"] footer button').click()`);
    await sleep(1000);
    await server.close();

    for (let i = 0; i < OPENS; i++) {
      await app.exec(go("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('ul[aria-label="Waiting on you"]')`), 10000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const tb = window.__tb;
         const t0 = performance.now();
         ${go(PAGE_PATH)}
         tb.time("open", t0, () => ${opened}).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`open: ${r}`);
      await sleep(300);
      const t = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const tb = window.__tb;
         const t0 = performance.now();
         tb.thread().click();
         tb.time("thread", t0, () => tb.comments() > 0).then(() => done(true), (e) => done(String(e)));`,
      );
      if (t !== true) throw new Error(`thread: ${t}`);
      await app.exec(`document.querySelector('[role="dialog"] footer button').click()`);
      await app.waitFor(() => app.exec(`return !document.querySelector('[role="dialog"]')`), 10000);
    }
    const out = await app.exec("return window.__tb.out");
    await quit(app);
    return out;
  } finally {
    await app.stop();
    await server.close().catch(() => {});
  }
}

function row(what, big, small, budget, n) {
  const line = (xs) => `frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length})`;
  console.log(`${what.padEnd(7)} ${n}: ${line(big)}   20: ${line(small)}`);
  console.log(`${"".padEnd(7)} ${n} / 20: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x; budget ${budget} ms: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`);
}

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(5000, 2000);
  const small = await measure(20, 20);
  row("open", big.open, small.open, 100, "5,000 tasks");
  row("thread", big.thread, small.thread, 100, "2,000 comments");
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
