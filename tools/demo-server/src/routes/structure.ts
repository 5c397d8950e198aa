// Departments and job roles: the structure lists with their headcounts and
// who reports to whom (the departments and roles pages and the org chart read
// the one answer), and adding, renaming, describing, retiring and restoring
// each.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { Department, JobRole } from "../seed-staff.js";
import { nextId } from "../state.js";
import { staffOf } from "../state/staff.js";

const length = (t: string) => Array.from(t).length;
const refuse = (message: string) => new ApiFail(422, message);

export function structure(ctx: Context) {
  const { business, book, people } = staffOf(ctx);
  const active = people.filter((e) => e.is_active);
  const count = (key: "department_id" | "job_role_id", id: string) => active.filter((e) => e[key] === id).length;
  const mine = <T extends { business_id: string; is_active: boolean }>(list: T[]) => list.filter((x) => x.business_id === business.id && x.is_active);
  return {
    summary: {
      department_count: mine(book.departments).length,
      role_count: mine(book.jobRoles).length,
      unassigned_count: active.filter((e) => e.department_id === null).length,
    },
    departments: book.departments
      .filter((d) => d.business_id === business.id)
      .map((d) => ({ id: d.id, name: d.name, description: d.description, is_active: d.is_active, headcount: count("department_id", d.id) })),
    job_roles: book.jobRoles
      .filter((r) => r.business_id === business.id)
      .map((r) => ({ id: r.id, title: r.title, description: r.description, is_active: r.is_active, headcount: count("job_role_id", r.id) })),
    employees: active.map((e) => ({
      employee_id: e.id,
      employee_name: e.full_name,
      department_id: e.department_id,
      department_name: book.departments.find((d) => d.id === e.department_id)?.name ?? null,
      job_role_id: e.job_role_id,
      role_title: e.role_title,
      manager_employee_id: e.manager_employee_id,
    })),
  };
}

function readLabel(v: unknown, what: string): string {
  const t = typeof v === "string" ? v.trim() : "";
  if (length(t) < 2 || length(t) > 120) throw refuse(`${what} must be between 2 and 120 characters.`);
  return t;
}

function readDescription(v: unknown): string | null {
  if (v === null || v === undefined) return null;
  if (typeof v !== "string") throw refuse("Description should be a text.");
  const t = v.trim();
  if (length(t) > 500) throw refuse("Description: at most 500 characters.");
  return t === "" ? null : t;
}

interface Kind<T extends Department | JobRole> {
  path: string;
  field: "name" | "title";
  what: string;
  prefix: string;
  list: (ctx: Context) => T[];
  answer: (item: T) => unknown;
}

function kindRoutes<T extends Department | JobRole>(k: Kind<T>): Route[] {
  const find = (ctx: Context): T => {
    const { business } = staffOf(ctx);
    const item = k.list(ctx).find((x) => x.business_id === business.id && x.id === ctx.params.id);
    if (!item) throw notFound(k.what);
    return item;
  };
  const taken = (ctx: Context, label: string, except: string | null) => {
    const { business } = staffOf(ctx);
    const same = k.list(ctx).find(
      (x) => x.business_id === business.id && x.id !== except && String((x as unknown as Record<string, string>)[k.field]).toLowerCase() === label.toLowerCase(),
    );
    if (same) throw new ApiFail(409, `There is already a ${k.what.toLowerCase()} called "${label}".`);
  };
  return [
    {
      method: "POST",
      pattern: k.path,
      handler: (ctx) => {
        const { business } = staffOf(ctx);
        const body = bodyObject(ctx);
        const label = readLabel(body[k.field], `${k.what} ${k.field}`);
        const description = readDescription(body.description);
        taken(ctx, label, null);
        const item = { id: nextId(ctx.state, k.prefix), business_id: business.id, [k.field]: label, description, is_active: true } as unknown as T;
        k.list(ctx).push(item);
        return ok(k.answer(item), 201);
      },
    },
    {
      method: "PATCH",
      pattern: `${k.path}/:id`,
      handler: (ctx) => {
        const item = find(ctx);
        const body = bodyObject(ctx);
        const label = k.field in body ? readLabel(body[k.field], `${k.what} ${k.field}`) : null;
        const description = "description" in body ? readDescription(body.description) : undefined;
        if ("is_active" in body && typeof body.is_active !== "boolean") throw refuse("is_active should be true or false.");
        if (label !== null) taken(ctx, label, item.id);
        const rec = item as unknown as Record<string, unknown>;
        if (label !== null) rec[k.field] = label;
        if (description !== undefined) rec.description = description;
        if (typeof body.is_active === "boolean") rec.is_active = body.is_active;
        // a renamed role renames the title of the people who hold it
        if (label !== null && k.field === "title") for (const e of ctx.state.staff.employees) if (e.job_role_id === item.id) e.role_title = label;
        return ok(k.answer(item));
      },
    },
  ];
}

export const structureRoutes: Route[] = [
  { method: "GET", pattern: "/hr/structure", handler: (ctx) => ok(structure(ctx)) },
  ...kindRoutes<Department>({
    path: "/hr/departments",
    field: "name",
    what: "Department",
    prefix: "dep",
    list: (ctx) => ctx.state.staff.departments,
    answer: ({ id, name, description, is_active }) => ({ id, name, description, is_active }),
  }),
  ...kindRoutes<JobRole>({
    path: "/hr/job-roles",
    field: "title",
    what: "Role",
    prefix: "rol",
    list: (ctx) => ctx.state.staff.jobRoles,
    answer: ({ id, title, description, is_active }) => ({ id, title, description, is_active }),
  }),
];
