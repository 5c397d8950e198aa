// The sheet over the right edge: what waits to go up, and "Sync now".
import { useCallback, useEffect, useState } from "react";
import { formatDateTime, relativeTime } from "../shared/formats";
import { useSession } from "../shared/session";
import { PageQueueSection } from "./page-queue-section";
import { readPending, useReloadOnSync, useSyncActions } from "./sync-data";
import { syncStatus } from "./sync-status";
import { attemptsText, panelKindName, panelSyncResult, type OutboxItem } from "./sync-texts";
import "./sync.css";

export interface SyncPanelProps {
  onClose: () => void;
  // Ends the session as the session gate does; the panel has closed itself first.
  onSignInAgain: () => void;
  // Goes to the logs page; the panel has closed itself first.
  onOpenLogs: () => void;
}

export function SyncPanel({ onClose, onSignInAgain, onOpenLogs }: SyncPanelProps) {
  const { session } = useSession();
  const [pending, setPending] = useState<OutboxItem[]>([]);

  const load = useCallback(() => {
    readPending().then(setPending, () => {});
  }, []);
  useReloadOnSync(session, load);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);

  const { syncing, result, syncNow, retry } = useSyncActions(load, panelSyncResult, true);

  const status = syncStatus(session);
  const expired = session?.auth_expired ?? false;
  const lastError = session?.last_sync_error ?? null;

  return (
    <div className="sync-sheet__backdrop" onClick={onClose}>
      <aside className="sync-sheet" role="dialog" aria-label="Sync" onClick={(e) => e.stopPropagation()}>
        <header className="sync-sheet__head">
          <div>
            <div className="sync-eyebrow">Sync</div>
            <h2 className="sync-sheet__title">{status.title}</h2>
            <div className="sync-muted">{status.detail}</div>
          </div>
          <button type="button" className="sync-button" onClick={onClose}>
            Close
          </button>
        </header>

        {expired ? (
          <div className="sync-note sync-note--bad">
            <p>Your session has ended on the server. Nothing is lost: sales stay here until you sign in again.</p>
            <button
              type="button"
              className="sync-button sync-button--primary"
              onClick={() => {
                onClose();
                onSignInAgain();
              }}
            >
              Sign in again
            </button>
          </div>
        ) : lastError ? (
          <p className="sync-note sync-note--warn">Last attempt: {lastError}</p>
        ) : null}

        <div className="sync-sheet__list">
          {pending.length === 0 ? (
            <p className="sync-muted">Nothing waiting. Every sale on this till has reached your books.</p>
          ) : (
            <ul className="sync-rows">
              {pending.map((row) => (
                <li key={row.client_ref} className="sync-row">
                  <div className="sync-row__top">
                    <strong>{panelKindName(row.kind)}</strong>
                    <span className={row.status === "failed" ? "sync-tag sync-tag--bad" : "sync-tag"}>
                      {row.status === "failed" ? "Refused" : "Waiting"}
                    </span>
                  </div>
                  <div className="sync-muted">
                    {formatDateTime(row.created_at)} · {attemptsText(row.attempts)}
                  </div>
                  {row.error ? <div className="sync-row__error">{row.error}</div> : null}
                  {row.status === "failed" ? (
                    <button type="button" className="sync-button" onClick={() => void retry(row.client_ref)}>
                      Fixed it on the server. Try again.
                    </button>
                  ) : null}
                </li>
              ))}
            </ul>
          )}
        </div>

        <PageQueueSection />

        <footer className="sync-sheet__foot">
          {result ? <p className="sync-result">{result}</p> : null}
          <div className="sync-sheet__actions">
            <button type="button" className="sync-button sync-button--primary" disabled={syncing} onClick={() => void syncNow()}>
              {syncing ? "Syncing…" : "Sync now"}
            </button>
            <button
              type="button"
              className="sync-button"
              onClick={() => {
                onClose();
                onOpenLogs();
              }}
            >
              Open the logs
            </button>
          </div>
          <p className="sync-muted">Every 20 s, and after each sale · last {relativeTime(session?.last_sync_at ?? null)}</p>
        </footer>
      </aside>
    </div>
  );
}
