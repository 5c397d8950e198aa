// Words for a calendar day ("2026-03-18"), in en-GB, read at noon UTC so no
// time zone moves it to a neighbour. WebKit takes about a millisecond to build
// an Intl.DateTimeFormat and a microsecond to use one, so grids that name a
// day in every cell share one formatter per set of options.
const kept = new Map<string, Intl.DateTimeFormat>();

export function dayFormatter(options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = JSON.stringify(options);
  let f = kept.get(key);
  if (!f) kept.set(key, (f = new Intl.DateTimeFormat("en-GB", { ...options, timeZone: "UTC" })));
  return f;
}

export const dayWords = (day: string, options: Intl.DateTimeFormatOptions): string => dayFormatter(options).format(new Date(`${day}T12:00:00Z`));
