// Attendance (a grid of who worked, marked and cleared a cell at a time) and
// the week's roster (shifts added and moved, swaps waiting). Leave and the
// answers to corrections and swaps are the people area's own routes.
import { ApiFail, bodyObject, invalid, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { ATTENDANCE_STATUSES, type AttendanceRecord, type AttendanceStatus, type ShiftSchedule } from "../seed-rota.js";
import { staffOf } from "../state/staff.js";

const DAY = 86_400_000;
const DATE = /^(\d{4}-\d{2}-\d{2})(T\d{2}:\d{2}(:\d{2})?(\.\d+)?(Z|[+-]\d{2}:?\d{2})?)?$/;
const LOCAL_TIME = /^(\d{4}-\d{2}-\d{2})T([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?Z?$/;

// The calendar date a sent date names (its first ten characters), or a 422 on `key`.
function dateField(body: Record<string, unknown>, key: string): string {
  const v = body[key];
  const m = typeof v === "string" ? DATE.exec(v) : null;
  if (!m || Number.isNaN(Date.parse(`${m[1]}T00:00:00Z`))) throw invalid([["body", key], "Give a date as YYYY-MM-DD."]);
  return m[1]!;
}

function personOf(ctx: Context, id: unknown) {
  const { people } = staffOf(ctx);
  const e = people.find((x) => x.id === id);
  if (!e) throw notFound("Employee");
  return e;
}

function recordOut(r: AttendanceRecord) {
  return {
    id: r.id, employee_id: r.employee_id, attendance_date: `${r.date}T00:00:00`, status: r.status,
    check_in_place: r.check_in_place, check_in_distance_m: r.check_in_distance_m, sent_later: r.sent_later, has_check_in_photo: r.has_check_in_photo,
  };
}

function attendance(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const raw = ctx.query.get("from_date");
  const m = raw ? DATE.exec(raw) : null;
  if (!m) throw invalid([["query", "from_date"], "Give from_date as a date."]);
  const from = m[1]!;
  const nameOf = (id: string) => people.find((e) => e.id === id)?.full_name ?? null;
  const records = ctx.state.rota.attendance.filter((r) => r.business_id === business.id && r.date >= from);
  const corrections = ctx.state.peopleToday.corrections.filter((c) => c.business_id === business.id && c.status === "pending");
  return {
    summary: {
      present_count: records.filter((r) => r.status === "present" || r.status === "late" || r.status === "half_day").length,
      absent_count: records.filter((r) => r.status === "absent").length,
      waiting_count: corrections.length,
    },
    corrections: corrections.map((c) => ({ id: c.id, employee_name: nameOf(c.employee_id), requested_status: c.requested_status, reason: c.reason, created_at: c.created_at })),
    employees: people.filter((e) => e.is_active).map((e) => ({ employee_id: e.id, employee_name: e.full_name, employee_code: e.employee_code, role_title: e.role_title })),
    records: records.map(recordOut),
  };
}

// Marks a person's day: one record a person a day, so a second mark replaces the first.
function mark(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const person = personOf(ctx, body.employee_id);
  const date = dateField(body, "attendance_date");
  if (!ATTENDANCE_STATUSES.includes(body.status as AttendanceStatus)) throw invalid([["body", "status"], "Status should be present, remote, absent, late, half_day or leave."]);
  const status = body.status as AttendanceStatus;
  const note = typeof body.note === "string" && body.note.trim() ? body.note.trim() : null;
  const book = ctx.state.rota.attendance;
  const had = book.find((r) => r.business_id === business.id && r.employee_id === person.id && r.date === date);
  if (had) {
    had.status = status;
    had.note = note;
    return ok(recordOut(had));
  }
  ctx.state.counters.attendance = (ctx.state.counters.attendance ?? 0) + 1;
  const made: AttendanceRecord = {
    id: `att-new-${ctx.state.counters.attendance}`, business_id: business.id, employee_id: person.id, date, status,
    check_in_place: null, check_in_distance_m: null, sent_later: false, has_check_in_photo: false, note,
  };
  book.push(made);
  return ok(recordOut(made), 201);
}

function recordIn(ctx: Context): AttendanceRecord {
  const { business } = staffOf(ctx);
  const r = ctx.state.rota.attendance.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!r) throw notFound("Attendance record");
  return r;
}

// Clearing a cell: the person's record for that day goes.
function clear(ctx: Context) {
  const r = recordIn(ctx);
  ctx.state.rota.attendance = ctx.state.rota.attendance.filter((x) => x !== r);
  return noContent();
}

// A 1×1 grey PNG stands in for the clock-in photo.
const PHOTO = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNoAAAAggCBd81ytgAAAABJRU5ErkJggg==", "base64");

function photo(ctx: Context) {
  const r = recordIn(ctx);
  if (!r.has_check_in_photo || ctx.query.get("which") !== "in") throw notFound("Photo");
  return { status: 200, raw: { contentType: "image/png", text: PHOTO } };
}

const dayOf = (t: number) => new Date(t).toISOString().slice(0, 10);

function roster(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const raw = ctx.query.get("week_start");
  const start = raw ? Date.parse(raw) : Number.NaN;
  if (Number.isNaN(start)) throw invalid([["query", "week_start"], "Give week_start as a date and time."]);
  // The week is the client's local Monday: the instant may fall on the Sunday
  // before in UTC, so a day either side is sent and the client places them.
  const first = dayOf(start - DAY);
  const last = dayOf(start + 8 * DAY);
  const nameOf = (id: string | null) => people.find((e) => e.id === id)?.full_name ?? null;
  const active = people.filter((e) => e.is_active);
  const departments = ctx.state.staff.departments;
  const shifts = ctx.state.rota.shifts.filter((s) => s.business_id === business.id && s.shift_date.slice(0, 10) >= first && s.shift_date.slice(0, 10) <= last);
  const away = ctx.state.leave.requests.filter((l) => l.business_id === business.id && l.status === "approved" && l.end_on >= first && l.start_on <= last);
  const swaps = ctx.state.peopleToday.swaps.filter((w) => w.business_id === business.id && w.status === "pending");
  const shiftOf = (swapId: string) => ctx.state.rota.shifts.find((s) => s.id === ctx.state.rota.swapShifts[swapId]);
  return {
    employees: active.map((e) => ({
      employee_id: e.id, employee_name: e.full_name, role_title: e.role_title,
      department_name: departments.find((d) => d.id === e.department_id)?.name ?? null,
    })),
    shifts: shifts.map(shiftOut),
    away: away.map((l) => ({ employee_id: l.employee_id, start_on: `${l.start_on}T00:00:00`, end_on: `${l.end_on}T23:59:59` })),
    swaps: swaps.map((w) => ({ id: w.id, employee_name: nameOf(w.employee_id), target_employee_name: nameOf(w.cover_employee_id), shift_label: shiftOf(w.id)?.shift_label ?? null, reason: w.reason })),
  };
}

function shiftOut(s: ShiftSchedule) {
  const { id, employee_id, shift_date, start_at, end_at, shift_label, location_label, status } = s;
  return { id, employee_id, shift_date, start_at, end_at, shift_label, location_label, status };
}

function localTime(body: Record<string, unknown>, key: string): string {
  const v = body[key];
  if (typeof v !== "string" || !LOCAL_TIME.exec(v)) throw invalid([["body", key], "Give a date and time as YYYY-MM-DDTHH:MM:SS."]);
  // the HR console sends its times with a trailing Z; the shop's clock time is kept
  return v.replace(/Z$/, "");
}

function addShift(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const person = personOf(ctx, body.employee_id);
  const label = typeof body.shift_label === "string" ? body.shift_label.trim() : "";
  if (label.length < 2) throw invalid([["body", "shift_label"], "Give the shift a name of at least 2 characters."]);
  const date = dateField(body, "shift_date");
  const startAt = localTime(body, "start_at");
  const endAt = localTime(body, "end_at");
  if (startAt.slice(0, 10) !== date) throw invalid([["body", "start_at"], "The shift starts on its own day."]);
  const where = typeof body.location_label === "string" && body.location_label.trim() ? body.location_label.trim() : null;
  ctx.state.counters.shift = (ctx.state.counters.shift ?? 0) + 1;
  const made: ShiftSchedule = {
    id: `shf-new-${ctx.state.counters.shift}`, business_id: business.id, employee_id: person.id, shift_date: startAt, start_at: startAt, end_at: endAt,
    shift_label: label, location_label: where, status: typeof body.status === "string" ? body.status : "scheduled", note: typeof body.note === "string" ? body.note : null,
  };
  ctx.state.rota.shifts.push(made);
  return ok(shiftOut(made), 201);
}

// Moving a shift to another person or day keeps its hours on the new day.
function moveShift(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const s = ctx.state.rota.shifts.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!s) throw notFound("Shift");
  const person = body.employee_id === undefined ? null : personOf(ctx, body.employee_id);
  if (person && !person.is_active) throw new ApiFail(409, `${person.full_name} is not on the books.`);
  const date = body.shift_date === undefined ? s.shift_date.slice(0, 10) : dateField(body, "shift_date");
  if (person) s.employee_id = person.id;
  s.shift_date = `${date}T08:00:00`;
  s.start_at = `${date}${s.start_at.slice(10)}`;
  s.end_at = `${date}${s.end_at.slice(10)}`;
  return ok(shiftOut(s));
}

export const rotaRoutes: Route[] = [
  { method: "GET", pattern: "/hr/attendance", handler: (ctx) => ok(attendance(ctx)) },
  { method: "POST", pattern: "/hr/attendance-records", handler: mark },
  { method: "DELETE", pattern: "/hr/attendance-records/:id", handler: clear },
  { method: "GET", pattern: "/hr/attendance-records/:id/photo", handler: photo },
  { method: "GET", pattern: "/hr/roster", handler: (ctx) => ok(roster(ctx)) },
  { method: "POST", pattern: "/hr/shift-schedules", handler: addShift },
  { method: "PATCH", pattern: "/hr/shift-schedules/:id", handler: moveShift },
];
