// A person's job on their file: changes of role and pay (applied on their day),
// the business's extra fields, the file's documents, and the file edits the
// staff sheet passes on.
import { ApiFail, isObject } from "../http.js";
import { PERSONAL_KEYS } from "../seed-employee-file.js";
import type { CustomField, EmployeeDocument, EmploymentChange } from "../seed-employee-job.js";
import type { Employee } from "../seed-staff.js";
import type { Business, DemoState } from "../state.js";
import { today } from "./people-files.js";
import { extrasOf } from "./employee-file.js";
import { activeBusiness } from "../routes/common.js";
import type { Context } from "../http.js";

export const CHANGE_TYPES = [
  { value: "promotion", label: "Promotion" },
  { value: "pay_change", label: "Pay change" },
  { value: "transfer", label: "Transfer" },
  { value: "confirmation", label: "Confirmation" },
];

export const PAY_BASES = ["salary", "daily", "hourly", "piece"];

export const PAID_BY = ["mobile_money", "bank", "cash", "other"];

// Personal details the staff record holds itself; the rest live on the file.
export const ON_STAFF_RECORD = ["national_id", "nssf_number", "tin", "mobile_money_number", "date_of_birth"];

export const refuse = (message: string) => new ApiFail(422, message);

export const book = (state: DemoState) => state.employeeJob;

export function apply(state: DemoState, c: EmploymentChange) {
  const e = state.staff.employees.find((x) => x.id === c.employee_id);
  if (!e) return;
  const ch = c.changes;
  if ("job_role_id" in ch) {
    e.job_role_id = ch.job_role_id as string;
    e.role_title = state.staff.jobRoles.find((r) => r.id === e.job_role_id)?.title ?? e.role_title;
  }
  if ("role_title" in ch) e.role_title = ch.role_title as string;
  if ("department_id" in ch) e.department_id = ch.department_id as string;
  if ("manager_employee_id" in ch) e.manager_employee_id = ch.manager_employee_id as string;
  if ("branch_id" in ch) e.branch_id = ch.branch_id as string;
  if ("default_amount_minor" in ch) e.default_amount_minor = ch.default_amount_minor as number;
  if (ch.confirmation_status === "confirmed") {
    e.confirmation_status = "confirmed";
    e.probation_end_date = c.effective_on;
  }
  c.status = "applied";
}

// Scheduled changes whose day has come are put in force.
export function applyDueChanges(state: DemoState, businessId: string) {
  const day = `${today(state)}T00:00:00Z`;
  for (const c of book(state).changes) if (c.business_id === businessId && c.status === "scheduled" && c.effective_on <= day) apply(state, c);
}

export function textOrNull(body: Record<string, unknown>, key: string, max: number, label: string): string | null {
  const v = body[key];
  if (v === null || v === undefined) return null;
  if (typeof v !== "string") throw refuse(`${label} should be a text.`);
  const t = v.trim();
  if (t.length > max) throw refuse(`${label}: at most ${max} characters.`);
  return t === "" ? null : t;
}

export function readItems(v: unknown) {
  if (!Array.isArray(v)) throw refuse("Each pay item needs a label and an amount.");
  return v.map((i) => {
    const label = isObject(i) && typeof i.label === "string" ? i.label.trim() : "";
    const amount = isObject(i) ? i.amount_minor : null;
    const type = isObject(i) ? i.item_type : null;
    if (label.length < 2 || typeof amount !== "number" || !Number.isSafeInteger(amount) || amount < 0 || (type !== "allowance" && type !== "deduction")) {
      throw refuse("Each pay item needs a label and an amount.");
    }
    return { label, item_type: type as "allowance" | "deduction", amount_minor: amount, is_active: isObject(i) && i.is_active === false ? false : true };
  });
}

export const DAY = /^\d{4}-\d{2}-\d{2}(T00:00:00Z)?$/;

export function dateOrNull(v: unknown, label: string): string | null {
  if (v === null || v === undefined || v === "") return null;
  if (typeof v !== "string" || !DAY.test(v) || Number.isNaN(Date.parse(v.slice(0, 10)))) throw refuse(`${label} should be a date.`);
  return `${v.slice(0, 10)}T00:00:00Z`;
}

// Reads the keys the file edits that the staff sheet does not; every key is
// checked before anything changes, and the returned step makes the change.
export function readFileEdits(ctx: Context, e: Employee, body: Record<string, unknown>): () => void {
  const b = activeBusiness(ctx);
  const x = extrasOf(ctx.state, e);
  const steps: Array<() => void> = [];
  if ("probation_end_at" in body) {
    const v = dateOrNull(body.probation_end_at, "Probation ends");
    steps.push(() => (e.probation_end_date = v));
  }
  if ("date_of_birth" in body) {
    const v = dateOrNull(body.date_of_birth, "Date of birth");
    steps.push(() => (e.date_of_birth = v));
  }
  if ("expected_day_of_month" in body) {
    const v = body.expected_day_of_month;
    if (v !== null && (typeof v !== "number" || !Number.isInteger(v) || v < 1 || v > 31)) throw refuse("Pay day should be a day of the month, 1 to 31.");
    steps.push(() => (x.expected_day_of_month = v as number | null));
  }
  if ("payment_method" in body) {
    const v = body.payment_method;
    if (v !== null && !(typeof v === "string" && PAID_BY.includes(v))) throw refuse("Paid by: mobile money, bank, cash or other.");
    steps.push(() => (x.payment_method = v as string | null));
  }
  for (const [key, label] of [["payment_account_label", "Account / wallet note"], ["notes", "HR notes"]] as const) {
    if (key in body) {
      const v = textOrNull(body, key, key === "notes" ? 4000 : 200, label);
      steps.push(() => (x[key] = v));
    }
  }
  if ("compensation_items" in body) {
    const items = readItems(body.compensation_items);
    steps.push(() => (x.compensation_items = items));
  }
  for (const key of PERSONAL_KEYS) {
    if (!(key in body) || ON_STAFF_RECORD.includes(key)) continue;
    const v = textOrNull(body, key, 200, key.replace(/_/g, " "));
    steps.push(() => (x.personal[key] = v));
  }
  if ("pay_basis" in body) {
    const v = body.pay_basis;
    if (typeof v !== "string" || !PAY_BASES.includes(v)) throw refuse("Salary, by the day, by the hour or by the piece.");
    steps.push(() => (x.pay_basis = v as typeof x.pay_basis));
  }
  if ("pay_grade_id" in body) {
    const v = body.pay_grade_id;
    const none = v === null || v === "";
    const pay = ctx.state.payroll.extras;
    if (!none && !pay.grades.some((g) => g.business_id === b.id && g.id === v)) throw refuse("That pay grade does not exist.");
    steps.push(() => {
      pay.grade_members = pay.grade_members.filter((m) => m.employee_id !== e.id);
      if (!none) pay.grade_members.push({ employee_id: e.id, grade_id: v as string });
    });
  }
  return () => steps.forEach((s) => s());
}

export const fieldsOfBusiness = (state: DemoState, b: Business) => book(state).customFields.filter((f) => f.business_id === b.id);

export const fieldAnswer = ({ business_id: _b, ...f }: CustomField) => f;

export const documentAnswer = ({ business_id: _b, content_b64: _c, employee_id: _e, ...d }: EmployeeDocument) => d;

export function fileJobParts(state: DemoState, b: Business, employeeId: string) {
  applyDueChanges(state, b.id);
  const e = state.staff.employees.find((x) => x.id === employeeId);
  const s = state.staff;
  return {
    ids: { job_role_id: e?.job_role_id ?? null, department_id: e?.department_id ?? null, branch_id: e?.branch_id ?? null, pay_grade_id: state.payroll.extras.grade_members.find((m) => m.employee_id === employeeId)?.grade_id ?? null },
    departments: s.departments.filter((d) => d.business_id === b.id).map(({ id, name, is_active }) => ({ id, name, is_active })),
    job_roles: s.jobRoles.filter((r) => r.business_id === b.id).map(({ id, title, is_active }) => ({ id, title, is_active })),
    branches: s.branches.filter((x) => x.business_id === b.id && x.is_active).map(({ id, name }) => ({ id, name })),
    custom_fields: fieldsOfBusiness(state, b).map(fieldAnswer),
    custom_values: { ...(book(state).customValues[employeeId] ?? {}) },
    documents: book(state).documents
      .filter((d) => d.business_id === b.id && d.employee_id === employeeId)
      .sort((x, y) => y.created_at.localeCompare(x.created_at))
      .map(documentAnswer),
  };
}
