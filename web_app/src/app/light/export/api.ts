// The exports page's server calls. Every write shows its answer (a job in
// the history, a schedule, a link), so none is kept for later.
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { type ExportForm, type ExportJob, type ExportSchedule, jobBody, scheduleBody, TEXTS } from "./export-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const JOBS_PATH = "/exports/jobs";
export const SCHEDULES_PATH = "/exports/schedules";

const at = (id: string) => `${SCHEDULES_PATH}/${encodeURIComponent(id)}`;

export const prepareJob = (f: ExportForm) => pageWrite<ExportJob>(JOBS_PATH, { method: "POST", body: jobBody(f), queue: "never" });
export const saveSchedule = (f: ExportForm) => pageWrite<ExportSchedule>(SCHEDULES_PATH, { method: "POST", body: scheduleBody(f), queue: "never" });
export const toggleSchedule = (s: ExportSchedule) => pageWrite<ExportSchedule>(`${at(s.id)}/toggle?is_active=${s.is_active ? "false" : "true"}`, { method: "POST", queue: "never" });
export const runSchedule = (s: ExportSchedule) => pageWrite<ExportJob>(`${at(s.id)}/run`, { method: "POST", queue: "never" });

export const shareLink = (hours: number) =>
  pageWrite<{ url?: unknown }>("/share-links", { method: "POST", body: { scope: "weekly_summary", expires_in_hours: hours }, queue: "never" });

// The prepared file, fetched directly and handed over as a download under
// the job's file name. Returns the text to show when it could not be had.
export async function downloadJob(job: ExportJob): Promise<string | null> {
  let res: Response;
  try {
    res = await apiFileRequest(`${JOBS_PATH}/${encodeURIComponent(job.id)}/download`);
  } catch {
    return TEXTS.downloadFailed;
  }
  if (!res.ok) return TEXTS.downloadNotOk;
  try {
    saveBlob(await res.blob(), job.filename);
    return null;
  } catch {
    return TEXTS.downloadFailed;
  }
}
