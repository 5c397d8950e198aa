// The bills page's server calls. Writes may wait on this computer offline
// (the client's rules); the payment run needs its answer and never waits.
import type { BillRepeat, Cadence } from "./bill-form/bill-types";
import { pageWrite } from "@web/lib/page-kit/write";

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

export const payBill = (id: string, body: PaymentBody) => pageWrite<unknown>(`${bill(id)}/payments`, { queue: "may-queue", method: "POST", body });
export const scheduleBill = (id: string, body: ScheduleBody) => pageWrite<unknown>(`${bill(id)}/payment-schedules`, { queue: "may-queue", method: "POST", body });
export const runSchedule = (id: string) => pageWrite<unknown>(`${schedule(id)}/run`, { queue: "may-queue", method: "POST", body: {} });
export const cancelSchedule = (id: string) => pageWrite<unknown>(`${schedule(id)}/cancel`, { queue: "may-queue", method: "POST", body: {} });
export const approveBill = (id: string) => pageWrite<unknown>(`${bill(id)}/approve`, { queue: "may-queue", method: "POST", body: {} });
export const rejectBill = (id: string, note: string) => pageWrite<unknown>(`${bill(id)}/reject`, { queue: "may-queue", method: "POST", body: { note } });
export const voidBill = (id: string, reason: string) => pageWrite<unknown>(`${bill(id)}/void`, { queue: "may-queue", method: "POST", body: { reason } });
export const restoreBill = (id: string, reason: string | null) => pageWrite<unknown>(`${bill(id)}/restore`, { queue: "may-queue", method: "POST", body: { reason } });
export const repeatBill = (id: string, cadence: Cadence, nextIssueAt: string | null) =>
  pageWrite<BillRepeat>(`${bill(id)}/repeat`, { queue: "may-queue", method: "POST", body: { cadence, next_issue_at: nextIssueAt } });
export const pauseRepeat = (id: string, reason: string | null) => pageWrite<unknown>(`${repeat(id)}/pause`, { queue: "may-queue", method: "POST", body: { reason } });
export const resumeRepeat = (id: string, nextIssueAt: string) => pageWrite<unknown>(`${repeat(id)}/resume`, { queue: "may-queue", method: "POST", body: { next_issue_at: nextIssueAt } });
export const skipRepeat = (id: string) => pageWrite<unknown>(`${repeat(id)}/skip`, { queue: "may-queue", method: "POST", body: {} });
export const changeRepeat = (id: string, amount: number) => pageWrite<unknown>(repeat(id), { queue: "may-queue", method: "PATCH", body: { amount_minor: amount } });
