// The console's records: checklists, documents, attendance, shifts and assets
// as its tables show them, the writes on a row, the record forms (documents,
// benefit enrolments, reviews, assets) and the add/edit employee form built
// on the employee file's form.
import { detailsAmountUnread, detailsBody, type DetailsForm, PERSONAL_FIELDS, type PersonalKey } from "@web/lib/page-kit/employee-details-logic";
import type { EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import { AMOUNT_NOT_READ, readMoney } from "@web/lib/page-kit/money";
import { refusedBeforeSending } from "@web/lib/page-kit/documents-logic";
import type { FormSpec, Values } from "./console-forms-logic";
import { EMPLOYEE, duplicateContact } from "./console-logic";
import type { HrEmployee } from "./hr-logic";

// ---- rows --------------------------------------------------------------------------

export interface ConsoleDocument {
  id: string;
  employee_id: string;
  employee_name?: string | null;
  title: string | null;
  file_name: string | null;
  document_type: string | null;
  created_at?: string | null;
  requires_acknowledgement?: boolean;
  acknowledgement_status?: string | null;
}

export type AckWord = "Not required" | "Acknowledged" | "Waiting";

// A document that asks for no signature is "Not required"; else its
// acknowledgement record (or the document's own status) says whether it is in.
export function ackWord(d: ConsoleDocument, acks: ReadonlyArray<{ document_id: string; status: string }>): AckWord {
  const ack = acks.find((a) => a.document_id === d.id);
  if (!ack && !d.requires_acknowledgement) return "Not required";
  return (ack?.status ?? d.acknowledgement_status) === "acknowledged" ? "Acknowledged" : "Waiting";
}

export const documentName = (d: ConsoleDocument) => d.title || d.file_name || "Document";
export const checklistWord = (status: string) => (status === "completed" ? "Done" : "Pending");
export const assetWord = (status: string) => (status === "returned" ? "Returned" : "Out");

// ---- writes on a row ---------------------------------------------------------------

export interface RowWrite {
  path: string;
  method: "POST" | "PATCH";
  body: Record<string, unknown>;
  done: string;
  failed: string;
}

const seg = encodeURIComponent;

export const checklistWrite = (id: string, done: boolean): RowWrite => ({
  path: `/hr/checklist-items/${seg(id)}`,
  method: "PATCH",
  body: { status: done ? "completed" : "pending" },
  done: done ? "Checklist item completed." : "Checklist item reopened.",
  failed: "Unable to update checklist item.",
});

export const acknowledgeWrite = (id: string): RowWrite => ({
  path: `/hr/documents/${seg(id)}/acknowledge`,
  method: "POST",
  body: {},
  done: "Document acknowledged.",
  failed: "Unable to acknowledge document.",
});

export const returnWrite = (id: string): RowWrite => ({
  path: `/hr/asset-assignments/${seg(id)}/return`,
  method: "POST",
  body: {},
  done: "Asset marked as returned.",
  failed: "Unable to return asset.",
});

export const DOWNLOAD = {
  path: (id: string) => `/hr/documents/${seg(id)}/download`,
  done: "Employee document downloaded.",
  failed: "Unable to download this document right now.",
} as const;

// ---- the record forms --------------------------------------------------------------

const s = (v: Values, k: string) => (typeof v[k] === "string" ? (v[k] as string) : "");
const orNull = (t: string) => (t.trim() ? t.trim() : null);
const dayOrNull = (d: string) => (/^\d{4}-\d{2}-\d{2}$/.test(d) ? `${d}T00:00:00Z` : null);
const ratingOrNull = (t: string) => (/^[1-5]$/.test(t) ? Number(t) : null);

export type RecordFormId = "upload" | "enroll" | "review" | "asset";

export const UPLOAD = {
  title: "Upload employee document",
  button: "Upload document",
  busy: "Uploading...",
  done: "Employee document uploaded.",
  failed: "Unable to upload document.",
  needFile: "File is required.",
  fields: [
    { key: "employee_id", label: "Employee", kind: "everybody", required: true },
    { key: "title", label: "Document title", kind: "text", required: true, placeholder: "Signed contract" },
    { key: "document_type", label: "Document type", kind: "text" },
    { key: "note", label: "Note", kind: "textarea" },
  ] as FormSpec["fields"],
  start: (): Values => ({ employee_id: "", title: "", document_type: "contract", note: "" }),
} as const;

export const uploadPath = (v: Values) => `/hr/employees/${seg(s(v, "employee_id"))}/documents`;

// The text parts sent before the file.
export const uploadParts = (v: Values): Record<string, string> => ({
  title: s(v, "title").trim(),
  document_type: s(v, "document_type").trim() || "contract",
  note: s(v, "note").trim(),
});

// A file over the 20 MB limit is refused before it is sent.
export function uploadRefusal(file: { name: string; size: number } | null): string | null {
  if (!file) return UPLOAD.needFile;
  const refused = refusedBeforeSending(file.size);
  return refused ? `${file.name}: ${refused}` : null;
}

const STATUS = (...words: Array<[string, string]>) => words;

export function recordForms(plans: ReadonlyArray<{ id: string; name: string; is_active: boolean }>): Record<Exclude<RecordFormId, "upload">, FormSpec> {
  return {
    enroll: {
      id: "enroll",
      title: "Enroll in benefit plan",
      button: "Save enrollment",
      busy: "Saving...",
      fields: [
        { key: "employee_id", label: "Employee", kind: "person", required: true },
        { key: "plan", label: "Benefit plan", kind: "select", required: true, options: [["", "Select plan"], ...plans.filter((p) => p.is_active).map((p) => [p.id, p.name] as const)] },
        { key: "status", label: "Status", kind: "select", options: STATUS(["active", "Active"], ["paused", "Paused"], ["ended", "Ended"]) },
        { key: "start", label: "Started on", kind: "date" },
        { key: "end", label: "Ended on", kind: "date" },
        { key: "note", label: "Note", kind: "textarea" },
      ],
      start: (today) => ({ employee_id: "", plan: "", status: "active", start: today, end: "", note: "" }),
      method: "POST",
      path: () => "/hr/benefit-enrollments",
      body: (v) => ({
        employee_id: s(v, "employee_id"),
        benefit_plan_id: s(v, "plan"),
        status: s(v, "status"),
        started_on: dayOrNull(s(v, "start")),
        ended_on: dayOrNull(s(v, "end")),
        note: orNull(s(v, "note")),
      }),
      done: "Benefit enrollment saved.",
      failed: "Unable to enroll employee in benefit.",
    },
    review: {
      id: "review",
      title: "Record performance review",
      button: "Save review",
      busy: "Saving...",
      fields: [
        { key: "employee_id", label: "Employee", kind: "person", required: true },
        { key: "reviewer", label: "Reviewer", kind: "everybody" },
        { key: "start", label: "Period start", kind: "date" },
        { key: "end", label: "Period end", kind: "date" },
        { key: "status", label: "Status", kind: "select", options: STATUS(["draft", "Draft"], ["shared", "Shared"], ["completed", "Completed"]) },
        { key: "rating", label: "Overall rating", kind: "select", hint: "1–5", options: STATUS(["", "—"], ["1", "1"], ["2", "2"], ["3", "3"], ["4", "4"], ["5", "5"]) },
        { key: "strengths", label: "Strengths", kind: "textarea" },
        { key: "improve", label: "Improvement areas", kind: "textarea" },
        { key: "note", label: "Note", kind: "textarea" },
      ],
      start: (today) => ({ employee_id: "", reviewer: "", start: today, end: today, status: "draft", rating: "", strengths: "", improve: "", note: "" }),
      method: "POST",
      path: () => "/hr/performance-reviews",
      body: (v) => ({
        employee_id: s(v, "employee_id"),
        reviewer_employee_id: s(v, "reviewer") || null,
        period_start: dayOrNull(s(v, "start")),
        period_end: dayOrNull(s(v, "end")),
        status: s(v, "status"),
        overall_rating: ratingOrNull(s(v, "rating")),
        strengths: orNull(s(v, "strengths")),
        improvement_areas: orNull(s(v, "improve")),
        note: orNull(s(v, "note")),
      }),
      done: "Performance review saved.",
      failed: "Unable to save performance review.",
    },
    asset: {
      id: "asset",
      title: "Issue asset to employee",
      button: "Issue asset",
      busy: "Issuing...",
      fields: [
        { key: "employee_id", label: "Employee", kind: "person", required: true },
        { key: "label", label: "Asset label", kind: "text", required: true, placeholder: "Dell Latitude laptop" },
        { key: "type", label: "Asset type", kind: "text" },
        { key: "serial", label: "Serial / tag", kind: "text" },
        { key: "issued", label: "Issued on", kind: "date" },
        { key: "due", label: "Due back", kind: "date" },
        { key: "note", label: "Issue note", kind: "textarea" },
      ],
      start: () => ({ employee_id: "", label: "", type: "equipment", serial: "", issued: "", due: "", note: "" }),
      method: "POST",
      path: () => "/hr/asset-assignments",
      body: (v) => ({
        employee_id: s(v, "employee_id"),
        asset_label: s(v, "label").trim(),
        asset_type: s(v, "type").trim() || "equipment",
        serial_number: orNull(s(v, "serial")),
        issued_on: dayOrNull(s(v, "issued")),
        due_back_on: dayOrNull(s(v, "due")),
        note: orNull(s(v, "note")),
      }),
      done: "Asset issued to employee.",
      failed: "Unable to issue asset.",
    },
  };
}

// ---- the add/edit employee form ------------------------------------------------------

const EMPTY_PERSONAL = Object.fromEntries(PERSONAL_FIELDS.map(([k]) => [k, ""])) as Record<PersonalKey, string>;

export const newEmployeeForm = (today: string): DetailsForm => ({
  fullName: "",
  code: "",
  roleTitle: "",
  typingDepartment: false,
  departmentId: "",
  departmentName: "",
  managerId: "",
  hireDate: today,
  standing: "probation",
  probationEnds: "",
  basePay: "",
  cadence: "monthly",
  payDay: "",
  paidBy: "",
  accountNote: "",
  allowances: "",
  deductions: "",
  phone: "",
  email: "",
  personal: { ...EMPTY_PERSONAL },
  notes: "",
});

// The workspace's person in the shape the employee file's form reads.
export const fileEmployeeOf = (e: HrEmployee): EmployeeFile["employee"] => ({ ...(e as unknown as EmployeeFile["employee"]), employee_id: e.id, employee_name: e.full_name });

// Managers to choose from: the people still on the books other than this one.
export const managerChoices = (people: readonly HrEmployee[], self: string | null) =>
  people.filter((e) => e.id !== self && e.employment_status !== "offboarded").map((e) => ({ employee_id: e.id, employee_name: e.full_name, role_title: e.role_title }));

// The body to send, or the text that refuses the form before any call. An
// edit leaves out the empty keys the workspace's record does not carry, so
// details it never showed are not wiped.
export function consoleEmployeeBody(
  f: DetailsForm,
  editing: HrEmployee | null,
  people: readonly HrEmployee[],
  currency: string,
): { body: Record<string, unknown> } | { error: string } {
  if (!f.fullName.trim()) return { error: EMPLOYEE.needName };
  const pay = readMoney(f.basePay, currency);
  if (f.basePay.trim() !== "" && !pay.valid) return { error: EMPLOYEE.badPay };
  if (!editing && !pay.valid) return { error: EMPLOYEE.needPay };
  if (detailsAmountUnread(f, currency)) return { error: AMOUNT_NOT_READ };
  const dup = duplicateContact(people, editing?.id ?? null, f.phone, f.email);
  if (dup) return { error: dup };
  const body = detailsBody(f, currency);
  if (!editing) return { body: { ...body, currency } };
  const known = editing as unknown as Record<string, unknown>;
  for (const [k, v] of Object.entries(body)) {
    const empty = v === null || v === "" || (Array.isArray(v) && v.length === 0);
    if (empty && !(k in known)) delete body[k];
  }
  return { body };
}

export const employeeDialogTitle = (editing: boolean) => (editing ? EMPLOYEE.edit : EMPLOYEE.add);
