// The read-only link card, the recurring deliveries and the download history.
import { useState } from "react";
import { copyText } from "@ui/shared/menus";
import { runExportWrite } from "./export-write";
import { shareLink } from "./api";
import {
  exportType,
  filterSummary,
  jobStatus,
  jobWhen,
  scheduleLine,
  scheduleTarget,
  SCHEDULES_SHOWN,
  SHARE_HOURS,
  TEXTS,
  type ExportJob,
  type ExportSchedule,
} from "./export-logic";

export function ShareLinkCard({ onError }: { onError: (text: string | null) => void }) {
  const [hours, setHours] = useState(24);
  const [creating, setCreating] = useState(false);
  const [link, setLink] = useState<{ url: string; hours: number } | null>(null);
  const create = async () => {
    setCreating(true);
    onError(null);
    const out = await runExportWrite(() => shareLink(hours), TEXTS.linkFailed);
    setCreating(false);
    const url = out.kind === "saved" ? out.data?.url : null;
    if (typeof url === "string") setLink({ url, hours });
    else onError(out.kind === "failed" ? out.error : TEXTS.linkFailed);
  };
  return (
    <section className="vek-ex-card">
      <h2>{TEXTS.shareTitle}</h2>
      <p className="vek-ex-muted">{TEXTS.shareHint}</p>
      <label className="vek-ex-inline">
        {TEXTS.expiresIn}
        <select value={hours} onChange={(e) => setHours(Number(e.target.value))}>
          {SHARE_HOURS.map((h) => (
            <option key={h.hours} value={h.hours}>{h.label}</option>
          ))}
        </select>
      </label>
      <button type="button" disabled={creating} onClick={() => void create()}>
        {creating ? TEXTS.creating : TEXTS.createLink}
      </button>
      {link && (
        <div className="vek-ex-link">
          <p>{TEXTS.linkReady(link.hours)}</p>
          <code>{link.url}</code>
          <button type="button" onClick={() => void copyText(link.url).catch(() => {})}>
            {TEXTS.copyLink}
          </button>
        </div>
      )}
    </section>
  );
}

export function ScheduleList({ schedules, busy, onRun, onToggle }: {
  schedules: readonly ExportSchedule[];
  busy: string | null;
  onRun: (s: ExportSchedule) => void;
  onToggle: (s: ExportSchedule) => void;
}) {
  return (
    <section className="vek-ex-card">
      <h2>
        {TEXTS.schedules} <span className="vek-kit-count">({schedules.length})</span>
      </h2>
      {schedules.length === 0 ? (
        <div className="vek-ex-empty">
          <strong>{TEXTS.noSchedules}</strong>
          <p>{TEXTS.noSchedulesHint}</p>
        </div>
      ) : (
        <ul className="vek-ex-schedules">
          {schedules.slice(0, SCHEDULES_SHOWN).map((s) => (
            <li key={s.id}>
              <span className={s.is_active ? "vek-ex-dot on" : "vek-ex-dot"} aria-label={s.is_active ? "Active" : "Paused"} />
              <div>
                <strong>{s.label}</strong>
                <p className="vek-ex-muted">{scheduleLine(s)}</p>
                <p className="vek-ex-muted">{scheduleTarget(s)}</p>
              </div>
              <button type="button" disabled={busy !== null} onClick={() => onRun(s)}>
                {busy === `run:${s.id}` ? TEXTS.running : TEXTS.run}
              </button>
              <button type="button" disabled={busy !== null} onClick={() => onToggle(s)}>
                {s.is_active ? TEXTS.pause : TEXTS.resume}
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export function History({ jobs, loading, title, accounts, downloading, onRefresh, onDownload }: {
  jobs: readonly ExportJob[] | null;
  // no list yet and none coming: the load error above says why
  loading: boolean;
  title: string;
  accounts: ReadonlyMap<string, string>;
  downloading: string | null;
  onRefresh: () => void;
  onDownload: (job: ExportJob) => void;
}) {
  return (
    <section className="vek-ex-card">
      <div className="vek-ex-head">
        <h2>{title}</h2>
        <button type="button" onClick={onRefresh}>{TEXTS.refresh}</button>
      </div>
      {jobs === null ? (
        loading && <ul className="vek-ex-jobs" aria-busy="true">
          {[0, 1, 2].map((i) => (
            <li key={i} className="vek-ex-placeholder" />
          ))}
        </ul>
      ) : jobs.length === 0 ? (
        <div className="vek-ex-empty">
          <strong>{TEXTS.noFiles}</strong>
          <p>{TEXTS.noFilesHint}</p>
        </div>
      ) : (
        <ul className="vek-ex-jobs">
          {jobs.map((j) => {
            const filters = filterSummary(j.filters, accounts);
            return (
              <li key={j.id}>
                <span className="vek-ex-icon" aria-hidden="true">{exportType(j.export_type)?.icon ?? "··"}</span>
                <div className="vek-ex-job">
                  <strong>{j.filename}</strong> <span className={j.status === "completed" ? "vek-ex-ready" : "vek-ex-status"}>{jobStatus(j)}</span>
                  <p className="vek-ex-muted">{jobWhen(j)}</p>
                  {filters && <p className="vek-ex-muted">{filters}</p>}
                </div>
                <button type="button" disabled={j.status !== "completed" || downloading !== null} onClick={() => onDownload(j)}>
                  {downloading === j.id ? TEXTS.downloading : TEXTS.downloadFile}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
