// A person leaving: the exit itself, its clearance, the final pay worked out
// from their record, the exit interview, and cancelling or completing it.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextId, type Business, type DemoState } from "../state.js";
import type { FilePerson, FinalPayLine, SeparationRecord } from "../seed-employee-file.js";
import { activeBusiness } from "./common.js";
import { today } from "../state/people-files.js";
import { dayField, filePerson, KIT_OUT_TEXT, kitOut, personOf, trimmedOrNull } from "../state/employee-file.js";

export const EXIT_KINDS: Record<string, string> = {
  resignation: "Resignation", contract_end: "End of contract", termination: "Termination", redundancy: "Redundancy", dismissal: "Dismissal",
  retirement: "Retirement", death: "Death",
};
export const EXIT_REASONS = [
  "Better pay elsewhere", "Career growth", "Relocation", "Family", "Health", "Studies", "Management", "Working conditions", "Contract ended", "Misconduct", "Redundancy",
];
export const NOT_OPEN_TEXT = "This exit is no longer open.";

function currentExit(state: DemoState, p: FilePerson): SeparationRecord | null {
  const mine = state.employeeFiles.separations.filter((s) => s.employee_id === p.id);
  return mine.find((s) => s.status !== "cancelled") ?? mine[mine.length - 1] ?? null;
}

const DAY_MS = 86_400_000;

export function yearsOfService(hire: string | null, lastDay: string): number {
  if (!hire) return 0;
  return Math.max(0, Math.floor(((Date.parse(lastDay.slice(0, 10)) - Date.parse(hire.slice(0, 10))) / DAY_MS / 365.25) * 10) / 10);
}

// The lines their final pay is worked out from: the days worked in the month
// of the last day, notice pay when none was given on a termination or
// redundancy, Kenya's 15 days a full year of severance on a redundancy, and
// loans still owed taken in full.
export function finalPayLines(business: Business, p: FilePerson, s: SeparationRecord): FinalPayLine[] {
  const last = new Date(s.last_day);
  const daysInMonth = new Date(Date.UTC(last.getUTCFullYear(), last.getUTCMonth() + 1, 0)).getUTCDate();
  const worked = last.getUTCDate();
  const lines: FinalPayLine[] = [
    { key: "days_worked", label: `Pay for ${worked} days worked this month`, kind: "earning", amount_minor: Math.round((p.default_amount_minor * worked) / daysInMonth), note: null },
  ];
  if ((s.kind === "termination" || s.kind === "redundancy") && !s.notice_given_on) {
    lines.push({ key: "notice_pay", label: "Pay in place of notice (one month)", kind: "earning", amount_minor: p.default_amount_minor, note: null });
  }
  const fullYears = Math.floor(yearsOfService(p.hire_date, s.last_day));
  if (s.kind === "redundancy" && business.country_code === "KE" && fullYears > 0) {
    lines.push({ key: "severance", label: `Severance, 15 days for each of ${fullYears} full years`, kind: "earning", amount_minor: Math.round((p.default_amount_minor * 15 * fullYears) / 30), note: null });
  }
  if (p.loans_outstanding_minor > 0) {
    lines.push({ key: "loans", label: "Loans and advances still owed", kind: "deduction", amount_minor: p.loans_outstanding_minor, note: null });
  }
  return lines;
}

function clearance(state: DemoState, p: FilePerson, s: SeparationRecord) {
  const step = (id: string, title: string, done: boolean) => ({ id, title, status: done ? "done" : "pending" });
  return [
    step("kit", "All company kit returned", kitOut(state, p).length === 0),
    step("final_pay", "Final pay run made", s.final_run_id !== null),
    step("interview", "Exit interview held", s.exit_interview !== null),
    step("access", "Staff app access removed", p.access === null || p.access.status === "revoked"),
  ];
}

function exitAnswer(state: DemoState, business: Business, p: FilePerson) {
  const s = currentExit(state, p);
  const shown = s && s.status !== "cancelled" ? s : null;
  return {
    separation: s ? { id: s.id, status: s.status, kind: s.kind, kind_label: EXIT_KINDS[s.kind] ?? s.kind, last_day: s.last_day, reason: s.reason, notice_given_on: s.notice_given_on, eligible_for_rehire: s.eligible_for_rehire, final_run_id: s.final_run_id, exit_interview: s.exit_interview } : null,
    kinds: EXIT_KINDS,
    final_pay: shown
      ? {
          currency: p.currency,
          lines: shown.saved_lines ?? finalPayLines(business, p, shown),
          already_paid_this_month: shown.already_paid_this_month,
          years_of_service: yearsOfService(p.hire_date, shown.last_day),
          country_code: business.country_code,
          loans_outstanding_minor: p.loans_outstanding_minor,
        }
      : null,
    final_pay_saved: shown?.saved_lines !== null && shown !== null,
    clearance: shown ? clearance(state, p, shown) : [],
    kit_out: kitOut(state, p).map((a) => ({ id: a.id, name: a.asset_label })),
    access: p.access ? p.access.status : null,
  };
}

function openExitOf(ctx: Context): { business: Business; person: FilePerson; exit: SeparationRecord } {
  const business = activeBusiness(ctx);
  const exit = ctx.state.employeeFiles.separations.find((s) => s.business_id === business.id && s.id === ctx.params.id);
  if (!exit) throw notFound("Exit");
  if (exit.status !== "open") throw new ApiFail(409, NOT_OPEN_TEXT);
  const employee = ctx.state.staff.employees.find((e) => e.id === exit.employee_id);
  if (!employee) throw notFound("Employee");
  return { business, person: filePerson(ctx.state, employee), exit };
}

function openExitFor(ctx: Context) {
  const { person, employee, extras } = personOf(ctx, ctx.params.id);
  const exit = currentExit(ctx.state, person);
  if (!exit || exit.status !== "open") throw new ApiFail(409, "They are not leaving.");
  return { person, employee, extras, exit };
}

function readLines(body: Record<string, unknown>): FinalPayLine[] {
  if (!Array.isArray(body.lines)) throw invalid([["body", "lines"], "Input should be a valid list"]);
  return body.lines.map((raw, i) => {
    if (typeof raw !== "object" || raw === null) throw invalid([["body", "lines", i], "Input should be a valid dictionary"]);
    const line = raw as Record<string, unknown>;
    const kind = line.kind === "deduction" ? "deduction" : "earning";
    return {
      key: textField(line, "key") ?? "", label: textField(line, "label") ?? "", kind,
      amount_minor: intField(line, "amount_minor", { min: 0 }) ?? 0, note: textField(line, "note", { optional: true }),
    };
  });
}

export const employeeExitRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/employees/:id/separation",
    handler: (ctx) => {
      const { business, person } = personOf(ctx, ctx.params.id);
      return ok(exitAnswer(ctx.state, business, person));
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/separation",
    handler: (ctx) => {
      const { business, person, employee } = personOf(ctx, ctx.params.id);
      if (!person.is_active) throw new ApiFail(409, "They have already left.");
      const now = currentExit(ctx.state, person);
      if (now && now.status === "open") throw new ApiFail(409, "They are already leaving.");
      const body = bodyObject(ctx);
      const kind = textField(body, "kind") ?? "";
      if (!(kind in EXIT_KINDS)) throw invalid([["body", "kind"], "Unknown kind of exit."]);
      const rehire = body.eligible_for_rehire;
      const exit: SeparationRecord = {
        id: nextId(ctx.state, "sep"), business_id: business.id, employee_id: person.id, status: "open", kind, last_day: dayField(body, "last_day") as string,
        reason: trimmedOrNull(body, "reason"), notice_given_on: dayField(body, "notice_given_on", true), eligible_for_rehire: typeof rehire === "boolean" ? rehire : null,
        final_run_id: null, exit_interview: null, saved_lines: null, already_paid_this_month: false,
      };
      ctx.state.employeeFiles.separations.push(exit);
      employee.employment_status = "offboarding";
      return ok(exitAnswer(ctx.state, business, filePerson(ctx.state, employee)), 201);
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/offboarding/cancel",
    handler: (ctx) => {
      const { employee, exit } = openExitFor(ctx);
      exit.status = "cancelled";
      employee.employment_status = "active";
      return ok({ employee_id: employee.id, employment_status: employee.employment_status });
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/offboarding/complete",
    handler: (ctx) => {
      const { person, employee, extras, exit } = openExitFor(ctx);
      if (kitOut(ctx.state, person).length > 0) throw new ApiFail(409, KIT_OUT_TEXT);
      exit.status = "completed";
      employee.is_active = false;
      employee.employment_status = "terminated";
      if (extras.access && extras.access.status !== "revoked") extras.access.status = "revoked";
      return ok({ employee_id: employee.id, employment_status: employee.employment_status, last_day: exit.last_day, today: today(ctx.state) });
    },
  },
  {
    method: "PUT",
    pattern: "/hr/separations/:id/final-pay",
    handler: (ctx) => {
      const { business, person, exit } = openExitOf(ctx);
      if (exit.final_run_id) throw new ApiFail(409, "The final pay run is already made.");
      const body = bodyObject(ctx);
      exit.saved_lines = readLines(body);
      exit.already_paid_this_month = body.already_paid_this_month === true;
      return ok(exitAnswer(ctx.state, business, person));
    },
  },
  {
    method: "POST",
    pattern: "/hr/separations/:id/final-pay/run",
    handler: (ctx) => {
      const { business, person, exit } = openExitOf(ctx);
      if (exit.final_run_id) throw new ApiFail(409, "The final pay run is already made.");
      exit.final_run_id = nextId(ctx.state, "run-final");
      return ok(exitAnswer(ctx.state, business, person), 201);
    },
  },
  {
    method: "PUT",
    pattern: "/hr/separations/:id/exit-interview",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const exit = ctx.state.employeeFiles.separations.find((s) => s.business_id === business.id && s.id === ctx.params.id);
      if (!exit) throw notFound("Exit");
      const body = bodyObject(ctx);
      const reasons = Array.isArray(body.reasons) ? body.reasons.filter((r): r is string => typeof r === "string") : [];
      if (reasons.length > 5 || reasons.some((r) => !EXIT_REASONS.includes(r))) throw invalid([["body", "reasons"], "Up to 5 of the listed reasons."]);
      const rec = intField(body, "would_recommend", { optional: true, min: 1 });
      if (rec !== null && rec > 5) throw invalid([["body", "would_recommend"], "Input should be less than or equal to 5"]);
      exit.exit_interview = { reasons, would_recommend: rec, liked: trimmedOrNull(body, "liked"), improve: trimmedOrNull(body, "improve") };
      return ok(exit.exit_interview);
    },
  },
];
