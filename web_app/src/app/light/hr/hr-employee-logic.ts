// HR home's own add/edit employee dialog: its texts and the body it sends.
import { readMoney } from "@web/lib/page-kit/money";
import { detailsBody, type DetailsForm } from "@web/lib/page-kit/employee-details-logic";
import type { HrEmployee } from "./hr-logic";

export const HOME_EMPLOYEE = {
  add: "Add employee",
  edit: "Edit employee",
  save: "Save",
  saving: "Saving…",
  needName: "Please enter the person's name.",
  needPay: "Please set a monthly pay to add them to payroll.",
  added: "Employee added — payroll will pick them up automatically.",
  updated: "Employee updated.",
  failed: "Could not save. Please try again.",
  addDocuments: "Add documents in Manage →",
} as const;

// The base currency the body carries; a business without one is treated as Ugandan.
export const employeeCurrency = (base: string | null | undefined) => (base && base.trim() ? base.trim().toUpperCase() : "UGX");

export const employeeWritePath = (editing: HrEmployee | null) => (editing ? `/hr/employees/${encodeURIComponent(editing.id)}` : "/hr/employees");

// The body to send, or the text refusing the form before any call. An edit
// leaves out empty keys the workspace's record never carried, so details this
// page never showed are not wiped.
export function homeEmployeeBody(f: DetailsForm, editing: HrEmployee | null, currency: string): { body: Record<string, unknown> } | { error: string } {
  if (!f.fullName.trim()) return { error: HOME_EMPLOYEE.needName };
  // A typed pay that cannot be read is refused too: sent, it would become 0.
  const pay = readMoney(f.basePay, currency);
  const typed = f.basePay.trim() !== "";
  if ((!editing || typed) && !(pay.valid && (pay.minor ?? 0) > 0)) return { error: HOME_EMPLOYEE.needPay };
  const body: Record<string, unknown> = { ...detailsBody(f, currency), currency };
  if (!editing) return { body };
  const known = editing as unknown as Record<string, unknown>;
  for (const [k, v] of Object.entries(body)) {
    const empty = v === null || v === "" || (Array.isArray(v) && v.length === 0);
    if (empty && !(k in known)) delete body[k];
  }
  return { body };
}
