// The suppliers page's writes, through the web API client (kept for later
// while offline; the client shows the change in the kept workspace at once).
import { apiWrite, type WriteAnswer } from "@ui/api";

export function createSupplier(body: unknown): Promise<WriteAnswer<unknown>> {
  return apiWrite<unknown>("/bills/suppliers", { method: "POST", body });
}

export function patchSupplier(id: string, body: unknown): Promise<WriteAnswer<unknown>> {
  return apiWrite<unknown>(`/bills/suppliers/${encodeURIComponent(id)}`, { method: "PATCH", body });
}
