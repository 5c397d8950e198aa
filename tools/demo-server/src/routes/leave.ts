// The leave page: requests, balances and what untaken leave is worth, the
// policy of each kind of leave, the country's starting points, and the
// working calendar (days worked, public holidays) that leave days skip.
import { ApiFail, bodyObject, invalid, numberField, ok, textOrEmpty, type Context, type Route } from "../http.js";
import { LEAVE_TYPES, type LeavePolicy, type OwnHoliday } from "../seed-leave.js";
import type { Employee } from "../seed-staff.js";
import { nextId } from "../state.js";
import { staffOf } from "../state/staff.js";
import { calendarOf, holidaysOf, lawHolidays, leaveDaysOf, policiesOf } from "../state/leave.js";

const DAY = 86_400_000;
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
const COUNTRIES: Record<string, { name: string; source: string }> = {
  UG: { name: "Uganda", source: "Employment Act, 2006" },
  KE: { name: "Kenya", source: "Employment Act, 2007" },
};

function monthlyMinor(e: Employee): number {
  const pay = e.default_amount_minor ?? 0;
  if (e.payment_cadence === "weekly") return Math.round((pay * 52) / 12);
  if (e.payment_cadence === "biweekly") return Math.round((pay * 26) / 12);
  return pay;
}

// A day's pay: a month's pay over the month's working days (260 a year).
const dayValueMinor = (e: Employee, days: number) => Math.round((monthlyMinor(e) * 12 * days) / 260);
const round1 = (n: number) => Math.round(n * 10) / 10;

function overview(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const state = ctx.state;
  const now = state.now();
  const today = now.toISOString().slice(0, 10);
  const year = Number(today.slice(0, 4));
  const nameOf = (id: string) => people.find((e) => e.id === id)?.full_name ?? null;
  const active = people.filter((e) => e.is_active && e.employment_status !== "terminated");
  const mine = state.leave.requests.filter((r) => r.business_id === business.id);
  const approved = mine.filter((r) => r.status === "approved" && r.start_on.startsWith(`${year}-`));
  const policies = policiesOf(state, business);
  // months of the year gone, counting this one
  const monthsGone = now.getUTCMonth() + 1;
  const balances = active.flatMap((e) =>
    policies
      .filter((p) => p.is_active)
      .map((p) => {
        const unlimited = p.annual_days <= 0;
        const joined = e.hire_date && e.hire_date.startsWith(`${year}-`) ? Number(e.hire_date.slice(5, 7)) : null;
        const entitled = p.pro_rata_joiners && joined !== null ? round1((p.annual_days * (12 - joined + 1)) / 12) : p.annual_days;
        const earned = p.accrual_method === "monthly" ? round1((entitled * Math.min(12, monthsGone)) / 12) : entitled;
        const taken = approved.filter((r) => r.employee_id === e.id && r.leave_type === p.leave_type).reduce((n, r) => n + r.days_requested, 0);
        const available = unlimited ? null : round1(earned - taken);
        return {
          employee_id: e.id, employee_name: e.full_name, leave_type: p.leave_type, unlimited, entitled_days: unlimited ? null : entitled, annual_days: p.annual_days,
          earned_days: unlimited ? null : earned, carried_days: 0, carried_lost_days: 0, approved_days: taken, available_days: available,
          value_minor: p.leave_type === "annual" && available !== null && available > 0 ? dayValueMinor(e, available) : 0,
        };
      }),
  );
  const calendar = calendarOf(state, business);
  return {
    requests: [...mine]
      .sort((a, b) => (b.decided_at ?? b.created_at ?? "").localeCompare(a.decided_at ?? a.created_at ?? "") || b.start_on.localeCompare(a.start_on))
      .map((r) => ({
        id: r.id, employee_id: r.employee_id, employee_name: nameOf(r.employee_id), leave_type: r.leave_type, start_on: `${r.start_on}T00:00:00`, end_on: `${r.end_on}T23:59:59`,
        days_requested: r.days_requested, reason: r.reason, status: r.status, response_note: r.response_note,
      })),
    summary: { approved_days: approved.reduce((n, r) => n + r.days_requested, 0) },
    liability: { currency: business.base_currency, annual_minor: balances.filter((b) => b.leave_type === "annual").reduce((n, b) => n + b.value_minor, 0) },
    policies: policies.map(({ business_id: _b, ...p }) => p),
    calendar: {
      holidays: [year - 1, year, year + 1].flatMap((y) => holidaysOf(state, business, y)).map(({ date, name }) => ({ date, name })),
      work_days: calendar.work_days,
    },
    balances,
    employees: active.map((e) => ({ employee_id: e.id, employee_name: e.full_name })),
  };
}

function dayQuery(ctx: Context, key: string): string {
  const v = ctx.query.get(key) ?? "";
  if (!DATE.test(v) || Number.isNaN(Date.parse(v))) throw invalid([["query", key], "Give a date as YYYY-MM-DD."]);
  return v;
}

function leaveDays(ctx: Context) {
  const { business } = staffOf(ctx);
  const start = dayQuery(ctx, "start");
  const end = dayQuery(ctx, "end");
  const type = ctx.query.get("leave_type") ?? "annual";
  if (!(LEAVE_TYPES as readonly string[]).includes(type)) throw invalid([["query", "leave_type"], "Unknown kind of leave."]);
  if (end < start) throw invalid([["query", "end"], "The leave ends before it starts."]);
  if (Date.parse(end) - Date.parse(start) > 366 * DAY) throw invalid([["query", "end"], "Leave can run for a year at most."]);
  const { days, holidays } = leaveDaysOf(ctx.state, business, start, end, type);
  return { days, holidays: holidays.map(({ date, name }) => ({ date, name })) };
}

function statutory(ctx: Context) {
  const { business } = staffOf(ctx);
  const c = COUNTRIES[business.country_code];
  if (!c) return { policies: [], source: null, country_name: null };
  const rows: Record<string, Array<[string, number, LeavePolicy["counts"], string]>> = {
    UG: [
      ["annual", 21, "working_days", "7 days for every 4 months worked"],
      ["sick", 60, "calendar_days", "Full pay for the first month, half pay for the second"],
      ["maternity", 60, "working_days", "Sixty working days on full pay"],
      ["paternity", 4, "working_days", "Four working days after the birth or a miscarriage"],
    ],
    KE: [
      ["annual", 21, "working_days", "After twelve months of service"],
      ["sick", 14, "calendar_days", "Seven days on full pay, then seven on half pay"],
      ["maternity", 90, "calendar_days", "Three months on full pay"],
      ["paternity", 14, "calendar_days", "Two weeks on full pay"],
    ],
  };
  return {
    policies: (rows[business.country_code] ?? []).map(([leave_type, annual_days, counts, note]) => ({ leave_type, annual_days, counts, note })),
    source: c.source,
    country_name: c.name,
  };
}

// What a kind of leave with no stored policy starts from.
const NEW_POLICY: Omit<LeavePolicy, "business_id" | "leave_type"> = {
  annual_days: 0, carryover_days: 0, carryover_expires_months: null, accrual_method: "upfront", pro_rata_joiners: false,
  counts: "working_days", requires_approval: true, approval_flow: "owner_only", is_active: true, notes: null,
};

// A policy save sends the fields it changes; the others keep what is stored
// (the HR console's form sends fewer than the leave page's).
function putPolicy(ctx: Context) {
  const { business } = staffOf(ctx);
  const type = ctx.params.type ?? "";
  if (!(LEAVE_TYPES as readonly string[]).includes(type)) throw invalid([["path", "leave_type"], "Unknown kind of leave."]);
  const body = bodyObject(ctx);
  const list = ctx.state.leave.policies;
  const at = list.findIndex((p) => p.business_id === business.id && p.leave_type === type);
  const prev: LeavePolicy = list[at] ?? { ...NEW_POLICY, business_id: business.id, leave_type: type };
  const sent = (key: string) => key in body;
  const expires = sent("carryover_expires_months") ? body.carryover_expires_months : prev.carryover_expires_months;
  if (expires !== null && (typeof expires !== "number" || !Number.isInteger(expires) || expires < 1 || expires > 24)) {
    throw invalid([["body", "carryover_expires_months"], "Carried days expire after 1 to 24 months, or never."]);
  }
  const pick = <T extends string>(key: string, allowed: readonly T[], kept: T): T => {
    if (!sent(key)) return kept;
    const v = body[key];
    if (!allowed.includes(v as T)) throw invalid([["body", key], `${key} should be ${allowed.join(" or ")}.`]);
    return v as T;
  };
  const flag = (key: string, kept: boolean) => (sent(key) ? body[key] === true : kept);
  const notes = !sent("notes") ? prev.notes : textOrEmpty(body, "notes").trim() || null;
  const next: LeavePolicy = {
    business_id: business.id,
    leave_type: type,
    annual_days: sent("annual_days") ? numberField(body, "annual_days", { min: 0, max: 366, what: "Days a year" }) : prev.annual_days,
    carryover_days: sent("carryover_days") ? numberField(body, "carryover_days", { min: 0, max: 366, what: "Carry over" }) : prev.carryover_days,
    carryover_expires_months: expires as number | null,
    accrual_method: pick("accrual_method", ["upfront", "monthly"] as const, prev.accrual_method),
    pro_rata_joiners: flag("pro_rata_joiners", prev.pro_rata_joiners),
    counts: pick("counts", ["working_days", "calendar_days"] as const, prev.counts),
    requires_approval: flag("requires_approval", prev.requires_approval),
    approval_flow: pick("approval_flow", ["owner_only", "manager_then_owner"] as const, prev.approval_flow),
    is_active: flag("is_active", prev.is_active),
    notes,
  };
  if (at >= 0) list[at] = next;
  else list.push(next);
  const { business_id: _b, ...answer } = next;
  return ok(answer);
}

function calendarAnswer(ctx: Context) {
  const { business } = staffOf(ctx);
  const raw = ctx.query.get("year") ?? String(ctx.state.now().getUTCFullYear());
  const year = Number(raw);
  if (!/^\d{4}$/.test(raw) || year < 2000 || year > 2100) throw invalid([["query", "year"], "Give a year from 2000 to 2100."]);
  const c = calendarOf(ctx.state, business);
  return {
    country_name: COUNTRIES[business.country_code]?.name ?? null,
    country_code: business.country_code,
    supported: business.country_code in COUNTRIES,
    weekday_names: WEEKDAYS,
    work_days: c.work_days,
    holidays: holidaysOf(ctx.state, business, year),
    removed: c.removed.filter((r) => r.date.startsWith(`${year}-`)).sort((a, b) => a.date.localeCompare(b.date)),
  };
}

function putWorkDays(ctx: Context) {
  const { business } = staffOf(ctx);
  const days = bodyObject(ctx).days;
  if (!Array.isArray(days) || days.some((d) => !Number.isInteger(d) || d < 0 || d > 6)) throw invalid([["body", "days"], "Days are numbers from 0 (Monday) to 6 (Sunday)."]);
  if (days.length === 0) throw new ApiFail(422, "Keep at least one working day.");
  const c = calendarOf(ctx.state, business);
  c.work_days = [...new Set(days as number[])].sort();
  return ok({ work_days: c.work_days });
}

function addHoliday(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const date = textOrEmpty(body, "date").slice(0, 10);
  const name = textOrEmpty(body, "name").trim();
  if (!DATE.test(date) || Number.isNaN(Date.parse(date)) || !name) throw new ApiFail(422, "Give the holiday a date and a name.");
  const c = calendarOf(ctx.state, business);
  if (holidaysOf(ctx.state, business, Number(date.slice(0, 4))).some((h) => h.date === date)) throw new ApiFail(409, "There is already a holiday on that day.");
  const made: OwnHoliday = { id: `hol-own-${nextId(ctx.state, "holiday")}`, date, name };
  c.added.push(made);
  return ok({ ...made, estimated: false, source: "own" }, 201);
}

// Takes a holiday off the calendar, or puts a taken-off one back: the same call.
function removeHoliday(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const date = textOrEmpty(body, "date").slice(0, 10);
  const id = textOrEmpty(body, "id");
  const c = calendarOf(ctx.state, business);
  const own = c.added.find((h) => h.id === id || (id === "" && h.date === date));
  if (own) {
    c.added = c.added.filter((h) => h !== own);
    return ok({ removed: true, date: own.date });
  }
  const back = c.removed.find((h) => h.date === date);
  if (back) {
    c.removed = c.removed.filter((h) => h !== back);
    return ok({ removed: false, date });
  }
  const law = DATE.test(date) ? lawHolidays(business.country_code, Number(date.slice(0, 4))).find((h) => h.date === date) : undefined;
  if (!law) throw new ApiFail(404, "That holiday is not on the calendar.");
  c.removed.push({ id: law.id, date: law.date, name: law.name });
  return ok({ removed: true, date });
}

export const leaveRoutes: Route[] = [
  { method: "GET", pattern: "/hr/leave", handler: (ctx) => ok(overview(ctx)) },
  { method: "GET", pattern: "/hr/leave/days", handler: (ctx) => ok(leaveDays(ctx)) },
  { method: "GET", pattern: "/hr/leave/statutory", handler: (ctx) => ok(statutory(ctx)) },
  { method: "PUT", pattern: "/hr/leave-policies/:type", handler: putPolicy },
  { method: "GET", pattern: "/hr/calendar", handler: (ctx) => ok(calendarAnswer(ctx)) },
  { method: "PUT", pattern: "/hr/calendar/work-days", handler: putWorkDays },
  { method: "POST", pattern: "/hr/calendar/holidays", handler: addHoliday },
  { method: "POST", pattern: "/hr/calendar/holidays/remove", handler: removeHoliday },
];
