// The shared date-range filter of the sheets: presets counted back from now in
// UTC calendar days, or a custom From/To; a record is inside when its local
// calendar day lies within the bounds.
import { addDays, localDay, readTime, utcDay } from "./page-helpers";

export interface DateRange {
  from: string | null; // YYYY-MM-DD
  to: string | null;
  preset: "7" | "30" | "90" | "all" | "custom";
}

export const ALL_DATES: DateRange = { from: null, to: null, preset: "all" };

export function presetRange(days: 7 | 30 | 90, now: Date = new Date()): DateRange {
  return { from: addDays(utcDay(now), -days), to: null, preset: String(days) as DateRange["preset"] };
}

export function customRange(from: string | null, to: string | null): DateRange {
  if (!from && !to) return ALL_DATES;
  return { from: from || null, to: to || null, preset: "custom" };
}

// "{from} to {to}", "from {from}", "up to {to}", or "Dates…".
export function rangeLabel(range: DateRange): string {
  if (range.preset !== "custom") return "Dates…";
  if (range.from && range.to) return `${range.from} to ${range.to}`;
  if (range.from) return `from ${range.from}`;
  if (range.to) return `up to ${range.to}`;
  return "Dates…";
}

// A record whose date cannot be read stays in the list.
export function inRange(time: string | null | undefined, range: DateRange): boolean {
  const d = readTime(time);
  if (!d) return true;
  const day = localDay(d);
  if (range.from && day < range.from) return false;
  if (range.to && day > range.to) return false;
  return true;
}
