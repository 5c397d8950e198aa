// One CSV cell of the demo's export files: quoted when it holds a quote, comma,
// carriage return or line feed (or always, for the files that quote every
// cell). Text a spreadsheet would run as a formula (it begins with "=", "+",
// "-", "@", a tab or a carriage return) gets a leading "'"; numbers and plain
// signed figures ("-12.50") are written as they are.

const FORMULA_START = /^[=+\-@\t\r]/;
const PLAIN_FIGURE = /^[+-]?(?:(?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d*)?|\.\d+)$/;

export function csvCell(v: string | number | null | undefined, opts: { quote?: "needed" | "all"; quotes?: RegExp } = {}): string {
  const raw = v === null || v === undefined ? "" : String(v);
  const text = typeof v === "string" && FORMULA_START.test(raw) && !PLAIN_FIGURE.test(raw) ? `'${raw}` : raw;
  return opts.quote === "all" || (opts.quotes ?? /[",\n\r]/).test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}
