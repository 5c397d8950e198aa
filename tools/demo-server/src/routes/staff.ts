// The staff sheet's records: the directory of everybody on the books, adding a
// person and changing the fields the sheet, its drawer and the structure pages
// write.
import { ApiFail, bodyObject, ok, type Context, type Route } from "../http.js";
import type { Department, Employee, PaymentCadence, Standing } from "../seed-staff.js";
import { nextId, nowText, type Business } from "../state.js";
import { employeeAnswer, findEmployee, staffOf } from "../state/staff.js";
import { readFileEdits } from "../state/employee-job.js";

export const CADENCES: readonly PaymentCadence[] = ["monthly", "biweekly", "weekly"];
export const STANDINGS: readonly Standing[] = ["probation", "confirmed", "extended", "terminated"];

const length = (t: string) => Array.from(t).length;
const refuse = (message: string) => new ApiFail(422, message);

// A month's pay: weekly and fortnightly wages brought to a month.
function monthlyMinor(e: Employee): number {
  const pay = e.default_amount_minor ?? 0;
  if (e.payment_cadence === "weekly") return Math.round((pay * 52) / 12);
  if (e.payment_cadence === "biweekly") return Math.round((pay * 26) / 12);
  return pay;
}

function directory(ctx: Context) {
  const { business, book, people } = staffOf(ctx);
  const active = people.filter((e) => e.is_active);
  const cost = new Map<string, number>();
  for (const e of active) {
    if (e.employment_status === "offboarding") continue;
    cost.set(e.currency, (cost.get(e.currency) ?? 0) + monthlyMinor(e));
  }
  return {
    summary: {
      active_count: active.length,
      leaving_count: active.filter((e) => e.employment_status === "offboarding").length,
      on_probation_count: active.filter((e) => e.confirmation_status === "probation").length,
      monthly_cost_minor: [...cost].filter(([, amount]) => amount > 0).map(([currency, amount_minor]) => ({ currency, amount_minor })),
    },
    departments: book.departments.filter((d) => d.business_id === business.id).map(({ id, name, is_active }) => ({ id, name, is_active })),
    job_roles: book.jobRoles.filter((r) => r.business_id === business.id).map(({ id, title, is_active }) => ({ id, title, is_active })),
    branches: book.branches.filter((b) => b.business_id === business.id && b.is_active).map(({ id, name }) => ({ id, name })),
    employees: people.map((e) => employeeAnswer(book, e)),
  };
}

// ---- readers: each refuses with the text the sheet shows ----------------------

function optionalText(body: Record<string, unknown>, key: string, max: number, label: string): string | null {
  const v = body[key];
  if (v === null || v === undefined) return null;
  if (typeof v !== "string") throw refuse(`${label} should be a text.`);
  const t = v.trim();
  if (t === "") return null;
  if (length(t) > max) throw refuse(`${label}: at most ${max} characters.`);
  return t;
}

function readName(v: unknown): string {
  const name = typeof v === "string" ? v.trim() : "";
  if (length(name) < 2) throw refuse("Please enter their name.");
  if (length(name) > 160) throw refuse("A name can be at most 160 characters.");
  return name;
}

function readPay(v: unknown): number | null {
  if (v === null || v === undefined) return null;
  if (typeof v !== "number" || !Number.isSafeInteger(v) || v < 0) throw refuse("Pay should be a whole amount, not below zero.");
  return v;
}

function readCadence(v: unknown): PaymentCadence {
  if (typeof v === "string" && (CADENCES as readonly string[]).includes(v)) return v as PaymentCadence;
  throw refuse("Monthly, biweekly or weekly.");
}

function readStanding(v: unknown): Standing {
  if (typeof v === "string" && (STANDINGS as readonly string[]).includes(v)) return v as Standing;
  throw refuse("Probation, confirmed, extended or terminated.");
}

function readDate(v: unknown): string | null {
  if (v === null || v === undefined || v === "") return null;
  if (typeof v !== "string" || !/^\d{4}-\d{2}-\d{2}/.test(v) || Number.isNaN(Date.parse(v.slice(0, 10)))) throw refuse("Started should be a date.");
  return `${v.slice(0, 10)}T00:00:00Z`;
}

// A department by id, or by name (any case), made when the name is new.
function departmentFor(ctx: Context, business: Business, body: Record<string, unknown>): { id: string | null } | null {
  const { book } = staffOf(ctx);
  if (typeof body.department_name === "string" && body.department_name.trim() !== "") {
    const name = body.department_name.trim();
    if (length(name) < 2 || length(name) > 120) throw refuse("Department name must be between 2 and 120 characters.");
    const known = book.departments.find((d) => d.business_id === business.id && d.name.toLowerCase() === name.toLowerCase());
    if (known) return { id: known.id };
    const made: Department = { id: nextId(ctx.state, "dep"), business_id: business.id, name, description: null, is_active: true };
    book.departments.push(made);
    return { id: made.id };
  }
  if (!("department_id" in body)) return null;
  const id = body.department_id;
  if (id === null || id === "") return { id: null };
  if (!book.departments.some((d) => d.business_id === business.id && d.id === id)) throw refuse("That department does not exist.");
  return { id: id as string };
}

function readManager(ctx: Context, v: unknown, self: string | null): string | null {
  if (v === null || v === undefined || v === "") return null;
  if (v === self) throw refuse("Somebody cannot report to themselves.");
  const { people } = staffOf(ctx);
  const byId = new Map(people.map((e) => [e.id, e]));
  const manager = byId.get(v as string);
  if (!manager) throw refuse("That manager is not on the books.");
  // Walking up from the new manager must never reach the person.
  if (self !== null) {
    const me = byId.get(self);
    for (let at: Employee | undefined = manager, steps = 0; at && steps <= byId.size; at = at.manager_employee_id ? byId.get(at.manager_employee_id) : undefined, steps++) {
      if (at.manager_employee_id === self && me) throw refuse(`${manager.full_name} already reports to ${me.full_name}, so ${me.full_name} cannot report to them.`);
    }
  }
  return v as string;
}

function roleIdFor(ctx: Context, business: Business, title: string | null): string | null {
  if (title === null) return null;
  const role = ctx.state.staff.jobRoles.find((r) => r.business_id === business.id && r.title.toLowerCase() === title.toLowerCase());
  return role?.id ?? null;
}

const OPTIONAL: Array<[key: keyof Employee & string, max: number, label: string]> = [
  ["employee_code", 40, "Code"],
  ["phone", 32, "Phone"],
  ["email", 255, "Email"],
  ["national_id", 40, "NIN"],
  ["nssf_number", 40, "NSSF"],
  ["tin", 40, "TIN"],
  ["mobile_money_number", 32, "Mobile money"],
];

function create(ctx: Context) {
  const { business, book } = staffOf(ctx);
  const body = bodyObject(ctx);
  const name = readName(body.full_name);
  const pay = readPay(body.default_amount_minor);
  const texts = OPTIONAL.map(([k, max, label]) => [k, optionalText(body, k, max, label)] as const);
  const roleTitle = optionalText(body, "role_title", 120, "Role");
  const cadence = body.payment_cadence === undefined ? "monthly" : readCadence(body.payment_cadence);
  const hire = readDate(body.hire_date);
  const manager = readManager(ctx, body.manager_employee_id, null);
  const currency = typeof body.currency === "string" && /^[A-Z]{3}$/.test(body.currency) ? body.currency : business.base_currency;
  const dept = departmentFor(ctx, business, body);
  const e: Employee = {
    id: nextId(ctx.state, "emp"),
    business_id: business.id,
    full_name: name,
    employee_code: null,
    job_role_id: roleIdFor(ctx, business, roleTitle),
    role_title: roleTitle,
    department_id: dept?.id ?? null,
    manager_employee_id: manager,
    phone: null,
    email: null,
    national_id: null,
    nssf_number: null,
    tin: null,
    mobile_money_number: null,
    hire_date: hire,
    date_of_birth: null,
    default_amount_minor: pay,
    currency,
    payment_cadence: cadence,
    confirmation_status: "probation",
    probation_end_date: null,
    is_active: true,
    employment_status: "active",
    branch_id: book.branches.find((b) => b.business_id === business.id && b.is_primary)?.id ?? null,
    last_paid_at: null,
  };
  for (const [k, v] of texts) (e as unknown as Record<string, unknown>)[k] = v;
  book.employees.push(e);
  return ok(employeeAnswer(book, e), 201);
}

// Changes the keys sent; every key is read first, so a refusal changes nothing.
function patch(ctx: Context) {
  const { business, book } = staffOf(ctx);
  const e = findEmployee(ctx, ctx.params.id);
  const body = bodyObject(ctx);
  const changes: Partial<Employee> = {};
  if ("full_name" in body || "employee_name" in body) changes.full_name = readName(body.full_name ?? body.employee_name);
  for (const [k, max, label] of OPTIONAL) if (k in body) (changes as Record<string, unknown>)[k] = optionalText(body, k, max, label);
  if ("job_role_id" in body) {
    const id = body.job_role_id;
    const role = id === null ? null : book.jobRoles.find((r) => r.business_id === business.id && r.id === id);
    if (role === undefined) throw refuse("That role does not exist.");
    changes.job_role_id = role?.id ?? null;
    changes.role_title = role?.title ?? null;
  }
  if ("role_title" in body && !("job_role_id" in body && body.job_role_id !== null)) {
    changes.role_title = optionalText(body, "role_title", 120, "Role");
    changes.job_role_id = roleIdFor(ctx, business, changes.role_title);
  }
  if ("manager_employee_id" in body) changes.manager_employee_id = readManager(ctx, body.manager_employee_id, e.id);
  if ("default_amount_minor" in body) changes.default_amount_minor = readPay(body.default_amount_minor);
  if ("payment_cadence" in body) changes.payment_cadence = readCadence(body.payment_cadence);
  if ("confirmation_status" in body) changes.confirmation_status = readStanding(body.confirmation_status);
  if ("hire_date" in body) changes.hire_date = readDate(body.hire_date);
  if ("is_active" in body) {
    if (typeof body.is_active !== "boolean") throw refuse("is_active should be true or false.");
    changes.is_active = body.is_active;
  }
  const fileEdits = readFileEdits(ctx, e, body);
  const dept = departmentFor(ctx, business, body);
  if (dept) changes.department_id = dept.id;
  Object.assign(e, changes);
  fileEdits();
  return ok({ ...employeeAnswer(book, e), updated_at: nowText(ctx.state) });
}

export const staffRoutes: Route[] = [
  { method: "GET", pattern: "/hr/directory", handler: (ctx) => ok(directory(ctx)) },
  { method: "POST", pattern: "/hr/employees", handler: create },
  { method: "PATCH", pattern: "/hr/employees/:id", handler: patch },
];
