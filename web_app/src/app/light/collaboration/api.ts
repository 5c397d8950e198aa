// The page's server calls. Comments, task changes and new tasks may wait on
// this computer; invitations and everything about an accountant's access show
// their answer (or change who sees the books), so they never wait.
import { apiRequest, type WriteAnswer } from "@ui/api";
import type { ApproveBody } from "./access-logic";
import type { Task, Thread } from "./collab-types";
import { pageWrite } from "@web/lib/page-kit/write";

const tx = (id: string) => `/transactions/${encodeURIComponent(id)}`;
const now = <T>(path: string, method: "POST" | "PATCH" | "DELETE", body?: unknown): Promise<WriteAnswer<T>> =>
  pageWrite<T>(path, { method, body, queue: "never" });

export const WORKSPACE_PATH = "/collaborators/workspace";
export const COLLABORATORS_PATH = "/collaborators";
export const TRANSACTIONS_PATH = "/transactions?limit=50";
export const INCOMING_PATH = "/practice/incoming-requests";
export const threadPath = (id: string) => `${tx(id)}/collaboration`;

export const getThread = (id: string) => apiRequest<Thread>(threadPath(id));
export const resolveTask = (transactionId: string, taskId: string, body: object) =>
  pageWrite<Task>(`${tx(transactionId)}/tasks/${encodeURIComponent(taskId)}/resolve`, { queue: "may-queue", method: "POST", body });
export const postComment = (transactionId: string, body: object) => pageWrite(`${tx(transactionId)}/comments`, { queue: "may-queue", method: "POST", body });
export const reassignTask = (transactionId: string, taskId: string, userId: string | null) =>
  pageWrite<Task>(`${tx(transactionId)}/tasks/${encodeURIComponent(taskId)}/assignment`, { queue: "may-queue", method: "PATCH", body: { assigned_to_user_id: userId } });
export const addTask = (transactionId: string, body: object) => pageWrite<Task>(`${tx(transactionId)}/tasks`, { queue: "may-queue", method: "POST", body });
export const summarize = (transactionId: string) =>
  now<{ summary: string; suggested_actions?: string[] }>(`/collaborators/threads/${encodeURIComponent(transactionId)}/ai-summary`, "POST", {});

export const invite = (body: object) => now("/collaborators/invite", "POST", body);
export const inviteAction = (id: string, action: "resend" | "revoke") => now(`/collaborators/invites/${encodeURIComponent(id)}/${action}`, "POST", {});

const request = (id: string) => `/practice/incoming-requests/${encodeURIComponent(id)}`;
export const approveRequest = (id: string, body: ApproveBody) => now<{ practice_client_id: string }>(`${request(id)}/approve`, "POST", body);
export const rejectRequest = (id: string) => now(`${request(id)}/reject`, "POST", {});
export const removeAccess = (practiceClientId: string) => now(`/practice/clients/${encodeURIComponent(practiceClientId)}/access`, "DELETE");
export const respondToRequest = (id: string, note: string) => now(`/practice/document-requests/${encodeURIComponent(id)}/respond`, "POST", { note });

// A read the accountants tab takes as empty when it fails.
export async function listOrEmpty<T>(path: string): Promise<T[]> {
  try {
    const a = await apiRequest<unknown>(path);
    if (Array.isArray(a)) return a as T[];
    const items = (a as { items?: unknown } | null)?.items;
    return Array.isArray(items) ? (items as T[]) : [];
  } catch {
    return [];
  }
}

export const MODULE_THREADS_PATH = "/collaborators/module-threads";
export const approvalComment = (base: string, body: string) => pageWrite(`${base}/comments`, { queue: "may-queue", method: "POST", body: { body, comment_type: "standard" } });
export const approvalResolve = (base: string, taskId: string) => pageWrite(`${base}/tasks/${encodeURIComponent(taskId)}/resolve`, { queue: "may-queue", method: "POST", body: {} });

export const EXTERNAL_PATH = "/external-threads";
const ext = (id: string) => `${EXTERNAL_PATH}/${encodeURIComponent(id)}`;
export const externalThreadPath = ext;
export const createExternal = <T>(body: object) => now<T>(EXTERNAL_PATH, "POST", body);
export const externalMessage = (id: string, body: object) => now(`${ext(id)}/messages`, "POST", body);
export const externalEvidence = (id: string, body: object) => now(`${ext(id)}/evidence`, "POST", body);
export const externalStatus = (id: string, action: "close" | "reopen") => now(`${ext(id)}/${action}`, "POST", {});

// A pack's preview and its run show their answer, so neither waits.
export const sendPack = <T>(path: string, body: object) => now<T>(path, "POST", body);
