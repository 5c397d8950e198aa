// The org chart's writes. Each move's notice and the reload need the server's
// answer, so none waits in the offline queue.
import { DEPARTMENTS_PATH, employeePath, ROLES_PATH, type DialogKind } from "./structure-logic";
import { pageWrite } from "@web/lib/page-kit/write";

export const moveEmployee = (id: string, body: Record<string, string | null>) => pageWrite<unknown>(employeePath(id), { method: "PATCH", body, queue: "never" });

export function saveGroup(kind: DialogKind, id: string | null, body: Record<string, string | null>) {
  const base = kind === "department" ? DEPARTMENTS_PATH : ROLES_PATH;
  return pageWrite<unknown>(id ? `${base}/${encodeURIComponent(id)}` : base, { method: id ? "PATCH" : "POST", body, queue: "never" });
}
