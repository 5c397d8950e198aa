// The invoices page's server calls; every write goes through the web API
// client, which may keep it for later when offline.
import { apiRequest, type WriteAnswer } from "@ui/api";
import { listOf, type CustomerRecord, type Invoice, type ProductRecord } from "./invoice-types";
import { pageWrite, pageWriteAnswer } from "@web/lib/page-kit/write";

export const PAY_LINK_HOURS = 336;

export function createInvoice(body: unknown): Promise<WriteAnswer<Invoice>> {
  return pageWrite<Invoice>("/invoices", { queue: "may-queue", method: "POST", body });
}

export function patchInvoice(id: string, body: unknown): Promise<WriteAnswer<Invoice>> {
  return pageWrite<Invoice>(`/invoices/${encodeURIComponent(id)}`, { queue: "may-queue", method: "PATCH", body });
}

export function recordPayment(id: string, moneyLocationId: string, amountMinor: number): Promise<WriteAnswer<unknown>> {
  return pageWrite(`/invoices/${encodeURIComponent(id)}/payments`, {
    queue: "may-queue",
    method: "POST",
    body: { money_location_id: moneyLocationId, amount_minor: amountMinor },
  });
}

export async function paymentLink(invoiceId: string): Promise<string> {
  const answer = await pageWriteAnswer<{ url?: unknown }>("/share-links", {
    method: "POST",
    body: { scope: "invoice_payment", invoice_id: invoiceId, expires_in_hours: PAY_LINK_HOURS },
    queue: "never",
  });
  if (typeof answer?.url !== "string") throw new Error("No link came back.");
  return answer.url;
}

export function voidInvoice(id: string, reason: string): Promise<unknown> {
  return pageWriteAnswer(`/invoices/${encodeURIComponent(id)}/void`, { queue: "may-queue", method: "POST", body: { reason } });
}

export function deleteInvoice(id: string): Promise<unknown> {
  return pageWriteAnswer(`/invoices/${encodeURIComponent(id)}`, { queue: "may-queue", method: "DELETE" });
}

export interface BulkAnswer {
  processed_ids: string[];
  errors: Record<string, string>;
}

export async function bulkAction(ids: string[], action: "void" | "delete", reason: string): Promise<BulkAnswer> {
  const a = await pageWriteAnswer<Partial<BulkAnswer>>("/invoices/bulk-action", { queue: "never", method: "POST", body: { invoice_ids: ids, action, reason } });
  return { processed_ids: a?.processed_ids ?? [], errors: a?.errors ?? {} };
}

export async function chaseOverdue(): Promise<number> {
  // the count is the answer: never kept for later
  const a = await pageWriteAnswer<{ sent_count?: number }>("/invoices/reminders/dispatch", { method: "POST", queue: "never" });
  return a?.sent_count ?? 0;
}

export async function customers(includeInactive: boolean): Promise<CustomerRecord[]> {
  try {
    return listOf<CustomerRecord>(await apiRequest(`/customers?include_inactive=${includeInactive}`));
  } catch {
    return [];
  }
}

export async function products(): Promise<ProductRecord[]> {
  try {
    return listOf<ProductRecord>(await apiRequest("/products?include_inactive=false"));
  } catch {
    return [];
  }
}
