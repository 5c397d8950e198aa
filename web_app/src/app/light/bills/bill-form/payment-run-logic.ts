// The payment run's rules: amounts per chosen bill, what suppliers receive
// and URA keeps, the body sent and the result's texts.
import { amountInputText, readTypedAmount } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import type { Bill, PaymentRunResult } from "./bill-types";
import { withholdingSplit } from "./withholding";

export const RUN = {
  title: (n: number) => `Pay ${n} ${n === 1 ? "bill" : "bills"}`,
  from: "From",
  chooseAccount: "Choose an account",
  paidOn: "Paid on",
  withheld: (amount: string) => ` · ${amount} withheld`,
  receive: (amount: string) => `Suppliers receive ${amount}`,
  toUra: (amount: string) => ` · ${amount} to URA`,
  holdsLess: (label: string) => `${label} holds less than this.`,
  belowZero: "An amount cannot be below 0.",
  confirm: "Record all these payments. Bills not approved yet are skipped and listed.",
  pay: (amount: string) => `Pay ${amount}`,
  saving: "Saving…",
  cancel: "Cancel",
  failed: "The run could not be recorded.",
  doneTitle: "Payment run done",
  paid: (amount: string, n: number) => `Paid ${amount} on ${n} ${n === 1 ? "bill" : "bills"}`,
  paidWithheld: (amount: string) => `; ${amount} withheld and owed to URA`,
  notPaid: "Not paid:",
  refusedLine: (supplier: string, number: string, reason: string) => `${supplier} ${number} — ${reason}`,
  download: "Download the bank file (CSV)",
  bankNote: "One line per supplier, with the amount they receive — the columns banks ask for in a bulk upload.",
  done: "Done",
} as const;

// What the run sends for a bill: the typed amount when it reads and is above 0;
// nothing otherwise, so the sums are of what is sent.
export function runAmountOf(text: string, currency: string): number {
  const minor = readTypedAmount(text, currency);
  return minor !== null && minor > 0 ? minor : 0;
}

// A typed amount the field refuses: one that does not read, or one below 0.
export function runAmountRefusal(text: string, currency: string): string | null {
  if (text.trim() === "") return null;
  const minor = readTypedAmount(text, currency);
  if (minor === null) return AMOUNT_NOT_READ;
  return minor < 0 ? RUN.belowZero : null;
}

export const runRefused = (bills: readonly Bill[], amounts: Record<string, string>, currency: string) =>
  bills.some((b) => runAmountRefusal(amounts[b.id] ?? "", currency) !== null);

export function startAmounts(bills: readonly Bill[], currency: string): Record<string, string> {
  return Object.fromEntries(bills.map((b) => [b.id, amountInputText(b.balance_due_minor, currency)]));
}

export interface RunSums {
  suppliers: number;
  withheld: number;
}

export function runSums(bills: readonly Bill[], amounts: Record<string, string>, currency: string): RunSums {
  let suppliers = 0, withheld = 0;
  for (const b of bills) {
    const split = withholdingSplit(runAmountOf(amounts[b.id] ?? "", currency), b);
    suppliers += split.supplierGets;
    withheld += split.withheld;
  }
  return { suppliers, withheld };
}

export function runBody(bills: readonly Bill[], amounts: Record<string, string>, currency: string, locationId: string, day: string) {
  return {
    money_location_id: locationId,
    occurred_at: `${day}T12:00:00Z`,
    items: bills.map((b) => ({ bill_id: b.id, amount_minor: runAmountOf(amounts[b.id] ?? "", currency) })).filter((i) => i.amount_minor > 0),
  };
}

export function runResultLine(r: PaymentRunResult, money: (m: number) => string): string {
  const withheld = r.total_withheld_minor > 0 ? RUN.paidWithheld(money(r.total_withheld_minor)) : "";
  return `${RUN.paid(money(r.total_paid_minor), r.paid.length)}${withheld}.`;
}

export const runFileName = (day: string) => `payment-run-${day}.csv`;
