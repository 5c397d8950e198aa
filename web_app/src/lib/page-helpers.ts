// Texts the business pages share: money, amounts typed by people, words for
// codes, dates, and the WhatsApp and e-mail links. Amounts are integers in
// minor units; scaling works on decimal text so no float product picks a unit.

import { currencyDigits } from "@ui/shared/currency-digits";
import { dateFormat, numberFormat } from "@ui/shared/intl-format";

function codeOf(currency: string | null | undefined): string {
  return (currency ?? "").trim().toUpperCase() || "USD";
}

// The currency's fraction digits: the interface kit's one minor-unit rule, the
// same the till and the native store count by.
export function currencyDecimals(currency: string | null | undefined): number {
  return currencyDigits(currency);
}

// |minor| split into whole units and the fraction digits, from the integer's digits.
function unitsOf(minor: number, d: number): { whole: string; fraction: string } {
  const digits = BigInt(Math.abs(Math.trunc(minor))).toString().padStart(d + 1, "0");
  return { whole: digits.slice(0, digits.length - d), fraction: digits.slice(digits.length - d) };
}

function group(whole: string): string {
  return whole.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
}

// The money text: a whole amount drops its ".00".
// "UGX 1,500", "USD 12.50", "USD 12", "KWD 12.34", "-KES 3.50".
export function formatMoneyMinor(minor: number, currency: string | null | undefined): string {
  const code = codeOf(currency);
  const d = currencyDecimals(code);
  const { whole, fraction } = unitsOf(minor, d);
  let shown = fraction.replace(/0+$/, "");
  if (shown !== "") shown = shown.padEnd(Math.min(d, 2), "0");
  const amount = shown === "" ? group(whole) : `${group(whole)}.${shown}`;
  return `${minor < 0 ? "-" : ""}${code} ${amount}`;
}

// The money text with exactly the currency's decimals: "KES 12.00", "UGX 1,500", "-USD 3.50".
export function formatMoneyExact(minor: number, currency: string | null | undefined): string {
  const code = codeOf(currency);
  return `${minor < 0 ? "-" : ""}${code} ${amountText(Math.abs(minor), code)}`;
}

// The money text, but from 100,000 units up in compact notation:
// 1,234,567 UGX → "UGX 1.2M".
export function formatMoneyCompact(minor: number, currency: string | null | undefined): string {
  const code = codeOf(currency);
  const d = currencyDecimals(code);
  const units = Math.abs(minor) / 10 ** d;
  if (units < 100_000) return formatMoneyMinor(minor, code);
  const text = numberFormat("en-US", {
    notation: "compact",
    maximumFractionDigits: Math.max(1, Math.min(d, 2)),
  }).format(units);
  return `${minor < 0 ? "-" : ""}${code} ${text}`;
}

// An amount a person types: digits, grouped in threes by commas (or blanks,
// which some pages' fields have always taken) or not, and decimals
// ("1,500,000", "1 500 000", "1500000.50", ".5"), with an optional sign the
// page may refuse; decimals beyond the currency's are rounded half away from 0.
// Anything else is null, so the field can refuse it rather than send 0.
const TYPED_AMOUNT = /^([+-]?)(\d{1,3}(?:[,\s]\d{3})+|\d*)(?:\.(\d*))?$/;

export function readTypedAmount(text: string, currency: string | null | undefined): number | null {
  const m = TYPED_AMOUNT.exec(text.trim());
  if (!m) return null;
  const intPart = (m[2] ?? "").replace(/[,\s]/g, "");
  const frac = m[3] ?? "";
  const d = currencyDecimals(currency);
  if (intPart === "" && frac === "") return null;
  let minor = BigInt((intPart || "0") + frac.slice(0, d).padEnd(d, "0"));
  if (frac.charCodeAt(d) >= 0x35) minor += 1n;
  if (minor > BigInt(Number.MAX_SAFE_INTEGER)) return null;
  const n = Number(minor);
  return m[1] === "-" ? -n : n;
}

// A count a person types: a whole number, grouped by commas in threes or not
// ("1,000", "1000"); null for anything else.
const TYPED_COUNT = /^(?:\d{1,3}(?:,\d{3})+|\d+)$/;

export function readTypedCount(text: string): number | null {
  const t = text.trim();
  if (!TYPED_COUNT.test(t)) return null;
  const n = Number(t.replace(/,/g, ""));
  return Number.isSafeInteger(n) ? n : null;
}

// Minor units as a field's text: "1500" (d 0), "12.5" → "12.50", "12".
export function amountInputText(minor: number, currency: string | null | undefined): string {
  const d = currencyDecimals(currency);
  const { whole, fraction } = unitsOf(minor, d);
  const sign = minor < 0 ? "-" : "";
  if (d === 0 || /^0*$/.test(fraction)) return sign + whole;
  return `${sign}${whole}.${fraction}`;
}

// Exactly d decimals, en-US grouping, no code: "1,500", "12.50", "1.234".
export function amountText(minor: number, currency: string | null | undefined): string {
  const d = currencyDecimals(currency);
  const { whole, fraction } = unitsOf(minor, d);
  return `${minor < 0 ? "-" : ""}${group(whole)}${d > 0 ? "." + fraction : ""}`;
}

// Exactly d decimals without grouping, as a CSV wants it: "1500", "-12.50".
export function plainAmount(minor: number, currency: string | null | undefined): string {
  const d = currencyDecimals(currency);
  const { whole, fraction } = unitsOf(minor, d);
  return `${minor < 0 ? "-" : ""}${whole}${d > 0 ? "." + fraction : ""}`;
}

// "cost_of_sales" → "Cost Of Sales".
export function wordsForCode(code: string | null | undefined): string {
  return (code ?? "")
    .replace(/_/g, " ")
    .replace(/\s+/g, " ")
    .trim()
    .replace(/(^| )(\S)/g, (_, gap: string, c: string) => gap + c.toUpperCase());
}

// A server time; one without a zone is UTC.
export function readTime(time: string | null | undefined): Date | null {
  if (!time) return null;
  const zoned = /[zZ]$|[+-]\d\d:?\d\d$/.test(time) || !/T|\d:\d/.test(time);
  const d = new Date(zoned ? time : `${time.replace(" ", "T")}Z`);
  return Number.isNaN(d.getTime()) ? null : d;
}

// "Mar 10, 2:05 PM".
export function shortDateTime(time: string | null | undefined, timeZone?: string): string {
  const d = readTime(time);
  if (!d) return "";
  return dateFormat("en-US", { month: "short", day: "numeric", hour: "numeric", minute: "2-digit", timeZone }).format(d);
}

// Built once: lists show a relative time in every row.
let relative: Intl.RelativeTimeFormat | undefined;

// "Just now", "5 minutes ago", "in 3 hours", "yesterday"; "Waiting" without a time.
export function relativeTimeText(time: string | null | undefined, now: Date = new Date()): string {
  const d = readTime(time);
  if (!d) return "Waiting";
  const minutes = Math.round((d.getTime() - now.getTime()) / 60_000);
  if (Math.abs(minutes) < 1) return "Just now";
  const rtf = (relative ??= new Intl.RelativeTimeFormat("en", { numeric: "auto" }));
  if (Math.abs(minutes) < 60) return rtf.format(minutes, "minute");
  const hours = Math.round(minutes / 60);
  if (Math.abs(hours) < 24) return rtf.format(hours, "hour");
  return rtf.format(Math.round(hours / 24), "day");
}

// The home page's "just now", "5 min ago", "2 h ago", "yesterday", "3 days ago".
export function timeAgo(time: string | null | undefined, now: Date = new Date()): string {
  const d = readTime(time);
  if (!d) return "";
  const minutes = Math.round((now.getTime() - d.getTime()) / 60_000);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `${hours} h ago`;
  const days = Math.round(hours / 24);
  return days === 1 ? "yesterday" : `${days} days ago`;
}

const CALLING_CODES: Record<string, string> = {
  UG: "256", KE: "254", TZ: "255", RW: "250", BI: "257", SS: "211", NG: "234", GH: "233", ZA: "27",
  ZM: "260", MW: "265", ET: "251", CD: "243", CM: "237", SN: "221", CI: "225", US: "1", GB: "44",
};

// The number WhatsApp takes for a phone, or null: "+…" and "00…" forms keep
// their digits; a leading 0 takes the country's calling code; at least 8 characters.
export function whatsappNumberFor(phone: string | null | undefined, countryCode: string | null | undefined): string | null {
  if (!phone) return null;
  const kept = phone.replace(/[^\d+]/g, "");
  if (kept.startsWith("+")) return kept.slice(1) || null;
  if (kept.startsWith("00")) return kept.slice(2) || null;
  let number = kept;
  const calling = CALLING_CODES[(countryCode ?? "").trim().toUpperCase()];
  if (number.startsWith("0") && calling) number = calling + number.slice(1);
  return number.length >= 8 ? number : null;
}

export function whatsappShareLink(number: string | null, message: string): string {
  return `https://wa.me/${number ?? ""}?text=${encodeURIComponent(message)}`;
}

export function mailtoLink(address: string, subject: string, body: string): string {
  return `mailto:${encodeURIComponent(address)}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}

// Lines joined by a line feed, an empty line dropped when the one before it is empty.
export function joinMessageLines(lines: readonly string[]): string {
  const out: string[] = [];
  for (const line of lines) {
    if (line === "" && out.length > 0 && out[out.length - 1] === "") continue;
    out.push(line);
  }
  return out.join("\n");
}

// A UTC calendar day as year-month-day.
export function utcDay(d: Date): string {
  return d.toISOString().slice(0, 10);
}

// A local calendar day as year-month-day.
export function localDay(d: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}

export function addDays(day: string, n: number): string {
  const d = new Date(`${day}T00:00:00Z`);
  d.setUTCDate(d.getUTCDate() + n);
  return utcDay(d);
}
