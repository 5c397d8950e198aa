// The payroll page's server calls. Paying shows the server's answer, so those
// calls are never kept for later; files go straight to the API.
import { apiFileRequest, detailOf } from "@web/lib/page-kit/api-file";
import type { RunBody } from "./payroll-logic";
import type { PayoutState } from "./paying-logic";
import { pageWrite, pageWriteAnswer } from "@web/lib/page-kit/write";

const run = (id: string) => `/payroll/runs/${encodeURIComponent(id)}`;

export const createRun = (body: RunBody) => pageWrite<{ id: string }>("/payroll/runs", { queue: "may-queue", method: "POST", body });
export const approveRun = (id: string) => pageWrite(`${run(id)}/approve`, { queue: "may-queue", method: "POST", body: { note: null } });
export const rejectRun = (id: string, note: string) => pageWrite(`${run(id)}/reject`, { queue: "may-queue", method: "POST", body: { note } });
export const payWholeRun = (id: string, moneyLocationId: string, note: string) =>
  pageWrite(`${run(id)}/pay`, { queue: "may-queue", method: "POST", body: { money_location_id: moneyLocationId, note: note.trim() || null } });

export const preparePayouts = (id: string) => pageWriteAnswer<PayoutState>(`${run(id)}/payouts/prepare`, { method: "POST", body: {}, queue: "never" });
export const sendPayouts = (id: string) => pageWriteAnswer<PayoutState>(`${run(id)}/payouts/send`, { method: "POST", body: {}, queue: "never" });
export const refreshPayouts = (id: string) => pageWriteAnswer<PayoutState>(`${run(id)}/payouts/refresh`, { method: "POST", body: {}, queue: "never" });
export const confirmPayouts = (id: string, payoutIds: string[], moneyLocationId: string, note: string) =>
  pageWriteAnswer<PayoutState>(`${run(id)}/payouts/confirm`, {
    method: "POST",
    body: { payout_ids: payoutIds, money_location_id: moneyLocationId, note: note.trim() || null },
    queue: "never",
  });
export const retryPayout = (id: string) => pageWriteAnswer<PayoutState>(`/payroll/payouts/${encodeURIComponent(id)}/retry`, { method: "POST", body: {}, queue: "never" });
export const failPayout = (id: string, reason: string) =>
  pageWriteAnswer<PayoutState>(`/payroll/payouts/${encodeURIComponent(id)}/fail`, { method: "POST", body: { reason }, queue: "never" });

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
export const addEmployee = (body: unknown) => pageWrite<{ id: string }>("/payroll/employees", { queue: "may-queue", method: "POST", body });
export const saveSettings = (body: unknown) => pageWrite("/payroll/settings", { queue: "may-queue", method: "PATCH", body });
export const addRecovery = (body: unknown) => pageWrite("/payroll/recoveries", { queue: "may-queue", method: "POST", body });
export const setRecovery = (id: string, status: string) => pageWrite(`/payroll/recoveries/${encodeURIComponent(id)}`, { queue: "may-queue", method: "PATCH", body: { status } });

// ---- extras, one-offs and advances ----
export const saveExtras = (body: unknown) => pageWrite("/payroll/inputs", { queue: "may-queue", method: "POST", body });
export const addAdjustment = (body: unknown) => pageWrite("/payroll/adjustments", { queue: "may-queue", method: "POST", body });
export const cancelAdjustment = (id: string) => pageWrite(`/payroll/adjustments/${encodeURIComponent(id)}/cancel`, { queue: "may-queue", method: "POST", body: {} });
// Money leaves an account and the person hears of it: sent now or not at all.
export const decideAdvance = (id: string, body: unknown) =>
  pageWrite(`/payroll/advances/${encodeURIComponent(id)}/decide`, { method: "POST", body, queue: "never" });

// ---- a run's links and files ----
export const payslipLinks = (id: string) => pageWriteAnswer<unknown>(`${run(id)}/payslip-links`, { method: "POST", body: {}, queue: "never" });

export async function statutoryFile(id: string, key: string): Promise<Blob> {
  const res = await apiFileRequest(`${run(id)}/statutory/${encodeURIComponent(key)}`);
  if (!res.ok) throw new Error((await detailOf(res)) ?? "The file could not be made.");
  return res.blob();
}

// ---- grades and payout wallets ----
export const addGrade = (body: unknown) => pageWrite("/payroll/grades", { method: "POST", body, queue: "never" });
// Wallet keys: never queued, cached or kept on this computer.
export const saveWallet = (provider: string, body: unknown) =>
  pageWriteAnswer<unknown>(`/payroll/payout-providers/${encodeURIComponent(provider)}`, { method: "PUT", body, queue: "never" });
export const checkWallet = (provider: string) =>
  pageWriteAnswer<unknown>(`/payroll/payout-providers/${encodeURIComponent(provider)}/check`, { method: "POST", body: {}, queue: "never" });
