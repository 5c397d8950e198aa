// The HR manage console's own records: the access register with each person's
// workspace and modules, the employee code prefix, leave policy changes, and
// starting an exit from the console.
import { ApiFail, bodyObject, invalid, ok, textField, type Context, type Route } from "../http.js";
import { nextId, nowText } from "../state.js";
import { today } from "../state/people-files.js";
import { personOf, trimmedOrNull } from "../state/employee-file.js";
import { staffOf } from "../state/staff.js";
import { type ConsoleGrant, nextCode, SELF } from "../state/hr-console.js";

const MODULE_KEYS = ["hr_self_service", "payroll_self_service", "team_management", "pos", "products", "inventory"];

function accessList(ctx: Context) {
  const { book, people } = staffOf(ctx);
  const rows = [];
  for (const e of people) {
    const file = ctx.state.employeeFiles.extras.find((x) => x.id === e.id)?.access ?? null;
    if (!file) continue;
    const mine = ctx.state.hrConsole.access.find((a) => a.employee_id === e.id);
    rows.push({
      id: `acc-${e.id}`,
      employee_id: e.id,
      employee_name: e.full_name,
      role_title: e.role_title,
      department_name: book.departments.find((d) => d.id === e.department_id)?.name ?? null,
      status: file.status,
      dashboard_type: mine?.dashboard_type ?? "employee",
      grants: (mine?.grants ?? SELF).map((g) => ({ ...g })),
      invite_email: file.invite_email,
      invite_phone: file.invite_phone,
      user_email: file.status === "active" ? file.invite_email : null,
      user_phone: file.status === "active" ? file.invite_phone : null,
      last_login_at: file.last_login_at,
      invited_at: mine?.invited_at ?? null,
    });
  }
  return { items: rows };
}

function readGrants(body: Record<string, unknown>): ConsoleGrant[] {
  if (!Array.isArray(body.grants)) throw invalid([["body", "grants"], "Input should be a valid list"]);
  return body.grants.map((g, i) => {
    const r = (typeof g === "object" && g !== null ? g : {}) as Record<string, unknown>;
    if (typeof r.module_key !== "string" || !MODULE_KEYS.includes(r.module_key)) throw invalid([["body", "grants", i, "module_key"], "Unknown module."]);
    const permissions = Array.isArray(r.permissions) ? r.permissions.filter((p): p is string => typeof p === "string") : [];
    const constraints = typeof r.constraints === "object" && r.constraints !== null ? (r.constraints as Record<string, string>) : undefined;
    return { module_key: r.module_key, permissions, ...(constraints ? { constraints } : {}) };
  });
}

// Granting or changing someone's workspace: an offboarded person is taken back on.
function grantAccess(ctx: Context) {
  const { employee, extras } = personOf(ctx, ctx.params.id);
  const body = bodyObject(ctx);
  const invite_email = trimmedOrNull(body, "invite_email");
  const invite_phone = trimmedOrNull(body, "invite_phone");
  if (!invite_email && !invite_phone) throw invalid([["body", "invite_email"], "A phone or an email is needed."]);
  // the staff file's plain invite sends neither a dashboard nor modules
  const fromConsole = "grants" in body;
  const dashboard = !fromConsole && body.dashboard_type === undefined ? "employee" : body.dashboard_type === "hybrid" ? "hybrid" : body.dashboard_type === "employee" ? "employee" : null;
  if (!dashboard) throw invalid([["body", "dashboard_type"], "Choose the employee or the hybrid dashboard."]);
  const grants = fromConsole ? readGrants(body) : SELF.map((g) => ({ ...g }));
  if (fromConsole && (employee.employment_status === "terminated" || !employee.is_active)) {
    employee.employment_status = "active";
    employee.is_active = true;
  }
  const wasLive = extras.access !== null && extras.access.status !== "revoked";
  if (wasLive && !fromConsole) throw new ApiFail(409, "They already have access.");
  extras.access = wasLive && extras.access
    ? { ...extras.access, invite_email, invite_phone }
    : { status: "invited", invite_email, invite_phone, last_login_at: null };
  const list = ctx.state.hrConsole.access;
  const had = list.find((a) => a.employee_id === employee.id);
  if (had) Object.assign(had, { dashboard_type: dashboard, grants, invited_at: wasLive ? had.invited_at : nowText(ctx.state) });
  else list.push({ employee_id: employee.id, dashboard_type: dashboard, grants, invited_at: nowText(ctx.state) });
  return ok(accessList(ctx).items.find((r) => r.employee_id === employee.id), wasLive ? 200 : 201);
}

function saveSettings(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const prefix = (textField(body, "employee_code_prefix") ?? "").trim().toUpperCase();
  if (!/^[A-Z0-9-]{1,8}$/.test(prefix)) throw invalid([["body", "employee_code_prefix"], "Use 1 to 8 letters, digits or dashes."]);
  ctx.state.hrConsole.codePrefix[business.id] = prefix;
  const next = nextCode(ctx);
  return ok({ employee_code_prefix: next.prefix, next_employee_code_preview: next.preview });
}

// Starting an exit from the console: the person stays on the roster until it is completed.
function startOffboarding(ctx: Context) {
  const { business, person, employee } = personOf(ctx, ctx.params.id);
  if (!person.is_active || employee.employment_status === "terminated") throw new ApiFail(409, "They have already left.");
  const open = ctx.state.employeeFiles.separations.find((s) => s.employee_id === person.id && s.status === "open");
  if (open) throw new ApiFail(409, "They are already leaving.");
  const note = trimmedOrNull(bodyObject(ctx), "note");
  ctx.state.employeeFiles.separations.push({
    id: nextId(ctx.state, "sep"), business_id: business.id, employee_id: person.id, status: "open", kind: "resignation", last_day: `${today(ctx.state)}T00:00:00Z`,
    reason: note, notice_given_on: null, eligible_for_rehire: null, final_run_id: null, exit_interview: null, saved_lines: null, already_paid_this_month: false,
  });
  employee.employment_status = "offboarding";
  return ok({ employee_id: employee.id, employment_status: "offboarding" });
}

export const hrConsoleRoutes: Route[] = [
  { method: "GET", pattern: "/hr/access", handler: (ctx) => ok(accessList(ctx)) },
  { method: "POST", pattern: "/hr/employees/:id/access", handler: grantAccess },
  { method: "PUT", pattern: "/hr/settings", handler: saveSettings },
  { method: "POST", pattern: "/hr/employees/:id/offboarding/start", handler: startOffboarding },
];
