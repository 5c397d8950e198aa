// End-to-end roads of the general ledger and classes pages in the real app
// against the demo server: the ledger opened for one account from the
// accounts tab, and a class added from the trade's suggestions.
import { assert, equal, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const DAY = 86_400_000;
const BANK = "Stanbic Bank";

// The Account column of every line the ledger shows.
const ACCOUNTS = `return [...document.querySelectorAll("table.vek-lg-table tbody tr[data-entry]")].map((r) => r.cells[2].textContent)`;
const COUNT = `return document.evaluate("//span[contains(., 'click a line to see its posting')]", document, null, 9, null).singleNodeValue?.textContent ?? ""`;

test("ledger page: opens the ledger for one account from the accounts tab", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/ledger");
    await find(app, "//h1[normalize-space(.)='General Ledger']", 15000);
    await find(app, "//*[contains(@class,'vek-lg-title')][normalize-space(.)='Shop rent']", 15000);

    // What the demo holds for the bank in the last 30 days (the page's default period).
    const since = Date.now() - 30 * DAY;
    const mine = server.state.transactions.filter(
      (t) => t.business_id === "biz-kampala-duka" && t.money_location_id === "loc-kla-bank" && !t.is_deleted && t.split_into.length === 0 && Date.parse(t.occurred_at) >= since,
    );
    const fromInvoices = server.state.invoices
      .filter((i) => i.business_id === "biz-kampala-duka")
      .flatMap((i) => i.payments)
      .filter((p) => p.money_location_id === "loc-kla-bank" && Date.parse(p.occurred_at) >= since);
    // installment payments are booked as entries of the account they went into
    const fromInstallments = server.state.installments.arrangements
      .filter((x) => x.business_id === "biz-kampala-duka")
      .flatMap((x) => x.payments)
      .filter((p) => p.money_location_id === "loc-kla-bank" && Date.parse(p.occurred_at) >= since);
    const want = mine.length + fromInvoices.length + fromInstallments.length;
    assert(want > 0, "the bank has entries in the seed");

    await click(app, "//*[@role='tab'][normalize-space(.)='Accounts']");
    const bankRow = `//table[contains(@class,'vek-lg-accounts')]//tr[.//*[normalize-space(.)=${q(BANK)}]]`;
    await find(app, bankRow, 10000);
    await click(app, `${bankRow}${button("View entries →")}`);

    await find(app, `//*[contains(@class,'vek-lg-chip')][contains(., ${q(BANK)})]`, 10000);
    equal(await app.exec(COUNT), `${want} ${want === 1 ? "entry" : "entries"} · click a line to see its posting`, "the count for the bank");
    const accounts = /** @type {string[]} */ (await app.exec(ACCOUNTS));
    equal(accounts.length, Math.min(50, want), "lines shown");
    assert(accounts.every((a) => a === BANK), `every line is the bank's: ${accounts.join(", ")}`);

    // A line's posting names the bank on one side.
    await click(app, "//*[contains(@class,'vek-lg-title')][normalize-space(.)='Shop rent']");
    await find(app, `//table[contains(@class,'vek-lg-posting')]//td[normalize-space(.)=${q(BANK)}]`, 10000);
    await find(app, "//table[contains(@class,'vek-lg-posting')]//td[normalize-space(.)='Rent']", 10000);

    await click(app, button("Clear account filter"));
    await app.waitFor(async () => /** @type {string[]} */ (await app.exec(ACCOUNTS)).some((a) => a !== BANK), 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("ledger page: a class added from the trade's suggestions reaches the server and the list", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/classes");
    await find(app, "//strong[normalize-space(.)='Relief Mission contract']", 15000);
    await find(app, "//*[normalize-space(.)='One active class has nothing filed against it.']", 10000);
    await click(app, button("+ Wholesale orders"));
    await app.waitFor(() => server.state.classes.some((c) => c.name === "Wholesale orders" && c.business_id === "biz-kampala-duka"), 10000);
    await find(app, "//strong[normalize-space(.)='Wholesale orders']", 10000);
    await find(app, "//*[normalize-space(.)='2 active classes have nothing filed against them.']", 10000);
    const made = server.state.classes.find((c) => c.name === "Wholesale orders");
    assert(made, "the class is on the server");
    equal([made.description, made.is_active], [null, true], "the class made");
    await quit(app);
  } finally {
    await server.close();
  }
});
