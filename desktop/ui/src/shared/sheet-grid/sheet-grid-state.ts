// The sheet grid's own state as one reducer: the cursor and its anchor, the
// cell editor and its highlighted suggestion, the rows drawn, the bottom
// notice, a proposal of pasted rows, the row menu and the scroll position.
import { clampCell, inRect, rectOf, type Cell } from "./model";

export const DRAW_STEP = 200;

export interface Editor {
  row: number;
  col: number;
  text: string;
  initial: string;
  error: string | null;
}

export interface Menu {
  x: number;
  y: number;
  row: number;
  col: number;
}

export interface GridState<R> {
  anchor: Cell;
  active: Cell;
  editor: Editor | null;
  // The highlighted suggestion under the editor (-1: none).
  highlight: number;
  // The "rows drawn" count the bottom bar reports.
  drawn: number;
  notice: string | null;
  proposal: Record<string, string>[] | null;
  adding: boolean;
  menu: Menu | null;
  scrollTop: number;
  scrollLeft: number;
  viewport: number;
  // The view's width in pixels; Infinity where nothing is laid out.
  width: number;
  // The rows the cursor stands on; new rows take the cursor along by row id.
  rows: readonly R[];
}

export type GridAction<R> =
  // `to` is already inside the grid; `count` is the number of rows.
  | { type: "move"; to: Cell; extend: boolean; count: number }
  | { type: "select"; anchor: Cell; active: Cell }
  | { type: "edit"; at: Cell; text: string; initial: string }
  // The editor's text; typing keeps the highlighted suggestion only when asked.
  | { type: "text"; text: string; keepHighlight?: boolean }
  | { type: "invalid"; error: string }
  | { type: "closeEditor" }
  | { type: "highlight"; step: 1 | -1; count: number }
  | { type: "notice"; text: string | null }
  | { type: "propose"; objects: Record<string, string>[] | null }
  | { type: "adding"; on: boolean }
  | { type: "openMenu"; menu: Menu }
  | { type: "closeMenu" }
  | { type: "escape" }
  // `more`: the view is near the end of the drawn rows, of `count` in all.
  | { type: "scroll"; top: number; left?: number; more?: boolean; count?: number }
  | { type: "viewport"; height: number; width: number }
  | { type: "rows"; rows: readonly R[]; rowId: (row: R) => string; cols: number };

export function initialGridState<R>(rows: readonly R[], width = Infinity): GridState<R> {
  const origin = { row: 0, col: 0 };
  return {
    anchor: origin,
    active: origin,
    editor: null,
    highlight: -1,
    drawn: DRAW_STEP,
    notice: null,
    proposal: null,
    adding: false,
    menu: null,
    scrollTop: 0,
    scrollLeft: 0,
    viewport: 0,
    width,
    rows,
  };
}

// The editor after an action. The grid keeps a copy of it for handlers that
// run before the next render (a blur right after Enter), computed here too.
export function editorAfter<R>(editor: Editor | null, a: GridAction<R>): Editor | null {
  switch (a.type) {
    case "edit":
      return { row: a.at.row, col: a.at.col, text: a.text, initial: a.initial, error: null };
    case "text":
      return editor ? { ...editor, text: a.text, error: null } : null;
    case "invalid":
      return editor ? { ...editor, error: a.error } : null;
    case "closeEditor":
      return null;
    default:
      return editor;
  }
}

// Where a row of the old list stands in the new one: the same object (a search
// or a new order keeps them), or after a reload the row with its id. Scanned,
// not looked up: a map of thousands of ids costs more than the two cells it
// would answer for, on every keystroke of a search.
function placeOf<R>(rows: readonly R[], rowId: (row: R) => string, old: R, at: number): number | undefined {
  if (rows[at] === old) return at;
  const same = rows.indexOf(old);
  if (same >= 0) return same;
  const id = rowId(old);
  for (let i = 0; i < rows.length; i++) if (rowId(rows[i]!) === id) return i;
  return undefined;
}

export function gridReducer<R>(s: GridState<R>, a: GridAction<R>): GridState<R> {
  switch (a.type) {
    case "move": {
      let drawn = s.drawn;
      while (a.to.row >= drawn - 5 && drawn < a.count) drawn += DRAW_STEP;
      return { ...s, drawn, active: a.to, anchor: a.extend ? s.anchor : a.to, menu: null };
    }
    case "select":
      return { ...s, anchor: a.anchor, active: a.active };
    case "edit":
      return { ...s, editor: editorAfter(s.editor, a), highlight: -1, menu: null };
    case "text":
      return { ...s, editor: editorAfter(s.editor, a), highlight: a.keepHighlight ? s.highlight : -1 };
    case "invalid":
    case "closeEditor":
      return { ...s, editor: editorAfter(s.editor, a) };
    case "highlight": {
      const h = s.highlight;
      const next = a.step > 0 ? (h + 1 >= a.count ? -1 : h + 1) : h < 0 ? a.count - 1 : h - 1;
      return { ...s, highlight: next };
    }
    case "notice":
      return { ...s, notice: a.text };
    case "propose":
      return { ...s, proposal: a.objects };
    case "adding":
      return { ...s, adding: a.on };
    case "openMenu": {
      // A right click outside the selection selects the cell first.
      const at = { row: a.menu.row, col: a.menu.col };
      const keep = inRect(rectOf(s.anchor, s.active), at.row, at.col);
      return { ...s, menu: a.menu, anchor: keep ? s.anchor : at, active: keep ? s.active : at };
    }
    case "closeMenu":
      return { ...s, menu: null };
    case "escape":
      return { ...s, anchor: s.active, proposal: null, menu: null };
    case "scroll": {
      const grow = a.more === true && s.drawn < (a.count ?? 0);
      return { ...s, scrollTop: a.top, scrollLeft: a.left ?? s.scrollLeft, drawn: grow ? s.drawn + DRAW_STEP : s.drawn };
    }
    case "viewport":
      return { ...s, viewport: a.height, width: a.width };
    case "rows": {
      // The cursor follows its rows to where the new order puts them.
      const follow = (cell: Cell): Cell => {
        const old = s.rows[cell.row];
        const i = old === undefined ? undefined : placeOf(a.rows, a.rowId, old, cell.row);
        const next = clampCell({ row: i ?? cell.row, col: cell.col }, Math.max(1, a.rows.length), Math.max(1, a.cols));
        return next.row === cell.row && next.col === cell.col ? cell : next;
      };
      return { ...s, rows: a.rows, active: follow(s.active), anchor: follow(s.anchor) };
    }
  }
}

// The active cell bar's text: the cell's save error, the text being typed,
// or the cell's text ("Does not apply" for a cell without one).
export function activeCellText(hasCell: boolean, error: string | undefined, editor: Editor | null, text: string | null): string {
  if (!hasCell) return "";
  if (error) return `Not saved: ${error}`;
  if (editor) return editor.text;
  return text === null ? "Does not apply to this row" : text;
}
