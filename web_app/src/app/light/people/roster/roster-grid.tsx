// The week's table: a row a person, Monday to Sunday, only the rows in view
// drawn. Shifts are dragged to another cell or moved with their menu; "+"
// adds one for that person and day.
import { useMemo, useState, type DragEvent } from "react";
import { openMenuAt } from "@ui/shared/menus";
import { useRowWindow } from "@web/lib/page-kit/row-window";
import {
  addLabel,
  columnHead,
  isAway,
  moveChoices,
  TEXT,
  whoLine,
  type RosterAnswer,
  type Shift,
} from "./roster-logic";

const ROW_HEIGHT = 64;
const DRAG_TYPE = "text/plain";

export function RosterGrid({ answer, placed, days, busy, onMove, onAdd }: {
  answer: RosterAnswer;
  // each person's shifts by column of the week
  placed: ReadonlyMap<string, Shift[][]>;
  days: readonly string[];
  busy: boolean;
  onMove: (shift: Shift, employeeId: string, day: string) => void;
  onAdd: (employeeId: string, day: string) => void;
}) {
  const win = useRowWindow(answer.employees.length, ROW_HEIGHT);
  const [over, setOver] = useState<string | null>(null);
  const byId = useMemo(() => new Map(answer.shifts.map((s) => [s.id, s])), [answer.shifts]);

  const menu = (e: React.MouseEvent, s: Shift) =>
    openMenuAt(
      e,
      moveChoices(answer.employees, days).map((c) => ({ kind: "item" as const, label: c.label, hint: c.hint, onSelect: () => onMove(s, c.employee_id, c.day) })),
      TEXT.moveTitle,
    );
  const drop = (e: DragEvent, employeeId: string, day: string) => {
    e.preventDefault();
    setOver(null);
    const s = byId.get(e.dataTransfer.getData(DRAG_TYPE));
    if (s && !busy) onMove(s, employeeId, day);
  };

  return (
    <div className="vek-roster-box" onScroll={win.onScroll}>
      <table className="vek-roster">
        <thead>
          <tr>
            <th scope="col" className="vek-roster-who">
              {TEXT.who}
            </th>
            {days.map((d) => (
              <th key={d} scope="col">
                {columnHead(d)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {win.padTop > 0 ? <tr style={{ height: win.padTop }} aria-hidden="true" /> : null}
          {answer.employees.slice(win.first, win.last).map((p) => {
            const row = placed.get(p.employee_id);
            return (
              <tr key={p.employee_id} style={{ height: ROW_HEIGHT }}>
                <th scope="row" className="vek-roster-who">
                  <span>{p.employee_name}</span>
                  <span className="vek-muted">{whoLine(p)}</span>
                </th>
                {days.map((d, i) => {
                  const away = isAway(answer.away, p.employee_id, d);
                  const shifts = row?.[i] ?? [];
                  const key = `${p.employee_id}|${d}`;
                  return (
                    <td
                      key={d}
                      className={`${away ? "vek-roster-away" : ""}${over === key ? " vek-roster-over" : ""}`}
                      onDragOver={(e) => {
                        e.preventDefault();
                        setOver(key);
                      }}
                      onDragLeave={() => setOver((o) => (o === key ? null : o))}
                      onDrop={(e) => drop(e, p.employee_id, d)}
                    >
                      {shifts.map((s) => (
                        <div key={s.id} className="vek-roster-shift" draggable={!busy} onDragStart={(e) => e.dataTransfer.setData(DRAG_TYPE, s.id)}>
                          <strong>{s.shift_label}</strong>
                          {s.location_label ? <span className="vek-muted">{s.location_label}</span> : null}
                          {away ? <span className="vek-roster-leave">{TEXT.onLeave}</span> : null}
                          <button type="button" className="vek-roster-move" aria-haspopup="menu" aria-label={`${TEXT.move}: ${s.shift_label}, ${p.employee_name}, ${columnHead(d)}`} disabled={busy} onClick={(e) => menu(e, s)}>
                            {TEXT.move}
                          </button>
                        </div>
                      ))}
                      {shifts.length === 0 && away ? <span className="vek-roster-leave">{TEXT.onLeave}</span> : null}
                      <button type="button" className="vek-roster-add" aria-label={addLabel(p.employee_name, d)} title={addLabel(p.employee_name, d)} disabled={busy} onClick={() => onAdd(p.employee_id, d)}>
                        +
                      </button>
                    </td>
                  );
                })}
              </tr>
            );
          })}
          {win.padBottom > 0 ? <tr style={{ height: win.padBottom }} aria-hidden="true" /> : null}
        </tbody>
      </table>
    </div>
  );
}
