// The asset register's server calls.
import type { Asset } from "./assets-logic";
import { pageWrite } from "@web/lib/page-kit/write";

const at = (id: string) => `/assets/${encodeURIComponent(id)}`;

export const createAsset = (body: Record<string, unknown>) => pageWrite<Asset>("/assets", { queue: "never", method: "POST", body });
export const saveAsset = (id: string, body: Record<string, unknown>) => pageWrite<Asset>(at(id), { queue: "never", method: "PATCH", body });
export const setAssetActive = (id: string, active: boolean) => pageWrite<Asset>(at(id), { queue: "never", method: "PATCH", body: { is_active: active } });
export const deleteAsset = (id: string) => pageWrite<unknown>(at(id), { queue: "never", method: "DELETE" });
// A journal the server works out: it needs the server, never kept for later.
export const postDepreciation = (id: string) =>
  pageWrite<unknown>(`/journals/assets/${encodeURIComponent(id)}/depreciation`, { method: "POST", queue: "never" });
