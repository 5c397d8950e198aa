// The console's row tables: columns sorted by a click (again to reverse) and a
// "⋯" menu per row. On a narrow window the rows stack as cards (hr-console.css).
import { useState, type ReactNode } from "react";
import { openMenuAt } from "@ui/shared/menus";
import type { MenuEntry } from "@ui/shared/menu-items";
import { C, nextSort, sortMark, sortRows, type SortState } from "./console-logic";

export interface Column<R> {
  key: string;
  label: string;
  value: (r: R) => string | number;
  cell?: (r: R) => ReactNode;
}

export function SortTable<R extends { id: string }>({ label, rows, columns, menu, busy, empty }: {
  label: string;
  rows: readonly R[];
  columns: ReadonlyArray<Column<R>>;
  menu?: (r: R) => MenuEntry[];
  busy?: ReadonlySet<string>;
  empty?: ReactNode;
}) {
  const [sort, setSort] = useState<SortState | null>(null);
  if (rows.length === 0) return <>{empty ?? null}</>;
  const value = (r: R, key: string) => columns.find((c) => c.key === key)?.value(r) ?? "";
  const shown = sortRows(rows, sort, value);
  return (
    <table className="vek-hrc-table" aria-label={label}>
      <thead>
        <tr>
          {columns.map((c) => (
            <th key={c.key} aria-sort={sort?.key === c.key ? (sort.dir === "asc" ? "ascending" : "descending") : undefined}>
              <button type="button" className="vek-hrc-sort" onClick={() => setSort((s) => nextSort(s, c.key))}>
                {c.label}
                {sortMark(sort, c.key)}
              </button>
            </th>
          ))}
          {menu ? <th aria-label={C.rowMenu} /> : null}
        </tr>
      </thead>
      <tbody>
        {shown.map((r) => (
          <tr key={r.id}>
            {columns.map((c) => (
              <td key={c.key} data-label={c.label}>
                {c.cell ? c.cell(r) : c.value(r)}
              </td>
            ))}
            {menu ? (
              <td className="vek-hrc-menu-cell">
                {menu(r).length > 0 ? (
                  <button type="button" aria-haspopup="menu" aria-label={C.rowMenu} title={C.rowMenu} disabled={busy?.has(r.id)} onClick={(e) => openMenuAt(e, menu(r), C.rowMenu)}>
                    {busy?.has(r.id) ? C.rowBusy : "⋯"}
                  </button>
                ) : null}
              </td>
            ) : null}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
