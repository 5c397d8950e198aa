// The credit book's server calls. Entries, limits and new customers may wait
// on this computer when offline; the client's rules decide.
import type { EntryAnswer } from "./credit-types";
import { pageWrite } from "@web/lib/page-kit/write";

export const BOOK_PATH = "/customers/credit";
const at = (id: string) => `/customers/${encodeURIComponent(id)}`;
export const ledgerPath = (id: string) => `${at(id)}/credit`;

// The customer a waiting credit-book write belongs to.
export function creditCustomerOf(path: string): string | null {
  const m = /^\/customers\/([^/?]+)\/credit(?:[/?-]|$)/.exec(path);
  return m ? decodeURIComponent(m[1]!) : null;
}

export const setLimit = (id: string, limit: number | null) => pageWrite(`${at(id)}/credit-limit`, { queue: "may-queue", method: "PATCH", body: { credit_limit_minor: limit } });
export const createCustomer = (name: string, phone: string | null) => pageWrite<{ id: string }>("/customers", { queue: "may-queue", method: "POST", body: { name, phone } });
export const addEntry = (id: string, body: object) => pageWrite<EntryAnswer>(ledgerPath(id), { queue: "may-queue", method: "POST", body });
export const editEntry = (id: string, entryId: string, body: object) =>
  pageWrite<EntryAnswer>(`${ledgerPath(id)}/${encodeURIComponent(entryId)}`, { queue: "may-queue", method: "PATCH", body });
export const removeEntry = (id: string, entryId: string) => pageWrite(`${ledgerPath(id)}/${encodeURIComponent(entryId)}`, { queue: "may-queue", method: "DELETE" });
