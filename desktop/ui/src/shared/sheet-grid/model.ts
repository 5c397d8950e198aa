// The sheet grid's rules as plain functions: cursor moves, what may be edited,
// how a paste lands, how a batch of changes is grouped and settled, and the
// texts the grid shows. The component holds state and calls these.
import type { SheetChange, SheetColumn, SheetCommitResult, SheetNoun, SortDir } from "./types";

export interface Cell {
  row: number;
  col: number;
}

export interface Rect {
  top: number;
  left: number;
  bottom: number;
  right: number;
}

export function plural(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

export function cellsText(n: number): string {
  return plural(n, "cell", "cells");
}

export function rectOf(a: Cell, b: Cell): Rect {
  return {
    top: Math.min(a.row, b.row),
    bottom: Math.max(a.row, b.row),
    left: Math.min(a.col, b.col),
    right: Math.max(a.col, b.col),
  };
}

export function inRect(rect: Rect, row: number, col: number): boolean {
  return row >= rect.top && row <= rect.bottom && col >= rect.left && col <= rect.right;
}

export function clampCell(cell: Cell, rows: number, cols: number): Cell {
  return {
    row: Math.max(0, Math.min(rows - 1, cell.row)),
    col: Math.max(0, Math.min(cols - 1, cell.col)),
  };
}

export const PAGE_ROWS = 15;

// Where a navigation key takes the active cell; null for keys that do not move.
export function keyTarget(key: string, mod: boolean, shift: boolean, at: Cell, rows: number, cols: number): Cell | null {
  const lastRow = rows - 1;
  const lastCol = cols - 1;
  let next: Cell;
  switch (key) {
    case "ArrowUp":
      next = { row: mod ? 0 : at.row - 1, col: at.col };
      break;
    case "ArrowDown":
      next = { row: mod ? lastRow : at.row + 1, col: at.col };
      break;
    case "ArrowLeft":
      next = { row: at.row, col: mod ? 0 : at.col - 1 };
      break;
    case "ArrowRight":
      next = { row: at.row, col: mod ? lastCol : at.col + 1 };
      break;
    case "Tab":
      if (shift) next = at.col > 0 ? { row: at.row, col: at.col - 1 } : at.row > 0 ? { row: at.row - 1, col: lastCol } : at;
      else next = at.col < lastCol ? { row: at.row, col: at.col + 1 } : at.row < lastRow ? { row: at.row + 1, col: 0 } : at;
      break;
    case "Home":
      next = mod ? { row: 0, col: 0 } : { row: at.row, col: 0 };
      break;
    case "End":
      next = mod ? { row: lastRow, col: lastCol } : { row: at.row, col: lastCol };
      break;
    case "PageDown":
      next = { row: at.row + PAGE_ROWS, col: at.col };
      break;
    case "PageUp":
      next = { row: at.row - PAGE_ROWS, col: at.col };
      break;
    default:
      return null;
  }
  return clampCell(next, rows, cols);
}

// The step a finished edit takes the cursor.
export type Direction = "down" | "up" | "left" | "right" | "stay";

export function stepCell(at: Cell, dir: Direction, rows: number, cols: number): Cell {
  const d = { down: [1, 0], up: [-1, 0], left: [0, -1], right: [0, 1], stay: [0, 0] }[dir];
  return clampCell({ row: at.row + d[0]!, col: at.col + d[1]! }, rows, cols);
}

export interface GridView<R> {
  rows: readonly R[];
  columns: readonly SheetColumn<R>[];
  rowId: (row: R) => string;
  rowLock?: (row: R) => string | null | undefined;
  // The shown-but-unsaved text of a cell, when there is one.
  shown?: (rowId: string, key: string) => string | undefined;
}

export function cellKey(rowId: string, key: string): string {
  return `${rowId}\u0000${key}`;
}

export function isEditable<R>(view: GridView<R>, r: number, c: number): boolean {
  const row = view.rows[r];
  const col = view.columns[c];
  if (row === undefined || !col || !col.parse) return false;
  if (col.text(row) === null) return false;
  if (view.rowLock?.(row)) return false;
  return col.editable ? col.editable(row) : true;
}

export function currentText<R>(view: GridView<R>, r: number, c: number): string | null {
  const row = view.rows[r];
  const col = view.columns[c];
  if (row === undefined || !col) return null;
  const shown = view.shown?.(view.rowId(row), col.key);
  return shown !== undefined ? shown : col.text(row);
}

// Why typing on a cell did nothing.
export function readOnlyText<R>(view: GridView<R>, r: number, c: number): string {
  const row = view.rows[r];
  const lock = row === undefined ? null : view.rowLock?.(row);
  if (lock) return lock;
  const col = view.columns[c];
  if (!col) return "Read-only";
  return `${col.label} cannot be edited here${col.hint ? ` — ${col.hint.toLowerCase()}` : ""}`;
}

export interface Target {
  row: number;
  col: number;
  text: string;
}

export interface PreparedChange<R> {
  row: R;
  change: SheetChange;
}

export interface CellFailure {
  row: number;
  col: number;
  error: string;
}

export interface PreparedApply<R> {
  changes: PreparedChange<R>[];
  readOnly: number;
  failures: CellFailure[];
  // "{column label}: {error}" of each failure, in order.
  messages: string[];
}

// Texts going into cells: read-only cells are counted, unchanged ones
// skipped, unreadable ones listed with their error, the rest become changes.
export function prepareApply<R>(view: GridView<R>, targets: readonly Target[]): PreparedApply<R> {
  const out: PreparedApply<R> = { changes: [], readOnly: 0, failures: [], messages: [] };
  for (const t of targets) {
    if (!isEditable(view, t.row, t.col)) {
      out.readOnly++;
      continue;
    }
    const row = view.rows[t.row]!;
    const col = view.columns[t.col]!;
    const before = currentText(view, t.row, t.col) ?? "";
    const after = t.text.trim();
    if (before === after) continue;
    const parsed = col.parse!(after, row);
    if (!parsed.ok) {
      out.failures.push({ row: t.row, col: t.col, error: parsed.error });
      out.messages.push(`${col.label}: ${parsed.error}`);
      continue;
    }
    out.changes.push({ row, change: { key: col.key, before, after, value: parsed.value } });
  }
  return out;
}

// The notice after texts were applied, when something was skipped or
// read-only; null leaves the save's own notice.
export function applyNotice(label: string, saved: number, prepared: Pick<PreparedApply<unknown>, "readOnly" | "messages">): string | null {
  const parts: string[] = [];
  if (prepared.messages.length > 0) parts.push(`${prepared.messages.length} skipped (${prepared.messages[0]})`);
  if (prepared.readOnly > 0) parts.push(`${prepared.readOnly} read-only`);
  if (parts.length === 0) return null;
  return `${saved > 0 ? `${label}. ` : ""}${parts.join(", ")}`;
}

export interface RowBatch<R> {
  rowId: string;
  row: R;
  changes: SheetChange[];
}

// One entry per row, in first-seen order; a second change of a key keeps the
// first `before`; no-op changes and rows no longer present are dropped.
export function groupChanges<R>(items: readonly PreparedChange<R>[], rowId: (row: R) => string, exists: (id: string) => R | undefined): RowBatch<R>[] {
  const byRow = new Map<string, { row: R; changes: Map<string, SheetChange> }>();
  for (const { row, change } of items) {
    const id = rowId(row);
    let entry = byRow.get(id);
    if (!entry) {
      entry = { row, changes: new Map() };
      byRow.set(id, entry);
    }
    const earlier = entry.changes.get(change.key);
    entry.changes.set(change.key, earlier ? { ...change, before: earlier.before } : change);
  }
  const out: RowBatch<R>[] = [];
  for (const [id, entry] of byRow) {
    const current = exists(id);
    if (current === undefined) continue;
    const changes = [...entry.changes.values()].filter((c) => c.after !== c.before);
    if (changes.length > 0) out.push({ rowId: id, row: current, changes });
  }
  return out;
}

export interface AcceptedChange {
  rowId: string;
  key: string;
  before: string;
  after: string;
}

export interface Settled {
  accepted: AcceptedChange[];
  failed: { rowId: string; key: string; error: string }[];
}

// Which changes the page took: a row without a result, or with ok, took all;
// otherwise its `keys` (all its changes when absent) failed with its error.
export function settle(batches: readonly RowBatch<unknown>[], results: readonly SheetCommitResult[] | null | undefined): Settled {
  const byId = new Map<string, SheetCommitResult>();
  for (const r of results ?? []) byId.set(r.rowId, r);
  const out: Settled = { accepted: [], failed: [] };
  for (const b of batches) {
    const result = byId.get(b.rowId);
    const failedKeys = !result || result.ok ? null : new Set(result.keys ?? b.changes.map((c) => c.key));
    for (const c of b.changes) {
      if (failedKeys?.has(c.key)) out.failed.push({ rowId: b.rowId, key: c.key, error: result!.error || "Could not save" });
      else out.accepted.push({ rowId: b.rowId, key: c.key, before: c.before, after: c.after });
    }
  }
  return out;
}

// Every row failing with the thrown error's text.
export function failAll(batches: readonly RowBatch<unknown>[], error: unknown): SheetCommitResult[] {
  const text = error instanceof Error && error.message ? error.message : typeof error === "string" && error ? error : "Could not save";
  return batches.map((b) => ({ rowId: b.rowId, ok: false, error: text }));
}

export function saveNotice(settled: Settled, label: string | undefined): string {
  if (settled.failed.length > 0) return `${cellsText(settled.failed.length)} not saved — ${settled.failed[0]!.error}`;
  return label ?? `Saved ${cellsText(settled.accepted.length)}`;
}

export function isDangerNotice(notice: string): boolean {
  const low = notice.toLowerCase();
  return low.includes("not saved") || low.includes("skipped");
}

// "{n} cells   {label}: sum … · avg …" for a selection of two or more cells.
export function selectionSummary<R>(view: GridView<R>, rect: Rect): string | null {
  const n = (rect.bottom - rect.top + 1) * (rect.right - rect.left + 1);
  if (n < 2) return null;
  const parts = [cellsText(n)];
  for (let c = rect.left; c <= rect.right; c++) {
    const col = view.columns[c];
    if (!col?.aggregate) continue;
    let sum = 0;
    let count = 0;
    for (let r = rect.top; r <= rect.bottom; r++) {
      const row = view.rows[r];
      if (row === undefined) continue;
      const v = col.aggregate.value(row);
      if (v === null || !Number.isFinite(v)) continue;
      sum += v;
      count++;
    }
    if (count === 0) continue;
    parts.push(`${col.label}: sum ${col.aggregate.format(sum)} · avg ${col.aggregate.format(Math.round(sum / count))}`);
  }
  return parts.join("   ");
}

// Column index named by each header text (label, key or alias, ignoring case).
function columnNames<R>(columns: readonly SheetColumn<R>[]): Map<string, number> {
  const names = new Map<string, number>();
  columns.forEach((col, i) => {
    for (const name of [col.label, col.key, ...(col.aliases ?? [])]) {
      const k = name.trim().toLowerCase();
      if (k && !names.has(k)) names.set(k, i);
    }
  });
  return names;
}

// The column each cell of a header row names, or null when the first row is
// not a header: there must be a second row and at least max(2, ⌈cells / 2⌉)
// of its cells must name a column.
export function detectHeader<R>(block: readonly string[][], columns: readonly SheetColumn<R>[]): (number | null)[] | null {
  if (block.length < 2) return null;
  const first = block[0]!;
  const names = columnNames(columns);
  const mapping = first.map((cell) => names.get(cell.trim().toLowerCase()) ?? null);
  const named = mapping.filter((m) => m !== null).length;
  return named >= Math.max(2, Math.ceil(first.length / 2)) ? mapping : null;
}

function isBlankObject(obj: Record<string, string>): boolean {
  return Object.values(obj).every((v) => v.trim() === "");
}

export type PastePlan =
  | { kind: "none" }
  | { kind: "fill"; text: string; label: string; targets: Target[] }
  | { kind: "header"; objects: Record<string, string>[] }
  | { kind: "block"; targets: Target[]; label: string; end: Cell | null; overflow: Record<string, string>[] };

// How a block of clipboard rows lands on the grid, given the active cell and
// the selection (see `PastePlan`).
export function planPaste<R>(view: GridView<R>, block: readonly string[][], active: Cell, rect: Rect): PastePlan {
  if (block.length === 0) return { kind: "none" };
  const cols = view.columns;
  const header = detectHeader(block, cols);
  if (header) {
    const objects: Record<string, string>[] = [];
    for (const line of block.slice(1)) {
      const obj: Record<string, string> = {};
      line.forEach((cell, i) => {
        const c = header[i];
        if (c !== null && c !== undefined) obj[cols[c]!.key] = cell;
      });
      if (!isBlankObject(obj)) objects.push(obj);
    }
    return { kind: "header", objects };
  }
  const single = block.length === 1 && block[0]!.length === 1;
  const selectedCells = (rect.bottom - rect.top + 1) * (rect.right - rect.left + 1);
  if (single && selectedCells > 1) {
    const text = block[0]![0]!;
    const targets: Target[] = [];
    let editable = 0;
    for (let r = rect.top; r <= rect.bottom; r++) {
      for (let c = rect.left; c <= rect.right; c++) {
        targets.push({ row: r, col: c, text });
        if (isEditable(view, r, c)) editable++;
      }
    }
    return { kind: "fill", text, label: `Pasted into ${editable} cells`, targets };
  }
  const targets: Target[] = [];
  const overflow: Record<string, string>[] = [];
  let lastRow = -1;
  let lastCol = -1;
  let rowsTouched = 0;
  block.forEach((line, k) => {
    const r = active.row + k;
    if (r < view.rows.length) {
      let wrote = false;
      line.forEach((cell, i) => {
        const c = active.col + i;
        if (c >= cols.length) return;
        targets.push({ row: r, col: c, text: cell });
        wrote = true;
        lastRow = Math.max(lastRow, r);
        lastCol = Math.max(lastCol, c);
      });
      if (wrote) rowsTouched++;
    } else {
      const obj: Record<string, string> = {};
      line.forEach((cell, i) => {
        const c = active.col + i;
        if (c < cols.length) obj[cols[c]!.key] = cell;
      });
      if (!isBlankObject(obj)) overflow.push(obj);
    }
  });
  return {
    kind: "block",
    targets,
    label: `Pasted ${cellsText(targets.length)} across ${plural(rowsTouched, "row", "rows")}`,
    end: lastRow >= 0 ? { row: lastRow, col: lastCol } : null,
    overflow,
  };
}

// "{n} new {noun} in that paste. Add it?" with a preview of the first rows.
export function proposalText(objects: readonly Record<string, string>[], noun: SheetNoun, firstKey: string | undefined): string {
  const n = objects.length;
  const preview = objects
    .slice(0, 4)
    .map((o) => (firstKey ? (o[firstKey] ?? "").trim() : "") || "untitled")
    .join(", ");
  const more = n > 4 ? ` and ${n - 4} more` : "";
  return `${n} new ${n === 1 ? noun.one : noun.many} in that paste. Add ${n === 1 ? "it" : "them"}? ${preview}${more}`;
}

export function createdText(result: { created: number; errors: readonly string[] }, noun: SheetNoun): string {
  const base = `Added ${result.created} ${result.created === 1 ? noun.one : noun.many}`;
  return result.errors.length > 0 ? `${base} · ${result.errors.length} not added: ${result.errors[0]}` : base;
}

// Rows ordered by a sort value compared with < and >; equal values keep
// their order, so a second sort on another column keeps ties as they were.
export function sortRows<R>(rows: readonly R[], value: (row: R) => string | number, dir: SortDir): R[] {
  const keyed = rows.map((row, i) => ({ row, i, v: value(row) }));
  const sign = dir === "asc" ? 1 : -1;
  keyed.sort((a, b) => {
    if (a.v < b.v) return -sign;
    if (a.v > b.v) return sign;
    return a.i - b.i;
  });
  return keyed.map((k) => k.row);
}

export interface ModifierKey {
  mark: string;
  isMod: (e: { ctrlKey: boolean; metaKey: boolean }) => boolean;
}

// Cmd on Apple platforms, Ctrl elsewhere.
export function modifierFor(platform: string): ModifierKey {
  const apple = /mac|iphone|ipad|ipod/i.test(platform);
  return apple ? { mark: "⌘", isMod: (e) => e.metaKey } : { mark: "Ctrl+", isMod: (e) => e.ctrlKey };
}

export function keysHint(mod: string, canOpen: boolean): string {
  return `Type to edit · Enter / Tab to save · ${mod}C ${mod}V with Excel · ${mod}D fill down · ${mod}Z undo${canOpen ? ` · ${mod}Enter open` : ""}`;
}

// The suggestions an editor offers for what is typed: at most 8.
export function suggestionsFor(options: readonly string[], typed: string): string[] {
  const low = typed.toLowerCase();
  return options.filter((o) => o.toLowerCase().includes(low) && o !== typed).slice(0, 8);
}

// Where each row stands, by row id. Built on the first question rather than
// on every new list: a list of thousands drawn for the first time (or
// filtered by a keystroke) seldom asks at all.
export interface RowIndex {
  get(id: string): number | undefined;
}

export function lazyRowIndex<R>(rows: readonly R[], rowId: (row: R) => string): RowIndex {
  let index: Map<string, number> | null = null;
  return {
    get(id) {
      if (index === null) {
        index = new Map();
        for (let i = 0; i < rows.length; i++) index.set(rowId(rows[i]!), i);
      }
      return index.get(id);
    },
  };
}
