// The time page: weekly timesheets worked out from attendance and the
// roster's shifts under the business's time rules, weeks approved or turned
// down, absence patterns (the Bradford factor), and the clock-in kiosks.
import { createHash, randomBytes } from "node:crypto";
import { ApiFail, bodyObject, invalid, notFound, numberField, ok, textOrEmpty, type Context, type Route } from "../http.js";
import type { AttendanceRecord } from "../seed-rota.js";
import type { Employee } from "../seed-staff.js";
import type { TimeRules } from "../seed-time.js";
import type { Business, DemoState } from "../state.js";
import { nextId, nowText } from "../state.js";
import { calendarOf, holidaysOf } from "../state/leave.js";
import { staffOf } from "../state/staff.js";

const DAY = 86_400_000;
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const COUNTRY_NAMES: Record<string, string> = { UG: "Uganda", KE: "Kenya" };
const BREAK_MINUTES = 60;

const shift = (date: string, days: number) => new Date(Date.parse(`${date}T00:00:00Z`) + days * DAY).toISOString().slice(0, 10);
const weekdayOf = (date: string) => (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;
const clock = (minutes: number) => `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
const minutesOf = (hhmm: string) => Number(hhmm.slice(0, 2)) * 60 + Number(hhmm.slice(3, 5));

export function rulesOf(state: DemoState, business: Business): TimeRules {
  let r = state.time.rules.find((x) => x.business_id === business.id);
  if (!r) {
    r = { business_id: business.id, hours_per_day: 8, weekly_hours: 40, overtime_basis: "day", overtime_rate: 1.5, premium_rate: 2, grace_minutes: 10, selfie: "off" };
    state.time.rules.push(r);
  }
  return r;
}

function monthlyMinor(e: Employee): number {
  const pay = e.default_amount_minor ?? 0;
  if (e.payment_cadence === "weekly") return Math.round((pay * 52) / 12);
  if (e.payment_cadence === "biweekly") return Math.round((pay * 26) / 12);
  return pay;
}

// Extra pay for overtime and premium minutes: the hourly rate is the month's
// pay over (weekly hours × 52 ÷ 12); rates are kept in hundredths so the sum stays whole.
function extraPayMinor(e: Employee, r: TimeRules, overtime: number, premium: number): number {
  const weighted = overtime * Math.round(r.overtime_rate * 100) + premium * Math.round(r.premium_rate * 100);
  return Math.round((monthlyMinor(e) * 12 * weighted) / (r.weekly_hours * 52 * 60 * 100));
}

// A day's clock-in and out: the rostered shift's hours (08:00–17:00 without
// one), late by the minutes the day's mark says, and some evenings stayed on.
function timesOf(state: DemoState, rec: AttendanceRecord): { inAt: number; outAt: number; shift: string | null } | null {
  if (rec.status === "absent" || rec.status === "leave") return null;
  const s = state.rota.shifts.find((x) => x.business_id === rec.business_id && x.employee_id === rec.employee_id && x.shift_date.startsWith(rec.date));
  const start = s ? minutesOf(s.start_at.slice(11, 16)) : 8 * 60;
  const end = s ? minutesOf(s.end_at.slice(11, 16)) : 17 * 60;
  const seed = Number(rec.date.slice(8, 10)) + rec.employee_id.length + Number(rec.employee_id.slice(-1));
  const late = rec.status === "late" ? 25 : 0;
  const stayed = rec.status === "present" && seed % 4 === 0 ? 90 : 0;
  const outAt = rec.status === "half_day" ? start + 4 * 60 : end + stayed;
  return { inAt: start + late, outAt, shift: s?.shift_label ?? null };
}

function weekOf(ctx: Context, week: string) {
  const { business, people } = staffOf(ctx);
  const state = ctx.state;
  const r = rulesOf(state, business);
  const work = new Set(calendarOf(state, business).work_days);
  const days = Array.from({ length: 7 }, (_, i) => shift(week, i));
  const holidays = [...new Set(days.map((d) => Number(d.slice(0, 4))))].flatMap((y) => holidaysOf(state, business, y));
  const currency = business.base_currency;
  const rows = people
    .filter((e) => e.is_active)
    .map((e) => {
      let regular = 0;
      let overtime = 0;
      let premium = 0;
      let lateCount = 0;
      let lateMinutes = 0;
      let present = 0;
      const lines = days.map((date) => {
        const holiday = holidays.find((h) => h.date === date)?.name ?? null;
        const restDay = !work.has(weekdayOf(date));
        const rec = state.rota.attendance.find((a) => a.business_id === business.id && a.employee_id === e.id && a.date === date) ?? null;
        const t = rec ? timesOf(state, rec) : null;
        let minutes = 0;
        let dayOver = 0;
        let late = 0;
        if (rec && t) {
          present++;
          minutes = Math.max(0, t.outAt - t.inAt - (t.outAt - t.inAt > 5 * 60 ? BREAK_MINUTES : 0));
          if (holiday || restDay) premium += minutes;
          else {
            dayOver = r.overtime_basis === "day" ? Math.max(0, minutes - r.hours_per_day * 60) : 0;
            regular += minutes - dayOver;
            overtime += dayOver;
          }
          late = rec.status === "late" ? 25 : 0;
          if (late > r.grace_minutes) {
            lateCount++;
            lateMinutes += late;
          } else late = 0;
        }
        return {
          date, holiday, rest_day: restDay,
          check_in_at: t ? `${date}T${clock(t.inAt)}:00` : null, check_out_at: t ? `${date}T${clock(t.outAt)}:00` : null,
          status: rec?.status ?? null, minutes, overtime_minutes: dayOver, late_minutes: late, shift: t?.shift ?? null,
        };
      });
      if (r.overtime_basis === "week") {
        overtime = Math.max(0, regular - r.weekly_hours * 60);
        regular -= overtime;
      }
      const saved = state.time.weeks.find((w) => w.business_id === business.id && w.employee_id === e.id && w.week === week) ?? null;
      return {
        employee_id: e.id, employee_name: e.full_name, days_present: present, regular_minutes: regular, overtime_minutes: overtime, premium_minutes: premium,
        late_count: lateCount, late_minutes: lateMinutes, overtime_amount_minor: extraPayMinor(e, r, overtime, premium), currency,
        saved: saved ? { status: saved.status } : null, lines,
      };
    });
  const sum = (k: "overtime_minutes" | "premium_minutes" | "late_count" | "overtime_amount_minor") => rows.reduce((n, x) => n + x[k], 0);
  return {
    week_start: week, week_end: days[6]!, currency, rows,
    totals: { overtime_minutes: sum("overtime_minutes"), premium_minutes: sum("premium_minutes"), late_count: sum("late_count"), overtime_amount_minor: sum("overtime_amount_minor") },
  };
}

function weekParam(raw: string | null | undefined, where: "query" | "path"): string {
  const v = raw ?? "";
  if (!DATE.test(v) || Number.isNaN(Date.parse(v))) throw invalid([[where, "week"], "Give the week as its Monday, YYYY-MM-DD."]);
  return v;
}

function decideWeek(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const week = weekParam(ctx.params.week, "path");
  const person = people.find((e) => e.id === ctx.params.employee);
  if (!person) throw notFound("Employee");
  const body = bodyObject(ctx);
  const note = textOrEmpty(body, "note").trim() || null;
  const row = weekOf(ctx, week).rows.find((x) => x.employee_id === person.id);
  const list = ctx.state.time.weeks;
  const at = list.findIndex((w) => w.business_id === business.id && w.employee_id === person.id && w.week === week);
  const saved = at >= 0 ? list[at]! : null;
  const action = ctx.params.action;
  if (action === "reopen") {
    if (!saved) throw new ApiFail(409, "That week is not approved or turned down.");
    list.splice(at, 1);
    return ok({ employee_id: person.id, week, status: null, overtime_amount_minor: 0 });
  }
  if (saved?.status === "approved") throw new ApiFail(409, "That week is already approved. Reopen it first.");
  if (action === "approve") {
    if (!row || row.regular_minutes + row.premium_minutes === 0) throw new ApiFail(409, "There are no hours to approve in that week.");
    const next = { business_id: business.id, employee_id: person.id, week, status: "approved" as const, note, overtime_amount_minor: row.overtime_amount_minor };
    if (saved) list[at] = next;
    else list.push(next);
    return ok({ employee_id: person.id, week, status: "approved", overtime_amount_minor: row.overtime_amount_minor });
  }
  if (action === "reject") {
    if (!note) throw invalid([["body", "note"], "Give a reason for turning it down."]);
    const next = { business_id: business.id, employee_id: person.id, week, status: "rejected" as const, note, overtime_amount_minor: 0 };
    if (saved) list[at] = next;
    else list.push(next);
    return ok({ employee_id: person.id, week, status: "rejected", overtime_amount_minor: 0 });
  }
  throw notFound("Action");
}

// Spells of absence over the last 52 weeks, from days marked absent and sick
// leave taken: days a working day apart belong to one spell.
function absencePatterns(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const state = ctx.state;
  const today = state.now().toISOString().slice(0, 10);
  const from = shift(today, -364);
  const work = new Set(calendarOf(state, business).work_days);
  return people
    .filter((e) => e.is_active)
    .map((e) => {
      const days = new Set(state.rota.attendance.filter((a) => a.business_id === business.id && a.employee_id === e.id && a.status === "absent" && a.date >= from && a.date <= today).map((a) => a.date));
      for (const l of state.leave.requests) {
        if (l.business_id !== business.id || l.employee_id !== e.id || l.leave_type !== "sick" || l.status !== "approved") continue;
        for (let d = l.start_on; d <= l.end_on; d = shift(d, 1)) if (d >= from && d <= today && work.has(weekdayOf(d))) days.add(d);
      }
      const sorted = [...days].sort();
      let spells = 0;
      let last: string | null = null;
      for (const d of sorted) {
        let next: string | null = last === null ? null : shift(last, 1);
        while (next !== null && next < d && !work.has(weekdayOf(next))) next = shift(next, 1);
        if (next !== d) spells++;
        last = d;
      }
      const mondayFriday = sorted.filter((d) => weekdayOf(d) === 0 || weekdayOf(d) === 4).length;
      return { employee_id: e.id, employee_name: e.full_name, spells, days: sorted.length, monday_friday_days: mondayFriday, score: spells * spells * sorted.length };
    })
    .filter((x) => x.days > 0)
    .sort((a, b) => b.score - a.score || a.employee_name.localeCompare(b.employee_name));
}

function rulesAnswer(ctx: Context) {
  const { business } = staffOf(ctx);
  const { business_id: _b, ...rules } = rulesOf(ctx.state, business);
  return { rules, country_name: COUNTRY_NAMES[business.country_code] ?? null };
}

function putRules(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const num = (key: string, min: number, max: number, what: string) => numberField(body, key, { min, max, what });
  const basis = body.overtime_basis;
  if (basis !== "day" && basis !== "week") throw invalid([["body", "overtime_basis"], "Overtime is counted by the day or by the week."]);
  const selfie = body.selfie;
  if (selfie !== "off" && selfie !== "optional" && selfie !== "required") throw invalid([["body", "selfie"], "A photo at clock-in is off, optional or required."]);
  const next: TimeRules = {
    business_id: business.id,
    hours_per_day: num("hours_per_day", 1, 24, "Normal hours a day"),
    weekly_hours: num("weekly_hours", 1, 168, "Normal hours a week"),
    overtime_basis: basis,
    overtime_rate: num("overtime_rate", 1, 5, "The overtime rate"),
    premium_rate: num("premium_rate", 1, 5, "The days-off rate"),
    grace_minutes: num("grace_minutes", 0, 240, "Minutes before somebody is late"),
    selfie,
  };
  const list = ctx.state.time.rules;
  const at = list.findIndex((x) => x.business_id === business.id);
  if (at >= 0) list[at] = next;
  else list.push(next);
  return ok(rulesAnswer(ctx));
}

const digest = (text: string) => createHash("sha256").update(text).digest("hex");

function kiosks(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const active = new Set(people.filter((e) => e.is_active).map((e) => e.id));
  return {
    kiosks: ctx.state.time.kiosks.filter((k) => k.business_id === business.id).map(({ id, name, revoked_at, last_seen_at, require_photo }) => ({ id, name, revoked_at, last_seen_at, require_photo })),
    staff_with_pin: ctx.state.time.pins.filter((p) => p.business_id === business.id && active.has(p.employee_id)).length,
  };
}

// A new kiosk: its link carries a secret shown once; only its digest is kept.
function addKiosk(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const name = textOrEmpty(body, "name").trim();
  if (!name) throw invalid([["body", "name"], "Give the kiosk a name."]);
  if (name.length > 60) throw invalid([["body", "name"], "A kiosk's name is at most 60 characters."]);
  const secret = randomBytes(18).toString("base64url");
  const kiosk = { id: `ksk-new-${nextId(ctx.state, "kiosk")}`, business_id: business.id, name, require_photo: body.require_photo !== false, secret_digest: digest(secret), revoked_at: null, last_seen_at: null };
  ctx.state.time.kiosks.push(kiosk);
  return ok({ id: kiosk.id, name, require_photo: kiosk.require_photo, path: `/kiosk/${secret}` }, 201);
}

function revokeKiosk(ctx: Context) {
  const { business } = staffOf(ctx);
  const k = ctx.state.time.kiosks.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!k) throw notFound("Kiosk");
  if (k.revoked_at) throw new ApiFail(409, "That kiosk is already switched off.");
  k.revoked_at = nowText(ctx.state);
  return ok({ id: k.id, revoked_at: k.revoked_at });
}

function setPin(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const person = people.find((e) => e.id === ctx.params.id && e.is_active);
  if (!person) throw notFound("Employee");
  const pin = textOrEmpty(bodyObject(ctx), "pin");
  if (!/^\d{4,6}$/.test(pin)) throw invalid([["body", "pin"], "A PIN is 4 to 6 digits."]);
  const salt = randomBytes(8).toString("hex");
  const list = ctx.state.time.pins.filter((p) => !(p.business_id === business.id && p.employee_id === person.id));
  list.push({ business_id: business.id, employee_id: person.id, salt, digest: digest(`${salt}:${pin}`) });
  ctx.state.time.pins = list;
  return ok({ employee_id: person.id, has_pin: true });
}

export const timeRoutes: Route[] = [
  { method: "GET", pattern: "/hr/timesheets", handler: (ctx) => ok(weekOf(ctx, weekParam(ctx.query.get("week"), "query"))) },
  { method: "POST", pattern: "/hr/timesheets/:employee/:week/:action", handler: decideWeek },
  { method: "GET", pattern: "/hr/absence-patterns", handler: (ctx) => ok({ rows: absencePatterns(ctx) }) },
  { method: "GET", pattern: "/hr/time-rules", handler: (ctx) => ok(rulesAnswer(ctx)) },
  { method: "PUT", pattern: "/hr/time-rules", handler: putRules },
  { method: "GET", pattern: "/hr/kiosks", handler: (ctx) => ok(kiosks(ctx)) },
  { method: "POST", pattern: "/hr/kiosks", handler: addKiosk },
  { method: "POST", pattern: "/hr/kiosks/:id/revoke", handler: revokeKiosk },
  { method: "PUT", pattern: "/hr/employees/:id/kiosk-pin", handler: setPin },
];
