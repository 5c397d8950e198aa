// The tax page's server calls. A return's state is the server's answer, so
// none of them waits in the offline queue.
import { apiBase, getWebToken } from "@ui/api";
import { exportPath, fileBody, prepareBody, reopenBody } from "./tax-logic";
import type { RangeKey } from "./tax-texts";
import { pageWrite } from "@web/lib/page-kit/write";

const filing = (id: string) => `/tax/filings/${encodeURIComponent(id)}`;

export const prepareReturn = (key: RangeKey) => pageWrite<unknown>("/tax/filings/prepare", { method: "POST", body: prepareBody(key), queue: "never" });
export const markFiled = (id: string, reference: string, note: string) =>
  pageWrite<unknown>(`${filing(id)}/file`, { method: "POST", body: fileBody(reference, note), queue: "never" });
export const reopenReturn = (id: string) => pageWrite<unknown>(`${filing(id)}/reopen`, { method: "POST", body: reopenBody(), queue: "never" });

// A direct request with the bearer header: the file is never queued or cached.
export async function fetchFilingExport(key: RangeKey): Promise<string> {
  const token = getWebToken();
  const res = await fetch(`${apiBase()}${exportPath(key)}`, { headers: token ? { Authorization: `Bearer ${token}` } : {} });
  if (!res.ok) throw new Error("export refused");
  return res.text();
}
