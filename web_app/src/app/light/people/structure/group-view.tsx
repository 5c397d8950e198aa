// The departments and roles views: one card per group with its people, each
// group a drop target, each person with a menu of the other groups.
import { useRef, type DragEvent } from "react";
import type { MenuEntry } from "@ui/shared/menu-items";
import { openMenuAt } from "@ui/shared/menus";
import { peopleCount, type Group, type OrgEmployee } from "./structure-logic";
import { PAGE } from "./structure-texts";

export interface GroupViewTexts {
  menu: string;
  menuTitle: string;
  none: string;
  // roles show each unlinked person's free-text title in brackets
  showTitle: boolean;
  // real groups can be edited
  editable: boolean;
}

export function GroupView<T>({ groups, texts, busy, onMove, onEdit }: {
  groups: Group<T>[];
  texts: GroupViewTexts;
  busy: boolean;
  onMove: (id: string, groupId: string | null) => void;
  onEdit: (record: T) => void;
}) {
  const dragged = useRef<string | null>(null);
  const menuFor = (p: OrgEmployee): MenuEntry[] => [
    ...groups.filter((g) => g.id !== null).map((g): MenuEntry => ({ kind: "item", label: g.name, onSelect: () => onMove(p.employee_id, g.id) })),
    { kind: "separator" },
    { kind: "item", label: texts.none, onSelect: () => onMove(p.employee_id, null) },
  ];
  const drop = (e: DragEvent, g: Group<T>) => {
    e.preventDefault();
    const id = dragged.current ?? e.dataTransfer.getData("text/plain");
    dragged.current = null;
    if (id) onMove(id, g.id);
  };
  return (
    <div className="vek-org-groups">
      {groups.map((g) => (
        <section key={g.id ?? "none"} className="vek-org-group" aria-label={g.name} onDragOver={(e) => e.preventDefault()} onDrop={(e) => drop(e, g)}>
          <header className="vek-row vek-between">
            <div>
              <h3>{g.name}</h3>
              {g.description ? <p className="vek-muted">{g.description}</p> : null}
            </div>
            <div className="vek-row">
              <span className="vek-muted">{peopleCount(g.people.length)}</span>
              {texts.editable && g.record ? (
                <button type="button" onClick={() => onEdit(g.record!)}>
                  {PAGE.edit}
                </button>
              ) : null}
            </div>
          </header>
          {g.people.length === 0 ? (
            <p className="vek-org-drop">{PAGE.dropHere}</p>
          ) : (
            <ul className="vek-org-people">
              {g.people.map((p) => (
                <li
                  key={p.employee_id}
                  draggable={!busy}
                  onDragStart={(e) => {
                    dragged.current = p.employee_id;
                    e.dataTransfer.setData("text/plain", p.employee_id);
                  }}
                  onContextMenu={(e) => {
                    e.preventDefault();
                    openMenuAt(e, menuFor(p), texts.menuTitle);
                  }}
                >
                  <span>
                    {p.employee_name}
                    {texts.showTitle && g.id === null && p.role_title ? <span className="vek-muted"> ({p.role_title})</span> : null}
                  </span>
                  <button type="button" disabled={busy} aria-haspopup="menu" aria-label={`${texts.menu}: ${p.employee_name}`} onClick={(e) => openMenuAt(e, menuFor(p), texts.menuTitle)}>
                    {texts.menu}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
      ))}
    </div>
  );
}
