// Days as the business pages show them: day, short month and year in the
// user's locale on screen; day, full month name and year (en-GB) in printed
// documents. A missing or unreadable time reads "—".
import { readTime } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDayText, isDateOnly } from "./days";

export const NO_DAY = "—";

const SHORT: Intl.DateTimeFormatOptions = { day: "numeric", month: "short", year: "numeric" };
const LONG: Intl.DateTimeFormatOptions = { day: "numeric", month: "long", year: "numeric" };

// A date-only value is a calendar day: shown as it stands in every time zone.
export function shortDay(time: string | null | undefined, locale?: string): string {
  if (isDateOnly(time)) return calendarDayText(time, SHORT, locale);
  const d = readTime(time);
  return d ? dateFormat(locale, SHORT).format(d) : NO_DAY;
}

export function printedDay(time: string | Date | null | undefined): string {
  if (typeof time === "string" && isDateOnly(time)) return calendarDayText(time, LONG, "en-GB");
  const d = time instanceof Date ? time : readTime(time);
  return d ? dateFormat("en-GB", LONG).format(d) : NO_DAY;
}

