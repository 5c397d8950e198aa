// The reports page's writes: statement links and budgets need their answer, so
// none of them waits on this computer.
import type { ReportShare } from "./reports-types";
import type { shareBody } from "./reports-output";
import { pageWrite } from "@web/lib/page-kit/write";

export const SHARES_PATH = "/accounting/report-shares";

export const createShare = (body: ReturnType<typeof shareBody>) => pageWrite<ReportShare>(SHARES_PATH, { method: "POST", body, queue: "never" });
export const revokeShare = (id: string) => pageWrite<ReportShare>(`${SHARES_PATH}/${encodeURIComponent(id)}/revoke`, { method: "POST", body: {}, queue: "never" });

// A month's budget for one category: the table reloads from the answer, so it
// is sent now or not at all.
export const putBudget = (path: string, body: { category_code: string; direction: "income" | "expense"; budget_minor: number }) =>
  pageWrite<unknown>(path, { method: "PUT", body, queue: "never" });
