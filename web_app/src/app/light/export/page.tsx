// The exports page: prepare export files on the server, download them from
// the history, set up recurring deliveries and make a read-only weekly link.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBalances, useBusinessData } from "@web/lib/page-kit/data";
import { runExportWrite } from "./export-write";
import { downloadJob, JOBS_PATH, prepareJob, runSchedule, saveSchedule, SCHEDULES_PATH, toggleSchedule } from "./api";
import { ExportFormCard } from "./export-form";
import { History, ScheduleList, ShareLinkCard } from "./export-lists";
import { DEFAULT_FORM, exportType, figures, historyTitle, TEXTS, type ExportForm, type ExportJob, type ExportSchedule } from "./export-logic";
import { ScheduleDialog } from "./schedule-dialog";
import "./export.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

const listOf = <T,>(a: unknown): T[] | null => (Array.isArray(a) ? (a as T[]) : null);

export default function ExportsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const jobsData = useBusinessData<unknown>(auth, JOBS_PATH);
  const schedulesData = useBusinessData<unknown>(auth, SCHEDULES_PATH);
  const balances = useBalances(auth);
  const [form, setForm] = useState<ExportForm>(DEFAULT_FORM);
  const [error, setError] = useState<string | null>(null);
  const [preparing, setPreparing] = useState(false);
  const [scheduling, setScheduling] = useState(false);
  const [busy, setBusy] = useState<string | null>(null);
  const [downloading, setDownloading] = useState<string | null>(null);

  const jobs = listOf<ExportJob>(jobsData.data);
  const schedules = listOf<ExportSchedule>(schedulesData.data) ?? [];
  const accounts = useMemo(() => (balances.data?.locations ?? []).filter((l) => l.type !== "receivable"), [balances.data]);
  const accountNames = useMemo(() => new Map(accounts.map((a) => [a.id, a.label])), [accounts]);

  if (!auth.token) return null;
  const type = exportType(form.type)!;
  const change = (next: Partial<ExportForm>) => setForm((f) => ({ ...f, ...next }));

  const prepare = async () => {
    setPreparing(true);
    setError(null);
    const out = await runExportWrite(() => prepareJob(form), TEXTS.prepareFailed);
    setPreparing(false);
    if (out.kind === "failed") setError(out.error);
    jobsData.reload();
  };

  const save = async (): Promise<string | null> => {
    const out = await runExportWrite(() => saveSchedule(form), TEXTS.scheduleFailed);
    if (out.kind === "failed") return out.error;
    setScheduling(false);
    schedulesData.reload();
    return null;
  };

  const run = async (s: ExportSchedule) => {
    setBusy(`run:${s.id}`);
    setError(null);
    const out = await runExportWrite(() => runSchedule(s), TEXTS.runFailed);
    setBusy(null);
    if (out.kind === "failed") setError(out.error);
    jobsData.reload();
    schedulesData.reload();
  };

  const toggle = async (s: ExportSchedule) => {
    setBusy(`toggle:${s.id}`);
    setError(null);
    const out = await runExportWrite(() => toggleSchedule(s), TEXTS.toggleFailed);
    setBusy(null);
    if (out.kind === "failed") setError(out.error);
    schedulesData.reload();
  };

  const download = async (job: ExportJob) => {
    setDownloading(job.id);
    setError(null);
    const failed = await downloadJob(job);
    setDownloading(null);
    if (failed) setError(failed);
  };

  return (
    <PageHeader title={TEXTS.title} subtitle={TEXTS.subtitle}>
      <LoadError error={jobsData.error} isAuthError={jobsData.isAuthError} onRetry={jobsData.reload} stale={jobs !== null} what={TEXTS.loadWhat} />
      {error && (
        <div className="vek-ex-error" role="alert">
          <span>{error}</span>
          <button type="button" aria-label="Dismiss" onClick={() => setError(null)}>
            {TEXTS.dismiss}
          </button>
        </div>
      )}
      <div className="vek-ex-figures">
        {figures(jobs ?? [], new Date()).map((f) => (
          <div key={f.label} className="vek-ex-figure">
            <span>{f.label}</span>
            <strong>{jobs ? f.value : "—"}</strong>
          </div>
        ))}
      </div>
      <div className="vek-ex-grid">
        <div className="vek-ex-main">
          <ExportFormCard form={form} onChange={change} onReset={() => setForm(DEFAULT_FORM)} accounts={accounts} />
          <div className="vek-ex-buttons">
            <button type="button" className="vek-primary" disabled={preparing} onClick={() => void prepare()}>
              {preparing ? TEXTS.preparing(type.label) : TEXTS.download(type.label)}
            </button>
            <button type="button" onClick={() => setScheduling(true)}>
              {TEXTS.schedule}
            </button>
          </div>
        </div>
        <div className="vek-ex-side">
          <ShareLinkCard onError={setError} />
          <ScheduleList schedules={schedules} busy={busy} onRun={(s) => void run(s)} onToggle={(s) => void toggle(s)} />
        </div>
      </div>
      <History jobs={jobs} loading={jobsData.isLoading} title={historyTitle(jobs)} accounts={accountNames} downloading={downloading} onRefresh={jobsData.reload} onDownload={(j) => void download(j)} />
      {scheduling && <ScheduleDialog form={form} onChange={change} onSave={save} onClose={() => setScheduling(false)} />}
    </PageHeader>
  );
}
