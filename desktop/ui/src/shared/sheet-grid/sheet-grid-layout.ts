// The sheet grid's geometry: one fixed row height, the frozen columns' offsets,
// which rows and columns are in the document and where to scroll to show a cell.
import type { CSSProperties } from "react";
import type { Cell } from "./model";
import type { SheetColumn } from "./types";

export const ROW_HEIGHT = 30;
export const NUM_WIDTH = 44;
const OVERSCAN = 6;
// Pixels either side of the view whose columns are drawn too.
const COLUMN_OVERSCAN = 240;

export interface ColumnLook {
  className: string;
  style: CSSProperties;
}

export interface StickyLefts {
  // Each column's left offset when frozen, else null.
  lefts: (number | null)[];
  // Where the frozen columns end.
  frozenRight: number;
}

// Columns freeze only in a wide window.
export function stickyLefts<R>(columns: readonly SheetColumn<R>[], wide: boolean): StickyLefts {
  const lefts: (number | null)[] = [];
  let left = NUM_WIDTH;
  for (const col of columns) {
    if (wide && col.frozen) {
      lefts.push(left);
      left += col.width;
    } else lefts.push(null);
  }
  return { lefts, frozenRight: left };
}

export function columnLooks<R>(columns: readonly SheetColumn<R>[], sticky: StickyLefts): ColumnLook[] {
  return columns.map((col, c) => {
    const left = sticky.lefts[c];
    let className = "sg-cell";
    if (col.align === "right") className += " sg-right";
    if (col.align === "center") className += " sg-center";
    if (left !== null && left !== undefined) className += " sg-sticky";
    return { className, style: left !== null && left !== undefined ? { width: col.width, left } : { width: col.width } };
  });
}

export interface RowWindow {
  drawnCount: number;
  // The rows in the document: first up to (not including) last.
  first: number;
  last: number;
}

// Only the rows in view (and a few around them) are in the document.
export function rowWindow(scrollTop: number, height: number, drawn: number, count: number): RowWindow {
  const drawnCount = Math.min(drawn, count);
  const first = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(drawnCount, Math.ceil((scrollTop + height) / ROW_HEIGHT) + OVERSCAN);
  return { drawnCount, first, last };
}

export interface ColumnSpan {
  // The unfrozen columns in the document: first up to (not including) last.
  first: number;
  last: number;
}

// Only the columns in view (and a margin around them) are in the document;
// `width` Infinity draws them all (no layout to measure, as under test).
export function columnSpan<R>(columns: readonly SheetColumn<R>[], scrollLeft: number, width: number): ColumnSpan {
  if (width === Infinity) return { first: 0, last: columns.length };
  const from = scrollLeft - COLUMN_OVERSCAN;
  const to = scrollLeft + width + COLUMN_OVERSCAN;
  let first = columns.length;
  let last = 0;
  let x = NUM_WIDTH;
  for (let c = 0; c < columns.length; c++) {
    const w = columns[c]!.width;
    if (x + w > from && x < to) {
      first = Math.min(first, c);
      last = c + 1;
    }
    x += w;
  }
  return first < last ? { first, last } : { first: 0, last: 0 };
}

export interface DrawnColumn {
  c: number;
  look: ColumnLook;
}

// The cells a row draws: the span, the frozen columns and `keep` (the active
// cell's column, -1 for none). A drawn cell after left-out columns takes their
// width as its left margin, the last one the rest as its right margin, so the
// rows keep their full width.
export function drawnColumns<R>(
  columns: readonly SheetColumn<R>[],
  looks: readonly ColumnLook[],
  sticky: StickyLefts,
  span: ColumnSpan,
  keep: number,
): DrawnColumn[] {
  const out: DrawnColumn[] = [];
  let gap = 0;
  for (let c = 0; c < columns.length; c++) {
    const draw = (c >= span.first && c < span.last) || c === keep || sticky.lefts[c] !== null;
    if (!draw) {
      gap += columns[c]!.width;
      continue;
    }
    const look = looks[c]!;
    out.push({ c, look: gap > 0 ? { className: look.className, style: { ...look.style, marginLeft: gap } } : look });
    gap = 0;
  }
  const tail = out[out.length - 1];
  if (tail && gap > 0) tail.look = { className: tail.look.className, style: { ...tail.look.style, marginRight: gap } };
  return out;
}

export interface ScrollBox {
  scrollTop: number;
  scrollLeft: number;
  clientHeight: number;
  clientWidth: number;
}

// The scroll position that shows a cell, uncovering it from under the
// frozen columns; `height` is the view's height, `footer` whether a footer
// row covers the bottom.
export function revealScroll<R>(
  box: ScrollBox,
  cell: Cell,
  columns: readonly SheetColumn<R>[],
  sticky: StickyLefts,
  height: number,
  footer: boolean,
): { top: number; left: number } {
  const rowTop = cell.row * ROW_HEIGHT;
  let top = box.scrollTop;
  if (rowTop < top) top = rowTop;
  else if (rowTop + 2 * ROW_HEIGHT > top + height) top = rowTop + 2 * ROW_HEIGHT - height + (footer ? ROW_HEIGHT : 0);
  let left = NUM_WIDTH;
  for (let c = 0; c < cell.col; c++) left += columns[c]?.width ?? 0;
  const width = columns[cell.col]?.width ?? 0;
  const cover = sticky.lefts[cell.col] === null ? sticky.frozenRight : 0;
  let scrollLeft = box.scrollLeft;
  if (left < box.scrollLeft + cover) scrollLeft = Math.max(0, left - cover);
  else if (box.clientWidth > 0 && left + width > box.scrollLeft + box.clientWidth) scrollLeft = left + width - box.clientWidth;
  return { top, left: scrollLeft };
}
