// The Policies section's leave calendar: a month from Sunday with each day's
// shifts, time away and attendance for the people in scope.
import { useState } from "react";
import { scoped, scopedShifts, type ConsoleWorkspace } from "./console-logic";
import { CALENDAR, WEEKDAYS, addMonths, calendarWeeks, monthOf, monthTitle } from "./console-calendar-logic";
import "./hr-console-a.css";

export function LeaveCalendar({ w, ids, dept, today }: { w: ConsoleWorkspace; ids: ReadonlySet<string>; dept: string; today: string }) {
  const [month, setMonth] = useState(() => monthOf(today));
  const weeks = calendarWeeks(month, { leave: scoped(w.leave_requests, ids), attendance: scoped(w.attendance_records, ids), shifts: scopedShifts(w.shift_schedules, ids, dept) }, today);
  const title = monthTitle(month);
  return (
    <section className="vek-hr-card vek-hrc-cal" aria-label={CALENDAR.title}>
      <div className="vek-hrc-cal-head">
        <div>
          <h3>{CALENDAR.title}</h3>
          <p className="vek-muted">{CALENDAR.intro}</p>
        </div>
        <div className="vek-hrc-cal-nav">
          <button type="button" onClick={() => setMonth((m) => addMonths(m, -1))}>
            {CALENDAR.prev}
          </button>
          <strong aria-live="polite">{title}</strong>
          <button type="button" onClick={() => setMonth((m) => addMonths(m, 1))}>
            {CALENDAR.next}
          </button>
        </div>
      </div>
      <table className="vek-hrc-cal-grid" aria-label={title}>
        <thead>
          <tr>
            {WEEKDAYS.map((d) => (
              <th key={d} scope="col">
                {d}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {weeks.map((week) => (
            <tr key={week[0]!.date}>
              {week.map((d) => (
                <td key={d.date} className={`${d.inMonth ? "" : "vek-hrc-cal-out"}${d.isToday ? " vek-hrc-cal-today" : ""}`} aria-label={d.date}>
                  <div className="vek-hrc-cal-day">
                    <span>{d.day}</span>
                    <small className={d.count === 0 ? "vek-muted" : undefined}>{d.countText}</small>
                  </div>
                  {d.items.map((i) => (
                    <div key={i.key} className={`vek-hrc-cal-item vek-hrc-cal-${i.kind}`} title={i.text}>
                      {i.text}
                    </div>
                  ))}
                  {d.more ? <small className="vek-muted">{CALENDAR.more}</small> : null}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      <ul className="vek-hrc-cal-legend" aria-label="Legend">
        {CALENDAR.legend.map(([kind, label]) => (
          <li key={kind}>
            <span className={`vek-hrc-cal-swatch vek-hrc-cal-${kind}`} aria-hidden="true" />
            {label}
          </li>
        ))}
      </ul>
    </section>
  );
}
