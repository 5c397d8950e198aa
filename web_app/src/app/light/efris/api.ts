// The EFRIS page's writes. Each shows the server's answer and is followed by a
// fresh status, so none waits in the offline queue. The keystore and its
// password go only in the multipart POST: never queued, cached or logged.
import { apiWrite } from "@ui/api";
import type { Check } from "./efris-types";
import type { Identity } from "./efris-logic";

export type SettingsBody = Partial<Identity> & { enabled?: boolean; prices_include_tax?: boolean; default_tax_category?: string };

export const saveSettings = (body: SettingsBody) => apiWrite<unknown>("/efris/settings", { method: "PUT", body, queue: false });

export function uploadKey(file: File, password: string) {
  const form = new FormData();
  form.append("file", file);
  form.append("password", password);
  return apiWrite<{ warnings?: string[] }>("/efris/key", { method: "POST", body: form, queue: false });
}

export const pauseTill = (paused: boolean) => apiWrite<unknown>("/efris/pos/pause", { method: "POST", body: { paused }, queue: false });
export const registerGoods = () =>
  apiWrite<{ registered: number; sent: number; errors: string[] }>("/efris/goods/register", { method: "POST", queue: false });
export const retryQueue = () => apiWrite<{ tried: number; submitted: number }>("/efris/queue/retry", { method: "POST", queue: false });
export const runCheck = () => apiWrite<{ checks: Check[] }>("/efris/check", { method: "POST", queue: false });
