// The customers page's server calls. Writes go through the web API client,
// which mirrors them into the desktop's customer table (so the till sees
// them) and keeps them for later when offline.
import { type WriteAnswer } from "@ui/api";
import type { CustomerRow } from "./sheet";
import { pageWrite } from "@web/lib/page-kit/write";

export function createCustomer(body: unknown): Promise<WriteAnswer<CustomerRow>> {
  return pageWrite<CustomerRow>("/customers", { queue: "may-queue", method: "POST", body });
}

export function patchCustomer(id: string, body: unknown): Promise<WriteAnswer<CustomerRow>> {
  return pageWrite<CustomerRow>(`/customers/${encodeURIComponent(id)}`, { queue: "may-queue", method: "PATCH", body });
}

const EDIT_PATH = /^\/customers\/([^/?]+)$/;

// The customer a queued write changes, for the rows waiting on this computer.
export function customerOfPath(path: string): string | null {
  const m = EDIT_PATH.exec(path);
  if (!m?.[1] || m[1] === "credit") return null;
  return decodeURIComponent(m[1]);
}
