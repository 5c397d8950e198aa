// Every page of the sidebar, for each of the demo's businesses, against the
// data scripts/run starts the demo with: each opens with records, not its empty,
// load-error or "not found" state. The list is the sidebar the application draws
// for the business (its country and parts decide what it holds).

import { assert, quit, test } from "./support.mjs";
import { CONTROL, appAgainst, button, click, field, find, keys, q, startDemoServer, switcher, type } from "./screen.mjs";

/** @typedef {import("./webdriver.mjs").App} App */
/** @typedef {import("../../tools/demo-server/dist/src/index.js").DemoServer} DemoServer */

const SIDEBAR = "//nav[@aria-label='Apps']";
// The desktop's own screens hold what this computer did (its till's sales, its
// sync log, its settings); a fresh install has none of that yet.
const THIS_COMPUTER = "This computer";

/** @param {App} app @param {DemoServer} server @param {string} name */
async function signInTo(app, server, name) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, field("Email"), server.credentials.email);
  await type(app, field("Password"), server.credentials.password);
  await click(app, button("Sign in"));
  await click(app, switcher("Pick a business"));
  await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(name)}]]`);
  await find(app, switcher(name), 15000);
}

// The sidebar's entries, by group, as drawn.
/** @param {App} app @returns {Promise<{group: string, name: string}[]>} */
async function sidebarEntries(app) {
  return app.exec(
    `return [...document.querySelectorAll("nav[aria-label='Apps'] .vek-sidebar-group")].flatMap((g) =>
       [...g.querySelectorAll("button.vek-sidebar-item")].map((b) => ({ group: g.querySelector("h2").textContent.trim(), name: b.querySelector(":scope > span:not([class])").textContent.trim() })))`,
  );
}

// Whether an answer holds records: a list with something in it, or a figure other than 0.
/** @param {unknown} v @returns {boolean} */
function holdsRecords(v) {
  if (Array.isArray(v)) return v.length > 0;
  if (v !== null && typeof v === "object") return Object.values(v).some(holdsRecords);
  return false;
}

// What the page's main area shows that is not its data: a load error, a crash,
// a page not found, or an empty state's heading.
const NOT_DATA = `
  const main = document.querySelector(".vek-main") ?? document.body;
  const out = [];
  for (const a of main.querySelectorAll("[role='alert']")) if (a.textContent.trim()) out.push("alert: " + a.textContent.trim().slice(0, 160));
  const text = main.innerText;
  for (const words of ["Something went wrong", "Page not found", "not found.", "Try loading"]) if (text.includes(words)) out.push("shows: " + words);
  for (const h of main.querySelectorAll("h2")) if (/^No\\s/.test(h.textContent.trim())) out.push("empty: " + h.textContent.trim());
  return out;`;

// The page's reads since `from` in the demo's log: all answered, and no later
// request or change of the main area for `quietMs` (at least two looks).
/** @param {App} app @param {DemoServer} server @param {number} from @param {number} [quietMs] */
async function settled(app, server, from, quietMs = 0) {
  let last = "";
  let since = 0;
  await app.waitFor(async () => {
    if (server.log.slice(from).some((e) => e.status === undefined)) return false;
    const now = `${server.log.length}|${await app.exec("return (document.querySelector('.vek-main') ?? document.body).innerText")}`;
    if (now !== last) {
      last = now;
      since = Date.now();
      return false;
    }
    return Date.now() - since >= quietMs && now.includes("\n");
  }, 20000, "the page to settle");
}

/** @param {DemoServer} server @param {import("../../tools/demo-server/dist/src/server.js").LogEntry} e */
async function answerOf(server, e) {
  const query = new URLSearchParams(e.query).toString();
  const res = await fetch(`${server.origin}${e.path}${query ? `?${query}` : ""}`, { headers: { authorization: e.headers.authorization ?? "" } });
  return res.ok ? res.json().catch(() => null) : null;
}

// What a settled page shows: what is not its data, whether its reads held
// records, the records drawn, and whether it is a tool page.
/** @param {App} app @param {DemoServer} server @param {number} from @param {string} path */
async function look(app, server, from, path) {
  const shown = /** @type {string[]} */ (await app.exec(NOT_DATA));
  // The cache warm-up also reads in the background and may ask for what
  // the demo does not serve; what the page makes of its own reads shows above.
  const reads = server.log.slice(from).filter((e) => e.method === "GET");
  let records = false;
  for (const e of reads.filter((x) => (x.status ?? 0) < 400)) {
    if (holdsRecords(await answerOf(server, e))) {
      records = true;
      break;
    }
  }
  // Records drawn: rows, list items, cards; the till's products come from
  // the catalog the application keeps, so they may arrive after the page.
  const ROWS = `return (document.querySelector(".vek-main") ?? document.body).querySelectorAll("tbody tr, [role='row'], li, [role='listitem'], article, [data-product], [class*='row-card']").length`;
  const rows = path === "/till" ? await app.waitFor(() => app.exec(ROWS), 15000, "the till's products").catch(() => 0) : /** @type {number} */ (await app.exec(ROWS));
  // A tool page (the move from another system starts from a file) has no records of its own.
  const tool = /** @type {boolean} */ (await app.exec(`return !!document.querySelector(".vek-main input[type='file']") && !document.querySelector(".vek-main [class*='-empty']")`));
  return { shown, records, rows, tool };
}

/** @param {string} business */
function sidebarRoad(business) {
  return async () => {
    const server = await startDemoServer({ seed: { showcase: true } });
    try {
      const app = await appAgainst(server);
      await signInTo(app, server, business);
      // Ctrl B: the sidebar in place of the dock
      await keys(app, ["b"], [CONTROL]);
      await find(app, `${SIDEBAR}//button[contains(@class, 'vek-sidebar-item')]`);
      const entries = await sidebarEntries(app);
      assert(entries.length > 20, `the sidebar lists the pages (${entries.length})`);

      // Start on a desktop screen, so opening each business page is a move to it.
      const last = entries.length;
      await click(app, `(${SIDEBAR}//button[contains(@class, 'vek-sidebar-item')])[${last}]`);

      /** @type {string[]} */
      const faults = [];
      for (const [i, entry] of entries.entries()) {
        const from = server.log.length;
        const before = await app.exec("return location.pathname");
        const item = `(${SIDEBAR}//button[contains(@class, 'vek-sidebar-item')])[${i + 1}]`;
        await click(app, item);
        try {
          // a page may move on to where it lives (the recycle bin to Settings)
          await app.waitFor(async () => (await app.exec("return location.pathname")) !== before, 10000, `${entry.name} to open`);
          await settled(app, server, from);
        } catch (/** @type {any} */ e) {
          faults.push(`${entry.name}: ${e.message}`);
          continue;
        }
        const path = await app.exec("return location.pathname");
        const where = `${entry.name} (${path})`;

        // A page that shows no records yet may still be reading who is signed
        // in, with nothing asked of the server: it is looked at again once
        // nothing has changed for a while.
        let seen = await look(app, server, from, path);
        if (entry.group !== THIS_COMPUTER && seen.rows === 0 && !seen.tool) {
          await settled(app, server, from, 1500);
          seen = await look(app, server, from, path);
        }
        for (const s of seen.shown) faults.push(`${where}: ${s}`);
        if (entry.group === THIS_COMPUTER) continue;
        if (process.env.VEK_ROAD_TRACE) console.log(`${where}: ${seen.rows} rows, ${seen.records ? "records read" : "no records read"}${seen.tool ? ", a tool" : ""}`);
        if (seen.rows === 0 && !seen.tool) faults.push(`${where}: no records shown (${seen.records ? "the reads held some" : "no read held any"})`);
      }
      assert(faults.length === 0, `${business}:\n  ${faults.join("\n  ")}`);
      await quit(app);
    } finally {
      await server.close();
    }
  };
}

test("sidebar pages: every page of the shop's sidebar opens with its records", sidebarRoad("Nakato General Store"));
test("sidebar pages: every page of the café's sidebar opens with its records", sidebarRoad("Kahawa Corner Café"));
