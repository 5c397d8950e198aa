// Money and date texts of the business pages' printables. Decimals follow the
// interface kit's one minor-unit rule, as on the till.
import { currencyDigits } from "../shared/currency-digits";
import { dateFormat } from "../shared/intl-format";

export { currencyDigits };

// Minor units with en-US grouping and exactly the currency's decimals, from the
// integer's digits so nothing is rounded on the way: 123456 KES → "1,234.56".
export function moneyAmount(minor: number, currency: string | null | undefined): string {
  const d = currencyDigits(currency);
  const whole = BigInt(Math.trunc(minor));
  const negative = whole < 0n;
  const digits = (negative ? -whole : whole).toString().padStart(d + 1, "0");
  const units = digits.slice(0, digits.length - d).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  const text = d > 0 ? `${units}.${digits.slice(digits.length - d)}` : units;
  return negative ? `-${text}` : text;
}

// "{CODE} {amount}".
export function moneyText(minor: number, currency: string | null | undefined): string {
  return `${currency ?? ""} ${moneyAmount(minor, currency)}`.trim();
}

export interface DateOptions {
  // Fixed in tests; the local zone otherwise.
  timeZone?: string;
}

function readDate(time: string | Date | null | undefined): Date | null | undefined {
  if (time === null || time === undefined || time === "") return undefined;
  const date = time instanceof Date ? time : new Date(time);
  return Number.isNaN(date.getTime()) ? null : date;
}

// "5 January 2026"; empty when missing or unreadable.
export function longDate(time: string | Date | null | undefined, options: DateOptions = {}): string {
  const date = readDate(time);
  if (!date) return "";
  return dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric", timeZone: options.timeZone }).format(date);
}

// The receipt's "When": "05 Jan 2026, 14:03"; now when missing, empty when
// unreadable.
export function receiptDateTime(time: string | null | undefined, now: Date, options: DateOptions = {}): string {
  const date = readDate(time);
  if (date === null) return "";
  return dateFormat("en-GB", {
    day: "2-digit",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
    timeZone: options.timeZone,
  }).format(date ?? now);
}
