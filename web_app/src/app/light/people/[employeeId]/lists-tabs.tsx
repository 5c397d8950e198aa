// The tabs that list what the file already holds: leave, time, reviews and
// pay.
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import { dateText, timeText } from "./file-logic";
import type { EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";
import { RecordLeave, WriteReview } from "./record-forms";

export const ratingText = (n: number | null | undefined) => (n ? `${n} / 5` : "Not rated");

export function leaveTone(status: string): string {
  if (status === "approved") return "good";
  return status.startsWith("pending") ? "warning" : "quiet";
}

export function LeaveTab({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const leave = file.leave;
  const balances = leave?.balances ?? [];
  const requests = leave?.requests ?? [];
  return (
    <div className="vek-ef-stack">
      <section className="vek-ef-card">
        <h2>Left this year ({leave?.year ?? new Date().getUTCFullYear()})</h2>
        {balances.length === 0 ? (
          <p className="vek-muted">No leave policies set. Add them under Leave → Policies.</p>
        ) : (
          <ul className="vek-plain">
            {balances.map((b) => (
              <li key={b.leave_type} className="vek-row vek-between">
                <span>{wordsForCode(b.leave_type)}</span>
                <span>
                  {b.available_days} of {b.annual_days + b.carryover_days} days
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>
      <RecordLeave employeeId={file.employee.employee_id} writer={writer} />
      <section className="vek-ef-card">
        <h2>History</h2>
        <ul className="vek-plain">
          {requests.map((r) => (
            <li key={r.id} className="vek-row vek-between">
              <span>
                {wordsForCode(r.leave_type)} · {dateText(r.start_on)} – {dateText(r.end_on)} · {r.days_requested ?? 0} d
              </span>
              <span className={`vek-ef-badge vek-ef-${leaveTone(r.status)}`}>{wordsForCode(r.status)}</span>
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}

export function TimeTab({ file }: { file: EmployeeFile }) {
  const summary = Object.entries(file.attendance?.summary ?? {});
  const records = file.attendance?.records ?? [];
  const shifts = file.upcoming_shifts ?? [];
  return (
    <div className="vek-ef-stack">
      <section className="vek-ef-card">
        <h2>Last 30 days</h2>
        {summary.length === 0 && records.length === 0 ? <p className="vek-muted">No attendance recorded.</p> : null}
        {summary.length > 0 ? <p>{summary.map(([status, n]) => `${n} ${status}`).join(" · ")}</p> : null}
        <ul className="vek-plain">
          {records.map((r) => (
            <li key={r.id} className="vek-row vek-between">
              <span>{dateText(r.attendance_date)}</span>
              <span>
                {timeText(r.check_in_at)} – {timeText(r.check_out_at)}
              </span>
              <span>{r.status}</span>
            </li>
          ))}
        </ul>
      </section>
      <section className="vek-ef-card">
        <h2>Coming shifts</h2>
        {shifts.length === 0 ? (
          <p className="vek-muted">Nothing on the roster.</p>
        ) : (
          <ul className="vek-plain">
            {shifts.map((s) => (
              <li key={s.id} className="vek-row vek-between">
                <span>
                  {dateText(s.shift_date)} · {s.shift_label}
                </span>
                <span>{s.location_label}</span>
                <span>
                  {timeText(s.start_at)}–{timeText(s.end_at)}
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

export function ReviewsTab({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const reviews = file.reviews ?? [];
  return (
    <div className="vek-ef-stack">
    <section className="vek-ef-card">
      <h2>Reviews</h2>
      {reviews.length === 0 ? (
        <p className="vek-muted">No reviews yet.</p>
      ) : (
        <ul className="vek-plain vek-ef-rows">
          {reviews.map((r) => (
            <li key={r.id}>
              <div className="vek-row vek-between">
                <span className="vek-strong">{ratingText(r.overall_rating)}</span>
                <span className="vek-muted">{dateText(r.period_end ?? r.created_at)}</span>
              </div>
              {r.strengths ? <div>Good at: {r.strengths}</div> : null}
              {r.improvement_areas ? <div>To work on: {r.improvement_areas}</div> : null}
            </li>
          ))}
        </ul>
      )}
    </section>
    <WriteReview employeeId={file.employee.employee_id} writer={writer} />
    </div>
  );
}

export function PayTab({ file }: { file: EmployeeFile }) {
  const lines = file.pay ?? [];
  return (
    <section className="vek-ef-card">
      <h2>Pay history</h2>
      {lines.length === 0 ? (
        <p className="vek-muted">Not in a pay run yet.</p>
      ) : (
        <table className="vek-ef-table">
          <thead>
            <tr>
              <th>Run</th>
              <th className="vek-num">Gross</th>
              <th className="vek-num">Tax & NSSF</th>
              <th className="vek-num">Other deductions</th>
              <th className="vek-num">Net</th>
              <th>Status</th>
            </tr>
          </thead>
          <tbody>
            {lines.map((l) => (
              <tr key={l.run_id}>
                <td>
                  {l.label} <span className="vek-muted">{dateText(l.period_end ?? l.scheduled_for)}</span>
                </td>
                <td className="vek-num">{formatMoneyMinor(l.gross_minor, l.currency)}</td>
                <td className="vek-num">{formatMoneyMinor(l.statutory_minor, l.currency)}</td>
                <td className="vek-num">{formatMoneyMinor(l.deductions_minor, l.currency)}</td>
                <td className="vek-num">{formatMoneyMinor(l.net_minor, l.currency)}</td>
                <td>{l.paid_at ? "Paid" : (l.line_status ?? "")}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
