// The sheet grid's bars, header row and pop-ups: drawn from what the grid
// hands them, holding no state of their own.
import type { SheetColumn, SheetMenuItem, SheetSort } from "./types";
import type { DrawnColumn } from "./sheet-grid-layout";

export interface ActiveCellBarProps {
  // "{column label} · {row number}", or null without an active cell.
  name: string | null;
  text: string;
  isError: boolean;
  editing: boolean;
  editable: boolean;
  canOpen: boolean;
  // The row's lock text, shown for a read-only cell.
  lockText: string | null | undefined;
  onSave: () => void;
  onCancel: () => void;
  onEdit: () => void;
  onOpen: () => void;
}

export function ActiveCellBar(p: ActiveCellBarProps) {
  const keepFocus = (e: { preventDefault: () => void }) => e.preventDefault();
  return (
    <div className="sg-bar" aria-label="Active cell">
      <span className="sg-bar-name">{p.name ?? "—"}</span>
      <span className={`sg-bar-text${p.isError ? " sg-bar-error" : ""}`}>{p.text}</span>
      {p.editing ? (
        <>
          <button type="button" onMouseDown={keepFocus} onClick={p.onSave}>
            Save
          </button>
          <button type="button" onMouseDown={keepFocus} onClick={p.onCancel}>
            Cancel
          </button>
        </>
      ) : p.name !== null ? (
        <>
          {p.editable ? (
            <button type="button" onClick={p.onEdit}>
              Edit cell
            </button>
          ) : null}
          {p.canOpen ? (
            <button type="button" onClick={p.onOpen}>
              Open row
            </button>
          ) : null}
          {!p.editable ? <span className="sg-tag">{p.lockText || "read-only"}</span> : null}
        </>
      ) : null}
    </div>
  );
}

export interface HeaderRowProps<R> {
  columns: readonly SheetColumn<R>[];
  drawn: readonly DrawnColumn[];
  sort: SheetSort | null | undefined;
  onSort: ((key: string) => void) | undefined;
  // The "Select every row" box: null without row selection.
  allSelected: boolean | null;
  onSelectAll: () => void;
}

export function HeaderRow<R>(p: HeaderRowProps<R>) {
  return (
    <div role="row" aria-rowindex={1} className="sg-row sg-head">
      <div role="columnheader" className="sg-cell sg-num sg-sticky" style={{ left: 0 }}>
        {p.allSelected !== null ? <input type="checkbox" aria-label="Select every row" checked={p.allSelected} onChange={p.onSelectAll} /> : null}
      </div>
      {p.drawn.map(({ c, look }) => {
        const col = p.columns[c]!;
        const sorted = p.sort?.key === col.key ? p.sort.dir : null;
        const canSort = Boolean(col.sortable && p.onSort);
        return (
          <div
            key={col.key}
            role="columnheader"
            aria-colindex={c + 2}
            aria-sort={sorted === "asc" ? "ascending" : sorted === "desc" ? "descending" : undefined}
            className={`${look.className}${canSort ? " sg-sortable" : ""}`}
            style={look.style}
            title={col.hint ?? (col.parse ? undefined : "Read-only")}
            onClick={canSort ? () => p.onSort!(col.key) : undefined}
          >
            {col.label}
            {sorted ? (sorted === "asc" ? " ▲" : " ▼") : ""}
          </div>
        );
      })}
    </div>
  );
}

export interface EditorPopupProps {
  box: { left: number; bottom: number };
  error: string | null;
  suggestions: readonly string[];
  highlight: number;
  onPick: (text: string) => void;
}

// Under the open editor: its error, else its suggestions.
export function EditorPopup(p: EditorPopupProps) {
  const at = { left: p.box.left, top: p.box.bottom + 2 };
  if (p.error) {
    return (
      <div className="sg-under-error" role="alert" style={at}>
        {p.error}
      </div>
    );
  }
  if (p.suggestions.length === 0) return null;
  return (
    <div className="sg-float" role="listbox" style={at}>
      {p.suggestions.map((s, i) => (
        <div
          key={s}
          role="option"
          aria-selected={i === p.highlight}
          onMouseDown={(e) => {
            e.preventDefault();
            p.onPick(s);
          }}
        >
          {s}
        </div>
      ))}
    </div>
  );
}

export interface RowMenuProps {
  id: string;
  x: number;
  y: number;
  title: string | null;
  items: readonly SheetMenuItem[];
  onClose: () => void;
}

export function RowMenu(p: RowMenuProps) {
  return (
    <div id={p.id} className="sg-float" role="menu" style={{ left: p.x, top: p.y }}>
      {p.title ? <div className="sg-float-title">{p.title}</div> : null}
      {p.items.map((item, i) =>
        item === "separator" ? (
          <hr key={`sep-${i}`} />
        ) : (
          <button
            key={item.label}
            type="button"
            role="menuitem"
            onClick={() => {
              p.onClose();
              item.onSelect();
            }}
          >
            <span>{item.label}</span>
            {item.hint ? <span className="sg-tag">{item.hint}</span> : null}
          </button>
        ),
      )}
    </div>
  );
}

export interface ProposalBarProps {
  text: string;
  count: number;
  adding: boolean;
  onAdd: () => void;
  onDiscard: () => void;
}

export function ProposalBar(p: ProposalBarProps) {
  return (
    <div className="sg-proposal" role="status">
      <span>{p.text}</span>
      <button type="button" disabled={p.adding} onClick={p.onAdd}>
        {p.adding ? "Adding…" : `Add ${p.count}`}
      </button>
      <button type="button" disabled={p.adding} onClick={p.onDiscard}>
        Discard
      </button>
    </div>
  );
}

export function BottomBar({ text, danger, keys }: { text: string; danger: boolean; keys: string }) {
  return (
    <div className="sg-bar sg-bottom">
      <span role="status" className={`sg-bar-text${danger ? " sg-danger" : ""}`}>
        {text}
      </span>
      <span className="sg-keys">{keys}</span>
    </div>
  );
}
