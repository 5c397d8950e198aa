// The console's forms as data: their fields and defaults, the body each sends,
// and the texts of success and failure.
export type FieldKind = "text" | "date" | "time" | "number" | "select" | "checkbox" | "textarea" | "person" | "everybody";

export interface Field {
  key: string;
  label: string;
  kind: FieldKind;
  required?: boolean;
  placeholder?: string;
  options?: ReadonlyArray<readonly [string, string]>;
  hint?: string;
  upper?: boolean;
}

export type Values = Record<string, string | boolean>;

export interface FormSpec {
  id: string;
  title: string;
  button: string;
  busy: string;
  fields: Field[];
  start: (today: string) => Values;
  method: "POST" | "PUT";
  path: (v: Values) => string;
  body: (v: Values, ctx: { currency: string }) => Record<string, unknown>;
  done: string;
  failed: string;
}

const s = (v: Values, k: string) => (typeof v[k] === "string" ? (v[k] as string) : "");
const orNull = (t: string) => (t.trim() ? t.trim() : null);
const dayOrNull = (d: string) => (d ? `${d}T00:00:00Z` : null);
const atOrNull = (d: string, t: string) => (d && t ? `${d}T${t}:00Z` : null);
// Whole numbers typed as plain digits; anything else counts as nothing.
const whole = (t: string): number | null => (/^\d+$/.test(t.trim()) ? Number(t.trim()) : null);

export const LEAVE_TYPE_OPTIONS = [
  ["annual", "Annual"],
  ["sick", "Sick"],
  ["maternity", "Maternity"],
  ["paternity", "Paternity"],
  ["study", "Study"],
  ["unpaid", "Unpaid"],
  ["other", "Other"],
] as const;

export const ATTENDANCE_OPTIONS = [
  ["present", "Present"],
  ["remote", "Remote"],
  ["half_day", "Half day"],
  ["leave", "Leave"],
  ["absent", "Absent"],
] as const;

export type FormId = "department" | "role" | "policy" | "leave" | "attendance" | "shift" | "checklist" | "benefitPlan";

export const FORMS: Record<FormId, FormSpec> = {
  department: {
    id: "department",
    title: "Create department",
    button: "Create department",
    busy: "Creating...",
    fields: [
      { key: "name", label: "Department name", kind: "text", required: true, placeholder: "Operations" },
      { key: "description", label: "Description", kind: "textarea" },
    ],
    start: () => ({ name: "", description: "" }),
    method: "POST",
    path: () => "/hr/departments",
    body: (v) => ({ name: s(v, "name").trim(), description: orNull(s(v, "description")) }),
    done: "Department created.",
    failed: "Unable to create department.",
  },
  role: {
    id: "role",
    title: "Create job role",
    button: "Create job role",
    busy: "Creating...",
    fields: [
      { key: "title", label: "Role title", kind: "text", required: true, placeholder: "Branch manager" },
      { key: "description", label: "Description", kind: "textarea" },
    ],
    start: () => ({ title: "", description: "" }),
    method: "POST",
    path: () => "/hr/job-roles",
    body: (v) => ({ title: s(v, "title").trim(), description: orNull(s(v, "description")) }),
    done: "Job role created.",
    failed: "Unable to create job role.",
  },
  policy: {
    id: "policy",
    title: "Configure leave policy",
    button: "Save leave policy",
    busy: "Saving...",
    fields: [
      { key: "leave_type", label: "Leave type", kind: "select", options: LEAVE_TYPE_OPTIONS },
      { key: "annual_days", label: "Annual days", kind: "number" },
      { key: "carryover_days", label: "Carryover days", kind: "number" },
      { key: "notes", label: "Policy notes", kind: "textarea" },
      { key: "requires_approval", label: "Require approval", kind: "checkbox" },
      {
        key: "approval_flow",
        label: "Approval flow",
        kind: "select",
        options: [
          ["owner_only", "Owner approves directly"],
          ["manager_then_owner", "Manager first, then owner"],
        ],
      },
      { key: "is_active", label: "Policy active", kind: "checkbox" },
    ],
    start: () => ({ leave_type: "annual", annual_days: "21", carryover_days: "0", notes: "", requires_approval: true, approval_flow: "owner_only", is_active: true }),
    method: "PUT",
    path: (v) => `/hr/leave-policies/${encodeURIComponent(s(v, "leave_type"))}`,
    body: (v) => ({
      leave_type: s(v, "leave_type"),
      annual_days: whole(s(v, "annual_days")) ?? 0,
      carryover_days: whole(s(v, "carryover_days")) ?? 0,
      requires_approval: v.requires_approval === true,
      approval_flow: s(v, "approval_flow"),
      is_active: v.is_active === true,
      notes: orNull(s(v, "notes")),
    }),
    done: "Leave policy saved.",
    failed: "Unable to save leave policy.",
  },
  leave: {
    id: "leave",
    title: "Record leave request",
    button: "Record leave",
    busy: "Recording...",
    fields: [
      { key: "employee_id", label: "Employee", kind: "person", required: true },
      { key: "leave_type", label: "Leave type", kind: "select", options: LEAVE_TYPE_OPTIONS },
      { key: "start", label: "Start date", kind: "date" },
      { key: "end", label: "End date", kind: "date" },
      { key: "days", label: "Days requested", kind: "number" },
      { key: "reason", label: "Reason", kind: "textarea" },
    ],
    start: (today) => ({ employee_id: "", leave_type: "annual", start: today, end: today, days: "1", reason: "" }),
    method: "POST",
    path: () => "/hr/leave-requests",
    body: (v) => ({
      employee_id: s(v, "employee_id"),
      leave_type: s(v, "leave_type"),
      start_on: dayOrNull(s(v, "start")),
      end_on: dayOrNull(s(v, "end")),
      days_requested: whole(s(v, "days")) ?? 0,
      reason: orNull(s(v, "reason")),
    }),
    done: "Leave request created.",
    failed: "Unable to create leave request.",
  },
  attendance: {
    id: "attendance",
    title: "Log attendance",
    button: "Log attendance",
    busy: "Logging...",
    fields: [
      { key: "employee_id", label: "Employee", kind: "everybody", required: true },
      { key: "date", label: "Date", kind: "date" },
      { key: "status", label: "Status", kind: "select", options: ATTENDANCE_OPTIONS },
      { key: "in", label: "Check-in", kind: "time" },
      { key: "out", label: "Check-out", kind: "time" },
      { key: "note", label: "Note", kind: "textarea" },
    ],
    start: (today) => ({ employee_id: "", date: today, status: "present", in: "", out: "", note: "" }),
    method: "POST",
    path: () => "/hr/attendance-records",
    body: (v) => ({
      employee_id: s(v, "employee_id"),
      attendance_date: dayOrNull(s(v, "date")),
      status: s(v, "status"),
      check_in_at: atOrNull(s(v, "date"), s(v, "in")),
      check_out_at: atOrNull(s(v, "date"), s(v, "out")),
      note: orNull(s(v, "note")),
    }),
    done: "Attendance recorded.",
    failed: "Unable to record attendance.",
  },
  shift: {
    id: "shift",
    title: "Schedule shift",
    button: "Schedule shift",
    busy: "Scheduling...",
    fields: [
      { key: "employee_id", label: "Employee", kind: "person", required: true },
      { key: "department_id", label: "Department", kind: "select" },
      { key: "date", label: "Shift date", kind: "date" },
      { key: "label", label: "Shift label", kind: "text" },
      { key: "start", label: "Start time", kind: "time" },
      { key: "end", label: "End time", kind: "time" },
      { key: "location", label: "Location", kind: "text" },
      {
        key: "status",
        label: "Status",
        kind: "select",
        options: [
          ["scheduled", "Scheduled"],
          ["completed", "Completed"],
          ["cancelled", "Cancelled"],
        ],
      },
      { key: "note", label: "Note", kind: "textarea" },
    ],
    start: (today) => ({ employee_id: "", department_id: "", date: today, label: "Day shift", start: "08:00", end: "17:00", location: "Head office", status: "scheduled", note: "" }),
    method: "POST",
    path: () => "/hr/shift-schedules",
    body: (v) => ({
      employee_id: s(v, "employee_id"),
      department_id: s(v, "department_id") || null,
      shift_date: dayOrNull(s(v, "date")),
      start_at: atOrNull(s(v, "date"), s(v, "start")),
      end_at: atOrNull(s(v, "date"), s(v, "end")),
      shift_label: s(v, "label").trim(),
      location_label: s(v, "location").trim(),
      status: s(v, "status"),
      note: orNull(s(v, "note")),
    }),
    done: "Shift scheduled.",
    failed: "Unable to create shift.",
  },
  checklist: {
    id: "checklist",
    title: "Add checklist item",
    button: "Add checklist item",
    busy: "Adding...",
    fields: [
      { key: "employee_id", label: "Employee", kind: "everybody", required: true },
      {
        key: "type",
        label: "Type",
        kind: "select",
        options: [
          ["onboarding", "Onboarding"],
          ["offboarding", "Offboarding"],
        ],
      },
      { key: "title", label: "Task title", kind: "text", required: true, placeholder: "Issue laptop access" },
      { key: "due", label: "Due date", kind: "date" },
      { key: "note", label: "Note", kind: "textarea" },
    ],
    start: () => ({ employee_id: "", type: "onboarding", title: "", due: "", note: "" }),
    method: "POST",
    path: () => "/hr/checklist-items",
    body: (v) => ({
      employee_id: s(v, "employee_id"),
      checklist_type: s(v, "type"),
      title: s(v, "title").trim(),
      due_at: s(v, "due") ? `${s(v, "due")}T09:00:00Z` : null,
      note: orNull(s(v, "note")),
    }),
    done: "Checklist item created.",
    failed: "Unable to create checklist item.",
  },
  benefitPlan: {
    id: "benefitPlan",
    title: "Create benefit plan",
    button: "Create benefit plan",
    busy: "Creating...",
    fields: [
      { key: "name", label: "Plan name", kind: "text", required: true, placeholder: "Medical cover" },
      {
        key: "type",
        label: "Benefit type",
        kind: "select",
        options: [
          ["health", "Health"],
          ["pension", "Pension"],
          ["transport", "Transport"],
          ["meal", "Meal"],
          ["airtime", "Airtime"],
          ["other", "Other"],
        ],
      },
      { key: "provider", label: "Provider", kind: "text" },
      { key: "employer", label: "Employer contribution", kind: "number", hint: "Minor units" },
      { key: "employee", label: "Employee contribution", kind: "number", hint: "Minor units" },
      { key: "notes", label: "Coverage notes", kind: "textarea" },
    ],
    start: () => ({ name: "", type: "health", provider: "", employer: "", employee: "", notes: "" }),
    method: "POST",
    path: () => "/hr/benefit-plans",
    body: (v, ctx) => ({
      name: s(v, "name").trim(),
      benefit_type: s(v, "type"),
      provider_name: orNull(s(v, "provider")),
      currency: ctx.currency,
      employer_contribution_minor: whole(s(v, "employer")) ?? 0,
      employee_contribution_minor: whole(s(v, "employee")) ?? 0,
      coverage_notes: orNull(s(v, "notes")),
      is_active: true,
    }),
    done: "Benefit plan created.",
    failed: "Unable to create benefit plan.",
  },
};

// The first required field left empty, by its label.
export function missingField(spec: FormSpec, v: Values): string | null {
  for (const f of spec.fields) if (f.required && !s(v, f.key).trim()) return f.label;
  return null;
}

export const missingText = (label: string) => `${label} is required.`;
