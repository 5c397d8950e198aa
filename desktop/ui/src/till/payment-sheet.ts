// The payment sheet's arithmetic and texts: cash due with rounding, note
// suggestions, the split's checks, the account mode, and the choice handed to
// the charge. No cash rounding applies to a split or an account sale.
import { floorDiv } from "./exact";
import type { MoneyLocation, PaymentLeg } from "./records";

export type SheetMode = { kind: "single"; account: MoneyLocation } | { kind: "split" } | { kind: "account" };

export interface PaymentChoice {
  location: string;
  tendered: number | null;
  payments: PaymentLeg[] | null;
  onAccount: boolean;
  paymentRef: string | null;
}

type Amount = (minor: number, currency: string) => string;
type Parse = (text: string, currency: string) => number | null;

export function modeTitle(mode: SheetMode): string {
  if (mode.kind === "single") return mode.account.label;
  return mode.kind === "split" ? "Split the payment" : "On account";
}

// The total moved to the nearest multiple of the step, halves upward; a step of
// 0 or 1 leaves it as it is (the native charge rounds the same way).
export function cashDue(total: number, step: number): number {
  if (step <= 1) return total;
  const r = BigInt(step);
  return Number(floorDiv(BigInt(total) + r / 2n, r) * r);
}

// What a single account is charged: cash accounts round to the step (as the
// native charge does for type "cash" only), every other account the total.
export function singleDue(account: MoneyLocation, total: number, step: number): number {
  return account.type === "cash" ? cashDue(total, step) : total;
}

// "(+10)" or "(−10)" beside "To pay in cash, rounded"; null when not rounded.
export function roundingText(total: number, due: number, currency: string, amount: Amount): string | null {
  if (due === total) return null;
  return due > total ? `(+${amount(due - total, currency)})` : `(−${amount(total - due, currency)})`;
}

const ZERO_DECIMAL_NOTES = [1000, 5000, 10000, 20000, 50000];
const TWO_DECIMAL_NOTES = [5, 10, 20, 50, 100, 500, 1000];

// Up to three round amounts above the due, ascending: each note (scaled to
// minor units) rounds the due up to its next multiple.
export function noteSuggestions(due: number, decimals: number): number[] {
  const notes = decimals === 0 ? ZERO_DECIMAL_NOTES : TWO_DECIMAL_NOTES;
  const scale = 10n ** BigInt(decimals);
  const d = BigInt(due);
  const found: bigint[] = [];
  for (const note of notes) {
    const n = BigInt(note) * scale;
    const up = -floorDiv(-d, n) * n;
    if (up > d && !found.includes(up)) found.push(up);
    if (found.length === 3) break;
  }
  return found.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)).map(Number);
}

export type CashGiven =
  | { kind: "empty" }
  | { kind: "unreadable" }
  | { kind: "short"; amount: number }
  | { kind: "change"; amount: number };

// The cash handed over against what it must cover.
export function cashGiven(text: string, needed: number, currency: string, parse: Parse): CashGiven {
  if (text.trim() === "") return { kind: "empty" };
  const given = parse(text, currency);
  if (given === null) return { kind: "unreadable" };
  return given < needed ? { kind: "short", amount: needed - given } : { kind: "change", amount: given - needed };
}

// "Change to give": "—" while empty, "Short {amount}", else the change.
export function changeToGiveText(state: CashGiven, currency: string, amount: Amount): string {
  if (state.kind === "short") return `Short ${amount(state.amount, currency)}`;
  if (state.kind === "change") return amount(state.amount, currency);
  return "—";
}

// Charging from the cash field needs no shortfall; a typed text that is not an
// amount is refused rather than recorded as no tender.
export function cashAllowsCharge(state: CashGiven): boolean {
  return state.kind === "empty" || state.kind === "change";
}

export function singleCashChoice(account: MoneyLocation, text: string, currency: string, parse: Parse): PaymentChoice {
  const tendered = text.trim() === "" ? null : parse(text, currency);
  return { location: account.id, tendered, payments: null, onAccount: false, paymentRef: null };
}

// Any other single account; a paid phone request carries its reference.
export function singleOtherChoice(account: MoneyLocation, paymentRef: string | null = null): PaymentChoice {
  return { location: account.id, tendered: null, payments: null, onAccount: false, paymentRef };
}

export function chargeButtonText(currency: string, minor: number, amount: Amount): string {
  return `Charge ${currency} ${amount(minor, currency)}`;
}

export function confirmArrivalText(label: string): string {
  return `Confirm once the ${label} payment has arrived. Check the message on the phone, not the customer's screen.`;
}

// ---- split ----

export interface SplitPart {
  accountId: string;
  text: string;
}

export const MIN_PARTS = 2;
export const MAX_PARTS = 6;

// Blank is 0, a readable text its amount, anything else NaN (unreadable).
export function partAmount(part: SplitPart, currency: string, parse: Parse): number {
  if (part.text.trim() === "") return 0;
  return parse(part.text, currency) ?? Number.NaN;
}

export function startSplit(accounts: readonly MoneyLocation[]): SplitPart[] {
  return accounts.slice(0, 2).map((a) => ({ accountId: a.id, text: "" }));
}

// "+ Part": the first account no part uses, else the first account.
export function addPart(parts: readonly SplitPart[], accounts: readonly MoneyLocation[]): SplitPart[] {
  if (parts.length >= MAX_PARTS || accounts.length === 0) return [...parts];
  const used = new Set(parts.map((p) => p.accountId));
  const free = accounts.find((a) => !used.has(a.id)) ?? accounts[0]!;
  return [...parts, { accountId: free.id, text: "" }];
}

export function removePart(parts: readonly SplitPart[], index: number): SplitPart[] {
  if (parts.length <= MIN_PARTS) return [...parts];
  return parts.filter((_, i) => i !== index);
}

export interface SplitCheck {
  amounts: number[];
  remaining: number;
  repeats: boolean;
  complete: boolean;
  // Index of the first part paid into a "cash" account, or -1.
  cashIndex: number;
  ok: boolean;
}

export function checkSplit(
  parts: readonly SplitPart[],
  total: number,
  accounts: readonly MoneyLocation[],
  currency: string,
  parse: Parse,
): SplitCheck {
  const amounts = parts.map((p) => partAmount(p, currency, parse));
  let sum = 0n;
  for (const a of amounts) if (!Number.isNaN(a)) sum += BigInt(a);
  const remaining = Number(BigInt(total) - sum);
  const ids = parts.map((p) => p.accountId);
  const repeats = new Set(ids).size !== ids.length;
  const known = new Set(accounts.map((a) => a.id));
  const complete = parts.every((p, i) => p.accountId !== "" && known.has(p.accountId) && amounts[i]! > 0);
  const cashIndex = parts.findIndex((p) => accounts.find((a) => a.id === p.accountId)?.type === "cash");
  return { amounts, remaining, repeats, complete, cashIndex, ok: complete && !repeats && remaining === 0 };
}

export function splitStatusTexts(check: SplitCheck, currency: string, amount: Amount): string[] {
  const texts: string[] = [];
  if (check.remaining === 0) texts.push("The parts add up.");
  else if (check.remaining > 0) texts.push(`${currency} ${amount(check.remaining, currency)} still to place`);
  else texts.push(`${currency} ${amount(-check.remaining, currency)} too much`);
  if (check.repeats) texts.push("Each part goes to a different account.");
  return texts;
}

// Minor units as a plain typed amount ("4000", "40.00") that reads back exactly.
export function amountInput(minor: number, decimals: number): string {
  if (decimals === 0) return String(minor);
  const negative = minor < 0;
  const digits = String(Math.abs(minor)).padStart(decimals + 1, "0");
  const text = `${digits.slice(0, -decimals)}.${digits.slice(-decimals)}`;
  return negative ? `-${text}` : text;
}

// "Fill the rest": the first blank, zero or unreadable part (else the last)
// takes its amount plus what remains.
export function fillRest(
  parts: readonly SplitPart[],
  check: SplitCheck,
  decimals: number,
): SplitPart[] {
  if (check.remaining <= 0 || parts.length === 0) return [...parts];
  let index = check.amounts.findIndex((a, i) => parts[i]!.text.trim() === "" || a === 0 || Number.isNaN(a));
  if (index < 0) index = parts.length - 1;
  const base = Number.isNaN(check.amounts[index]!) ? 0 : check.amounts[index]!;
  return parts.map((p, i) => (i === index ? { ...p, text: amountInput(base + check.remaining, decimals) } : p));
}

export function splitCashPartAmount(check: SplitCheck): number {
  return check.cashIndex >= 0 ? check.amounts[check.cashIndex]! : 0;
}

// Split charging: the checks hold and the cash part's cash is not short.
export function splitAllowsCharge(check: SplitCheck, cash: CashGiven | null): boolean {
  return check.ok && (cash === null || cashAllowsCharge(cash));
}

export function splitChoice(
  parts: readonly SplitPart[],
  check: SplitCheck,
  cashText: string,
  currency: string,
  parse: Parse,
): PaymentChoice {
  const cash = check.cashIndex >= 0 ? parts[check.cashIndex]! : null;
  const location = (cash ?? parts[0]!).accountId;
  const tendered = cash && cashText.trim() !== "" ? parse(cashText, currency) : null;
  const payments = parts.map((p, i) => ({ money_location_id: p.accountId, amount_minor: check.amounts[i]! }));
  return { location, tendered, payments, onAccount: false, paymentRef: null };
}

export function splitButtonText(currency: string, total: number, parts: number, amount: Amount): string {
  return `Charge ${currency} ${amount(total, currency)} in ${parts} parts`;
}

// ---- on account ----

export interface AccountCustomer {
  name: string;
  owes: number;
}

export interface AccountTexts {
  lead: string;
  owes: string;
  after: string;
  button: string;
}

export const ACCOUNT_WARNING =
  "The receipt says NOT PAID. Nothing goes into a drawer. The server checks their credit limit when the sale syncs.";

export function accountTexts(customer: AccountCustomer | null, total: number, currency: string, amount: Amount): AccountTexts {
  const owes = customer?.owes ?? 0;
  const first = customer?.name.trim().split(/\s+/)[0] ?? "";
  return {
    lead: `${customer?.name ?? ""} takes this now and pays later.`,
    owes: owes > 0 ? `Already owes ${currency} ${amount(owes, currency)}. ` : "",
    after: `After this sale: ${currency} ${amount(owes + total, currency)}.`,
    button: `Put ${currency} ${amount(total, currency)} on ${first !== "" ? first : "account"}`,
  };
}

// On account the sale sits in the first cash account, else the first account.
export function accountChoice(accounts: readonly MoneyLocation[]): PaymentChoice | null {
  const location = accounts.find((a) => a.type === "cash") ?? accounts[0];
  if (!location) return null;
  return { location: location.id, tendered: null, payments: null, onAccount: true, paymentRef: null };
}
