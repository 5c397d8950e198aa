// The reports page's writes: statement links need their answer (the link), so
// none of them waits on this computer.
import { apiWrite } from "@ui/api";
import type { ReportShare } from "./reports-types";
import type { shareBody } from "./reports-output";

export const SHARES_PATH = "/accounting/report-shares";

export const createShare = (body: ReturnType<typeof shareBody>) => apiWrite<ReportShare>(SHARES_PATH, { method: "POST", body, queue: false });
export const revokeShare = (id: string) => apiWrite<ReportShare>(`${SHARES_PATH}/${encodeURIComponent(id)}/revoke`, { method: "POST", body: {}, queue: false });
