// "Working calendar": the days the business works and the year's public
// holidays, each taken off or put back with one call, and its own added.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import {
  CALENDAR_PATH,
  calendarHeading,
  calendarPath,
  holidayDate,
  holidaysHeading,
  isOwn,
  PANEL_TEXT,
  readCalendar,
  removeBody,
  removedLine,
  toggledDays,
  unsupportedText,
} from "./panels-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export function CalendarPanel({ onChanged }: { onChanged: () => void }) {
  const auth = useAuthSession({ requireBusiness: true });
  const [year, setYear] = useState(() => new Date().getFullYear());
  const data = useBusinessData<unknown>(auth, auth.session ? calendarPath(year) : null);
  const cal = readCalendar(data.data);
  const reload = () => {
    data.reload();
    onChanged();
  };
  const runner = usePeopleActionRunner(reload);
  const [date, setDate] = useState("");
  const [name, setName] = useState("");
  const busy = runner.busy !== null;
  // the calendar redrawn is the answer: no notice
  const send = (key: string, path: string, method: "PUT" | "POST", body: unknown) => runner.run(key, () => pageWrite(path, { method, body, queue: "never" }), "", PANEL_TEXT.saveFailed);

  return (
    <section className="vek-leave-panel" aria-label={PANEL_TEXT.calendarTitle}>
      <div className="vek-leave-month-head">
        <h2>{calendarHeading(cal)}</h2>
        <button type="button" aria-label="Previous year" onClick={() => setYear((y) => y - 1)}>
          ←
        </button>
        <strong>{year}</strong>
        <button type="button" aria-label="Next year" onClick={() => setYear((y) => y + 1)}>
          →
        </button>
      </div>
      <p className="vek-muted">{PANEL_TEXT.calendarDetail}</p>
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={data.data !== null} what="the working calendar" />
      {runner.error ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      {data.data !== null ? (
        <>
          <h3>{PANEL_TEXT.daysYouWork}</h3>
          <div className="vek-leave-weekdays" role="group" aria-label={PANEL_TEXT.daysYouWork}>
            {cal.weekday_names.map((n, i) => (
              <button
                key={n}
                type="button"
                aria-pressed={cal.work_days.includes(i)}
                title={n}
                disabled={busy}
                onClick={() => void send("days", `${CALENDAR_PATH}/work-days`, "PUT", { days: toggledDays(cal.work_days, i) })}
              >
                {n.slice(0, 3)}
              </button>
            ))}
          </div>
          <h3>{holidaysHeading(year)}</h3>
          {!cal.supported ? <p className="vek-muted">{unsupportedText(cal)}</p> : null}
          <ul className="vek-leave-holidays">
            {cal.holidays.map((h) => (
              <li key={`${h.id}|${h.date}`}>
                <span className="vek-leave-hdate">{holidayDate(h.date)}</span>
                <span>{h.name}</span>
                {h.estimated ? <span className="vek-muted">{PANEL_TEXT.estimated}</span> : null}
                {isOwn(h) ? <span className="vek-muted">{PANEL_TEXT.yours}</span> : null}
                <button type="button" disabled={busy} onClick={() => void send(`rm-${h.id}`, `${CALENDAR_PATH}/holidays/remove`, "POST", removeBody(h))}>
                  {PANEL_TEXT.remove}
                </button>
              </li>
            ))}
          </ul>
          {cal.removed.length > 0 ? (
            <p className="vek-leave-removed">
              {PANEL_TEXT.takenOff}{" "}
              {cal.removed.map((h) => (
                <span key={`${h.id}|${h.date}`}>
                  {removedLine(h)}{" "}
                  <button type="button" className="vek-link-button" disabled={busy} onClick={() => void send(`back-${h.id}`, `${CALENDAR_PATH}/holidays/remove`, "POST", removeBody(h))}>
                    {PANEL_TEXT.putBack}
                  </button>{" "}
                </span>
              ))}
            </p>
          ) : null}
          <form
            className="vek-row vek-leave-add-holiday"
            onSubmit={(e) => {
              e.preventDefault();
              if (!date || !name.trim() || busy) return;
              void send("add", `${CALENDAR_PATH}/holidays`, "POST", { date, name: name.trim() }).then((done) => {
                if (done !== null) {
                  setDate("");
                  setName("");
                }
              });
            }}
          >
            <input type="date" aria-label="Date" value={date} onChange={(e) => setDate(e.target.value)} />
            <input aria-label="Name" placeholder={PANEL_TEXT.holidayName} value={name} onChange={(e) => setName(e.target.value)} />
            <button type="submit" disabled={!date || !name.trim() || busy}>
              {PANEL_TEXT.addHoliday}
            </button>
          </form>
        </>
      ) : null}
    </section>
  );
}
