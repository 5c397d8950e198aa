import { describe, expect, it } from "vitest";
import { columnLooks, revealScroll, rowWindow, stickyLefts } from "./sheet-grid-layout";
import { tidyMenu } from "./sheet-grid-menu";
import { activeCellText, DRAW_STEP, editorAfter, gridReducer, initialGridState, type GridAction, type GridState } from "./sheet-grid-state";
import type { SheetColumn, SheetMenuItem } from "./types";

type Row = { id: string };
const rows: Row[] = ["a", "b", "c", "d"].map((id) => ({ id }));
const base = initialGridState<Row>(rows);
const at = (row: number, col: number) => ({ row, col });
const with_ = (over: Partial<GridState<Row>>): GridState<Row> => ({ ...base, ...over });
const editor = { row: 1, col: 1, text: "12", initial: "10", error: null };
const menu = { x: 5, y: 6, row: 2, col: 0 };

describe("grid state transitions", () => {
  const cases: [string, GridState<Row>, GridAction<Row>, Partial<GridState<Row>>][] = [
    ["a move sets both ends and closes the menu", with_({ menu }), { type: "move", to: at(2, 1), extend: false, count: 4 }, { active: at(2, 1), anchor: at(2, 1), menu: null }],
    ["a shift move keeps the anchor", with_({ anchor: at(1, 1) }), { type: "move", to: at(3, 2), extend: true, count: 4 }, { active: at(3, 2), anchor: at(1, 1) }],
    ["a move near the end of the drawn rows draws more", base, { type: "move", to: at(196, 0), extend: false, count: 1000 }, { active: at(196, 0), anchor: at(196, 0), drawn: 2 * DRAW_STEP }],
    ["but never past the rows there are", base, { type: "move", to: at(196, 0), extend: false, count: 199 }, { active: at(196, 0), anchor: at(196, 0), drawn: DRAW_STEP }],
    ["editing opens the editor and drops the highlight", with_({ highlight: 2, menu }), { type: "edit", at: at(1, 1), text: "x", initial: "10" }, { editor: { row: 1, col: 1, text: "x", initial: "10", error: null }, highlight: -1, menu: null }],
    ["typing clears the error and the highlight", with_({ editor: { ...editor, error: "No" }, highlight: 1 }), { type: "text", text: "13" }, { editor: { ...editor, text: "13" }, highlight: -1 }],
    ["typing on the grid keeps the highlight", with_({ editor, highlight: 1 }), { type: "text", text: "125", keepHighlight: true }, { editor: { ...editor, text: "125" }, highlight: 1 }],
    ["typing without an editor does nothing", base, { type: "text", text: "1" }, { editor: null }],
    ["a refused text stays with its error", with_({ editor }), { type: "invalid", error: "Not a number" }, { editor: { ...editor, error: "Not a number" } }],
    ["down from no highlight takes the first", base, { type: "highlight", step: 1, count: 3 }, { highlight: 0 }],
    ["down from the last goes back to none", with_({ highlight: 2 }), { type: "highlight", step: 1, count: 3 }, { highlight: -1 }],
    ["up from none takes the last", base, { type: "highlight", step: -1, count: 3 }, { highlight: 2 }],
    ["a right click inside the selection keeps it", with_({ anchor: at(3, 0), active: at(1, 1) }), { type: "openMenu", menu }, { menu, anchor: at(3, 0), active: at(1, 1) }],
    ["a right click outside selects the cell", with_({ anchor: at(0, 1), active: at(1, 1) }), { type: "openMenu", menu }, { menu, anchor: at(2, 0), active: at(2, 0) }],
    ["Escape shrinks the selection and drops the proposal and menu", with_({ anchor: at(0, 0), active: at(2, 2), menu, proposal: [{ name: "Tea" }] }), { type: "escape" }, { anchor: at(2, 2), proposal: null, menu: null }],
    ["a scroll near the end draws more", base, { type: "scroll", top: 5000, more: true, count: 500 }, { scrollTop: 5000, drawn: 2 * DRAW_STEP }],
    ["all rows drawn: a scroll only moves", base, { type: "scroll", top: 10, more: true, count: DRAW_STEP }, { scrollTop: 10, drawn: DRAW_STEP }],
  ];
  it.each(cases)("%s", (_, state, action, expected) => {
    expect(gridReducer(state, action)).toEqual({ ...state, ...expected });
  });

  it("keeps the editor copy in step with the reducer", () => {
    const actions: GridAction<Row>[] = [
      { type: "edit", at: at(0, 1), text: "", initial: "5" },
      { type: "text", text: "abc" },
      { type: "invalid", error: "Not a number" },
      { type: "move", to: at(1, 1), extend: false, count: 4 },
      { type: "text", text: "7" },
    ];
    let state = base;
    let copy = null as GridState<Row>["editor"];
    for (const a of actions) {
      state = gridReducer(state, a);
      copy = editorAfter(copy, a);
      expect(copy).toEqual(state.editor);
    }
    expect(gridReducer(state, { type: "closeEditor" }).editor).toBeNull();
  });
});

describe("the cursor follows its rows", () => {
  const follow = (state: GridState<Row>, next: Row[], cols = 3) => gridReducer(state, { type: "rows", rows: next, rowId: (r) => r.id, cols });
  const reloaded = (r: Row) => ({ ...r });

  it.each([
    // The active row "b" moves to the end in a new order; the anchor "d" to the start.
    [at(1, 2), at(3, 0), [rows[3]!, rows[0]!, rows[2]!, rows[1]!], at(3, 2), at(0, 0)],
    // A row gone keeps its place, inside the shorter list.
    [at(3, 1), at(3, 1), rows.slice(0, 2), at(1, 1), at(1, 1)],
    [at(1, 1), at(1, 1), [], at(0, 1), at(0, 1)],
    // A reload brings new objects: the rows are found by their ids.
    [at(1, 2), at(3, 0), [rows[3]!, rows[0]!, rows[2]!, rows[1]!].map(reloaded), at(3, 2), at(0, 0)],
    // A search left the active row out and moved the anchor's up.
    [at(1, 0), at(3, 0), [rows[0]!, rows[3]!], at(1, 0), at(1, 0)],
  ])("active %o anchor %o", (active, anchor, next, wantActive, wantAnchor) => {
    const out = follow(with_({ active, anchor }), next);
    expect(out.active).toEqual(wantActive);
    expect(out.anchor).toEqual(wantAnchor);
    expect(out.rows).toBe(next);
  });

  it("keeps the same cell object when nothing moved", () => {
    const state = with_({ active: at(2, 1) });
    expect(follow(state, [...rows]).active).toBe(state.active);
  });
});

describe("active cell text", () => {
  it.each([
    [false, "Bad", editor, "x", ""],
    [true, "Bad", editor, "x", "Not saved: Bad"],
    [true, undefined, editor, "x", "12"],
    [true, undefined, null, null, "Does not apply to this row"],
    [true, undefined, null, "UGX 500", "UGX 500"],
  ])("cell %s, error %s", (hasCell, error, ed, text, want) => {
    expect(activeCellText(hasCell, error, ed, text)).toBe(want);
  });
});

describe("grid geometry", () => {
  const cols: SheetColumn<Row>[] = [
    { key: "name", label: "Name", width: 100, frozen: true, text: (r) => r.id },
    { key: "qty", label: "Qty", width: 50, align: "right", text: () => "1" },
    { key: "note", label: "Note", width: 200, text: () => null },
  ];

  it("freezes columns only in a wide window", () => {
    expect(stickyLefts(cols, true)).toEqual({ lefts: [44, null, null], frozenRight: 144 });
    expect(stickyLefts(cols, false)).toEqual({ lefts: [null, null, null], frozenRight: 44 });
    expect(columnLooks(cols, stickyLefts(cols, true)).map((l) => l.className)).toEqual(["sg-cell sg-sticky", "sg-cell sg-right", "sg-cell"]);
  });

  it.each([
    // scrollTop, height, drawn, rows -> first, last
    [0, 300, 200, 1000, { drawnCount: 200, first: 0, last: 16 }],
    [3000, 300, 200, 1000, { drawnCount: 200, first: 94, last: 116 }],
    [0, 300, 200, 5, { drawnCount: 5, first: 0, last: 5 }],
  ])("rows in the document at %i", (top, height, drawn, count, want) => {
    expect(rowWindow(top, height, drawn, count)).toEqual(want);
  });

  it.each([
    // A row below the view scrolls it into the view's bottom, leaving room for the footer.
    [{ scrollTop: 0, scrollLeft: 0, clientHeight: 300, clientWidth: 200 }, at(20, 0), true, { top: 360 + 30, left: 0 }],
    // A row above the view scrolls it to the top.
    [{ scrollTop: 900, scrollLeft: 0, clientHeight: 300, clientWidth: 200 }, at(10, 0), false, { top: 300, left: 0 }],
    // A cell hidden under the frozen column uncovers.
    [{ scrollTop: 0, scrollLeft: 120, clientHeight: 300, clientWidth: 200 }, at(0, 1), false, { top: 0, left: 0 }],
    // A cell past the right edge comes in.
    [{ scrollTop: 0, scrollLeft: 0, clientHeight: 300, clientWidth: 200 }, at(0, 2), false, { top: 0, left: 194 }],
  ])("reveals %o at %o", (box, cell, footer, want) => {
    expect(revealScroll(box, cell, cols, stickyLefts(cols, true), box.clientHeight, footer)).toEqual(want);
  });
});

describe("row menu", () => {
  const item = (label: string): SheetMenuItem => ({ label, onSelect: () => undefined });
  it("drops leading, trailing and doubled separators", () => {
    const a = item("Open");
    const b = item("Copy");
    expect(tidyMenu(["separator", a, "separator", "separator", b, "separator"])).toEqual([a, "separator", b]);
    expect(tidyMenu(["separator"])).toEqual([]);
  });
});
