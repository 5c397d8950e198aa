// The tax page's server calls. A return's state is the server's answer, so
// none of them waits in the offline queue.
import { apiBase, apiWrite, getWebToken } from "@ui/api";
import { exportPath, fileBody, prepareBody, reopenBody } from "./tax-logic";
import type { RangeKey } from "./tax-texts";

const filing = (id: string) => `/tax/filings/${encodeURIComponent(id)}`;

export const prepareReturn = (key: RangeKey) => apiWrite<unknown>("/tax/filings/prepare", { method: "POST", body: prepareBody(key), queue: false });
export const markFiled = (id: string, reference: string, note: string) =>
  apiWrite<unknown>(`${filing(id)}/file`, { method: "POST", body: fileBody(reference, note), queue: false });
export const reopenReturn = (id: string) => apiWrite<unknown>(`${filing(id)}/reopen`, { method: "POST", body: reopenBody(), queue: false });

// A direct request with the bearer header: the file is never queued or cached.
export async function fetchFilingExport(key: RangeKey): Promise<string> {
  const token = getWebToken();
  const res = await fetch(`${apiBase()}${exportPath(key)}`, { headers: token ? { Authorization: `Bearer ${token}` } : {} });
  if (!res.ok) throw new Error("export refused");
  return res.text();
}
