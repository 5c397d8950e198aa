import { describe, expect, it } from "vitest";
import {
  buildSearchIndex,
  categoryChips,
  clearsSearchAfterPick,
  filterProducts,
  productSearch,
  qtyBadge,
  resolveScan,
  splitPrefix,
} from "./scan-prefix";
import { product } from "./test-fixtures";

describe("splitPrefix", () => {
  it.each([
    ["12x then a barcode", "12x6001234567890", 12, "6001234567890"],
    ["star with spaces", "  3 * sugar", 3, "sugar"],
    ["upper-case X", "2X milk", 2, "milk"],
    ["times sign", "4×soap", 4, "soap"],
    ["0 becomes 1", "0*milk", 1, "milk"],
    ["five digits is plain text", "10000*milk", 1, "10000*milk"],
    ["9999 is the most", "9999*milk", 9999, "milk"],
    ["no sign", "milk", 1, "milk"],
    ["prefix alone", "5*", 5, ""],
    ["digits alone", "6001234", 1, "6001234"],
  ])("%s", (_, text, qty, term) => {
    expect(splitPrefix(text)).toEqual({ qty, term });
  });

  it("shows a badge only above one", () => {
    expect([qtyBadge(1), qtyBadge(3)]).toEqual([null, "× 3"]);
  });

  it("clears the search after a pick with a quantity or a term", () => {
    expect([clearsSearchAfterPick(""), clearsSearchAfterPick("3*"), clearsSearchAfterPick("mi")]).toEqual([false, true, true]);
  });
});

const catalog = [
  product({ id: "milk", name: "Fresh Milk 500ml", category: "Dairy", barcode: "6001234567890", sku: "MLK-500" }),
  product({ id: "yog", name: "Yoghurt", category: "Dairy", barcode: "6001234500000" }),
  product({ id: "soap", name: "Bar Soap", category: "Home", sku: "SP-1" }),
];
const index = buildSearchIndex(catalog);

describe("filterProducts", () => {
  it.each([
    ["name, any case", null, "MILK", ["milk"]],
    ["barcode part", null, "60012345", ["milk", "yog"]],
    ["sku", null, "sp-1", ["soap"]],
    ["category text", null, "dairy", ["milk", "yog"]],
    ["category chip", "Home", "", ["soap"]],
    ["chip and term", "Dairy", "soap", []],
    ["no text across fields", null, "500mldairy", []],
  ])("%s", (_, category, term, ids) => {
    expect(filterProducts(index, category, term).map((p) => p.id)).toEqual(ids);
  });
});

describe("productSearch", () => {
  it.each([null, "Dairy"])("answers as filterProducts while a term is typed, erased and typed again (chip %s)", (category) => {
    // Two terms kept, so the store is emptied along the way too.
    const search = productSearch(index, category, 2);
    const typed = ["", "6", "60", "600", "6001", "600", "60", "6", "", "y", "yo", " YOG ", "yox", "s", "so", "soap", "o", ""];
    for (const term of typed) expect(search(term).map((p) => p.id), term).toEqual(filterProducts(index, category, term).map((p) => p.id));
  });

  it("gives the same list for a term asked again", () => {
    const search = productSearch(index, null);
    expect(search("milk")).toBe(search("milk"));
  });
});

describe("resolveScan", () => {
  const ctx = (text: string, lines = true, hasAccount = true) => ({
    index,
    filtered: filterProducts(index, null, splitPrefix(text).term),
    ticketHasLines: lines,
    hasAccount,
  });
  it.each([
    ["empty with lines pays", "  ", ctx("  "), { kind: "pay" }],
    ["empty on an empty ticket does nothing", "", ctx("", false), { kind: "nothing" }],
    ["empty without accounts does nothing", "", ctx("", true, false), { kind: "nothing" }],
    ["barcode with a prefix", "12x6001234567890", ctx("12x6001234567890"), { kind: "found", product: catalog[0], qty: 12 }],
    ["sku ignoring case", "mlk-500", ctx("mlk-500"), { kind: "found", product: catalog[0], qty: 1 }],
    ["the only match", "2*soap", ctx("2*soap"), { kind: "found", product: catalog[2], qty: 2 }],
    ["several match", "6001", ctx("6001"), { kind: "refused", message: "2 products match “6001”. Pick one." }],
    ["nothing matches", "tea", ctx("tea"), { kind: "refused", message: "Nothing matches “tea”." }],
  ])("%s", (_, text, c, result) => {
    expect(resolveScan(text, c)).toEqual(result);
  });
});

describe("exact matches", () => {
  it("take the first product in catalog order, by barcode or SKU", () => {
    const a = product({ id: "a", sku: "X-1" });
    const b = product({ id: "b", barcode: "X-1" });
    const c = product({ id: "c", barcode: "x-1" });
    const find = (list: ReturnType<typeof product>[], text: string) => {
      const idx = buildSearchIndex(list);
      const r = resolveScan(text, { index: idx, filtered: [], ticketHasLines: true, hasAccount: true });
      return r.kind === "found" ? r.product.id : r.kind;
    };
    expect([find([a, b], "X-1"), find([b, a], "X-1"), find([c, a], "X-1"), find([c, b], "x-1"), find([c], "X-1")]).toEqual(["a", "b", "a", "c", "refused"]);
  });
});

describe("categoryChips", () => {
  it("lists every category with counts after All", () => {
    expect(categoryChips(catalog).map((c) => c.label)).toEqual(["All · 3", "Dairy · 2", "Home · 1"]);
    expect(categoryChips(catalog.slice(0, 2))).toEqual([]);
  });
});
