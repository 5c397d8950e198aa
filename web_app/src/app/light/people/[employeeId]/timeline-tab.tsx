// Timeline: their working life as the server tells it, filtered by kind.
import { useState } from "react";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { employeePath, EVERYTHING, eventWhen, kindWord, LOADING, markOf, timelineKinds, type TimelineEvent } from "./file-logic";

export function TimelineTab({ account, employeeId }: { account: PageAccount; employeeId: string }) {
  const answer = useBusinessData<{ events: TimelineEvent[] }>(account, `${employeePath(employeeId)}/timeline`);
  const [kind, setKind] = useState(EVERYTHING);
  const events = answer.data?.events ?? [];
  const kinds = timelineKinds(events);
  const shown = kind === EVERYTHING ? events : events.filter((e) => e.kind === kind);
  return (
    <section className="vek-ef-card">
      <div className="vek-row vek-between">
        <h2>Their working life</h2>
        {kinds.length > 1 ? (
          <label className="vek-row">
            Show
            <select value={kind} onChange={(e) => setKind(e.target.value)}>
              <option value={EVERYTHING}>Everything</option>
              {kinds.map((k) => (
                <option key={k} value={k}>
                  {kindWord(k)}
                </option>
              ))}
            </select>
          </label>
        ) : null}
      </div>
      {!answer.data ? (
        <p className="vek-muted">{answer.error ?? LOADING}</p>
      ) : shown.length === 0 ? (
        <p className="vek-muted">Nothing recorded yet.</p>
      ) : (
        <ol className="vek-plain vek-ef-rows">
          {shown.map((e, i) => (
            <li key={`${e.kind}-${e.ref ?? ""}-${e.at}-${i}`} className="vek-ef-event">
              <span className="vek-ef-mark" aria-hidden="true">
                {markOf(e.kind)}
              </span>
              <div>
                <div className="vek-muted">{eventWhen(e)}</div>
                <div>{e.title}</div>
                {e.detail ? <div className="vek-muted">{e.detail}</div> : null}
              </div>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}
