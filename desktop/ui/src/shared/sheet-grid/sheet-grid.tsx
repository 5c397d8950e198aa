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
  useReducer,
  useRef,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import {
  cellKey,
  clampCell,
  currentText,
  isDangerNotice,
  isEditable,
  keysHint,
  lazyRowIndex,
  modifierFor,
  plural,
  proposalText,
  rectOf,
  selectionSummary,
  type Cell,
  type GridView,
  type RowIndex,
} from "./model";
import type { SheetColumn, SheetCommitResult, SheetCreateResult, SheetMenuItem, SheetNoun, SheetRowChanges, SheetSelection, SheetSort } from "./types";
import { ActiveCellBar, BottomBar, EditorPopup, HeaderRow, ProposalBar, RowMenu } from "./sheet-grid-parts";
import { GridBody } from "./sheet-grid-body";
import { columnLooks, columnSpan, drawnColumns, revealScroll, rowWindow, stickyLefts } from "./sheet-grid-layout";
import { activeCellText, editorAfter, gridReducer, initialGridState, type Editor, type GridAction } from "./sheet-grid-state";
import { useGridCommands } from "./use-grid-commands";
import { onGridKey } from "./sheet-grid-keys";
import { useDocumentClipboard, useMenuDismiss } from "./use-grid-document";
import { useRowEvents } from "./use-row-events";
import { cellMenu } from "./sheet-grid-menu";
import { useGridEditor } from "./use-grid-editor";
import { useSheetSaves } from "./use-sheet-saves";
import { guessedWidth, useViewSize, useWideWindow } from "./use-view-size";
import "./sheet-grid.css";

export { ROW_HEIGHT } from "./sheet-grid-layout";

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

const NOTICE_MS = 4000;

const modifier = modifierFor(typeof navigator === "undefined" ? "" : navigator.platform || "");

export function SheetGrid<R>(props: SheetGridProps<R>) {
  const { rows, columns, rowId, maxHeight = 560 } = props;
  const noun = props.createNoun ?? { one: "row", many: "rows" };
  const gridId = useId();
  const scrollRef = useRef<HTMLDivElement>(null);
  const editorInputRef = useRef<HTMLInputElement>(null);
  const wide = useWideWindow();
  const [state, dispatch] = useReducer(gridReducer<R>, rows, (r) => initialGridState<R>(r, guessedWidth()));
  const { anchor, active, editor, menu, proposal } = state;

  // Latest values for handlers that run after an await.
  const propsRef = useRef(props);
  const viewRef = useRef<GridView<R> | null>(null);
  const rowIndexRef = useRef<RowIndex>(new Map());
  // The editor as of the last action: a blur can follow Enter before a render.
  const editorRef = useRef<Editor | null>(null);
  const noticeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const send = useCallback((a: GridAction<R>) => {
    editorRef.current = editorAfter(editorRef.current, a);
    dispatch(a);
  }, []);

  const setNotice = useCallback(
    (text: string | null) => {
      if (noticeTimer.current) clearTimeout(noticeTimer.current);
      noticeTimer.current = null;
      send({ type: "notice", text });
      if (text !== null) noticeTimer.current = setTimeout(() => send({ type: "notice", text: null }), NOTICE_MS);
    },
    [send],
  );

  useEffect(
    () => () => {
      if (noticeTimer.current) clearTimeout(noticeTimer.current);
    },
    [],
  );

  const { shown, saving, errors, saveBatch, applyTexts, replay } = useSheetSaves<R>({ rows, propsRef, rowIndexRef, viewRef, setNotice });

  const view: GridView<R> = useMemo(
    () => ({ rows, columns, rowId, rowLock: props.rowLock, shown: (id, key) => shown.get(cellKey(id, key)) }),
    [rows, columns, rowId, props.rowLock, shown],
  );

  const rowIndex = useMemo(() => lazyRowIndex(rows, rowId), [rows, rowId]);

  useLayoutEffect(() => {
    propsRef.current = props;
    viewRef.current = view;
    rowIndexRef.current = rowIndex;
  });

  // Rows change (a new sort or a reload): the cursor follows its rows.
  if (state.rows !== rows) dispatch({ type: "rows", rows, rowId, cols: columns.length });

  const nRows = rows.length;
  const nCols = columns.length;
  const rect = rectOf(anchor, active);

  useViewSize(scrollRef, state, dispatch);

  const sticky = useMemo(() => stickyLefts(columns, wide), [columns, wide]);
  const looks = useMemo(() => columnLooks(columns, sticky), [columns, sticky]);
  const { first: colFirst, last: colLast } = columnSpan(columns, state.scrollLeft, state.width);
  // The active cell is always drawn (the editor and the screen reader's pointer
  // stand on it); it changes the drawn columns only when out of the span.
  const keep = active.col < colFirst || active.col >= colLast ? active.col : -1;
  const drawn = useMemo(
    () => drawnColumns(columns, looks, sticky, { first: colFirst, last: colLast }, keep),
    [columns, looks, sticky, colFirst, colLast, keep],
  );
  const hasFooter = Boolean(props.footer);

  const focusGrid = useCallback(() => scrollRef.current?.focus({ preventScroll: true }), []);

  // Scrolls a cell into view, uncovering it from under the frozen columns.
  const reveal = useCallback(
    (cell: Cell) => {
      const el = scrollRef.current;
      if (!el) return;
      const to = revealScroll(el, cell, columns, sticky, el.clientHeight || maxHeight, hasFooter);
      if (to.top !== el.scrollTop) {
        el.scrollTop = to.top;
        dispatch({ type: "scroll", top: to.top, left: el.scrollLeft });
      }
      if (to.left !== el.scrollLeft) {
        el.scrollLeft = to.left;
        dispatch({ type: "scroll", top: el.scrollTop, left: to.left });
      }
    },
    [columns, maxHeight, hasFooter, sticky],
  );

  const moveTo = useCallback(
    (cell: Cell, extend: boolean) => {
      const v = viewRef.current!;
      const n = v.rows.length;
      if (n === 0) return;
      const next = clampCell(cell, n, v.columns.length);
      send({ type: "move", to: next, extend, count: n });
      reveal(next);
    },
    [reveal, send],
  );

  const edit = useGridEditor<R>({
    rows,
    columns,
    highlight: state.highlight,
    send,
    editorRef,
    viewRef,
    scrollRef,
    saveBatch,
    moveTo,
    focusGrid,
    setNotice,
  });

  const editing = useCallback(() => editorRef.current !== null, []);
  const commands = useGridCommands<R>({ count: nRows, rect, active, proposal, noun, editing, send, propsRef, viewRef, applyTexts, setNotice });

  const openRow = useCallback((r: number) => {
    const p = propsRef.current;
    const row = p.rows[r];
    if (row !== undefined && p.onOpenRow) p.onOpenRow(row);
  }, []);

  const onGridKeyDown = (e: KeyboardEvent<HTMLDivElement>) =>
    onGridKey(e, {
      editor: () => editorRef.current,
      rows: nRows,
      cols: nCols,
      active,
      view,
      canOpen: Boolean(props.onOpenRow),
      canSelect: Boolean(props.selection),
      isMod: modifier.isMod,
      send,
      reveal,
      replay,
      moveTo,
      openRow,
      startEdit: edit.startEdit,
      setNotice,
      ...commands,
    });

  useDocumentClipboard(scrollRef, editing, commands);

  const closeMenu = useCallback(() => send({ type: "closeMenu" }), [send]);
  useMenuDismiss(menu ? `${gridId}-menu` : null, closeMenu);

  const onScroll = () => {
    const el = scrollRef.current;
    if (!el) return;
    el.classList.toggle("sg-scrolled-x", el.scrollLeft > 0);
    dispatch({ type: "scroll", top: el.scrollTop, left: el.scrollLeft, more: el.scrollHeight - el.scrollTop - el.clientHeight < 400, count: nRows });
  };

  const win = rowWindow(state.scrollTop, state.viewport || maxHeight, state.drawn, nRows);
  const { drawnCount, first, last } = win;

  const activeRow = rows[active.row];
  const activeCol = columns[active.col];
  const activeErr = activeRow !== undefined && activeCol ? errors.get(cellKey(rowId(activeRow), activeCol.key)) : undefined;
  const activeText = currentText(view, active.row, active.col);
  const activeEditable = isEditable(view, active.row, active.col);
  const lockText = activeRow === undefined ? null : props.rowLock?.(activeRow);
  const summary = selectionSummary(view, rect);
  const allSelected = props.selection ? nRows > 0 && rows.every((row) => props.selection!.ids.has(rowId(row))) : false;

  const events = useRowEvents<R>({
    send,
    editorRef,
    editorInputRef,
    propsRef,
    canOpen: Boolean(props.onOpenRow),
    focusGrid,
    moveTo,
    openRow,
    startEdit: edit.startEdit,
    finishEdit: edit.finishEdit,
    onEditorKeyDown: edit.onKeyDown,
    onEditorBlur: edit.onBlur,
  });

  const editorBox = editor ? document.getElementById(`${gridId}-${editor.row}-${editor.col}`)?.getBoundingClientRect() : null;
  const suggestions = editor ? edit.suggestions(editor) : [];
  const bottomText = state.notice ?? summary ?? `${plural(nRows, "row", "rows")}${drawnCount < nRows ? ` · ${drawnCount} shown` : ""}`;


  return (
    <div className="sg">
      <ActiveCellBar
        name={activeRow !== undefined && activeCol ? `${activeCol.label} · ${active.row + 1}` : null}
        text={activeCellText(activeRow !== undefined && activeCol !== undefined, activeErr, editor, activeText)}
        isError={Boolean(activeErr)}
        editing={editor !== null}
        editable={activeEditable}
        canOpen={Boolean(props.onOpenRow)}
        lockText={lockText}
        onSave={() => edit.finishEdit("stay")}
        onCancel={edit.cancelEdit}
        onEdit={() => edit.startEdit(active)}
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
          drawn={drawn}
          sort={props.sort}
          onSort={props.onSort}
          allSelected={props.selection ? allSelected : null}
          onSelectAll={() => props.selection?.onChange(allSelected ? new Set() : new Set(rows.map(rowId)))}
        />
        <GridBody<R>
          gridId={gridId}
          rows={rows}
          columns={columns}
          rowId={rowId}
          drawn={drawn}
          window={win}
          rect={rect}
          active={active}
          multi={anchor.row !== active.row || anchor.col !== active.col}
          editor={editor}
          shown={shown}
          saving={saving}
          errors={errors}
          numberTitle={props.onOpenRow ? `Open (${modifier.mark}Enter)` : undefined}
          rowTone={props.rowTone}
          rowLock={props.rowLock}
          selection={props.selection}
          emptyText={props.emptyText}
          footer={props.footer}
          events={events}
        />
      </div>
      {editor && editorBox ? (
        <EditorPopup
          box={editorBox}
          error={editor.error}
          suggestions={suggestions}
          highlight={state.highlight}
          onPick={(text) => send({ type: "text", text })}
        />
      ) : null}
      {menu ? (
        <RowMenu
          id={`${gridId}-menu`}
          x={menu.x}
          y={menu.y}
          title={props.rowMenuTitle && rows[menu.row] !== undefined ? props.rowMenuTitle(rows[menu.row]!) : null}
          items={cellMenu(menu, {
            view,
            mark: modifier.mark,
            open: props.onOpenRow ? openRow : undefined,
            rowMenu: props.rowMenu,
            edit: edit.startEdit,
            copy: (text) => void navigator.clipboard?.writeText(text),
          })}
          onClose={closeMenu}
        />
      ) : null}
      {proposal ? (
        <ProposalBar
          text={proposalText(proposal, noun, columns[0]?.key)}
          count={proposal.length}
          adding={state.adding}
          onAdd={() => void commands.addProposal()}
          onDiscard={() => send({ type: "propose", objects: null })}
        />
      ) : null}
      <BottomBar text={bottomText} danger={Boolean(state.notice && isDangerNotice(state.notice))} keys={keysHint(modifier.mark, Boolean(props.onOpenRow))} />
    </div>
  );
}
