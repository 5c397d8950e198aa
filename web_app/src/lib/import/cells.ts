// Editing a staged row in place: how a value shows in its cell and how the
// typed text goes back into the row.
import { amountInputText, readTypedAmount } from "../page-helpers";
import { calendarDay } from "@web/lib/page-kit/days";
import { amountUnread } from "@web/lib/page-kit/money";

const MONEY = /_minor$/;
const DATES = new Set(["occurred_at", "issued_at", "due_at", "hire_date"]);
const REQUIRED_TEXTS = new Set(["name", "full_name", "customer_name", "supplier_name", "label"]);

export function rowCurrency(row: Record<string, unknown>, wizardCurrency: string): string {
  return typeof row.currency === "string" && row.currency.trim() !== "" ? row.currency.trim() : wizardCurrency;
}

export function cellText(key: string, value: unknown, currency: string): string {
  if (value === null || value === undefined) return "";
  if (MONEY.test(key) && typeof value === "number") return amountInputText(value, currency);
  if (DATES.has(key) && typeof value === "string") return calendarDay(value) || value;
  return String(value);
}

// Typed text in an amount cell that does not read: the row is not saved while it stays.
export const cellUnread = (key: string, text: string, currency: string) => MONEY.test(key) && amountUnread(text, currency);

// Amounts in the row's currency (empty is null), dates at midnight UTC,
// payment terms as a number (0 when not one), an emptied optional text null.
export function cellValue(key: string, text: string, currency: string): unknown {
  if (MONEY.test(key)) return text.trim() === "" ? null : readTypedAmount(text, currency);
  if (DATES.has(key)) return text.trim() === "" ? null : `${calendarDay(text) || text.trim()}T00:00:00+00:00`;
  if (key === "payment_terms_days") {
    const n = Number(text.trim());
    return text.trim() !== "" && Number.isFinite(n) ? n : 0;
  }
  if (key === "stock_qty") {
    const n = Number(text.trim());
    return text.trim() === "" || !Number.isFinite(n) ? null : n;
  }
  if (text === "" && !REQUIRED_TEXTS.has(key)) return null;
  return text;
}
