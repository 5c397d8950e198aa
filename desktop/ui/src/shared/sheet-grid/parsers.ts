// Readers for typed and pasted cell text, and the amount text the grid writes.
// Each reader answers a value or the sentence the grid shows under the cell.
// Amounts are scaled on their digits with BigInt, never through a float.

import { currencyDigits } from "../currency-digits";

export { currencyDigits };

export type Parsed<T> = { ok: true; value: T } | { ok: false; error: string };

function ok<T>(value: T): Parsed<T> {
  return { ok: true, value };
}

function fail<T>(error: string): Parsed<T> {
  return { ok: false, error };
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

const AMOUNT = /^(-?)(\d+)(?:\.(\d+))?$/;

// A typed price in minor units of `currency`: "UGX 1,500" → 1500 in UGX,
// "12.5" → 1250 in KES. Only the column's own code may lead the text.
export function readAmount(text: string, currency: string): Parsed<number> {
  const code = currency.trim().toUpperCase();
  const trimmed = text.trim();
  let rest = trimmed;
  if (code) rest = rest.replace(new RegExp(`^${escapeRegExp(code)}\\s*`, "i"), "");
  rest = rest.replace(/[\s\u00a0,]/g, "");
  if (rest === "") return fail("A price is needed");
  const m = AMOUNT.exec(rest);
  if (!m) return fail(`"${trimmed}" is not an amount`);
  const d = currencyDigits(code);
  const whole = m[2]!;
  const fraction = m[3] ?? "";
  const minor = BigInt(whole) * 10n ** BigInt(d) + BigInt(fraction.padEnd(d, "0") || "0");
  if (m[1] === "-" && minor > 0n) return fail("A price cannot be negative");
  if (fraction.length > d) return fail(d === 0 ? `${code} has no decimal places` : `${code} has ${d} decimal places`);
  if (minor > BigInt(Number.MAX_SAFE_INTEGER)) return fail("That amount is too large");
  return ok(Number(minor));
}

// Minor units as the cell text the amount reader takes back: exactly d
// decimals, also for a whole amount ("1500.00" in KES, "1500" in UGX).
export function amountToText(minor: number, currency: string): string {
  const d = currencyDigits(currency);
  const value = BigInt(Math.trunc(minor));
  const negative = value < 0n;
  const digits = (negative ? -value : value).toString();
  if (d === 0) return `${negative ? "-" : ""}${digits}`;
  const padded = digits.padStart(d + 1, "0");
  return `${negative ? "-" : ""}${padded.slice(0, -d)}.${padded.slice(-d)}`;
}

// A whole number of at least `minimum`; blanks and grouping commas are ignored.
export function readWholeNumber(text: string, minimum = 0): Parsed<number> {
  const trimmed = text.trim();
  const rest = trimmed.replace(/[\s\u00a0,]/g, "");
  if (!/^-?\d+$/.test(rest)) return fail(`"${trimmed}" is not a whole number`);
  const value = Number(rest);
  if (!Number.isSafeInteger(value)) return fail(`"${trimmed}" is not a whole number`);
  if (value < minimum) return fail(`Cannot be below ${minimum}`);
  return ok(value === 0 ? 0 : value);
}

function charCount(text: string): number {
  return Array.from(text).length;
}

// A trimmed text of at most `maximum` characters; the empty text is null.
export function readOptionalText(text: string, maximum: number): Parsed<string | null> {
  const trimmed = text.trim();
  if (trimmed === "") return ok(null);
  if (charCount(trimmed) > maximum) return fail(`At most ${maximum} characters`);
  return ok(trimmed);
}

// A trimmed text between `minimum` (default 1) and `maximum` characters.
export function readRequiredText(text: string, maximum: number, minimum = 1): Parsed<string> {
  const trimmed = text.trim();
  const n = charCount(trimmed);
  if (n < minimum) return fail(minimum <= 1 ? "Cannot be empty" : `At least ${minimum} characters`);
  if (n > maximum) return fail(`At most ${maximum} characters`);
  return ok(trimmed);
}

const YES = new Set(["yes", "y", "true", "1", "on", "✓"]);
const NO = new Set(["no", "n", "false", "0", "off", ""]);

export function readYesNo(text: string): Parsed<boolean> {
  const trimmed = text.trim();
  const word = trimmed.toLowerCase();
  if (YES.has(word)) return ok(true);
  if (NO.has(word)) return ok(false);
  return fail(`"${trimmed}" is not yes or no`);
}

const MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"];

function monthOf(word: string): number | null {
  const i = MONTHS.indexOf(word.slice(0, 3));
  return i < 0 ? null : i + 1;
}

function fullYear(digits: string): number {
  const y = Number(digits);
  return digits.length === 2 ? y + 2000 : y;
}

function daysIn(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

const YMD = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[t ].*)?$/;
const DMY = /^(\d{1,2})([/.-])(\d{1,2})\2(\d{2}|\d{4})$/;
const D_MONTH_Y = /^(\d{1,2})[ -]([a-z]{3,9})[ -](\d{2}|\d{4})$/;
const MONTH_D_Y = /^([a-z]{3,9}) (\d{1,2}) (\d{2}|\d{4})$/;

// A calendar date as "YYYY-MM-DD" from the forms people type and
// spreadsheets paste: 2026-3-7, 7/3/2026, 7.3.26, 7 march 2026, 7-mar-26,
// march 7 2026. Day-first where the order is numeric.
export function readDate(text: string): Parsed<string> {
  const shown = text.trim();
  const t = shown.toLowerCase().replace(/,/g, " ").replace(/\s+/g, " ").trim();
  if (t === "") return fail("A date is needed");
  let parts: [number, number | null, number] | null = null;
  let m: RegExpExecArray | null;
  if ((m = YMD.exec(t))) parts = [Number(m[1]), Number(m[2]), Number(m[3])];
  else if ((m = DMY.exec(t))) parts = [fullYear(m[4]!), Number(m[3]), Number(m[1])];
  else if ((m = D_MONTH_Y.exec(t))) parts = [fullYear(m[3]!), monthOf(m[2]!), Number(m[1])];
  else if ((m = MONTH_D_Y.exec(t))) parts = [fullYear(m[3]!), monthOf(m[1]!), Number(m[2])];
  if (!parts || parts[1] === null) return fail(`"${shown}" is not a date`);
  const [year, month, day] = parts;
  if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return fail(`"${shown}" is not a real date`);
  const pad = (n: number, w: number) => String(n).padStart(w, "0");
  return ok(`${pad(year, 4)}-${pad(month, 2)}-${pad(day, 2)}`);
}
