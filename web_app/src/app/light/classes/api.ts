// The classes page's writes. Each needs the server's answer (the list shows
// the server's usage figures), so none waits in the offline queue.
import { CLASSES_PATH, classPath, type ClassBody } from "./classes-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const createClass = (body: ClassBody) => pageWrite<unknown>(CLASSES_PATH, { method: "POST", body, queue: "never" });
export const editClass = (id: string, body: ClassBody) => pageWrite<unknown>(classPath(id), { method: "PATCH", body, queue: "never" });
export const setClassActive = (id: string, isActive: boolean) =>
  pageWrite<unknown>(classPath(id), { method: "PATCH", body: { is_active: isActive }, queue: "never" });
