// The credit book's server calls. Entries, limits and new customers may wait
// on this computer when offline; the client's rules decide.
import { apiWrite } from "@ui/api";
import type { EntryAnswer } from "./credit-types";

export const BOOK_PATH = "/customers/credit";
const at = (id: string) => `/customers/${encodeURIComponent(id)}`;
export const ledgerPath = (id: string) => `${at(id)}/credit`;

// The customer a waiting credit-book write belongs to.
export function creditCustomerOf(path: string): string | null {
  const m = /^\/customers\/([^/?]+)\/credit(?:[/?-]|$)/.exec(path);
  return m ? decodeURIComponent(m[1]!) : null;
}

export const setLimit = (id: string, limit: number | null) => apiWrite(`${at(id)}/credit-limit`, { method: "PATCH", body: { credit_limit_minor: limit } });
export const createCustomer = (name: string, phone: string | null) => apiWrite<{ id: string }>("/customers", { method: "POST", body: { name, phone } });
export const addEntry = (id: string, body: object) => apiWrite<EntryAnswer>(ledgerPath(id), { method: "POST", body });
export const editEntry = (id: string, entryId: string, body: object) =>
  apiWrite<EntryAnswer>(`${ledgerPath(id)}/${encodeURIComponent(entryId)}`, { method: "PATCH", body });
export const removeEntry = (id: string, entryId: string) => apiWrite(`${ledgerPath(id)}/${encodeURIComponent(entryId)}`, { method: "DELETE" });
