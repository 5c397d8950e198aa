// The bills page's server calls. Writes may wait on this computer offline
// (the client's rules); the payment run needs its answer and never waits.
import { apiWrite } from "@ui/api";
import type { BillRepeat, Cadence } from "./bill-form/bill-types";

const bill = (id: string) => `/bills/${encodeURIComponent(id)}`;
const repeat = (id: string) => `/bills/repeats/${encodeURIComponent(id)}`;
const schedule = (id: string) => `/bills/payment-schedules/${encodeURIComponent(id)}`;

export interface PaymentBody {
  money_location_id: string;
  amount_minor: number;
  occurred_at: string;
  note: string | null;
}

export interface ScheduleBody {
  money_location_id: string;
  amount_minor: number;
  scheduled_for: string;
  note: string | null;
}

export const payBill = (id: string, body: PaymentBody) => apiWrite<unknown>(`${bill(id)}/payments`, { method: "POST", body });
export const scheduleBill = (id: string, body: ScheduleBody) => apiWrite<unknown>(`${bill(id)}/payment-schedules`, { method: "POST", body });
export const runSchedule = (id: string) => apiWrite<unknown>(`${schedule(id)}/run`, { method: "POST", body: {} });
export const cancelSchedule = (id: string) => apiWrite<unknown>(`${schedule(id)}/cancel`, { method: "POST", body: {} });
export const approveBill = (id: string) => apiWrite<unknown>(`${bill(id)}/approve`, { method: "POST", body: {} });
export const rejectBill = (id: string, note: string) => apiWrite<unknown>(`${bill(id)}/reject`, { method: "POST", body: { note } });
export const voidBill = (id: string, reason: string) => apiWrite<unknown>(`${bill(id)}/void`, { method: "POST", body: { reason } });
export const restoreBill = (id: string, reason: string | null) => apiWrite<unknown>(`${bill(id)}/restore`, { method: "POST", body: { reason } });
export const repeatBill = (id: string, cadence: Cadence, nextIssueAt: string | null) =>
  apiWrite<BillRepeat>(`${bill(id)}/repeat`, { method: "POST", body: { cadence, next_issue_at: nextIssueAt } });
export const pauseRepeat = (id: string, reason: string | null) => apiWrite<unknown>(`${repeat(id)}/pause`, { method: "POST", body: { reason } });
export const resumeRepeat = (id: string, nextIssueAt: string) => apiWrite<unknown>(`${repeat(id)}/resume`, { method: "POST", body: { next_issue_at: nextIssueAt } });
export const skipRepeat = (id: string) => apiWrite<unknown>(`${repeat(id)}/skip`, { method: "POST", body: {} });
export const changeRepeat = (id: string, amount: number) => apiWrite<unknown>(repeat(id), { method: "PATCH", body: { amount_minor: amount } });
