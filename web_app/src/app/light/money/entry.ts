// The entry form's rules: reading amounts, the allocation lines, the checks in
// their order, the batch that is sent, the category split of each new entry
// and the texts of the outcome.
import type { ManualEntry } from "@ui/api";
import { amountText } from "@web/lib/page-helpers";
import { readEntryAmount } from "@web/lib/page-kit/money-forms";
import { entriesText } from "./money-texts";
import type { TxType } from "./sheet";

export const ENTRY = {
  titleIn: "Money in",
  titleOut: "Money out",
  escHint: "Esc to close",
  amount: (cur: string) => `Amount (${cur})`,
  enterAdds: "Enter adds another",
  landed: "Where it landed",
  cameFrom: "Where it came from",
  perLine: "Set per line below.",
  when: "When",
  category: "Category",
  addCategory: "Add a category…",
  add: "Add",
  addCategoryFailed: "Could not add that category.",
  categoryLocked: "Split per line below. This one is what an arrangement is filed under.",
  whoPaidYou: "Who paid you",
  whoYouPaid: "Who you paid",
  optional: "Optional",
  klass: "Class",
  none: "None",
  rate: (base: string, cur: string) => `Rate (${base} per 1 ${cur})`,
  ratePlaceholder: "Leave blank to use the day's rate",
  what: "What was it for",
  whatPlaceholder: "Optional — this is what you will see in the list",
  accountsSplit: "Landed in more than one account",
  oneAccount: (cur: string) => `Only one ${cur} account — nothing to split across.`,
  accountsSplitHint: "Part here, part there — 500k to one, the rest to another.",
  account: "Account",
  choose: "Choose…",
  rest: "Rest",
  remove: "×",
  addAccount: "+ Add another account",
  everyAccount: "Every account already has a line",
  linesOf: (lines: number, accounts: number, cur: string) => `${lines} of ${accounts} ${cur} accounts`,
  allocated: (sum: string, amount: string) => `Allocated ${sum} of ${amount}`,
  balanced: "Balanced",
  left: (x: string) => `${x} left`,
  over: (x: string) => `${x} over`,
  installmentsIn: "They are paying in installments",
  installmentsOut: "Paying this in installments",
  installmentsHint: "Track the balance until it is settled.",
  agreedTotal: (cur: string) => `Agreed total (${cur})`,
  agreedPlaceholder: "The whole amount",
  finishBy: "Finish by",
  afterThis: "After this",
  stillToCome: (x: string) => `${x} still to come`,
  setTotal: "Set the total",
  arrangementNote: "The amount above is booked now as the first payment. Leave it empty to record the agreement without one — everything after this is added from Installments.",
  categorySplit: "Split across categories",
  categorySplitHint: "One payment, several categories — rent plus service charge, stock plus transport.",
  addLine: "+ Add line",
  previewTitle: "What will be posted",
  moneyIn: "MONEY IN",
  moneyOut: "MONEY OUT",
  landsIn: "Lands in",
  leaves: "Leaves",
  filedUnder: "Filed under",
  categories: (n: number) => `${n} categories`,
  fromLabel: "From",
  toLabel: "To",
  forLabel: "For",
  notChosen: "Not chosen",
  goesUp: (account: string, category: string) => `${account} goes up · ${category} recorded`,
  goesDown: (account: string, category: string) => `${account} goes down · ${category} recorded`,
  incomeSplit: "income split",
  costSplit: "cost split",
  fillIn: "Fill in the amount and where it landed",
  moreWaiting: (n: number) => `+ ${n} more waiting in the pile`,
  posted: "Posted",
  toTheBooks: "to the books",
  addAnother: "Add another",
  addAnotherOff: "This one has a split or an arrangement on it — record it on its own",
  addAnotherOn: "Add this one to the pile and keep typing",
  pileTitle: "Waiting to be recorded",
  pileHint: "Nothing reaches your books until you record them — all together, or not at all.",
  recordPile: (n: number) => `Record these ${n}`,
  discard: "Discard what I am typing",
  clearPile: "Clear the pile",
  waiting: (n: number) => `${n} waiting`,
  plusAbove: " · plus the one above",
  recordIt: "Record it",
  recordN: (n: number) => `Record ${n}`,
  startArrangement: "Start arrangement",
  saving: "Saving…",
  postedTick: "Posted ✓",
} as const;

export const CHECKS = {
  amount: "Enter an amount greater than zero.",
  category: "Choose a category.",
  account: "Choose where the money went.",
  time: "Choose a valid date and time.",
  rate: "Enter a valid exchange rate.",
  twoAccounts: "Two accounts at least, each with an amount.",
  accountOnce: "Each account once — put the whole share on one line.",
  accountsSum: (sum: string, amount: string) => `The accounts add up to ${sum}, but the payment is ${amount}.`,
  twoLines: "A split needs at least two lines with a category and an amount.",
  splitSum: (sum: string, amount: string) => `The split adds up to ${sum}, but the payment is ${amount}.`,
  onItsOwn: "This one has a split or an arrangement on it — record it on its own first.",
  agreedTotal: "Set the agreed total first.",
  whoPays: "Say who is paying you.",
  whoYouPay: "Say who you are paying.",
  noPaymentId: "The payment was recorded, but the server did not say which one — split it from the Transactions page.",
} as const;

export const RESULTS = {
  recorded: (n: number) => `${entriesText(n)} recorded.`,
  savedHere: (n: number) => `${entriesText(n)} saved on this device — will sync when you are back online.`,
  failed: "That did not save.",
  arrangementPaid: "Arrangement started, first payment recorded.",
  arrangementOnly: "Arrangement started. Add payments as they come in.",
  partly: (message: string) => `Partly saved: ${message} Check Transactions and Installments before recording this again.`,
} as const;

// A typed rate: a plain decimal number above 0, or null when left blank.
export function readRate(text: string): { ok: true; rate: number | null } | { ok: false } {
  const t = text.trim();
  if (t === "") return { ok: true, rate: null };
  if (!/^\d*\.?\d+$|^\d+\.$/.test(t)) return { ok: false };
  const rate = Number(t);
  return rate > 0 ? { ok: true, rate } : { ok: false };
}

export interface AllocLine {
  amountText: string;
}

export interface Allocation {
  sum: number;
  text: string;
  state: string;
}

export function allocation(lines: readonly AllocLine[], amount: number, currency: string): Allocation {
  const sum = lines.reduce((s, l) => s + readEntryAmount(l.amountText, currency), 0);
  const diff = amount - sum;
  const state = diff === 0 ? ENTRY.balanced : diff > 0 ? ENTRY.left(amountText(diff, currency)) : ENTRY.over(amountText(-diff, currency));
  return { sum, text: ENTRY.allocated(amountText(sum, currency), amountText(amount, currency)), state };
}

// "Rest": the amount less the other lines, when that is above 0.
export function restFor(lines: readonly AllocLine[], index: number, amount: number, currency: string): number | null {
  const others = lines.reduce((s, l, i) => (i === index ? s : s + readEntryAmount(l.amountText, currency)), 0);
  const rest = amount - others;
  return rest > 0 ? rest : null;
}

export interface AccountLine {
  accountId: string;
  amountText: string;
}

export interface CategoryLine {
  categoryCode: string;
  amountText: string;
}

export interface EntryCheckInput {
  amount: number;
  currency: string;
  categoryCode: string;
  accountId: string;
  occurredAt: string | null;
  rateText: string;
  arrangement: boolean;
  accountLines: readonly AccountLine[] | null;
  categoryLines: readonly CategoryLine[] | null;
}

// The first problem of the entry, in the form's order, or null.
export function checkEntry(e: EntryCheckInput): string | null {
  if (e.amount < 0 || (e.amount === 0 && !e.arrangement)) return CHECKS.amount;
  if (!e.categoryCode) return CHECKS.category;
  if (e.amount > 0 && e.accountLines === null && !e.accountId) return CHECKS.account;
  if (e.occurredAt === null) return CHECKS.time;
  if (!readRate(e.rateText).ok) return CHECKS.rate;
  const money = (n: number) => amountText(n, e.currency);
  if (e.accountLines !== null) {
    const full = e.accountLines.filter((l) => l.accountId && readEntryAmount(l.amountText, e.currency) > 0);
    if (full.length < 2) return CHECKS.twoAccounts;
    if (new Set(full.map((l) => l.accountId)).size !== full.length) return CHECKS.accountOnce;
    const sum = full.reduce((s, l) => s + readEntryAmount(l.amountText, e.currency), 0);
    if (sum !== e.amount) return CHECKS.accountsSum(money(sum), money(e.amount));
  }
  if (e.categoryLines !== null && e.amount > 0) {
    const full = e.categoryLines.filter((l) => l.categoryCode && readEntryAmount(l.amountText, e.currency) > 0);
    if (full.length < 2) return CHECKS.twoLines;
    const sum = full.reduce((s, l) => s + readEntryAmount(l.amountText, e.currency), 0);
    if (sum !== e.amount) return CHECKS.splitSum(money(sum), money(e.amount));
  }
  return null;
}

// Where the money goes: one line per account, or the single account.
export function accountShares(e: Pick<EntryCheckInput, "amount" | "currency" | "accountId" | "accountLines">): Array<{ accountId: string; amount: number }> {
  if (e.accountLines === null) return e.amount > 0 ? [{ accountId: e.accountId, amount: e.amount }] : [];
  return e.accountLines
    .map((l) => ({ accountId: l.accountId, amount: readEntryAmount(l.amountText, e.currency) }))
    .filter((l) => l.accountId && l.amount > 0);
}

export type PileEntry = ManualEntry & { category_name: string };

// Each new entry's share of the category split: every line but the last gets
// its rounded share, the last the rest; lines of 0 are dropped.
export function splitLinesFor(entryAmount: number, lines: ReadonlyArray<{ category_code: string; amount_minor: number }>, total: number) {
  const out: Array<{ category_code: string; amount_minor: number }> = [];
  let given = 0;
  lines.forEach((l, i) => {
    const share = i === lines.length - 1 ? entryAmount - given : Math.round((entryAmount * l.amount_minor) / total);
    given += share;
    out.push({ category_code: l.category_code, amount_minor: share });
  });
  return out.filter((l) => l.amount_minor !== 0);
}

const withoutStop = (t: string) => t.replace(/\.$/, "");

export function splitOutcome(result: string, lines: number, refusals: readonly string[], entries: number): string {
  if (refusals.length === 0) return `${withoutStop(result)}, split across ${lines} categories.`;
  const reason = refusals[0] || "the split was refused";
  return `${withoutStop(result)} — but the category split did not apply to ${refusals.length} of ${entries} (${reason}). Open those entries in Transactions to split them; do not record this again.`;
}

// "+12,500" / "−12,500": the typed amount when it is a positive number, else "0".
export function previewAmount(text: string, currency: string, type: TxType): string {
  const minor = readEntryAmount(text, currency);
  const shown = minor > 0 ? amountText(minor, currency) : "0";
  return `${type === "income" ? "+" : "−"}${shown}`;
}

export function pileLabel(e: Pick<PileEntry, "note" | "counterparty_name" | "category_name">): string {
  return e.note || e.counterparty_name || e.category_name;
}

export function pileDetail(e: Pick<PileEntry, "category_name" | "type">): string {
  return `${e.category_name} · ${e.type === "income" ? "in" : "out"}`;
}

export function pileAmount(e: Pick<PileEntry, "amount_minor" | "currency" | "type">): string {
  return `${e.type === "expense" ? "−" : ""}${amountText(e.amount_minor, e.currency)}`;
}

export function mainButtonText(s: { saving: boolean; posted: boolean; arrangement: boolean; pile: number }): string {
  if (s.posted) return ENTRY.postedTick;
  if (s.saving) return ENTRY.saving;
  if (s.arrangement) return ENTRY.startArrangement;
  return s.pile > 0 ? ENTRY.recordN(s.pile + 1) : ENTRY.recordIt;
}

export function pileCountText(pile: number, typing: boolean): string {
  return ENTRY.waiting(pile) + (typing ? ENTRY.plusAbove : "");
}

export function stillToCome(agreed: number, amount: number, currency: string): string {
  return agreed > 0 ? ENTRY.stillToCome(amountText(agreed - amount, currency)) : ENTRY.setTotal;
}

// The built-in category offered offline when none are loaded.
export function offlineCategory(type: TxType): { code: string; name: string } {
  return type === "income" ? { code: "sales", name: "Sales" } : { code: "operating_expense", name: "Operating expense" };
}
