// Days and times as the business pages read, show and send them. Two kinds of
// server value: a stored date ("2026-03-18", or that day at midnight UTC) is a
// calendar day and never moves with the time zone; an instant ("…T22:30:00Z")
// falls on the local day of whoever looks at it.
import { addDays, localDay, readTime, utcDay } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";

export { addDays, localDay, utcDay };

const LEADING_DAY = /^(\d{4})-(\d{2})-(\d{2})(?=$|[T ])/;
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;
const LOCAL_INPUT = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/;

const pad = (n: number, width = 2) => String(Math.abs(n)).padStart(width, "0");

function isRealDay(y: number, m: number, d: number): boolean {
  const t = new Date(Date.UTC(y, m - 1, d));
  return t.getUTCFullYear() === y && t.getUTCMonth() === m - 1 && t.getUTCDate() === d;
}

// The calendar day a stored date names, "" when it names none.
export function calendarDay(value: string | null | undefined): string {
  const m = LEADING_DAY.exec((value ?? "").trim());
  if (!m) return "";
  return isRealDay(Number(m[1]), Number(m[2]), Number(m[3])) ? m[0] : "";
}

export const isDateOnly = (value: string | null | undefined): boolean => DATE_ONLY.test((value ?? "").trim()) && calendarDay(value) !== "";

// The local day of an instant; a date-only value is that day as it stands. "" when unreadable.
export function localDayOf(value: string | Date | null | undefined): string {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? "" : localDay(value);
  if (isDateOnly(value)) return (value ?? "").trim();
  const d = readTime(value);
  return d ? localDay(d) : "";
}

// The day a server value names, for fields that hold either kind: a date-only
// value, or a date stored as midnight UTC, is that calendar day; any other
// instant is its local day. "" when unreadable.
export function dayOf(value: string | Date | null | undefined): string {
  if (value instanceof Date) return localDayOf(value);
  if (isDateOnly(value)) return (value ?? "").trim();
  const d = readTime(value);
  if (!d) return "";
  const midnightUtc = d.getUTCHours() === 0 && d.getUTCMinutes() === 0 && d.getUTCSeconds() === 0 && d.getUTCMilliseconds() === 0;
  return midnightUtc ? utcDay(d) : localDay(d);
}

// The UTC day of an instant, for the places that are told to use it (CSV dates, "today by the UTC date").
export function utcDayOf(value: string | Date | null | undefined): string {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? "" : utcDay(value);
  if (isDateOnly(value)) return (value ?? "").trim();
  const d = readTime(value);
  return d ? utcDay(d) : "";
}

// Forms that fill in "today" with the current UTC date.
export const utcToday = (now: Date = new Date()): string => utcDay(now);
export const localToday = (now: Date = new Date()): string => localDay(now);
// "YYYY-MM" of the current UTC month.
export const utcMonth = (now: Date = new Date()): string => utcDay(now).slice(0, 7);

// A "YYYY-MM-DDTHH:MM" typed in a form, as local time sent with its offset
// ("2026-03-18T10:00:00+03:00" in Kampala); null when it is not such a time.
export function localDateTimeWithOffset(text: string): string | null {
  const m = LOCAL_INPUT.exec(text.trim());
  if (!m) return null;
  const [y, mo, d, h, mi, s] = [m[1], m[2], m[3], m[4], m[5], m[6] ?? "00"].map(Number) as [number, number, number, number, number, number];
  if (!isRealDay(y, mo, d) || h > 23 || mi > 59 || s > 59) return null;
  const at = new Date(y, mo - 1, d, h, mi, s);
  const offset = -at.getTimezoneOffset();
  const sign = offset < 0 ? "-" : "+";
  return `${m[1]}-${m[2]}-${m[3]}T${m[4]}:${m[5]}:${pad(s)}${sign}${pad(Math.trunc(offset / 60))}:${pad(offset % 60)}`;
}

// An instant as the "YYYY-MM-DDTHH:MM" a datetime field shows, in local time; "" when unreadable.
export function localDateTimeInput(value: string | null | undefined): string {
  const d = readTime(value);
  if (!d) return "";
  return `${localDay(d)}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

// A calendar day at 12:00 local time, as ISO UTC text; null when it is not a day.
export function localNoonIso(day: string): string | null {
  if (!isDateOnly(day)) return null;
  const [y, m, d] = day.trim().split("-").map(Number) as [number, number, number];
  return new Date(y, m - 1, d, 12).toISOString();
}

// The current UTC time of day as "HH:MM:SS", for the places that send a chosen day with it.
export const utcClock = (now: Date = new Date()): string => now.toISOString().slice(11, 19);

// A calendar day moved by whole months or years; a day past the end of the
// target month becomes its last day (29 February + 1 year is 28 February).
export function addMonths(day: string, months: number): string {
  const m = LEADING_DAY.exec(day.trim());
  if (!m) return "";
  const total = Number(m[1]) * 12 + (Number(m[2]) - 1) + months;
  const y = Math.floor(total / 12);
  const mo = total - y * 12;
  const last = new Date(Date.UTC(y, mo + 1, 0)).getUTCDate();
  return `${pad(y, 4)}-${pad(mo + 1)}-${pad(Math.min(Number(m[3]), last))}`;
}

export const addYears = (day: string, years: number): string => addMonths(day, years * 12);

// Words for a calendar day in the given locale (the user's when none), never moved by the time zone.
export function calendarDayText(value: string | null | undefined, options: Intl.DateTimeFormatOptions, locale?: string): string {
  const day = calendarDay(value);
  return day ? dateFormat(locale, { ...options, timeZone: "UTC" }).format(new Date(`${day}T12:00:00Z`)) : "";
}

// Words for the day a server value names (see dayOf).
export function dayOfText(value: string | Date | null | undefined, options: Intl.DateTimeFormatOptions, locale?: string): string {
  const day = dayOf(value);
  return day ? calendarDayText(day, options, locale) : "";
}

// Words for the local day of an instant (a date-only value as it stands).
export function localDayText(value: string | Date | null | undefined, options: Intl.DateTimeFormatOptions, locale?: string): string {
  const day = localDayOf(value);
  return day ? calendarDayText(day, options, locale) : "";
}

// Day, short month and year ("—" when missing), the day read in UTC when asked.
export function dayMonthYearText(iso: string | null | undefined, utc = false): string {
  const day = utc ? utcDayOf(iso) : dayOf(iso);
  return day ? calendarDayText(day, { day: "numeric", month: "short", year: "numeric" }, "en-GB") : "—";
}
