// The working calendar of each business (days worked, the law's public holidays
// and its own) and its leave policies: what a stretch of leave costs and
// whether a request waits for an answer.
import { invalid } from "../http.js";
import type { WorkCalendar } from "../seed-leave.js";
import type { Business, DemoState } from "../state.js";

const DAY = 86_400_000;
export interface Holiday {
  id: string;
  date: string;
  name: string;
  estimated: boolean;
  source: "law" | "own";
}

// Western Easter Sunday (the anonymous Gregorian computus).
function easter(year: number): string {
  const a = year % 19;
  const b = Math.floor(year / 100);
  const c = year % 100;
  const d = Math.floor(b / 4);
  const e = b % 4;
  const f = Math.floor((b + 8) / 25);
  const g = Math.floor((b - f + 1) / 3);
  const h = (19 * a + b - d - g + 15) % 30;
  const i = Math.floor(c / 4);
  const k = c % 4;
  const l = (32 + 2 * e + 2 * i - h - k) % 7;
  const m = Math.floor((a + 11 * h + 22 * l) / 451);
  const month = Math.floor((h + l - 7 * m + 114) / 31);
  const day = ((h + l - 7 * m + 114) % 31) + 1;
  return `${year}-${String(month).padStart(2, "0")}-${String(day).padStart(2, "0")}`;
}

const shift = (date: string, days: number) => new Date(Date.parse(`${date}T00:00:00Z`) + days * DAY).toISOString().slice(0, 10);
// Monday = 0
const weekdayOf = (date: string) => (new Date(`${date}T00:00:00Z`).getUTCDay() + 6) % 7;

// Eid al-Adha moves with the moon; the date is announced each year.
const EID_AL_ADHA: Record<number, string> = { 2025: "06-06", 2026: "05-27", 2027: "05-16", 2028: "05-05" };

export function lawHolidays(country: string, year: number): Holiday[] {
  const fixed: Record<string, Array<[string, string]>> = {
    UG: [["01-01", "New Year's Day"], ["01-26", "Liberation Day"], ["02-16", "Archbishop Janani Luwum Day"], ["03-08", "Women's Day"], ["05-01", "Labour Day"], ["06-03", "Martyrs' Day"], ["06-09", "Heroes' Day"], ["10-09", "Independence Day"], ["12-25", "Christmas Day"], ["12-26", "Boxing Day"]],
    KE: [["01-01", "New Year's Day"], ["05-01", "Labour Day"], ["06-01", "Madaraka Day"], ["10-10", "Mazingira Day"], ["10-20", "Mashujaa Day"], ["12-12", "Jamhuri Day"], ["12-25", "Christmas Day"], ["12-26", "Boxing Day"]],
  };
  const days = fixed[country];
  if (!days) return [];
  const e = easter(year);
  const out: Holiday[] = days.map(([md, name]) => ({ id: `hol-${country}-${year}-${md}`, date: `${year}-${md}`, name, estimated: false, source: "law" }));
  out.push({ id: `hol-${country}-${year}-good-friday`, date: shift(e, -2), name: "Good Friday", estimated: false, source: "law" });
  out.push({ id: `hol-${country}-${year}-easter-monday`, date: shift(e, 1), name: "Easter Monday", estimated: false, source: "law" });
  const adha = EID_AL_ADHA[year];
  if (adha) out.push({ id: `hol-${country}-${year}-eid-al-adha`, date: `${year}-${adha}`, name: "Eid al-Adha", estimated: true, source: "law" });
  return out;
}

export function calendarOf(state: DemoState, business: Business): WorkCalendar {
  let c = state.leave.calendars.find((x) => x.business_id === business.id);
  if (!c) {
    c = { business_id: business.id, work_days: [0, 1, 2, 3, 4], added: [], removed: [] };
    state.leave.calendars.push(c);
  }
  return c;
}

// The year's holidays the business keeps: the law's, less those taken off, and its own.
export function holidaysOf(state: DemoState, business: Business, year: number): Holiday[] {
  const c = calendarOf(state, business);
  const removed = new Set(c.removed.map((r) => r.date));
  return [
    ...lawHolidays(business.country_code, year).filter((h) => !removed.has(h.date)),
    ...c.added.filter((h) => h.date.startsWith(`${year}-`)).map((h): Holiday => ({ ...h, estimated: false, source: "own" })),
  ].sort((a, b) => a.date.localeCompare(b.date));
}

export const policiesOf = (state: DemoState, business: Business) => state.leave.policies.filter((p) => p.business_id === business.id);

// The days a stretch of leave takes: every day, or (by the kind's policy) only
// working days that are not holidays, with the holidays it skipped.
export function leaveDaysOf(state: DemoState, business: Business, start: string, end: string, type: string): { days: number; holidays: Holiday[] } {
  const policy = policiesOf(state, business).find((p) => p.leave_type === type);
  const counts = policy?.counts ?? "working_days";
  const work = new Set(calendarOf(state, business).work_days);
  const years = new Map<number, Holiday[]>();
  const holidayOn = (date: string) => {
    const y = Number(date.slice(0, 4));
    if (!years.has(y)) years.set(y, holidaysOf(state, business, y));
    return years.get(y)!.find((h) => h.date === date) ?? null;
  };
  let days = 0;
  const skipped: Holiday[] = [];
  for (let d = start; d <= end; d = shift(d, 1)) {
    if (counts === "calendar_days") {
      days++;
      continue;
    }
    if (!work.has(weekdayOf(d))) continue;
    const h = holidayOn(d);
    if (h) skipped.push(h);
    else days++;
  }
  return { days, holidays: skipped };
}

// A leave day as sent: the file sends midnight UTC, the leave page the day's
// first and last second with no zone; either way the calendar date counts.
export function leaveDayField(body: Record<string, unknown>, key: string): string {
  const v = body[key];
  const m = typeof v === "string" ? /^(\d{4}-\d{2}-\d{2})(T\d{2}:\d{2}:\d{2}(Z)?)?$/.exec(v) : null;
  if (!m || Number.isNaN(Date.parse(m[1]!))) throw invalid([["body", key], "Input should be a valid date"]);
  return `${m[1]}T00:00:00Z`;
}

// Days a year of each kind of leave the business gives, by its active policies.
export function policyDays(state: DemoState, businessId: string): Array<[string, number]> {
  return state.leave.policies.filter((p) => p.business_id === businessId && p.is_active).map((p) => [p.leave_type, p.annual_days]);
}

// A new request waits for an answer when its kind's policy asks for approval.
export function newRequestStatus(state: DemoState, business: Business, type: string): string {
  const policy = policiesOf(state, business).find((p) => p.leave_type === type && p.is_active);
  if (!policy || !policy.requires_approval) return "approved";
  return policy.approval_flow === "manager_then_owner" ? "pending_manager" : "pending";
}
