// The console's leave calendar: a month in weeks from Sunday, each day with
// its count of items (shifts, leave not rejected, attendance posted) and the
// few it shows.
import { firstName, leaveTypeWord, type LeaveRequest } from "./hr-logic";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay, utcDay } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export const CALENDAR = {
  title: "Leave calendar",
  intro: "See approved time away and daily attendance in one planning view.",
  prev: "Prev",
  next: "Next",
  open: "Open",
  more: "+ more activity",
  legend: [
    ["approved", "Approved leave"],
    ["pending", "Pending leave"],
    ["attendance", "Attendance posted"],
  ] as const,
} as const;

export const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;

// What a day shows beyond its count.
const SHOWN_SHIFTS = 1;
const SHOWN_LEAVE = 2;
const SHOWN_ATTENDANCE = 2;
const MORE_BEYOND = 4;

export interface CalendarInput {
  leave: ReadonlyArray<Pick<LeaveRequest, "id" | "employee_name" | "leave_type" | "start_on" | "end_on" | "status">>;
  attendance: ReadonlyArray<{ id: string; employee_name: string | null; attendance_date: string; status: string }>;
  shifts: ReadonlyArray<{ id: string; employee_name: string | null; shift_date: string; shift_label: string | null; status: string }>;
}

export type ItemKind = "shift" | "approved" | "pending" | "attendance";

export interface CalendarItem {
  key: string;
  kind: ItemKind;
  text: string;
}

export interface CalendarDay {
  date: string;
  day: number;
  inMonth: boolean;
  isToday: boolean;
  count: number;
  countText: string;
  items: CalendarItem[];
  more: boolean;
}

const DAY_MS = 86_400_000;
const dayOf = (iso: string | null | undefined) => calendarDay(iso);
const utc = (date: string) => Date.parse(`${date}T00:00:00Z`);
const iso = (ms: number) => utcDay(new Date(ms));

// "2026-03" for the month holding a day.
export const monthOf = (date: string) => date.slice(0, 7);

export function addMonths(month: string, delta: number): string {
  const [y, m] = month.split("-").map(Number) as [number, number];
  const d = new Date(Date.UTC(y, m - 1 + delta, 1));
  return iso(d.getTime()).slice(0, 7);
}

export function monthTitle(month: string): string {
  return dateFormat("en-US", { month: "long", year: "numeric", timeZone: "UTC" }).format(new Date(`${month}-01T00:00:00Z`));
}

// Whole weeks, Sunday to Saturday, from the Sunday on or before the 1st to the Saturday on or after the last day.
export function monthDates(month: string): string[] {
  const first = utc(`${month}-01`);
  const last = utc(`${addMonths(month, 1)}-01`) - DAY_MS;
  const start = first - new Date(first).getUTCDay() * DAY_MS;
  const end = last + (6 - new Date(last).getUTCDay()) * DAY_MS;
  const out: string[] = [];
  for (let t = start; t <= end; t += DAY_MS) out.push(iso(t));
  return out;
}

export const countText = (n: number) => (n === 0 ? CALENDAR.open : plural(n, "item"));

export function calendarWeeks(month: string, input: CalendarInput, today: string): CalendarDay[][] {
  const leave = input.leave.filter((l) => l.status !== "rejected");
  const shifts = input.shifts.filter((s) => s.status !== "cancelled");
  const days = monthDates(month).map((date): CalendarDay => {
    const dayShifts = shifts.filter((s) => dayOf(s.shift_date) === date);
    const dayLeave = leave.filter((l) => dayOf(l.start_on) <= date && date <= dayOf(l.end_on));
    const dayAttendance = input.attendance.filter((a) => dayOf(a.attendance_date) === date);
    const count = dayShifts.length + dayLeave.length + dayAttendance.length;
    const items: CalendarItem[] = [
      ...dayShifts.slice(0, SHOWN_SHIFTS).map((s) => ({ key: `s:${s.id}`, kind: "shift" as const, text: `${s.shift_label ?? "Shift"} · ${firstName(s.employee_name)}` })),
      ...dayLeave.slice(0, SHOWN_LEAVE).map((l) => ({
        key: `l:${l.id}`,
        kind: l.status === "approved" ? ("approved" as const) : ("pending" as const),
        text: `${firstName(l.employee_name)} · ${leaveTypeWord(l.leave_type)}`,
      })),
      ...dayAttendance.slice(0, SHOWN_ATTENDANCE).map((a) => ({ key: `a:${a.id}`, kind: "attendance" as const, text: `${firstName(a.employee_name)} · ${leaveTypeWord(a.status)}` })),
    ];
    return { date, day: Number(date.slice(8, 10)), inMonth: monthOf(date) === month, isToday: date === today, count, countText: countText(count), items, more: count > MORE_BEYOND };
  });
  const weeks: CalendarDay[][] = [];
  for (let i = 0; i < days.length; i += 7) weeks.push(days.slice(i, i + 7));
  return weeks;
}
