// The desktop shell in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server:
// - cold start to the signed-in frame with the session restored from the
//   keyring, beside the application's own first page (the bare page load) in
//   the same start;
// - a route change between two pages to the next paint, beside two animation
//   frames with no change (the floor of any paint);
// - the same move made by the router (the address pushed, as a link or the
//   back button does) between the two loaded pages and between two empty
//   pages (addresses no page has, so the application's own few-line "not on
//   the desktop" page), the floor of a move: the frame and the router's work
//   with next to nothing of a page's own.
// Prints the painting path the application chose (from its log), the number
// of processors and the load average before and after the starts.
// Run: scripts/isolated node bench/desktop_shell_bench.mjs
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";

import { apps, dataDir, home, homes, launch, quit } from "../tests/e2e/support.mjs";
import { go } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const RUNS = 7;
const ROUTE_ROUNDS = 40;
// Rounds per page script: a loaded machine must stay within the driver's script timeout.
const PER_SCRIPT = 4;
const LOADED = ["/light/invoices", "/light/money"];
// Addresses no page has: both show the application's "not on the desktop" page.
const EMPTY = ["/light/no-page-here-1", "/light/no-page-here-2"];

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function call(app, cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  if (!r.ok) throw new Error(`${cmd}: ${r.error}`);
  return JSON.parse(r.text);
}

function appLog(h) {
  const dir = join(dataDir(h), "logs");
  return readdirSync(dir).map((f) => readFileSync(join(dir, f), "utf8")).join("");
}

// How the application said it paints its pages: its log names the CPU path and why.
function paintingPath(h) {
  const hit = appLog(h).split("\n").findLast((l) => l.includes("pages painted on the CPU"));
  return hit ? hit.slice(hit.indexOf("pages painted")) : "GPU (WebKit's default; no CPU line in the log)";
}

const load = () => loadavg()[0].toFixed(2);

// Epoch milliseconds of the last "first page shown" line of the application's log.
function firstPageShownAt(h) {
  const text = appLog(h);
  const hits = text.split("\n").filter((l) => l.includes("window main: first page shown"));
  const m = /^\[(\d{4}-\d\d-\d\d) (\d\d:\d\d:\d\d\.\d{3})\]/.exec(hits[hits.length - 1] ?? "");
  if (!m) throw new Error("no first-page line in the log");
  // The log writes local time; the bench runs with TZ=UTC.
  return Date.parse(`${m[1]}T${m[2]}Z`);
}

async function main() {
  process.env.TZ = "UTC";
  // The application's update check goes to a closed loopback port, never the real host.
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer();
  try {
    const h = home();
    mkdirSync(dataDir(h), { recursive: true });
    writeFileSync(join(dataDir(h), "config.json"), JSON.stringify({ server_url: server.url, user_id: null }));
    let app = await launch(h);
    await call(app, "sign_in", { ...server.credentials, serverUrl: null });
    await call(app, "switch_business", { businessId: SHOP_ID });
    await quit(app);
    await app.stop();

    const loadBefore = load();
    const frame = [];
    const bare = [];
    for (let i = 0; i < RUNS; i++) {
      const spawned = Date.now();
      app = await launch(h);
      await app.waitFor(() => app.exec("return !!document.querySelector('.vek-titlebar')"), 10000);
      // The paint entry is recorded with the frame, which may come a moment after the title bar is in the document.
      const painted = await app.waitFor(
        () => app.exec("const p = performance.getEntriesByName('first-contentful-paint')[0]; return p ? performance.timeOrigin + p.startTime : null"),
        10000,
        "the first contentful paint",
      );
      frame.push(painted - spawned);
      bare.push(firstPageShownAt(h) - spawned);
      if (i < RUNS - 1) {
        await quit(app);
        await app.stop();
        await sleep(300);
      }
    }

    // Two pages, each opened once first so both are loaded. Dock clicks, then
    // router moves between the loaded pages and between the empty ones, taken
    // in turn so load changes fall on both alike, a few rounds per script, within
    // the driver's script timeout.
    const timing = { change: [], floor: [], pushed: [], bare: [], text: "" };
    await app.waitFor(
      () => app.exec("return arguments[0].every((h) => !!document.querySelector('[data-dock-pin=\"' + h + '\"]'))", [LOADED]),
      10000,
      "the dock's pins",
    );
    for (let done = 0; done < ROUTE_ROUNDS; done += PER_SCRIPT) {
      const part = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const [rounds, loaded, empty, first] = [arguments[0], arguments[1], arguments[2], arguments[3]];
         const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
         const pin = (href) => document.querySelector('[data-dock-pin="' + href + '"]');
         const go = (path) => { ${go("PATH").replace('"PATH"', "path")} };
         const move = async (act) => {
           const t = performance.now();
           act();
           await frames();
           return performance.now() - t;
         };
         (async () => {
           const change = [], floor = [], pushed = [], bare = [];
           let text = "";
           if (first) for (const href of loaded) { pin(href).click(); await frames(); }
           // On the second loaded page here.
           for (let i = 0; i < rounds; i++) {
             change.push(await move(() => pin(loaded[i % 2]).click()));
             const t = performance.now();
             await frames();
             floor.push(performance.now() - t);
           }
           let at = 1;
           for (let i = 0; i < rounds; i++) {
             at = 1 - at;
             pushed.push(await move(() => go(loaded[at])));
             await frames();
             go(empty[0]);
             await frames();
             bare.push(await move(() => go(empty[1])));
             if (i === 0) text = document.querySelector("#vek-main")?.innerText.slice(0, 60) ?? "";
             await frames();
             go(loaded[at]);
             await frames();
           }
           pin(loaded[1]).click();
           await frames();
           done({ change, floor, pushed, bare, text });
         })().catch((e) => done({ error: String(e) }));`,
        [Math.min(PER_SCRIPT, ROUTE_ROUNDS - done), LOADED, EMPTY, done === 0],
      );
      if (part.error) throw new Error(`route moves: ${part.error}`);
      // WebKit refuses more than 100 history entries in 10 s; a quiet machine gets there.
      await sleep(2500);
      for (const k of ["change", "floor", "pushed", "bare"]) timing[k].push(...part[k]);
      timing.text = part.text;
    }
    await quit(app);

    const f = median(frame);
    const b = median(bare);
    const c = median(timing.change);
    const fl = median(timing.floor);
    console.log(`painting path: ${paintingPath(h)}; ${cpus().length} processors; load ${loadBefore} before the starts, ${load()} after`);
    console.log(`cold start to the signed-in frame: median ${f} ms (runs ${frame.join(", ")}); budget 700 ms`);
    console.log(`first page shown, same starts:      median ${b} ms (runs ${bare.join(", ")}); ratio ${(f / b).toFixed(2)}x; budget 400 ms`);
    console.log(`route change to the next paint:     median ${c.toFixed(1)} ms over ${ROUTE_ROUNDS}`);
    console.log(`two frames with no change:          median ${fl.toFixed(1)} ms; ratio ${(c / fl).toFixed(2)}x`);
    const p = median(timing.pushed);
    const e = median(timing.bare);
    console.log(`router move, two loaded pages:      median ${p.toFixed(1)} ms over ${timing.pushed.length}`);
    console.log(`router move, two empty pages:       median ${e.toFixed(1)} ms over ${timing.bare.length} (the page: ${JSON.stringify(timing.text)})`);
    console.log(`loaded / empty: ${(p / e).toFixed(2)}x (budget 1.5x) ${p <= 1.5 * e ? "met" : "MISSED"}; dock click / empty ${(c / e).toFixed(2)}x`);
    console.log(`empty move / one no-change frame (${(fl / 2).toFixed(1)} ms): ${(e / (fl / 2)).toFixed(2)} frames (budget 3) ${e <= 1.5 * fl ? "met" : "MISSED"}`);
  } finally {
    await server.close();
    for (const a of apps.splice(0)) await a.stop();
    for (const h of homes) rmSync(h, { recursive: true, force: true });
  }
}

await main();
