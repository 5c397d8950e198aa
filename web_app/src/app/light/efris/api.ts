// The EFRIS page's writes. Each shows the server's answer and is followed by a
// fresh status, so none waits in the offline queue. The keystore and its
// password go only in the multipart POST: never queued, cached or logged.
import type { Check } from "./efris-types";
import type { Identity } from "./efris-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export type SettingsBody = Partial<Identity> & { enabled?: boolean; prices_include_tax?: boolean; default_tax_category?: string };

export const saveSettings = (body: SettingsBody) => pageWrite<unknown>("/efris/settings", { method: "PUT", body, queue: "never" });

export function uploadKey(file: File, password: string) {
  const form = new FormData();
  form.append("file", file);
  form.append("password", password);
  return pageWrite<{ warnings?: string[] }>("/efris/key", { method: "POST", body: form, queue: "never" });
}

export const pauseTill = (paused: boolean) => pageWrite<unknown>("/efris/pos/pause", { method: "POST", body: { paused }, queue: "never" });
export const registerGoods = () =>
  pageWrite<{ registered: number; sent: number; errors: string[] }>("/efris/goods/register", { method: "POST", queue: "never" });
export const retryQueue = () => pageWrite<{ tried: number; submitted: number }>("/efris/queue/retry", { method: "POST", queue: "never" });
export const runCheck = () => pageWrite<{ checks: Check[] }>("/efris/check", { method: "POST", queue: "never" });
