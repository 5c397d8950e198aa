// A person's job and pay on their file: dated changes (applied from their
// day, back pay for a change dated into runs already paid), the details the
// file edits beyond the staff sheet's, the business's own extra fields, and
// documents filed on the person.
import { ApiFail, bodyObject, invalid, isObject, notFound, ok, type Context, type Route } from "../http.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import type { ChangeField, CustomField, CustomFieldType, EmployeeDocument, EmploymentChange } from "../seed-employee-job.js";
import type { Employee } from "../seed-staff.js";
import { activeBusiness } from "./common.js";
import { EMPTY_FILE_TEXT, MAX_FILE_BYTES, NO_FILE_TEXT, TOO_BIG_TEXT } from "../state/documents.js";
import { today } from "../state/people-files.js";
import { apply, applyDueChanges, book, CHANGE_TYPES, documentAnswer, fieldAnswer, fieldsOfBusiness, refuse } from "../state/employee-job.js";
import { dayField, personOf } from "../state/employee-file.js";

export const NOTHING_CHANGES = "Say what changes — a new title, role, department, manager, branch or pay.";
const FIELD_TYPES: CustomFieldType[] = ["text", "number", "date", "choice", "yes_no"];

type Named = { id: string; name: string } | null;
const named = (id: string | null, name: string | null | undefined): Named => (id && name ? { id, name } : null);

function currentOf(state: DemoState, e: Employee) {
  const s = state.staff;
  return {
    role_title: e.role_title,
    job_role_id: e.job_role_id,
    department_id: e.department_id,
    department_name: s.departments.find((d) => d.id === e.department_id)?.name ?? null,
    manager_employee_id: e.manager_employee_id,
    manager_employee_name: s.employees.find((m) => m.id === e.manager_employee_id)?.full_name ?? null,
    branch_id: e.branch_id,
    branch_name: s.branches.find((b) => b.id === e.branch_id)?.name ?? null,
    default_amount_minor: e.default_amount_minor,
    currency: e.currency,
    confirmation_status: e.confirmation_status,
  };
}

// Before and after of each changed value, as the history shows them.
function fieldsOf(state: DemoState, e: Employee, changes: EmploymentChange["changes"]): ChangeField[] {
  const s = state.staff;
  const role = (id: string | null) => named(id, s.jobRoles.find((r) => r.id === id)?.title);
  const dept = (id: string | null) => named(id, s.departments.find((d) => d.id === id)?.name);
  const person = (id: string | null) => named(id, s.employees.find((p) => p.id === id)?.full_name);
  const branch = (id: string | null) => named(id, s.branches.find((b) => b.id === id)?.name);
  const out: ChangeField[] = [];
  const add = (field: string, label: string, before: ChangeField["before"], after: ChangeField["after"]) => out.push({ field, label, before, after });
  if ("role_title" in changes) add("role_title", "Job title", e.role_title, changes.role_title ?? null);
  if ("job_role_id" in changes) add("job_role_id", "Role", role(e.job_role_id), role(changes.job_role_id as string | null));
  if ("department_id" in changes) add("department_id", "Department", dept(e.department_id), dept(changes.department_id as string | null));
  if ("manager_employee_id" in changes) add("manager_employee_id", "Reports to", person(e.manager_employee_id), person(changes.manager_employee_id as string | null));
  if ("branch_id" in changes) add("branch_id", "Branch", branch(e.branch_id), branch(changes.branch_id as string | null));
  if ("default_amount_minor" in changes) add("default_amount_minor", "Pay", e.default_amount_minor, changes.default_amount_minor ?? null);
  if ("confirmation_status" in changes) add("confirmation_status", "Standing", e.confirmation_status, "confirmed");
  return out;
}

// Pay runs already paid for periods that ended after the change took effect
// were at the old rate; the difference is owed for each.
export function backPayOf(state: DemoState, c: EmploymentChange) {
  const fields = c.fields.find((f) => f.field === "default_amount_minor");
  const currency = state.staff.employees.find((e) => e.id === c.employee_id)?.currency ?? "";
  const none = { amount_minor: 0, currency, runs: 0 };
  if (!fields || c.status !== "applied" || typeof fields.after !== "number") return none;
  const before = typeof fields.before === "number" ? fields.before : 0;
  const runs = state.payroll.runs.filter(
    (r) =>
      r.business_id === c.business_id &&
      ["approved", "partial", "paid", "completed"].includes(r.status) &&
      r.period_end >= c.effective_on &&
      r.created_at < c.created_at &&
      r.lines.some((l) => l.employee_id === c.employee_id),
  ).length;
  return { amount_minor: runs * (fields.after - before), currency, runs };
}

function changeAnswer(c: EmploymentChange) {
  const { business_id: _b, employee_id: _e, changes: _c, back_pay_added_at: _a, ...rest } = c;
  return { ...rest, change_label: CHANGE_TYPES.find((t) => t.value === c.change_type)?.label ?? c.change_type };
}

function idIn<T extends { id: string; business_id: string }>(list: T[], b: Business, v: unknown, what: string, active?: (x: T) => boolean): string {
  const found = typeof v === "string" ? list.find((x) => x.business_id === b.id && x.id === v && (!active || active(x))) : undefined;
  if (!found) throw refuse(`That ${what} does not exist.`);
  return found.id;
}

// The change as sent, every value checked; only what was filled is kept.
function readChanges(ctx: Context, b: Business, e: Employee, type: string, raw: unknown): EmploymentChange["changes"] {
  if (!isObject(raw)) throw invalid([["body", "changes"], "Input should be a valid dictionary"]);
  const s = ctx.state.staff;
  const out: EmploymentChange["changes"] = {};
  const given = (k: string) => raw[k] !== undefined && raw[k] !== null && raw[k] !== "";
  if (given("role_title")) {
    const t = String(raw.role_title).trim();
    if (t.length < 2 || t.length > 120) throw refuse("A job title is 2 to 120 characters.");
    out.role_title = t;
  }
  if (given("job_role_id")) out.job_role_id = idIn(s.jobRoles, b, raw.job_role_id, "role", (r) => r.is_active);
  if (given("department_id")) out.department_id = idIn(s.departments, b, raw.department_id, "department", (d) => d.is_active);
  if (given("manager_employee_id")) {
    if (raw.manager_employee_id === e.id) throw refuse("Somebody cannot report to themselves.");
    out.manager_employee_id = idIn(s.employees, b, raw.manager_employee_id, "manager", (p) => p.is_active);
  }
  if (given("branch_id")) out.branch_id = idIn(s.branches, b, raw.branch_id, "branch", (x) => x.is_active);
  if (given("default_amount_minor")) {
    const v = raw.default_amount_minor;
    if (typeof v !== "number" || !Number.isSafeInteger(v) || v < 0) throw refuse("Pay should be a whole amount, not below zero.");
    out.default_amount_minor = v;
  }
  if (type === "confirmation") out.confirmation_status = "confirmed";
  else if (given("confirmation_status")) throw refuse("Only a confirmation confirms them in post.");
  if (Object.keys(out).length === 0) throw refuse(NOTHING_CHANGES);
  return out;
}

function addChange(ctx: Context) {
  const { business, employee } = personOf(ctx, ctx.params.id);
  if (!employee.is_active) throw new ApiFail(409, "They have left.");
  const body = bodyObject(ctx);
  const type = typeof body.change_type === "string" ? body.change_type : "";
  if (!CHANGE_TYPES.some((t) => t.value === type)) throw invalid([["body", "change_type"], "Unknown kind of change."]);
  const effective_on = dayField(body, "effective_on") as string;
  const changes = readChanges(ctx, business, employee, type, body.changes);
  const reason = typeof body.reason === "string" && body.reason.trim() !== "" ? body.reason.trim() : null;
  const c: EmploymentChange = {
    id: nextId(ctx.state, "chg"), business_id: business.id, employee_id: employee.id, change_type: type, status: "scheduled", effective_on, changes,
    fields: fieldsOf(ctx.state, employee, changes), reason, created_at: nowText(ctx.state), back_pay_added_at: null,
  };
  book(ctx.state).changes.push(c);
  if (effective_on <= `${today(ctx.state)}T00:00:00Z`) apply(ctx.state, c);
  return ok({ ...changeAnswer(c), back_pay: backPayOf(ctx.state, c) }, 201);
}

function changeIn(ctx: Context): EmploymentChange {
  const b = activeBusiness(ctx);
  const c = book(ctx.state).changes.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!c) throw notFound("Change");
  return c;
}

// ---- the file's own fields, read with the staff sheet's PATCH ----------------

// ---- extra fields ------------------------------------------------------------

function keyFor(label: string, taken: readonly string[]): string {
  const base = label.toLowerCase().normalize("NFKD").replace(/[^a-z0-9]+/g, "_").replace(/^_+|_+$/g, "") || "field";
  let key = base;
  for (let n = 2; taken.includes(key); n++) key = `${base}_${n}`;
  return key;
}

function readValue(f: CustomField, v: unknown): string {
  if (typeof v !== "string") throw refuse(`${f.label} should be a text.`);
  const t = v.trim();
  if (t === "") return t;
  if (f.field_type === "number" && !/^-?\d+(\.\d+)?$/.test(t)) throw refuse(`${f.label} should be a number.`);
  if (f.field_type === "date" && (!/^\d{4}-\d{2}-\d{2}$/.test(t) || Number.isNaN(Date.parse(t)))) throw refuse(`${f.label} should be a date.`);
  if (f.field_type === "choice" && !(f.options ?? []).includes(t)) throw refuse(`${f.label}: choose one of ${(f.options ?? []).join(", ")}.`);
  if (f.field_type === "yes_no" && t !== "yes" && t !== "no") throw refuse(`${f.label}: yes or no.`);
  if (t.length > 500) throw refuse(`${f.label}: at most 500 characters.`);
  return t;
}

// ---- documents -----------------------------------------------------------------

function addDocument(ctx: Context) {
  const { business, employee } = personOf(ctx, ctx.params.id);
  const field = (name: string) => ctx.parts?.find((p) => p.name === name && p.filename === null)?.text ?? null;
  const part = ctx.parts?.find((p) => p.name === "file" && p.filename !== null);
  if (!part || !part.bytes) throw new ApiFail(422, NO_FILE_TEXT);
  if (part.size === 0) throw new ApiFail(422, EMPTY_FILE_TEXT);
  if (part.size > MAX_FILE_BYTES) throw new ApiFail(413, TOO_BIG_TEXT);
  const title = (field("title") ?? "").trim();
  if (title.length < 2) throw invalid([["body", "title"], "Give the document a title."]);
  if (title.length > 200) throw invalid([["body", "title"], "String should have at most 200 characters"]);
  // the file offers its list of kinds; the HR console types one in
  const type = (field("document_type") ?? "").trim();
  if (type === "" || type.length > 60) throw invalid([["body", "document_type"], "Say what kind of document it is."]);
  const ack = field("requires_acknowledgement") ?? "false";
  if (ack !== "true" && ack !== "false") throw invalid([["body", "requires_acknowledgement"], "Input should be a valid boolean"]);
  const d: EmployeeDocument = {
    id: nextId(ctx.state, "edoc"), business_id: business.id, employee_id: employee.id, title, file_name: part.filename!.split(/[\\/]/).pop()!.trim() || "file",
    document_type: type, mime_type: part.contentType || "application/octet-stream", size_bytes: part.size, created_at: nowText(ctx.state),
    requires_acknowledgement: ack === "true", acknowledgement_status: ack === "true" ? "pending" : null, content_b64: part.bytes.toString("base64"),
    note: field("note")?.trim() || null,
  };
  book(ctx.state).documents.push(d);
  return ok(documentAnswer(d), 201);
}

// ---- what the file answer carries from here ------------------------------------

export const employeeJobRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/employees/:id/changes",
    handler: (ctx) => {
      const { business, employee } = personOf(ctx, ctx.params.id);
      applyDueChanges(ctx.state, business.id);
      const changes = book(ctx.state).changes
        .filter((c) => c.business_id === business.id && c.employee_id === employee.id)
        .sort((a, b) => b.effective_on.localeCompare(a.effective_on) || b.created_at.localeCompare(a.created_at))
        .map((c) => changeAnswer(c));
      return ok({ current: currentOf(ctx.state, employee), change_types: CHANGE_TYPES, changes });
    },
  },
  { method: "POST", pattern: "/hr/employees/:id/changes", handler: addChange },
  {
    method: "POST",
    pattern: "/hr/employment-changes/:id/cancel",
    handler: (ctx) => {
      const c = changeIn(ctx);
      if (c.status !== "scheduled") throw new ApiFail(409, "Only a change still waiting for its day can be cancelled.");
      c.status = "cancelled";
      return ok(changeAnswer(c));
    },
  },
  {
    method: "POST",
    pattern: "/payroll/back-pay/:id",
    handler: (ctx) => {
      const c = changeIn(ctx);
      const owed = backPayOf(ctx.state, c);
      if (owed.amount_minor <= 0) throw new ApiFail(409, "Nothing is owed for that change.");
      if (c.back_pay_added_at) throw new ApiFail(409, "That back pay is already on their next pay run.");
      c.back_pay_added_at = nowText(ctx.state);
      // a one-off addition the next run pays
      const label = `Back pay: ${CHANGE_TYPES.find((t) => t.value === c.change_type)?.label ?? c.change_type}`;
      const adjustment = {
        id: nextId(ctx.state, "adj"), business_id: c.business_id, employee_id: c.employee_id, kind: "addition" as const, label, amount_minor: owed.amount_minor,
        status: "pending" as const, run_id: null, created_at: c.back_pay_added_at,
      };
      ctx.state.payroll.extras.adjustments.push(adjustment);
      return ok({ change_id: c.id, ...owed, adjustment_id: adjustment.id, added_at: c.back_pay_added_at });
    },
  },
  {
    method: "POST",
    pattern: "/hr/custom-fields",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const label = typeof body.label === "string" ? body.label.trim() : "";
      if (label === "") throw invalid([["body", "label"], "Give the field a name."]);
      if (label.length > 80) throw invalid([["body", "label"], "String should have at most 80 characters"]);
      const type = body.field_type as CustomFieldType;
      if (!FIELD_TYPES.includes(type)) throw invalid([["body", "field_type"], "Unknown kind of field."]);
      const options = Array.isArray(body.options) ? body.options.filter((o): o is string => typeof o === "string").map((o) => o.trim()).filter((o) => o !== "") : [];
      if (type === "choice" && options.length === 0) throw invalid([["body", "options"], "Give the choices, separated by commas."]);
      const mine = fieldsOfBusiness(ctx.state, b);
      if (mine.some((f) => f.label.toLowerCase() === label.toLowerCase())) throw new ApiFail(409, `There is already a field called "${label}".`);
      const f: CustomField = { id: nextId(ctx.state, "cf"), business_id: b.id, key: keyFor(label, mine.map((m) => m.key)), label, field_type: type, options: type === "choice" ? options : null };
      book(ctx.state).customFields.push(f);
      return ok(fieldAnswer(f), 201);
    },
  },
  {
    method: "PUT",
    pattern: "/hr/employees/:id/custom-values",
    handler: (ctx) => {
      const { business, employee } = personOf(ctx, ctx.params.id);
      const values = bodyObject(ctx).values;
      if (!isObject(values)) throw invalid([["body", "values"], "Input should be a valid dictionary"]);
      const fields = fieldsOfBusiness(ctx.state, business);
      const read = Object.entries(values).map(([key, v]) => {
        const f = fields.find((x) => x.key === key);
        if (!f) throw refuse(`There is no field "${key}".`);
        return [key, readValue(f, v)] as const;
      });
      const kept = { ...(book(ctx.state).customValues[employee.id] ?? {}) };
      for (const [key, v] of read) {
        if (v === "") delete kept[key];
        else kept[key] = v;
      }
      book(ctx.state).customValues[employee.id] = kept;
      return ok({ values: kept });
    },
  },
  { method: "POST", pattern: "/hr/employees/:id/documents", handler: addDocument },
  {
    method: "GET",
    pattern: "/hr/documents/:id/download",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const d = book(ctx.state).documents.find((x) => x.business_id === b.id && x.id === ctx.params.id);
      if (!d) throw notFound("Document");
      return { status: 200, raw: { contentType: d.mime_type, text: Buffer.from(d.content_b64, "base64"), filename: d.file_name } };
    },
  },
];
