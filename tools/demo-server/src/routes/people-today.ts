// The people area's Today: who is in, who is away, and what waits on the
// owner; and the answers to leave, corrections, swaps and joining steps.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { Employee } from "../seed-staff.js";
import { staffOf } from "../state/staff.js";
import { markedIn } from "../seed-rota.js";
import { coverBoard } from "../state/cover.js";
import { contractsEnding, credentialsExpiring, documentsUnsigned, lettersWaiting, openCaseCount } from "../state/people-files.js";

const DAY = 86_400_000;
// Pay runs with nothing left to do.
const FINISHED_RUNS = new Set(["paid", "completed", "cancelled"]);
const dayOf = (d: Date) => d.toISOString().slice(0, 10);
const daysBetween = (from: string, to: string) => Math.round((Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / DAY);

function monthlyMinor(e: Employee): number {
  const pay = e.default_amount_minor ?? 0;
  if (e.payment_cadence === "weekly") return Math.round((pay * 52) / 12);
  if (e.payment_cadence === "biweekly") return Math.round((pay * 26) / 12);
  return pay;
}

// The wage bill of a month: everybody on the books by its first day.
function wagesOf(people: readonly Employee[], monthStart: string, currency: string): number {
  return people
    .filter((e) => e.currency === currency && e.employment_status !== "terminated" && (e.hire_date ?? "") < monthStart)
    .reduce((sum, e) => sum + monthlyMinor(e), 0);
}

// The next yearly return of a date (month and day) within the coming week.
function inDaysOf(date: string | null, today: string): number | null {
  if (!date) return null;
  const year = Number(today.slice(0, 4));
  for (const y of [year, year + 1]) {
    const n = daysBetween(today, `${y}${date.slice(4, 10)}`);
    if (n >= 0 && n <= 7) return n;
  }
  return null;
}

function overview(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const t = ctx.state.peopleToday;
  const now = ctx.state.now();
  const today = dayOf(now);
  const mine = <R extends { business_id: string }>(rows: R[]) => rows.filter((r) => r.business_id === business.id);
  const nameOf = (id: string | null) => people.find((e) => e.id === id)?.full_name ?? null;
  const active = people.filter((e) => e.is_active);
  const leave = mine(ctx.state.leave.requests);
  const away = leave.filter((l) => l.status === "approved" && l.start_on <= today && l.end_on >= today);
  const awayIds = new Set(away.map((l) => l.employee_id));
  const present = new Set(markedIn(ctx.state.rota, business.id, today).filter((id) => active.some((e) => e.id === id) && !awayIds.has(id)));
  const lists = {
    leave_requests: leave
      .filter((l) => l.status.startsWith("pending"))
      .map((l) => ({ id: l.id, employee_id: l.employee_id, employee_name: nameOf(l.employee_id), leave_type: l.leave_type, start_date: l.start_on, end_date: l.end_on, days: l.days_requested, reason: l.reason })),
    attendance_corrections: mine(t.corrections)
      .filter((c) => c.status === "pending")
      .map((c) => ({ id: c.id, employee_id: c.employee_id, employee_name: nameOf(c.employee_id), requested_status: c.requested_status, reason: c.reason, created_at: c.created_at })),
    shift_swaps: mine(t.swaps)
      .filter((s) => s.status === "pending")
      .map((s) => ({ id: s.id, employee_id: s.employee_id, employee_name: nameOf(s.employee_id), cover_employee_name: nameOf(s.cover_employee_id), reason: s.reason })),
    probation_ending: active
      .filter((e) => e.confirmation_status === "probation" && e.probation_end_date !== null && daysBetween(today, e.probation_end_date.slice(0, 10)) <= 60)
      .map((e) => ({ employee_id: e.id, employee_name: e.full_name, role_title: e.role_title, probation_end_date: e.probation_end_date })),
    documents_unsigned: documentsUnsigned(ctx.state, business.id),
    checklist_open: mine(t.checklist)
      .filter((c) => c.status === "open")
      .map((c) => ({ id: c.id, employee_id: c.employee_id, employee_name: nameOf(c.employee_id), title: c.title, checklist_type: c.checklist_type, due_date: c.due_date })),
    credentials_expiring: credentialsExpiring(ctx.state, business.id),
    contracts_ending: contractsEnding(ctx.state, business.id),
    letters_waiting: lettersWaiting(ctx.state, business.id),
  };
  // the cover board's day, when the business has posts to stand
  const board = coverBoard(ctx.state, business, today, 1, null);
  const problems = board.days.flatMap((d) => d.sites.flatMap((site) => site.posts.flatMap((p) => p.slots.flatMap((x) => x.people)))).filter((p) => p.problems.length > 0).length;
  const cover = board.totals.required > 0 ? { ...board.totals, problems } : null;
  const waiting = Object.values(lists).reduce((n, l) => n + l.length, 0) + (cover ? cover.uncovered_slots + cover.short_slots : 0);
  const monthStart = `${today.slice(0, 7)}-01`;
  const last = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() - 1, 1));
  const this_week = people
    .filter((e) => e.is_active)
    .flatMap((e) => {
      const out: Array<{ kind: string; employee_id: string; employee_name: string; detail: string; in_days: number }> = [];
      const b = inDaysOf(e.date_of_birth, today);
      if (b !== null) out.push({ kind: "birthday", employee_id: e.id, employee_name: e.full_name, detail: "Birthday", in_days: b });
      const a = inDaysOf(e.hire_date, today);
      if (a !== null && e.hire_date && e.hire_date.slice(0, 4) < today.slice(0, 4)) {
        const years = Number(today.slice(0, 4)) - Number(e.hire_date.slice(0, 4));
        out.push({ kind: "anniversary", employee_id: e.id, employee_name: e.full_name, detail: `${years} year${years === 1 ? "" : "s"} here`, in_days: a });
      }
      return out;
    })
    .sort((x, y) => x.in_days - y.in_days);
  return {
    summary: {
      active_count: active.length,
      present_count: present.size,
      away_count: away.length,
      waiting_count: waiting,
      unrecorded_count: Math.max(0, active.length - present.size - away.length),
    },
    cover_today: cover,
    ...lists,
    away_today: away.map((l) => ({ id: l.id, employee_id: l.employee_id, employee_name: nameOf(l.employee_id), leave_type: l.leave_type, end_date: l.end_on })),
    open_cases: openCaseCount(ctx.state, business.id),
    headline: {
      joiners_this_month: people.filter((e) => (e.hire_date ?? "") >= monthStart).length,
      leavers_this_month: 0,
      currency: business.base_currency,
      labour_cost_this_month_minor: wagesOf(people, monthStart, business.base_currency),
      labour_cost_last_month_minor: wagesOf(people, dayOf(last), business.base_currency),
    },
    payroll_waiting: ctx.state.payroll.runs.filter((r) => r.business_id === business.id && !FINISHED_RUNS.has(r.status)).length,
    this_week,
  };
}

function decide<R extends { id: string; business_id: string; status: string }>(rows: (ctx: Context) => R[], what: string, note: boolean): Route[] {
  return (["approved", "rejected"] as const).map((status) => ({
    method: "POST" as const,
    pattern: `/:family/:id/${status}`,
    handler: (ctx: Context) => {
      const { business } = staffOf(ctx);
      const body = bodyObject(ctx);
      const row = rows(ctx).find((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (!row) throw notFound(what);
      if (!row.status.startsWith("pending")) throw new ApiFail(409, `That ${what.toLowerCase()} has already been answered.`);
      if (note && status === "rejected" && (typeof body.response_note !== "string" || body.response_note.trim() === "")) {
        throw new ApiFail(422, "Give a reason for turning it down.");
      }
      (row as { status: string }).status = status;
      if ("decided_at" in row) (row as { decided_at: string | null }).decided_at = ctx.state.now().toISOString();
      if ("response_note" in row) (row as { response_note: string | null }).response_note = typeof body.response_note === "string" ? body.response_note.trim() : null;
      return ok({ id: row.id, status });
    },
  }));
}

// The same answer routes for each family, each on its own path.
function family(path: string, routes: Route[]): Route[] {
  return routes.map((r) => ({ ...r, pattern: r.pattern.replace("/:family", path) }));
}

// One joining or leaving step, ticked from Today (POST) or from the person's
// file (PATCH, which also sends "pending" to put it back on the list).
function completeStep(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const step = ctx.state.peopleToday.checklist.find((c) => c.business_id === business.id && c.id === ctx.params.id);
  if (!step) throw notFound("Checklist item");
  if (body.status !== "completed" && body.status !== "open" && body.status !== "pending") throw new ApiFail(422, "Status should be open or completed.");
  step.status = body.status === "completed" ? "completed" : "open";
  const { id, title, status, checklist_type, employee_id, due_date } = step;
  return ok({ id, title, status, checklist_type, employee_id, due_date });
}

export const peopleTodayRoutes: Route[] = [
  { method: "GET", pattern: "/hr/overview", handler: (ctx) => ok(overview(ctx)) },
  ...family("/hr/leave-requests", decide((ctx) => ctx.state.leave.requests, "Leave request", true)),
  ...family("/hr/attendance-corrections", decide((ctx) => ctx.state.peopleToday.corrections, "Correction", false)),
  ...family("/hr/shift-swaps", decide((ctx) => ctx.state.peopleToday.swaps, "Swap", false)),
  { method: "POST", pattern: "/hr/checklist-items/:id", handler: completeStep },
  { method: "PATCH", pattern: "/hr/checklist-items/:id", handler: completeStep },
];
