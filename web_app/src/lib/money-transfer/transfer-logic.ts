// The transfer dialog's rules: its texts, the checks in order and the body.
import { amountText, formatMoneyMinor } from "@web/lib/page-helpers";
import { readEntryAmount } from "@web/lib/page-kit/money-forms";

export interface Account {
  id: string;
  label: string;
  currency: string;
  balance_minor?: number | null;
}

export const TRANSFER = {
  title: "Move money",
  escHint: "Esc to close",
  cancel: "Cancel",
  move: "Move it",
  moving: "Moving…",
  intro: "Between your own accounts. This is not income and not an expense, so it never touches your profit — only where the money sits.",
  outOf: "Out of",
  into: "Into",
  amount: (cur: string) => `Amount (${cur})`,
  arrived: (cur: string) => `Arrived as (${cur})`,
  differentCurrencies: "Different currencies — put in what actually landed, not a rate.",
  when: "When",
  note: "Note",
  notePlaceholder: "Optional — banked the day's takings, topped up float…",
  overBalance: (label: string, balance: string) => `That is more than ${label} shows (${balance}).`,
  chooseBoth: "Choose both accounts.",
  different: "Pick two different accounts.",
  amountZero: "Enter an amount greater than zero.",
  time: "Choose a valid date and time.",
  arrivedZero: (cur: string) => `Say how much arrived in ${cur} — we cannot guess the rate you got.`,
  moved: (amount: string, cur: string, from: string, to: string) => `Moved ${amount} ${cur} from ${from} to ${to}.`,
  failed: "That transfer did not go through.",
} as const;

export function fromOptionText(a: Account): string {
  return `${a.label} · ${formatMoneyMinor(a.balance_minor ?? 0, a.currency)}`;
}

export function toOptionText(a: Account): string {
  return `${a.label} · ${a.currency}`;
}

// The warning when the amount is more than the account shows (it does not block).
export function overBalanceText(from: Account | undefined, amount: number): string | null {
  if (!from || typeof from.balance_minor !== "number" || amount <= from.balance_minor) return null;
  return TRANSFER.overBalance(from.label, formatMoneyMinor(from.balance_minor, from.currency));
}

export interface TransferInput {
  from: Account | undefined;
  to: Account | undefined;
  amountText: string;
  arrivedText: string;
  occurredAt: string | null;
  noteText: string;
}

export interface TransferBody {
  from_money_location_id: string;
  to_money_location_id: string;
  amount_minor: number;
  currency: string;
  occurred_at: string;
  note: string | null;
  to_amount_minor?: number;
  to_currency?: string;
}

export function transferBody(t: TransferInput): { ok: true; body: TransferBody } | { ok: false; error: string } {
  if (!t.from || !t.to) return { ok: false, error: TRANSFER.chooseBoth };
  if (t.from.id === t.to.id) return { ok: false, error: TRANSFER.different };
  const amount = readEntryAmount(t.amountText, t.from.currency);
  if (amount <= 0) return { ok: false, error: TRANSFER.amountZero };
  if (t.occurredAt === null) return { ok: false, error: TRANSFER.time };
  const body: TransferBody = {
    from_money_location_id: t.from.id,
    to_money_location_id: t.to.id,
    amount_minor: amount,
    currency: t.from.currency,
    occurred_at: t.occurredAt,
    note: t.noteText.trim() || null,
  };
  if (t.to.currency !== t.from.currency) {
    const arrived = readEntryAmount(t.arrivedText, t.to.currency);
    if (arrived <= 0) return { ok: false, error: TRANSFER.arrivedZero(t.to.currency) };
    body.to_amount_minor = arrived;
    body.to_currency = t.to.currency;
  }
  return { ok: true, body };
}

export function movedText(body: TransferBody, from: Account, to: Account): string {
  return TRANSFER.moved(amountText(body.amount_minor, body.currency), body.currency, from.label, to.label);
}
