// The handlers every drawn row shares: presses, drags and second clicks on
// cells, the row number, the row's tick box, the right click and the editor.
import { useLayoutEffect, useMemo, useRef, type FocusEvent, type KeyboardEvent, type MouseEvent, type RefObject } from "react";
import type { Cell, Direction } from "./model";
import type { RowEvents } from "./sheet-grid-row";
import type { Editor, GridAction } from "./sheet-grid-state";
import type { SheetSelection } from "./types";
import { useDragEnd } from "./use-grid-document";

const SECOND_CLICK_MS = 400;

export interface RowEventContext<R> {
  send: (a: GridAction<R>) => void;
  editorRef: RefObject<Editor | null>;
  editorInputRef: RefObject<HTMLInputElement | null>;
  // The grid's latest props, read when a row's number or tick box is pressed.
  propsRef: RefObject<{ onOpenRow?: (row: R) => void; selection?: SheetSelection }>;
  canOpen: boolean;
  focusGrid: () => void;
  moveTo: (cell: Cell, extend: boolean) => void;
  openRow: (row: number) => void;
  startEdit: (cell: Cell) => boolean;
  finishEdit: (dir: Direction) => boolean;
  onEditorKeyDown: (e: KeyboardEvent<HTMLInputElement>) => void;
  onEditorBlur: (e: FocusEvent<HTMLInputElement>) => void;
}

export function useRowEvents<R>(x: RowEventContext<R>): RowEvents {
  const { send, editorRef, editorInputRef, propsRef, moveTo } = x;
  const dragRef = useRef(false);
  const lastPress = useRef<{ row: number; col: number; at: number } | null>(null);
  const secondAt = useRef(0);

  // A second click edits the cell, or opens the row of a read-only one.
  const secondClick = (r: number, c: number) => {
    secondAt.current = Date.now();
    if (!x.startEdit({ row: r, col: c }) && x.canOpen) x.openRow(r);
  };

  const pressCell = (e: MouseEvent, r: number, c: number) => {
    if (e.button !== 0) return;
    if (editorRef.current) {
      const ed = editorRef.current;
      if (ed.row === r && ed.col === c) return;
      if (!x.finishEdit("stay")) {
        e.preventDefault();
        editorInputRef.current?.focus();
        return;
      }
    }
    e.preventDefault();
    x.focusGrid();
    const now = Date.now();
    const last = lastPress.current;
    if (!e.shiftKey && last && last.row === r && last.col === c && now - last.at <= SECOND_CLICK_MS) {
      lastPress.current = null;
      secondClick(r, c);
      return;
    }
    lastPress.current = { row: r, col: c, at: now };
    moveTo({ row: r, col: c }, e.shiftKey);
    dragRef.current = true;
  };

  const enterCell = (r: number, c: number) => {
    if (dragRef.current) moveTo({ row: r, col: c }, true);
  };

  useDragEnd(dragRef);

  const openMenu = (e: MouseEvent, r: number, c: number) => {
    e.preventDefault();
    send({ type: "openMenu", menu: { x: e.clientX, y: e.clientY, row: r, col: c } });
  };

  // Row handlers read the latest state through this ref, so the object
  // handed to the rows keeps one identity and memoised rows stay put.
  const handlers = { pressCell, enterCell, secondClick, openMenu, openRow: x.openRow, moveTo, onEditorKeyDown: x.onEditorKeyDown, onEditorBlur: x.onEditorBlur };
  const latest = useRef<typeof handlers | null>(null);
  useLayoutEffect(() => {
    latest.current = handlers;
  });
  return useMemo(
    () => ({
      press: (e, r, c) => latest.current!.pressCell(e, r, c),
      enter: (r, c) => latest.current!.enterCell(r, c),
      doubleClick: (r, c) => {
        // A slow double click that the press timing did not catch.
        if (!editorRef.current && Date.now() - secondAt.current > 1000) latest.current!.secondClick(r, c);
      },
      menu: (e, r, c) => latest.current!.openMenu(e, r, c),
      pressNumber: (e, r) => {
        if ((e.target as HTMLElement).tagName === "INPUT") return;
        e.preventDefault();
        if (propsRef.current.onOpenRow) latest.current!.openRow(r);
        else latest.current!.moveTo({ row: r, col: 0 }, false);
      },
      toggle: (id) => {
        const sel = propsRef.current.selection;
        if (!sel) return;
        const next = new Set(sel.ids);
        if (next.has(id)) next.delete(id);
        else next.add(id);
        sel.onChange(next);
      },
      editorChange: (text) => {
        if (editorRef.current) send({ type: "text", text });
      },
      editorKeyDown: (e) => latest.current!.onEditorKeyDown(e),
      editorBlur: (e) => latest.current!.onEditorBlur(e),
      editorRef: (el) => {
        editorInputRef.current = el;
      },
    }),
    [editorInputRef, editorRef, propsRef, send],
  );
}
