// The money page in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, opened from the offline copy with
// 20,000 transactions in the shop's last 30 days beside the same page with 20
// in the same run: opening the page (the address changes) to the first
// screenful of the sheet's rows painted. The server pages the sheet, so the
// kept copy holds one page of rows whatever the total.
// Each time runs from the event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change;
// - "total": the next animation frame after that one (an upper bound).
// The sheet is loaded once online (so the device keeps it), then the demo
// server is closed and every measured open reads the kept copy.
// Run: scripts/isolated node bench/money_sheet_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, openPinned, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 12;
const CATEGORIES = [["income", "sales"], ["income", "services"], ["expense", "stock"], ["expense", "transport"], ["expense", "rent"]];
const DAY = 86_400_000;

function generated(businessId, n, locations) {
  const now = Date.now();
  return Array.from({ length: n }, (_, i) => {
    const [type, category] = CATEGORIES[i % CATEGORIES.length];
    const at = new Date(now - ((i * 7919) % (28 * DAY)) - 60_000).toISOString();
    return {
      id: `txn-bench-${i}`, business_id: businessId, type, category_code: category, class_id: null,
      split_parent_transaction_id: null, split_into: [], amount_minor: 1_000 + ((i * 7919) % 500_000) * 100,
      currency: "UGX", money_location_id: locations[i % locations.length], note: `Entry ${i}`,
      counterparty_name: i % 4 ? `Customer ${i % 250}` : null, tax_treatment: null, tax_rate_override: null,
      review_status: "confirmed", source_type: "manual", fx_rate: null, base_amount_minor: null, transfer_id: null,
      occurred_at: at, created_at: at, receipt_attachments: [], is_nullified: false, nullified_at: null,
      nullify_reason: null, nullified_by: null, is_deleted: false, deleted_at: null, delete_reason: null, deleted_by: null,
    };
  });
}

const PAGE = `
if (!window.__cb) {
  const cb = (window.__cb = { out: {}, pending: 0 });
${timingScript("cb")}
  cb.rows = () => document.querySelectorAll('[role="grid"][aria-label="Transactions"] [role="row"] [role="gridcell"]').length;
}
return !!window.__cb;`;


async function measure(count) {
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer();
  const locations = server.state.locations.filter((l) => l.business_id === SHOP_ID && l.currency === "UGX").map((l) => l.id);
  // The bench's entries instead of the seeded ones.
  server.state.transactions = server.state.transactions.filter((t) => t.business_id !== SHOP_ID);
  server.state.transactions.push(...generated(SHOP_ID, count, locations));
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    await openPinned(app, "/light/money");
    // The subtitle with the sheet's count (a few seeded transfers stay beside the bench's entries).
    const shown = `/\\d transactions · type into/.test(document.body.innerText)`;
    await app
      .waitFor(() => app.exec(`return ${shown} && document.querySelectorAll('[role="grid"][aria-label="Transactions"] [role="gridcell"]').length > 0`), 60000)
      .catch(async (e) => {
        console.log(await app.exec("return location.href + \"\\n\" + document.body.innerText.slice(0, 3000)"));
        throw e;
      });
    await sleep(1000);
    await server.close();
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");

    for (let i = 0; i < OPENS; i++) {
      await app.exec(go("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('[role="grid"][aria-label="Transactions"]')`), 10000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const cb = window.__cb;
         const t0 = performance.now();
         ${go("/light/money")}
         cb.time("open", t0, () => cb.rows() > 0 && ${shown}).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`open: ${r}`);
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
  console.log(`${what.padEnd(6)} 20,000: ${line(big)}   20: ${line(small)}`);
  console.log(
    `${"".padEnd(6)} 20,000 / 20: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x; budget ${budget} ms: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`,
  );
}

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(20000);
  const small = await measure(20);
  row("open", big.open, small.open, 100);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
