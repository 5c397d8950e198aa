// The classes page's writes. Each needs the server's answer (the list shows
// the server's usage figures), so none waits in the offline queue.
import { apiWrite } from "@ui/api";
import { CLASSES_PATH, classPath, type ClassBody } from "./classes-logic";

export const createClass = (body: ClassBody) => apiWrite<unknown>(CLASSES_PATH, { method: "POST", body, queue: false });
export const editClass = (id: string, body: ClassBody) => apiWrite<unknown>(classPath(id), { method: "PATCH", body, queue: false });
export const setClassActive = (id: string, isActive: boolean) =>
  apiWrite<unknown>(classPath(id), { method: "PATCH", body: { is_active: isActive }, queue: false });
