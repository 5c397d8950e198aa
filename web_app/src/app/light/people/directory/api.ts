// The staff sheet's server calls. Edits and new people may wait on this
// computer; the client lays them over the kept directory.
import { type WriteAnswer } from "@ui/api";
import type { StaffRow } from "./staff-sheet";
import { pageWrite } from "@web/lib/page-kit/write";

export const DIRECTORY_PATH = "/hr/directory";

export function createEmployee(body: unknown): Promise<WriteAnswer<StaffRow>> {
  return pageWrite<StaffRow>("/hr/employees", { queue: "may-queue", method: "POST", body });
}

export function patchEmployee(id: string, body: unknown): Promise<WriteAnswer<StaffRow>> {
  return pageWrite<StaffRow>(`/hr/employees/${encodeURIComponent(id)}`, { queue: "may-queue", method: "PATCH", body });
}

const EDIT_PATH = /^\/hr\/employees\/([^/?]+)$/;

// The person a queued write changes, for the rows waiting on this computer.
export function employeeOfPath(path: string): string | null {
  const m = EDIT_PATH.exec(path);
  return m?.[1] ? decodeURIComponent(m[1]) : null;
}
