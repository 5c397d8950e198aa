// The leave page's rules: reading the overview, the headline, request lines
// and who is already off, the month grid (local days, Monday first), the
// balances table's cells, the day-count preview and the record body.
import { addDays, formatMoneyMinor, localDay } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay, utcDay, utcToday } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export const LEAVE_PATH = "/hr/leave";
export const REQUESTS_PATH = "/hr/leave-requests";

export const LEAVE_TYPES = ["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"] as const;
export type LeaveType = (typeof LEAVE_TYPES)[number];
const PENDING = new Set(["pending", "pending_owner", "pending_manager"]);

export const TEXT = {
  title: "Leave",
  detailNone: "Who is off, and who is asking.",
  recordLeave: "Record leave",
  policies: "Policies",
  calendar: "Calendar",
  noPolicy: "No leave policy is set, so nobody has an entitlement to count against.",
  setPolicy: "Set how many days each kind of leave gives",
  waiting: "Waiting on you",
  approve: "Approve",
  turnDown: "Turn down",
  askFailed: "That did not go through.",
  turnDownDetail: "They are told, with your reason.",
  why: "Why",
  whyPlaceholder: "We are short that week",
  turnItDown: "Turn it down",
  calendarHint: "Shaded days have somebody off. Approving leave without looking at this is how two people end up away on the same Thursday.",
  showBalances: "What everybody has left",
  hideBalances: "Hide what everybody has left",
  noBalance: "Set a leave policy and everybody gets a balance.",
  decided: "Already decided",
  emptyTitle: "No leave recorded yet",
  emptyDetail: "Record leave for somebody who is off, and it shows on the month and against their balance.",
  loadWhat: "leave",
  // the record dialog
  recordDetail: "For somebody who is off, or has asked to be.",
  who: "Who",
  whatKind: "What kind",
  from: "From",
  until: "Until",
  reason: "Reason (optional)",
  recordIt: "Record it",
  recorded: "Leave recorded.",
  saveFailed: "That did not save.",
} as const;

export const BALANCE_COLUMNS = ["Who", "Kind", "This year", "Earned so far", "Carried in", "Taken", "Left", "Worth"] as const;
export const WEEK_HEAD = ["M", "T", "W", "T", "F", "S", "S"] as const;

export interface LeaveRequest {
  id: string;
  employee_id: string | null;
  employee_name: string;
  leave_type: string;
  start_on: string;
  end_on: string;
  days_requested: number;
  reason: string | null;
  status: string;
}

export interface LeavePolicy {
  leave_type: string;
  annual_days: number;
  carryover_days: number;
  carryover_expires_months: number | null;
  accrual_method: "upfront" | "monthly";
  pro_rata_joiners: boolean;
  counts: "working_days" | "calendar_days";
  requires_approval: boolean;
  approval_flow: "owner_only" | "manager_then_owner";
  is_active: boolean;
  notes: string | null;
}

export interface Balance {
  employee_id: string;
  employee_name: string;
  leave_type: string;
  unlimited: boolean;
  entitled_days: number | null;
  annual_days: number | null;
  earned_days: number | null;
  carried_days: number | null;
  carried_lost_days: number | null;
  approved_days: number;
  available_days: number | null;
  value_minor: number;
}

export interface Person {
  employee_id: string;
  employee_name: string;
}

export interface LeaveAnswer {
  requests: LeaveRequest[];
  approvedDays: number;
  liability: { currency: string | null; annual_minor: number };
  policies: LeavePolicy[];
  holidays: Array<{ date: string; name: string }>;
  workDays: number[];
  balances: Balance[];
  employees: Person[];
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const arr = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const numOrNull = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

export function readPolicy(x: unknown): LeavePolicy {
  const p = obj(x);
  return {
    leave_type: str(p.leave_type) ?? "other",
    annual_days: num(p.annual_days),
    carryover_days: num(p.carryover_days),
    carryover_expires_months: numOrNull(p.carryover_expires_months),
    accrual_method: p.accrual_method === "monthly" ? "monthly" : "upfront",
    pro_rata_joiners: p.pro_rata_joiners === true,
    counts: p.counts === "calendar_days" ? "calendar_days" : "working_days",
    requires_approval: p.requires_approval !== false,
    approval_flow: p.approval_flow === "manager_then_owner" ? "manager_then_owner" : "owner_only",
    is_active: p.is_active === true,
    notes: str(p.notes),
  };
}

export function readLeave(data: unknown): LeaveAnswer {
  const d = obj(data);
  const cal = obj(d.calendar);
  const work = arr(cal.work_days).filter((n): n is number => typeof n === "number");
  return {
    requests: arr(d.requests).flatMap((x) => {
      const r = obj(x);
      const start = str(r.start_on);
      const end = str(r.end_on);
      if (!start || !end) return [];
      return [{
        id: String(r.id ?? ""), employee_id: str(r.employee_id), employee_name: str(r.employee_name) ?? "Somebody", leave_type: str(r.leave_type) ?? "other",
        start_on: start, end_on: end, days_requested: num(r.days_requested), reason: str(r.reason), status: str(r.status) ?? "pending",
      }];
    }),
    approvedDays: num(obj(d.summary).approved_days),
    liability: { currency: str(obj(d.liability).currency), annual_minor: num(obj(d.liability).annual_minor) },
    policies: arr(d.policies).map(readPolicy),
    holidays: arr(cal.holidays).flatMap((x) => {
      const h = obj(x);
      const date = str(h.date);
      return date ? [{ date: calendarDay(date), name: str(h.name) ?? "" }] : [];
    }),
    workDays: work.length > 0 || Array.isArray(cal.work_days) ? work : [0, 1, 2, 3, 4],
    balances: arr(d.balances).map((x) => {
      const b = obj(x);
      return {
        employee_id: String(b.employee_id ?? ""), employee_name: str(b.employee_name) ?? "Somebody", leave_type: str(b.leave_type) ?? "other", unlimited: b.unlimited === true,
        entitled_days: numOrNull(b.entitled_days), annual_days: numOrNull(b.annual_days), earned_days: numOrNull(b.earned_days), carried_days: numOrNull(b.carried_days),
        carried_lost_days: numOrNull(b.carried_lost_days), approved_days: num(b.approved_days), available_days: numOrNull(b.available_days), value_minor: num(b.value_minor),
      };
    }),
    employees: arr(d.employees).map((x) => {
      const e = obj(x);
      return { employee_id: String(e.employee_id ?? ""), employee_name: str(e.employee_name) ?? "Somebody" };
    }),
  };
}

export const isPending = (status: string) => PENDING.has(status);
export const typeLabel = (t: string) => (t ? t.charAt(0).toUpperCase() + t.slice(1) : t);

// The calendar date a leave time names, as written: leave is sent as a day's
// first and last second with no zone, and reading a midnight as an instant
// would move it to the day before west of UTC.
export const leaveDay = (time: string) => calendarDay(time);

// "Fri 3 Apr", put together from its parts.
export function shortDate(day: string): string {
  const d = new Date(`${day}T12:00:00Z`);
  const part = (o: Intl.DateTimeFormatOptions) => dateFormat("en-GB", { ...o, timeZone: "UTC" }).format(d);
  return `${part({ weekday: "short" })} ${d.getUTCDate()} ${part({ month: "short" })}`;
}

// "19 Mar"
export function dayMonth(day: string): string {
  const d = new Date(`${day}T12:00:00Z`);
  return `${d.getUTCDate()} ${dateFormat("en-GB", { month: "short", timeZone: "UTC" }).format(d)}`;
}

export function headline(a: LeaveAnswer): string {
  const waiting = a.requests.filter((r) => isPending(r.status)).length;
  const first = waiting > 0 ? `${waiting} waiting on you.` : `${a.approvedDays} days approved so far.`;
  const worth = a.liability.annual_minor > 0 ? ` Untaken annual leave is worth ${formatMoneyMinor(a.liability.annual_minor, a.liability.currency ?? "UGX")}.` : "";
  return `${first}${worth}`;
}

const span = (r: LeaveRequest) => `${dayMonth(leaveDay(r.start_on))}–${dayMonth(leaveDay(r.end_on))}`;

export function requestLine(r: LeaveRequest): string {
  return `${typeLabel(r.leave_type)} · ${span(r)} · ${plural(r.days_requested, "day", "days")}${r.reason ? ` · ${r.reason}` : ""}`;
}

export const decidedLine = (r: LeaveRequest) => `${r.employee_name} · ${typeLabel(r.leave_type)} · ${span(r)}`;

// Who else has approved leave on any day of the request, or null.
export function overlapText(r: LeaveRequest, all: readonly LeaveRequest[]): string | null {
  const from = leaveDay(r.start_on);
  const to = leaveDay(r.end_on);
  const names: string[] = [];
  for (const o of all) {
    if (o.id === r.id || o.status !== "approved") continue;
    if (o.employee_id !== null && o.employee_id === r.employee_id) continue;
    if (leaveDay(o.start_on) > to || leaveDay(o.end_on) < from) continue;
    if (!names.includes(o.employee_name)) names.push(o.employee_name);
  }
  if (names.length === 0) return null;
  return `${names.join(", ")} ${names.length === 1 ? "is" : "are"} already off then.`;
}

export const approvedNotice = (r: LeaveRequest) => `${r.employee_name}'s leave is approved.`;
export const turnedDownNotice = (r: LeaveRequest) => `${r.employee_name}'s leave was turned down.`;
export const turnDownTitle = (r: LeaveRequest) => `Turn down ${r.employee_name}'s leave?`;

// The 30 most recent decided requests (the answer is newest first).
export const decidedRequests = (all: readonly LeaveRequest[]) => all.filter((r) => !isPending(r.status)).slice(0, 30);

// ---- the month ----------------------------------------------------------------

export interface DayCell {
  date: string;
  number: number;
  holiday: string | null;
  names: string[];
  more: number;
  today: boolean;
  dayOff: boolean;
  someoneOff: boolean;
}

export const monthStart = (d: Date) => `${localDay(d).slice(0, 7)}-01`;

export function moveMonth(first: string, n: number): string {
  const y = Number(first.slice(0, 4));
  const m = Number(first.slice(5, 7)) - 1 + n;
  const d = new Date(Date.UTC(y, m, 1));
  return utcDay(d);
}

export function monthTitle(first: string): string {
  return dateFormat("en-GB", { month: "long", year: "numeric", timeZone: "UTC" }).format(new Date(`${first}T12:00:00Z`));
}

// Weeks of the month, Monday first; null for the days of the months either side.
export function monthWeeks(first: string, today: string, a: Pick<LeaveAnswer, "requests" | "holidays" | "workDays">): Array<Array<DayCell | null>> {
  const lead = (new Date(`${first}T12:00:00Z`).getUTCDay() + 6) % 7;
  const month = first.slice(0, 7);
  const approved = a.requests.filter((r) => r.status === "approved").map((r) => ({ from: leaveDay(r.start_on), to: leaveDay(r.end_on), first: r.employee_name.split(/\s+/)[0] ?? r.employee_name }));
  const cells: Array<DayCell | null> = Array.from({ length: lead }, () => null);
  for (let d = first; d.slice(0, 7) === month; d = addDays(d, 1)) {
    const off = approved.filter((x) => x.from <= d && x.to >= d).map((x) => x.first);
    cells.push({
      date: d, number: Number(d.slice(8, 10)), holiday: a.holidays.find((h) => h.date === d)?.name ?? null, names: off.slice(0, 2), more: Math.max(0, off.length - 2),
      today: d === today, dayOff: !a.workDays.includes((new Date(`${d}T12:00:00Z`).getUTCDay() + 6) % 7), someoneOff: off.length > 0,
    });
  }
  while (cells.length % 7 !== 0) cells.push(null);
  return Array.from({ length: cells.length / 7 }, (_, i) => cells.slice(i * 7, i * 7 + 7));
}

// ---- what everybody has left ---------------------------------------------------

const dayNumber = (n: number) => String(Math.round(n * 10) / 10);

export function balanceCells(b: Balance, currency: string | null): { thisYear: string; earned: string; carried: string; lostHint: string | null; taken: string; left: string; worth: string } {
  const lost = b.carried_lost_days ?? 0;
  return {
    thisYear: b.unlimited ? "—" : dayNumber(b.entitled_days ?? b.annual_days ?? 0),
    earned: b.unlimited ? "—" : dayNumber(b.earned_days ?? b.annual_days ?? 0),
    carried: `${dayNumber(b.carried_days ?? 0)}${lost > 0 ? ` (${dayNumber(lost)} lost)` : ""}`,
    lostHint: lost > 0 ? `${dayNumber(lost)} carried days expired` : null,
    taken: dayNumber(b.approved_days),
    left: b.unlimited || b.available_days === null ? "No limit" : dayNumber(b.available_days),
    worth: formatMoneyMinor(b.value_minor, currency ?? "UGX"),
  };
}

// ---- recording leave -------------------------------------------------------------

export interface RecordForm {
  employeeId: string;
  leaveType: LeaveType;
  from: string;
  until: string;
  reason: string;
}

// Dates of a form start on the current UTC date.
export const emptyRecord = (now: Date, employeeId = ""): RecordForm => {
  const today = utcToday(now);
  return { employeeId, leaveType: "annual", from: today, until: today, reason: "" };
};

export const daysPath = (f: Pick<RecordForm, "from" | "until" | "leaveType">) => `${LEAVE_PATH}/days?start=${f.from}&end=${f.until}&leave_type=${f.leaveType}`;
export const datesInOrder = (f: Pick<RecordForm, "from" | "until">) => f.from !== "" && f.until !== "" && f.until >= f.from;

export interface DayCount {
  days: number;
  holidays: string[];
}

export function readDayCount(data: unknown): DayCount | null {
  const d = obj(data);
  if (typeof d.days !== "number") return null;
  return { days: d.days, holidays: arr(d.holidays).flatMap((h) => (str(obj(h).name) ? [str(obj(h).name)!] : [])) };
}

export function daysText(c: DayCount): string {
  const skipped = c.holidays.length > 0 ? ` (${c.holidays.join(", ")} not counted)` : "";
  return `That is ${plural(c.days, "day", "days")} of leave${skipped}.`;
}

export const recordReady = (f: RecordForm, count: DayCount | null) => f.employeeId !== "" && datesInOrder(f) && count !== null && count.days > 0;

export function recordBody(f: RecordForm) {
  const reason = f.reason.trim();
  return { employee_id: f.employeeId, leave_type: f.leaveType, start_on: `${f.from}T00:00:00`, end_on: `${f.until}T23:59:59`, days_requested: null, reason: reason === "" ? null : reason };
}
