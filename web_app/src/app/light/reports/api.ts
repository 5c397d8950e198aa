// The reports page's writes: statement links and budgets need their answer, so
// none of them waits on this computer.
import { apiWrite } from "@ui/api";
import type { ReportShare } from "./reports-types";
import type { shareBody } from "./reports-output";

export const SHARES_PATH = "/accounting/report-shares";

export const createShare = (body: ReturnType<typeof shareBody>) => apiWrite<ReportShare>(SHARES_PATH, { method: "POST", body, queue: false });
export const revokeShare = (id: string) => apiWrite<ReportShare>(`${SHARES_PATH}/${encodeURIComponent(id)}/revoke`, { method: "POST", body: {}, queue: false });

// A month's budget for one category: the table reloads from the answer, so it
// is sent now or not at all.
export const putBudget = (path: string, body: { category_code: string; direction: "income" | "expense"; budget_minor: number }) =>
  apiWrite<unknown>(path, { method: "PUT", body, queue: false });
