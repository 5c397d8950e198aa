import { describe, expect, it } from "vitest";
import { detectHeader, groupChanges, lazyRowIndex, planPaste, proposalText, settle, sortRows, type GridView } from "./model";
import type { SheetColumn } from "./types";

interface Row {
  id: string;
  name: string;
  qty: string;
}

const columns: SheetColumn<Row>[] = [
  { key: "name", label: "Product name", width: 100, text: (r) => r.name, parse: (t) => ({ ok: true, value: t }) },
  { key: "qty", label: "Quantity", width: 100, text: (r) => r.qty, parse: (t) => ({ ok: true, value: t }), aliases: ["Qty"] },
  { key: "note", label: "Note", width: 100, text: () => null },
];

const rows: Row[] = [
  { id: "a", name: "Tea", qty: "1" },
  { id: "b", name: "Milk", qty: "2" },
];

const view: GridView<Row> = { rows, columns, rowId: (r) => r.id };

describe("pasted header rows", () => {
  it.each([
    // A label, a key and an unrelated word: two of three name a column.
    [[["Product name", "qty", "colour"], ["Tea", "3", "red"]], [0, 1, null]],
    [[[" QTY ", "note"], ["1", "x"]], [1, 2]],
    // One named cell is never enough.
    [[["qty", "x"], ["1", "2"]], null],
    // Four cells need two named.
    [[["qty", "name", "a", "b"], ["1", "2", "3", "4"]], [1, 0, null, null]],
    [[["qty", "a", "b", "c", "d"], ["1", "2", "3", "4", "5"]], null],
    // A single row is data, whatever it says.
    [[["name", "qty"]], null],
  ])("%j", (block, mapping) => expect(detectHeader(block, columns)).toEqual(mapping));
});

describe("paste plans", () => {
  it("one value onto a selection fills every editable selected cell", () => {
    const plan = planPaste(view, [["5"]], { row: 0, col: 0 }, { top: 0, bottom: 1, left: 0, right: 2 });
    expect(plan.kind).toBe("fill");
    if (plan.kind === "fill") {
      expect(plan.label).toBe("Pasted into 4 cells");
      expect(plan.targets).toHaveLength(6);
    }
  });

  it("drops cells beyond the last column and turns rows below the grid into objects", () => {
    const plan = planPaste(view, [["x", "y", "z", "w"], ["p", "q"], ["", ""], ["r", "s", "t"]], { row: 1, col: 1 }, { top: 1, bottom: 1, left: 1, right: 1 });
    expect(plan).toEqual({
      kind: "block",
      targets: [
        { row: 1, col: 1, text: "x" },
        { row: 1, col: 2, text: "y" },
      ],
      label: "Pasted 2 cells across 1 row",
      end: { row: 1, col: 2 },
      overflow: [
        { qty: "p", note: "q" },
        { qty: "r", note: "s" },
      ],
    });
  });
});

describe("save batches", () => {
  it("groups by row, keeps the first before, drops no-ops and vanished rows", () => {
    const ch = (key: string, before: string, after: string) => ({ key, before, after, value: after });
    const gone: Row = { id: "z", name: "", qty: "" };
    const batches = groupChanges(
      [
        { row: rows[0]!, change: ch("qty", "1", "2") },
        { row: rows[1]!, change: ch("name", "Milk", "Milk") },
        { row: gone, change: ch("qty", "", "9") },
        { row: rows[0]!, change: ch("qty", "2", "3") },
        { row: rows[0]!, change: ch("name", "Tea", "Chai") },
      ],
      (r) => r.id,
      (id) => rows.find((r) => r.id === id),
    );
    expect(batches).toEqual([{ rowId: "a", row: rows[0], changes: [ch("qty", "1", "3"), ch("name", "Tea", "Chai")] }]);
  });

  it("settles results: missing or ok accepts, listed keys fail, no keys fails the row", () => {
    const ch = (key: string) => ({ key, before: "0", after: "1", value: 1 });
    const batches = [
      { rowId: "a", row: null, changes: [ch("x"), ch("y")] },
      { rowId: "b", row: null, changes: [ch("x"), ch("y")] },
      { rowId: "c", row: null, changes: [ch("x")] },
      { rowId: "d", row: null, changes: [ch("x")] },
    ];
    const out = settle(batches, [
      { rowId: "a", ok: false, error: "Too big", keys: ["y"] },
      { rowId: "b", ok: false, error: null },
      { rowId: "d", ok: true },
    ]);
    expect(out.accepted.map((c) => `${c.rowId}.${c.key}`)).toEqual(["a.x", "c.x", "d.x"]);
    expect(out.failed).toEqual([
      { rowId: "a", key: "y", error: "Too big" },
      { rowId: "b", key: "x", error: "Could not save" },
      { rowId: "b", key: "y", error: "Could not save" },
    ]);
  });
});

describe("texts and order", () => {
  it.each([
    [[{ name: "Tea" }], "1 new product in that paste. Add it? Tea"],
    [[{ name: " " }, { name: "B" }], "2 new products in that paste. Add them? untitled, B"],
    [[1, 2, 3, 4, 5, 6].map((i) => ({ name: `P${i}` })), "6 new products in that paste. Add them? P1, P2, P3, P4 and 2 more"],
  ])("proposal %#", (objects, text) => expect(proposalText(objects, { one: "product", many: "products" }, "name")).toBe(text));

  it("sorts stably in both directions", () => {
    const list = [
      { k: "a", v: 2 },
      { k: "b", v: 1 },
      { k: "c", v: 2 },
      { k: "d", v: 1 },
    ];
    expect(sortRows(list, (r) => r.v, "asc").map((r) => r.k)).toEqual(["b", "d", "a", "c"]);
    expect(sortRows(list, (r) => r.v, "desc").map((r) => r.k)).toEqual(["a", "c", "b", "d"]);
  });
});

describe("row index", () => {
  it("reads no row until asked, then answers every row's place and nothing for an unknown id", () => {
    let read = 0;
    const rows = ["a", "b", "c"].map((id) => ({ id }));
    const index = lazyRowIndex(rows, (r) => {
      read++;
      return r.id;
    });
    expect(read).toBe(0);
    expect([index.get("c"), index.get("a"), index.get("b"), index.get("z")]).toEqual([2, 0, 1, undefined]);
    expect(read).toBe(3);
  });
});
