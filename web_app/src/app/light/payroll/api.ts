// The payroll page's server calls. Paying shows the server's answer, so those
// calls are never kept for later; files go straight to the API.
import { apiRequest, apiWrite } from "@ui/api";
import { apiFileRequest, detailOf } from "@web/lib/page-kit/api-file";
import type { RunBody } from "./payroll-logic";
import type { PayoutState } from "./paying-logic";

const run = (id: string) => `/payroll/runs/${encodeURIComponent(id)}`;

export const createRun = (body: RunBody) => apiWrite<{ id: string }>("/payroll/runs", { method: "POST", body });
export const approveRun = (id: string) => apiWrite(`${run(id)}/approve`, { method: "POST", body: { note: null } });
export const rejectRun = (id: string, note: string) => apiWrite(`${run(id)}/reject`, { method: "POST", body: { note } });
export const payWholeRun = (id: string, moneyLocationId: string, note: string) =>
  apiWrite(`${run(id)}/pay`, { method: "POST", body: { money_location_id: moneyLocationId, note: note.trim() || null } });

export const preparePayouts = (id: string) => apiRequest<PayoutState>(`${run(id)}/payouts/prepare`, { method: "POST", body: {}, queue: false });
export const sendPayouts = (id: string) => apiRequest<PayoutState>(`${run(id)}/payouts/send`, { method: "POST", body: {}, queue: false });
export const refreshPayouts = (id: string) => apiRequest<PayoutState>(`${run(id)}/payouts/refresh`, { method: "POST", body: {}, queue: false });
export const confirmPayouts = (id: string, payoutIds: string[], moneyLocationId: string, note: string) =>
  apiRequest<PayoutState>(`${run(id)}/payouts/confirm`, {
    method: "POST",
    body: { payout_ids: payoutIds, money_location_id: moneyLocationId, note: note.trim() || null },
    queue: false,
  });
export const retryPayout = (id: string) => apiRequest<PayoutState>(`/payroll/payouts/${encodeURIComponent(id)}/retry`, { method: "POST", body: {}, queue: false });
export const failPayout = (id: string, reason: string) =>
  apiRequest<PayoutState>(`/payroll/payouts/${encodeURIComponent(id)}/fail`, { method: "POST", body: { reason }, queue: false });

export async function payslipExport(id: string): Promise<Blob> {
  const res = await apiFileRequest(`${run(id)}/payslip-export`);
  if (!res.ok) throw new Error("The payslips could not be built.");
  return res.blob();
}

export async function payoutFile(id: string, kind: "bank" | "momo"): Promise<{ blob: Blob; disposition: string | null }> {
  const res = await apiFileRequest(`${run(id)}/payouts/file?kind=${kind}`);
  if (!res.ok) throw new Error((await detailOf(res)) ?? "The file could not be made.");
  return { blob: await res.blob(), disposition: res.headers.get("content-disposition") };
}
export const addEmployee = (body: unknown) => apiWrite<{ id: string }>("/payroll/employees", { method: "POST", body });
export const saveSettings = (body: unknown) => apiWrite("/payroll/settings", { method: "PATCH", body });
export const addRecovery = (body: unknown) => apiWrite("/payroll/recoveries", { method: "POST", body });
export const setRecovery = (id: string, status: string) => apiWrite(`/payroll/recoveries/${encodeURIComponent(id)}`, { method: "PATCH", body: { status } });

// ---- extras, one-offs and advances ----
export const saveExtras = (body: unknown) => apiWrite("/payroll/inputs", { method: "POST", body });
export const addAdjustment = (body: unknown) => apiWrite("/payroll/adjustments", { method: "POST", body });
export const cancelAdjustment = (id: string) => apiWrite(`/payroll/adjustments/${encodeURIComponent(id)}/cancel`, { method: "POST", body: {} });
// Money leaves an account and the person hears of it: sent now or not at all.
export const decideAdvance = (id: string, body: unknown) =>
  apiWrite(`/payroll/advances/${encodeURIComponent(id)}/decide`, { method: "POST", body, queue: false });

// ---- a run's links and files ----
export const payslipLinks = (id: string) => apiRequest<unknown>(`${run(id)}/payslip-links`, { method: "POST", body: {}, queue: false });

export async function statutoryFile(id: string, key: string): Promise<Blob> {
  const res = await apiFileRequest(`${run(id)}/statutory/${encodeURIComponent(key)}`);
  if (!res.ok) throw new Error((await detailOf(res)) ?? "The file could not be made.");
  return res.blob();
}

// ---- grades and payout wallets ----
export const addGrade = (body: unknown) => apiWrite("/payroll/grades", { method: "POST", body, queue: false });
// Wallet keys: never queued, cached or kept on this computer.
export const saveWallet = (provider: string, body: unknown) =>
  apiRequest<unknown>(`/payroll/payout-providers/${encodeURIComponent(provider)}`, { method: "PUT", body, queue: false });
export const checkWallet = (provider: string) =>
  apiRequest<unknown>(`/payroll/payout-providers/${encodeURIComponent(provider)}/check`, { method: "POST", body: {}, queue: false });
