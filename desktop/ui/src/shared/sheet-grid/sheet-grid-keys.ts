// The grid's keys while the grid itself (not the cell editor) has the focus.
import type { KeyboardEvent } from "react";
import { keyTarget, readOnlyText, type Cell, type GridView } from "./model";
import type { Editor, GridAction } from "./sheet-grid-state";

export interface GridKeyContext<R> {
  // The editor as of the last action.
  editor: () => Editor | null;
  rows: number;
  cols: number;
  active: Cell;
  view: GridView<R>;
  canOpen: boolean;
  canSelect: boolean;
  isMod: (e: KeyboardEvent) => boolean;
  send: (a: GridAction<R>) => void;
  reveal: (cell: Cell) => void;
  replay: (undo: boolean) => Promise<void>;
  moveTo: (cell: Cell, extend: boolean) => void;
  openRow: (row: number) => void;
  startEdit: (cell: Cell, first?: string) => boolean;
  setNotice: (text: string | null) => void;
  fillDown: () => void;
  clearSelection: () => void;
  toggleRows: () => void;
}

export function isPrintable(e: KeyboardEvent): boolean {
  return e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey;
}

export function onGridKey<R>(e: KeyboardEvent<HTMLDivElement>, k: GridKeyContext<R>): void {
  if (e.target !== e.currentTarget) return;
  const ed = k.editor();
  if (ed) {
    if (isPrintable(e)) {
      e.preventDefault();
      k.send({ type: "text", text: ed.text + e.key, keepHighlight: true });
    }
    return;
  }
  const { rows, cols, active } = k;
  if (rows === 0 || cols === 0) return;
  const mod = k.isMod(e);
  const key = e.key;
  const lower = key.toLowerCase();
  if (mod && !e.altKey && ["a", "z", "y", "d"].includes(lower)) {
    e.preventDefault();
    if (lower === "a") {
      k.send({ type: "select", anchor: { row: rows - 1, col: cols - 1 }, active: { row: 0, col: 0 } });
      k.reveal({ row: 0, col: 0 });
    } else if (lower === "z") void k.replay(!e.shiftKey);
    else if (lower === "y") void k.replay(false);
    else k.fillDown();
    return;
  }
  const target = keyTarget(key, mod, e.shiftKey, active, rows, cols);
  // Tab on the last cell leaves the grid.
  if (target && key === "Tab" && target.row === active.row && target.col === active.col) return;
  if (target) {
    e.preventDefault();
    k.moveTo(target, e.shiftKey && key !== "Tab");
    return;
  }
  switch (key) {
    case "Enter":
      e.preventDefault();
      if (mod) {
        if (k.canOpen) k.openRow(active.row);
      } else if (e.shiftKey) k.moveTo({ row: active.row - 1, col: active.col }, false);
      else if (!k.startEdit(active)) k.moveTo({ row: active.row + 1, col: active.col }, false);
      return;
    case "F2":
      e.preventDefault();
      k.startEdit(active);
      return;
    case "Delete":
    case "Backspace":
      e.preventDefault();
      k.clearSelection();
      return;
    case "Escape":
      k.send({ type: "escape" });
      return;
  }
  if (key === " " && k.canSelect) {
    e.preventDefault();
    k.toggleRows();
    return;
  }
  if (isPrintable(e)) {
    e.preventDefault();
    if (!k.startEdit(active, key)) k.setNotice(readOnlyText(k.view, active.row, active.col));
  }
}
