// The products page's server calls. Writes go through the web API client,
// which mirrors each answer into the desktop's catalog (so the till sees the
// change at once) and keeps the writes that may wait for later when offline.
// Stock moves, deliveries and lots show their answer, so they never wait.
import { apiRequest, type WriteAnswer } from "@ui/api";
import type { AdjustmentBody, ProductRow } from "./sheet";
import type { LotBody, Movement, SourceBody } from "./stock-logic";
import { pageWrite } from "@web/lib/page-kit/write";

const at = (id: string) => `/products/${encodeURIComponent(id)}`;

export const createProduct = (body: unknown): Promise<WriteAnswer<ProductRow>> => pageWrite<ProductRow>("/products", { queue: "may-queue", method: "POST", body });

export const patchProduct = (id: string, body: unknown): Promise<WriteAnswer<ProductRow>> => pageWrite<ProductRow>(at(id), { queue: "may-queue", method: "PATCH", body });

export const adjustStock = (id: string, body: AdjustmentBody): Promise<WriteAnswer<ProductRow>> =>
  pageWrite<ProductRow>(`${at(id)}/stock-adjustments`, { method: "POST", body, queue: "never" });

// A photo may wait with its product: the client keeps the file and sends it after the product.
export function uploadPhoto(id: string, file: File): Promise<WriteAnswer<ProductRow>> {
  const form = new FormData();
  form.append("file", file, file.name);
  return pageWrite<ProductRow>(`${at(id)}/image`, { queue: "may-queue", method: "POST", body: form });
}

export const removePhoto = (id: string): Promise<WriteAnswer<ProductRow>> => pageWrite<ProductRow>(`${at(id)}/image`, { queue: "may-queue", method: "DELETE" });

export const createCategory = (name: string) => pageWrite<unknown>("/products/categories", { queue: "may-queue", method: "POST", body: { name } });

export const receiveStock = (id: string, body: { qty: number } & SourceBody) =>
  pageWrite<ProductRow>(`${at(id)}/stock-intake`, { method: "POST", body, queue: "never" });

export const moveStock = (id: string, body: { from_money_location_id: string; to_money_location_id: string; qty: number; note: string }) =>
  pageWrite<ProductRow>(`${at(id)}/stock-transfers`, { method: "POST", body, queue: "never" });

export const setLotTracking = (id: string, on: boolean) => pageWrite<ProductRow>(at(id), { method: "PATCH", body: { track_batches: on }, queue: "never" });

export const receiveLot = (id: string, body: LotBody) => pageWrite<unknown>(`${at(id)}/batches`, { method: "POST", body, queue: "never" });

export const writeOffLot = (lotId: string, body: { qty: number; reason: string }) =>
  pageWrite<unknown>(`/batches/${encodeURIComponent(lotId)}/write-off`, { method: "POST", body, queue: "never" });

export const lotTrace = (lotId: string) => apiRequest<{ movements: Movement[] }>(`/batches/${encodeURIComponent(lotId)}/trace`);

const EDIT_PATH = /^\/products\/([^/?]+)(?:\/image)?$/;

// The product a queued write changes, for the rows waiting on this computer.
export function productOfPath(path: string): string | null {
  const m = EDIT_PATH.exec(path);
  if (!m?.[1] || m[1] === "categories" || m[1] === "units" || m[1] === "batch-summary") return null;
  return decodeURIComponent(m[1]);
}
