// A typed amount as the field keeps it: the text stays what was typed, the
// minor units are read from it by the page's amount reader.
import { readAmountMinor } from "@web/lib/page-helpers";

export type AmountReader = (text: string, currency: string) => number;

export interface MoneyReading {
  text: string;
  // null while the field is empty or unreadable
  minor: number | null;
  valid: boolean;
}

const ZERO = /^[-+]?0*(?:\.0*)?$/;

export function readMoney(text: string, currency: string, read: AmountReader = readAmountMinor): MoneyReading {
  const t = text.trim();
  if (t === "") return { text, minor: null, valid: false };
  const minor = read(t, currency);
  // the readers answer 0 for text they cannot read
  if (minor === 0 && !ZERO.test(t)) return { text, minor: null, valid: false };
  return { text, minor, valid: true };
}
