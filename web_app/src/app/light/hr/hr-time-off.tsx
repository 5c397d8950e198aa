// The time-off month and the dialog that records time off.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { utcDay } from "@web/lib/page-helpers";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import {
  HR, LEAVE_TYPES, TIME_OFF, firstName, isCurrent, leaveTypeWord, monthGrid, monthTitle, offOn, shiftMonth, timeOffBody, timeOffDays, timeOffDaysText,
  timeOffDoneText, type Workspace,
} from "./hr-logic";

const WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];

export function HrTimeOffTab({ w, now, onRecord, openRequests }: { w: Workspace; now: Date; onRecord: () => void; openRequests: () => void }) {
  const [month, setMonth] = useState(utcDay(now).slice(0, 7));
  const days = monthGrid(month);
  return (
    <div className="vek-hr-card vek-hr-month">
      <header className="vek-hr-card-head">
        <span className="vek-hr-actions">
          <button type="button" aria-label="Previous month" onClick={() => setMonth(shiftMonth(month, -1))}>
            ‹
          </button>
          <h2>{monthTitle(month)}</h2>
          <button type="button" aria-label="Next month" onClick={() => setMonth(shiftMonth(month, 1))}>
            ›
          </button>
        </span>
        <button type="button" className="vek-primary" onClick={onRecord}>
          {HR.recordTimeOff}
        </button>
      </header>
      <div className="vek-hr-grid" role="grid" aria-label={monthTitle(month)}>
        {WEEKDAYS.map((d) => (
          <div key={d} className="vek-hr-grid-head" role="columnheader">
            {d}
          </div>
        ))}
        {days.map((d) => {
          const off = offOn(w, d);
          return (
            <div key={d} role="gridcell" className={`vek-hr-day${d.slice(0, 7) === month ? "" : " vek-hr-day-out"}`}>
              <span className="vek-hr-day-n">{Number(d.slice(8))}</span>
              {off.slice(0, 2).map((l, i) => (
                <span key={`${l.id}-${i}`} className="vek-hr-day-off" title={`${l.employee_name ?? ""} · ${leaveTypeWord(l.leave_type)}`}>
                  {firstName(l.employee_name)}
                </span>
              ))}
              {off.length > 2 ? <span className="vek-muted">+{off.length - 2} more</span> : null}
            </div>
          );
        })}
      </div>
      <p className="vek-muted">
        {HR.calendarNote}{" "}
        <button type="button" className="vek-hr-link" onClick={openRequests}>
          {HR.requestsButton}
        </button>
      </p>
    </div>
  );
}

export function RecordTimeOffDialog({ w, now, onClose, onDone }: { w: Workspace; now: Date; onClose: () => void; onDone: (text: string) => void }) {
  const today = utcDay(now);
  const [form, setForm] = useState({ employeeId: "", type: "annual", from: today, to: today, reason: "" });
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const days = timeOffDays(form.from, form.to);
  const set = (k: keyof typeof form) => (e: { target: { value: string } }) => setForm({ ...form, [k]: e.target.value });
  const save = async () => {
    const built = timeOffBody(form);
    if ("error" in built) return setError(built.error);
    setSaving(true);
    setError(null);
    const out = await runWrite(() => pageWrite("/hr/leave-requests", { method: "POST", body: built.body, queue: "never" }), { failed: TIME_OFF.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    onDone(timeOffDoneText(days));
  };
  return (
    <ModalDialog title={TIME_OFF.title} onClose={onClose}>
      <form
        className="vek-hr-form"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <label>
          {TIME_OFF.employee}
          <select value={form.employeeId} onChange={set("employeeId")}>
            <option value="">{TIME_OFF.choose}</option>
            {w.employees.filter(isCurrent).map((e) => (
              <option key={e.id} value={e.id}>
                {e.full_name}
              </option>
            ))}
          </select>
        </label>
        <label>
          {TIME_OFF.type}
          <select value={form.type} onChange={set("type")}>
            {LEAVE_TYPES.map((t) => (
              <option key={t} value={t}>
                {leaveTypeWord(t)}
              </option>
            ))}
          </select>
        </label>
        <label>
          {TIME_OFF.from}
          <input type="date" value={form.from} onChange={set("from")} />
        </label>
        <label>
          {TIME_OFF.to}
          <input type="date" value={form.to} min={form.from} onChange={set("to")} />
        </label>
        <label>
          {TIME_OFF.reason}
          <input value={form.reason} placeholder={TIME_OFF.reasonPlaceholder} onChange={set("reason")} />
        </label>
        <p className="vek-muted">{timeOffDaysText(days)}</p>
        <div className="vek-hr-actions vek-hr-form-foot">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? "Saving…" : TIME_OFF.save}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
