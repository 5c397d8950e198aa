// The suppliers page's writes, through the web API client (kept for later
// while offline; the client shows the change in the kept workspace at once).
import { type WriteAnswer } from "@ui/api";
import { pageWrite } from "@web/lib/page-kit/write";

export function createSupplier(body: unknown): Promise<WriteAnswer<unknown>> {
  return pageWrite<unknown>("/bills/suppliers", { queue: "may-queue", method: "POST", body });
}

export function patchSupplier(id: string, body: unknown): Promise<WriteAnswer<unknown>> {
  return pageWrite<unknown>(`/bills/suppliers/${encodeURIComponent(id)}`, { queue: "may-queue", method: "PATCH", body });
}
