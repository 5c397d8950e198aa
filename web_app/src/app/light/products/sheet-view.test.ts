import { describe, expect, it } from "vitest";
import { chipsFor, heldIn, matchesFilter, sortKey, sortProducts, type FilterKey, type LotSummary, type ProductRow } from "./sheet";
import { catalogueOf, currencyOf, keptRows, rowSearch, searchTexts, sortedInView } from "./sheet-view";
import { p } from "./test-rows";

const NOW = new Date(2026, 11, 17, 9, 30);
const KIREKA = { id: "b1", name: "Kireka" };
const at = (branch_id: string, qty: number) => ({ money_location_id: `l-${branch_id}`, branch_id, qty });

// Every kind of product the chips tell apart, in two currencies and two branches.
const ALL: ProductRow[] = [
  p("a", { name: "Sugar 2kg", sku: "SUG-2", category_label: "Grocery", stock_qty: 0, location_stocks: [at("b1", 0), at("b2", 4)] }),
  p("b", { name: "sugar 10kg", category_label: "Grocery", stock_qty: 3, reorder_at: 5, location_stocks: [at("b1", 3)] }),
  p("c", { name: "Delivery", kind: "service", track_stock: false, stock_qty: null, category_label: "Services" }),
  p("d", { name: "Milk", track_batches: true, category_label: "Dairy", efris_commodity_code: "5010" }),
  p("e", { name: "Yoghurt", track_batches: true, category_label: "Dairy", stock_qty: 2, reorder_at: 2 }),
  p("f", { name: "Écharpe 9", barcode: "6160091", currency: "KES", category_label: "Clothes" }),
  p("g", { name: "echarpe 10", currency: "KES", efris_tax_category: "A", stock_qty: -1 }),
];
const SUMMARY = new Map<string, LotSummary>([
  ["d", { product_id: "d", expired_qty: 1, earliest_expiry: null }],
  ["e", { product_id: "e", expired_qty: 0, earliest_expiry: "2027-06-01" }],
]);

describe("the sheet's view of an answer", () => {
  it("counts the chips in one pass as each chip's own filter does, for each currency and branch", () => {
    for (const currency of ["UGX", "KES"])
      for (const branch of [null, KIREKA]) {
        const v = { branch, summary: SUMMARY, now: NOW };
        const inView = ALL.filter((x) => x.currency === currency);
        const oneByOne = (["all", "low", "out", "tracked", "services", "expiring", "no_ura"] as FilterKey[]).map((key) => ({
          key,
          count: inView.filter((x) => matchesFilter(x, key, v)).length,
        }));
        expect(chipsFor(inView, heldIn(ALL), v)).toEqual(oneByOne);
      }
    // a chip the catalogue has nothing for is left out
    const plain = [p("x"), p("y", { stock_qty: 0 })];
    expect(chipsFor(plain, heldIn(plain), { branch: null, summary: new Map(), now: NOW })).toEqual([
      { key: "all", count: 2 },
      { key: "low", count: 0 },
      { key: "out", count: 1 },
      { key: "tracked", count: 2 },
    ]);
  });

  it("holds what the catalogue holds, worked out once for an answer", () => {
    const c = catalogueOf(ALL, null);
    expect(c).toMatchObject({ stockBranches: 2, services: true, lots: true, ura: true });
    expect([...c.currencies]).toEqual([["UGX", 5], ["KES", 2]]);
    expect(c.categories).toEqual(["Clothes", "Dairy", "Grocery", "Services"]);
    expect(catalogueOf(ALL, null)).toBe(c);
    expect(catalogueOf([p("x")], null)).toMatchObject({ stockBranches: 0, services: false, lots: false, ura: false });
    expect([currencyOf(c.currencies, null, "KES"), currencyOf(c.currencies, "KES", null), currencyOf(new Map(), null, null)]).toEqual(["UGX", "KES", "UGX"]);
  });

  it("sorts a currency's products once per sort, the stock sort once per branch", () => {
    const name = sortedInView(ALL, { currency: "KES", sort: { key: "name", dir: "asc" }, branch: null });
    expect(name.map((x) => x.id)).toEqual(["g", "f"]); // code-unit order: "é" after "e"
    expect(sortedInView(ALL, { currency: "KES", sort: { key: "name", dir: "asc" }, branch: KIREKA })).toBe(name);
    const stock = (branch: typeof KIREKA | null) => sortedInView(ALL, { currency: "UGX", sort: { key: "stock_qty", dir: "asc" }, branch }).map((x) => x.id);
    expect(stock(null)).toEqual(sortProducts(ALL.filter((x) => x.currency === "UGX"), { key: "stock_qty", dir: "asc" }, null).map((x) => x.id));
    expect(stock(KIREKA)).toEqual(["a", "c", "d", "e", "b"]);
  });

  it("gives the same sort key as the digit-padding rule, accents and all", () => {
    const rule = (t: string) => t.toLowerCase().replace(/\d+/g, (d) => d.replace(/^0+(?=\d)/, "").padStart(20, "0"));
    for (const t of ["Sugar 2kg", "sugar 010kg", "KLA-GEN-00007", "Aisle 9", "", "000", "Écharpe 9", "x".repeat(3) + "1".repeat(25)]) expect(sortKey(t)).toBe(rule(t));
  });

  it("keeps the sorted list itself when the chip and category keep all", () => {
    const v = { branch: null, summary: SUMMARY, now: NOW };
    expect(keptRows(ALL, "all", "", v)).toBe(ALL);
    expect(keptRows(ALL, "tracked", "Grocery", v).map((x) => x.id)).toEqual(["a", "b"]);
    expect(keptRows(ALL, "expiring", "", v).map((x) => x.id)).toEqual(["d"]);
  });

  it("narrows a growing term from the last result and finds what a full pass finds", () => {
    const full = (term: string) => ALL.filter((x) => searchTexts(ALL, null).get(x)!.includes(term.trim().toLowerCase())).map((x) => x.id);
    let asked = 0;
    const find = rowSearch(ALL, () => (asked++, searchTexts(ALL, null)));
    expect(find("")).toBe(ALL);
    expect(asked).toBe(0);
    for (const term of ["s", "su", "sug", "SUG-", "sug", "gro", "  dairy ", "616", "6160091", "zz", "é"]) expect(find(term).map((x) => x.id)).toEqual(full(term));
    expect(find("su")).toBe(find("su"));
  });
});
