// The bill page's writes. Each needs the server's answer (the page reloads the
// bill and says what happened), so none waits on this computer.
import { type WriteAnswer } from "@ui/api";
import { billPath } from "./bill-page-logic";
import { pageWrite } from "@web/lib/page-kit/write";

const post = (id: string, tail: string, body: unknown): Promise<WriteAnswer<unknown>> =>
  pageWrite<unknown>(`${billPath(id)}/${tail}`, { method: "POST", body, queue: "never" });

export const approve = (id: string) => post(id, "approve", { note: null });
export const reject = (id: string) => post(id, "reject", { note: "Rejected" });
export const pay = (id: string, body: unknown) => post(id, "payments", body);
export const cancel = (id: string, reason: string) => post(id, "void", { reason });
export const bringBack = (id: string) => post(id, "restore", { reason: null });
export const credit = (id: string, body: unknown) => post(id, "credit-notes", body);
export const fileToLibrary = (id: string) => post(id, "document/to-library", {});
export const fromLibrary = (id: string, documentId: string) => post(id, "document/from-library", { document_id: documentId });
