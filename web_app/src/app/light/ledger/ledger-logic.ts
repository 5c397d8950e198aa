// The ledger's analysis of the latest transactions: base amounts, the period's
// figures, the feed with its running balance, postings, contacts, profit and
// loss by category and cash flow by account, and the CSV. Every sum is in the
// base currency: an entry in another currency counts at the rate recorded on
// its day, and one without a recorded rate is listed but never added in.
import { csvText } from "@web/lib/csv";
import { amountInputText, formatMoneyMinor, shortDateTime, utcDay, wordsForCode } from "@web/lib/page-helpers";
import type { LedgerLocation, LedgerTxn } from "./ledger-types";
import { plural } from "@web/lib/page-kit/count-text";

export const PAGE_SIZE = 50;
export const CONTACT_RECENT = 15;
export const CONTACT_SHOWN = 8;
export const LIST_PATH = "/transactions?limit=500";

export type PeriodKey = "7" | "30" | "90" | "365" | "all";
export const PERIODS: ReadonlyArray<{ key: PeriodKey; label: string; days: number | null }> = [
  { key: "7", label: "7 days", days: 7 },
  { key: "30", label: "30 days", days: 30 },
  { key: "90", label: "90 days", days: 90 },
  { key: "365", label: "1 year", days: 365 },
  { key: "all", label: "All time", days: null },
];

export type TabKey = "ledger" | "contacts" | "pnl" | "accounts";
export const TABS: ReadonlyArray<{ key: TabKey; label: string }> = [
  { key: "ledger", label: "Ledger" },
  { key: "contacts", label: "Contacts" },
  { key: "pnl", label: "Profit & loss" },
  { key: "accounts", label: "Accounts" },
];

export type TypeFilter = "all" | "income" | "expense";
export const TYPE_FILTERS: ReadonlyArray<{ key: TypeFilter; label: string }> = [
  { key: "all", label: "All entries" },
  { key: "income", label: "Money in" },
  { key: "expense", label: "Money out" },
];


export function baseCurrencyOf(business: unknown): string {
  const code = (business as { base_currency?: unknown } | null | undefined)?.base_currency;
  return typeof code === "string" && code.trim() !== "" ? code : "UGX";
}

// ---- one entry --------------------------------------------------------------------------

export function baseAmount(t: LedgerTxn, base: string): number | null {
  if ((t.currency ?? base) === base) return t.amount_minor;
  return typeof t.base_amount_minor === "number" ? t.base_amount_minor : null;
}

// Reversed (or deleted) entries stay in the feed but move no money.
export const isReversed = (t: LedgerTxn) => t.is_nullified === true || t.is_deleted === true;
export const isQueued = (t: LedgerTxn) => t.source_type === "pending_local";
export const isLive = (t: LedgerTxn) => !isQueued(t) && !isReversed(t);

export function entryTitle(t: LedgerTxn): string {
  const note = t.note?.trim();
  if (note) return note;
  const who = t.counterparty_name?.trim();
  if (who) return who;
  return `${wordsForCode(t.category_code)} ${wordsForCode(t.type)}`;
}

// The mark of an entry still waiting on this computer; the feed draws it apart.
export const NOT_SENT = "Not sent yet";

// By exact code; an invoice's payment and a till sale are the same sources
// under the codes the money register lists for them.
const SOURCE_MARKS: Readonly<Record<string, string>> = { invoice: "Invoice", invoice_payment: "Invoice", pos: "POS", pos_sale: "POS", sms: "SMS" };

export function sourceMark(t: LedgerTxn): string {
  if (isQueued(t)) return NOT_SENT;
  return SOURCE_MARKS[t.source_type ?? ""] ?? "Manual";
}

export function locationLabel(l: Pick<LedgerLocation, "label" | "provider_name">): string {
  return l.provider_name ? `${l.label} · ${l.provider_name}` : l.label;
}

export function locationNames(locations: readonly LedgerLocation[]): Map<string, string> {
  return new Map(locations.map((l) => [l.id, locationLabel(l)]));
}

export const receiptCount = (t: LedgerTxn) => (Array.isArray(t.receipt_attachments) ? t.receipt_attachments.length : 0);

// The money text without the code when it is the base currency.
export function moneyCell(minor: number, currency: string | null, base: string): string {
  const text = formatMoneyMinor(minor, currency ?? base);
  const code = (currency ?? base).toUpperCase();
  return code === base.toUpperCase() ? text.replace(`${code} `, "") : text;
}

const DAY = new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "short", year: "2-digit" });
export function dayText(time: string): string {
  const d = new Date(time);
  return Number.isNaN(d.getTime()) ? "" : DAY.format(d);
}

// ---- the period ---------------------------------------------------------------------------

export function inPeriod(entries: readonly LedgerTxn[], period: PeriodKey, now: Date): LedgerTxn[] {
  const days = PERIODS.find((p) => p.key === period)?.days ?? null;
  if (days === null) return [...entries];
  const from = now.getTime() - days * 86_400_000;
  return entries.filter((t) => {
    const at = Date.parse(t.occurred_at);
    return !Number.isNaN(at) && at >= from;
  });
}

export interface Figures {
  income: number;
  expense: number;
  net: number;
  margin: number;
  incomeCount: number;
  expenseCount: number;
}

export function marginOf(income: number, net: number): number {
  return income > 0 ? Math.round((net / income) * 100) : 0;
}

export function figures(entries: readonly LedgerTxn[], base: string): Figures {
  let income = 0;
  let expense = 0;
  let incomeCount = 0;
  let expenseCount = 0;
  for (const t of entries) {
    if (isReversed(t)) continue;
    const b = baseAmount(t, base);
    if (t.type === "income") {
      incomeCount += 1;
      income += b ?? 0;
    } else {
      expenseCount += 1;
      expense += b ?? 0;
    }
  }
  const net = income - expense;
  return { income, expense, net, margin: marginOf(income, net), incomeCount, expenseCount };
}

export const signed = (minor: number, currency: string) => `${minor >= 0 ? "+" : "−"}${formatMoneyMinor(Math.abs(minor), currency)}`;

export function netCardNote(f: Figures): string {
  return f.income > 0 ? `Margin ${f.margin}%` : "No money in yet";
}

export function fxNote(entries: readonly LedgerTxn[], base: string): string | null {
  const others: string[] = [];
  let noRate = 0;
  for (const t of entries) {
    const code = t.currency ?? base;
    if (code === base) continue;
    if (!others.includes(code)) others.push(code);
    if (baseAmount(t, base) === null) noRate += 1;
  }
  if (others.length === 0) return null;
  let text = `Totals and the running balance are in ${base}. ${others.join(", ")} entries count at the rate recorded on their day`;
  if (noRate > 0) text += `; ${noRate} with no recorded rate are listed but not added in`;
  return `${text}.`;
}

// ---- the feed -----------------------------------------------------------------------------

export function matchesSearch(t: LedgerTxn, q: string): boolean {
  const s = q.trim().toLowerCase();
  if (!s) return true;
  return [entryTitle(t), t.counterparty_name ?? "", wordsForCode(t.category_code)].some((x) => x.toLowerCase().includes(s));
}

export interface FeedFilter {
  type: TypeFilter;
  account: string | null;
  search: string;
}

export function filterFeed(entries: readonly LedgerTxn[], f: FeedFilter): LedgerTxn[] {
  return entries.filter(
    (t) => (f.type === "all" || t.type === f.type) && (f.account === null || t.money_location_id === f.account) && matchesSearch(t, f.search),
  );
}

export interface FeedRow {
  t: LedgerTxn;
  base: number | null;
  balance: number;
}

// Oldest first for the running sum, shown newest first.
export function feedRows(entries: readonly LedgerTxn[], base: string): FeedRow[] {
  const sorted = [...entries].sort((a, b) => Date.parse(a.occurred_at) - Date.parse(b.occurred_at));
  let balance = 0;
  const rows = sorted.map((t) => {
    const b = baseAmount(t, base);
    if (b !== null && !isReversed(t)) balance += t.type === "income" ? b : -b;
    return { t, base: b, balance };
  });
  return rows.reverse();
}

export function pageCount(n: number): number {
  return Math.max(1, Math.ceil(n / PAGE_SIZE));
}

export function pageOf<T>(rows: readonly T[], page: number): T[] {
  return rows.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE);
}

export function rangeText(page: number, n: number): string {
  if (n === 0) return "0 of 0";
  const first = (page - 1) * PAGE_SIZE + 1;
  const last = Math.min(n, page * PAGE_SIZE);
  return `${first}–${last} of ${n}`;
}

export function countLine(n: number): string {
  return `${plural(n, "entry", "entries")} · click a line to see its posting`;
}

export function emptyFeedText(search: string): string {
  return search.trim() ? `Nothing matches "${search.trim()}".` : "Nothing recorded in this period.";
}

// The status marks under an entry's title.
export function entryMarks(t: LedgerTxn): string[] {
  const marks = [sourceMark(t)];
  if (t.review_status === "pending") marks.push("Waiting for review");
  if (t.is_reconciled) marks.push("Reconciled");
  if (receiptCount(t) > 0) marks.push("· receipt attached");
  return marks;
}

export interface PostingLine {
  account: string;
  debit: string;
  credit: string;
}

// Money in debits the money location and credits the category; money out the reverse.
export function posting(t: LedgerTxn, names: ReadonlyMap<string, string>, base: string): PostingLine[] {
  const amount = formatMoneyMinor(t.amount_minor, t.currency ?? base);
  const location = (t.money_location_id && names.get(t.money_location_id)) || t.money_location_id || "—";
  const category = wordsForCode(t.category_code) || "—";
  const [debit, credit] = t.type === "income" ? [location, category] : [category, location];
  return [
    { account: debit, debit: amount, credit: "" },
    { account: credit, debit: "", credit: amount },
  ];
}

export function detailFacts(t: LedgerTxn, base: string): Array<[string, string]> {
  const facts: Array<[string, string]> = [
    ["Note", t.note?.trim() || "—"],
    ["Who", t.counterparty_name?.trim() || "—"],
    ["Recorded", shortDateTime(t.created_at || t.occurred_at)],
    ["Source", isQueued(t) ? "This device — not sent yet" : wordsForCode(t.source_type) || "—"],
    ["Review", `${wordsForCode(t.review_status) || "—"}${t.is_reconciled ? " · reconciled" : ""}`],
    ["Evidence", receiptCount(t) > 0 ? plural(receiptCount(t), "receipt") : "None attached"],
  ];
  if ((t.currency ?? base) !== base) {
    const b = baseAmount(t, base);
    facts.push([`In ${base}`, b === null ? "No recorded rate" : formatMoneyMinor(b, base)]);
  }
  if (isReversed(t)) facts.push(["Nullified", t.nullify_reason?.trim() || "Yes"]);
  return facts;
}

export const entryPath = (id: string) => `/light/transactions/${encodeURIComponent(id)}`;
export const shortRef = (id: string) => id.slice(0, 8);

export interface RowActions {
  go: (path: string) => void;
  toggle: () => void;
  copy: (text: string) => void;
}

export type MenuLine = { kind: "item"; label: string; onSelect: () => void; danger?: boolean } | { kind: "separator" };

export function rowMenu(t: LedgerTxn, open: boolean, a: RowActions): MenuLine[] {
  const item = (label: string, onSelect: () => void, danger = false): MenuLine => ({ kind: "item", label, onSelect, danger });
  const out: MenuLine[] = [];
  if (!isQueued(t)) out.push(item("Open entry", () => a.go(entryPath(t.id))));
  out.push(item(open ? "Hide details" : "Show details", a.toggle));
  if (isLive(t)) {
    out.push(
      { kind: "separator" },
      item("Edit…", () => a.go(`${entryPath(t.id)}?do=edit`)),
      item("Reverse…", () => a.go(`${entryPath(t.id)}?do=reverse`)),
      item("Delete…", () => a.go(`${entryPath(t.id)}?do=delete`), true),
    );
  }
  out.push(
    { kind: "separator" },
    item("Copy amount", () => a.copy(formatMoneyMinor(t.amount_minor, t.currency))),
    item("Copy reference", () => a.copy(shortRef(t.id))),
  );
  return out;
}

export interface Totals {
  inMinor: number;
  outMinor: number;
  net: number;
}

export function feedTotals(entries: readonly LedgerTxn[], base: string): Totals {
  const f = figures(entries, base);
  return { inMinor: f.income, outMinor: f.expense, net: f.net };
}

// ---- contacts -----------------------------------------------------------------------------

export type ContactKind = "customer" | "supplier" | "mixed";

export interface Contact {
  name: string;
  currency: string;
  kind: ContactKind;
  count: number;
  totalIn: number;
  totalOut: number;
  activeMonths: number;
  lastActivity: string;
  confirmed: number;
  pending: number;
  withReceipt: number;
  recent: LedgerTxn[];
}

export function contactName(t: LedgerTxn): string {
  return t.counterparty_name?.trim() || "(Unknown)";
}

export function kindOf(totalIn: number, totalOut: number): ContactKind {
  if (totalIn > 0 && totalOut > 0) return "mixed";
  return totalIn >= totalOut ? "customer" : "supplier";
}

// Totals are base amounts (so a person paid in two currencies adds up);
// reversed entries and entries without a rate are not added in.
export function buildContacts(entries: readonly LedgerTxn[], base: string): Contact[] {
  const groups = new Map<string, LedgerTxn[]>();
  for (const t of entries) {
    const key = contactName(t);
    const g = groups.get(key);
    if (g) g.push(t);
    else groups.set(key, [t]);
  }
  const out: Contact[] = [];
  for (const [name, list] of groups) {
    let totalIn = 0;
    let totalOut = 0;
    for (const t of list) {
      if (isReversed(t)) continue;
      const b = baseAmount(t, base) ?? 0;
      if (t.type === "income") totalIn += b;
      else totalOut += b;
    }
    const newest = [...list].sort((a, b) => Date.parse(b.occurred_at) - Date.parse(a.occurred_at));
    out.push({
      name,
      currency: base,
      kind: kindOf(totalIn, totalOut),
      count: list.length,
      totalIn,
      totalOut,
      activeMonths: new Set(list.map((t) => t.occurred_at.slice(0, 7))).size,
      lastActivity: newest[0]?.occurred_at ?? "",
      confirmed: list.filter((t) => t.review_status === "confirmed").length,
      pending: list.filter((t) => t.review_status !== "confirmed").length,
      withReceipt: list.filter((t) => receiptCount(t) > 0).length,
      recent: newest.slice(0, CONTACT_RECENT),
    });
  }
  return out;
}

export type ContactFilter = "all" | "customers" | "suppliers";
export const CONTACT_FILTERS: ReadonlyArray<{ key: ContactFilter; label: string }> = [
  { key: "all", label: "All" },
  { key: "customers", label: "Customers" },
  { key: "suppliers", label: "Suppliers" },
];

export type ContactSort = "volume" | "count" | "recent" | "name";
export const CONTACT_SORTS: ReadonlyArray<{ key: ContactSort; label: string }> = [
  { key: "volume", label: "Sort: Volume" },
  { key: "count", label: "Sort: Transactions" },
  { key: "recent", label: "Sort: Most recent" },
  { key: "name", label: "Sort: Name A–Z" },
];

export function showContacts(all: readonly Contact[], filter: ContactFilter, sort: ContactSort, search: string): Contact[] {
  const s = search.trim().toLowerCase();
  const list = all.filter(
    (c) =>
      (filter === "all" || (filter === "customers" ? c.kind !== "supplier" : c.kind !== "customer")) && (!s || c.name.toLowerCase().includes(s)),
  );
  const by: Record<ContactSort, (a: Contact, b: Contact) => number> = {
    volume: (a, b) => b.totalIn + b.totalOut - (a.totalIn + a.totalOut),
    count: (a, b) => b.count - a.count,
    recent: (a, b) => Date.parse(b.lastActivity) - Date.parse(a.lastActivity),
    name: (a, b) => a.name.localeCompare(b.name),
  };
  return list.sort(by[sort]);
}

export interface ContactSummary {
  customers: number;
  suppliers: number;
  mixed: number;
  totalIn: number;
  totalOut: number;
}

export function contactSummary(all: readonly Contact[]): ContactSummary {
  const s: ContactSummary = { customers: 0, suppliers: 0, mixed: 0, totalIn: 0, totalOut: 0 };
  for (const c of all) {
    if (c.kind === "customer") s.customers += 1;
    else if (c.kind === "supplier") s.suppliers += 1;
    else s.mixed += 1;
    s.totalIn += c.totalIn;
    s.totalOut += c.totalOut;
  }
  return s;
}

export const percentOf = (part: number, whole: number) => (whole > 0 ? Math.round((part / whole) * 100) : 0);
export const kindWords: Record<ContactKind, string> = { customer: "Customer", supplier: "Supplier", mixed: "Mixed" };

export function contactLine(c: Contact): string {
  return `${plural(c.count, "transaction")} · ${plural(c.activeMonths, "active month")}`;
}

export function emptyContactsText(search: string): string {
  return search.trim() ? `No contacts matching "${search.trim()}".` : "No contacts for this period.";
}

// ---- profit and loss ----------------------------------------------------------------------

export interface CategoryLine {
  code: string;
  direction: "income" | "expense";
  total: number;
  count: number;
  currency: string;
}

// Per category, in the base currency; reversed entries are left out.
export function categoryLines(entries: readonly LedgerTxn[], base: string): CategoryLine[] {
  const lines = new Map<string, CategoryLine>();
  for (const t of entries) {
    if (isReversed(t)) continue;
    const code = t.category_code ?? "";
    const line = lines.get(code) ?? { code, direction: t.type, total: 0, count: 0, currency: base };
    line.total += baseAmount(t, base) ?? 0;
    line.count += 1;
    lines.set(code, line);
  }
  return [...lines.values()].sort((a, b) => b.total - a.total);
}

export function barPercent(total: number, largest: number): number {
  return largest > 0 ? Math.min(100, Math.round((total / largest) * 100)) : 0;
}

export interface Split {
  income: number;
  expense: number;
}

export function incomeExpenseSplit(income: number, expense: number): Split {
  const sum = income + expense;
  if (sum <= 0) return { income: 0, expense: 0 };
  const p = Math.round((income / sum) * 100);
  return { income: p, expense: 100 - p };
}

export const txnCount = (n: number) => plural(n, "txn");

// ---- accounts -----------------------------------------------------------------------------

export interface AccountFlow {
  id: string;
  label: string;
  type: string;
  currency: string;
  balance: number | null;
  inMinor: number;
  outMinor: number;
  count: number;
  // base amounts, for the order
  weight: number;
}

// Amounts in the account's own currency; an entry in another currency is
// counted but not added (its amount is not in the account's units).
export function accountFlows(entries: readonly LedgerTxn[], locations: readonly LedgerLocation[], base: string): AccountFlow[] {
  const flows = new Map<string, AccountFlow>();
  for (const t of entries) {
    const id = t.money_location_id;
    if (!id) continue;
    let f = flows.get(id);
    if (!f) {
      const l = locations.find((x) => x.id === id);
      f = {
        id,
        label: l ? locationLabel(l) : id,
        type: l?.type ?? "",
        currency: l?.currency ?? t.currency ?? base,
        balance: typeof l?.balance_minor === "number" ? l.balance_minor : null,
        inMinor: 0,
        outMinor: 0,
        count: 0,
        weight: 0,
      };
      flows.set(id, f);
    }
    f.count += 1;
    if (isReversed(t)) continue;
    if ((t.currency ?? base) === f.currency) {
      if (t.type === "income") f.inMinor += t.amount_minor;
      else f.outMinor += t.amount_minor;
    }
    f.weight += baseAmount(t, base) ?? 0;
  }
  return [...flows.values()].sort((a, b) => b.weight - a.weight);
}

export function inShare(inMinor: number, outMinor: number): number {
  const sum = inMinor + outMinor;
  return sum > 0 ? Math.round((inMinor / sum) * 100) : 50;
}

// ---- CSV ----------------------------------------------------------------------------------

export const CSV_HEADER = ["Date", "Description", "Source", "Type", "Category", "Location", "Amount", "Currency", "Review", "Receipt"];

export function csvRow(t: LedgerTxn, names: ReadonlyMap<string, string>, base: string): string[] {
  const currency = t.currency ?? base;
  return [
    Number.isNaN(Date.parse(t.occurred_at)) ? "" : utcDay(new Date(t.occurred_at)),
    entryTitle(t),
    t.source_type ?? "",
    t.type,
    wordsForCode(t.category_code),
    (t.money_location_id && names.get(t.money_location_id)) || t.money_location_id || "",
    `${t.type === "income" ? "+" : "-"}${amountInputText(Math.abs(t.amount_minor), currency)}`,
    currency,
    t.review_status ?? "",
    receiptCount(t) > 0 ? "Yes" : "No",
  ];
}

// Every field in double quotes.
export function ledgerCsv(entries: readonly LedgerTxn[], names: ReadonlyMap<string, string>, base: string): string {
  return csvText(CSV_HEADER, entries.map((t) => csvRow(t, names, base)), "all");
}

export const csvFileName = (now: Date) => `ledger_${utcDay(now)}.csv`;
export const CSV_MEDIA_TYPE = "text/csv";
