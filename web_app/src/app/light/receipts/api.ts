// The receipts page's server calls.
import { apiBase, apiRequest, getWebToken } from "@ui/api";
import type { Preview, Receipt, ReceiptSource } from "./receipt-types";
import { pageWriteAnswer, type QueueChoice } from "@web/lib/page-kit/write";

const at = (id: string) => `/issued-receipts/${encodeURIComponent(id)}`;

export const getReceipt = (id: string) => apiRequest<Receipt>(at(id));
export const getTemplates = async () => (await apiRequest<{ templates?: Array<{ id: string; name: string }> }>("/issued-receipts/templates"))?.templates ?? [];
export const getHtml = (id: string, templateId: string | null) =>
  apiRequest<{ html: string; share_url: string | null; template_id: string | null }>(
    `${at(id)}/html${templateId ? `?template_id=${encodeURIComponent(templateId)}` : ""}`,
  );
export const issueReceipt = (body: unknown) => pageWriteAnswer<{ id: string }>("/issued-receipts", { queue: "may-queue", method: "POST", body });
// Links, e-mail and corrections show their answer: never kept for later.
export const shareReceipt = async (id: string) => {
  const a = await pageWriteAnswer<{ url?: unknown }>(`${at(id)}/share`, { method: "POST", queue: "never" });
  if (typeof a?.url !== "string") throw new Error("No link came back.");
  return a.url;
};
export const withdrawShare = (id: string) => pageWriteAnswer(`${at(id)}/share`, { queue: "never", method: "DELETE" });
export const emailReceipt = (id: string, to: string) => pageWriteAnswer<{ sent_to: string }>(`${at(id)}/email`, { method: "POST", body: { to }, queue: "never" });
export const patchReceipt = (id: string, body: unknown, queue: QueueChoice) => pageWriteAnswer<Receipt>(at(id), { queue, method: "PATCH", body });
export const voidPreview = (id: string) => pageWriteAnswer<Preview>(`${at(id)}/void/preview`, { queue: "never", method: "POST" });
export const voidReceipt = (id: string, reason: string) => pageWriteAnswer(`${at(id)}/void`, { queue: "never", method: "POST", body: { reason: reason.trim(), confirm: true } });
export const correctionPreview = (id: string, body: unknown) => pageWriteAnswer<Preview>(`${at(id)}/correction/preview`, { queue: "never", method: "POST", body });
export const correctReceipt = (id: string, body: object) =>
  pageWriteAnswer<{ id: string }>(`${at(id)}/correction`, { method: "POST", body: { ...body, confirm: true }, queue: "never" });

export async function sources(q: string | null, transactionId: string | null = null): Promise<ReceiptSource[]> {
  const query = transactionId ? `?transaction_id=${encodeURIComponent(transactionId)}` : q ? `?q=${encodeURIComponent(q)}` : "";
  return (await apiRequest<{ sources?: ReceiptSource[] }>(`/issued-receipts/sources${query}`))?.sources ?? [];
}

export interface Balances {
  currency?: string;
  locations?: Array<{ id: string; label: string; currency: string; type?: string }>;
}
export const balances = () => apiRequest<Balances>("/businesses/balances");
export const incomeCategories = async () => {
  const a = await apiRequest<unknown>("/categories?transaction_type=income").catch(() => []);
  const list = Array.isArray(a) ? a : ((a as { items?: unknown[] })?.items ?? []);
  return list as Array<{ code: string; name: string; is_active?: boolean }>;
};
export const productList = async () => {
  const a = await apiRequest<unknown>("/products").catch(() => []);
  return (Array.isArray(a) ? a : []) as Array<{ id: string; name: string; price_minor?: number; category_code?: string | null }>;
};
export const customerList = async () => {
  const a = await apiRequest<unknown>("/customers").catch(() => []);
  return (Array.isArray(a) ? a : ((a as { items?: unknown[] })?.items ?? [])) as Array<{ id: string; name: string; phone?: string | null; email?: string | null }>;
};

// A direct request with the bearer header: the PDF is never queued or cached.
export async function fetchPdf(id: string, templateId: string | null): Promise<{ blob: Blob; disposition: string | null }> {
  const token = getWebToken();
  const res = await fetch(`${apiBase()}${at(id)}/pdf${templateId ? `?template_id=${encodeURIComponent(templateId)}` : ""}`, {
    headers: token ? { Authorization: `Bearer ${token}` } : {},
  });
  if (!res.ok) throw new Error("The PDF could not be made right now.");
  return { blob: await res.blob(), disposition: res.headers.get("content-disposition") };
}
