// "Edit details": the form's starting values from the file, the pay item
// lines, the body the PATCH carries, and the extra fields' texts and bodies.
import { amountInputText, readTypedAmount } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";
import { calendarDay, dayMonthYearText } from "@web/lib/page-kit/days";
import type { CompensationItem, CustomField, EmployeeFile } from "@web/lib/page-kit/employee-file-types";

export const PERSONAL_FIELDS = [
  ["national_id", "National ID (NIN)"],
  ["nssf_number", "NSSF number"],
  ["tin", "TIN"],
  ["date_of_birth", "Date of birth"],
  ["gender", "Gender"],
  ["home_address", "Home address"],
  ["emergency_contact_name", "Emergency contact"],
  ["emergency_contact_relationship", "Relationship"],
  ["emergency_contact_phone", "Emergency contact phone"],
  ["next_of_kin_name", "Next of kin"],
  ["next_of_kin_phone", "Next of kin phone"],
  ["mobile_money_number", "Mobile money number"],
  ["bank_name", "Bank"],
  ["bank_account_number", "Bank account number"],
] as const;
export type PersonalKey = (typeof PERSONAL_FIELDS)[number][0];
const DATE_FIELDS: readonly string[] = ["date_of_birth"];
export const isDateField = (key: string) => DATE_FIELDS.includes(key);

export const STANDING_CHOICES = [["probation", "Probation"], ["confirmed", "Confirmed"], ["extended", "Extended probation"], ["terminated", "Terminated"]] as const;
export const CADENCE_CHOICES = [["monthly", "Monthly"], ["biweekly", "Every two weeks"], ["weekly", "Weekly"]] as const;
export const PAID_BY_CHOICES = [["", "—"], ["mobile_money", "Mobile money"], ["bank", "Bank"], ["cash", "Cash"], ["other", "Other"]] as const;
export const NOTES_PLACEHOLDER = "Contract notes, special arrangements or observations";
export const SAVED = "Saved.";

export interface DetailsForm {
  fullName: string;
  code: string;
  roleTitle: string;
  // typing a new department instead of choosing one
  typingDepartment: boolean;
  departmentId: string;
  departmentName: string;
  managerId: string;
  hireDate: string;
  standing: string;
  probationEnds: string;
  basePay: string;
  cadence: string;
  payDay: string;
  paidBy: string;
  accountNote: string;
  allowances: string;
  deductions: string;
  phone: string;
  email: string;
  personal: Record<PersonalKey, string>;
  notes: string;
}

const day = (v: unknown) => (typeof v === "string" ? calendarDay(v) : "");
const text = (v: unknown) => (typeof v === "string" ? v : typeof v === "number" ? String(v) : "");

// One "Label: amount" line per active item of the type.
export function payItemLines(items: readonly CompensationItem[] | null | undefined, type: CompensationItem["item_type"], currency: string): string {
  return (items ?? [])
    .filter((i) => i.is_active && i.item_type === type)
    .map((i) => `${i.label}: ${amountInputText(i.amount_minor, currency)}`)
    .join("\n");
}

export function detailsFormOf(file: EmployeeFile): DetailsForm {
  const e = file.employee;
  const currency = e.currency ?? "";
  return {
    fullName: e.employee_name,
    code: text(e.employee_code),
    roleTitle: text(e.role_title),
    typingDepartment: false,
    departmentId: text(e.department_id),
    departmentName: "",
    managerId: text(e.manager_employee_id),
    hireDate: day(e.hire_date),
    standing: text(e.confirmation_status),
    probationEnds: day(e.probation_end_at),
    basePay: e.default_amount_minor ? amountInputText(e.default_amount_minor, currency) : "",
    cadence: text(e.payment_cadence) || "monthly",
    payDay: text(e.expected_day_of_month),
    paidBy: text(e.payment_method),
    accountNote: text(e.payment_account_label),
    allowances: payItemLines(e.compensation_items, "allowance", currency),
    deductions: payItemLines(e.compensation_items, "deduction", currency),
    phone: text(e.phone),
    email: text(e.email),
    personal: Object.fromEntries(PERSONAL_FIELDS.map(([k]) => [k, isDateField(k) ? day(e[k]) : text(e[k])])) as Record<PersonalKey, string>,
    notes: text(e.notes),
  };
}

// Each non-empty "Label: amount" line, split at the first colon; kept when
// the label has two characters or more and an amount was written. The amount
// is read by the one amount reader; a form with an unreadable one is not sent.
export function readPayItems(lines: string, type: CompensationItem["item_type"], currency: string): CompensationItem[] {
  const out: CompensationItem[] = [];
  for (const line of lines.split("\n")) {
    const at = line.indexOf(":");
    if (at < 0) continue;
    const label = line.slice(0, at).trim();
    const amount = line.slice(at + 1).trim();
    if (label.length < 2 || amount === "") continue;
    out.push({ label, item_type: type, amount_minor: readTypedAmount(amount, currency) ?? 0, is_active: true });
  }
  return out;
}

export const canSaveDetails = (f: DetailsForm) => f.fullName.trim().length >= 2;

// Pay, allowance or deduction text that is not an amount: the form is not sent.
export function detailsAmountUnread(f: DetailsForm, currency: string): boolean {
  const itemAmounts = `${f.allowances}\n${f.deductions}`
    .split("\n")
    .filter((line) => line.includes(":") && line.slice(0, line.indexOf(":")).trim().length >= 2)
    .map((line) => line.slice(line.indexOf(":") + 1));
  return [f.basePay, ...itemAmounts].some((t) => amountUnread(t, currency));
}
export const showsProbationEnd = (standing: string) => standing === "probation" || standing === "extended";

const orNull = (v: string) => (v.trim() === "" ? null : v.trim());
const midnight = (d: string) => (d ? `${d}T00:00:00Z` : null);

export function detailsBody(f: DetailsForm, currency: string): Record<string, unknown> {
  const cadence = f.cadence || "monthly";
  const body: Record<string, unknown> = {
    full_name: f.fullName.trim(),
    employee_code: orNull(f.code),
    role_title: orNull(f.roleTitle),
    manager_employee_id: orNull(f.managerId),
    phone: orNull(f.phone),
    email: orNull(f.email),
    payment_method: orNull(f.paidBy),
    payment_account_label: orNull(f.accountNote),
    notes: orNull(f.notes),
    confirmation_status: f.standing || "probation",
    probation_end_at: midnight(f.probationEnds),
    hire_date: midnight(f.hireDate),
    payment_cadence: cadence,
    expected_day_of_month: cadence === "monthly" && /^\d+$/.test(f.payDay.trim()) ? Number(f.payDay.trim()) : null,
    compensation_items: [...readPayItems(f.allowances, "allowance", currency), ...readPayItems(f.deductions, "deduction", currency)],
  };
  if (f.typingDepartment) body.department_name = f.departmentName.trim();
  else body.department_id = f.departmentId || null;
  if (f.basePay.trim() !== "") body.default_amount_minor = readTypedAmount(f.basePay, currency) ?? 0;
  for (const [key] of PERSONAL_FIELDS) {
    const v = f.personal[key].trim();
    if (isDateField(key)) {
      if (v) body[key] = `${v}T00:00:00Z`;
    } else body[key] = v;
  }
  return body;
}

// The department choices: the active ones and the current one even when retired.
export function departmentChoices(file: EmployeeFile): Array<{ id: string; name: string }> {
  const current = file.employee.department_id;
  return (file.departments ?? []).filter((d) => d.is_active !== false || d.id === current).map(({ id, name }) => ({ id, name }));
}
export const roleSuggestions = (file: EmployeeFile) => (file.job_roles ?? []).filter((r) => r.is_active !== false).map((r) => r.title);
export const managerLabel = (m: { employee_name: string; role_title?: string | null }) => (m.role_title ? `${m.employee_name} (${m.role_title})` : m.employee_name);

// Extra fields ("More about them").
export const FIELD_TYPES = [["text", "Words"], ["number", "Number"], ["date", "Date"], ["choice", "One of a list"], ["yes_no", "Yes or no"]] as const;
export const NO_FIELDS = "Keep what VEK does not ask for — uniform size, blood group, a shift preference. Add a field once; it appears on everybody's file.";

export function customValueText(field: CustomField, value: string | null | undefined): string {
  const v = (value ?? "").trim();
  if (v === "") return "—";
  if (field.field_type === "date") return dayMonthYearText(v);
  if (field.field_type === "yes_no") return v === "yes" ? "Yes" : v === "no" ? "No" : v;
  return v;
}

export function customValuesBody(fields: readonly CustomField[], typed: Readonly<Record<string, string>>) {
  return { values: Object.fromEntries(fields.map((f) => [f.key, (typed[f.key] ?? "").trim()])) };
}

export function customFieldBody(label: string, type: string, choices: string) {
  const options = choices.split(",").map((c) => c.trim()).filter((c) => c !== "");
  return { label: label.trim(), field_type: type, options: type === "choice" && options.length > 0 ? options : null };
}
