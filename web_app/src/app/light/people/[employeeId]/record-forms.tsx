// The file's own small forms: leave recorded for them and a review written.
import { useState } from "react";
import { wordsForCode } from "@web/lib/page-helpers";
import { LEAVE_TYPES, leaveBody, leaveReady, reviewBody, reviewReady } from "./file-logic";
import type { FileWriter } from "./file-writes";

const RATINGS: Array<[number, string]> = [[5, "Outstanding"], [4, "Strong"], [3, "Meets expectations"], [2, "Below expectations"], [1, "Poor"]];

export function RecordLeave({ employeeId, writer }: { employeeId: string; writer: FileWriter }) {
  const empty = { type: "annual", days: "", start: "", end: "", reason: "" };
  const [f, setF] = useState(empty);
  const set = (patch: Partial<typeof f>) => setF((old) => ({ ...old, ...patch }));
  const save = async () => {
    if ((await writer.send({ path: "/hr/leave-requests", body: leaveBody(employeeId, f), done: "Leave recorded." })) !== null) setF(empty);
  };
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Record leave</h2>
      <div className="vek-row vek-wrap">
        <select aria-label="Kind of leave" value={f.type} onChange={(e) => set({ type: e.target.value })}>
          {LEAVE_TYPES.map((t) => (
            <option key={t} value={t}>
              {wordsForCode(t)}
            </option>
          ))}
        </select>
        <label className="vek-row">
          From
          <input type="date" value={f.start} onChange={(e) => set({ start: e.target.value })} />
        </label>
        <label className="vek-row">
          To
          <input type="date" value={f.end} onChange={(e) => set({ end: e.target.value })} />
        </label>
        <label className="vek-row">
          Days (counted for you)
          <input inputMode="numeric" size={4} value={f.days} onChange={(e) => set({ days: e.target.value })} />
        </label>
      </div>
      <label>
        Reason (optional)
        <input value={f.reason} onChange={(e) => set({ reason: e.target.value })} />
      </label>
      <div className="vek-row">
        <button type="button" disabled={writer.busy || !leaveReady(f.start, f.end)} onClick={() => void save()}>
          Record leave
        </button>
      </div>
    </section>
  );
}

export function WriteReview({ employeeId, writer }: { employeeId: string; writer: FileWriter }) {
  const empty = { rating: "", strengths: "", improve: "" };
  const [f, setF] = useState(empty);
  const set = (patch: Partial<typeof f>) => setF((old) => ({ ...old, ...patch }));
  const save = async () => {
    if ((await writer.send({ path: "/hr/performance-reviews", body: reviewBody(employeeId, f), done: "Review saved." })) !== null) setF(empty);
  };
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Write a review</h2>
      <select aria-label="Rating" value={f.rating} onChange={(e) => set({ rating: e.target.value })}>
        <option value="">Rating…</option>
        {RATINGS.map(([n, word]) => (
          <option key={n} value={n}>
            {`${n} — ${word}`}
          </option>
        ))}
      </select>
      <label>
        What they do well
        <textarea rows={2} value={f.strengths} onChange={(e) => set({ strengths: e.target.value })} />
      </label>
      <label>
        What to work on
        <textarea rows={2} value={f.improve} onChange={(e) => set({ improve: e.target.value })} />
      </label>
      <div className="vek-row">
        <button type="button" disabled={writer.busy || !reviewReady(f.rating, f.strengths)} onClick={() => void save()}>
          Save review
        </button>
      </div>
    </section>
  );
}
