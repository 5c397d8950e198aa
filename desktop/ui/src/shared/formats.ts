// Money, date and time texts of the desktop screens. Amounts are integers in
// minor units; scaling works on decimal text so no float product picks a unit.

import { currencyDigits } from "./currency-digits";

// Minor-unit digits of a currency: 0 for the zero-decimal list, 2 for every
// other, as the native money rules and the business pages count them.
export function decimals(currency: string): number {
  return currencyDigits(currency);
}

function groupThousands(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
}

// minor ÷ 10^decimals in the "en-US" form with exactly that many fraction digits:
// 1234500 UGX → "1,234,500", 1234500 KES → "12,345.00". An amount that is not a
// finite number (a malformed answer) reads "—" rather than taking the screen down.
export function formatAmount(minor: number, currency: string): string {
  if (typeof minor !== "number" || !Number.isFinite(minor)) return "—";
  const d = decimals(typeof currency === "string" ? currency : "");
  const whole = Math.trunc(minor);
  const negative = whole < 0;
  const digits = BigInt(Math.abs(whole)).toString().padStart(d + 1, "0");
  const units = groupThousands(digits.slice(0, digits.length - d));
  const text = d > 0 ? `${units}.${digits.slice(digits.length - d)}` : units;
  return negative ? `-${text}` : text;
}

// The code as it was passed, then the amount: "UGX 1,234,500".
export function formatMoney(minor: number, currency: string): string {
  return `${currency} ${formatAmount(minor, currency)}`;
}

const PLAIN_DECIMAL = /^(\d+)(?:\.(\d+))?$/;

// A typed amount to minor units, rounded half up: "1,250.5" KES → 125050,
// "12.5" UGX → 13. Anything but digits with one optional decimal point (after
// commas and blanks are dropped) is null, as is an amount too large to hold.
export function parseAmount(text: string, currency: string): number | null {
  const m = PLAIN_DECIMAL.exec(text.replace(/[,\s]/g, ""));
  if (!m) return null;
  const d = decimals(currency);
  const fraction = m[2] ?? "";
  const kept = fraction.slice(0, d).padEnd(d, "0");
  let minor = BigInt(m[1]! + kept);
  const next = fraction.charCodeAt(d);
  if (next >= 0x35 /* "5" */) minor += 1n;
  if (minor > BigInt(Number.MAX_SAFE_INTEGER)) return null;
  return Number(minor);
}

function toDate(time: string | Date | null | undefined): Date | null {
  if (time === null || time === undefined || time === "") return null;
  const date = time instanceof Date ? time : new Date(time);
  return Number.isNaN(date.getTime()) ? null : date;
}

// Built on first use, in the time zone in force then.
let dateTimeFormat: Intl.DateTimeFormat | null = null;
let timeFormat: Intl.DateTimeFormat | null = null;

// "5 Jan 2026, 14:03" in local time; "" for a missing or unreadable time.
export function formatDateTime(time: string | Date | null | undefined): string {
  const date = toDate(time);
  if (!date) return "";
  dateTimeFormat ??= new Intl.DateTimeFormat("en-GB", {
    day: "numeric",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  });
  return dateTimeFormat.format(date);
}

// "14:03" in local time.
export function formatTime(time: string | Date | null | undefined): string {
  const date = toDate(time);
  if (!date) return "";
  timeFormat ??= new Intl.DateTimeFormat("en-GB", { hour: "2-digit", minute: "2-digit" });
  return timeFormat.format(date);
}

// "just now", "{n} min ago", "{n} h ago", "{n} days ago"; "never" without a time.
export function relativeTime(time: string | Date | null | undefined, now: Date = new Date()): string {
  const date = toDate(time);
  if (!date) return "never";
  const seconds = Math.max(0, Math.round((now.getTime() - date.getTime()) / 1000));
  if (seconds < 45) return "just now";
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 36) return `${hours} h ago`;
  return `${Math.round(hours / 24)} days ago`;
}

// Local midnight of today as an ISO time.
export function startOfToday(now: Date = new Date()): string {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  return midnight.toISOString();
}

// First letters of the first two words, upper-cased; "··" for an empty name.
export function initials(name: string | null | undefined): string {
  const words = (name ?? "").trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "··";
  return words
    .slice(0, 2)
    .map((w) => Array.from(w)[0]!.toUpperCase())
    .join("");
}

export interface QuantityLine {
  qty: number;
  unit_scale?: number | null;
  unit?: string | null;
}

// A weighed line reads in its unit ("1.5 kg"); a counted one as "{qty} ×".
export function formatQuantity(line: QuantityLine): string {
  const scale = line.unit_scale ?? 1;
  if (scale > 1) {
    const thousandths = Math.round((Math.abs(line.qty) * 1000) / scale);
    const whole = Math.trunc(thousandths / 1000);
    const fraction = String(thousandths % 1000)
      .padStart(3, "0")
      .replace(/0+$/, "");
    const sign = line.qty < 0 && thousandths > 0 ? "-" : "";
    return `${sign}${whole}${fraction ? `.${fraction}` : ""} ${line.unit ?? ""}`.trimEnd();
  }
  return `${line.qty} ×`;
}
