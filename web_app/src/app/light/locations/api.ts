// The locations page's server calls.
import { apiRequest, apiWrite } from "@ui/api";
import type { MoneyRail, RemovalPlan, TxCategory } from "./locations-logic";

const at = (id: string) => `/locations/${encodeURIComponent(id)}`;

export const createLocation = (body: Record<string, unknown>) => apiWrite<MoneyRail>("/locations", { method: "POST", body });
export const patchLocation = (id: string, body: Record<string, unknown>) => apiWrite<MoneyRail>(at(id), { method: "PATCH", body });
export const removalPlan = (id: string) => apiRequest<RemovalPlan>(`${at(id)}/deletion-plan`);
// Money moves and the location goes: it needs the server.
export const removeLocation = (id: string, body: Record<string, unknown>) => apiWrite<unknown>(`${at(id)}/remove`, { method: "POST", body, queue: false });
export const createCategory = (body: Record<string, unknown>) => apiWrite<TxCategory>("/businesses/current/categories", { method: "POST", body });
export const setCategoryActive = (id: string, active: boolean) =>
  apiWrite<TxCategory>(`/businesses/current/categories/${encodeURIComponent(id)}`, { method: "PATCH", body: { is_active: active } });
