// The purchase orders page's server calls. Every write may wait on this
// computer while offline; the client answers it with a provisional result.
import { apiRequest, apiWrite } from "@ui/api";
import { listOf } from "@web/lib/page-kit/data";
import type { OrderBody, StockProduct } from "./po-types";

export const LIST_PATH = "/purchase-orders";
export const SUPPLIERS_PATH = "/bills/suppliers";
export const BILLS_PATH = "/bills";

const at = (id: string) => `${LIST_PATH}/${encodeURIComponent(id)}`;

export const writeOrder = (body: OrderBody) => apiWrite<{ id?: string }>(LIST_PATH, { method: "POST", body });
export const setStatus = (id: string, body: { status: string; quantities_received?: Record<string, number> }) =>
  apiWrite<unknown>(`${at(id)}/status`, { method: "PATCH", body });
export const deleteOrder = (id: string) => apiWrite<unknown>(at(id), { method: "DELETE" });
export const billFromOrder = (id: string) => apiWrite<unknown>(`/bills/from-purchase-order/${encodeURIComponent(id)}`, { method: "POST", body: {} });
export const linkBill = (id: string, billId: string) => apiWrite<unknown>(`${at(id)}/link-bill`, { method: "POST", body: { bill_id: billId } });

export async function stockProducts(): Promise<StockProduct[]> {
  return listOf<StockProduct>(await apiRequest<unknown>("/products?include_inactive=false"));
}
