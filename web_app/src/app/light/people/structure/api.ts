// The org chart's writes. Each move's notice and the reload need the server's
// answer, so none waits in the offline queue.
import { apiWrite } from "@ui/api";
import { DEPARTMENTS_PATH, employeePath, ROLES_PATH, type DialogKind } from "./structure-logic";

export const moveEmployee = (id: string, body: Record<string, string | null>) => apiWrite<unknown>(employeePath(id), { method: "PATCH", body, queue: false });

export function saveGroup(kind: DialogKind, id: string | null, body: Record<string, string | null>) {
  const base = kind === "department" ? DEPARTMENTS_PATH : ROLES_PATH;
  return apiWrite<unknown>(id ? `${base}/${encodeURIComponent(id)}` : base, { method: id ? "PATCH" : "POST", body, queue: false });
}
