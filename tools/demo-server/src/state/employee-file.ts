// A person as their file shows them: the staff record joined with the file's
// own part (personal details, kit, pay notes), and the day fields file writes read.
import { invalid, notFound, textField, type Context } from "../http.js";
import { fileExtras, type FileExtras, type FilePerson } from "../seed-employee-file.js";
import type { Employee } from "../seed-staff.js";
import type { Business, DemoState } from "../state.js";
import { activeBusiness } from "../routes/common.js";

export const KIT_OUT_TEXT = "They still hold kit. Everything must be returned first.";

export const DAY = /^\d{4}-\d{2}-\d{2}(T00:00:00Z)?$/;

// A calendar day sent as "{date}" or "{date}T00:00:00Z", or null when optional and absent.
export function dayField(body: Record<string, unknown>, key: string, optional = false): string | null {
  const v = body[key];
  if ((v === undefined || v === null || v === "") && optional) return null;
  if (typeof v !== "string" || !DAY.test(v) || Number.isNaN(Date.parse(v.slice(0, 10)))) throw invalid([["body", key], "Input should be a valid date"]);
  return `${v.slice(0, 10)}T00:00:00Z`;
}

export function trimmedOrNull(body: Record<string, unknown>, key: string): string | null {
  const v = textField(body, key, { optional: true });
  return v === null || v.trim() === "" ? null : v.trim();
}

// The file's own part of a person, made empty the first time it is needed.
export function extrasOf(state: DemoState, e: Employee): FileExtras {
  const list = state.employeeFiles.extras;
  let x = list.find((r) => r.id === e.id);
  if (!x) {
    x = fileExtras({ id: e.id, business_id: e.business_id });
    list.push(x);
  }
  return x;
}

// A person as their file shows them: the staff record joined with the file's part.
export function filePerson(state: DemoState, e: Employee): FilePerson {
  const x = state.employeeFiles.extras.find((r) => r.id === e.id) ?? fileExtras({ id: e.id, business_id: e.business_id });
  const held = { national_id: e.national_id, nssf_number: e.nssf_number, tin: e.tin, date_of_birth: e.date_of_birth, mobile_money_number: e.mobile_money_number };
  return {
    ...x,
    personal: { ...x.personal, ...held },
    employee_name: e.full_name,
    employee_code: e.employee_code,
    role_title: e.role_title,
    department_name: state.staff.departments.find((d) => d.id === e.department_id)?.name ?? null,
    manager_employee_id: e.manager_employee_id,
    hire_date: e.hire_date,
    confirmation_status: e.confirmation_status,
    probation_end_at: e.probation_end_date,
    is_active: e.is_active,
    employment_status: e.employment_status,
    currency: e.currency,
    default_amount_minor: e.default_amount_minor ?? 0,
    payment_cadence: e.payment_cadence,
    last_paid_at: e.last_paid_at,
    phone: e.phone,
    email: e.email,
  };
}

// The person in the active business, with the records a write changes: the
// staff record and the file's own part.
export function personOf(ctx: Context, id: string | undefined): { business: Business; person: FilePerson; employee: Employee; extras: FileExtras } {
  const business = activeBusiness(ctx);
  const employee = ctx.state.staff.employees.find((e) => e.business_id === business.id && e.id === id);
  if (!employee) throw notFound("Employee");
  return { business, person: filePerson(ctx.state, employee), employee, extras: extrasOf(ctx.state, employee) };
}

export function kitOut(state: DemoState, person: FilePerson) {
  return state.employeeFiles.assets.filter((a) => a.employee_id === person.id && a.status === "issued");
}
