// The locations page's server calls.
import { apiRequest } from "@ui/api";
import type { MoneyRail, RemovalPlan, TxCategory } from "./locations-logic";
import { pageWrite } from "@web/lib/page-kit/write";

const at = (id: string) => `/locations/${encodeURIComponent(id)}`;

export const createLocation = (body: Record<string, unknown>) => pageWrite<MoneyRail>("/locations", { queue: "may-queue", method: "POST", body });
export const patchLocation = (id: string, body: Record<string, unknown>) => pageWrite<MoneyRail>(at(id), { queue: "never", method: "PATCH", body });
export const removalPlan = (id: string) => apiRequest<RemovalPlan>(`${at(id)}/deletion-plan`);
// Money moves and the location goes: it needs the server.
export const removeLocation = (id: string, body: Record<string, unknown>) => pageWrite<unknown>(`${at(id)}/remove`, { method: "POST", body, queue: "never" });
export const createCategory = (body: Record<string, unknown>) => pageWrite<TxCategory>("/businesses/current/categories", { queue: "never", method: "POST", body });
export const setCategoryActive = (id: string, active: boolean) =>
  pageWrite<TxCategory>(`/businesses/current/categories/${encodeURIComponent(id)}`, { queue: "may-queue", method: "PATCH", body: { is_active: active } });
