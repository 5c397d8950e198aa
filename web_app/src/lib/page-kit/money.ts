// A typed amount as the field keeps it: the text stays what was typed, the
// minor units are read from it by the page's amount reader.
import { readTypedAmount } from "@web/lib/page-helpers";

// What a field says when its text is not an amount; the page sends nothing.
export const AMOUNT_NOT_READ = "Type the amount in figures, like 1,500,000 or 1500.50.";

export const COUNT_NOT_READ = "Type the count as a whole number, like 1,000.";

// null for text that is not an amount
export type AmountReader = (text: string, currency: string) => number | null;

export interface MoneyReading {
  text: string;
  // null while the field is empty or unreadable
  minor: number | null;
  valid: boolean;
}

export function readMoney(text: string, currency: string, read: AmountReader = readTypedAmount): MoneyReading {
  const t = text.trim();
  if (t === "") return { text, minor: null, valid: false };
  const minor = read(t, currency);
  return minor === null ? { text, minor: null, valid: false } : { text, minor, valid: true };
}

// Typed text that is not an amount (empty text is not a refusal).
export const amountUnread = (text: string, currency: string) => text.trim() !== "" && !readMoney(text, currency).valid;
