// The roster and attendance pages in the real application under Xvfb, driven
// through WebKitWebDriver against the demo server, with 300 generated people in
// the shop beside the same pages with 20 in the same run:
// - roster: four weeks, each from the page opened (the first) or "Next week →"
//   clicked (the other three) to that week's table painted with its shifts;
// - attendance: the 30-day window, from "30 days" clicked to the month's grid
//   painted with its marks.
// Every week is visited once before the timed rounds, so a timed week paints
// from the device's kept copy of its answer and the demo server's fresh answer
// lands after it; of the three 30-day clicks only the first waits for the
// server, so their median is a kept-copy figure too.
// The time runs from the event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change;
// - "total": the next animation frame after that one (an upper bound).
// Run: scripts/isolated node bench/roster_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, go, signInAndPick } from "../tests/e2e/screen.mjs";
import { machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const RUNS = 3;
const FIXED_STAFF = 6;
const DAY = 86_400_000;

const PAGE = `
if (!window.__rb) {
  const rb = (window.__rb = { out: {}, pending: 0 });
${timingScript("rb")}
  rb.week = (range) => {
    const head = document.querySelector(".vek-roster-week strong");
    return !!head && head.textContent === range && document.querySelectorAll(".vek-roster tbody th[scope='row']").length > 0 && document.querySelectorAll(".vek-roster-shift").length > 0;
  };
  rb.month = () => document.querySelectorAll(".vek-att-grid thead th").length === 31 && document.querySelectorAll(".vek-att-grid tbody th[scope='row']").length > 0 && document.querySelectorAll(".vek-att-present").length > 0;
}
return !!window.__rb;`;

const push = (path) => `history.pushState(null, "", ${JSON.stringify(path)}); window.dispatchEvent(new PopStateEvent("popstate"));`;
const clickText = (label) => `[...document.querySelectorAll("button")].find((b) => b.textContent === ${JSON.stringify(label)}).click();`;

// The week's range as the page names it, read in the page (its own time zone).
const RANGE = `const s = document.querySelector(".vek-roster-week strong"); return s ? s.textContent : null;`;

async function measure(extra) {
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer({ seed: { extraStaff: extra } });
  // Weeks three and four: the same turns as the seed's first two.
  const shop = server.state.rota.shifts.filter((s) => s.business_id === SHOP_ID);
  const later = shop.map((s, i) => {
    const move = (t) => new Date(Date.parse(`${t.slice(0, 10)}T00:00:00Z`) + 14 * DAY).toISOString().slice(0, 10) + t.slice(10);
    return { ...s, id: `${s.id}-later-${i}`, shift_date: move(s.shift_date), start_at: move(s.start_at), end_at: move(s.end_at) };
  });
  server.state.rota.shifts.push(...later);
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    await go(app, "/light/people/roster");
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");
    await app.waitFor(() => app.exec("return document.querySelectorAll('.vek-roster-shift').length > 0"), 60000);
    const ranges = [await app.exec(RANGE)];
    for (let w = 1; w < 4; w++) {
      await app.exec(clickText("Next week →"));
      await app.waitFor(async () => (await app.exec(RANGE)) !== ranges.at(-1) && (await app.exec("return document.querySelectorAll('.vek-roster-shift').length > 0")), 60000);
      ranges.push(await app.exec(RANGE));
    }
    for (let run = 0; run < RUNS; run++) {
      await app.exec(push("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector(".vek-roster")`), 10000);
      await sleep(400);
      for (let w = 0; w < 4; w++) {
        const r = await app.execAsync(
          `const done = arguments[arguments.length - 1];
           const rb = window.__rb;
           const t0 = performance.now();
           ${w === 0 ? push("/light/people/roster") : clickText("Next week →")}
           rb.time("roster", t0, () => rb.week(${JSON.stringify(ranges[w])})).then(() => done(true), (e) => done(String(e)));`,
        );
        if (r !== true) throw new Error(`roster week ${w + 1}: ${r}`);
        await sleep(300);
      }
    }

    await go(app, "/light/people/attendance");
    await app.waitFor(() => app.exec("return document.querySelectorAll('.vek-att-present').length > 0"), 60000);
    for (let run = 0; run < RUNS; run++) {
      await app.exec(clickText("7 days"));
      await app.waitFor(() => app.exec(`return document.querySelectorAll(".vek-att-grid thead th").length === 8 && document.querySelectorAll(".vek-att-present").length > 0`), 60000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const rb = window.__rb;
         const t0 = performance.now();
         ${clickText("30 days")}
         rb.time("attendance", t0, () => rb.month()).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`attendance month: ${r}`);
    }
    const out = await app.exec("return window.__rb.out");
    await quit(app);
    return out;
  } finally {
    await app.stop();
    await server.close().catch(() => {});
  }
}

function row(what, big, small, budget) {
  const line = (xs) => `frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length})`;
  console.log(`${what.padEnd(10)} 300: ${line(big)}   20: ${line(small)}`);
  console.log(`${"".padEnd(10)} 300 / 20: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x; budget ${budget} ms: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`);
}

async function main() {
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(300 - FIXED_STAFF);
  const small = await measure(20 - FIXED_STAFF);
  row("roster", big.roster, small.roster, 200);
  row("attendance", big.attendance, small.attendance, 200);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
