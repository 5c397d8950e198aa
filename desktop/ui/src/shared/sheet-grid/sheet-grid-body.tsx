// The sheet grid's body: the rows in the document below a spacer for those
// scrolled past, the empty text, and the footer row.
import type { ReactNode } from "react";
import type { Cell, Rect } from "./model";
import { ROW_HEIGHT, type DrawnColumn, type RowWindow } from "./sheet-grid-layout";
import { GridRow, type RowEditor, type RowEvents } from "./sheet-grid-row";
import type { SheetColumn, SheetSelection } from "./types";

export interface GridBodyProps<R> {
  gridId: string;
  rows: readonly R[];
  columns: readonly SheetColumn<R>[];
  rowId: (row: R) => string;
  // The columns in the document.
  drawn: readonly DrawnColumn[];
  window: RowWindow;
  rect: Rect;
  active: Cell;
  multi: boolean;
  editor: (RowEditor & { row: number }) | null;
  shown: ReadonlyMap<string, string>;
  saving: ReadonlySet<string>;
  errors: ReadonlyMap<string, string>;
  numberTitle: string | undefined;
  rowTone?: (row: R) => string | null | undefined;
  rowLock?: (row: R) => string | null | undefined;
  selection?: SheetSelection;
  emptyText?: string;
  footer?: Partial<Record<string, ReactNode>>;
  events: RowEvents;
}

export function GridBody<R>(p: GridBodyProps<R>) {
  const { rows, rect, active, window: w } = p;
  if (rows.length === 0) {
    return (
      <div className="sg-empty" role="row">
        <div role="gridcell">{p.emptyText ?? "Nothing to show."}</div>
      </div>
    );
  }
  const anySelected = p.selection ? p.selection.ids.size > 0 : false;
  const bodyRows: ReactNode[] = [];
  for (let r = w.first; r < w.last; r++) {
    const row = rows[r]!;
    const id = p.rowId(row);
    const inSel = r >= rect.top && r <= rect.bottom;
    const isActiveRow = r === active.row;
    bodyRows.push(
      <GridRow<R>
        key={r}
        gridId={p.gridId}
        r={r}
        row={row}
        id={id}
        columns={p.columns}
        drawn={p.drawn}
        tone={p.rowTone?.(row)}
        locked={Boolean(p.rowLock?.(row))}
        selLeft={inSel ? rect.left : -1}
        selRight={inSel ? rect.right : -2}
        multi={p.multi}
        activeCol={isActiveRow ? active.col : -1}
        editor={p.editor && p.editor.row === r ? p.editor : null}
        shown={p.shown}
        saving={p.saving}
        errors={p.errors}
        numberTitle={p.numberTitle}
        check={p.selection && (anySelected || isActiveRow) ? p.selection.ids.has(id) : null}
        events={p.events}
      />,
    );
  }
  return (
    <>
      <div className="sg-body" role="rowgroup" style={{ height: w.drawnCount * ROW_HEIGHT, position: "relative" }}>
        <div style={{ height: w.first * ROW_HEIGHT }} />
        {bodyRows}
      </div>
      {p.footer ? (
        <div role="row" className="sg-row sg-foot">
          <div className="sg-cell sg-num sg-sticky" style={{ left: 0 }} />
          {p.drawn.map(({ c, look }) => {
            const col = p.columns[c]!;
            return (
              <div key={col.key} role="gridcell" aria-colindex={c + 2} className={look.className} style={look.style}>
                {p.footer?.[col.key] ?? ""}
              </div>
            );
          })}
        </div>
      ) : null}
    </>
  );
}
