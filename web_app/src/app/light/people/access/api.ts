// The access page's writes. Every one needs the server's answer (what was
// sent, what level came out), so none waits in the offline queue.
import { accessPath, BULK_PATH, REMINDERS_PATH, type BulkAction, type BulkAnswer, type PersonAction, type ReminderSettings } from "./access-logic";
import type { ModuleGrant } from "./grants";
import { pageWrite } from "@web/lib/page-kit/write";

const post = <T,>(path: string, body: unknown) => pageWrite<T>(path, { method: "POST", body, queue: "never" });

export const enableAccess = (id: string, body: Record<string, unknown>) => post<unknown>(accessPath(id, "enable"), body);
export const disableAccess = (id: string) => post<unknown>(accessPath(id, "disable"), {});
export const personAction = (id: string, action: PersonAction) => post<unknown>(accessPath(id, action), {});
export const bulkAccess = (employee_ids: string[], action: BulkAction, preset: string) => post<BulkAnswer>(BULK_PATH, { employee_ids, action, preset });
export const savePermissions = (id: string, grants: ModuleGrant[]) =>
  pageWrite<{ preset?: string | null; preset_label?: string | null }>(accessPath(id, "permissions"), { method: "PUT", body: { grants }, queue: "never" });
export const saveReminder = (change: Partial<ReminderSettings>) => pageWrite<ReminderSettings>(REMINDERS_PATH, { method: "PUT", body: change, queue: "never" });
