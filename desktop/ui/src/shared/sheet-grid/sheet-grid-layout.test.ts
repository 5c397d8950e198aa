import { describe, expect, it } from "vitest";
import { columnLooks, columnSpan, drawnColumns, stickyLefts } from "./sheet-grid-layout";
import type { SheetColumn } from "./types";

// A frozen name (180) then ten columns of 100: column c > 0 lays out from 44 + 180 + (c - 1) × 100.
const columns: SheetColumn<object>[] = [
  { key: "name", label: "Name", width: 180, frozen: true, text: () => "" },
  ...Array.from({ length: 10 }, (_, i) => ({ key: `c${i}`, label: `C${i}`, width: 100, text: () => "" })),
];
const sticky = stickyLefts(columns, true);
const looks = columnLooks(columns, sticky);

describe("the columns drawn", () => {
  it.each([
    // scrollLeft, width: the span covers 240 px either side of the view
    ["all of them with nothing laid out", 0, Infinity, { first: 0, last: 11 }],
    ["the view and its margin at the left edge", 0, 300, { first: 0, last: 5 }],
    ["the view and its margin further right", 600, 300, { first: 2, last: 11 }],
  ])("%s", (_, left, width, span) => {
    expect(columnSpan(columns, left, width)).toEqual(span);
  });

  it("keeps the frozen and the active column and gives the left-out widths to the neighbours' margins", () => {
    const drawn = drawnColumns(columns, looks, sticky, { first: 4, last: 7 }, 9);
    expect(drawn.map((d) => [d.c, d.look.style.marginLeft ?? 0, d.look.style.marginRight ?? 0])).toEqual([
      [0, 0, 0],
      [4, 300, 0],
      [5, 0, 0],
      [6, 0, 0],
      [9, 200, 100],
    ]);
    // The row's width is unchanged: drawn widths plus margins.
    const total = drawn.reduce((sum, d) => sum + Number(d.look.style.width) + Number(d.look.style.marginLeft ?? 0) + Number(d.look.style.marginRight ?? 0), 0);
    expect(total).toBe(180 + 10 * 100);
  });

  it("hands every look back untouched when all are drawn", () => {
    const drawn = drawnColumns(columns, looks, sticky, { first: 0, last: 11 }, -1);
    expect(drawn.map((d) => d.look)).toEqual(looks);
    expect(drawn.every((d, c) => d.look === looks[c])).toBe(true);
  });
});
