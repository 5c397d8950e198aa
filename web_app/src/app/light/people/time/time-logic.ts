// The time page's rules: minutes as hours, the week (named by its local
// Monday), the timesheet table's cells and notices, absence patterns, the
// time rules form and the kiosks' texts.
import { addDays, formatMoneyMinor, localDay, shortDateTime } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";

export const TIMESHEETS_PATH = "/hr/timesheets";
export const PATTERNS_PATH = "/hr/absence-patterns";
export const RULES_PATH = "/hr/time-rules";
export const KIOSKS_PATH = "/hr/kiosks";
export const DIRECTORY_PATH = "/hr/directory";

export type TabKey = "timesheets" | "patterns" | "rules" | "kiosks";
export const TABS: ReadonlyArray<{ key: TabKey; label: string }> = [
  { key: "timesheets", label: "Timesheets" },
  { key: "patterns", label: "Absence patterns" },
  { key: "rules", label: "Rules" },
  { key: "kiosks", label: "Kiosks" },
];

export const TEXT = {
  title: "Time",
  detail: "Hours, overtime and lateness from attendance — approve a week and its overtime goes on the next pay run.",
  loadWhat: "timesheets",
  columns: ["Who", "Days", "Normal", "Overtime", "Rest/holiday", "Late", "Extra pay", "Week"],
  approved: "Approved",
  reopen: "Reopen",
  turnedDown: "Turned down",
  approve: "Approve",
  turnDown: "Turn down",
  turnDownDetail: "No overtime is paid for it. You can reopen it later.",
  why: "Why",
  whyPlaceholder: "Overtime was not agreed",
  turnItDown: "Turn it down",
  nobody: "Nobody on the books yet.",
  dayOff: "Day off",
  failed: "That did not save.",
  // absence patterns
  bradford: "The Bradford factor — spells × spells × days, over the last 52 weeks, from sick leave and days marked absent. Many short absences weigh more than one long illness. Over 50 is worth a conversation; over 250, a formal review.",
  noAbsences: "No absences in the last year.",
  // rules
  hoursPerDay: "Normal hours a day",
  weeklyHours: "Normal hours a week",
  overtimeBasis: "Overtime counted",
  basisDay: "Beyond the normal hours of each day",
  basisWeek: "Beyond the normal hours of the week",
  overtimeRate: "Overtime pays (× normal rate)",
  premiumRate: "Days off & public holidays pay (×)",
  grace: "Minutes before somebody is late",
  selfie: "A photo at clock-in",
  selfieOff: "Not asked for",
  selfieOptional: "Asked for — they may skip it",
  selfieRequired: "Required — no photo, no clock-in (stops one person clocking in for another)",
  rateNote: "The hourly rate is their pay ÷ (normal hours a week × 52 ÷ 12). ",
  saveRules: "Save rules",
  rulesSaved: "Time rules saved. Timesheets use them from now on.",
  // kiosks
  kioskIntro: "A shared phone or tablet at the gate. Staff clock in and out with their staff number and PIN — and a photo, if you ask for one. It works for people who have no phone of their own.",
  switchedOff: "Switched off",
  notOpened: "not opened yet",
  switchOff: "Switch off",
  switchOffDetail: "The device stops working at once. Its clock-ins so far are kept.",
  setUp: "Set up a kiosk",
  kioskName: "Name, e.g. Main gate",
  takePhoto: "Take a photo at every clock-in",
  linkIntro: "Open this link once on the kiosk device, then add it to its home screen:",
  linkWarning: "It is shown only now. Anyone with it can clock people in, so keep it on the device only.",
  copyLink: "Copy the link",
  pins: "PINs",
  pinRule: " A PIN is 4 to 6 digits; five wrong tries lock it for 15 minutes.",
  who: "Who…",
  pin: "PIN",
  setPin: "Set PIN",
} as const;

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const arr = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);

// "{h}h {m}m", "{h}h" on the hour, "—" for none.
export function minutesText(minutes: number | null | undefined): string {
  const total = Math.round(minutes ?? 0);
  if (total <= 0) return "—";
  const h = Math.floor(total / 60);
  const m = total % 60;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

// The local Monday of the week `now` falls in.
export function mondayOf(now: Date): string {
  const today = localDay(now);
  return addDays(today, -((now.getDay() + 6) % 7));
}

export const timesheetsPath = (monday: string) => `${TIMESHEETS_PATH}?week=${monday}`;

// "Mon 16 Mar", put together from its parts.
export function dayWords(day: string): string {
  const d = new Date(`${calendarDay(day)}T12:00:00Z`);
  const part = (o: Intl.DateTimeFormatOptions) => dateFormat("en-GB", { ...o, timeZone: "UTC" }).format(d);
  return `${part({ weekday: "short" })} ${d.getUTCDate()} ${part({ month: "short" })}`;
}

export interface SheetLine {
  date: string;
  holiday: string | null;
  rest_day: boolean;
  check_in_at: string | null;
  check_out_at: string | null;
  status: string | null;
  minutes: number;
  overtime_minutes: number;
  late_minutes: number;
  shift: string | null;
}

export interface SheetRow {
  employee_id: string;
  employee_name: string;
  days_present: number;
  regular_minutes: number;
  overtime_minutes: number;
  premium_minutes: number;
  late_count: number;
  late_minutes: number;
  overtime_amount_minor: number;
  currency: string | null;
  saved: "approved" | "rejected" | null;
  lines: SheetLine[];
}

export interface Timesheets {
  week_start: string | null;
  week_end: string | null;
  currency: string | null;
  rows: SheetRow[];
  totals: { overtime_minutes: number; premium_minutes: number; late_count: number; overtime_amount_minor: number };
}

export function readTimesheets(data: unknown): Timesheets {
  const d = obj(data);
  const t = obj(d.totals);
  return {
    week_start: str(d.week_start), week_end: str(d.week_end), currency: str(d.currency),
    rows: arr(d.rows).map((x) => {
      const r = obj(x);
      const saved = str(obj(r.saved).status);
      return {
        employee_id: String(r.employee_id ?? ""), employee_name: str(r.employee_name) ?? "Somebody", days_present: num(r.days_present), regular_minutes: num(r.regular_minutes),
        overtime_minutes: num(r.overtime_minutes), premium_minutes: num(r.premium_minutes), late_count: num(r.late_count), late_minutes: num(r.late_minutes),
        overtime_amount_minor: num(r.overtime_amount_minor), currency: str(r.currency), saved: saved === "approved" || saved === "rejected" ? saved : null,
        lines: arr(r.lines).map((y) => {
          const l = obj(y);
          return {
            date: str(l.date) ?? "", holiday: str(l.holiday), rest_day: l.rest_day === true, check_in_at: str(l.check_in_at), check_out_at: str(l.check_out_at), status: str(l.status),
            minutes: num(l.minutes), overtime_minutes: num(l.overtime_minutes), late_minutes: num(l.late_minutes), shift: str(l.shift),
          };
        }),
      };
    }),
    totals: { overtime_minutes: num(t.overtime_minutes), premium_minutes: num(t.premium_minutes), late_count: num(t.late_count), overtime_amount_minor: num(t.overtime_amount_minor) },
  };
}

export const rangeText = (t: Timesheets | null) => (t?.week_start && t.week_end ? `${dayWords(t.week_start)} – ${dayWords(t.week_end)}` : "…");

export const totalsLine = (t: Timesheets) =>
  `Overtime ${minutesText(t.totals.overtime_minutes)} · rest days & holidays ${minutesText(t.totals.premium_minutes)} · late ${t.totals.late_count}× · ${formatMoneyMinor(t.totals.overtime_amount_minor, t.currency ?? "UGX")} extra pay`;

export function rowCells(r: SheetRow, currency: string | null) {
  return {
    days: r.days_present > 0 ? String(r.days_present) : "—",
    normal: minutesText(r.regular_minutes),
    overtime: minutesText(r.overtime_minutes),
    premium: minutesText(r.premium_minutes),
    late: r.late_count > 0 ? `${r.late_count}× (${r.late_minutes}m)` : "—",
    extra: r.overtime_amount_minor > 0 ? formatMoneyMinor(r.overtime_amount_minor, r.currency ?? currency ?? "UGX") : "—",
  };
}

// A week with only premium minutes can be approved; one with no minutes cannot.
export const canApprove = (r: SheetRow) => r.regular_minutes + r.premium_minutes > 0;

const clock = (time: string | null) => (time && time.length >= 16 ? time.slice(11, 16) : null);

export function lineCells(l: SheetLine) {
  const inAt = clock(l.check_in_at);
  const outAt = clock(l.check_out_at);
  return {
    date: dayWords(l.date),
    kind: l.holiday ?? (l.rest_day ? TEXT.dayOff : ""),
    times: inAt && outAt ? `${inAt}–${outAt}` : (l.status?.replace("_", " ") ?? "—"),
    minutes: l.minutes > 0 ? `${minutesText(l.minutes)}${l.overtime_minutes > 0 ? ` · +${minutesText(l.overtime_minutes)}` : ""}` : "",
    late: l.late_minutes > 0 ? `Late ${l.late_minutes}m${l.shift ? ` for ${l.shift}` : ""}` : "",
  };
}

export type WeekAction = "approve" | "reopen" | "reject";
export const actionPath = (employeeId: string, week: string, action: WeekAction) => `${TIMESHEETS_PATH}/${encodeURIComponent(employeeId)}/${week}/${action}`;

export function approvedNotice(r: SheetRow, currency: string | null): string {
  const pay = r.overtime_amount_minor > 0 ? ` — ${formatMoneyMinor(r.overtime_amount_minor, r.currency ?? currency ?? "UGX")} overtime goes on their next pay` : "";
  return `${r.employee_name}'s week approved${pay}.`;
}
export const reopenedNotice = (r: SheetRow) => `${r.employee_name}'s week reopened; its overtime came off their pay.`;
export const rejectedNotice = (r: SheetRow) => `${r.employee_name}'s week turned down.`;
export const turnDownTitle = (r: SheetRow) => `Turn down ${r.employee_name}'s week?`;

// ---- absence patterns -------------------------------------------------------------

export interface Pattern {
  employee_id: string;
  employee_name: string;
  spells: number;
  days: number;
  monday_friday_days: number;
  score: number;
}

export function readPatterns(data: unknown): Pattern[] {
  return arr(obj(data).rows).map((x) => {
    const p = obj(x);
    return { employee_id: String(p.employee_id ?? ""), employee_name: str(p.employee_name) ?? "Somebody", spells: num(p.spells), days: num(p.days), monday_friday_days: num(p.monday_friday_days), score: num(p.score) };
  });
}

export const patternLine = (p: Pattern) =>
  `${p.spells} ${p.spells === 1 ? "spell" : "spells"}, ${p.days} ${p.days === 1 ? "day" : "days"}${p.monday_friday_days > 0 ? ` · ${p.monday_friday_days} on a Monday or Friday` : ""}`;
export const fileTimeHref = (employeeId: string) => `/light/people/${encodeURIComponent(employeeId)}?tab=time`;

// ---- rules ---------------------------------------------------------------------------

export interface Rules {
  hours_per_day: string;
  weekly_hours: string;
  overtime_basis: "day" | "week";
  overtime_rate: string;
  premium_rate: string;
  grace_minutes: string;
  selfie: "off" | "optional" | "required";
}

export function readRules(data: unknown): { rules: Rules; country: string | null } {
  const r = obj(obj(data).rules);
  const n = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? String(v) : "");
  return {
    rules: {
      hours_per_day: n(r.hours_per_day), weekly_hours: n(r.weekly_hours), overtime_basis: r.overtime_basis === "week" ? "week" : "day", overtime_rate: n(r.overtime_rate),
      premium_rate: n(r.premium_rate), grace_minutes: n(r.grace_minutes), selfie: r.selfie === "required" || r.selfie === "optional" ? r.selfie : "off",
    },
    country: str(obj(data).country_name),
  };
}

// Numbers as numbers; a field left empty is sent as nothing the server takes.
export function rulesBody(r: Rules) {
  const n = (t: string) => (t.trim() === "" ? null : Number(t.trim()));
  return {
    hours_per_day: n(r.hours_per_day), weekly_hours: n(r.weekly_hours), overtime_basis: r.overtime_basis, overtime_rate: n(r.overtime_rate),
    premium_rate: n(r.premium_rate), grace_minutes: n(r.grace_minutes), selfie: r.selfie,
  };
}

export const rulesNote = (country: string | null) => `${TEXT.rateNote}Public holidays are ${country ?? "your country"}'s, from your working calendar on the Leave page.`;

// ---- kiosks -------------------------------------------------------------------------

export interface Kiosk {
  id: string;
  name: string;
  revoked_at: string | null;
  last_seen_at: string | null;
}

export function readKiosks(data: unknown): { kiosks: Kiosk[]; withPin: number } {
  const d = obj(data);
  return {
    kiosks: arr(d.kiosks).map((x) => {
      const k = obj(x);
      return { id: String(k.id ?? ""), name: str(k.name) ?? "", revoked_at: str(k.revoked_at), last_seen_at: str(k.last_seen_at) };
    }),
    withPin: num(d.staff_with_pin),
  };
}

export interface StaffMember {
  employee_id: string;
  employee_name: string;
  employee_code: string | null;
}

export function readStaff(data: unknown): StaffMember[] {
  return arr(obj(data).employees).flatMap((x) => {
    const e = obj(x);
    if (e.is_active === false || e.employment_status === "terminated") return [];
    return [{ employee_id: String(e.employee_id ?? ""), employee_name: str(e.employee_name) ?? "Somebody", employee_code: str(e.employee_code) }];
  });
}

export const kioskState = (k: Kiosk) => (k.revoked_at ? TEXT.switchedOff : k.last_seen_at ? `last used ${shortDateTime(k.last_seen_at)}` : TEXT.notOpened);
export const switchOffTitle = (k: Kiosk) => `Switch off "${k.name}"?`;
export const kioskLink = (origin: string, path: string) => `${origin}${path}`;
export const pinsLine = (withPin: number, active: number) => `${withPin} of ${active} people have a PIN.${TEXT.pinRule}`;
export const personOption = (p: StaffMember) => `${p.employee_name}${p.employee_code ? ` (${p.employee_code})` : ""}`;
// Digits only, six at most.
export const pinTyped = (text: string) => text.replace(/\D/g, "").slice(0, 6);
export const pinReady = (employeeId: string, pin: string) => employeeId !== "" && /^\d{4,6}$/.test(pin);
export const pinNotice = (p: StaffMember) => `PIN set for ${p.employee_name}. Tell them their staff number (${p.employee_code ?? "—"}) and this PIN.`;
