// Words for a calendar day ("2026-03-18"), in en-GB, read at noon UTC so no
// time zone moves it to a neighbour. Grids that name a day in every cell share
// one kept formatter per set of options.
import { dateFormat } from "@ui/shared/intl-format";

export function dayFormatter(options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  return dateFormat("en-GB", { ...options, timeZone: "UTC" });
}

export const dayWords = (day: string, options: Intl.DateTimeFormatOptions): string => dayFormatter(options).format(new Date(`${day}T12:00:00Z`));
