// "Add a shift": who, which day of the week, what it is called, its hours and where.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PersonPicker } from "@web/lib/page-kit/person-picker";
import type { PickerPerson } from "@web/lib/page-kit/person-picker-logic";
import { dayMonth, shiftReady, TEXT, weekdayLong, type ShiftForm } from "./roster-logic";

export function AddShiftDialog({ start, days, people, busy, error, onClose, onSave }: {
  start: ShiftForm;
  days: readonly string[];
  people: readonly PickerPerson[];
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onSave: (form: ShiftForm) => void;
}) {
  const [f, setF] = useState(start);
  const set = (patch: Partial<ShiftForm>) => setF((x) => ({ ...x, ...patch }));
  return (
    <ModalDialog title={TEXT.addShift} onClose={onClose}>
      <form
        className="vek-roster-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (shiftReady(f) && !busy) onSave(f);
        }}
      >
        <div className="vek-kit-field">
          <span>{TEXT.who}</span>
          <PersonPicker people={people} chosen={f.employeeId ? [f.employeeId] : []} onChoose={(ids) => set({ employeeId: ids[0] ?? "" })} label={TEXT.who} />
        </div>
        <label className="vek-kit-field">
          {TEXT.day}
          <select className="vek-kit-select" value={f.day} onChange={(e) => set({ day: e.target.value })}>
            {days.map((d) => (
              <option key={d} value={d}>
                {weekdayLong(d)} {dayMonth(d)}
              </option>
            ))}
          </select>
        </label>
        <label className="vek-kit-field">
          {TEXT.callIt}
          <input value={f.label} onChange={(e) => set({ label: e.target.value })} />
        </label>
        <div className="vek-row">
          <label className="vek-kit-field">
            {TEXT.from}
            <input type="time" value={f.from} onChange={(e) => set({ from: e.target.value })} />
          </label>
          <label className="vek-kit-field">
            {TEXT.until}
            <input type="time" value={f.until} onChange={(e) => set({ until: e.target.value })} />
          </label>
        </div>
        <label className="vek-kit-field">
          {TEXT.where}
          <input placeholder={TEXT.wherePlaceholder} value={f.where} onChange={(e) => set({ where: e.target.value })} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-roster-buttons">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="vek-primary" disabled={!shiftReady(f) || busy}>
            {TEXT.addIt}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
