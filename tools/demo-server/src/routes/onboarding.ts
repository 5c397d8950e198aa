// Joining and leaving: who is settling in and who is on the way out with their
// checklist steps, the business's own checklists, and giving one to somebody.
import { ApiFail, bodyObject, ok, type Context, type Route } from "../http.js";
import type { ChecklistTemplate } from "../seed-hiring.js";
import type { Employee } from "../seed-staff.js";
import { nextId } from "../state.js";
import { findEmployee, staffOf } from "../state/staff.js";
import { giveSteps, type Kind, templatesOf } from "../state/onboarding.js";

const refuse = (message: string) => new ApiFail(422, message);

function overview(ctx: Context) {
  const { business, book, people } = staffOf(ctx);
  const steps = ctx.state.peopleToday.checklist.filter((c) => c.business_id === business.id);
  const person = (e: Employee, kind: Kind) => {
    const mine = steps.filter((c) => c.employee_id === e.id && c.checklist_type === kind);
    return {
      employee_id: e.id, employee_name: e.full_name, role_title: e.role_title, hire_date: e.hire_date, confirmation_status: e.confirmation_status,
      offboarding_started_at: e.employment_status === "offboarding" ? `${ctx.state.now().toISOString().slice(0, 10)}T00:00:00Z` : null,
      done_count: mine.filter((c) => c.status === "completed").length, total_count: mine.length,
      steps: mine.map((c) => ({ id: c.id, title: c.title, status: c.status === "completed" ? "completed" : "pending", due_at: c.due_date ? `${c.due_date}T09:00:00Z` : null })),
    };
  };
  const current = people.filter((e) => e.is_active && e.employment_status !== "terminated");
  const joining = current.filter((e) => e.employment_status === "active" && steps.some((c) => c.employee_id === e.id && c.checklist_type === "onboarding" && c.status === "open"));
  const leaving = current.filter((e) => e.employment_status === "offboarding");
  const templates = templatesOf(ctx);
  return {
    summary: { joining_count: joining.length, leaving_count: leaving.length, using_defaults: !templates.some((t) => t.applies_to === "onboarding") },
    joining: joining.map((e) => person(e, "onboarding")),
    leaving: leaving.map((e) => person(e, "offboarding")),
    templates: templates.map(({ id, name, applies_to, job_role_id, items }) => ({ id, name, applies_to, job_role_id, items })),
    job_roles: book.jobRoles.filter((r) => r.business_id === business.id && r.is_active).map((r) => ({ id: r.id, title: r.title })),
    employees: current.map((e) => ({ id: e.id, name: e.full_name })),
  };
}

function saveTemplate(ctx: Context) {
  const { business, book } = staffOf(ctx);
  const body = bodyObject(ctx);
  const name = typeof body.name === "string" ? body.name.trim() : "";
  if (Array.from(name).length < 2) throw refuse("Call it something — at least 2 characters.");
  const applies_to = body.applies_to;
  if (applies_to !== "onboarding" && applies_to !== "offboarding") throw refuse("For somebody joining or somebody leaving.");
  const role = body.job_role_id ?? null;
  if (role !== null && !book.jobRoles.some((r) => r.business_id === business.id && r.id === role)) throw refuse("That role does not exist.");
  const raw = Array.isArray(body.items) ? body.items : [];
  const items = raw
    .map((i) => (i ?? {}) as Record<string, unknown>)
    .filter((i) => typeof i.title === "string" && i.title.trim() !== "")
    .map((i) => {
      const d = i.due_days_after_start;
      if (d !== null && d !== undefined && (typeof d !== "number" || !Number.isInteger(d) || d < 0 || d > 999)) throw refuse("Days after starting: a whole number up to 999.");
      return { title: (i.title as string).trim().slice(0, 200), due_days_after_start: (d as number | null | undefined) ?? null };
    });
  if (items.length === 0) throw refuse("Give it at least one step.");
  const id = body.template_id;
  const all = ctx.state.hiring.templates;
  const known = typeof id === "string" ? all.find((t) => t.business_id === business.id && t.id === id) : undefined;
  if (typeof id === "string" && !known) throw refuse("That checklist does not exist.");
  const t: ChecklistTemplate = { id: known?.id ?? nextId(ctx.state, "tpl"), business_id: business.id, name, applies_to, job_role_id: role as string | null, items };
  if (known) Object.assign(known, t);
  else all.push(t);
  return ok(t, known ? 200 : 201);
}

function apply(ctx: Context) {
  const e = findEmployee(ctx, ctx.params.id);
  const kind = bodyObject(ctx).applies_to;
  if (kind !== "onboarding" && kind !== "offboarding") throw refuse("Joining or leaving.");
  const from = kind === "onboarding" ? (e.hire_date ?? ctx.state.now().toISOString()).slice(0, 10) : ctx.state.now().toISOString().slice(0, 10);
  const n = giveSteps(ctx, e, kind, from);
  if (n === 0) throw refuse("Write a leaving checklist first.");
  return ok({ employee_id: e.id, added: n });
}

export const onboardingRoutes: Route[] = [
  { method: "GET", pattern: "/hr/onboarding", handler: (ctx) => ok(overview(ctx)) },
  { method: "POST", pattern: "/hr/checklist-templates", handler: saveTemplate },
  { method: "POST", pattern: "/hr/employees/:id/apply-checklist", handler: apply },
];
