// The attendance grid's rules: the window of days (local calendar days ending
// today), which cell a record sits in, what a tap records, and the page's texts.
import { addDays, localDay, relativeTimeText } from "@web/lib/page-helpers";
import { dayWords } from "@web/lib/page-kit/day-words";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import { calendarDay } from "@web/lib/page-kit/days";

export const ATTENDANCE_PATH = "/hr/attendance";
export const RECORDS_PATH = "/hr/attendance-records";
export const CORRECTIONS_PATH = "/hr/attendance-corrections";

export type Status = "present" | "absent" | "late" | "half_day" | "leave";

export const MARKS: Record<Status, string> = { present: "P", absent: "A", late: "L", half_day: "½", leave: "—" };
const WORDS: Record<Status, string> = { present: "present", absent: "absent", late: "late", half_day: "half day", leave: "leave" };

export type WindowKey = "7" | "14" | "30";
export const WINDOWS: ReadonlyArray<{ key: WindowKey; label: string }> = [
  { key: "7", label: "7 days" },
  { key: "14", label: "14 days" },
  { key: "30", label: "30 days" },
];
export const DEFAULT_WINDOW: WindowKey = "14";

export const TEXT = {
  title: "Attendance",
  detailNone: "Who worked, and who did not.",
  corrections: "Corrections waiting",
  accept: "Accept",
  turnDown: "Turn down",
  askFailed: "That did not go through.",
  saveFailed: "That did not save.",
  photo: "Clock-in photo",
  emptyTitle: "Nobody to mark",
  emptyDetail: "Attendance needs people. Put your staff in first.",
  emptyLink: "Open the people sheet",
  loadWhat: "attendance",
} as const;

export interface AttendanceRecord {
  id: string;
  employee_id: string;
  attendance_date: string;
  status: Status;
  check_in_place: string | null;
  check_in_distance_m: number | null;
  sent_later: boolean;
  has_check_in_photo: boolean;
}

export interface Correction {
  id: string;
  employee_name: string;
  requested_status: string | null;
  reason: string | null;
  created_at: string | null;
}

export interface Person {
  employee_id: string;
  employee_name: string;
}

export interface AttendanceAnswer {
  summary: { present_count: number; absent_count: number; waiting_count: number };
  corrections: Correction[];
  employees: Person[];
  records: AttendanceRecord[];
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const arr = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const isStatus = (v: unknown): v is Status => typeof v === "string" && v in MARKS;

export function readAttendance(data: unknown): AttendanceAnswer {
  const d = obj(data);
  const s = obj(d.summary);
  return {
    summary: { present_count: num(s.present_count), absent_count: num(s.absent_count), waiting_count: num(s.waiting_count) },
    corrections: arr(d.corrections).map((x) => {
      const c = obj(x);
      return { id: String(c.id ?? ""), employee_name: str(c.employee_name) ?? "Somebody", requested_status: str(c.requested_status), reason: str(c.reason), created_at: str(c.created_at) };
    }),
    employees: arr(d.employees).map((x) => {
      const e = obj(x);
      return { employee_id: String(e.employee_id ?? ""), employee_name: str(e.employee_name) ?? "Somebody" };
    }),
    records: arr(d.records).flatMap((x) => {
      const r = obj(x);
      if (!isStatus(r.status) || typeof r.attendance_date !== "string") return [];
      return [{
        id: String(r.id ?? ""), employee_id: String(r.employee_id ?? ""), attendance_date: r.attendance_date, status: r.status,
        check_in_place: str(r.check_in_place), check_in_distance_m: typeof r.check_in_distance_m === "number" ? r.check_in_distance_m : null,
        sent_later: r.sent_later === true, has_check_in_photo: r.has_check_in_photo === true,
      }];
    }),
  };
}

// Read once per kept answer: a month of 300 people is thousands of records,
// and going back to a window already seen finds them read.
const readKept = perAnswer((data: object) => readAttendance(data), () => "");
export const keptAttendance = (data: unknown): AttendanceAnswer => (data && typeof data === "object" ? readKept(data, undefined) : readAttendance(data));

// The window's local calendar days, oldest first, ending today.
export function windowDays(now: Date, days: number): string[] {
  const today = localDay(now);
  return Array.from({ length: days }, (_, i) => addDays(today, i - days + 1));
}

export const attendancePath = (firstDay: string) => `${ATTENDANCE_PATH}?from_date=${firstDay}T00:00:00Z`;

// The calendar date a record is for, as written: reading it as an instant
// would move a midnight record to the day before west of UTC.
export const recordDay = (attendanceDate: string) => calendarDay(attendanceDate);

export const cellKey = (employeeId: string, day: string) => `${employeeId}|${day}`;

export function recordsByCell(records: readonly AttendanceRecord[]): Map<string, AttendanceRecord> {
  const cells = new Map<string, AttendanceRecord>();
  for (const r of records) cells.set(cellKey(r.employee_id, recordDay(r.attendance_date)), r);
  return cells;
}
export const keptCells = perAnswer((records: readonly AttendanceRecord[]) => recordsByCell(records), () => "");

// What a tap on a cell does: mark a status, or clear an absent cell back to blank.
export type Tap = { kind: "mark"; status: Status } | { kind: "clear" };

export function tapOf(status: Status | null): Tap {
  if (status === null) return { kind: "mark", status: "present" };
  if (status === "present") return { kind: "mark", status: "absent" };
  if (status === "absent") return { kind: "clear" };
  return { kind: "mark", status: "present" };
}

export const markBody = (employeeId: string, day: string, status: Status) => ({ employee_id: employeeId, attendance_date: `${day}T08:00:00`, status, note: null });

// The column head: a narrow weekday and the day number.
export function columnHead(day: string): { weekday: string; number: string } {
  return { weekday: dayWords(day, { weekday: "narrow" }), number: String(Number(day.slice(8, 10))) };
}

// "Wed 18 Mar", put together from its parts: engines differ on the punctuation of the whole.
function dateWords(day: string): string {
  return `${dayWords(day, { weekday: "short" })} ${Number(day.slice(8, 10))} ${dayWords(day, { month: "short" })}`;
}

const labelOf = (name: string, words: string, status: Status | null) => `${name} on ${words} — ${status ? WORDS[status] : "not marked"}`;
export const cellLabel = (name: string, day: string, status: Status | null) => labelOf(name, dateWords(day), status);

// A column's head and the words of its day, worked out once for the column
// rather than once for each of its cells.
export interface DayColumn {
  day: string;
  head: { weekday: string; number: string };
  words: string;
}
export const dayColumns = (days: readonly string[]): DayColumn[] => days.map((day) => ({ day, head: columnHead(day), words: dateWords(day) }));
export const columnCellLabel = (name: string, column: DayColumn, status: Status | null) => labelOf(name, column.words, status);

// The flag's hint, or null when nothing about the clock-in stands out.
export function flagHint(r: Pick<AttendanceRecord, "check_in_place" | "check_in_distance_m" | "sent_later">): string | null {
  const parts: string[] = [];
  if (r.check_in_place === "away") parts.push(`clocked in ${Math.round(r.check_in_distance_m ?? 0)} m from the site`);
  if (r.check_in_place === "no_location") parts.push("clocked in with no location");
  if (r.sent_later) parts.push("sent later (no signal)");
  return parts.length ? parts.join("; ") : null;
}

export function headline(a: AttendanceAnswer): string {
  const s = a.summary;
  if (s.present_count + s.absent_count + s.waiting_count === 0) return TEXT.detailNone;
  const waiting = a.summary.waiting_count > 0 ? ` · ${a.summary.waiting_count} correction waiting` : "";
  return `${a.summary.present_count} days present, ${a.summary.absent_count} absent${waiting}`;
}

export function correctionLine(c: Correction, now: Date): string {
  const ask = c.requested_status ? `Says it should be ${c.requested_status.toLowerCase()}` : "Asks for a change";
  return `${ask}${c.reason ? ` · ${c.reason}` : ""}${c.created_at ? ` · ${relativeTimeText(c.created_at, now)}` : ""}`;
}

export const correctionNotice = (c: Correction, accepted: boolean) => `${c.employee_name}'s correction ${accepted ? "accepted" : "turned down"}.`;
