// The sheet grid's cell editor: opening it on a cell, its keys, and closing it
// with a save, a refusal of text that does not read, or a cancel.
import { useCallback, type FocusEvent, type KeyboardEvent, type RefObject } from "react";
import { currentText, isEditable, stepCell, suggestionsFor, type Cell, type Direction, type GridView, type PreparedChange } from "./model";
import type { Editor, GridAction } from "./sheet-grid-state";
import type { SheetColumn } from "./types";

export interface EditorContext<R> {
  rows: readonly R[];
  columns: readonly SheetColumn<R>[];
  highlight: number;
  send: (a: GridAction<R>) => void;
  // The editor as of the last action, for handlers that run before a render.
  editorRef: RefObject<Editor | null>;
  viewRef: RefObject<GridView<R> | null>;
  scrollRef: RefObject<HTMLDivElement | null>;
  saveBatch: (items: PreparedChange<R>[], record: boolean) => Promise<number>;
  moveTo: (cell: Cell, extend: boolean) => void;
  focusGrid: () => void;
  setNotice: (text: string | null) => void;
}

export function useGridEditor<R>(x: EditorContext<R>) {
  const { send, editorRef, viewRef, saveBatch, moveTo, focusGrid } = x;

  const startEdit = useCallback(
    (cell: Cell, first?: string) => {
      const v = viewRef.current!;
      if (!isEditable(v, cell.row, cell.col)) return false;
      const text = currentText(v, cell.row, cell.col) ?? "";
      send({ type: "edit", at: cell, text: first ?? text, initial: text });
      return true;
    },
    [send, viewRef],
  );

  // Closes the editor, saving a changed text; false when it does not read.
  const finishEdit = useCallback(
    (dir: Direction): boolean => {
      const ed = editorRef.current;
      if (!ed) return true;
      const v = viewRef.current!;
      const row = v.rows[ed.row];
      const col = v.columns[ed.col];
      if (ed.text !== ed.initial && row !== undefined && col?.parse) {
        const after = ed.text.trim();
        const parsed = col.parse(after, row);
        if (!parsed.ok) {
          send({ type: "invalid", error: parsed.error });
          return false;
        }
        send({ type: "closeEditor" });
        void saveBatch([{ row, change: { key: col.key, before: ed.initial, after, value: parsed.value } }], true);
      } else {
        send({ type: "closeEditor" });
      }
      if (dir !== "stay") moveTo(stepCell(ed, dir, v.rows.length, v.columns.length), false);
      focusGrid();
      return true;
    },
    [editorRef, focusGrid, moveTo, saveBatch, send, viewRef],
  );

  const cancelEdit = useCallback(() => {
    send({ type: "closeEditor" });
    focusGrid();
  }, [focusGrid, send]);

  const suggestions = (ed: Editor): string[] => {
    const row = x.rows[ed.row];
    const col = x.columns[ed.col];
    if (row === undefined || !col?.options) return [];
    return suggestionsFor(col.options(row), ed.text);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    const ed = editorRef.current;
    if (!ed) return;
    const options = suggestions(ed);
    if (e.key === "Enter") {
      e.preventDefault();
      if (x.highlight >= 0 && options[x.highlight] !== undefined) send({ type: "text", text: options[x.highlight]! });
      else finishEdit(e.shiftKey ? "up" : "down");
    } else if (e.key === "Tab") {
      e.preventDefault();
      finishEdit(e.shiftKey ? "left" : "right");
    } else if (e.key === "Escape") {
      e.preventDefault();
      cancelEdit();
    } else if (e.key === "ArrowDown" && options.length > 0) {
      e.preventDefault();
      send({ type: "highlight", step: 1, count: options.length });
    } else if (e.key === "ArrowUp" && options.length > 0) {
      e.preventDefault();
      send({ type: "highlight", step: -1, count: options.length });
    }
  };

  // Leaving the editor for somewhere outside the grid saves in place.
  const onBlur = (e: FocusEvent<HTMLInputElement>) => {
    const next = e.relatedTarget as Node | null;
    const root = x.scrollRef.current?.parentElement;
    if (!editorRef.current || (next && root?.contains(next))) return;
    const ed = editorRef.current;
    if (!finishEdit("stay")) {
      const col = x.columns[ed.col];
      const row = x.rows[ed.row];
      const parsed = col?.parse && row !== undefined ? col.parse(ed.text.trim(), row) : null;
      const reason = parsed && !parsed.ok ? parsed.error : "that entry";
      send({ type: "closeEditor" });
      x.setNotice(`Not saved — ${reason}. The cell was left as it was.`);
    }
  };

  return { startEdit, finishEdit, cancelEdit, suggestions, onKeyDown, onBlur };
}
