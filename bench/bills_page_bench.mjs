// The bills page in the real application under Xvfb, driven through
// WebKitWebDriver against the demo server, opened from the offline copy with
// 5,000 bills in the shop beside the same page with 20 in the same run:
// - opening the page (the address changes) to the first screenful of rows painted;
// - a keystroke in the search box to the painted list.
// Each time runs from the event, inside the page, to:
// - "dom": the document change;
// - "frame": the end of the first frame that holds the change;
// - "total": the next animation frame after that one (an upper bound).
// The workspace is loaded once online (so the device keeps it), then the demo
// server is closed and every measured open reads the kept copy.
// Run: scripts/isolated node bench/bills_page_bench.mjs

import { quit } from "../tests/e2e/support.mjs";
import { appAgainst, signInAndPick } from "../tests/e2e/screen.mjs";
import { go, machine, ms, pick, timingScript } from "./page-timing.mjs";

// A benchmark waits for quiet on purpose; the tests never do.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const OPENS = 12;
const TERMS = ["mukwano", "bill-04", "soap", "kato"];
const BACKSPACE = "\uE003";
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const SUPPLIERS = ["Mukwano Industries", "Bidco", "Kakira Sugar depot", "Kato Hardware", "Nile Breweries", "Roofings", "Umeme", "NWSC", "MTN", "Airtel"];
const NOTES = ["Soap and oil", "Sugar", "Transport", null, "Cement", "Power", "Water", null, "Data bundle", "Airtime"];
const DAY = 86_400_000;

function generated(businessId, n, now) {
  return Array.from({ length: n }, (_, i) => {
    const issued = new Date(now - (i % 40) * DAY).toISOString();
    const due = new Date(now + ((i % 60) - 10) * DAY).toISOString();
    const total = 10_000 + (i % 97) * 1_000;
    return {
      id: `bil-bench-${i}`, business_id: businessId, bill_number: `BILL-${String(1000 + i).padStart(5, "0")}`, supplier_id: null,
      supplier_name: SUPPLIERS[i % 10], supplier_reference: null, issued_at: issued, due_at: due, status: "unpaid", approval_status: "none",
      currency: "UGX", total_minor: total, subtotal_minor: total, vat_minor: 0, amount_paid_minor: 0, credited_minor: 0, withheld_minor: 0,
      wht_rate_pct: null, expense_category_code: "stock", note: NOTES[i % 10], repeat_id: null, repeat_period: null, voided_at: null,
      void_reason: null, payments: [], payment_schedules: [], lines: [], has_document: false, document_file_name: null, approvals: [],
      history: [], approval_note: null, created_at: issued,
    };
  });
}

// Timers inside the page, as in the till bench: the event noted in the capture
// phase, then the document change, then the frame that shows it.
const PAGE = `
if (!window.__cb) {
  const cb = (window.__cb = { out: {}, pending: 0, on: false });
${timingScript("cb")}
  cb.rows = () => document.querySelectorAll('ul[aria-label="Bills"] li.vek-bill-row').length;
  cb.search = () => document.querySelector('input[aria-label="Search supplier, number or note"]');
  document.addEventListener("input", (e) => {
    if (cb.on && e.target === cb.search()) cb.time("key", performance.now(), () => true);
  }, true);
}
return !!window.__cb;`;


async function element(app, xpath, timeout = 10000) {
  return app.waitFor(async () => {
    const els = await app.post("/elements", { using: "xpath", value: xpath });
    return els.length > 0 ? els[0][ELEMENT] : null;
  }, timeout);
}

async function measure(count) {
  const { startDemoServer, SHOP_ID } = await import("../tools/demo-server/dist/src/index.js");
  const server = await startDemoServer();
  const shop = server.state.bills.bills.filter((b) => b.business_id === SHOP_ID);
  server.state.bills.bills.push(...generated(SHOP_ID, count - shop.length, server.state.now().getTime()));
  // the seed's open bills are unpaid too
  const unpaid = count - shop.length + shop.filter((b) => b.status === "unpaid").length;
  const loaded = `${unpaid} unpaid ·`;
  const app = await appAgainst(server);
  try {
    await signInAndPick(app, server);
    // Online once, through the dock as a user opens it: the device keeps the answer.
    await app.exec(go("/light/bills"));
    await app
      .waitFor(() => app.exec(`return document.body.innerText.includes("${loaded}")`), 60000)
      .catch(async (e) => {
        console.log(await app.exec("return location.href + '\\n' + document.body.innerText.slice(0, 600)"));
        throw e;
      });
    await sleep(1000);
    await server.close();
    if (!(await app.exec(PAGE))) throw new Error("page timers not installed");

    for (let i = 0; i < OPENS; i++) {
      await app.exec(go("/light"));
      await app.waitFor(() => app.exec(`return !document.querySelector('ul[aria-label="Bills"]')`), 10000);
      await sleep(400);
      const r = await app.execAsync(
        `const done = arguments[arguments.length - 1];
         const cb = window.__cb;
         const t0 = performance.now();
         ${go("/light/bills")}
         cb.time("open", t0, () => cb.rows() > 0 && document.body.innerText.includes("${loaded}")).then(() => done(true), (e) => done(String(e)));`,
      );
      if (r !== true) throw new Error(`open: ${r}`);
    }

    const search = await element(app, "//input[@aria-label='Search supplier, number or note']");
    await app.exec("window.__cb.on = true");
    for (const term of TERMS) {
      for (const key of [...term, ...[...term].map(() => BACKSPACE)]) {
        const n = await app.exec("return (window.__cb.out.key || []).length");
        await app.post(`/element/${search}/value`, { text: key });
        await app.waitFor(async () => (await app.exec("return window.__cb.pending === 0 && (window.__cb.out.key || []).length")) > n, 10000);
      }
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
  console.log(`${what.padEnd(10)} 5,000: ${line(big)}   20: ${line(small)}`);
  console.log(
    `${"".padEnd(10)} 5,000 / 20: frame ${(pick(big, "frame") / pick(small, "frame")).toFixed(2)}x; budget ${budget} ms: frame ${(pick(big, "frame") / budget).toFixed(2)}x of it`,
  );
}

async function main() {
  process.env.TZ = "UTC";
  process.env.VEK_UPDATER_ENDPOINT ??= "http://127.0.0.1:9/downloads/desktop/update.json";
  console.log(`machine at start: ${machine()}`);
  const big = await measure(5000);
  const small = await measure(20);
  row("open", big.open, small.open, 100);
  row("keystroke", big.key, small.key, 16);
  console.log(`machine at end: ${machine()}`);
}

await main();
process.exit(0);
