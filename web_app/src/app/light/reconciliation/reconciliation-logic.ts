// The reconciliation page's rules: texts, the order of the accounts, the
// session's figures and the bodies it sends. Amounts typed here are plain
// decimal numbers ("1,500" reads 0); an empty field counts 0.
import { formatMoneyMinor, readTypedAmount, relativeTimeText, utcDay, wordsForCode } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import type { ReconLocation, RecentRecord, Session, SessionTransaction, Workspace, WorkspaceSummary } from "./reconciliation-types";
import { record, whole } from "@web/lib/page-kit/answer";
import { calendarDay } from "@web/lib/page-kit/days";

export const WORKSPACE_PATH = "/reconciliation/workspace";
export const SESSIONS_PATH = "/reconciliation/sessions";
export const defaultsPath = (locationId: string) => `/reconciliation/sessions/defaults?money_location_id=${encodeURIComponent(locationId)}`;

export const TEXTS = {
  heading: "Reconcile",
  agree: "Agree",
  needYou: "Need you",
  neverChecked: "Never checked",
  loading: "Loading your accounts…",
  noAccountsTitle: "No accounts yet",
  noAccountsDetail: "Reconciling compares an account against its statement. Add a till, a bank account or a mobile money line first.",
  showChecked: "What has been checked",
  hideChecked: "Hide what has been checked",
  nothingChecked: "Nothing has been checked yet.",
  reconcile: "Reconcile",
  justLog: "Just log it",
  yourBooks: "your books",
  // log dialog
  statementBalance: (cur: string) => `Statement balance (${cur})`,
  asAt: "As at",
  noteOptional: "Note (optional)",
  cancel: "Cancel",
  recordIt: "Record it",
  saving: "Saving…",
  didNotSave: "That did not save.",
  recorded: (label: string) => `Recorded what the statement said for ${label}.`,
  // reconcile view
  reconciling: (label: string) => `Reconciling ${label}`,
  backToAccounts: "Back to accounts",
  startTitle: "Reconcile",
  startSubtitle: "Match an account against its bank statement",
  startIntro: "Pick the account, enter the statement's ending balance, then check off each transaction that appears on the statement until the difference is zero.",
  account: "Account",
  statementDate: "Statement date",
  beginningBalance: "Beginning balance",
  fromLastStatement: "(from your last reconciled statement)",
  endingBalance: "Ending balance (from the bank statement)",
  serviceCharges: "Bank service charges (optional)",
  interestEarned: "Interest earned (optional)",
  inProgress: "A reconcile session for this account is already in progress.",
  resume: "Resume session",
  couldNotResume: "Could not resume the session.",
  start: "Start reconciling",
  starting: "Starting…",
  couldNotStart: "Could not start the session.",
  past: "Past reconciliations",
  sessionTitle: (label: string) => `Reconciling · ${label}`,
  sessionSubtitle: "Check every transaction that appears on the statement",
  cancelSession: "Cancel session",
  couldNotCancel: "Could not cancel the session.",
  payments: (n: number) => `Checks & payments (${n})`,
  deposits: (n: number) => `Deposits & other credits (${n})`,
  noPayments: "No unreconciled payments.",
  noDeposits: "No unreconciled deposits.",
  couldNotTick: "Could not update the checkmark.",
  beginning: "Beginning",
  endingStatement: "Ending (statement)",
  cleared: "Cleared balance",
  difference: "Difference",
  finish: "Finish reconcile",
  finishing: "Finishing…",
  finishTip: "The difference must be 0 to finish",
  atZero: "Difference is zero — you can finish. Checked transactions get a permanent ✓ in the ledger.",
  notZero: "A non-zero difference means a transaction is missing from VEK, was never actually paid, or a service charge / interest amount needs adjusting.",
  editEnding: "Edit ending balance",
  endingPrompt: "Ending balance from the bank statement:",
  couldNotFigures: "Could not update the figures.",
  doneMark: "✓",
  doneTitle: "Account reconciled",
  doneDetail: "Every matched transaction now carries a permanent reconciled checkmark in the ledger.",
  another: "Reconcile another account",
  isReconciled: (label: string) => `${label} is reconciled.`,
  couldNotComplete: "Could not complete the session.",
} as const;

// The summary when the answer carries its counts, else none (the page's plain subtitle).
export function readSummary(workspace: Pick<Workspace, "summary"> | null): WorkspaceSummary | null {
  const s = record(record(workspace).summary);
  return whole(s.attention_count) !== null && whole(s.total_locations) !== null ? (s as WorkspaceSummary) : null;
}

export function subtitleText(summary: WorkspaceSummary | null): string {
  if (!summary) return "Does what the bank says match what your books say.";
  if (summary.attention_count > 0) return `${summary.attention_count} of ${summary.total_locations} need looking at.`;
  return `All ${summary.total_locations} accounts agree with their statements.`;
}

const isOut = (l: ReconLocation) => l.latest_difference_minor !== null && l.latest_difference_minor !== 0;

// Accounts that are out come first, then by label.
export function sortLocations(list: readonly ReconLocation[]): ReconLocation[] {
  return [...list].sort((a, b) => Number(isOut(b)) - Number(isOut(a)) || a.money_location_label.localeCompare(b.money_location_label));
}

export function outByText(differenceMinor: number, currency: string, lower = false): string {
  return `${lower ? "out by" : "Out by"} ${formatMoneyMinor(Math.abs(differenceMinor), currency)}`;
}

export function statusText(l: ReconLocation, now: Date = new Date()): string {
  let status: string;
  if (l.latest_status === "reconciled" && l.latest_difference_minor === 0) status = "Agrees with the statement";
  else if (isOut(l)) status = outByText(l.latest_difference_minor as number, l.currency);
  else if (l.reconciliation_count === 0) status = "Never checked";
  else status = wordsForCode(l.latest_status || "not_started");
  return l.last_reconciled_at ? `${status} · last checked ${relativeTimeText(l.last_reconciled_at, now)}` : status;
}

export const typeWords = (type: string) => wordsForCode(type);
export const isOutOfStep = isOut;

export function statementText(l: ReconLocation): string {
  return l.latest_statement_balance_minor === null ? TEXTS.yourBooks : `statement ${formatMoneyMinor(l.latest_statement_balance_minor, l.currency)}`;
}

export function recentTexts(r: RecentRecord, now: Date = new Date()): [string, string] {
  return [`${r.money_location_label} · ${relativeTimeText(r.created_at, now)}`, r.difference_minor === 0 ? "agreed" : outByText(r.difference_minor, r.currency, true)];
}

// ---- the log dialog ------------------------------------------------------------

export const logQuestion = (liveMinor: number, currency: string) =>
  `What does the statement say the balance is? Your books say ${formatMoneyMinor(liveMinor, currency)}.`;

// Shown once something is typed; the difference is against the books.
export function logDifferenceText(typed: string, liveMinor: number, currency: string): string | null {
  if (typed.trim() === "") return null;
  if (amountUnread(typed, currency)) return AMOUNT_NOT_READ;
  const diff = (readTypedAmount(typed, currency) ?? 0) - liveMinor;
  return `That is a difference of ${formatMoneyMinor(Math.abs(diff), currency)}. Recording it does not change your books — it writes down what the statement said.`;
}

export const todayUtc = (now: Date = new Date()) => utcDay(now);
export const statementTime = (day: string) => `${day}T23:59:59`;

export function recordBody(locationId: string, typed: string, currency: string, day: string, note: string) {
  return {
    money_location_id: locationId,
    statement_ending_balance_minor: readTypedAmount(typed, currency) ?? 0,
    statement_ended_at: statementTime(day),
    note: note.trim() === "" ? null : note.trim(),
  };
}

// ---- the start form ------------------------------------------------------------

export interface StartFields {
  day: string;
  beginning: string;
  ending: string;
  charge: string;
  interest: string;
}

export function startBody(locationId: string, f: StartFields, currency: string) {
  return {
    money_location_id: locationId,
    statement_date: statementTime(f.day),
    beginning_balance_minor: readTypedAmount(f.beginning, currency) ?? 0,
    ending_balance_minor: readTypedAmount(f.ending, currency) ?? 0,
    service_charge_minor: readTypedAmount(f.charge, currency) ?? 0,
    interest_earned_minor: readTypedAmount(f.interest, currency) ?? 0,
  };
}

// A statement figure that does not read as an amount: nothing is started.
export const startUnread = (f: Omit<StartFields, "day">, currency: string) => [f.beginning, f.ending, f.charge, f.interest].some((t) => amountUnread(t, currency));

export function canStart(o: { busy: boolean; hasAccount: boolean; ending: string; inProgress: boolean; unread?: boolean }): boolean {
  return !o.busy && o.hasAccount && o.ending.trim() !== "" && !o.inProgress && !o.unread;
}

export const beginningLabel = (source: string | null | undefined) =>
  source === "previous_statement" ? `${TEXTS.beginningBalance} ${TEXTS.fromLastStatement}` : TEXTS.beginningBalance;

export const accountOption = (label: string, currency: string) => `${label} (${currency})`;

export const statementDay = (time: string) => calendarDay(time);

export const pastStatementText = (time: string) => `Statement ${statementDay(time)}`;

export const statusWords = (status: string) => wordsForCode(status);

// ---- the session ---------------------------------------------------------------

export function sessionCurrency(session: Pick<Session, "currency"> | null, accountCurrency: string | null | undefined): string {
  return session?.currency || accountCurrency || "USD";
}

// "−" (minus sign) before a negative figure.
export function figureText(minor: number, currency: string): string {
  return minor < 0 ? `−${formatMoneyMinor(-minor, currency)}` : formatMoneyMinor(minor, currency);
}

export function splitTransactions(list: readonly SessionTransaction[]): { payments: SessionTransaction[]; deposits: SessionTransaction[] } {
  return { payments: list.filter((t) => t.type !== "income"), deposits: list.filter((t) => t.type === "income") };
}

export function transactionTitle(t: SessionTransaction): string {
  return t.counterparty_name || t.note || wordsForCode(t.category_code);
}

export const sessionLine = (s: Session) => `Statement date ${statementDay(s.statement_date)} · ${s.checked_count} checked`;

export const canFinish = (s: Session) => s.difference_minor === 0;

// The tick shows at once; the server's answer then replaces the whole session.
export function withTick(s: Session, id: string, checked: boolean): Session {
  const rest = s.checked_transaction_ids.filter((x) => x !== id);
  const ids = checked ? [...rest, id] : rest;
  return { ...s, checked_transaction_ids: ids, checked_count: ids.length };
}

// The prompt's answer: null (nothing changes) when cancelled, empty or not an amount.
export function promptedEnding(answer: string | null, currency: string): number | null {
  if (answer === null || answer.trim() === "" || amountUnread(answer, currency)) return null;
  return readTypedAmount(answer, currency) ?? 0;
}
