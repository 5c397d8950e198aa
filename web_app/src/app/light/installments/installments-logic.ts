// The installments page's rules: summary cards, the list's filters and order,
// row and due texts, the balance message, the CSV and the bodies sent.
import { csvText } from "@web/lib/csv";
import { currencyDecimals, formatMoneyMinor, plainAmount, readTypedAmount, readTime, wordsForCode } from "@web/lib/page-helpers";
import type { Arrangement, ArrangementStatus, Direction, InstallmentPayment } from "./installment-types";
import { CARDS, CHECKS, STATUS_WORDS } from "./installments-texts";
import { collator, dateFormat } from "@ui/shared/intl-format";
import { shownAmount } from "@web/lib/page-kit/answer";
import { dayOf as storedDay, localNoonIso, utcDayOf, utcToday } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

const DAY_MS = 86_400_000;

export type StatusTab = "all" | ArrangementStatus;
export type DirectionFilter = "all" | Direction;
export type SortKey = "owed" | "due" | "newest" | "name";

export const STATUS_TABS: ReadonlyArray<{ key: StatusTab; label: string }> = [
  { key: "all", label: "All" },
  { key: "active", label: STATUS_WORDS.active },
  { key: "overdue", label: STATUS_WORDS.overdue },
  { key: "completed", label: STATUS_WORDS.completed },
  { key: "closed", label: STATUS_WORDS.closed },
];

// Amounts summed per currency, "UGX 10 + KES 5", or the money text of 0.
export function sumText(items: ReadonlyArray<{ currency: string; minor: number }>, pageCurrency: string): string {
  const sums = new Map<string, number>();
  for (const i of items) sums.set(i.currency, (sums.get(i.currency) ?? 0) + i.minor);
  const parts = [...sums].filter(([, v]) => v !== 0).map(([c, v]) => formatMoneyMinor(v, c));
  return parts.length > 0 ? parts.join(" + ") : formatMoneyMinor(0, pageCurrency);
}

export interface Cards {
  owed: { amount: string; open: string; collected: string };
  owe: { amount: string; open: string; paidOut: string };
  late: { count: number; detail: string };
  settled: { count: number; total: string };
}

export function summaryCards(list: readonly Arrangement[], pageCurrency: string): Cards {
  const side = (d: Direction) => list.filter((a) => a.direction === d && a.status !== "closed");
  const remaining = (xs: readonly Arrangement[]) => sumText(xs.map((a) => ({ currency: a.currency, minor: a.remaining_minor })), pageCurrency);
  const paid = (xs: readonly Arrangement[]) => sumText(xs.map((a) => ({ currency: a.currency, minor: a.paid_minor })), pageCurrency);
  const openCount = (xs: readonly Arrangement[]) => xs.filter((a) => a.remaining_minor > 0).length;
  const income = side("income");
  const expense = side("expense");
  const overdue = list.filter((a) => a.status === "overdue");
  return {
    owed: { amount: remaining(income), open: CARDS.open(openCount(income)), collected: CARDS.collected + paid(income) },
    owe: { amount: remaining(expense), open: CARDS.open(openCount(expense)), paidOut: CARDS.paidOut + paid(expense) },
    late: { count: overdue.length, detail: overdue.length === 0 ? CARDS.nothingLate : CARDS.pastAgreed(remaining(overdue)) },
    settled: { count: list.filter((a) => a.status === "completed").length, total: CARDS.total(list.length) },
  };
}

export function tabCounts(list: readonly Arrangement[]): Record<StatusTab, number> {
  const counts: Record<StatusTab, number> = { all: list.length, active: 0, overdue: 0, completed: 0, closed: 0 };
  for (const a of list) counts[a.status] += 1;
  return counts;
}

// "In progress · 3"; the count only when above 0.
export function tabLabel(label: string, count: number): string {
  return count > 0 ? `${label} · ${count}` : label;
}

export interface ListFilter {
  status: StatusTab;
  direction: DirectionFilter;
  search: string;
  sort: SortKey;
}

export const NO_FILTER: ListFilter = { status: "all", direction: "all", search: "", sort: "owed" };

const time = (t: string | null | undefined) => readTime(t)?.getTime() ?? 0;

function compare(sort: SortKey): (a: Arrangement, b: Arrangement) => number {
  const newest = (a: Arrangement, b: Arrangement) => time(b.created_at) - time(a.created_at);
  const owed = (a: Arrangement, b: Arrangement) => b.remaining_minor - a.remaining_minor;
  switch (sort) {
    case "owed":
      return (a, b) => owed(a, b) || newest(a, b);
    case "due":
      return (a, b) => {
        if (a.due_at && b.due_at) return time(a.due_at) - time(b.due_at) || owed(a, b);
        if (a.due_at) return -1;
        if (b.due_at) return 1;
        return owed(a, b);
      };
    case "newest":
      return newest;
    case "name":
      return (a, b) => collator("en", { sensitivity: "base" }).compare(a.counterparty_name, b.counterparty_name);
  }
}

export function visibleArrangements(list: readonly Arrangement[], f: ListFilter): Arrangement[] {
  const q = f.search.trim().toLowerCase();
  return list
    .filter((a) => f.status === "all" || a.status === f.status)
    .filter((a) => f.direction === "all" || a.direction === f.direction)
    .filter((a) => q === "" || [a.counterparty_name, a.category_code, a.note ?? ""].some((t) => t.toLowerCase().includes(q)))
    .sort(compare(f.sort));
}

// Paid share of the agreed total, whole per cent, at most 100.
export function paidPercent(paid: number, total: number): number {
  if (total <= 0) return 0;
  return Math.min(100, Math.round((paid / total) * 100));
}

export function mediumDate(t: string | Date | null | undefined): string {
  const d = t instanceof Date ? t : readTime(t);
  return d ? dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(d) : "";
}

function localMidnight(d: Date): number {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
}

// Days from today to the agreed date, counted between local midnights, so a
// date stamped at noon reads "Due today" all day and "1 day past due" the next.
export function daysUntil(due: Date, now: Date): number {
  return Math.round((localMidnight(due) - localMidnight(now)) / DAY_MS);
}

export function dueText(a: Pick<Arrangement, "due_at" | "status">, now: Date): string | null {
  const due = readTime(a.due_at);
  if (!due) return null;
  const date = mediumDate(due);
  if (a.status === "completed" || a.status === "closed") return `Target was ${date}`;
  const days = daysUntil(due, now);
  if (days < 0) return `${plural(-days, "day")} past due (${date})`;
  if (days === 0) return "Due today";
  if (days <= 7) return `Due in ${days}d (${date})`;
  return `Due ${date}`;
}

export interface RowTexts {
  side: string;
  category: string;
  left: string;
  paid: string;
  payments: string;
  percent: number;
}

export function rowTexts(a: Arrangement): RowTexts {
  const money = (m: number) => shownAmount(m, (minor) => formatMoneyMinor(minor, a.currency));
  const p = paidPercent(a.paid_minor, a.expected_total_minor);
  return {
    side: a.direction === "income" ? "Owes you" : "You owe",
    category: `· ${wordsForCode(a.category_code)}`,
    left: `${money(a.remaining_minor)} left of ${money(a.expected_total_minor)}`,
    paid: `· Paid ${money(a.paid_minor)} (${p}%)`,
    payments: a.payment_count > 0 ? `· ${plural(a.payment_count, "payment")}` : "· nothing paid yet",
    percent: p,
  };
}

export function isFinished(a: Pick<Arrangement, "status">): boolean {
  return a.status === "completed" || a.status === "closed";
}

// The WhatsApp message about an arrangement's balance.
export function balanceText(a: Arrangement, business: string): string {
  const money = (m: number) => formatMoneyMinor(m, a.currency);
  if (a.remaining_minor <= 0) {
    return `${business}: your installment account is settled in full. ${money(a.expected_total_minor)} paid over ${plural(a.payment_count, "payment")}. Thank you.`;
  }
  const owed = a.direction === "income" ? `balance outstanding ${money(a.remaining_minor)}` : `remaining balance we owe ${money(a.remaining_minor)}`;
  const due = readTime(a.due_at);
  return (
    `${business}: statement of installment account for ${a.counterparty_name}. Agreed total ${money(a.expected_total_minor)}, paid so far ${money(a.paid_minor)}, ` +
    `${owed}.${due ? ` The agreed completion date is ${mediumDate(due)}.` : ""}`
  );
}

// ---- CSV -------------------------------------------------------------------------------

export const CSV_HEADER = [
  "Counterparty", "Direction", "Status", "Category", "Currency", "Agreed Total", "Paid So Far",
  "Balance Remaining", "Payments Count", "Due Date", "Last Payment", "Note",
] as const;
export const CSV_TYPE_INSTALLMENTS = "text/csv;charset=utf-8;";

// Major units, whole when exact: 150000 UGX → "150000", 1250 KES → "12.5".
export function majorUnits(minor: number, currency: string): string {
  const text = plainAmount(minor, currency);
  return currencyDecimals(currency) > 0 ? text.replace(/\.?0+$/, "") : text;
}

export function csvRows(list: readonly Arrangement[]): string[][] {
  return list.map((a) => [
    a.counterparty_name,
    a.direction === "income" ? "Owed to you (Income)" : "You owe (Expense)",
    STATUS_WORDS[a.status],
    wordsForCode(a.category_code),
    a.currency,
    majorUnits(a.expected_total_minor, a.currency),
    majorUnits(a.paid_minor, a.currency),
    majorUnits(a.remaining_minor, a.currency),
    String(a.payment_count),
    storedDay(a.due_at),
    utcDayOf(a.last_payment_at),
    a.note ?? "",
  ]);
}

export function installmentsCsv(list: readonly Arrangement[]): string {
  return csvText(CSV_HEADER, csvRows(list), "all");
}

export function csvFileName(now: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `installments-${now.getFullYear()}-${p(now.getMonth() + 1)}-${p(now.getDate())}.csv`;
}

// ---- forms -----------------------------------------------------------------------------

// A day picked on the page, sent as that day at noon local time.
export function noonIso(day: string): string | null {
  return localNoonIso(day);
}

export function todayUtc(now: Date): string {
  return utcToday(now);
}

// A date field's text for a stored time (local calendar day).
export function dayOf(t: string | null | undefined): string {
  const d = readTime(t);
  if (!d) return "";
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}

export interface NewForm {
  direction: Direction;
  name: string;
  total: string;
  currency: string;
  category: string;
  due: string;
  classId: string;
  note: string;
  withDeposit: boolean;
  deposit: string;
  accountId: string;
  depositDay: string;
}

export function newFormCheck(f: NewForm): string | null {
  if (f.name.trim() === "") return CHECKS.noName(f.direction);
  const total = readTypedAmount(f.total, f.currency) ?? 0;
  if (total <= 0) return CHECKS.noTotal;
  if (f.category === "") return CHECKS.noCategory;
  if (f.withDeposit) {
    const deposit = readTypedAmount(f.deposit, f.currency) ?? 0;
    if (deposit <= 0) return CHECKS.noDeposit;
    if (deposit > total) return CHECKS.depositTooBig;
    if (f.accountId === "") return CHECKS.noDepositAccount;
  }
  return null;
}

export function createBody(f: NewForm) {
  const note = f.note.trim();
  return {
    direction: f.direction,
    counterparty_name: f.name.trim(),
    category_code: f.category,
    expected_total_minor: readTypedAmount(f.total, f.currency) ?? 0,
    currency: f.currency,
    due_at: noonIso(f.due),
    class_id: f.classId || null,
    note: note === "" ? null : note,
  };
}

export function depositBody(f: NewForm, now: Date) {
  const note = f.note.trim();
  return {
    amount_minor: readTypedAmount(f.deposit, f.currency) ?? 0,
    money_location_id: f.accountId,
    occurred_at: noonIso(f.depositDay) ?? now.toISOString(),
    note: note ? `Deposit — ${note}` : `First installment — ${f.name.trim()}`,
  };
}

export function createdNotice(f: NewForm, depositRecorded: boolean): string {
  const name = f.name.trim();
  if (depositRecorded) return `Created arrangement with ${name} and recorded ${formatMoneyMinor(readTypedAmount(f.deposit, f.currency) ?? 0, f.currency)}.`;
  return `Created installment arrangement with ${name} for ${formatMoneyMinor(readTypedAmount(f.total, f.currency) ?? 0, f.currency)}.`;
}

export interface EditForm {
  name: string;
  total: string;
  due: string;
  note: string;
}

export function editCheck(f: EditForm, currency: string): string | null {
  if ((readTypedAmount(f.total, currency) ?? 0) <= 0) return CHECKS.editTotal;
  if (f.name.trim() === "") return CHECKS.editName;
  return null;
}

export function editBody(f: EditForm, currency: string) {
  const note = f.note.trim();
  const due = noonIso(f.due);
  return {
    counterparty_name: f.name.trim(),
    expected_total_minor: readTypedAmount(f.total, currency) ?? 0,
    due_at: due,
    clear_due_at: due === null,
    note: note === "" ? null : note,
  };
}

export interface PayForm {
  amount: string;
  accountId: string;
  day: string;
  note: string;
}

export function payCheck(f: PayForm, currency: string): string | null {
  if ((readTypedAmount(f.amount, currency) ?? 0) <= 0) return CHECKS.payAmount;
  if (f.accountId === "") return CHECKS.payAccount;
  return null;
}

export function payBody(f: PayForm, currency: string, now: Date) {
  const note = f.note.trim();
  return {
    amount_minor: readTypedAmount(f.amount, currency) ?? 0,
    money_location_id: f.accountId,
    occurred_at: noonIso(f.day) ?? now.toISOString(),
    ...(note ? { note } : {}),
  };
}

// "Half" is offered only when more than one minor unit remains.
export function halfOf(remaining: number): number | null {
  return remaining > 1 ? Math.round(remaining / 2) : null;
}

export function countedPayments(payments: readonly InstallmentPayment[] | undefined): InstallmentPayment[] {
  return (payments ?? []).filter((p) => !p.is_nullified).sort((a, b) => time(a.occurred_at) - time(b.occurred_at));
}

// "Closed on 16 Dec 2026, 14:05 · Reason: "Settled in cash"."
export function closedText(a: Pick<Arrangement, "closed_at" | "closed_reason">): string | null {
  const d = readTime(a.closed_at);
  if (!d) return null;
  const when = dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit" }).format(d);
  const reason = (a.closed_reason ?? "").trim();
  return `Closed on ${when}${reason ? ` · Reason: "${reason}"` : ""}.`;
}

export function paymentLine(p: InstallmentPayment): string {
  const note = (p.note ?? "").trim();
  return `${mediumDate(p.occurred_at)}${note ? ` · ${note}` : ""}${p.is_nullified ? " · reversed, not counted" : ""}`;
}

// The page's currency: the business's, else the first arrangement's, else the session's, else UGX.
export function pageCurrency(business: string | null | undefined, list: readonly Arrangement[], session: string | null | undefined): string {
  return business || list[0]?.currency || session || "UGX";
}

// The waiting arrangement a queued write's path names.
export function arrangementIdOfPath(path: string): string | null {
  const m = /^\/installments\/([^/?]+)/.exec(path);
  return m ? decodeURIComponent(m[1]!) : null;
}
