// Filing at the till (pause and resume) and the fiscalising queue.
import { pauseTill, retryQueue } from "./api";
import type { SectionProps } from "./act";
import { attemptsText, fiscalisingText, isBlocked, itemTitle, pausedText, retryText, showsFiscalising } from "./efris-logic";
import { QUEUE, TILL } from "./efris-texts";
import type { EfrisQueue, EfrisStatus } from "./efris-types";

export function TillSection({ status, busy, act }: SectionProps & { status: EfrisStatus }) {
  const paused = !!status.pos_paused_at;
  const toggle = () => void act("till", () => pauseTill(!paused), TILL.failed, () => (paused ? TILL.nowResumed : TILL.nowPaused));
  return (
    <section className="vek-ef-card" aria-label={TILL.heading}>
      <h2>{TILL.heading}</h2>
      <p>{paused ? TILL.paused : TILL.sending}</p>
      <p className="vek-muted">{TILL.advice}</p>
      {status.pos_paused_at ? (
        <p className="vek-ef-warn">
          {TILL.required}
          {pausedText(status.pos_paused_at)}
        </p>
      ) : null}
      <button type="button" disabled={busy !== null} onClick={toggle}>
        {busy === "till" ? TILL.saving : paused ? TILL.resume : TILL.pause}
      </button>
    </section>
  );
}

export function QueueSection({ queue, busy, act }: SectionProps & { queue: EfrisQueue | null }) {
  if (!queue || !showsFiscalising(queue.summary)) return null;
  const { summary } = queue;
  const items = (queue.items ?? []).slice(0, QUEUE.shown);
  const retry = () => void act("retry", retryQueue, QUEUE.failed, (a) => (a ? retryText(a) : null));
  return (
    <section className="vek-ef-card" aria-label={QUEUE.heading}>
      <h2>{QUEUE.heading}</h2>
      <div className="vek-row vek-between">
        <p>{fiscalisingText(summary)}</p>
        {summary.outstanding > 0 ? (
          <button type="button" disabled={busy !== null} onClick={retry}>
            {busy === "retry" ? QUEUE.trying : QUEUE.retry}
          </button>
        ) : null}
      </div>
      {items.length > 0 ? (
        <ul className="vek-ef-queue">
          {items.map((i) => (
            <li key={i.id} className={isBlocked(i) ? "vek-ef-blocked" : undefined}>
              <strong>{itemTitle(i)}</strong>
              <span className="vek-ef-status">{i.status}</span>
              <span className="vek-muted">{attemptsText(i.attempts)}</span>
              {i.last_error ? <span className="vek-ef-lasterror">{i.last_error}</span> : null}
            </li>
          ))}
        </ul>
      ) : null}
      {summary.blocked > 0 ? (
        <p className="vek-muted">
          <strong>{QUEUE.blocked}</strong>
          {QUEUE.blockedTail}
        </p>
      ) : null}
    </section>
  );
}
