// The receipts page's server calls.
import { apiBase, apiRequest, getWebToken } from "@ui/api";
import type { Preview, Receipt, ReceiptSource } from "./receipt-types";

const at = (id: string) => `/issued-receipts/${encodeURIComponent(id)}`;

export const getReceipt = (id: string) => apiRequest<Receipt>(at(id));
export const getTemplates = async () => (await apiRequest<{ templates?: Array<{ id: string; name: string }> }>("/issued-receipts/templates"))?.templates ?? [];
export const getHtml = (id: string, templateId: string | null) =>
  apiRequest<{ html: string; share_url: string | null; template_id: string | null }>(
    `${at(id)}/html${templateId ? `?template_id=${encodeURIComponent(templateId)}` : ""}`,
  );
export const issueReceipt = (body: unknown) => apiRequest<{ id: string }>("/issued-receipts", { method: "POST", body });
// Links, e-mail and corrections show their answer: never kept for later.
export const shareReceipt = async (id: string) => {
  const a = await apiRequest<{ url?: unknown }>(`${at(id)}/share`, { method: "POST", queue: false });
  if (typeof a?.url !== "string") throw new Error("No link came back.");
  return a.url;
};
export const withdrawShare = (id: string) => apiRequest(`${at(id)}/share`, { method: "DELETE" });
export const emailReceipt = (id: string, to: string) => apiRequest<{ sent_to: string }>(`${at(id)}/email`, { method: "POST", body: { to }, queue: false });
export const patchReceipt = (id: string, body: unknown) => apiRequest<Receipt>(at(id), { method: "PATCH", body });
export const voidPreview = (id: string) => apiRequest<Preview>(`${at(id)}/void/preview`, { method: "POST" });
export const voidReceipt = (id: string, reason: string) => apiRequest(`${at(id)}/void`, { method: "POST", body: { reason: reason.trim(), confirm: true } });
export const correctionPreview = (id: string, body: unknown) => apiRequest<Preview>(`${at(id)}/correction/preview`, { method: "POST", body });
export const correctReceipt = (id: string, body: object) =>
  apiRequest<{ id: string }>(`${at(id)}/correction`, { method: "POST", body: { ...body, confirm: true }, queue: false });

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
