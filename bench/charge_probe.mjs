// Diagnosis, not a budget: the timeline of single charges from the till's
// sheet, in epoch ms from inside the page (the click, each bridge message as
// it is posted, the "session" event, the panel in the document, animation
// frames, gaps over 8 ms in a 2 ms page timer), merged with the application's
// log lines of the form "probe <epoch ms> <what>" (a build made to log them
// when a message reaches the window and when a script is handed to the page).
// With PROBE_PERF=<file> it records the run meanwhile: PROBE_SWITCH=1 the main
// thread's switches out with stacks, PROBE_SCHED=1 the scheduler on cores 2-7,
// otherwise a CPU profile of the application (PROBE_XVFB=1 adds the display
// server). docs/charge-round-trip.md says what it found.
// Run: scripts/isolated node bench/charge_probe.mjs [extraProducts] [charges]
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { apps, dataDir, home, homes, launch, logText, quit } from "../tests/e2e/support.mjs";
import { machine } from "./page-timing.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const EXTRA = Number(process.argv[2] ?? 0);
const CHARGES = Number(process.argv[3] ?? 6);
const ENTER = "\uE007";
const F12 = "\uE03C";
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

async function call(app, cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  if (!r.ok) throw new Error(`${cmd}: ${r.error}`);
  return JSON.parse(r.text);
}

const PAGE = `
if (!window.__pb) {
  const pb = (window.__pb = { log: [], on: false });
  const now = () => performance.timeOrigin + performance.now();
  pb.now = now;
  pb.mark = (what) => pb.on && pb.log.push([now(), what]);
  const ch = window.webkit.messageHandlers.ipc;
  const post = ch.postMessage.bind(ch);
  try {
    ch.postMessage = (m) => { pb.mark("post " + String(m).slice(0, 70)); return post(m); };
    pb.wrapped = true;
  } catch (e) { pb.wrapped = String(e); }
  window.__VEK_IPC__.listen("session", () => pb.mark("session event"));
  const tick = () => { if (pb.on) { pb.mark("raf"); requestAnimationFrame(tick); } };
  pb.start = () => { pb.on = true; pb.log = []; requestAnimationFrame(tick);
    const gap = () => { if (!pb.on) return; pb.mark("t"); setTimeout(gap, 2); }; gap(); };
  pb.stop = () => { pb.on = false; return pb.log; };
}
return window.__pb.wrapped;`;

async function element(app, xpath, timeout = 10000) {
  return app.waitFor(async () => {
    const els = await app.post("/elements", { using: "xpath", value: xpath });
    return els.length > 0 ? els[0][ELEMENT] : null;
  }, timeout);
}
const keys = (app, ...values) =>
  app.post("/actions", { actions: [{ type: "key", id: "keyboard", actions: values.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }] });

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer(EXTRA ? { seed: { extraProducts: EXTRA } } : undefined);
  console.log(`machine: ${machine()}`);
  try {
    const h = home();
    mkdirSync(dataDir(h), { recursive: true });
    writeFileSync(join(dataDir(h), "config.json"), JSON.stringify({ server_url: server.url, user_id: null }));
    const app = await launch(h, process.env.PROBE_ENV ? Object.fromEntries(process.env.PROBE_ENV.split(",").map((kv) => kv.split("="))) : {});
    await call(app, "sign_in", { ...server.credentials, serverUrl: null });
    await call(app, "switch_business", { businessId: SHOP_ID });
    const synced = await call(app, "sync_now");
    if (!synced.pulled) throw new Error(`sync: ${synced.error}`);
    const sellable = server.state.products
      .filter((p) => p.business_id === SHOP_ID && p.is_active && p.barcode && p.unit === "each" && (!p.track_stock || p.stock_qty >= 30));
    const sold = sellable.slice(-3);
    await sleep(2000);
    await app.exec("window.history.pushState(null, '', '/till'); window.dispatchEvent(new PopStateEvent('popstate'))");
    let search = await element(app, "//*[@aria-label='Search or scan']", 30000);
    await sleep(3000);
    console.log("wrapped:", await app.exec(PAGE));
    const rows = [];
    let perf = null;
    if (process.env.PROBE_PERF) {
      const { spawn } = await import("node:child_process");
      const { childPids } = await import("../tests/e2e/support.mjs");
      let web = childPids(app.pid);
      if (process.env.PROBE_XVFB) {
        const { execSync } = await import("node:child_process");
        const disp = process.env.DISPLAY.replace(/\.\d+$/, "");
        const xs = execSync("pgrep -x Xvfb").toString().trim().split("\n").map(Number);
        web = [...web, ...xs.filter((p) => execSync(`tr '\\0' ' ' < /proc/${p}/cmdline`).toString().includes(`${disp} `))];
      }
      console.log("ui pid", app.pid, "children", web.join(","));
      perf = process.env.PROBE_SAMPLE
        ? spawn("python3", [process.env.PROBE_SAMPLE, String(app.pid), process.env.PROBE_PERF], { stdio: "inherit" })
        : process.env.PROBE_SWITCH
        ? spawn("perf", ["record", "-e", "sched:sched_switch", "--call-graph", "dwarf,16384", "-o", process.env.PROBE_PERF, "-t", String(app.pid)], { stdio: "inherit" })
        : process.env.PROBE_SCHED
        ? spawn("perf", ["sched", "record", "-o", process.env.PROBE_PERF, "-C", "2-7"], { stdio: "inherit" })
        : spawn("perf", ["record", "-F", "2000", "-g", "-o", process.env.PROBE_PERF, "-p", [app.pid, ...web].join(",")], { stdio: "inherit" });
      await sleep(1000);
    }
    for (let i = 0; i < CHARGES; i++) {
      for (const p of sold) await app.post(`/element/${search}/value`, { text: p.barcode + ENTER });
      await app.waitFor(() => app.exec(`return document.querySelectorAll(".till-line").length === ${sold.length}`), 10000);
      await keys(app, F12);
      await app.waitFor(() => app.exec("return !!document.querySelector('[role=\"dialog\"][aria-label=\"Payment\"]')"), 5000);
      await sleep(1500);
      const log = await app.execAsync(`const done = arguments[arguments.length - 1];
        (async () => {
          const pb = window.__pb;
          const sheet = document.querySelector('[role="dialog"][aria-label="Payment"]');
          const exact = [...sheet.querySelectorAll("button")].find((b) => b.textContent.trim() === "Exact");
          if (exact) { exact.click(); await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); }
          const button = sheet.querySelector(".till-primary.till-wide");
          pb.start();
          pb.mark("click");
          button.click();
          pb.mark("click handled");
          const obs = new MutationObserver(() => {
            if (document.querySelector('[role="dialog"][aria-label="Sale done"]')) { obs.disconnect(); pb.mark("panel in document"); }
          });
          obs.observe(document.body, { childList: true, subtree: true });
          await new Promise((r) => setTimeout(r, 250));
          done(pb.stop());
        })().catch((e) => done(String(e)));`);
      if (typeof log === "string") throw new Error(log);
      rows.push(log);
      await app.execAsync(`const done = arguments[arguments.length - 1];
        const panel = document.querySelector('[role="dialog"][aria-label="Sale done"]');
        if (panel) panel.querySelector(".till-primary").click();
        setTimeout(() => done(true), 50);`);
      await app.waitFor(() => app.exec("return !document.querySelector('[role=\"dialog\"][aria-label=\"Sale done\"]') && document.querySelectorAll('.till-line').length === 0"), 5000);
      search = await element(app, "//*[@aria-label='Search or scan']");
    }
    if (perf) { perf.kill("SIGINT"); await new Promise((r) => perf.on("exit", r)); }
    // The native log lines with our probe marks.
    const probe = logText(h).split("\n").filter((l) => l.includes("probe "));
    const native = probe.map((l) => {
      const m = /probe (\d+\.\d+) (.*)$/.exec(l);
      return m ? [Number(m[1]), "  native: " + m[2]] : null;
    }).filter(Boolean);
    for (const log of rows) {
      const t0 = log.find(([, w]) => w === "click")[0];
      const end = log[log.length - 1][0];
      const merged = [...log.filter(([, w]) => w !== "t"), ...native.filter(([t]) => t >= t0 - 5 && t <= end)].sort((a, b) => a[0] - b[0]);
      // Main-thread gaps: spans over 8 ms between the 2 ms timer's ticks.
      const ticks = log.filter(([, w]) => w === "t" || w === "click").map(([t]) => t);
      for (let i = 1; i < ticks.length; i++) if (ticks[i] - ticks[i - 1] > 8) merged.push([ticks[i - 1] + 0.001, `  (page thread gap ${(ticks[i] - ticks[i - 1]).toFixed(1)} ms until ${(ticks[i] - t0).toFixed(1)})`]);
      merged.sort((a, b) => a[0] - b[0]);
      console.log(`---- charge at ${t0.toFixed(1)}`);
      for (const [t, w] of merged) if ((t - t0) < 200) console.log(`${(t - t0).toFixed(1).padStart(7)}  ${w}`);
    }
    await quit(app);
    await app.stop();
  } finally {
    await server.close();
    for (const a of apps.splice(0)) await a.stop();
    for (const h of homes) rmSync(h, { recursive: true, force: true });
  }
}
await main();
