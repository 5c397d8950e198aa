// One drawn row of the sheet grid. Memoised: a scroll step or a cursor move
// redraws only the rows whose cells look different.
import { memo, type FocusEvent, type KeyboardEvent, type MouseEvent } from "react";
import { cellKey } from "./model";
import type { ColumnLook, DrawnColumn } from "./sheet-grid-layout";
import type { SheetColumn } from "./types";

export interface RowEditor {
  col: number;
  text: string;
  error: string | null;
}

// Handlers shared by every row; their identity never changes.
export interface RowEvents {
  press(e: MouseEvent, r: number, c: number): void;
  enter(r: number, c: number): void;
  doubleClick(r: number, c: number): void;
  menu(e: MouseEvent, r: number, c: number): void;
  pressNumber(e: MouseEvent, r: number): void;
  toggle(id: string): void;
  editorChange(text: string): void;
  editorKeyDown(e: KeyboardEvent<HTMLInputElement>): void;
  editorBlur(e: FocusEvent<HTMLInputElement>): void;
  editorRef(el: HTMLInputElement | null): void;
}

export type { ColumnLook };

export interface GridRowProps<R> {
  gridId: string;
  r: number;
  row: R;
  id: string;
  columns: readonly SheetColumn<R>[];
  // The columns in the document, each with its look.
  drawn: readonly DrawnColumn[];
  tone: string | null | undefined;
  locked: boolean;
  // The selected columns of this row (-1 when none), and whether the
  // selection is more than the active cell.
  selLeft: number;
  selRight: number;
  multi: boolean;
  activeCol: number;
  editor: RowEditor | null;
  shown: ReadonlyMap<string, string>;
  saving: ReadonlySet<string>;
  errors: ReadonlyMap<string, string>;
  numberTitle: string | undefined;
  // The row's selection box (null: the row number instead).
  check: boolean | null;
  events: RowEvents;
}

function GridRowInner<R>(p: GridRowProps<R>) {
  const { r, row, id, columns, events } = p;
  return (
    <div role="row" aria-rowindex={r + 2} className="sg-row" style={p.tone ? { background: p.tone } : undefined}>
      <div
        role="rowheader"
        className="sg-cell sg-num sg-sticky"
        style={{ left: 0 }}
        title={p.numberTitle}
        onMouseDown={(e) => events.pressNumber(e, r)}
      >
        {p.check !== null ? (
          <input type="checkbox" aria-label={`Select row ${r + 1}`} checked={p.check} onChange={() => events.toggle(id)} />
        ) : (
          r + 1
        )}
      </div>
      {p.drawn.map(({ c, look }) => {
        const col = columns[c]!;
        const k = cellKey(id, col.key);
        const pending = p.shown.get(k);
        const text = col.text(row);
        const err = p.errors.get(k);
        const selected = c >= p.selLeft && c <= p.selRight;
        const editable = Boolean(col.parse) && text !== null && !p.locked && (col.editable ? col.editable(row) : true);
        let cls = look.className;
        if (selected && p.multi) cls += " sg-selected";
        if (c === p.activeCol) cls += " sg-active";
        if (p.saving.has(k)) cls += " sg-saving";
        if (err) cls += " sg-error";
        if (pending === undefined && text === null) cls += " sg-na";
        const editing = p.editor && p.editor.col === c ? p.editor : null;
        if (editing) cls += " sg-editing";
        return (
          <div
            key={col.key}
            id={`${p.gridId}-${r}-${c}`}
            role="gridcell"
            aria-colindex={c + 2}
            aria-selected={selected}
            aria-readonly={!editable}
            className={cls}
            style={look.style}
            title={err ? `Not saved: ${err}` : undefined}
            onMouseDown={(e) => events.press(e, r, c)}
            onMouseEnter={() => events.enter(r, c)}
            onDoubleClick={() => events.doubleClick(r, c)}
            onContextMenu={(e) => events.menu(e, r, c)}
          >
            {editing ? (
              <input
                ref={events.editorRef}
                autoFocus
                aria-label={`${col.label}, row ${r + 1}`}
                aria-invalid={editing.error ? true : undefined}
                className={`sg-editor${editing.error ? " sg-editor-error" : ""}`}
                value={editing.text}
                onChange={(e) => events.editorChange(e.target.value)}
                onKeyDown={events.editorKeyDown}
                onBlur={events.editorBlur}
                onMouseDown={(e) => e.stopPropagation()}
              />
            ) : pending !== undefined ? (
              pending
            ) : text === null ? (
              "—"
            ) : col.display ? (
              col.display(row)
            ) : (
              text
            )}
          </div>
        );
      })}
    </div>
  );
}

export const GridRow = memo(GridRowInner) as typeof GridRowInner;
