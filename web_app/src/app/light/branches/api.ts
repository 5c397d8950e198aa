// The branches page's writes and the short-code suggestion. The writes need
// the server's answer (codes, which branch is main, where a till belongs), so
// none waits in the offline queue.
import { apiRequest } from "@ui/api";
import { attachPath, BRANCHES_PATH, closePath, makePrimaryPath, suggestCodePath } from "./branches-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const suggestCode = (token: string, name: string) => apiRequest<{ code?: string }>(suggestCodePath(name), { token });
export const openBranch = (body: { name: string; code: string | null; phone: string | null; address: string | null }) =>
  pageWrite<unknown>(BRANCHES_PATH, { method: "POST", body, queue: "never" });
export const makePrimary = (id: string) => pageWrite<unknown>(makePrimaryPath(id), { method: "POST", body: {}, queue: "never" });
export const closeBranch = (id: string) => pageWrite<unknown>(closePath(id), { method: "POST", body: {}, queue: "never" });
export const attachLocation = (locationId: string, branchId: string | null) =>
  pageWrite<unknown>(attachPath(locationId), { method: "PATCH", body: { branch_id: branchId }, queue: "never" });
