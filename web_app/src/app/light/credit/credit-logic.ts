// The credit book's rules: the summary and age brackets, the list's tabs,
// search and sorts, the texts of rows and the expanded customer, reminders,
// the entry dialog's amount reading and bodies, and the CSV.
import { currencyDecimals, formatMoneyMinor, readTypedAmount, readTime } from "@web/lib/page-helpers";
import type { CreditAccount, CreditEntry, EntryType } from "./credit-types";
import { shownAmount } from "@web/lib/page-kit/answer";
import { plural } from "@web/lib/page-kit/count-text";

const DAY_MS = 86_400_000;

// An amount the answer lacks shows as "—".
export const money = (minor: number, currency: string) => shownAmount(minor, (m) => formatMoneyMinor(m, currency));

// ---- the summary ----------------------------------------------------------------------------

export const isOwing = (a: CreditAccount) => a.balance_minor > 0;
export const isOver30 = (a: CreditAccount) => isOwing(a) && a.days_outstanding >= 30;
export const isSettled = (a: CreditAccount) => a.balance_minor === 0 && (a.entry_count > 0 || a.total_paid_minor > 0);

// The page's currency: the first account's, else the business's, else UGX.
export function pageCurrency(accounts: readonly CreditAccount[], base: string | null | undefined): string {
  return accounts[0]?.currency || base || "UGX";
}

// Amounts summed per currency, shown joined by " + " (0 in the page currency when none).
export function sumText(accounts: readonly CreditAccount[], amount: (a: CreditAccount) => number, currency: string): string {
  const sums = new Map<string, number>();
  for (const a of accounts) sums.set(a.currency, (sums.get(a.currency) ?? 0) + amount(a));
  if (sums.size === 0) return money(0, currency);
  return [...sums].map(([cur, minor]) => money(minor, cur)).join(" + ");
}

export interface Card {
  key: Tab;
  title: string;
  value: string;
  detail: string;
}

export function summaryCards(accounts: readonly CreditAccount[], currency: string): Card[] {
  const owing = accounts.filter(isOwing);
  const over30 = accounts.filter(isOver30);
  const over = accounts.filter((a) => a.is_over_limit);
  const settled = accounts.filter(isSettled).length;
  const balance = (a: CreditAccount) => a.balance_minor;
  return [
    { key: "owing", title: "Total owed", value: sumText(owing, balance, currency), detail: `${plural(owing.length, "customer")} owing` },
    { key: "over30", title: "Over 30 days", value: sumText(over30, balance, currency), detail: over30.length > 0 ? `${plural(over30.length, "account")} overdue` : "No debt past 30 days" },
    {
      key: "limit",
      title: "Over credit limit",
      value: over.length > 0 ? sumText(over, balance, currency) : "None",
      detail: over.length > 0 ? `${over.length} over limit — tap to view` : "All within limit",
    },
    { key: "settled", title: "Collected on book", value: sumText(accounts, (a) => a.total_paid_minor, currency), detail: plural(settled, "settled account") },
  ];
}

export type Bucket = "fresh" | "soon" | "overdue" | "risk";

export const BUCKETS: ReadonlyArray<{ key: Bucket; label: string; tag: string }> = [
  { key: "fresh", label: "0–7 days", tag: "Fresh" },
  { key: "soon", label: "8–30 days", tag: "Due soon" },
  { key: "overdue", label: "31–60 days", tag: "Overdue" },
  { key: "risk", label: "60+ days", tag: "At risk" },
];

export function bucketOf(days: number): Bucket {
  if (days <= 7) return "fresh";
  if (days <= 30) return "soon";
  if (days <= 60) return "overdue";
  return "risk";
}

export interface BucketFigure {
  key: Bucket;
  label: string;
  tag: string;
  total: string;
  count: string;
}

export function bucketFigures(accounts: readonly CreditAccount[], currency: string): BucketFigure[] {
  const owing = accounts.filter(isOwing);
  return BUCKETS.map((b) => {
    const inside = owing.filter((a) => bucketOf(a.days_outstanding) === b.key);
    return { ...b, total: sumText(inside, (a) => a.balance_minor, currency), count: plural(inside.length, "customer") };
  });
}

// ---- the list -------------------------------------------------------------------------------

export type Tab = "owing" | "over30" | "limit" | "settled" | "all";

const TAB_NAMES: ReadonlyArray<[Tab, string, (a: CreditAccount) => boolean]> = [
  ["owing", "Owing", isOwing],
  ["over30", "Over 30d", isOver30],
  ["limit", "Over limit", (a) => a.is_over_limit],
  ["settled", "Settled", isSettled],
  ["all", "All", () => true],
];

export function tabsWithCounts(accounts: readonly CreditAccount[]): Array<{ key: Tab; label: string }> {
  return TAB_NAMES.map(([key, name, test]) => ({ key, label: `${name} (${accounts.filter(test).length})` }));
}

const inTab = (a: CreditAccount, tab: Tab) => TAB_NAMES.find(([k]) => k === tab)![2](a);

export function matchesSearch(a: CreditAccount, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (q === "") return true;
  return [a.customer_name, a.phone, a.email, a.notes].some((f) => (f ?? "").toLowerCase().includes(q));
}

export type Sort = "owed" | "oldest" | "recent" | "name";

export const SORTS: ReadonlyArray<{ key: Sort; label: string }> = [
  { key: "owed", label: "Sort: Most owed" },
  { key: "oldest", label: "Sort: Oldest debt" },
  { key: "recent", label: "Sort: Recent activity" },
  { key: "name", label: "Sort: Name (A–Z)" },
];

const byName = (a: CreditAccount, b: CreditAccount) => a.customer_name.localeCompare(b.customer_name);
const timeOf = (t: string | null) => readTime(t)?.getTime() ?? 0;

const COMPARE: Record<Sort, (a: CreditAccount, b: CreditAccount) => number> = {
  owed: (a, b) => b.balance_minor - a.balance_minor || byName(a, b),
  oldest: (a, b) => {
    const age = (x: CreditAccount) => (x.balance_minor > 0 ? x.days_outstanding : -1);
    return age(b) - age(a) || b.balance_minor - a.balance_minor;
  },
  recent: (a, b) => timeOf(b.last_activity_at) - timeOf(a.last_activity_at) || b.balance_minor - a.balance_minor,
  name: byName,
};

export interface ListView {
  tab: Tab;
  bucket: Bucket | null;
  search: string;
  sort: Sort;
}

export function listed(accounts: readonly CreditAccount[], v: ListView): CreditAccount[] {
  return accounts
    .filter((a) => inTab(a, v.tab) && (v.bucket === null || (isOwing(a) && bucketOf(a.days_outstanding) === v.bucket)) && matchesSearch(a, v.search))
    .sort(COMPARE[v.sort]);
}

export { letterInitials as initials } from "@web/lib/page-kit/name-initials";

export function ageMark(a: CreditAccount): { text: string; tone: "danger" | "warn" | "muted" } | null {
  if (!isOwing(a)) return null;
  const d = a.days_outstanding;
  if (d >= 60) return { text: `${d}d overdue`, tone: "danger" };
  if (d >= 30) return { text: `${d}d overdue`, tone: "warn" };
  if (d >= 8) return { text: `${d}d open`, tone: "muted" };
  return null;
}

export function limitText(a: CreditAccount): string | null {
  const limit = a.credit_limit_minor;
  if (limit === null || limit <= 0) return null;
  const p = Math.min(100, Math.round((a.balance_minor / limit) * 100));
  return `Limit: ${money(limit, a.currency)} (${p}%)`;
}

export function agoText(time: string | null | undefined, now: Date): string {
  const t = readTime(time);
  if (!t) return "";
  const days = Math.max(0, Math.floor((now.getTime() - t.getTime()) / DAY_MS));
  if (days === 0) return "today";
  if (days === 1) return "yesterday";
  if (days < 30) return `${days}d ago`;
  const months = Math.floor(days / 30);
  return months === 1 ? "1 mo ago" : `${months} mo ago`;
}

export function rowFacts(a: CreditAccount, now: Date): string[] {
  const out: string[] = [];
  if (a.phone) out.push(a.phone);
  const limit = limitText(a);
  if (limit) out.push(limit);
  if (a.total_credit_minor > 0) out.push(`Taken: ${money(a.total_credit_minor, a.currency)} · Paid: ${money(a.total_paid_minor, a.currency)}`);
  if (a.last_payment_at) out.push(`Last paid ${agoText(a.last_payment_at, now)}`);
  else if (a.last_activity_at) out.push(`Updated ${agoText(a.last_activity_at, now)}`);
  return out;
}

export const entriesText = (n: number) => (n === 1 ? "1 entry" : `${n} entries`);

export function emptyTexts(searching: boolean, tab: Tab, hasAccounts: boolean): { title: string; detail: string } {
  const title = searching ? "No customers match your search" : tab === "owing" ? "No customers currently owe you on the credit book" : "No customers in this view";
  const detail =
    tab === "owing" && hasAccounts
      ? "Switch to 'All' to view settled customers, or click 'Give credit' to record a new credit entry."
      : "Record when a customer takes goods on credit or pays down their balance.";
  return { title, detail };
}

// ---- entries ------------------------------------------------------------------------------

const INCREASE_MARK = /^\[\+\]\s*/;

export function entryKind(e: Pick<CreditEntry, "entry_type" | "balance_delta_minor" | "description">): { label: string; sign: "+" | "−" } {
  if (e.entry_type === "credit") return { label: "Credit taken", sign: "+" };
  if (e.entry_type === "payment") return { label: "Payment", sign: "−" };
  if (e.balance_delta_minor > 0 || INCREASE_MARK.test(e.description ?? "")) return { label: "Adjustment (+)", sign: "+" };
  return { label: "Write-off / Adj", sign: "−" };
}

// An edited adjustment starts in the direction it was recorded with; the mark
// only decides for an entry that moved nothing.
export function startsAsIncrease(e: Pick<CreditEntry, "entry_type" | "balance_delta_minor" | "description">): boolean {
  if (e.entry_type !== "adjustment") return false;
  if (e.balance_delta_minor !== 0) return e.balance_delta_minor > 0;
  return INCREASE_MARK.test(e.description ?? "");
}

export const shownDescription = (d: string | null | undefined) => (d ?? "").replace(INCREASE_MARK, "");

// The amount as typed, by the one amount reader; empty or unreadable counts 0.
export function readEntryAmount(text: string, currency: string): number {
  return readTypedAmount(text, currency) ?? 0;
}

export const halfOf = (balance: number) => Math.round(balance / 2);

// The chosen day at noon UTC; none when no day is chosen.
export function occurredAt(day: string): string | undefined {
  return /^\d{4}-\d{2}-\d{2}$/.test(day) ? new Date(`${day}T12:00:00Z`).toISOString() : undefined;
}

export function limitWarning(name: string, limit: number | null, balance: number, amount: number, currency: string): string | null {
  if (limit === null || limit <= 0) return null;
  const next = balance + amount;
  if (next <= limit) return null;
  return `${name}'s credit limit is ${money(limit, currency)}. This entry puts their balance at ${money(next, currency)} (${money(next - limit, currency)} over limit).`;
}

// The limit typed in the inline field or the new-customer form: above 0, else none.
export function limitMinor(text: string, currency: string): number | null {
  const minor = readEntryAmount(text, currency);
  return minor > 0 ? minor : null;
}

export interface EntryForm {
  type: EntryType;
  amount_minor: number;
  currency: string;
  description: string;
  reference: string;
  day: string;
  money_location_id: string | null;
  increase: boolean;
}

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());

export function newEntryBody(f: EntryForm) {
  return {
    entry_type: f.type,
    amount_minor: f.amount_minor,
    currency: f.currency,
    description: orNull(f.description),
    reference: orNull(f.reference),
    occurred_at: occurredAt(f.day),
    money_location_id: f.type === "payment" ? f.money_location_id : null,
    adjustment_direction: f.type === "adjustment" ? (f.increase ? "increase" : "decrease") : null,
  };
}

// An edit keeps an increase adjustment's direction in its description.
export function editEntryBody(f: EntryForm) {
  const text = shownDescription(f.description).trim();
  const description = f.type === "adjustment" && f.increase ? (text ? `[+] ${text}` : "[+] Balance adjustment") : orNull(text);
  return { entry_type: f.type, amount_minor: f.amount_minor, description, reference: orNull(f.reference), occurred_at: occurredAt(f.day) };
}

// ---- messages -----------------------------------------------------------------------------

export function reminderText(a: Pick<CreditAccount, "customer_name" | "balance_minor" | "currency" | "days_outstanding">, business: string | null | undefined): string {
  const age = a.days_outstanding >= 7 ? ` (outstanding for ${a.days_outstanding} days)` : "";
  return (
    `Hello ${a.customer_name}, this is a polite reminder from ${business || "our shop"} regarding your credit balance of ` +
    `${money(a.balance_minor, a.currency)}${age}. Please let us know when you can pass by or send payment. Thank you for your business!`
  );
}

export const emailSubject = (business: string | null | undefined) => `Credit Account Statement — ${business || "Corvessa"}`;

export function paymentWhatsApp(name: string, amount: string, newBalance: number, currency: string): string {
  const rest = newBalance > 0 ? `Your remaining credit balance is ${money(newBalance, currency)}.` : "Your credit balance is now fully settled (0).";
  return `Hello ${name}, we have received your payment of ${amount}. ${rest} Thank you!`;
}

// ---- CSV ----------------------------------------------------------------------------------

export const CSV_HEADER = [
  "Customer Name", "Phone", "Email", "Currency", "Balance Owed (Major)", "Credit Limit (Major)", "Over Limit",
  "Total Credit Taken (Major)", "Total Paid (Major)", "Days Outstanding", "Last Activity", "Last Payment",
] as const;

export const CSV_MIME = "text/csv;charset=utf-8;";

// Major units: whole when exact, else with the currency's decimals (a currency
// without decimals writes the minor count).
export function majorText(minor: number, currency: string): string {
  const d = currencyDecimals(currency);
  if (d === 0) return String(minor);
  const scale = 10 ** d;
  const sign = minor < 0 ? "-" : "";
  const abs = Math.abs(minor);
  const whole = Math.floor(abs / scale);
  const frac = abs % scale;
  return frac === 0 ? `${sign}${whole}` : `${sign}${whole}.${String(frac).padStart(d, "0")}`;
}

export function csvRows(accounts: readonly CreditAccount[]): string[][] {
  return accounts.map((a) => [
    a.customer_name,
    a.phone ?? "",
    a.email ?? "",
    a.currency,
    majorText(a.balance_minor, a.currency),
    a.credit_limit_minor === null ? "" : majorText(a.credit_limit_minor, a.currency),
    a.is_over_limit ? "Yes" : "No",
    majorText(a.total_credit_minor, a.currency),
    majorText(a.total_paid_minor, a.currency),
    String(isOwing(a) ? a.days_outstanding : 0),
    a.last_activity_at ?? "",
    a.last_payment_at ?? "",
  ]);
}

export const csvFileName = (today: string) => `credit-book-${today}.csv`;
