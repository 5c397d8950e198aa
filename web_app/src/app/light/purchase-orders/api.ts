// The purchase orders page's server calls. Every write may wait on this
// computer while offline; the client answers it with a provisional result.
import { apiRequest } from "@ui/api";
import { listOf } from "@web/lib/page-kit/data";
import type { OrderBody, StockProduct } from "./po-types";
import { pageWrite } from "@web/lib/page-kit/write";

export const LIST_PATH = "/purchase-orders";
export const SUPPLIERS_PATH = "/bills/suppliers";
export const BILLS_PATH = "/bills";

const at = (id: string) => `${LIST_PATH}/${encodeURIComponent(id)}`;

export const writeOrder = (body: OrderBody) => pageWrite<{ id?: string }>(LIST_PATH, { queue: "may-queue", method: "POST", body });
export const setStatus = (id: string, body: { status: string; quantities_received?: Record<string, number> }) =>
  pageWrite<unknown>(`${at(id)}/status`, { queue: "may-queue", method: "PATCH", body });
export const deleteOrder = (id: string) => pageWrite<unknown>(at(id), { queue: "may-queue", method: "DELETE" });
export const billFromOrder = (id: string) => pageWrite<unknown>(`/bills/from-purchase-order/${encodeURIComponent(id)}`, { queue: "may-queue", method: "POST", body: {} });
export const linkBill = (id: string, billId: string) => pageWrite<unknown>(`${at(id)}/link-bill`, { queue: "may-queue", method: "POST", body: { bill_id: billId } });

export async function stockProducts(): Promise<StockProduct[]> {
  return listOf<StockProduct>(await apiRequest<unknown>("/products?include_inactive=false"));
}
