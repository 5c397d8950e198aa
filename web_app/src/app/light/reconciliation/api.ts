// The reconciliation page's server calls. A logged statement balance may wait
// on this computer; a session's calls show their answer, so they never wait.
import { apiRequest, type WriteAnswer } from "@ui/api";
import type { Session } from "./reconciliation-types";
import { pageWrite } from "@web/lib/page-kit/write";

const at = (id: string) => `/reconciliation/sessions/${encodeURIComponent(id)}`;
const now = <T>(path: string, method: "POST" | "PATCH", body?: unknown): Promise<WriteAnswer<T>> =>
  pageWrite<T>(path, { method, body, queue: "never" });

export const logStatement = (body: object) => pageWrite<{ id: string }>("/reconciliation/records", { queue: "may-queue", method: "POST", body });
export const getSession = (id: string) => apiRequest<Session>(at(id));
export const startSession = (body: object) => now<Session>("/reconciliation/sessions", "POST", body);
export const tick = (id: string, transactionId: string, checked: boolean) =>
  now<Session>(`${at(id)}/check`, "PATCH", { transaction_id: transactionId, checked });
export const changeEnding = (id: string, endingMinor: number) => now<Session>(`${at(id)}/figures`, "PATCH", { ending_balance_minor: endingMinor });
export const finishSession = (id: string) => now<Session>(`${at(id)}/complete`, "POST");
export const cancelSession = (id: string) => now<Session>(`${at(id)}/cancel`, "POST");
