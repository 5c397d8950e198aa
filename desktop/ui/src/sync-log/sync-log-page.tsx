// The "/logs" page: what has not reached the books yet, the sync history, what
// was sent, and a plain-text report for support.
import { useCallback, useState } from "react";
import { formatDateTime, relativeTime } from "../shared/formats";
import { useSession } from "../shared/session";
import type { SyncLogOut } from "../start/native-types";
import { readPending, readSyncLog, useReloadOnSync, useSyncActions } from "./sync-data";
import { syncStatus } from "./sync-status";
import {
  attemptsText,
  kindName,
  pageSyncResult,
  pendingDetail,
  repeatText,
  runSummary,
  sentDetail,
  supportCopyText,
  type OutboxItem,
} from "./sync-texts";
import "./sync.css";

type Tab = "history" | "sent";

export function SyncLogPage() {
  const { session } = useSession();
  const [pending, setPending] = useState<OutboxItem[]>([]);
  const [log, setLog] = useState<SyncLogOut>({ runs: [], sent: [] });
  const [tab, setTab] = useState<Tab>("history");

  const load = useCallback(() => {
    readSyncLog().then(setLog, () => {});
    readPending().then(setPending, () => {});
  }, []);
  useReloadOnSync(session, load);

  const status = syncStatus(session);

  const { syncing, result, setResult, syncNow, retry } = useSyncActions(load, pageSyncResult, false);

  const copyForSupport = async () => {
    const text = supportCopyText({
      nowText: new Date().toLocaleString(),
      business: session?.business?.name ?? null,
      statusTitle: status.title,
      statusDetail: status.detail,
      pending,
      runs: log.runs,
      formatTime: formatDateTime,
    });
    try {
      await navigator.clipboard.writeText(text);
      setResult("Copied. Paste it into WhatsApp or an email to support.");
    } catch {
      // A clipboard that refuses shows nothing.
    }
  };

  return (
    <div className="sync-page">
      <header className="sync-page__head">
        <div>
          <div className="sync-eyebrow">This computer</div>
          <h1>Logs</h1>
        </div>
        <div className="sync-page__actions">
          <button type="button" className="sync-button" onClick={() => void copyForSupport()}>
            Copy for support
          </button>
          <button type="button" className="sync-button sync-button--primary" disabled={syncing} onClick={() => void syncNow()}>
            {syncing ? "Syncing…" : "Sync now"}
          </button>
        </div>
      </header>
      <p className="sync-muted">
        {status.title} · {status.detail} · syncs every 20 seconds and after each sale. Last{" "}
        {relativeTime(session?.last_sync_at ?? null)}.
      </p>
      {result ? <p className="sync-result">{result}</p> : null}

      <section className="sync-card">
        <h2>Not in your books yet</h2>
        {pending.length === 0 ? (
          <p className="sync-muted">Nothing waiting. Everything recorded on this computer has reached your books.</p>
        ) : (
          <ul className="sync-rows">
            {pending.map((row) => (
              <li key={row.client_ref} className="sync-row">
                <div>
                  {kindName(row.kind)} · {formatDateTime(row.created_at)} · {attemptsText(row.attempts)}
                </div>
                <div className={row.status === "failed" ? "sync-row__error" : "sync-muted"}>{pendingDetail(row)}</div>
                {row.status === "failed" ? (
                  <button type="button" className="sync-button" onClick={() => void retry(row.client_ref)}>
                    Try again
                  </button>
                ) : null}
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className="sync-card">
        <div className="sync-tabs" role="tablist">
          <button type="button" role="tab" aria-selected={tab === "history"} onClick={() => setTab("history")}>
            Sync history · {log.runs.length}
          </button>
          <button type="button" role="tab" aria-selected={tab === "sent"} onClick={() => setTab("sent")}>
            Sent · {log.sent.length}
          </button>
        </div>
        {tab === "history" ? (
          log.runs.length === 0 ? (
            <p className="sync-muted">No syncs recorded yet.</p>
          ) : (
            <ul className="sync-rows" aria-label="Sync history">
              {log.runs.map((run, i) => {
                const summary = runSummary(run);
                const repeat = repeatText(run, formatDateTime);
                return (
                  <li key={`${run.at}-${i}`} className="sync-run">
                    <span className={`sync-dot sync-dot--${summary.tone}`} aria-hidden="true" />
                    <span>{formatDateTime(run.at)}</span>
                    {repeat ? <span className="sync-muted"> {repeat}</span> : null}
                    <span className={summary.tone === "bad" ? "sync-run__text sync-run__text--bad" : "sync-run__text"}>
                      {summary.text}
                    </span>
                  </li>
                );
              })}
            </ul>
          )
        ) : log.sent.length === 0 ? (
          <p className="sync-muted">Nothing sent yet.</p>
        ) : (
          <ul className="sync-rows" aria-label="Sent">
            {log.sent.map((item) => (
              <li key={item.client_ref} className="sync-row">
                <strong>{kindName(item.kind)}</strong>
                <div className="sync-muted">{sentDetail(item, formatDateTime)}</div>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

// The workspace's route table picks the page up under this name.
export default SyncLogPage;
