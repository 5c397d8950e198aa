// The installments page's server calls.
import { apiRequest } from "@ui/api";
import type { Arrangement, Direction } from "./installment-types";
import { pageWrite, type QueueChoice } from "@web/lib/page-kit/write";

const at = (id: string) => `/installments/${encodeURIComponent(id)}`;

export const LIST_PATH = "/installments";
export const CLASSES_PATH = "/businesses/current/classes";
export const SUPPLIERS_PATH = "/bills/suppliers";
export const CUSTOMERS_PATH = "/customers";

export const getArrangement = (id: string) => apiRequest<Arrangement>(at(id));

// The create is kept for later offline; with a deposit it needs its answer (the id), so it is not.
export const createArrangement = (body: object, queue: QueueChoice) => pageWrite<{ id?: string }>(LIST_PATH, { method: "POST", body, queue });
export const recordPayment = (id: string, body: object) => pageWrite<unknown>(`${at(id)}/payments`, { queue: "may-queue", method: "POST", body });
export const editArrangement = (id: string, body: object) => pageWrite<unknown>(at(id), { queue: "may-queue", method: "PATCH", body });
export const closeArrangement = (id: string, reason: string) => pageWrite<unknown>(`${at(id)}/close`, { queue: "may-queue", method: "POST", body: { reason } });
export const reopenArrangement = (id: string) => pageWrite<unknown>(`${at(id)}/reopen`, { queue: "may-queue", method: "POST", body: {} });
// The answer is shown: never kept for later.
export const emailStatement = (id: string, to: string) => pageWrite<{ sent_to?: string }>(`${at(id)}/share/email`, { method: "POST", body: { to_email: to }, queue: "never" });
export const addCategory = (name: string, direction: Direction) =>
  pageWrite<{ code?: string }>("/businesses/current/categories", { method: "POST", body: { name, direction }, queue: "never" });
