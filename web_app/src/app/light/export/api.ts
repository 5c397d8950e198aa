// The exports page's server calls. Every write shows its answer (a job in
// the history, a schedule, a link), so none is kept for later.
import { apiWrite } from "@ui/api";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { type ExportForm, type ExportJob, type ExportSchedule, jobBody, scheduleBody, TEXTS } from "./export-logic";

export const JOBS_PATH = "/exports/jobs";
export const SCHEDULES_PATH = "/exports/schedules";

const at = (id: string) => `${SCHEDULES_PATH}/${encodeURIComponent(id)}`;

export const prepareJob = (f: ExportForm) => apiWrite<ExportJob>(JOBS_PATH, { method: "POST", body: jobBody(f), queue: false });
export const saveSchedule = (f: ExportForm) => apiWrite<ExportSchedule>(SCHEDULES_PATH, { method: "POST", body: scheduleBody(f), queue: false });
export const toggleSchedule = (s: ExportSchedule) => apiWrite<ExportSchedule>(`${at(s.id)}/toggle?is_active=${s.is_active ? "false" : "true"}`, { method: "POST", queue: false });
export const runSchedule = (s: ExportSchedule) => apiWrite<ExportJob>(`${at(s.id)}/run`, { method: "POST", queue: false });

export const shareLink = (hours: number) =>
  apiWrite<{ url?: unknown }>("/share-links", { method: "POST", body: { scope: "weekly_summary", expires_in_hours: hours }, queue: false });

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
