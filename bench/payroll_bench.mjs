// The payroll page in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server: a pay run of 2,000 staff beside a
// run of 20 in the same run of the bench.
// - "run": the click that opens the run to the end of the first frame with its
//   totals line and the first screenful of lines (gross and take home);
// - "payslip": the click on a line to the frame with its payslip rows;
// - "export": the click on "Payslips" to the payslip CSV handed to the desktop
//   (the file is built by the server; the page fetches and files it).
// The time runs from the click, inside the page; "dom" is the document change,
// "frame" the end of the first frame that holds it.
// Run: scripts/isolated node bench/payroll_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (t) => new Promise((r) => setTimeout(r, t));

const TIMES = 9;
// the shop's own seeded people
const SEEDED = 8;
const SHOP = "biz-kampala-duka";

const PAGE = `
if (!window.__pb) {
  const pb = (window.__pb = { out: {}, pending: 0, saved: 0 });
${timingScript("pb")}
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) { pb.saved++; return; }
    return click.call(this);
  };
}
return !!window.__pb;`;


async function measure(count) {
  const { startDemoServer } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer({ seed: { extraStaff: Math.max(0, count - SEEDED) } });
  // The run of everybody, made and approved on the server as the page would.
  const people = server.state.staff.employees.filter((e) => e.business_id === SHOP && e.is_active && e.employment_status === "active").slice(0, count);
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    const { payLine } = await import("../tools/demo-server/dist/src/seed-payroll.js");
    const settings = server.state.payroll.settings.find((s) => s.business_id === SHOP);
    const now = new Date().toISOString();
    server.state.payroll.runs.push({
      id: "run-bench", business_id: SHOP, label: `Bench ${count}`, status: "approved", currency: "UGX",
      period_start: `${now.slice(0, 7)}-01T00:00:00Z`, period_end: `${now.slice(0, 7)}-28T23:59:59Z`, scheduled_for: now, created_at: now,
      rejected_at: null, rejection_note: null, completed_at: null, payouts: null, paid_outside: [],
      lines: people.map((e, i) => payLine(`pl-bench-${i}`, e, [], settings)),
    });
    await app.exec(go("/light/payroll"));
    await app.waitFor(() => app.exec(`return !!document.querySelector("section[aria-label='Runs on the go'] button[aria-expanded]")`), 60000);
    await sleep(1000);
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");

    const runButton = `[...document.querySelectorAll("section[aria-label='Runs on the go'] button[aria-expanded]")].find((b) => b.textContent === "Bench ${count}")`;
    // Each step in its own call: a loaded machine can take longer than one script may run.
    const step = async (script) => {
      const r = await app.execAsync(`const done = arguments[arguments.length - 1]; const pb = window.__pb; ${script}.then(() => done(true), (e) => done(String(e)));`);
      if (r !== true) throw new Error(`run ${count}: ${r}`);
    };
    for (let i = 0; i < TIMES; i++) {
      await app.exec(`const b = ${runButton}; if (b.getAttribute("aria-expanded") === "true") b.click();`);
      await sleep(300);
      await step(`(() => { const t0 = performance.now(); ${runButton}.click();
        return pb.time("run", t0, () => document.querySelectorAll(".vek-pr-lines li").length > 0 && !!document.querySelector(".vek-pr-run-detail p")); })()`);
      await step(`(() => { const t1 = performance.now(); document.querySelector(".vek-pr-lines li:last-child button").click();
        return pb.time("payslip", t1, () => !!document.querySelector(".vek-pr-slip")); })()`);
      await step(`(() => { const before = pb.saved; const t2 = performance.now();
        [...${runButton}.closest("li").querySelectorAll("button")].find((x) => x.textContent === "Payslips").click();
        return pb.time("export", t2, () => pb.saved > before); })()`);
    }
    const out = await app.exec("return window.__pb.out");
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
  for (const k of ["run", "payslip", "export"]) {
    console.log(`${k.padEnd(8)} 2,000: ${line(big[k])}   20: ${line(small[k])}`);
  }
  const sum = (o) => pick(o.run, "frame") + pick(o.export, "dom");
  console.log(`run totals + payslip CSV, 2,000: ${ms(sum(big))} (20: ${ms(sum(small))}); budget 200 ms: ${(sum(big) / 200).toFixed(2)}x of it`);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
