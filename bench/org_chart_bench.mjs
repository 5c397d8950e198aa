// The org chart in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, opened from the offline copy with
// 2,000 people in the shop beside the same page with 20 in the same run:
// opening the page (the address changes) to the tree laid out for every
// person (its full height set) with the first screenful of rows painted.
// The time runs from the event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change;
// - "total": the next animation frame after that one (an upper bound).
// The chart is loaded once online (so the device keeps it), then the demo
// server is closed and every measured open reads the kept copy.
// Run: scripts/isolated node bench/org_chart_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, go, signInAndPick } from "../tests/e2e/screen.mjs";
import { machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 12;
const ROW_HEIGHT = 46;
const FIRST = ["Grace", "John", "Amina", "Kato", "Wanjiru", "Otieno", "Nansubuga", "Ssekandi", "Achieng", "Mugisha"];
const DEPARTMENTS = ["dep-kla-floor", "dep-kla-stores", "dep-kla-office"];


// A staff of `n` in a tree five wide: everybody but the first reports to somebody.
function staff(template, businessId, n) {
  return Array.from({ length: n }, (_, i) => ({
    ...template,
    id: `emp-bench-${i}`,
    business_id: businessId,
    full_name: `${FIRST[i % 10]} ${i}`,
    employee_code: `B-${i}`,
    department_id: DEPARTMENTS[i % 3],
    manager_employee_id: i === 0 ? null : `emp-bench-${Math.floor((i - 1) / 5)}`,
  }));
}

const PAGE = `
if (!window.__oc) {
  const oc = (window.__oc = { out: {}, pending: 0 });
${timingScript("oc")}
  oc.laidOut = (n) => {
    const list = document.querySelector('[role="list"][aria-label="Who reports to whom"]');
    return !!list && list.style.height === (n * ${ROW_HEIGHT}) + "px" && list.querySelectorAll('[role="listitem"]').length > 0;
  };
}
return !!window.__oc;`;

const push = (path) => `history.pushState(null, "", ${JSON.stringify(path)}); window.dispatchEvent(new PopStateEvent("popstate"));`;

async function measure(count) {
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer();
  const people = server.state.staff.employees;
  const template = people.find((p) => p.business_id === SHOP_ID);
  server.state.staff.employees = [...people.filter((p) => p.business_id !== SHOP_ID), ...staff(template, SHOP_ID, count)];
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    // Online once: the device keeps the answer.
    await go(app, "/light/people/structure");
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");
    await app.waitFor(() => app.exec(`return window.__oc.laidOut(${count})`), 60000);
    await sleep(1000);
    await server.close();

    for (let i = 0; i < OPENS; i++) {
      await app.exec(push("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('[role="list"][aria-label="Who reports to whom"]')`), 10000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const oc = window.__oc;
         const t0 = performance.now();
         ${push("/light/people/structure")}
         oc.time("open", t0, () => oc.laidOut(${count})).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`open: ${r}`);
    }
    const out = await app.exec("return window.__oc.out");
    await quit(app);
    return out;
  } finally {
    await app.stop();
    await server.close().catch(() => {});
  }
}

function row(what, big, small, budget) {
  const line = (xs) => `frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length})`;
  console.log(`${what.padEnd(6)} 2,000: ${line(big)}   20: ${line(small)}`);
  console.log(
    `${"".padEnd(6)} 2,000 / 20: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x; budget ${budget} ms: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`,
  );
}

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(2000);
  const small = await measure(20);
  row("open", big.open, small.open, 200);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
