import { describe, expect, it, vi } from "vitest";
import type { PendingItem } from "@ui/api";
import { ALL_DATES, customRange, presetRange } from "@web/lib/date-range";
import { allocation, checkEntry, previewAmount, readRate, restFor, splitLinesFor, type EntryCheckInput, type PileEntry } from "./entry";
import { recordEntries, type ArrangementBody, type ArrangementInput, type RecordCalls, type RecordInput } from "./record";
import {
  baseFor,
  csvFileName,
  csvRows,
  editBody,
  emptyText,
  fetchRegister,
  lockReason,
  pendingRows,
  readCategory,
  registerDocument,
  sheetPath,
  sheetRows,
  sheetTotals,
  sourceText,
  type SheetAnswer,
  type Transaction,
} from "./sheet";
import { printRegister } from "./register-print";
import { moneyRowMenu, rowMenuTitle } from "./sheet-columns";

const tx = (over: Partial<Transaction> = {}): Transaction => ({
  id: "t1",
  type: "income",
  category_code: "sales",
  class_id: null,
  split_parent_transaction_id: null,
  amount_minor: 10_000,
  currency: "UGX",
  money_location_id: "cash",
  note: "Crates",
  counterparty_name: "Okello",
  tax_treatment: null,
  tax_rate_override: null,
  review_status: "confirmed",
  source_type: "manual",
  occurred_at: "2026-12-10T09:30:00.000Z",
  ...over,
});

describe("sheet", () => {
  it("asks for the chosen days from local midnight to the last millisecond", () => {
    const path = sheetPath({ currency: "USD", type: "expense", search: "rent", range: customRange("2026-12-01", "2026-12-07") }, 2, { key: "category_code", dir: "asc" });
    const q = new URL(path, "http://x").searchParams;
    expect(Object.fromEntries(q)).toEqual({
      page: "2", page_size: "100", sort: "category_code", direction: "asc", currency: "USD", transaction_type: "expense", q: "rent",
      date_from: new Date(2026, 11, 1, 0, 0, 0, 0).toISOString(), date_to: new Date(2026, 11, 7, 23, 59, 59, 999).toISOString(),
    });
    expect(sheetPath({ currency: null, type: "all", search: "", range: ALL_DATES }, 1, { key: "occurred_at", dir: "desc" })).toBe(
      "/transactions/sheet?page=1&page_size=100&sort=occurred_at&direction=desc",
    );
  });

  it.each([
    [{ source_type: "pending_local", review_status: "failed" }, "The server refused this one — see the sync status"],
    [{ source_type: "pending_local", review_status: "queued" }, "Not sent yet — kept on this device, goes up when the internet is back"],
    [{ source_type: "pos" }, "Written by the till — change it on the sale"],
    [{ source_type: "pos_sale" }, "Written by the till — change it on the sale"],
    [{ source_type: "invoice" }, "Written by an invoice — change it on the invoice"],
    [{ source_type: "invoice_payment" }, "An invoice payment — change it on the invoice"],
    [{ source_type: "supplier_bill" }, "Written by a bill — change it on the bill"],
    [{ source_type: "supplier_bill_payment" }, "A bill payment — change it on the bill"],
    [{ source_type: "fixed_asset_depreciation" }, "Depreciation — change it on the asset"],
    [{ category_code: "internal_transfer", source_type: "transfer" }, "A transfer leg — reverse the transfer instead"],
    [{ review_status: "needs_review", source_type: "detected" }, "Waiting for review — confirm it first"],
    [{ review_status: "corrected" }, null],
    [{}, null],
  ] as const)("lock %j", (over, want) => expect(lockReason(tx(over))).toBe(want));

  it.each([
    ["manual", "Recorded"], ["pos_sale", "Till"], ["invoice_payment", "Invoice"], ["supplier_bill", "Bill"], ["fixed_asset_depreciation", "Asset"],
    ["detected", "Imported"], ["statement_import", "Statement"], ["qbo_migration", "QuickBooks"], ["bank_feed_sync", "Bank Feed Sync"],
  ])("source %s reads %s", (source, want) => expect(sourceText(tx({ source_type: source }))).toBe(want));

  it.each([
    [{}, "Nothing recorded yet."],
    [{ range: presetRange(30) }, "Nothing matches that filter."],
    [{ range: customRange("2026-01-01", null) }, "Nothing matches that filter."],
    [{ search: "rent" }, "Nothing matches that filter."],
    [{ tab: "expense" }, "Nothing matches that filter."],
    [{ currencies: 1 }, "Nothing matches that filter."],
    [{ answered: false }, "Nothing matches that filter."],
  ])("an empty sheet with %j says %s", (over, want) => {
    expect(emptyText({ answered: true, search: "", tab: "all", range: ALL_DATES, currencies: 0, pending: 0, ...over })).toBe(want);
  });

  it("reads a category by name or code, case ignored, among the active ones of the row's type", () => {
    const cats = [{ code: "sales", name: "Sales" }, { code: "other_income", name: "Other income" }, { code: "old", name: "Old", is_active: false }];
    expect(readCategory("other INCOME", "income", cats)).toEqual({ ok: true, value: "other_income" });
    expect(readCategory("SALES", "income", cats)).toEqual({ ok: true, value: "sales" });
    expect(readCategory("Old", "income", cats)).toEqual({ ok: false, error: 'No money-in category called "Old"' });
    expect(readCategory("Rent", "expense", [])).toEqual({ ok: false, error: 'No money-out category called "Rent"' });
    expect(readCategory("Rent", "expense", null)).toEqual({ ok: false, error: "Categories are still loading — try again" });
  });

  it("keeps the last body sent as the base until the row shows it or 30 seconds pass", () => {
    const row = tx({ note: "old" });
    const first = editBody(baseFor(row, undefined, 0), [{ key: "note", value: "new" }]);
    expect(first).toMatchObject({ note: "new", counterparty_name: "Okello", amount_minor: 10_000 });
    const kept = { body: first, at: 1_000 };
    // the row still shows the old note: a second edit builds on what was sent
    expect(editBody(baseFor(row, kept, 5_000), [{ key: "counterparty_name", value: "Kato" }])).toMatchObject({ note: "new", counterparty_name: "Kato" });
    // thirty seconds on, the row is the base again
    expect(baseFor(row, kept, 31_000).note).toBe("old");
    // the row caught up (its time aside): the row is the base
    expect(baseFor(tx({ note: "new", occurred_at: "2026-12-10T09:30:59.000Z" }), kept, 5_000).occurred_at).toBe("2026-12-10T09:30:59.000Z");
    expect(editBody(baseFor(row, undefined, 0), [{ key: "category_code", value: "services" }, { key: "note", value: null }])).toMatchObject({ category_code: "services", note: null });
  });

  it("shows the queue's manual entries that match the filter, and adds them to the totals", () => {
    const item = (over: Partial<PendingItem>): PendingItem => ({
      id: "pending:q1:0", type: "income", amount_minor: 5_000, currency: "UGX", money_location_id: "cash", category_code: "sales", note: "Soda",
      counterparty_name: null, occurred_at: new Date().toISOString(), status: "queued", origin: "manual", source: "browser", lines: [], ...over,
    });
    const items = [
      item({}),
      item({ id: "p2", type: "expense", amount_minor: 1_000, currency: null, status: "failed", note: "Boda" }),
      item({ id: "p3", currency: "USD" }),
      item({ id: "p4", origin: "pos" }),
      item({ id: "p5", note: "Old", occurred_at: "2020-01-01T10:00:00.000Z" }),
    ];
    const rows = pendingRows(items, { currency: "UGX", type: "all", search: "", range: customRange("2026-01-01", null) });
    expect(rows.map((r) => [r.id, r.source_type, r.review_status, r.currency])).toEqual([
      ["pending:q1:0", "pending_local", "queued", "UGX"],
      ["p2", "pending_local", "failed", "UGX"],
    ]);
    expect(pendingRows(items, { currency: "UGX", type: "expense", search: "", range: ALL_DATES }).map((r) => r.id)).toEqual(["p2"]);
    expect(pendingRows(items, { currency: "UGX", type: "all", search: "SODA", range: ALL_DATES }).map((r) => r.id)).toEqual(["pending:q1:0"]);
    const answer = { totals: { in_minor: 100_000, out_minor: 40_000 } } as SheetAnswer;
    expect(sheetTotals(answer, rows)).toEqual({ in: 105_000, out: 41_000, net: 64_000 });
  });

  it("puts queued rows before the page's, and hands the page's own list on when none wait", () => {
    const row = (id: string) => ({ id }) as Transaction;
    const page = { items: [row("a"), row("b")] } as SheetAnswer;
    const cases: Array<[string, Transaction[], SheetAnswer | null, string[]]> = [
      ["nothing queued", [], page, ["a", "b"]],
      ["queued first", [row("q")], page, ["q", "a", "b"]],
      ["no answer yet", [row("q")], null, ["q"]],
      ["neither", [], null, []],
    ];
    for (const [name, pending, answer, ids] of cases) expect(sheetRows(pending, answer).map((t) => t.id), name).toEqual(ids);
    expect(sheetRows([], page)).toBe(page.items);
    expect(sheetRows([], null)).toBe(sheetRows([], null));
  });
});

describe("export and register", () => {
  const pageOf = (n: number, hasNext: boolean): SheetAnswer => ({
    items: Array.from({ length: 200 }, (_, i) => tx({ id: `t${n}-${i}` })), total_count: 12_000, page: n, total_pages: 60, page_size: 200,
    has_next_page: hasNext, currency: "UGX", currencies: [], totals: { in_minor: 1, out_minor: 2 }, type_counts: { all: 0, income: 0, expense: 0 },
  });

  it.each([
    [60, 50],
    [3, 3],
    [1, 1],
  ])("a register of %i pages is fetched in %i pages of 200", async (pages, asked) => {
    const fetchPage = vi.fn(async (n: number) => pageOf(n, n < pages));
    const { items } = await fetchRegister(fetchPage);
    expect(fetchPage).toHaveBeenCalledTimes(asked);
    expect(items).toHaveLength(asked * 200);
  });

  it("writes one CSV row per entry: UTC date, category in words, amount in units", () => {
    const rows = csvRows(
      [tx({ occurred_at: "2026-12-10T22:30:00.000Z", category_code: "other_income" }), tx({ type: "expense", currency: "USD", amount_minor: 1250, category_code: "rent", note: null })],
      new Map([["rent", "Rent"]]),
    );
    expect(rows).toEqual([
      ["2026-12-10", "Okello", "Crates", "Other Income", "income", "UGX", "10000"],
      ["2026-12-10", "Okello", "", "Rent", "expense", "USD", "12.50"],
    ]);
    expect(csvFileName("UGX", new Date("2026-12-16T10:00:00Z"))).toBe("transactions-UGX-2026-12-16.csv");
  });

  it("builds the register with its facts, split parts and totals", () => {
    const doc = registerDocument({
      items: [tx(), tx({ id: "p", type: "expense", note: null, split_parent_transaction_id: "x", amount_minor: 4_000 })],
      totals: { in_minor: 10_000, out_minor: 4_000 }, currency: "UGX", tab: "all", range: customRange("2026-12-01", null), search: "Okello",
      names: new Map([["sales", "Sales"]]), business: { name: "Duka" }, now: new Date("2026-12-16T10:00:00Z"),
    });
    expect(doc.title).toBe("Transactions UGX 2026-12-16");
    expect(doc.number).toBe("All payments");
    expect(doc.facts).toEqual([
      { label: "Period", value: "2026-12-01 – today" }, { label: "Currency", value: "UGX" }, { label: "Printed", value: "2026-12-16" }, { label: "Matching", value: '"Okello"' },
    ]);
    expect(doc.rows?.[1]?.slice(2)).toEqual(["Part of a split", "Sales", "", "4,000"]);
    expect(doc.totals).toEqual([{ label: "Money in", value: "10,000" }, { label: "Money out", value: "4,000" }, { label: "Net", value: "6,000", strong: true }]);
    expect(doc.footer).toBe("2 transactions. Voided entries are left out; a split is shown as its parts.");
  });
});

const input = (over: Partial<EntryCheckInput> = {}): EntryCheckInput => ({
  amount: 10_000, currency: "UGX", categoryCode: "sales", accountId: "cash", occurredAt: "2026-12-16T08:00:00.000Z", rateText: "",
  arrangement: false, accountLines: null, categoryLines: null, ...over,
});

describe("entry form", () => {
  it("shows what is left or over while allocating, and Rest fills the gap", () => {
    expect(allocation([{ amountText: "7000" }, { amountText: "2,000" }], 10_000, "UGX")).toEqual({ sum: 9_000, text: "Allocated 9,000 of 10,000", state: "1,000 left" });
    expect(allocation([{ amountText: "7000" }, { amountText: "4000" }], 10_000, "UGX").state).toBe("1,000 over");
    expect(allocation([{ amountText: "4000" }, { amountText: "6000" }], 10_000, "UGX").state).toBe("Balanced");
    expect(restFor([{ amountText: "7000" }, { amountText: "" }], 1, 10_000, "UGX")).toBe(3_000);
    expect(restFor([{ amountText: "12000" }, { amountText: "" }], 1, 10_000, "UGX")).toBeNull();
  });

  it.each([
    [{ amount: 0 }, "Enter an amount greater than zero."],
    [{ amount: 0, arrangement: true, categoryCode: "" }, "Choose a category."],
    [{ amount: 0, arrangement: true }, null],
    [{ categoryCode: "" }, "Choose a category."],
    [{ accountId: "" }, "Choose where the money went."],
    [{ occurredAt: null }, "Choose a valid date and time."],
    [{ rateText: "abc" }, "Enter a valid exchange rate."],
    [{ rateText: "0" }, "Enter a valid exchange rate."],
    [{ rateText: "3700.5" }, null],
    [{ accountLines: [{ accountId: "cash", amountText: "10000" }, { accountId: "", amountText: "" }] }, "Two accounts at least, each with an amount."],
    [{ accountLines: [{ accountId: "cash", amountText: "5000" }, { accountId: "cash", amountText: "5000" }] }, "Each account once — put the whole share on one line."],
    [{ accountLines: [{ accountId: "cash", amountText: "7000" }, { accountId: "bank", amountText: "2000" }] }, "The accounts add up to 9,000, but the payment is 10,000."],
    [{ accountId: "", accountLines: [{ accountId: "cash", amountText: "4000" }, { accountId: "bank", amountText: "6000" }] }, null],
    [{ categoryLines: [{ categoryCode: "sales", amountText: "10000" }, { categoryCode: "", amountText: "" }] }, "A split needs at least two lines with a category and an amount."],
    [{ categoryLines: [{ categoryCode: "sales", amountText: "3333" }, { categoryCode: "services", amountText: "6000" }] }, "The split adds up to 9,333, but the payment is 10,000."],
    [{ categoryLines: [{ categoryCode: "sales", amountText: "3333" }, { categoryCode: "services", amountText: "6667" }] }, null],
  ] as const)("check %j", (over, want) => expect(checkEntry(input(over as Partial<EntryCheckInput>))).toBe(want));

  it.each([
    [4_000, [1_333, 2_667]],
    [6_000, [2_000, 4_000]],
    [10_000, [3_333, 6_667]],
  ])("a %i share of a 10,000 payment split 3,333 + 6,667 gives %j", (share, want) => {
    const lines = [{ category_code: "sales", amount_minor: 3_333 }, { category_code: "services", amount_minor: 6_667 }];
    expect(splitLinesFor(share, lines, 10_000).map((l) => l.amount_minor)).toEqual(want);
  });

  it("drops a line whose share rounds to 0", () => {
    expect(splitLinesFor(1, [{ category_code: "a", amount_minor: 100 }, { category_code: "b", amount_minor: 9_900 }], 10_000)).toEqual([{ category_code: "b", amount_minor: 1 }]);
  });

  it("reads a blank rate and previews the typed amount", () => {
    expect(readRate(" ")).toEqual({ ok: true, rate: null });
    expect(previewAmount("12,500", "UGX", "income")).toBe("+12,500");
    expect(previewAmount("abc", "UGX", "expense")).toBe("−0");
  });
});

const entry = (over: Partial<PileEntry> = {}): PileEntry => ({
  type: "income", amount_minor: 4_000, currency: "UGX", category_code: "sales", category_name: "Sales", money_location_id: "cash",
  occurred_at: "2026-12-16T08:00:00.000Z", note: null, counterparty_name: "Okello", fx_rate: null, class_id: null, ...over,
});

function fakeCalls(over: Partial<RecordCalls> = {}) {
  const log: string[] = [];
  const calls: RecordCalls = {
    batch: async (entries) => {
      log.push(`batch ${entries.map((e) => e.amount_minor).join("+")}`);
      return entries.map((_, i) => `id${log.length}-${i}`);
    },
    split: async (id, lines) => void log.push(`split ${id} ${lines.map((l) => l.amount_minor).join("+")}`),
    createArrangement: async (b) => (log.push(`arrangement ${b.expected_total_minor} ${b.counterparty_name}`), "arr1"),
    payArrangement: async (id, b) => (log.push(`pay ${id} ${b.amount_minor}`), `pay-${b.amount_minor}`),
    offline: () => false,
    queue: (entries) => void log.push(`queued ${entries.length} ${entries.map((e) => e.category_name).join(",")}`),
    ...over,
  };
  return { calls, log };
}

// The arrangement as the form states it, with the entry's who, category and type.
const arr = (total: number, dueAt: string | null = null, over: Partial<PileEntry> = {}): ArrangementInput => {
  const { type, counterparty_name, category_code, currency, class_id, note } = entry(over);
  return { total, dueAt, terms: { type, counterparty_name, category_code, currency, class_id, note } };
};

const recordInput = (over: Partial<RecordInput> = {}): RecordInput => ({ pile: [], entries: [entry()], categoryLines: null, amount: 4_000, arrangement: null, ...over });

describe("recording", () => {
  it("sends the pile, then one entry per account line, and splits each new entry over the categories", async () => {
    const { calls, log } = fakeCalls();
    const out = await recordEntries(calls, recordInput({
      pile: [entry({ amount_minor: 500 })],
      entries: [entry({ amount_minor: 4_000 }), entry({ amount_minor: 6_000, money_location_id: "bank" })],
      categoryLines: [{ category_code: "sales", amount_minor: 3_333 }, { category_code: "services", amount_minor: 6_667 }],
      amount: 10_000,
    }));
    expect(log).toEqual(["batch 500+4000+6000", "split id1-1 1333+2667", "split id1-2 2000+4000"]);
    expect(out).toEqual({ kind: "saved", notice: "3 entries recorded, split across 2 categories." });
  });

  it("reports the splits the server refused, with the first reason", async () => {
    let n = 0;
    const { calls } = fakeCalls({ split: async () => { if (n++ === 0) throw new Error("Entry is locked"); } });
    const out = await recordEntries(calls, recordInput({
      entries: [entry({ amount_minor: 4_000 }), entry({ amount_minor: 6_000 })],
      categoryLines: [{ category_code: "sales", amount_minor: 3_333 }, { category_code: "services", amount_minor: 6_667 }],
      amount: 10_000,
    }));
    expect(out).toEqual({ kind: "saved", notice: "2 entries recorded — but the category split did not apply to 1 of 2 (Entry is locked). Open those entries in Transactions to split them; do not record this again." });
  });

  it("offline with three in the pile keeps all four on this device as one batch", async () => {
    const { calls, log } = fakeCalls({ batch: async () => { throw new TypeError("Failed to fetch"); }, offline: () => true });
    const out = await recordEntries(calls, recordInput({ pile: [entry(), entry(), entry({ type: "expense", category_name: "Transport" })] }));
    expect(log).toEqual(["queued 4 Sales,Sales,Transport,Sales"]);
    expect(out).toEqual({ kind: "queued", notice: "4 entries saved on this device — will sync when you are back online." });
  });

  it("offline with a category split is not kept: the split needs the server's ids", async () => {
    const { calls, log } = fakeCalls({ batch: async () => { throw new TypeError("Failed to fetch"); }, offline: () => true });
    const out = await recordEntries(calls, recordInput({ categoryLines: [{ category_code: "a", amount_minor: 1 }, { category_code: "b", amount_minor: 3_999 }] }));
    expect(log).toEqual([]);
    expect(out).toEqual({ kind: "failed", error: "You are offline. This needs a connection — try again when you are back online." });
  });

  it("records the pile before it starts an arrangement, and says what was saved when a later step fails", async () => {
    const { calls, log } = fakeCalls();
    const out = await recordEntries(calls, recordInput({ pile: [entry({ amount_minor: 700 })], arrangement: arr(50_000) }));
    expect(log).toEqual(["batch 700", "arrangement 50000 Okello", "pay arr1 4000"]);
    expect(out).toEqual({ kind: "saved", notice: "1 entry recorded. Arrangement started, first payment recorded." });

    const failing = fakeCalls({ createArrangement: async () => { throw new Error("Arrangements are off"); } });
    expect(await recordEntries(failing.calls, recordInput({ pile: [entry()], arrangement: arr(50_000) }))).toEqual({
      kind: "partly", notice: "Partly saved: Arrangements are off Check Transactions and Installments before recording this again.",
    });
  });

  it.each([
    [{ arrangement: arr(0) }, { kind: "failed", error: "Set the agreed total first." }],
    [{ arrangement: arr(9, null, { counterparty_name: " " }) }, { kind: "failed", error: "Say who is paying you." }],
    [{ arrangement: arr(9, null, { type: "expense", counterparty_name: null }), entries: [], amount: 0 }, { kind: "failed", error: "Say who you are paying." }],
    [{ entries: [] }, { kind: "failed", error: "Enter an amount greater than zero." }],
  ] as const)("refuses %j", async (over, want) => {
    expect(await recordEntries(fakeCalls().calls, recordInput(over as Partial<RecordInput>))).toEqual(want);
  });

  it.each(["income", "expense"] as const)("starts a %s arrangement without a first payment", async (type) => {
    const bodies: ArrangementBody[] = [];
    const none = fakeCalls({ createArrangement: async (b) => (bodies.push(b), "arr1") });
    const out = await recordEntries(none.calls, recordInput({ entries: [], amount: 0, arrangement: arr(9_000, "2027-01-31T09:00:00.000Z", { type, currency: "KES" }) }));
    expect(out).toEqual({ kind: "saved", notice: "Arrangement started. Add payments as they come in." });
    expect(none.log).toEqual([]);
    expect(bodies).toEqual([{
      direction: type, counterparty_name: "Okello", category_code: "sales", expected_total_minor: 9_000, currency: "KES", due_at: "2027-01-31T09:00:00.000Z", class_id: null, note: null,
    }]);
  });

  it("says when a payment answer comes without its id", async () => {
    const noId = fakeCalls({ payArrangement: async () => null });
    expect(await recordEntries(noId.calls, recordInput({ arrangement: arr(9_000) }))).toEqual({
      kind: "partly", notice: "The payment was recorded, but the server did not say which one — split it from the Transactions page.",
    });
  });
});

describe("register window and row menu", () => {
  const fakeWindow = () => {
    const writes: string[] = [];
    const w = {
      writes, closed: false, printed: false, onLoad: null as null | (() => void),
      document: { open() {}, write(h: string) { writes.push(h); }, close() { w.onLoad?.(); } },
      addEventListener(_: "load", fn: () => void) { w.onLoad = fn; },
      print() { w.printed = true; },
      close() { w.closed = true; },
    };
    return w;
  };
  const doc = { title: "Transactions UGX 2026-12-16", heading: "Transactions", business: { name: "<b>Duka</b>" } };

  it("opens at the click with the preparing text, then prints the escaped register", async () => {
    const w = fakeWindow();
    let features = "";
    const problem = await printRegister(async () => {
      expect(w.writes.at(-1)).toContain("Preparing the register…");
      return doc;
    }, (_u, _t, f) => ((features = f), w));
    expect([problem, features, w.printed]).toEqual([null, "width=900,height=1000", true]);
    expect(w.writes.at(-1)).toContain("&lt;b&gt;Duka&lt;/b&gt;");
  });

  it.each([
    ["a blocked window", null, "Your browser blocked the print window — allow pop-ups for this site and try again."],
    ["a failed fetch", new Error("Server unavailable"), "Server unavailable"],
    ["a failure without a message", new Error(""), "Could not prepare the register."],
  ])("%s", async (_, failure, want) => {
    const w = fakeWindow();
    const problem = await printRegister(async () => { throw failure; }, () => (failure === null ? null : w));
    expect(problem).toBe(want);
    if (failure) expect(w.closed).toBe(true);
  });

  const acts = () => {
    const log: string[] = [];
    return { log, a: { go: (h: string) => log.push(`go ${h}`), record: (t: string) => log.push(`record ${t}`), search: (s: string) => log.push(`search ${s}`), copy: (s: string) => log.push(`copy ${s}`), origin: "https://app.example", names: new Map<string, string>() } };
  };
  const labels = (items: ReturnType<typeof moneyRowMenu>) => items.map((i) => (i === "separator" ? "—" : i.label));

  it("offers edits on open rows only, and no link for a row not yet sent", () => {
    expect(labels(moneyRowMenu(tx({ counterparty_name: "Ssekandi Hardware and Building Supplies" }), acts().a))).toEqual([
      "Edit…", "Reverse…", "Delete…", "—", "Record more money in", "Everything with Ssekandi Hardware and Buildi", "—", "Copy amount", "Copy link",
    ]);
    expect(labels(moneyRowMenu(tx({ type: "expense", source_type: "pending_local", review_status: "queued", counterparty_name: null }), acts().a))).toEqual([
      "Record another expense", "—", "Copy amount",
    ]);
    const { log, a } = acts();
    const items = moneyRowMenu(tx({ id: "t 9", amount_minor: 1250, currency: "USD" }), a).filter((i) => i !== "separator");
    for (const i of items) i.onSelect();
    expect(log).toEqual([
      "go /light/transactions/t%209?do=edit", "go /light/transactions/t%209?do=reverse", "go /light/transactions/t%209?do=delete",
      "record income", "search Okello", "copy 12.50", "copy https://app.example/light/transactions/t%209",
    ]);
    expect(rowMenuTitle(tx({ counterparty_name: null, category_code: "other_income" }), new Map())).toBe("Other Income");
  });
});
