import { describe, expect, it } from "vitest";
import { todayFigures } from "./today";
import { sale } from "./test-fixtures";
import { addFromQuery, moveAmongProducts, tillKey, type TillKeyEvent } from "./till-keys";

const ev = (key: string, change: Partial<TillKeyEvent> = {}): TillKeyEvent => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  defaultPrevented: false,
  inEditable: false,
  ...change,
});

describe("tillKey", () => {
  it.each([
    ["F2", ev("F2"), true, { action: "focus-search" }],
    ["F8 holds a ticket", ev("F8"), true, { action: "hold" }],
    ["F8 on an empty ticket", ev("F8"), false, { action: "none" }],
    ["F12 pays", ev("F12"), true, { action: "pay" }],
    ["F12 on an empty ticket", ev("F12"), false, { action: "none" }],
    ["Ctrl 3", ev("3", { ctrlKey: true }), false, { action: "quick-key", index: 2 }],
    ["Cmd 9", ev("9", { metaKey: true }), false, { action: "quick-key", index: 8 }],
    ["Ctrl 0 is no quick key", ev("0", { ctrlKey: true }), false, { action: "none" }],
    ["a letter outside a field", ev("m"), false, { action: "type", text: "m" }],
    ["a letter in a field", ev("m", { inEditable: true }), false, { action: "none" }],
    ["taken by the frame", ev("?", { defaultPrevented: true }), false, { action: "none" }],
    ["Alt with a letter", ev("m", { altKey: true }), false, { action: "none" }],
    ["a named key", ev("ArrowLeft"), false, { action: "none" }],
  ])("%s", (_, e, lines, action) => {
    expect(tillKey(e, lines)).toEqual(action);
  });
});

describe("addFromQuery", () => {
  it("finds the product and replaces the route either way", () => {
    const products = [{ id: "p1" }, { id: "p 2" }];
    expect(addFromQuery("?add=p%202", products)).toEqual({ product: { id: "p 2" }, replaceWith: "/till" });
    expect(addFromQuery("?add=gone", products)).toEqual({ product: null, replaceWith: "/till" });
    expect(addFromQuery("?x=1", products)).toBeNull();
  });
});

describe("todayFigures", () => {
  it("sums today's kept sales in the till currency", () => {
    const sales = [
      sale({ created_at: "2026-01-05T15:00:00Z", total_minor: 1000 }),
      sale({ created_at: "2026-01-05T09:00:00Z", total_minor: 2000 }),
      sale({ created_at: "2026-01-05T10:00:00Z", total_minor: 4000, returned_at: "2026-01-05T11:00:00Z" }),
      sale({ created_at: "2026-01-05T10:00:00Z", total_minor: 8000, currency: "KES" }),
      sale({ created_at: "2026-01-04T20:59:59Z", total_minor: 16000 }),
    ];
    expect(todayFigures(sales, "UGX", "2026-01-04T21:00:00.000Z")).toEqual({ total: 3000, count: 2, last: "2026-01-05T15:00:00Z" });
  });
});

describe("moveAmongProducts", () => {
  it.each([
    ["down a row", 1, "ArrowDown", "grid", 5],
    ["down past the end stays", 8, "ArrowDown", "grid", 8],
    ["up from the first row to the search", 2, "ArrowUp", "grid", "search"],
    ["left from the first tile stays", 0, "ArrowLeft", "grid", 0],
    ["right", 3, "ArrowRight", "grid", 4],
    ["list moves by one", 3, "ArrowDown", "list", 4],
    ["list ignores left and right", 3, "ArrowRight", "list", 3],
    ["list up from the first", 0, "ArrowUp", "list", "search"],
  ] as const)("%s", (_, index, key, view, next) => {
    expect(moveAmongProducts(index, key, 10, 4, view)).toBe(next);
  });
});
