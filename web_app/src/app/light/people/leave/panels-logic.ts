// The leave page's two panels: the policy rows (an existing policy's values or
// the defaults, the country's starting points, the bodies sent) and the
// working calendar (its answer, dates and texts).
import { LEAVE_TYPES, readPolicy, typeLabel, type LeavePolicy } from "./leave-logic";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";

export const POLICIES_PATH = "/hr/leave-policies";
export const STATUTORY_PATH = "/hr/leave/statutory";
export const CALENDAR_PATH = "/hr/calendar";

export const PANEL_TEXT = {
  policiesTitle: "Leave policies",
  policiesDetail: "Days a year for each kind of leave, how they are earned, what carries into next year, and who signs it off.",
  columns: ["On", "Leave", "Days a year", "Counted in", "Earned", "Joiners", "Carry over", "Expires after", "Approval"],
  workingDays: "Working days",
  calendarDays: "Calendar days",
  upfront: "All from January",
  monthly: "Month by month",
  shareOfYear: "Share of the year",
  never: "Never",
  ownerOnly: "Owner / HR",
  managerThenOwner: "Their manager, then owner",
  carryOver: "Carry over",
  carryExplain: " is the most unused days that move into next year; with an expiry, what is not used by then is lost (leave comes off the carried days first). ",
  workingExplainBefore: " skips your days off and ",
  workingExplainAfter: "'s public holidays.",
  yourCountry: "your country",
  savePolicies: "Save policies",
  savePoliciesFailed: "Could not save the policies.",
  // the working calendar
  calendarTitle: "Working calendar",
  calendarDetail: "Leave skips your days off and these holidays; work on them is paid at the premium rate.",
  daysYouWork: "Days you work",
  estimated: "date announced each year — check it",
  yours: "yours",
  remove: "Remove",
  takenOff: "Taken off:",
  putBack: "put back",
  holidayName: "A day the government declared, or your own",
  addHoliday: "Add holiday",
  saveFailed: "That did not save.",
} as const;

export const EXPIRY_MONTHS = [1, 2, 3, 6, 9, 12] as const;
export const expiryLabel = (n: number | null) => (n === null ? PANEL_TEXT.never : `${n} ${n === 1 ? "month" : "months"}`);

export interface PolicyRow {
  leave_type: string;
  on: boolean;
  // as typed
  days: string;
  carry: string;
  expires: number | null;
  accrual: "upfront" | "monthly";
  proRata: boolean;
  counts: "working_days" | "calendar_days";
  requiresApproval: boolean;
  flow: "owner_only" | "manager_then_owner";
  notes: string | null;
  existed: boolean;
}

// One row per kind of leave: its policy's values, or the defaults.
export function policyRows(policies: readonly LeavePolicy[]): PolicyRow[] {
  return LEAVE_TYPES.map((t) => {
    const p = policies.find((x) => x.leave_type === t);
    if (p) {
      return {
        leave_type: t, on: p.is_active, days: String(p.annual_days), carry: String(p.carryover_days), expires: p.carryover_expires_months, accrual: p.accrual_method,
        proRata: p.pro_rata_joiners, counts: p.counts, requiresApproval: p.requires_approval, flow: p.approval_flow, notes: p.notes, existed: true,
      };
    }
    return {
      leave_type: t, on: false, days: "", carry: "0", expires: null, accrual: "upfront", proRata: t === "annual", counts: "working_days",
      requiresApproval: true, flow: "owner_only", notes: null, existed: false,
    };
  });
}

// Typing days a year turns the row on.
export const withDays = (row: PolicyRow, days: string): PolicyRow => ({ ...row, days, on: days.trim() === "" ? row.on : true });

export interface Statutory {
  policies: Array<{ leave_type: string; annual_days: number; counts: "working_days" | "calendar_days"; note: string | null }>;
  source: string | null;
  country_name: string | null;
}

export function readStatutory(data: unknown): Statutory {
  const d = data && typeof data === "object" ? (data as Record<string, unknown>) : {};
  const list = Array.isArray(d.policies) ? d.policies : [];
  return {
    policies: list.flatMap((x) => {
      const p = x && typeof x === "object" ? (x as Record<string, unknown>) : {};
      if (typeof p.leave_type !== "string" || typeof p.annual_days !== "number") return [];
      return [{ leave_type: p.leave_type, annual_days: p.annual_days, counts: p.counts === "calendar_days" ? "calendar_days" as const : "working_days" as const, note: typeof p.note === "string" ? p.note : null }];
    }),
    source: typeof d.source === "string" ? d.source : null,
    country_name: typeof d.country_name === "string" ? d.country_name : null,
  };
}

export const statutoryLabel = (s: Statutory) => `Start from ${s.country_name}'s law`;
export const statutoryCaution = (s: Statutory) => `Starting points from the ${s.source}. Check them against the current law and your contracts — a contract can give more than the law.`;

// The law's days and counting for the kinds it names, turned on; annual leave
// shared over the year for joiners; the note and its source kept.
export function fillFromLaw(rows: readonly PolicyRow[], s: Statutory): PolicyRow[] {
  return rows.map((r) => {
    const law = s.policies.find((p) => p.leave_type === r.leave_type);
    if (!law) return r;
    return {
      ...r, days: String(law.annual_days), counts: law.counts, on: true, proRata: r.leave_type === "annual" ? true : r.proRata,
      notes: law.note ? `${law.note} (${s.source})` : r.notes,
    };
  });
}

const numberOr0 = (text: string) => {
  const n = Number(text.trim());
  return text.trim() !== "" && Number.isFinite(n) ? n : 0;
};

export const rowsToSave = (rows: readonly PolicyRow[]) => rows.filter((r) => r.on || r.existed);

export function policyBody(r: PolicyRow) {
  return {
    leave_type: r.leave_type, annual_days: numberOr0(r.days), carryover_days: numberOr0(r.carry), carryover_expires_months: r.expires, accrual_method: r.accrual,
    pro_rata_joiners: r.proRata, counts: r.counts, requires_approval: r.requiresApproval, approval_flow: r.flow, is_active: r.on, notes: r.notes,
  };
}

// Fresh rows from the server, with the rows a failed save did not reach kept as typed.
export const withKeptRows = (fresh: readonly PolicyRow[], kept: readonly PolicyRow[]) => fresh.map((r) => kept.find((k) => k.leave_type === r.leave_type) ?? r);

export const savedPoliciesNotice = (n: number) => `Saved ${n} leave ${n === 1 ? "policy" : "policies"}.`;
export const rowLabel = (r: PolicyRow) => typeLabel(r.leave_type);
export { readPolicy };

// ---- the working calendar ----------------------------------------------------------

export interface CalendarHoliday {
  id: string;
  date: string;
  name: string;
  estimated: boolean;
  source: string | null;
}

export interface WorkingCalendar {
  country_name: string | null;
  country_code: string | null;
  supported: boolean;
  weekday_names: string[];
  work_days: number[];
  holidays: CalendarHoliday[];
  removed: Array<{ id: string; date: string; name: string }>;
}

const WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];

export function readCalendar(data: unknown): WorkingCalendar {
  const d = data && typeof data === "object" ? (data as Record<string, unknown>) : {};
  const list = (v: unknown) => (Array.isArray(v) ? v : []).map((x) => (x && typeof x === "object" ? (x as Record<string, unknown>) : {}));
  const names = list(d.weekday_names).length === 7 ? (d.weekday_names as unknown[]).map((n, i) => (typeof n === "string" ? n : WEEKDAYS[i]!)) : WEEKDAYS;
  return {
    country_name: typeof d.country_name === "string" ? d.country_name : null,
    country_code: typeof d.country_code === "string" ? d.country_code : null,
    supported: d.supported !== false,
    weekday_names: names,
    work_days: (Array.isArray(d.work_days) ? d.work_days : []).filter((n): n is number => typeof n === "number"),
    holidays: list(d.holidays).map((h) => ({
      id: String(h.id ?? ""), date: typeof h.date === "string" ? h.date : "", name: typeof h.name === "string" ? h.name : "", estimated: h.estimated === true, source: typeof h.source === "string" ? h.source : null,
    })),
    removed: list(d.removed).map((h) => ({ id: String(h.id ?? ""), date: typeof h.date === "string" ? h.date : "", name: typeof h.name === "string" ? h.name : "" })),
  };
}

export const calendarPath = (year: number) => `${CALENDAR_PATH}?year=${year}`;
export const calendarHeading = (c: WorkingCalendar) => `${PANEL_TEXT.calendarTitle}${c.country_name ? ` — ${c.country_name}` : ""}`;
export const holidaysHeading = (year: number) => `Public holidays in ${year}`;
export const unsupportedText = (c: WorkingCalendar) => `VEK does not carry ${c.country_code ?? "your country"}'s holidays yet — add yours below.`;

// The new set of working days after a weekday's toggle.
export const toggledDays = (days: readonly number[], day: number) => (days.includes(day) ? days.filter((d) => d !== day) : [...days, day].sort((a, b) => a - b));

// "Friday, 3 April"
export function holidayDate(date: string): string {
  const d = new Date(`${calendarDay(date)}T12:00:00Z`);
  const part = (o: Intl.DateTimeFormatOptions) => dateFormat("en-GB", { ...o, timeZone: "UTC" }).format(d);
  return `${part({ weekday: "long" })}, ${d.getUTCDate()} ${part({ month: "long" })}`;
}

export const removedLine = (h: { name: string; date: string }) => `${h.name} (${holidayDate(h.date)})`;
export const removeBody = (h: { id: string; date: string }) => ({ date: calendarDay(h.date), id: h.id });
export const isOwn = (h: CalendarHoliday) => h.source === "own";
