// End-to-end cases of the desktop screens that go through a native file
// dialog or the assistant against the demo server: the SQL backup exported
// from one till and imported into a fresh one through the settings page, its
// dialogs answered by a stand-in desktop portal; the assistant answering a
// question and its drafted entry confirmed.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { createInterface } from "node:readline";

import { assert, equal, exitOf, must, quit, root, test } from "./support.mjs";
import { ELEMENT, ENTER, SHOP_NAME, appAgainst, button, call, click, field, find, go, q, signInAndPick, startDemoServer, switcher, text, type } from "./screen.mjs";

const PORTAL = join(root, "build/tests/portal_stand_in");
const section = (/** @type {string} */ name) => `//section[@aria-label=${q(name)}]`;
const backup = section("Local SQL backup");
const SQL_FILTERS = [["SQL Backup", [[0, "*.[sS][qQ][lL]"]]]];

// The stand-in desktop portal on the tests' session bus: each file dialog the
// application opens takes the next of `answers` (a path, or "cancel"); the
// requests it saw are read back with `requests()`.
async function startPortal(/** @type {string[]} */ answers) {
  assert(existsSync(PORTAL), `${PORTAL} is missing: build it with cmake --build build --target portal_stand_in`);
  const dir = mkdtempSync(join(tmpdir(), "vek-portal-"));
  const record = join(dir, "requests.jsonl");
  const args = ["--record", record, ...answers.flatMap((a) => ["--answer", a])];
  const child = spawn(PORTAL, args, { stdio: ["ignore", "pipe", "inherit"] });
  const ready = await new Promise((resolve) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", (l) => resolve(l === "ready"));
    child.once("exit", () => resolve(false));
  });
  if (!ready) throw new Error("the stand-in portal did not start");
  return {
    requests: () =>
      existsSync(record)
        ? readFileSync(record, "utf8")
            .split("\n")
            .filter((l) => l !== "")
            .map((l) => JSON.parse(l))
        : [],
    // Waits for the exit, so the next case's portal can own the name.
    stop: async () => {
      if (child.exitCode === null) {
        child.kill("SIGTERM");
        await exitOf(child, 3000);
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The page's count lines of the backup section.
async function countLines(/** @type {import("./webdriver.mjs").App} */ app) {
  return app.exec(`return [...document.querySelectorAll("section[aria-label='Local SQL backup'] .device-counts li")].map((li) => li.textContent)`);
}

// What the page must show for the native counts.
function countTexts(/** @type {any} */ c) {
  const out = [`${c.products} products`, `${c.customers} customers`, `${c.sales} receipts`, `${c.snapshots} page snapshots`];
  const offline = c.queued_outbox + c.local_overrides;
  if (offline > 0) out.push(`${offline} offline change${offline === 1 ? "" : "s"} protected in SQL`);
  return out;
}

// Waits until the section shows the counts the native side reports, and returns them.
async function shownCounts(/** @type {import("./webdriver.mjs").App} */ app) {
  /** @type {{counts: Record<string, number>, shown: unknown} | undefined} */
  let last;
  await app
    .waitFor(async () => {
      const counts = (await call(app, "backup_status")).counts;
      last = { counts, shown: await countLines(app) };
      return JSON.stringify(last.shown) === JSON.stringify(countTexts(counts));
    }, 15000)
    .catch(() => {
      throw new Error(`backup counts shown ${JSON.stringify(last?.shown)}, native ${JSON.stringify(last?.counts)}`);
    });
  return must(last, "the backup counts").counts;
}

// Signs in through the form; the server may already know the user's shop
// from another till, otherwise it is picked.
async function signInToShop(/** @type {import("./webdriver.mjs").App} */ app, /** @type {import("../../tools/demo-server/dist/src/index.js").DemoServer} */ server) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, field("Email"), server.credentials.email);
  await type(app, field("Password"), server.credentials.password);
  await click(app, button("Sign in"));
  const either = `${switcher("Pick a business")} | ${switcher(SHOP_NAME)}`;
  const el = await find(app, either, 15000);
  if ((await app.exec("return arguments[0].textContent", [{ [ELEMENT]: el }])).includes("Pick a business")) {
    await click(app, switcher("Pick a business"));
    await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(SHOP_NAME)}]]`);
  }
  await find(app, switcher(SHOP_NAME), 15000);
}

const utcDay = () => new Date().toISOString().slice(0, 10);

test("screens: an SQL backup is updated, exported through the save dialog and imported into a fresh till through the open dialog", async () => {
  const server = await startDemoServer();
  const exportDir = mkdtempSync(join(tmpdir(), "vek-export-"));
  const chosen = join(exportDir, "shop backup.sql");
  const env = { GTK_USE_PORTAL: "1" };
  /** @type {Awaited<ReturnType<typeof startPortal>> | undefined} */
  let portal;
  try {
    // The first save dialog is cancelled; the second saves where the import then reads.
    const files = await startPortal(["cancel", chosen, chosen]);
    portal = files;
    // A till with one sale on it.
    const first = await appAgainst(server, { env });
    await signInAndPick(first, server);
    await first.waitFor(async () => (await call(first, "products")).length > 0, 15000);
    await call(first, "charge", {
      request: { lines: [{ product_id: "kla-016", qty: 2 }], money_location_id: "loc-kla-cash", tendered_minor: 5000 },
    });
    await first.waitFor(async () => (await call(first, "outbox_pending")).length === 0, 15000);
    const products = (await call(first, "products")).length;
    const customers = (await call(first, "customers")).length;

    await go(first, "/device");
    await click(first, `${backup}${button("Update .sql now")}`);
    await find(first, `${backup}${text("Live .sql backup updated in local app storage.")}`, 15000);
    const before = await shownCounts(first);
    equal([before.products, before.customers, before.sales], [products, customers, 1], "the counts of the till");

    // Cancelling the save dialog does nothing: the last message stays.
    await click(first, `${backup}${button("Export .sql file…")}`);
    await first.waitFor(() => files.requests().length === 1, 10000);
    // The portal answers right after it records the request; one more call through
    // the application's main loop comes after that answer has reached the page.
    await first.invoke("app_info");
    const messages = await first.exec(`return [...document.querySelectorAll("section[aria-label='Local SQL backup'] .device-message")].map((p) => p.textContent)`);
    equal(messages, ["Live .sql backup updated in local app storage."], "the message after a cancelled dialog");
    assert(!existsSync(chosen), "nothing written after a cancelled dialog");

    const day = utcDay();
    await click(first, `${backup}${button("Export .sql file…")}`);
    await find(first, `${backup}${text(`Exported portable SQL copy to ${chosen}`)}`, 15000);
    const livePath = (await call(first, "backup_status")).live_path;
    const [cancelled, save] = files.requests();
    for (const r of [cancelled, save]) {
      equal([r.method, r.title, r.options.filters], ["SaveFile", "Export SQL Backup / Migration File", SQL_FILTERS], "the save dialog");
    }
    const base = basename(livePath).replace(/-live\.sql$/, "");
    assert([day, utcDay()].some((d) => save.options.current_name === `${base}-${d}.sql`), `suggested name ${save.options.current_name} for ${livePath}`);

    const script = readFileSync(chosen, "utf8").split("\n");
    equal(script[0], `-- ${"=".repeat(76)}`, "first header row");
    equal(script[1], "-- Corvessa (VEK Desktop) \u2014 Automatic Local SQL Backup & Export", "title row");
    assert(script.includes("-- Business      : Nakato General Store"), "the business named in the header");
    assert(script.includes(`-- Signed-in User: ${server.credentials.email}`), "the user named in the header");
    assert(script.includes("BEGIN TRANSACTION;"), "one transaction");
    equal(script.filter((l) => l.startsWith("INSERT OR REPLACE INTO sales ")).length, 1, "the one sale in the file");
    const fileSnapshots = script.filter((l) => l.startsWith("INSERT OR REPLACE INTO api_snapshots ")).length;
    await quit(first);

    // A fresh till of the same shop, without the sale, takes the file in.
    const second = await appAgainst(server, { env });
    await signInToShop(second, server);
    await second.waitFor(async () => (await call(second, "products")).length === products, 15000);
    await go(second, "/device");
    const fresh = await shownCounts(second);
    equal(fresh.sales, 0, "the fresh till has no sales");

    await click(second, `${backup}${button("Import / Migrate .sql…")}`);
    const message = await find(second, `${backup}//p[starts-with(normalize-space(.), 'Imported ')]`, 15000);
    const said = await second.exec("return arguments[0].textContent", [{ [ELEMENT]: message }]);
    const m = /^Imported (\d+) products, (\d+) customers, (\d+) sales and (\d+) data snapshots from SQL\.$/.exec(said);
    assert(m, `import message: ${said}`);
    equal([Number(m[1]), Number(m[2]), Number(m[3])], [products, customers, 1], "the imported counts");
    assert(Number(m[4]) >= fileSnapshots, `${m[4]} snapshots after importing ${fileSnapshots}`);
    const after = await shownCounts(second);
    equal(after.sales, 1, "the section shows the imported sale");

    const open = files.requests()[2];
    equal(
      [open.method, open.title, open.options.multiple, open.options.directory, open.options.filters],
      ["OpenFile", "Import or Migrate VEK .sql Backup", false, false, SQL_FILTERS],
      "the open dialog",
    );
    equal(files.requests().length, 3, "three dialogs in all");
    await quit(second);
  } finally {
    await portal?.stop();
    rmSync(exportDir, { recursive: true, force: true });
    await server.close();
  }
});

test("screens: the assistant answers from the demo server and its drafted entry is confirmed", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const cash = () => must(server.state.locations.find((l) => l.id === "loc-kla-cash"), "the cash drawer").balance_minor;
    const before = cash();

    await click(app, button("Wendari"));
    const panel = "//section[@role='dialog'][@aria-label='Wendari']";
    await find(app, `${panel}${text("Answers from your books. Changes wait for your OK.")}`);
    const input = `${panel}//textarea[@aria-label='Ask Wendari']`;
    await type(app, input, "I paid 50k for fuel in cash today");
    await type(app, input, ENTER);

    // The user's turn, then the answer with its bold amount, status line and proposal.
    await find(app, `${panel}//*[contains(@class,'wendari-user')][normalize-space(.)='I paid 50k for fuel in cash today']`);
    const answer = `${panel}//article[contains(@class,'wendari-answer')]`;
    const paragraph = await find(app, `${answer}//div[contains(@class,'wendari-markup')]/p`, 15000);
    const cashLabel = must(server.state.locations.find((l) => l.id === "loc-kla-cash"), "the cash drawer").label;
    equal(
      await app.exec("return arguments[0].textContent", [{ [ELEMENT]: paragraph }]),
      `I drafted UGX 50,000 out of ${cashLabel} for fuel. Confirm it to record it.`,
      "the answer text",
    );
    await find(app, `${answer}//p/strong[normalize-space(.)='UGX 50,000']`);
    await find(app, `${answer}//*[starts-with(normalize-space(.), 'Checked: draft · ')]`);
    const proposal = `${answer}//div[contains(@class,'wendari-proposal')][@aria-label='Money out: fuel']`;
    const lines = await app.exec(
      "return [...arguments[0].querySelectorAll('dl > div')].map((d) => [d.querySelector('dt').textContent, d.querySelector('dd').textContent])",
      [{ [ELEMENT]: await find(app, proposal) }],
    );
    equal(lines, [["Amount", "UGX 50,000"], ["Paid from", cashLabel], ["For", "fuel"]], "the proposal's lines");
    equal(cash(), before, "nothing is recorded before the OK");

    await click(app, `${proposal}${button("Confirm")}`);
    await find(app, `${proposal}//span[normalize-space(.)='Confirmed']`, 15000);
    await find(app, `${proposal}//p[normalize-space(.)='✓ Recorded money out: fuel. Open']`);
    await find(app, `${proposal}//a[normalize-space(.)='Open']`);
    await find(app, `${proposal}${button("Undo")}`);
    equal(cash(), before - 50000, "the confirmed entry is recorded on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});
