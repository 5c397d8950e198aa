// The row menu a right click on a cell opens.
import { currentText, isEditable, type Cell, type GridView } from "./model";
import type { SheetMenuItem } from "./types";

// A menu without leading, trailing or doubled separators.
export function tidyMenu(items: SheetMenuItem[]): SheetMenuItem[] {
  const out: SheetMenuItem[] = [];
  for (const item of items) {
    if (item === "separator" && (out.length === 0 || out[out.length - 1] === "separator")) continue;
    out.push(item);
  }
  while (out[out.length - 1] === "separator") out.pop();
  return out;
}

export interface CellMenuContext<R> {
  view: GridView<R>;
  // The modifier key's mark ("Ctrl+" or "⌘").
  mark: string;
  // Opens the row; absent when the page opens no rows.
  open?: (row: number) => void;
  rowMenu?: (row: R) => SheetMenuItem[];
  edit: (cell: Cell) => void;
  copy: (text: string) => void;
}

export function cellMenu<R>(at: Cell, x: CellMenuContext<R>): SheetMenuItem[] {
  const { view } = x;
  const row = view.rows[at.row];
  const col = view.columns[at.col];
  if (row === undefined || !col) return [];
  const items: SheetMenuItem[] = [];
  const open = x.open;
  if (open) items.push({ label: "Open", hint: `${x.mark}Enter`, onSelect: () => open(at.row) });
  items.push(...(x.rowMenu?.(row) ?? []));
  items.push("separator");
  if (isEditable(view, at.row, at.col)) items.push({ label: `Edit "${col.label}"`, hint: "Enter", onSelect: () => x.edit(at) });
  items.push({ label: "Copy cell", hint: `${x.mark}C`, onSelect: () => x.copy(currentText(view, at.row, at.col) ?? "") });
  items.push({
    label: "Copy row",
    onSelect: () => x.copy(view.columns.map((_, ci) => currentText(view, at.row, ci) ?? "").join("\t")),
  });
  return tidyMenu(items);
}
