// The roster's rules: the week (local Monday to Sunday), which column a shift
// sits in, who is on leave which day, the bodies of a move and a new shift,
// and the page's texts.
import { addDays, localDay } from "@web/lib/page-helpers";
import { dayWords } from "@web/lib/page-kit/day-words";
import { calendarDay } from "@web/lib/page-kit/days";

export const ROSTER_PATH = "/hr/roster";
export const SHIFTS_PATH = "/hr/shift-schedules";
export const SWAPS_PATH = "/hr/shift-swaps";

export const TEXT = {
  title: "Roster",
  detailNone: "Who is working, and when.",
  lastWeek: "← Last week",
  thisWeek: "This week",
  nextWeek: "Next week →",
  addShift: "Add shift",
  who: "Who",
  onLeave: "On leave",
  move: "Move",
  moveTitle: "To whom, and which day",
  hintBefore: "Drag a shift to another day or another person — or use ",
  hintAfter: ", which works on a phone. A shaded cell means that person is on approved leave.",
  moveFailed: "That shift did not move.",
  saveFailed: "That did not save.",
  added: "Shift added.",
  swaps: "Swaps waiting",
  approve: "Approve",
  swapApproved: "Swap approved.",
  askFailed: "That did not go through.",
  emptyTitle: "Nobody to roster",
  emptyDetail: "A roster needs people. Put your staff in and come back.",
  emptyLink: "Open the people sheet",
  loading: "Loading the week…",
  loadWhat: "the roster",
  // the add dialog
  day: "Day",
  callIt: "Call it",
  from: "From",
  until: "Until",
  where: "Where (optional)",
  wherePlaceholder: "Main shop",
  addIt: "Add it",
} as const;

export interface RosterPerson {
  employee_id: string;
  employee_name: string;
  role_title: string | null;
  department_name: string | null;
}

export interface Shift {
  id: string;
  employee_id: string;
  shift_date: string;
  shift_label: string;
  location_label: string | null;
}

export interface Away {
  employee_id: string;
  start_on: string;
  end_on: string;
}

export interface Swap {
  id: string;
  employee_name: string;
  target_employee_name: string | null;
  shift_label: string | null;
  reason: string | null;
}

export interface RosterAnswer {
  employees: RosterPerson[];
  shifts: Shift[];
  away: Away[];
  swaps: Swap[];
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const arr = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const str = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

export function readRoster(data: unknown): RosterAnswer {
  const d = obj(data);
  return {
    employees: arr(d.employees).map((x) => {
      const e = obj(x);
      return { employee_id: String(e.employee_id ?? ""), employee_name: str(e.employee_name) ?? "Somebody", role_title: str(e.role_title), department_name: str(e.department_name) };
    }),
    shifts: arr(d.shifts).flatMap((x) => {
      const s = obj(x);
      const date = str(s.shift_date);
      return date ? [{ id: String(s.id ?? ""), employee_id: String(s.employee_id ?? ""), shift_date: date, shift_label: str(s.shift_label) ?? "Shift", location_label: str(s.location_label) }] : [];
    }),
    away: arr(d.away).flatMap((x) => {
      const a = obj(x);
      const start = str(a.start_on);
      const end = str(a.end_on);
      return start && end ? [{ employee_id: String(a.employee_id ?? ""), start_on: start, end_on: end }] : [];
    }),
    swaps: arr(d.swaps).map((x) => {
      const w = obj(x);
      return { id: String(w.id ?? ""), employee_name: str(w.employee_name) ?? "Somebody", target_employee_name: str(w.target_employee_name), shift_label: str(w.shift_label), reason: str(w.reason) };
    }),
  };
}

// The local Monday of the week holding `now`, as year-month-day.
export function mondayOf(now: Date): string {
  const today = localDay(now);
  return addDays(today, -((now.getDay() + 6) % 7));
}

// The Monday's local midnight as an instant: east of UTC it falls on the Sunday before.
export function rosterPath(monday: string): string {
  const [y, m, d] = monday.split("-").map(Number) as [number, number, number];
  return `${ROSTER_PATH}?week_start=${encodeURIComponent(new Date(y, m - 1, d).toISOString())}`;
}

export const weekDays = (monday: string) => Array.from({ length: 7 }, (_, i) => addDays(monday, i));

const dayNumber = (day: string) => Date.UTC(Number(day.slice(0, 4)), Number(day.slice(5, 7)) - 1, Number(day.slice(8, 10))) / 86_400_000;

// The local calendar day a shift is on: a date-time without a zone is local
// already; one with a zone is the local day of that instant.
export function shiftDay(shiftDate: string): string {
  if (!/[zZ]$|[+-]\d\d:?\d\d$/.test(shiftDate)) return calendarDay(shiftDate);
  const d = new Date(shiftDate);
  return Number.isNaN(d.getTime()) ? calendarDay(shiftDate) : localDay(d);
}

// The column of a shift counted from the Monday, or null outside the week.
export function columnOf(shiftDate: string, monday: string): number | null {
  const i = dayNumber(shiftDay(shiftDate)) - dayNumber(monday);
  return i >= 0 && i <= 6 ? i : null;
}

// The shifts of each person by column.
export function placeShifts(shifts: readonly Shift[], monday: string): Map<string, Shift[][]> {
  const rows = new Map<string, Shift[][]>();
  for (const s of shifts) {
    const col = columnOf(s.shift_date, monday);
    if (col === null) continue;
    let row = rows.get(s.employee_id);
    if (!row) rows.set(s.employee_id, (row = Array.from({ length: 7 }, () => [])));
    row[col]!.push(s);
  }
  return rows;
}

export function isAway(away: readonly Away[], employeeId: string, day: string): boolean {
  return away.some((a) => a.employee_id === employeeId && calendarDay(a.start_on) <= day && calendarDay(a.end_on) >= day);
}

export const weekdayShort = (day: string) => dayWords(day, { weekday: "short" });
export const weekdayLong = (day: string) => dayWords(day, { weekday: "long" });
// "16 Mar" and "22 Mar 2026", put together from their parts: engines differ on the punctuation of the whole.
export const dayMonth = (day: string) => `${Number(day.slice(8, 10))} ${dayWords(day, { month: "short" })}`;
export const columnHead = (day: string) => `${weekdayShort(day)} ${Number(day.slice(8, 10))}`;

export const rangeText = (monday: string) => {
  const sunday = addDays(monday, 6);
  return `${dayMonth(monday)} – ${dayMonth(sunday)} ${sunday.slice(0, 4)}`;
};

export function headline(shiftsThisWeek: number): string {
  if (shiftsThisWeek === 0) return TEXT.detailNone;
  return `${shiftsThisWeek} ${shiftsThisWeek === 1 ? "shift" : "shifts"} this week.`;
}

export const whoLine = (p: RosterPerson) => p.role_title ?? p.department_name ?? "";

export const moveBody = (employeeId: string, day: string) => ({ employee_id: employeeId, shift_date: `${day}T08:00:00` });

export const movedNotice = (label: string, name: string | null, day: string) => `${label} moved to ${name ?? "them"}, ${weekdayLong(day)}.`;

export const addLabel = (name: string, day: string) => `Add a shift for ${name} on ${weekdayLong(day)}`;

// The Move menu's choices: every person on every day of the week.
export function moveChoices(people: readonly RosterPerson[], days: readonly string[]): Array<{ employee_id: string; day: string; label: string; hint: string }> {
  return people.flatMap((p) => days.map((day) => ({ employee_id: p.employee_id, day, label: `${p.employee_name} · ${weekdayShort(day)}`, hint: dayMonth(day) })));
}

export interface ShiftForm {
  employeeId: string;
  day: string;
  label: string;
  from: string;
  until: string;
  where: string;
}

export const emptyShiftForm = (day: string, employeeId = ""): ShiftForm => ({ employeeId, day, label: "Morning", from: "08:00", until: "17:00", where: "" });

export const shiftReady = (f: ShiftForm) => f.employeeId !== "" && f.label.trim().length >= 2 && /^\d\d:\d\d$/.test(f.from) && /^\d\d:\d\d$/.test(f.until);

export function shiftBody(f: ShiftForm) {
  const start = `${f.day}T${f.from}:00`;
  return {
    employee_id: f.employeeId,
    shift_date: start,
    start_at: start,
    end_at: `${f.day}T${f.until}:00`,
    shift_label: f.label.trim(),
    location_label: f.where.trim() || null,
    status: "scheduled",
    note: null,
  };
}

export const swapLine = (w: Swap) => `${w.employee_name} → ${w.target_employee_name ?? "anybody"}`;
export const swapDetail = (w: Swap) => `${w.shift_label ?? ""}${w.reason ? ` · ${w.reason}` : ""}`;
