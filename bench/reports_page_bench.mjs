// The reports page in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, with 50,000 ledger lines in the
// shop spread over 2,000 categories (so the profit and loss has 2,000 lines)
// beside the same page over the demo's own register (about 20 lines) in the
// same run. The statements are loaded once online (so the device keeps them),
// then the demo server is closed and every measured open reads the kept copy:
// - "open": the address change to the first frame with the summary;
// - "pnl": the "Profit & loss" tab to the first frame with its table;
// - "balance": the "Balance sheet" tab to the first frame with its table;
// each against the bare JSON.parse of the same statements answer, in the page.
// Run: scripts/isolated node bench/reports_page_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, median, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 9;
const PARSES = 15;
const LINES = 50_000;
const CATEGORIES = 2_000;
const DAY = 86_400_000;


function seedLedger(server, shop) {
  const { state } = server;
  const now = state.now().getTime();
  for (let c = 0; c < CATEGORIES; c++) {
    const direction = c < CATEGORIES * 0.4 ? "income" : "expense";
    state.categories.push({ business_id: shop, code: `bench_${c}`, name: `${direction === "income" ? "Sales line" : "Cost line"} ${c}`, direction, is_active: true });
  }
  const base = state.transactions.find((t) => t.business_id === shop);
  for (let i = 0; i < LINES; i++) {
    const c = i % CATEGORIES;
    const at = new Date(now - ((i * 7919) % (55 * DAY)) - 60_000).toISOString();
    state.transactions.push({
      ...base,
      id: `txn-bench-${i}`,
      type: c < CATEGORIES * 0.4 ? "income" : "expense",
      category_code: `bench_${c}`,
      amount_minor: 1_000 + ((i * 37) % 50_000),
      base_amount_minor: 1_000 + ((i * 37) % 50_000),
      currency: "UGX",
      money_location_id: ["loc-kla-cash", "loc-kla-momo", "loc-kla-bank"][i % 3],
      occurred_at: at,
      created_at: at,
      counterparty_name: null,
      class_id: null,
      transfer_id: null,
      split_into: [],
    });
  }
}

const PAGE = `
if (!window.__rp) {
  const rp = (window.__rp = { out: {}, pending: 0 });
${timingScript("rp")}
  rp.table = (name) => document.querySelector('section[aria-label^="' + name + '"] tbody tr.vek-rp-line');
}
return !!window.__rp;`;

const tabButton = (name) => `[...document.querySelectorAll('button[role="tab"]')].find((b) => b.textContent === ${JSON.stringify(name)})`;

async function measure(big) {
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer();
  if (big) seedLedger(server, SHOP_ID);
  // the statements answer as the page gets it, for the bare parse beside it
  const login = await fetch(`${server.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ device_name: "bench", email: server.credentials.email, password: server.credentials.password }),
  }).then((r) => r.json());
  const auth = { Authorization: `Bearer ${login.access_token}`, "Content-Type": "application/json" };
  await fetch(`${server.url}/businesses/active`, { method: "POST", headers: auth, body: JSON.stringify({ business_id: SHOP_ID }) });
  const answer = await fetch(`${server.url}/accounting/workspace?range_key=30d&compare_to=previous_period`, { headers: auth }).then((r) => r.text());
  const lines = JSON.parse(answer).profit_and_loss;
  // the app signs in and picks the business as a user does
  for (const u of server.state.users) u.active_business_id = null;
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    await app.exec(go("/light/reports"));
    await app.waitFor(() => app.exec(`return document.body.innerText.includes("You made a")`), 120000);
    await sleep(1000);
    await server.close();
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");

    for (let i = 0; i < OPENS; i++) {
      await app.exec(go("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('.vek-rp-tabs')`), 10000);
      await sleep(400);
      const steps = [
        ["open", go("/light/reports"), `() => document.body.innerText.includes("You made a")`],
        ["pnl", `${tabButton("Profit & loss")}.click();`, `() => !!window.__rp.table("Statement of profit or loss")`],
        ["balance", `${tabButton("Balance sheet")}.click();`, `() => !!window.__rp.table("Statement of financial position")`],
      ];
      for (const [name, act, cond] of steps) {
        const r = await app.execAsync(
          `const done = arguments[arguments.length - 1];
           const t0 = performance.now();
           ${act}
           window.__rp.time(${JSON.stringify(name)}, t0, ${cond}).then(() => done(true), (e) => done(String(e)));`,
        );
        if (r !== true) throw new Error(`${name}: ${r}`);
        await sleep(200);
      }
    }
    const parse = await app.exec(
      `const text = arguments[0]; const out = [];
       for (let i = 0; i < ${PARSES}; i++) { const t0 = performance.now(); JSON.parse(text); out.push(performance.now() - t0); }
       return out;`,
      [answer],
    );
    const out = await app.exec("return window.__rp.out");
    await quit(app);
    return { ...out, parse, bytes: answer.length, pl: lines.revenue.length + lines.expenses.length };
  } finally {
    await app.stop();
    await server.close().catch(() => {});
  }
}


function report(label, r) {
  const parse = median(r.parse);
  console.log(`${label}: statements answer ${(r.bytes / 1024).toFixed(0)} KiB, ${r.pl} profit-and-loss lines; bare JSON.parse ${ms(parse)} (n=${r.parse.length})`);
  for (const what of ["open", "pnl", "balance"]) {
    const xs = r[what];
    console.log(`  ${what.padEnd(8)} frame ${ms(pick(xs, "frame"))} / next ${ms(pick(xs, "total"))} (dom ${ms(pick(xs, "dom"))}, n=${xs.length}); frame / parse ${parse > 0 ? `${(pick(xs, "frame") / parse).toFixed(2)}x` : "— (parse below the timer's step)"}`);
  }
  return parse;
}

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(true);
  const small = await measure(false);
  report(`${LINES.toLocaleString("en-US")} ledger lines`, big);
  report("demo register", small);
  for (const what of ["open", "pnl", "balance"]) {
    console.log(`${what.padEnd(8)} 50,000 / demo: frame ${(pick(big[what], "frame") / pick(small[what], "frame")).toFixed(2)}x`);
  }
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
