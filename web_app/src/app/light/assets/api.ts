// The asset register's server calls.
import { apiWrite } from "@ui/api";
import type { Asset } from "./assets-logic";

const at = (id: string) => `/assets/${encodeURIComponent(id)}`;

export const createAsset = (body: Record<string, unknown>) => apiWrite<Asset>("/assets", { method: "POST", body });
export const saveAsset = (id: string, body: Record<string, unknown>) => apiWrite<Asset>(at(id), { method: "PATCH", body });
export const setAssetActive = (id: string, active: boolean) => apiWrite<Asset>(at(id), { method: "PATCH", body: { is_active: active } });
export const deleteAsset = (id: string) => apiWrite<unknown>(at(id), { method: "DELETE" });
// A journal the server works out: it needs the server, never kept for later.
export const postDepreciation = (id: string) =>
  apiWrite<unknown>(`/journals/assets/${encodeURIComponent(id)}/depreciation`, { method: "POST", queue: false });
