// The business pages' own waiting writes, below the till's rows in the sync
// panel: each under its label, with "Try again" for a refused one and "Discard".
import { useMemo, useState } from "react";
import { discardConfirmText, discardOfflineSyncItem, retryOfflineSyncItem } from "../api/client";
import { useOfflineSyncStatus } from "../api/hooks";
import { readOfflineSyncQueue } from "../api/queue";
import { ConfirmDialog, type ConfirmRequest } from "../shared/dialogs";
import { formatDateTime } from "../shared/formats";
import { attemptsText } from "./sync-texts";

export function PageQueueSection() {
  // Every queue write recomputes the state's counts, so the state changes whenever the list does.
  const state = useOfflineSyncStatus();
  const items = useMemo(() => (state ? readOfflineSyncQueue() : []), [state]);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);

  if (items.length === 0) return null;
  return (
    <section className="sync-sheet__list" aria-label="From the business pages">
      <h3 className="sync-eyebrow">From the business pages</h3>
      {state.lastError ? <p className="sync-note sync-note--warn">{state.lastError}</p> : null}
      <ul className="sync-rows">
        {items.map((item) => (
          <li key={item.id} className="sync-row">
            <div className="sync-row__top">
              <strong>{item.label}</strong>
              <span className={item.status === "failed" ? "sync-tag sync-tag--bad" : "sync-tag"}>
                {item.status === "failed" ? "Refused" : "Waiting"}
              </span>
            </div>
            <div className="sync-muted">
              {formatDateTime(item.createdAt)} · {attemptsText(item.attemptCount)}
            </div>
            {item.lastError ? <div className="sync-row__error">{item.lastError}</div> : null}
            <div className="sync-sheet__actions">
              {item.status === "failed" ? (
                <button type="button" className="sync-button" onClick={() => void retryOfflineSyncItem(item.id)}>
                  Try again
                </button>
              ) : null}
              <button
                type="button"
                className="sync-button"
                onClick={() =>
                  setConfirm({
                    title: discardConfirmText(item.label),
                    message: null,
                    confirmLabel: "Discard",
                    onConfirm: () => discardOfflineSyncItem(item.id),
                  })
                }
              >
                Discard
              </button>
            </div>
          </li>
        ))}
      </ul>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </section>
  );
}
