import { describe, expect, it } from "vitest";
import type { SheetChange } from "@ui/shared/sheet-grid";
import {
  commitRows,
  createPastedRows,
  csvFileName,
  currencyView,
  editBody,
  expiryText,
  filterChips,
  marginText,
  productsCsv,
  quantityShown,
  searchable,
  searchRows,
  sortProducts,
  stockAtCostText,
  stockPlaceFor,
  stockStatus,
  whereText,
  type AdjustmentBody,
  type LotSummary,
  type ProductRow,
} from "./sheet";
import { p } from "./test-rows";

const place = (money_location_id: string, branch_id: string | null, qty: number) => ({ money_location_id, branch_id, qty });
const KIREKA = { id: "b1", name: "Kireka" };
const NTINDA = { id: "b2", name: "Ntinda" };
const change = (key: string, value: unknown): SheetChange => ({ key, before: "", after: String(value ?? ""), value });
const saved = async () => ({ kind: "saved" as const, data: null });
const NOW = new Date(2026, 11, 17, 9, 30);

describe("the view", () => {
  it("gives each product its stock status for the quantity shown", () => {
    const cases: Array<[Partial<ProductRow>, number, string]> = [
      [{ track_stock: false }, 0, "untracked"],
      [{}, 0, "out"],
      [{}, -2, "out"],
      [{ reorder_at: 5 }, 5, "low"],
      [{ reorder_at: 5 }, 6, "ok"],
      [{ reorder_at: 0 }, 1, "ok"],
    ];
    for (const [over, q, status] of cases) expect(stockStatus(p("x", over), q)).toBe(status);
  });

  it("shows the chosen branch's stock, else the product's count", () => {
    const eggs = p("e", { stock_qty: 9, location_stocks: [place("l1", "b1", 5), place("l2", "b1", 1), place("l3", "b2", 3)] });
    expect([quantityShown(eggs, null), quantityShown(eggs, KIREKA), quantityShown(eggs, NTINDA)]).toEqual([9, 6, 3]);
    expect(whereText(eggs, [KIREKA, NTINDA])).toBe("Kireka 6 · Ntinda 3");
  });

  it("views the currency most products use; the KES button switches every count", () => {
    const all = [p("a"), p("b", { stock_qty: 0 }), p("c", { currency: "KES", stock_qty: 0 }), p("d", { currency: "KES", stock_qty: 0, kind: "service", track_stock: false })];
    expect(currencyView(all, null, "KES")).toBe("UGX");
    expect(currencyView([], null, "KES")).toBe("KES");
    expect(currencyView([], null, null)).toBe("UGX");
    const facts = { branch: null, summary: new Map<string, LotSummary>(), now: NOW };
    const counts = (cur: string) => filterChips(all.filter((x) => x.currency === cur), all, facts).map((c) => `${c.key}:${c.count}`);
    expect(counts("UGX")).toEqual(["all:2", "low:0", "out:1", "tracked:2", "services:0"]);
    expect(counts("KES")).toEqual(["all:2", "low:0", "out:1", "tracked:1", "services:1"]);
  });

  it("counts lots expiring within 30 local days or already expired, and writes the expiry cell", () => {
    const lots = (id: string, expired: number, earliest: string | null): [string, LotSummary] => [id, { product_id: id, expired_qty: expired, earliest_expiry: earliest }];
    const summary = new Map([lots("m1", 0, "2027-01-16"), lots("m2", 0, "2027-01-17"), lots("m3", 2, "2027-06-01"), lots("m4", 0, null), lots("m5", 0, "2026-12-18")]);
    const all = ["m1", "m2", "m3", "m4", "m5", "m6"].map((id) => p(id, { track_batches: true }));
    const chips = filterChips(all, all, { branch: null, summary, now: NOW });
    expect(chips.find((c) => c.key === "expiring")?.count).toBe(3);
    expect(expiryText(all[4]!, summary, NOW)).toBe("1 day left");
    expect(expiryText(all[2]!, summary, NOW)).toMatch(/^Some expired · Expires /);
    expect(expiryText(all[5]!, summary, NOW)).toBe("No lots yet");
    expect(expiryText(p("x"), summary, NOW)).toBeNull();
  });

  it("shows the URA chip only when some product has a URA field", () => {
    const facts = { branch: null, summary: new Map<string, LotSummary>(), now: NOW };
    expect(filterChips([p("a")], [p("a")], facts).some((c) => c.key === "no_ura")).toBe(false);
    const coded = [p("a", { efris_commodity_code: "50221100" }), p("b")];
    expect(filterChips(coded, coded, facts).find((c) => c.key === "no_ura")?.count).toBe(1);
  });

  it("searches name, SKU, barcode and category; sorts numbers by value and names with digits in order", () => {
    const rows = [p("1", { name: "Aisle 10 soap", sku: "KLA-9", price_minor: 200 }), p("2", { name: "aisle 9 rice", barcode: "6160011", price_minor: 1500 }), p("3", { name: "Beans", category_label: "Groceries", price_minor: 900 })];
    const index = searchable(rows);
    expect(searchRows(index, "kla-").map((r) => r.id)).toEqual(["1"]);
    expect(searchRows(index, "616").map((r) => r.id)).toEqual(["2"]);
    expect(searchRows(index, "GROC").map((r) => r.id)).toEqual(["3"]);
    expect(sortProducts(rows, { key: "name", dir: "asc" }, null).map((r) => r.id)).toEqual(["2", "1", "3"]);
    expect(sortProducts(rows, { key: "price_minor", dir: "desc" }, null).map((r) => r.id)).toEqual(["2", "3", "1"]);
  });

  it("works the margin only with a cost and a price above 0", () => {
    expect(marginText(p("a", { price_minor: 2000, cost_price_minor: 1500 }))).toBe("25%");
    expect(marginText(p("a", { price_minor: 0, cost_price_minor: 1500 }))).toBe("");
    expect(marginText(p("a", { cost_price_minor: null }))).toBe("");
  });
});

describe("committing edits", () => {
  it("finds the stock place of a correction, or says why it cannot", async () => {
    const none = async () => [];
    const cases: Array<[ProductRow, typeof KIREKA | null, Array<{ id: string; branch_id: string | null }>, string]> = [
      [p("a", { location_stocks: [place("l1", "b1", 4)] }), null, [], "place l1"],
      [p("a", { name: "Eggs", location_stocks: [place("l1", "b1", 4), place("l2", "b1", 5)] }), null, [], "Eggs is kept in 2 places — pick a branch above, or count it in the product"],
      [p("a", { name: "Eggs", location_stocks: [place("l1", "b1", 4), place("l2", "b1", 5)] }), KIREKA, [], "Eggs is kept in 2 places at Kireka — count it in the product, place by place"],
      [p("a", { location_stocks: [place("l1", "b1", 4), place("l2", "b2", 5)] }), NTINDA, [], "place l2"],
      [p("a"), null, [], "place none"],
      [p("a"), KIREKA, [{ id: "l9", branch_id: "b1" }, { id: "l8", branch_id: "b2" }], "place l9"],
      [p("a"), KIREKA, [{ id: "l9", branch_id: "b1" }, { id: "l7", branch_id: "b1" }], "Kireka has 2 stock places — add the stock from the product"],
      [p("a"), KIREKA, [], "Kireka has no stock places — add the stock from the product"],
    ];
    for (const [row, branch, locations, want] of cases) {
      const got = await stockPlaceFor(row, branch, async () => (locations.length ? locations : await none()));
      expect(got.ok ? `place ${got.place ?? "none"}` : got.error).toBe(want);
    }
  });

  it("patches the fields without the stock and records the counted difference as a correction", async () => {
    const patches: Array<[string, unknown]> = [];
    const adjustments: Array<[string, AdjustmentBody]> = [];
    const results = await commitRows(
      [{ row: p("a", { stock_qty: 10, location_stocks: [place("l1", "b1", 10)] }), changes: [change("price_minor", 1500), change("stock_qty", 12), change("sku", null)] }],
      {
        branch: null,
        locations: async () => [],
        patch: async (id, body) => (patches.push([id, body]), saved()),
        adjust: async (id, body) => (adjustments.push([id, body]), saved()),
      },
    );
    expect(patches).toEqual([["a", { price_minor: 1500, sku: "" }]]);
    expect(adjustments).toEqual([["a", { delta_qty: 2, reason: "correction", note: "Counted in the products sheet", money_location_id: "l1" }]]);
    expect(results).toEqual([{ rowId: "a", ok: true }]);
  });

  it("refuses the count of a product held in two places and keeps the rest of the row saved", async () => {
    const patches: unknown[] = [];
    const adjustments: unknown[] = [];
    const row = p("e", { name: "Eggs", stock_qty: 9, location_stocks: [place("l1", "b1", 5), place("l2", "b1", 4)] });
    const results = await commitRows([{ row, changes: [change("reorder_at", 3), change("stock_qty", 12)] }], {
      branch: null,
      locations: async () => [],
      patch: async (_id, body) => (patches.push(body), saved()),
      adjust: async (_id, body) => (adjustments.push(body), saved()),
    });
    expect(patches).toEqual([{ reorder_at: 3 }]);
    expect(adjustments).toEqual([]);
    expect(results).toEqual([{ rowId: "e", ok: false, error: "Eggs is kept in 2 places — pick a branch above, or count it in the product", keys: ["stock_qty"] }]);
  });

  it("counts at a branch against the branch's stock, and marks the cells of a failed write", async () => {
    const adjustments: AdjustmentBody[] = [];
    const row = p("e", { stock_qty: 9, location_stocks: [place("l1", "b1", 5), place("l3", "b2", 4)] });
    const results = await commitRows([{ row, changes: [change("name", "Eggs tray"), change("stock_qty", 4)] }], {
      branch: KIREKA,
      locations: async () => [],
      patch: async () => ({ kind: "failed", error: "" }),
      adjust: async (_id, body) => (adjustments.push(body), { kind: "failed", error: "Only 5 is held there." }),
    });
    expect(adjustments).toEqual([{ delta_qty: -1, reason: "correction", note: "Counted at Kireka in the products sheet", money_location_id: "l1" }]);
    expect(results).toEqual([{ rowId: "e", ok: false, error: "Could not save", keys: ["name", "stock_qty"] }]);
    expect(editBody([change("stock_qty", 3)])).toBeNull();
  });
});

describe("pasted rows", () => {
  it("creates rows in the view's currency with the paste's own errors per currency", async () => {
    const sent: unknown[] = [];
    const create = async (body: unknown) => (sent.push(body), saved());
    const ugx = await createPastedRows(
      [
        { name: "Nails 2 inch", category_label: "", price_minor: "12,500" },
        { name: "Screws", price_minor: "12.5" },
        { name: "X", price_minor: "100" },
        { name: "Glue", category_label: "Hardware", price_minor: "3000", cost_price_minor: "2,000", stock_qty: "7", reorder_at: "two", sku: "GL-1" },
        { name: "Tape", price_minor: "900", stock_qty: "-1" },
      ],
      "UGX",
      create,
    );
    expect(ugx).toEqual({
      created: 2,
      errors: ["Screws: price — UGX has no decimal places", "Row 3: name — At least 2 characters", "Tape: stock — Cannot be below 0"],
    });
    expect(sent).toEqual([
      { name: "Nails 2 inch", category_label: "General", price_minor: 12500, currency: "UGX" },
      { name: "Glue", category_label: "Hardware", price_minor: 3000, currency: "UGX", sku: "GL-1", cost_price_minor: 2000, track_stock: true, stock_qty: 7 },
    ]);
    sent.length = 0;
    const kes = await createPastedRows([{ name: "Chai", price_minor: "12.5" }, { name: "Mocha", price_minor: "1.255" }, { name: "Latte", price_minor: "3", cost_price_minor: "x" }], "KES", create);
    expect(kes.errors).toEqual(["Mocha: price — KES has 2 decimal places", 'Latte: cost — "x" is not an amount']);
    expect(sent).toEqual([{ name: "Chai", category_label: "General", price_minor: 1250, currency: "KES" }]);
  });

  it("reports a refused row by name and counts a row queued on this computer as created", async () => {
    const out = await createPastedRows([{ name: "Soap", price_minor: "1" }, { name: "Salt", price_minor: "1" }], "UGX", async (b) =>
      (b as { name: string }).name === "Soap" ? { kind: "failed", error: "" } : { kind: "queued", notice: "Saved on this computer.", data: null },
    );
    expect(out).toEqual({ created: 1, errors: ["Soap: not added"] });
  });
});

describe("footer and CSV", () => {
  it("sums cost × stock over tracked products with a cost, never below zero stock", () => {
    const rows = [p("a", { cost_price_minor: 1250, stock_qty: 4 }), p("b", { cost_price_minor: 999, stock_qty: -3 }), p("c", { cost_price_minor: 500, track_stock: false }), p("d", { cost_price_minor: null })];
    expect(stockAtCostText(rows, null, "UGX")).toBe("5,000");
    expect(stockAtCostText([p("a", { currency: "KES", cost_price_minor: 123456, stock_qty: 10 })], null, "KES")).toBe("12,345.60");
  });

  it("counts stock kept in g, ml or cm in the unit its cost is per", () => {
    const rows = [
      // 8.25 kg at 1,200.00 a kg
      p("beans", { currency: "KES", unit: "kg", unit_scale: 1000, cost_price_minor: 120_000, stock_qty: 8_250 }),
      // 1.5 l at 0.99 a litre: 1.485 rounds to 1.49
      p("milk", { currency: "KES", unit: "l", unit_scale: 1000, cost_price_minor: 99, stock_qty: 1_500 }),
      p("cups", { currency: "KES", unit: "each", unit_scale: 1, cost_price_minor: 2_550, stock_qty: 4 }),
    ];
    expect(stockAtCostText(rows, null, "KES")).toBe("10,003.49");
    expect(stockAtCostText([rows[0]!], KIREKA, "KES")).toBe("0.00");
    expect(stockAtCostText([{ ...rows[0]!, location_stocks: [place("l1", "b1", 500)] }], KIREKA, "KES")).toBe("600.00");
  });

  it("writes price and cost with exactly the currency's decimals, stock only when tracked, and quotes a comma", () => {
    const rows = [
      p("a", { name: "Sugar, Kakira", sku: "KLA-1", currency: "KES", price_minor: 480000, cost_price_minor: 350050, stock_qty: 45, reorder_at: 10 }),
      p("b", { name: 'Tea "Gold"', currency: "KES", price_minor: 600, cost_price_minor: null, track_stock: false }),
    ];
    expect(productsCsv(rows, "KES", null)).toBe(
      'Name,SKU,Barcode,Category,Currency,Price,Cost,Tracked,Stock,Reorder at\n"Sugar, Kakira",KLA-1,,,KES,4800.00,3500.50,yes,45,10\n"Tea ""Gold""",,,,KES,6.00,,no,,',
    );
    expect(productsCsv([], "UGX", KIREKA).split("\n")[0]).toContain("Stock at Kireka");
    expect(csvFileName("UGX", new Date(Date.UTC(2026, 11, 17, 23, 30)))).toBe("products-UGX-2026-12-17.csv");
  });
});
