// The org chart: departments, job roles and who reports to whom, with moves
// of one person between managers, departments and roles.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import type { OrgBook, OrgPerson } from "../seed-org.js";
import type { Business } from "../state.js";
import { activeBusiness } from "./common.js";

export function org(ctx: Context): OrgBook {
  return ctx.state.org;
}

export function personOf(ctx: Context, b: Business): OrgPerson {
  const p = org(ctx).people.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!p) throw notFound("Employee");
  return p;
}

function structure(book: OrgBook, b: Business) {
  const departments = book.departments.filter((d) => d.business_id === b.id);
  const roles = book.roles.filter((r) => r.business_id === b.id);
  const people = book.people.filter((p) => p.business_id === b.id);
  const deptName = new Map(departments.map((d) => [d.id, d.name]));
  return {
    summary: {
      department_count: departments.length,
      role_count: roles.length,
      unassigned_count: people.filter((p) => p.department_id === null).length,
    },
    departments: departments.map(({ id, name, description }) => ({ id, name, description })),
    job_roles: roles.map(({ id, title, description }) => ({ id, title, description })),
    employees: people.map((p) => ({
      employee_id: p.id,
      employee_name: p.name,
      role_title: p.role_title,
      department_id: p.department_id,
      department_name: p.department_id ? (deptName.get(p.department_id) ?? null) : null,
      job_role_id: p.job_role_id,
      manager_employee_id: p.manager_employee_id,
    })),
  };
}

// An optional id field: absent, null, or a string.
function idField(body: Record<string, unknown>, key: string): string | null {
  const v = body[key];
  if (v === null) return null;
  if (typeof v !== "string" || v === "") throw invalid([["body", key], "Input should be a valid string"]);
  return v;
}

function nameField(body: Record<string, unknown>, key: string, what: string): string {
  const v = body[key];
  const t = typeof v === "string" ? v.trim() : "";
  if (t.length < 2) throw invalid([["body", key], `Give the ${what} a name of at least 2 characters.`]);
  return t;
}

function descriptionField(body: Record<string, unknown>): string | null {
  const v = body.description;
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([["body", "description"], "Input should be a valid string"]);
  return v.trim() === "" ? null : v.trim();
}

function setManager(book: OrgBook, p: OrgPerson, managerId: string | null): void {
  if (managerId === null) {
    p.manager_employee_id = null;
    return;
  }
  if (managerId === p.id) throw new ApiFail(422, "Somebody cannot report to themselves.");
  const byId = new Map(book.people.filter((x) => x.business_id === p.business_id).map((x) => [x.id, x]));
  if (!byId.has(managerId)) throw new ApiFail(422, "That manager is not on the books.");
  // Walking up from the new manager must never reach the person.
  for (let at = byId.get(managerId), steps = 0; at && steps <= byId.size; at = at.manager_employee_id ? byId.get(at.manager_employee_id) : undefined, steps++) {
    if (at.manager_employee_id === p.id) throw new ApiFail(422, `${byId.get(managerId)!.name} already reports to ${p.name}, so ${p.name} cannot report to them.`);
  }
  p.manager_employee_id = managerId;
}

export const orgChartRoutes: Route[] = [
  { method: "GET", pattern: "/hr/structure", handler: (ctx) => ok(structure(org(ctx), activeBusiness(ctx))) },
  {
    method: "PATCH",
    pattern: "/hr/employees/:id",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const book = org(ctx);
      const p = personOf(ctx, b);
      const body = bodyObject(ctx);
      if ("manager_employee_id" in body) setManager(book, p, idField(body, "manager_employee_id"));
      if ("department_id" in body) {
        const id = idField(body, "department_id");
        if (id !== null && !book.departments.some((d) => d.business_id === b.id && d.id === id)) throw new ApiFail(422, "That department does not exist.");
        p.department_id = id;
      }
      if ("job_role_id" in body) {
        const id = idField(body, "job_role_id");
        const role = id === null ? null : book.roles.find((r) => r.business_id === b.id && r.id === id);
        if (role === undefined) throw new ApiFail(422, "That role does not exist.");
        p.job_role_id = id;
        p.role_title = role ? role.title : null;
      }
      if ("role_title" in body && !("job_role_id" in body)) {
        const t = body.role_title;
        p.role_title = typeof t === "string" && t.trim() !== "" ? t.trim() : null;
      }
      return ok(structure(book, b).employees.find((e) => e.employee_id === p.id));
    },
  },
  {
    method: "POST",
    pattern: "/hr/departments",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const name = nameField(body, "name", "department");
      const book = org(ctx);
      if (book.departments.some((d) => d.business_id === b.id && d.name.toLowerCase() === name.toLowerCase())) {
        throw new ApiFail(409, `There is already a department called ${name}.`);
      }
      const d = { id: `dep-${randomUUID().slice(0, 8)}`, business_id: b.id, name, description: descriptionField(body) };
      book.departments.push(d);
      return ok({ id: d.id, name: d.name, description: d.description }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/departments/:id",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const d = org(ctx).departments.find((x) => x.business_id === b.id && x.id === ctx.params.id);
      if (!d) throw notFound("Department");
      const body = bodyObject(ctx);
      if ("name" in body) d.name = nameField(body, "name", "department");
      if ("description" in body) d.description = descriptionField(body);
      return ok({ id: d.id, name: d.name, description: d.description });
    },
  },
  {
    method: "POST",
    pattern: "/hr/job-roles",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const title = nameField(body, "title", "role");
      const book = org(ctx);
      if (book.roles.some((r) => r.business_id === b.id && r.title.toLowerCase() === title.toLowerCase())) {
        throw new ApiFail(409, `There is already a role called ${title}.`);
      }
      const r = { id: `role-${randomUUID().slice(0, 8)}`, business_id: b.id, title, description: descriptionField(body) };
      book.roles.push(r);
      return ok({ id: r.id, title: r.title, description: r.description }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/job-roles/:id",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const book = org(ctx);
      const r = book.roles.find((x) => x.business_id === b.id && x.id === ctx.params.id);
      if (!r) throw notFound("Role");
      const body = bodyObject(ctx);
      if ("title" in body) {
        r.title = nameField(body, "title", "role");
        // The people holding the role take its new title.
        for (const p of book.people) if (p.job_role_id === r.id) p.role_title = r.title;
      }
      if ("description" in body) r.description = descriptionField(body);
      return ok({ id: r.id, title: r.title, description: r.description });
    },
  },
];
