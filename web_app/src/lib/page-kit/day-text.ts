// Days as the business pages show them: day, short month and year in the
// user's locale on screen; day, full month name and year (en-GB) in printed
// documents. A missing or unreadable time reads "—".
import { readTime } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";

export const NO_DAY = "—";

export function shortDay(time: string | null | undefined, locale?: string): string {
  const d = readTime(time);
  return d ? dateFormat(locale, { day: "numeric", month: "short", year: "numeric" }).format(d) : NO_DAY;
}

export function printedDay(time: string | Date | null | undefined): string {
  const d = time instanceof Date ? time : readTime(time);
  return d ? dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric" }).format(d) : NO_DAY;
}

