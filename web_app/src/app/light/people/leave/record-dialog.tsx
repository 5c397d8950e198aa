// "Record leave": who, what kind, from and until (with the server's count of
// the days it takes, holidays named), and a reason.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ModalDialog } from "@ui/shared/dialogs";
import { useBusinessData } from "@web/lib/page-kit/data";
import { PersonPicker } from "@web/lib/page-kit/person-picker";
import { datesInOrder, daysPath, daysText, LEAVE_TYPES, readDayCount, recordBody, recordReady, TEXT, typeLabel, type LeaveType, type Person, type RecordForm } from "./leave-logic";

export function RecordDialog({ start, people, busy, error, onClose, onSave }: {
  start: RecordForm;
  people: readonly Person[];
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onSave: (body: ReturnType<typeof recordBody>) => void;
}) {
  const auth = useAuthSession({ requireBusiness: true });
  const [f, setF] = useState(start);
  const set = (patch: Partial<RecordForm>) => setF((x) => ({ ...x, ...patch }));
  const count = useBusinessData<unknown>(auth, auth.session && datesInOrder(f) ? daysPath(f) : null);
  const days = datesInOrder(f) ? readDayCount(count.data) : null;
  const picker = people.map((p) => ({ id: p.employee_id, name: p.employee_name }));
  const ready = recordReady(f, days) && !busy;
  return (
    <ModalDialog title={TEXT.recordLeave} onClose={onClose}>
      <p className="vek-muted">{TEXT.recordDetail}</p>
      <form
        className="vek-leave-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (ready) onSave(recordBody(f));
        }}
      >
        <div className="vek-kit-field">
          <span>{TEXT.who}</span>
          <PersonPicker people={picker} chosen={f.employeeId ? [f.employeeId] : []} onChoose={(ids) => set({ employeeId: ids[0] ?? "" })} label={TEXT.who} />
        </div>
        <label className="vek-kit-field">
          {TEXT.whatKind}
          <select className="vek-kit-select" value={f.leaveType} onChange={(e) => set({ leaveType: e.target.value as LeaveType })}>
            {LEAVE_TYPES.map((t) => (
              <option key={t} value={t}>
                {typeLabel(t)}
              </option>
            ))}
          </select>
        </label>
        <div className="vek-row">
          <label className="vek-kit-field">
            {TEXT.from}
            <input type="date" value={f.from} onChange={(e) => set({ from: e.target.value })} />
          </label>
          <label className="vek-kit-field">
            {TEXT.until}
            <input type="date" value={f.until} onChange={(e) => set({ until: e.target.value })} />
          </label>
        </div>
        {days ? <p className="vek-leave-count">{daysText(days)}</p> : null}
        <label className="vek-kit-field">
          {TEXT.reason}
          <input value={f.reason} onChange={(e) => set({ reason: e.target.value })} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-leave-buttons">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="vek-primary" disabled={!ready}>
            {TEXT.recordIt}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
