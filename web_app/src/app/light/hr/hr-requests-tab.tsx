// Every pending request with its answer buttons.
import { HR, requestLines, type Queue, type RequestKind } from "./hr-logic";

export type Decide = (kind: RequestKind, id: string, approve: boolean) => void;

export function HrRequestsTab({ queue, busy, decide }: { queue: Queue; busy: string | null; decide: Decide }) {
  const items = [
    ...queue.leave.map((row) => ({ kind: "leave" as const, row })),
    ...queue.corrections.map((row) => ({ kind: "correction" as const, row })),
    ...queue.swaps.map((row) => ({ kind: "swap" as const, row })),
  ];
  if (items.length === 0) return <p className="vek-muted vek-hr-empty">{HR.noRequestsWaiting}</p>;
  return (
    <ul className="vek-hr-list vek-hr-card" aria-label="Requests waiting">
      {items.map((item) => {
        const [title, detail] = requestLines(item);
        return (
          <li key={`${item.kind}-${item.row.id}`} className="vek-hr-row">
            <div>
              <strong>{item.row.employee_name ?? ""}</strong> · {title}
              <div className="vek-muted">{detail}</div>
            </div>
            <span className="vek-hr-actions">
              <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => decide(item.kind, item.row.id, true)}>
                {HR.approve}
              </button>
              <button type="button" disabled={busy !== null} onClick={() => decide(item.kind, item.row.id, false)}>
                {HR.decline}
              </button>
            </span>
          </li>
        );
      })}
    </ul>
  );
}
