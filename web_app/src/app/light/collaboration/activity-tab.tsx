// The activity tab: recent comments and decisions, and tasks resolved.
import { navigate } from "@ui/shared/router";
import { relativeTimeText } from "@web/lib/page-helpers";
import { ACTIVITY } from "./collab-texts";
import { commentMark, personName } from "./collab-logic";
import type { Workspace } from "./collab-types";

const entry = (id: string) => `/light/transactions/${encodeURIComponent(id)}`;

export function ActivityTab({ workspace, onOpenThread }: { workspace: Workspace | null; onOpenThread: (transactionId: string) => void }) {
  const comments = workspace?.recent_comments ?? [];
  const resolved = workspace?.recently_resolved_tasks ?? [];
  return (
    <section className="vek-co-card">
      <header>
        <h2>{ACTIVITY.title}</h2>
        <p className="vek-muted">{ACTIVITY.subtitle}</p>
      </header>
      {workspace && comments.length === 0 && resolved.length === 0 ? (
        <div className="vek-co-empty">
          <h2>{ACTIVITY.emptyTitle}</h2>
          <p>{ACTIVITY.emptyDetail}</p>
        </div>
      ) : null}
      <ul className="vek-co-activity" aria-label={ACTIVITY.title}>
        {comments.map((c) => (
          <li key={`c-${c.id}`}>
            <span>
              <strong>{personName(c.author)}</strong> {ACTIVITY.commented}
              {c.transaction?.title ? ACTIVITY.on(c.transaction.title) : ""}
              {commentMark(c) ? <span className="vek-co-tag vek-co-decision">{ACTIVITY.decision}</span> : null}
              <q>{c.body}</q>
              <small className="vek-muted"> {relativeTimeText(c.created_at)}</small>
            </span>
            {c.transaction_id ? (
              <span className="vek-row">
                <button type="button" onClick={() => onOpenThread(c.transaction_id!)}>{ACTIVITY.thread}</button>
                <button type="button" onClick={() => navigate(entry(c.transaction_id!))}>{ACTIVITY.entry}</button>
              </span>
            ) : null}
          </li>
        ))}
        {resolved.map((t) => (
          <li key={`r-${t.id}`}>
            <span>
              {ACTIVITY.resolved(personName(t.resolved_by), t.title)}
              <small className="vek-muted">
                {" "}
                {t.resolution_note ? ACTIVITY.note(t.resolution_note) : ""}
                {t.resolved_at ? relativeTimeText(t.resolved_at) : ACTIVITY.recently}
              </small>
            </span>
            {t.transaction_id ? <button type="button" onClick={() => navigate(entry(t.transaction_id!))}>{ACTIVITY.openEntry}</button> : null}
          </li>
        ))}
      </ul>
    </section>
  );
}
