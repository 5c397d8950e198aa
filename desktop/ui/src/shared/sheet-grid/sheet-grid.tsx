// The shared spreadsheet-like grid. The page supplies rows, columns and a save
// function; the grid moves a cell cursor, edits in place, exchanges blocks with
// spreadsheet programs through the clipboard, and keeps undo history. Only the
// rows in view are in the document, so long lists scroll and sort quickly.
import {
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
} from "react";
import { readClipboardText, writeClipboardText } from "./clipboard";
import {
  cellKey,
  cellsText,
  clampCell,
  createdText,
  currentText,
  inRect,
  isDangerNotice,
  isEditable,
  keysHint,
  keyTarget,
  modifierFor,
  planPaste,
  plural,
  proposalText,
  readOnlyText,
  rectOf,
  selectionSummary,
  stepCell,
  suggestionsFor,
  type Cell,
  type Direction,
  type GridView,
  type Target,
} from "./model";
import type {
  SheetColumn,
  SheetCommitResult,
  SheetCreateResult,
  SheetMenuItem,
  SheetNoun,
  SheetRowChanges,
  SheetSelection,
  SheetSort,
} from "./types";
import { ActiveCellBar, BottomBar, EditorPopup, HeaderRow, ProposalBar, RowMenu } from "./sheet-grid-parts";
import { GridRow, type ColumnLook, type RowEvents } from "./sheet-grid-row";
import { useSheetSaves } from "./use-sheet-saves";
import "./sheet-grid.css";

export interface SheetGridProps<R> {
  rows: readonly R[];
  columns: readonly SheetColumn<R>[];
  rowId: (row: R) => string;
  onCommit?: (batch: SheetRowChanges<R>[]) => Promise<SheetCommitResult[] | void> | SheetCommitResult[] | void;
  onOpenRow?: (row: R) => void;
  rowMenu?: (row: R) => SheetMenuItem[];
  rowMenuTitle?: (row: R) => string;
  onCreateRows?: (objects: Record<string, string>[]) => Promise<SheetCreateResult> | SheetCreateResult;
  createNoun?: SheetNoun;
  sort?: SheetSort | null;
  onSort?: (key: string) => void;
  rowTone?: (row: R) => string | null | undefined;
  rowLock?: (row: R) => string | null | undefined;
  selection?: SheetSelection;
  emptyText?: string;
  // Cells of a footer row, by column key.
  footer?: Partial<Record<string, ReactNode>>;
  onNotice?: (text: string) => void;
  maxHeight?: number;
  label?: string;
}

export const ROW_HEIGHT = 30;
const NUM_WIDTH = 44;
const DRAW_STEP = 200;
const OVERSCAN = 6;
const NOTICE_MS = 4000;
const SECOND_CLICK_MS = 400;

interface Editor {
  row: number;
  col: number;
  text: string;
  initial: string;
  error: string | null;
}

interface Menu {
  x: number;
  y: number;
  row: number;
  col: number;
}

const modifier = modifierFor(typeof navigator === "undefined" ? "" : navigator.platform || "");

function isPrintable(e: KeyboardEvent): boolean {
  return e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey;
}

function useWideWindow(): boolean {
  const [wide, setWide] = useState(() => typeof window !== "undefined" && window.innerWidth >= 1024);
  useEffect(() => {
    const onResize = () => setWide(window.innerWidth >= 1024);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return wide;
}

function tidyMenu(items: SheetMenuItem[]): SheetMenuItem[] {
  const out: SheetMenuItem[] = [];
  for (const item of items) {
    if (item === "separator" && (out.length === 0 || out[out.length - 1] === "separator")) continue;
    out.push(item);
  }
  while (out[out.length - 1] === "separator") out.pop();
  return out;
}

export function SheetGrid<R>(props: SheetGridProps<R>) {
  const { rows, columns, rowId, maxHeight = 560 } = props;
  const noun = props.createNoun ?? { one: "row", many: "rows" };
  const gridId = useId();
  const scrollRef = useRef<HTMLDivElement>(null);
  const editorInputRef = useRef<HTMLInputElement>(null);
  const wide = useWideWindow();

  const [anchor, setAnchor] = useState<Cell>({ row: 0, col: 0 });
  const [active, setActive] = useState<Cell>({ row: 0, col: 0 });
  const [editor, setEditorState] = useState<Editor | null>(null);
  const [highlight, setHighlight] = useState(-1);
  const [drawn, setDrawn] = useState(DRAW_STEP);
  const [notice, setNoticeState] = useState<string | null>(null);
  const [proposal, setProposal] = useState<Record<string, string>[] | null>(null);
  const [adding, setAdding] = useState(false);
  const [menu, setMenu] = useState<Menu | null>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(0);

  // Latest values for handlers that run after an await.
  const propsRef = useRef(props);
  propsRef.current = props;
  const editorRef = useRef<Editor | null>(null);
  const noticeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const dragRef = useRef(false);
  const lastPress = useRef<{ row: number; col: number; at: number } | null>(null);
  const secondAt = useRef(0);
  const followRef = useRef<{ active: string | null; anchor: string | null }>({ active: null, anchor: null });
  const prevRows = useRef(rows);

  const setEditor = useCallback((next: Editor | null) => {
    editorRef.current = next;
    setEditorState(next);
  }, []);

  const setNotice = useCallback((text: string | null) => {
    if (noticeTimer.current) clearTimeout(noticeTimer.current);
    noticeTimer.current = null;
    setNoticeState(text);
    if (text !== null) noticeTimer.current = setTimeout(() => setNoticeState(null), NOTICE_MS);
  }, []);

  useEffect(
    () => () => {
      if (noticeTimer.current) clearTimeout(noticeTimer.current);
    },
    [],
  );

  const viewRef = useRef<GridView<R> | null>(null);
  const rowIndexRef = useRef<ReadonlyMap<string, number>>(new Map());
  const { shown, saving, errors, savingRef, setShown, saveBatch, applyTexts, replay } = useSheetSaves<R>({
    propsRef,
    rowIndexRef,
    viewRef,
    setNotice,
  });

  const view: GridView<R> = useMemo(
    () => ({ rows, columns, rowId, rowLock: props.rowLock, shown: (id, key) => shown.get(cellKey(id, key)) }),
    [rows, columns, rowId, props.rowLock, shown],
  );
  viewRef.current = view;

  const rowIndex = useMemo(() => {
    const m = new Map<string, number>();
    rows.forEach((row, i) => m.set(rowId(row), i));
    return m;
  }, [rows, rowId]);
  rowIndexRef.current = rowIndex;

  const nRows = rows.length;
  const nCols = columns.length;
  const rect = rectOf(anchor, active);

  // Rows change (a new sort or a reload): the cursor follows its rows, and
  // shown values of cells no longer being saved are dropped.
  useLayoutEffect(() => {
    if (prevRows.current === rows) return;
    prevRows.current = rows;
    const find = (id: string | null, fallback: Cell): Cell => {
      const i = id === null ? undefined : rowIndex.get(id);
      const next = clampCell({ row: i ?? fallback.row, col: fallback.col }, Math.max(1, rows.length), Math.max(1, columns.length));
      return next.row === fallback.row && next.col === fallback.col ? fallback : next;
    };
    setActive((a) => find(followRef.current.active, a));
    setAnchor((a) => find(followRef.current.anchor, a));
    setShown((m) => {
      const next = new Map<string, string>();
      for (const [k, v] of m) if (savingRef.current.has(k)) next.set(k, v);
      return next.size === m.size ? m : next;
    });
  }, [rows, rowIndex, columns.length]);

  useEffect(() => {
    followRef.current = {
      active: rows[active.row] === undefined ? null : rowId(rows[active.row]!),
      anchor: rows[anchor.row] === undefined ? null : rowId(rows[anchor.row]!),
    };
  }, [active, anchor, rows, rowId]);

  useLayoutEffect(() => {
    const el = scrollRef.current;
    if (el && el.clientHeight > 0 && el.clientHeight !== viewport) setViewport(el.clientHeight);
  });

  const stickyLefts = useMemo(() => {
    const lefts: (number | null)[] = [];
    let left = NUM_WIDTH;
    for (const col of columns) {
      if (wide && col.frozen) {
        lefts.push(left);
        left += col.width;
      } else lefts.push(null);
    }
    return { lefts, frozenRight: left };
  }, [columns, wide]);

  const focusGrid = useCallback(() => scrollRef.current?.focus({ preventScroll: true }), []);

  // Scrolls a cell into view, uncovering it from under the frozen columns.
  const reveal = useCallback(
    (cell: Cell) => {
      const el = scrollRef.current;
      if (!el) return;
      const height = el.clientHeight || maxHeight;
      const top = cell.row * ROW_HEIGHT;
      let next = el.scrollTop;
      if (top < next) next = top;
      else if (top + 2 * ROW_HEIGHT > next + height) next = top + 2 * ROW_HEIGHT - height + (props.footer ? ROW_HEIGHT : 0);
      if (next !== el.scrollTop) {
        el.scrollTop = next;
        setScrollTop(next);
      }
      let left = NUM_WIDTH;
      for (let c = 0; c < cell.col; c++) left += columns[c]?.width ?? 0;
      const width = columns[cell.col]?.width ?? 0;
      const cover = stickyLefts.lefts[cell.col] === null ? stickyLefts.frozenRight : 0;
      if (left < el.scrollLeft + cover) el.scrollLeft = Math.max(0, left - cover);
      else if (el.clientWidth > 0 && left + width > el.scrollLeft + el.clientWidth) el.scrollLeft = left + width - el.clientWidth;
    },
    [columns, maxHeight, props.footer, stickyLefts],
  );

  const moveTo = useCallback(
    (cell: Cell, extend: boolean) => {
      const n = viewRef.current!.rows.length;
      if (n === 0) return;
      const next = clampCell(cell, n, viewRef.current!.columns.length);
      setDrawn((d) => {
        let out = d;
        while (next.row >= out - 5 && out < n) out += DRAW_STEP;
        return out;
      });
      setActive(next);
      if (!extend) setAnchor(next);
      setMenu(null);
      reveal(next);
    },
    [reveal],
  );

  const startEdit = useCallback(
    (cell: Cell, first?: string) => {
      const v = viewRef.current!;
      if (!isEditable(v, cell.row, cell.col)) return false;
      const text = currentText(v, cell.row, cell.col) ?? "";
      setEditor({ row: cell.row, col: cell.col, text: first ?? text, initial: text, error: null });
      setHighlight(-1);
      setMenu(null);
      return true;
    },
    [setEditor],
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
          setEditor({ ...ed, error: parsed.error });
          return false;
        }
        setEditor(null);
        void saveBatch([{ row, change: { key: col.key, before: ed.initial, after, value: parsed.value } }], true);
      } else {
        setEditor(null);
      }
      if (dir !== "stay") moveTo(stepCell(ed, dir, v.rows.length, v.columns.length), false);
      focusGrid();
      return true;
    },
    [focusGrid, moveTo, saveBatch, setEditor],
  );

  const cancelEdit = useCallback(() => {
    setEditor(null);
    focusGrid();
  }, [focusGrid, setEditor]);

  const openRow = useCallback((r: number) => {
    const p = propsRef.current;
    const row = p.rows[r];
    if (row !== undefined && p.onOpenRow) p.onOpenRow(row);
  }, []);

  const selectionTargets = useCallback((text: string | null, editableOnly: boolean): Target[] => {
    const v = viewRef.current!;
    const out: Target[] = [];
    for (let r = rect.top; r <= rect.bottom; r++) {
      for (let c = rect.left; c <= rect.right; c++) {
        if (editableOnly && !isEditable(v, r, c)) continue;
        out.push({ row: r, col: c, text: text ?? "" });
      }
    }
    return out;
  }, [rect.top, rect.bottom, rect.left, rect.right]);

  const clearSelection = useCallback(() => {
    const targets = selectionTargets("", true);
    if (targets.length > 0) void applyTexts(targets, `Cleared ${cellsText(targets.length)}`);
  }, [applyTexts, selectionTargets]);

  const fillDown = useCallback(() => {
    if (rect.bottom === rect.top) return;
    const v = viewRef.current!;
    const targets: Target[] = [];
    for (let c = rect.left; c <= rect.right; c++) {
      const top = currentText(v, rect.top, c);
      if (top === null) continue;
      for (let r = rect.top + 1; r <= rect.bottom; r++) targets.push({ row: r, col: c, text: top });
    }
    const h = rect.bottom - rect.top;
    void applyTexts(targets, `Filled down ${plural(h, "row", "rows")}`);
  }, [applyTexts, rect.bottom, rect.left, rect.right, rect.top]);

  const selectionText = useCallback((): string => {
    const v = viewRef.current!;
    const out: string[][] = [];
    for (let r = rect.top; r <= rect.bottom; r++) {
      const line: string[] = [];
      for (let c = rect.left; c <= rect.right; c++) line.push(currentText(v, r, c) ?? "");
      out.push(line);
    }
    return writeClipboardText(out);
  }, [rect.bottom, rect.left, rect.right, rect.top]);

  const toggleRows = useCallback(() => {
    const sel = propsRef.current.selection;
    if (!sel) return;
    const v = viewRef.current!;
    const ids: string[] = [];
    for (let r = rect.top; r <= rect.bottom; r++) if (v.rows[r] !== undefined) ids.push(v.rowId(v.rows[r]!));
    const next = new Set(sel.ids);
    const all = ids.every((id) => next.has(id));
    for (const id of ids) {
      if (all) next.delete(id);
      else next.add(id);
    }
    sel.onChange(next);
  }, [rect.bottom, rect.top]);

  const paste = useCallback(
    async (text: string) => {
      const block = readClipboardText(text);
      const v = viewRef.current!;
      const plan = planPaste(v, block, active, rect);
      const canCreate = Boolean(propsRef.current.onCreateRows);
      if (plan.kind === "none") return;
      if (plan.kind === "header") {
        if (plan.objects.length === 0) return;
        if (canCreate) setProposal(plan.objects);
        else setNotice("That paste has a header row, but this sheet cannot add rows");
        return;
      }
      if (plan.kind === "fill") {
        await applyTexts(plan.targets, plan.label);
        return;
      }
      if (plan.targets.length > 0) {
        const end = plan.end ?? active;
        setAnchor(active);
        setActive(end);
        await applyTexts(plan.targets, plan.label);
      }
      if (plan.overflow.length > 0) {
        if (canCreate) setProposal(plan.overflow);
        else setNotice(`${plural(plan.overflow.length, "pasted row", "pasted rows")} did not fit and were left out`);
      }
    },
    [active, applyTexts, rect, setNotice],
  );

  const addProposal = useCallback(async () => {
    const create = propsRef.current.onCreateRows;
    if (!proposal || !create) return;
    setAdding(true);
    try {
      const result = await create(proposal);
      const text = createdText(result, noun);
      setNotice(text);
      propsRef.current.onNotice?.(text);
      setProposal(null);
    } catch (e) {
      const text = createdText({ created: 0, errors: [e instanceof Error ? e.message : String(e)] }, noun);
      setNotice(text);
      propsRef.current.onNotice?.(text);
    } finally {
      setAdding(false);
    }
  }, [noun, proposal, setNotice]);

  const onGridKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.target !== e.currentTarget) return;
    const ed = editorRef.current;
    if (ed) {
      if (isPrintable(e)) {
        e.preventDefault();
        setEditor({ ...ed, text: ed.text + e.key, error: null });
      }
      return;
    }
    if (nRows === 0 || nCols === 0) return;
    const mod = modifier.isMod(e);
    const key = e.key;
    const lower = key.toLowerCase();
    if (mod && !e.altKey && ["a", "z", "y", "d"].includes(lower)) {
      e.preventDefault();
      if (lower === "a") {
        const last = { row: nRows - 1, col: nCols - 1 };
        setAnchor(last);
        setActive({ row: 0, col: 0 });
        reveal({ row: 0, col: 0 });
      } else if (lower === "z") void replay(!e.shiftKey);
      else if (lower === "y") void replay(false);
      else fillDown();
      return;
    }
    const target = keyTarget(key, mod, e.shiftKey, active, nRows, nCols);
    // Tab on the last cell leaves the grid.
    if (target && key === "Tab" && target.row === active.row && target.col === active.col) return;
    if (target) {
      e.preventDefault();
      moveTo(target, e.shiftKey && key !== "Tab");
      return;
    }
    switch (key) {
      case "Enter":
        e.preventDefault();
        if (mod) {
          if (props.onOpenRow) openRow(active.row);
        } else if (e.shiftKey) moveTo({ row: active.row - 1, col: active.col }, false);
        else if (!startEdit(active)) moveTo({ row: active.row + 1, col: active.col }, false);
        return;
      case "F2":
        e.preventDefault();
        startEdit(active);
        return;
      case "Delete":
      case "Backspace":
        e.preventDefault();
        clearSelection();
        return;
      case "Escape":
        setAnchor(active);
        setProposal(null);
        setMenu(null);
        return;
    }
    if (key === " " && props.selection) {
      e.preventDefault();
      toggleRows();
      return;
    }
    if (isPrintable(e)) {
      e.preventDefault();
      if (!startEdit(active, key)) setNotice(readOnlyText(view, active.row, active.col));
    }
  };

  const onEditorKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    const ed = editorRef.current;
    if (!ed) return;
    const suggestions = editorSuggestions(ed);
    if (e.key === "Enter") {
      e.preventDefault();
      if (highlight >= 0 && suggestions[highlight] !== undefined) {
        setEditor({ ...ed, text: suggestions[highlight]!, error: null });
        setHighlight(-1);
      } else finishEdit(e.shiftKey ? "up" : "down");
    } else if (e.key === "Tab") {
      e.preventDefault();
      finishEdit(e.shiftKey ? "left" : "right");
    } else if (e.key === "Escape") {
      e.preventDefault();
      cancelEdit();
    } else if (e.key === "ArrowDown" && suggestions.length > 0) {
      e.preventDefault();
      setHighlight((h) => (h + 1 >= suggestions.length ? -1 : h + 1));
    } else if (e.key === "ArrowUp" && suggestions.length > 0) {
      e.preventDefault();
      setHighlight((h) => (h < 0 ? suggestions.length - 1 : h - 1));
    }
  };

  const editorSuggestions = (ed: Editor): string[] => {
    const row = rows[ed.row];
    const col = columns[ed.col];
    if (row === undefined || !col?.options) return [];
    return suggestionsFor(col.options(row), ed.text);
  };

  // Leaving the editor for somewhere outside the grid saves in place.
  const onEditorBlur = (e: FocusEvent<HTMLInputElement>) => {
    const next = e.relatedTarget as Node | null;
    const root = scrollRef.current?.parentElement;
    if (!editorRef.current || (next && root?.contains(next))) return;
    const ed = editorRef.current;
    if (!finishEdit("stay")) {
      const col = columns[ed.col];
      const row = rows[ed.row];
      const parsed = col?.parse && row !== undefined ? col.parse(ed.text.trim(), row) : null;
      const reason = parsed && !parsed.ok ? parsed.error : "that entry";
      setEditor(null);
      setNotice(`Not saved — ${reason}. The cell was left as it was.`);
    }
  };

  const onCopy = (e: ClipboardEvent) => {
    if (editorRef.current || nRows === 0 || !e.clipboardData) return;
    e.preventDefault();
    e.clipboardData.setData("text/plain", selectionText());
    setNotice(`Copied ${cellsText((rect.bottom - rect.top + 1) * (rect.right - rect.left + 1))}`);
  };

  const onCut = (e: ClipboardEvent) => {
    if (editorRef.current || nRows === 0) return;
    onCopy(e);
    clearSelection();
  };

  const onPaste = (e: ClipboardEvent) => {
    if (editorRef.current || !e.clipboardData) return;
    e.preventDefault();
    const text = e.clipboardData.getData("text/plain");
    if (text) void paste(text);
  };

  // Clipboard events go to the selection's element, or to the body when
  // there is no selection, so they are caught on the document while the grid
  // has the focus. WebKit offers copy and paste on content that is not
  // editable only when the "before" event is cancelled.
  const clipboard = useRef({ onCopy, onCut, onPaste });
  clipboard.current = { onCopy, onCut, onPaste };
  useEffect(() => {
    const focused = () => document.activeElement !== null && document.activeElement === scrollRef.current;
    const before = (e: Event) => {
      if (focused() && !editorRef.current) e.preventDefault();
    };
    const on = (kind: "onCopy" | "onCut" | "onPaste") => (e: Event) => {
      if (focused()) clipboard.current[kind](e as ClipboardEvent);
    };
    const copy = on("onCopy");
    const cut = on("onCut");
    const pasteEvent = on("onPaste");
    const pairs: [string, (e: Event) => void][] = [
      ["beforecopy", before],
      ["beforecut", before],
      ["beforepaste", before],
      ["copy", copy],
      ["cut", cut],
      ["paste", pasteEvent],
    ];
    for (const [name, fn] of pairs) document.addEventListener(name, fn);
    return () => {
      for (const [name, fn] of pairs) document.removeEventListener(name, fn);
    };
  }, []);

  const pressCell = (e: MouseEvent, r: number, c: number) => {
    if (e.button !== 0) return;
    if (editorRef.current) {
      const ed = editorRef.current;
      if (ed.row === r && ed.col === c) return;
      if (!finishEdit("stay")) {
        e.preventDefault();
        editorInputRef.current?.focus();
        return;
      }
    }
    e.preventDefault();
    focusGrid();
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

  // A second click edits the cell, or opens the row of a read-only one.
  const secondClick = (r: number, c: number) => {
    secondAt.current = Date.now();
    if (!startEdit({ row: r, col: c }) && props.onOpenRow) openRow(r);
  };

  const enterCell = (r: number, c: number) => {
    if (dragRef.current) moveTo({ row: r, col: c }, true);
  };

  useEffect(() => {
    const up = () => {
      dragRef.current = false;
    };
    document.addEventListener("mouseup", up);
    return () => document.removeEventListener("mouseup", up);
  }, []);

  useEffect(() => {
    if (!menu) return;
    const close = (e: Event) => {
      if (!(e.target instanceof Node) || !document.getElementById(`${gridId}-menu`)?.contains(e.target)) setMenu(null);
    };
    document.addEventListener("mousedown", close);
    return () => document.removeEventListener("mousedown", close);
  }, [menu, gridId]);

  const openMenu = (e: MouseEvent, r: number, c: number) => {
    e.preventDefault();
    if (!inRect(rect, r, c)) {
      setAnchor({ row: r, col: c });
      setActive({ row: r, col: c });
    }
    setMenu({ x: e.clientX, y: e.clientY, row: r, col: c });
  };

  const menuItems = (m: Menu): SheetMenuItem[] => {
    const row = rows[m.row];
    const col = columns[m.col];
    if (row === undefined || !col) return [];
    const items: SheetMenuItem[] = [];
    if (props.onOpenRow) items.push({ label: "Open", hint: `${modifier.mark}Enter`, onSelect: () => openRow(m.row) });
    items.push(...(props.rowMenu?.(row) ?? []));
    items.push("separator");
    if (isEditable(view, m.row, m.col)) items.push({ label: `Edit "${col.label}"`, hint: "Enter", onSelect: () => startEdit({ row: m.row, col: m.col }) });
    items.push({
      label: "Copy cell",
      hint: `${modifier.mark}C`,
      onSelect: () => void navigator.clipboard?.writeText(currentText(view, m.row, m.col) ?? ""),
    });
    items.push({
      label: "Copy row",
      onSelect: () => void navigator.clipboard?.writeText(columns.map((_, ci) => currentText(view, m.row, ci) ?? "").join("\t")),
    });
    return tidyMenu(items);
  };

  const onScroll = () => {
    const el = scrollRef.current;
    if (!el) return;
    setScrollTop(el.scrollTop);
    if (el.scrollHeight - el.scrollTop - el.clientHeight < 400 && drawn < nRows) setDrawn((d) => d + DRAW_STEP);
  };

  // Only the rows in view (and a few around them) are in the document.
  const drawnCount = Math.min(drawn, nRows);
  const height = viewport || maxHeight;
  const first = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(drawnCount, Math.ceil((scrollTop + height) / ROW_HEIGHT) + OVERSCAN);

  const activeRow = rows[active.row];
  const activeCol = columns[active.col];
  const activeErr = activeRow !== undefined && activeCol ? errors.get(cellKey(rowId(activeRow), activeCol.key)) : undefined;
  const activeText = currentText(view, active.row, active.col);
  const activeEditable = isEditable(view, active.row, active.col);
  const lockText = activeRow === undefined ? null : props.rowLock?.(activeRow);
  const summary = selectionSummary(view, rect);
  const allSelected = props.selection ? nRows > 0 && rows.every((row) => props.selection!.ids.has(rowId(row))) : false;
  const anySelected = props.selection ? props.selection.ids.size > 0 : false;

  const looks: ColumnLook[] = useMemo(
    () =>
      columns.map((col, c) => {
        const left = stickyLefts.lefts[c];
        let className = "sg-cell";
        if (col.align === "right") className += " sg-right";
        if (col.align === "center") className += " sg-center";
        if (left !== null && left !== undefined) className += " sg-sticky";
        return { className, style: left !== null && left !== undefined ? { width: col.width, left } : { width: col.width } };
      }),
    [columns, stickyLefts],
  );

  // Row handlers read the latest state through this ref, so the object
  // handed to the rows keeps one identity and memoised rows stay put.
  const latest = useRef({ pressCell, enterCell, secondClick, openMenu, openRow, moveTo, onEditorKeyDown, onEditorBlur });
  latest.current = { pressCell, enterCell, secondClick, openMenu, openRow, moveTo, onEditorKeyDown, onEditorBlur };
  const events: RowEvents = useMemo(
    () => ({
      press: (e, r, c) => latest.current.pressCell(e, r, c),
      enter: (r, c) => latest.current.enterCell(r, c),
      doubleClick: (r, c) => {
        // A slow double click that the press timing did not catch.
        if (!editorRef.current && Date.now() - secondAt.current > 1000) latest.current.secondClick(r, c);
      },
      menu: (e, r, c) => latest.current.openMenu(e, r, c),
      pressNumber: (e, r) => {
        if ((e.target as HTMLElement).tagName === "INPUT") return;
        e.preventDefault();
        if (propsRef.current.onOpenRow) latest.current.openRow(r);
        else latest.current.moveTo({ row: r, col: 0 }, false);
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
        if (!editorRef.current) return;
        setEditor({ ...editorRef.current, text, error: null });
        setHighlight(-1);
      },
      editorKeyDown: (e) => latest.current.onEditorKeyDown(e),
      editorBlur: (e) => latest.current.onEditorBlur(e),
      editorRef: (el) => {
        editorInputRef.current = el;
      },
    }),
    [setEditor],
  );

  const multi = anchor.row !== active.row || anchor.col !== active.col;
  const bodyRows: ReactNode[] = [];
  for (let r = first; r < last; r++) {
    const row = rows[r]!;
    const id = rowId(row);
    const inSel = r >= rect.top && r <= rect.bottom;
    const isActiveRow = r === active.row;
    bodyRows.push(
      <GridRow<R>
        key={r}
        gridId={gridId}
        r={r}
        row={row}
        id={id}
        columns={columns}
        looks={looks}
        tone={props.rowTone?.(row)}
        locked={Boolean(props.rowLock?.(row))}
        selLeft={inSel ? rect.left : -1}
        selRight={inSel ? rect.right : -2}
        multi={multi}
        activeCol={isActiveRow ? active.col : -1}
        editor={editor && editor.row === r ? editor : null}
        shown={shown}
        saving={saving}
        errors={errors}
        numberTitle={props.onOpenRow ? `Open (${modifier.mark}Enter)` : undefined}
        check={props.selection && (anySelected || isActiveRow) ? props.selection.ids.has(id) : null}
        events={events}
      />,
    );
  }

  const editorBox = editor ? document.getElementById(`${gridId}-${editor.row}-${editor.col}`)?.getBoundingClientRect() : null;
  const suggestions = editor ? editorSuggestions(editor) : [];
  const bottomText = notice ?? summary ?? `${plural(nRows, "row", "rows")}${drawnCount < nRows ? ` · ${drawnCount} shown` : ""}`;

  const barText =
    activeRow === undefined || !activeCol
      ? ""
      : activeErr
        ? `Not saved: ${activeErr}`
        : editor
          ? editor.text
          : activeText === null
            ? "Does not apply to this row"
            : activeText;

  return (
    <div className="sg">
      <ActiveCellBar
        name={activeRow !== undefined && activeCol ? `${activeCol.label} · ${active.row + 1}` : null}
        text={barText}
        isError={Boolean(activeErr)}
        editing={editor !== null}
        editable={activeEditable}
        canOpen={Boolean(props.onOpenRow)}
        lockText={lockText}
        onSave={() => finishEdit("stay")}
        onCancel={cancelEdit}
        onEdit={() => startEdit(active)}
        onOpen={() => openRow(active.row)}
      />
      <div
        ref={scrollRef}
        className="sg-scroll"
        role="grid"
        aria-label={props.label}
        aria-rowcount={nRows + 1}
        aria-colcount={nCols + 1}
        aria-multiselectable
        aria-activedescendant={nRows > 0 && active.row >= first && active.row < last ? `${gridId}-${active.row}-${active.col}` : undefined}
        tabIndex={0}
        style={{ maxHeight }}
        onKeyDown={onGridKeyDown}
        onScroll={onScroll}
      >
        <HeaderRow
          columns={columns}
          looks={looks}
          sort={props.sort}
          onSort={props.onSort}
          allSelected={props.selection ? allSelected : null}
          onSelectAll={() => props.selection?.onChange(allSelected ? new Set() : new Set(rows.map(rowId)))}
        />
        {nRows === 0 ? (
          <div className="sg-empty" role="row">
            <div role="gridcell">{props.emptyText ?? "Nothing to show."}</div>
          </div>
        ) : (
          <div className="sg-body" role="rowgroup" style={{ height: drawnCount * ROW_HEIGHT, position: "relative" }}>
            <div style={{ height: first * ROW_HEIGHT }} />
            {bodyRows}
          </div>
        )}
        {props.footer && nRows > 0 ? (
          <div role="row" className="sg-row sg-foot">
            <div className="sg-cell sg-num sg-sticky" style={{ left: 0 }} />
            {columns.map((col, c) => (
              <div key={col.key} role="gridcell" className={looks[c]!.className} style={looks[c]!.style}>
                {props.footer?.[col.key] ?? ""}
              </div>
            ))}
          </div>
        ) : null}
      </div>
      {editor && editorBox ? (
        <EditorPopup
          box={editorBox}
          error={editor.error}
          suggestions={suggestions}
          highlight={highlight}
          onPick={(text) => {
            setEditor({ ...editor, text, error: null });
            setHighlight(-1);
          }}
        />
      ) : null}
      {menu ? (
        <RowMenu
          id={`${gridId}-menu`}
          x={menu.x}
          y={menu.y}
          title={props.rowMenuTitle && rows[menu.row] !== undefined ? props.rowMenuTitle(rows[menu.row]!) : null}
          items={menuItems(menu)}
          onClose={() => setMenu(null)}
        />
      ) : null}
      {proposal ? (
        <ProposalBar
          text={proposalText(proposal, noun, columns[0]?.key)}
          count={proposal.length}
          adding={adding}
          onAdd={() => void addProposal()}
          onDiscard={() => setProposal(null)}
        />
      ) : null}
      <BottomBar text={bottomText} danger={Boolean(notice && isDangerNotice(notice))} keys={keysHint(modifier.mark, Boolean(props.onOpenRow))} />
    </div>
  );
}
