// "Who reports to whom": the tree as fixed-height rows, only those in view in
// the document. A row is dragged onto another person, or moved with its menu.
import { useMemo, useRef, type DragEvent } from "react";
import type { MenuEntry } from "@ui/shared/menu-items";
import { openMenuAt, type MenuPoint } from "@ui/shared/menus";
import { WindowedList } from "@web/lib/page-kit/row-window-list";
import { nobodyHasManager, personLine, treeRows, type OrgEmployee } from "./structure-logic";
import { PAGE } from "./structure-texts";

const ROW = 46;
const INDENT = 24;

export function TreeView({ people, busy, onManager }: { people: OrgEmployee[]; busy: boolean; onManager: (id: string, managerId: string | null) => void }) {
  const rows = useMemo(() => treeRows(people), [people]);
  const dragged = useRef<string | null>(null);
  const menuFor = (p: OrgEmployee): MenuEntry[] => [
    ...people.filter((o) => o.employee_id !== p.employee_id).map((o): MenuEntry => ({ kind: "item", label: o.employee_name, onSelect: () => onManager(p.employee_id, o.employee_id) })),
    { kind: "separator" },
    { kind: "item", label: PAGE.nobody, onSelect: () => onManager(p.employee_id, null) },
  ];
  const open = (ev: MenuPoint, p: OrgEmployee) => openMenuAt(ev, menuFor(p), PAGE.whoseTeam);
  const drop = (e: DragEvent, target: OrgEmployee) => {
    e.preventDefault();
    const id = dragged.current ?? e.dataTransfer.getData("text/plain");
    dragged.current = null;
    if (id) onManager(id, target.employee_id);
  };
  return (
    <section className="vek-org-tree">
      <p className="vek-muted">
        {nobodyHasManager(people) ? (
          PAGE.nobodyManaged
        ) : (
          <>
            {PAGE.dragHint[0]} <strong>{PAGE.dragHint[1]}</strong>
            {PAGE.dragHint[2]}
          </>
        )}
      </p>
      <WindowedList
        count={rows.length}
        rowHeight={ROW}
        maxHeight={560}
        label={PAGE.views.tree}
        className="vek-org-rows"
        row={(i, style) => {
          const { person: p, depth } = rows[i]!;
          return (
            <div
              key={p.employee_id}
              role="listitem"
              aria-label={p.employee_name}
              className="vek-org-row"
              style={{ ...style, paddingLeft: 8 + depth * INDENT }}
              draggable={!busy}
              onDragStart={(e) => {
                dragged.current = p.employee_id;
                e.dataTransfer.setData("text/plain", p.employee_id);
                e.dataTransfer.effectAllowed = "move";
              }}
              onDragOver={(e) => e.preventDefault()}
              onDrop={(e) => drop(e, p)}
              onContextMenu={(e) => {
                e.preventDefault();
                open(e, p);
              }}
            >
              <div className="vek-org-who">
                <strong>{p.employee_name}</strong>
                <span className="vek-muted">{personLine(p)}</span>
              </div>
              <button type="button" disabled={busy} aria-haspopup="menu" onClick={(e) => open(e, p)}>
                {PAGE.reportsTo}
              </button>
            </div>
          );
        }}
      />
    </section>
  );
}
