// Intl formatters kept per locale and options. WebKit takes about a
// millisecond to build one and a microsecond to use it, so a list that formats
// a date or number in every row must not build one per cell (nor call
// toLocaleDateString and the like, which build one each time).
const dates = new Map<string, Intl.DateTimeFormat>();
const numbers = new Map<string, Intl.NumberFormat>();

const keyOf = (locale: string | undefined, options: object) => `${locale ?? ""}|${JSON.stringify(options)}`;

export function dateFormat(locale: string | undefined, options: Intl.DateTimeFormatOptions = {}): Intl.DateTimeFormat {
  const key = keyOf(locale, options);
  let f = dates.get(key);
  if (!f) dates.set(key, (f = new Intl.DateTimeFormat(locale, options)));
  return f;
}

export function numberFormat(locale: string | undefined, options: Intl.NumberFormatOptions = {}): Intl.NumberFormat {
  const key = keyOf(locale, options);
  let f = numbers.get(key);
  if (!f) numbers.set(key, (f = new Intl.NumberFormat(locale, options)));
  return f;
}

// Likewise localeCompare with a locale or options builds a collator per comparison.
const collators = new Map<string, Intl.Collator>();

export function collator(locale: string | undefined, options: Intl.CollatorOptions = {}): Intl.Collator {
  const key = keyOf(locale, options);
  let c = collators.get(key);
  if (!c) collators.set(key, (c = new Intl.Collator(locale, options)));
  return c;
}
