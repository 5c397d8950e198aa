// The people area's Today: the overview as the page reads it, the heading,
// the waiting count, each section's lines and actions, and the side panel.
import { formatMoneyMinor, relativeTimeText, wordsForCode } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { LICENCE_TYPES, licenceWord } from "@web/lib/page-kit/staff-records";

// The licence types' own words; a type the list does not know reads as its code in words.
const licenceTypeWord = (type: string) => (LICENCE_TYPES.some(([k]) => k === type) ? licenceWord(type) : wordsForCode(type));
import { calendarDay } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export const OVERVIEW_PATH = "/hr/overview";

export const TODAY = {
  title: "People",
  before: "Who is in, and what needs you.",
  addSomebody: "Add somebody",
  addHref: "/light/people/directory?new=1",
  sheet: "/light/people/directory",
  coverHref: "/light/people/cover",
  casesHref: "/light/people/cases",
  licencesHref: "/light/people/licences",
  payHref: "/light/payroll",
  tiles: { books: "On the books", inToday: "In today", away: "Away", unmarked: "Not marked" },
  coverTitle: "Cover today",
  everyPost: "Every post covered →",
  nothingTitle: "Nothing is waiting on you",
  nobodyYet: "Nobody is on the books yet. Put your staff in and the rest of People starts working.",
  addStaff: "Add your staff",
  quiet: "No leave to approve, no corrections, nobody finishing probation. Come back when somebody asks for something.",
  failed: "That did not go through.",
  thisMonth: "This month",
  joined: "Joined",
  left: "Left",
  wages: "Wages this month",
  noLastMonth: "Nothing paid last month to compare with",
  weekAhead: "The week ahead",
  quietWeek: "No birthdays, work anniversaries or changes this week.",
  loadWhat: "today's people",
} as const;

export const SECTIONS = {
  leave: "Leave to approve",
  corrections: "Time corrections",
  swaps: "Shift swaps",
  probation: "Probation ending",
  licences: "Licences running out",
  contracts: "Contracts ending",
  letters: "Letters waiting to be signed",
  checklist: "Joining and leaving",
  away: "Away today",
} as const;

export const ACTIONS = {
  approve: "Approve",
  turnDown: "Turn down",
  accept: "Accept",
  open: "Open",
  renew: "Renew or end",
  done: "Done",
  turnDownTitle: (name: string) => `Turn down ${name}'s leave?`,
  turnDownDetail: "They are told, with your reason.",
  why: "Why",
  whyPlaceholder: "We are short that week",
  turnItDown: "Turn it down",
} as const;

export const NOTICES = {
  leaveApproved: "Leave approved.",
  leaveTurnedDown: "Leave turned down.",
  correctionAccepted: "Correction accepted.",
  correctionTurnedDown: "Correction turned down.",
  swapApproved: "Swap approved.",
  swapTurnedDown: "Swap turned down.",
  stepDone: "Step done.",
} as const;

type Rec = Record<string, unknown>;

export interface Overview {
  summary: { active_count: number; present_count: number; away_count: number; waiting_count: number; unrecorded_count: number };
  cover: { filled: number; required: number; uncovered: number; short: number; problems: number } | null;
  lists: Record<ListKey, Rec[]>;
  away_today: Rec[];
  open_cases: number;
  headline: { joiners: number; leavers: number; currency: string; thisMonth: number; lastMonth: number };
  payroll_waiting: number;
  this_week: Array<{ kind: string; employee_id: string; employee_name: string; detail: string; in_days: number }>;
}

export const LIST_KEYS = [
  "leave_requests", "attendance_corrections", "shift_swaps", "probation_ending", "documents_unsigned",
  "checklist_open", "credentials_expiring", "contracts_ending", "letters_waiting",
] as const;
// the tenth list the waiting count takes in
export type ListKey = (typeof LIST_KEYS)[number];

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const count = (v: unknown) => (Array.isArray(v) ? v.length : num(v));
const recs = (v: unknown): Rec[] => (Array.isArray(v) ? (v.filter((x) => x && typeof x === "object") as Rec[]) : []);
export const str = (v: unknown) => (typeof v === "string" ? v : "");

export function readOverview(data: unknown): Overview {
  const d = (data ?? {}) as Rec;
  const s = (d.summary ?? {}) as Rec;
  const c = d.cover_today && typeof d.cover_today === "object" ? (d.cover_today as Rec) : null;
  const h = (d.headline ?? {}) as Rec;
  return {
    summary: {
      active_count: num(s.active_count), present_count: num(s.present_count), away_count: num(s.away_count),
      waiting_count: num(s.waiting_count), unrecorded_count: num(s.unrecorded_count),
    },
    cover: c ? { filled: num(c.filled), required: num(c.required), uncovered: count(c.uncovered_slots), short: count(c.short_slots), problems: count(c.problems) } : null,
    lists: Object.fromEntries([...LIST_KEYS, "away_today"].map((k) => [k, recs(d[k])])) as Record<ListKey, Rec[]>,
    away_today: recs(d.away_today),
    open_cases: count(d.open_cases),
    headline: {
      joiners: num(h.joiners_this_month), leavers: num(h.leavers_this_month), currency: str(h.currency) || "UGX",
      thisMonth: num(h.labour_cost_this_month_minor), lastMonth: num(h.labour_cost_last_month_minor),
    },
    payroll_waiting: count(d.payroll_waiting),
    this_week: recs(d.this_week).map((x) => ({ kind: str(x.kind), employee_id: str(x.employee_id), employee_name: str(x.employee_name), detail: str(x.detail), in_days: num(x.in_days) })),
  };
}

// What waits: the lists' lengths, with `documents_unsigned` among them, plus the cover's gaps.
export function waitingCount(o: Overview): number {
  const lists = LIST_KEYS.reduce((n, k) => n + o.lists[k].length, 0);
  return lists + (o.cover ? o.cover.short + o.cover.uncovered : 0);
}

export function headingText(o: Overview): string {
  const w = waitingCount(o);
  return `${o.summary.present_count} in today, ${o.summary.away_count} away${w > 0 ? `, ${w} waiting on you` : ""}.`;
}

export function coverLines(c: NonNullable<Overview["cover"]>): [string, string] {
  const first = `${c.filled} of ${c.required} places filled`;
  if (c.uncovered === 0 && c.short === 0) return [first, TODAY.everyPost];
  return [first, `${c.uncovered} with nobody · ${c.short} short${c.problems > 0 ? ` · ${c.problems} problems` : ""} →`];
}

// Dates as day and short month: "19 Mar".
export function dayMonth(date: unknown): string {
  const t = calendarDay(str(date));
  if (!t) return "";
  const d = new Date(`${t}T00:00:00Z`);
  return dateFormat("en-GB", { day: "numeric", month: "short", timeZone: "UTC" }).format(d);
}


export function daysFrom(today: string, date: unknown): number {
  const t = calendarDay(str(date));
  return Math.round((Date.parse(`${t}T00:00:00Z`) - Date.parse(`${today}T00:00:00Z`)) / 86_400_000);
}

export function expiryText(n: number): string {
  if (n < 0) return `expired ${plural(-n, "day")} ago`;
  return n === 0 ? "expires today" : `expires in ${plural(n, "day")}`;
}

export function endText(n: number): string {
  if (n < 0) return `ended ${plural(-n, "day")} ago`;
  return n === 0 ? "ends today" : `ends in ${plural(n, "day")}`;
}

const withReason = (line: string, reason: unknown) => (str(reason) ? `${line} · ${str(reason)}` : line);

// Each section's line for one record.
export const LINES = {
  leave: (r: Rec) => withReason(`${wordsForCode(str(r.leave_type))} · ${dayMonth(r.start_date)}–${dayMonth(r.end_date)} · ${plural(num(r.days), "day")}`, r.reason),
  correction: (r: Rec, now: Date) =>
    `${withReason(str(r.requested_status) ? wordsForCode(str(r.requested_status)) : "A change", r.reason)} · asked ${relativeTimeText(str(r.created_at), now).toLowerCase()}`,
  swap: (r: Rec) => withReason(str(r.cover_employee_name) ? `covered by ${str(r.cover_employee_name)}` : "no cover named", r.reason),
  probation: (r: Rec) => `${str(r.role_title) || "No role set"} · ends ${dayMonth(r.probation_end_date)}`,
  licence: (r: Rec, today: string) =>
    `${str(r.title) || licenceTypeWord(str(r.credential_type))}${str(r.number) ? ` · ${str(r.number)}` : ""} · ${expiryText(daysFrom(today, r.expires_on))}`,
  contract: (r: Rec, today: string) => `${str(r.contract_label)} contract · ${endText(daysFrom(today, r.end_date))} (${dayMonth(r.end_date)})`,
  letter: (r: Rec, now: Date) => `${str(r.title)} · sent ${relativeTimeText(str(r.sent_at), now).toLowerCase()}`,
  checklist: (r: Rec) => `${str(r.title)} · ${wordsForCode(str(r.checklist_type))}${str(r.due_date) ? ` · due ${dayMonth(r.due_date)}` : ""}`,
  away: (r: Rec) => `${wordsForCode(str(r.leave_type))} · back after ${dayMonth(r.end_date)}`,
};

export const LICENCES_SHOWN = 10;
export const CHECKLIST_SHOWN = 8;
export const allLicences = (n: number) => `All ${n} on the Licences page`;

export function casesText(n: number): string {
  return `${n} disciplinary or incident ${n === 1 ? "record is" : "records are"} open · close each with its outcome →`;
}

export function payRunsText(n: number): string {
  return `${n} pay ${n === 1 ? "run" : "runs"} not finished · open Pay →`;
}

// "+10% on last month (UGX 1,000,000)"; p = round((this − last) / last × 100).
export function wagesChange(thisMonth: number, lastMonth: number, currency: string): string {
  if (lastMonth === 0) return TODAY.noLastMonth;
  const p = Math.round(((thisMonth - lastMonth) * 100) / lastMonth);
  return `${p >= 0 ? "+" : ""}${p}% on last month (${formatMoneyMinor(lastMonth, currency)})`;
}

export function weekMark(kind: string): string {
  if (kind === "birthday") return "🎂";
  if (kind === "anniversary") return "★";
  return "→";
}

export function whenText(inDays: number): string {
  if (inDays === 0) return "Today";
  if (inDays === 1) return "Tomorrow";
  return `in ${inDays} days`;
}

export const fileHref = (id: string, tab?: string) => `/light/people/${encodeURIComponent(id)}${tab ? `?tab=${tab}` : ""}`;
