// The month: Monday first, each day with its number, a holiday's name and the
// first names of up to two people on approved leave ("+n" for more).
import { useState } from "react";
import { localDay } from "@web/lib/page-helpers";
import { monthStart, monthTitle, monthWeeks, moveMonth, TEXT, WEEK_HEAD, type LeaveAnswer } from "./leave-logic";

export function MonthCalendar({ answer }: { answer: LeaveAnswer }) {
  const [first, setFirst] = useState(() => monthStart(new Date()));
  const weeks = monthWeeks(first, localDay(new Date()), answer);
  const title = monthTitle(first);
  return (
    <section className="vek-leave-month" aria-label={title}>
      <div className="vek-leave-month-head">
        <button type="button" aria-label="Previous month" onClick={() => setFirst((f) => moveMonth(f, -1))}>
          ←
        </button>
        <h2>{title}</h2>
        <button type="button" aria-label="Next month" onClick={() => setFirst((f) => moveMonth(f, 1))}>
          →
        </button>
      </div>
      <table className="vek-leave-grid">
        <thead>
          <tr>
            {WEEK_HEAD.map((d, i) => (
              <th key={i} scope="col">
                {d}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {weeks.map((w, i) => (
            <tr key={i}>
              {w.map((c, j) =>
                c ? (
                  <td
                    key={c.date}
                    data-date={c.date}
                    aria-current={c.today ? "date" : undefined}
                    className={[c.dayOff ? "vek-leave-dayoff" : "", c.someoneOff ? "vek-leave-off" : "", c.today ? "vek-leave-today" : ""].join(" ").trim() || undefined}
                  >
                    <span className="vek-leave-num">{c.number}</span>
                    {c.holiday ? <span className="vek-leave-holiday">{c.holiday}</span> : null}
                    {c.names.map((n, k) => (
                      <span key={k} className="vek-leave-name">
                        {n}
                      </span>
                    ))}
                    {c.more > 0 ? <span className="vek-leave-more">+{c.more}</span> : null}
                  </td>
                ) : (
                  <td key={`x${j}`} className="vek-leave-blank" />
                ),
              )}
            </tr>
          ))}
        </tbody>
      </table>
      <p className="vek-muted">{TEXT.calendarHint}</p>
    </section>
  );
}
