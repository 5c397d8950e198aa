// HR home's first tab: what waits on you, the team in numbers, Wendari's
// suggestions and who is off this week.
import { HR, homeLeaveLine, moreToReviewText, offLine, offThisWeek, queueSize, suggestions, waitingText, type Queue, type Workspace } from "./hr-logic";
import type { Decide } from "./hr-requests-tab";

export function HrHomeTab({ w, queue, now, busy, decide, openPerson, openRequests, openPeople }: {
  w: Workspace;
  queue: Queue;
  now: Date;
  busy: string | null;
  decide: Decide;
  openPerson: (id: string) => void;
  openRequests: () => void;
  openPeople: () => void;
}) {
  const waiting = queueSize(queue);
  const more = moreToReviewText(queue.corrections.length, queue.swaps.length);
  const hints = suggestions(w, now);
  const off = offThisWeek(w, now);
  return (
    <div className="vek-hr-home">
      <section className="vek-hr-card vek-hr-needs" aria-label={HR.needsYou}>
        <header className="vek-hr-card-head">
          <div>
            <h2>{HR.needsYou}</h2>
            <p className="vek-muted">{waitingText(waiting)}</p>
          </div>
          <button type="button" onClick={openRequests}>
            {HR.reviewAll}
          </button>
        </header>
        {waiting === 0 ? <p className="vek-muted">{HR.noRequests}</p> : null}
        <ul className="vek-hr-list">
          {queue.leave.slice(0, 4).map((l) => (
            <li key={`leave-${l.id}`} className="vek-hr-row">
              <div>
                <strong>{l.employee_name ?? ""}</strong>
                <div className="vek-muted">{homeLeaveLine(l)}</div>
              </div>
              <span className="vek-hr-actions">
                <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => decide("leave", l.id, true)}>
                  {HR.approve}
                </button>
                <button type="button" disabled={busy !== null} onClick={() => decide("leave", l.id, false)}>
                  {HR.decline}
                </button>
              </span>
            </li>
          ))}
        </ul>
        {more ? (
          <button type="button" className="vek-hr-link" onClick={openRequests}>
            {more}
          </button>
        ) : null}
      </section>
      <section className="vek-hr-card" aria-label={HR.yourTeam}>
        <h2>{HR.yourTeam}</h2>
        <div className="vek-hr-figures">
          <div>
            <span>{HR.people}</span>
            <strong>{w.summary.active_employee_count}</strong>
          </div>
          <div>
            <span>{HR.inToday}</span>
            <strong>{w.summary.today_present_count}</strong>
          </div>
          <div>
            <span>{HR.departments}</span>
            <strong>{w.summary.active_department_count}</strong>
          </div>
        </div>
        <button type="button" className="vek-hr-link" onClick={openPeople}>
          {HR.viewDirectory}
        </button>
      </section>
      <section className="vek-hr-card" aria-label={HR.suggests}>
        <h2>{HR.suggests}</h2>
        {hints.length === 0 ? <p className="vek-muted">{HR.allCalm}</p> : null}
        <ul className="vek-hr-list">
          {hints.map((h) => (
            <li key={h.text}>
              <button type="button" className="vek-hr-link" onClick={() => (h.employeeId ? openPerson(h.employeeId) : openRequests())}>
                {h.text}
              </button>
            </li>
          ))}
        </ul>
      </section>
      <section className="vek-hr-card" aria-label={HR.offThisWeek}>
        <h2>{HR.offThisWeek}</h2>
        {off.length === 0 ? <p className="vek-muted">{HR.everyoneIn}</p> : null}
        <ul className="vek-hr-list">
          {off.map((l, i) => (
            <li key={`${l.id}-${i}`} className="vek-hr-row">
              <button type="button" className="vek-hr-link" onClick={() => openPerson(l.employee_id)}>
                {l.employee_name ?? ""}
              </button>
              <span className="vek-muted">{offLine(l)}</span>
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
