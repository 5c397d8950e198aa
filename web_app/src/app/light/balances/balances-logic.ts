// The balances page's rules: what each account holds and moved, the totals
// per currency (never added across currencies), the CSV, the printable and
// the account panel's texts and paths.
import type { PrintableDocument } from "@ui/printable/document";
import type { CsvCell } from "@web/lib/csv";
import { rangeLabel, type DateRange } from "@web/lib/date-range";
import { amountText, plainAmount, readTime, wordsForCode } from "@web/lib/page-helpers";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { dateFormat } from "@ui/shared/intl-format";
import { record, rows, shownAmount, whole } from "@web/lib/page-kit/answer";
import { plural } from "@web/lib/page-kit/count-text";

export interface BalanceLocation {
  id: string;
  label: string;
  type?: string;
  currency: string;
  balance_minor: number;
}

export interface BalancesAnswer {
  locations?: BalanceLocation[];
}

export interface Movement {
  money_location_id: string;
  in_minor: number;
  out_minor: number;
  count: number;
  last_at: string | null;
}

export interface BalanceRow extends BalanceLocation {
  movement: Movement | null;
}

export const LOADING = "Loading…";
export const NO_ACCOUNTS = "No accounts yet.";
export const RANGE_CAPTION = "movement over this period";
export const PREPARING = "Preparing balances…";
export const PRINT_FOOTER = "Totals are per currency; balances in different currencies are never added together.";
export const LOAD_WHAT = "your accounts";

// Every location the answer gives, what customers owe among them.
export function accountsOf(answer: BalancesAnswer | null): BalanceLocation[] {
  // every account the answer gives, receivables too
  return rows(record(answer).locations) as BalanceLocation[];
}

export function subtitle(accounts: readonly BalanceLocation[] | null): string {
  if (accounts === null) return LOADING;
  return `${plural(accounts.length, "account", "accounts")} · click one to see what moved`;
}

// "{CUR} {amount}" with the currency's decimals: "UGX 45,000", "USD -12.50".
// An amount the answer lacks shows as "—".
export function moneyText(minor: number, currency: string): string {
  return shownAmount(minor, (m) => `${currency} ${amountText(m, currency)}`);
}

export function kindText(type: string | null | undefined): string {
  return wordsForCode(type) || "—";
}

export interface CurrencyTotal {
  currency: string;
  label: string;
  total_minor: number;
}

// One total per currency, sorted by the code.
export function currencyTotals(accounts: readonly BalanceLocation[]): CurrencyTotal[] {
  const by = new Map<string, number>();
  // an account without its balance is left out of the totals
  for (const a of accounts) if (whole(a.balance_minor) !== null) by.set(a.currency, (by.get(a.currency) ?? 0) + a.balance_minor);
  return [...by.entries()]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([currency, total_minor]) => ({ currency, label: `In ${currency}`, total_minor }));
}

export function balanceRows(accounts: readonly BalanceLocation[], movement: readonly Movement[] | null): BalanceRow[] {
  const by = new Map((movement ?? []).map((m) => [m.money_location_id, m]));
  return accounts.map((a) => ({ ...a, movement: by.get(a.id) ?? null }));
}

// "—" when nothing moved.
export function movedText(minor: number | undefined, currency: string): string {
  return minor ? amountText(minor, currency) : "—";
}

// Day, short month and two-digit year: "16 Dec 26".
export function shortDay(time: string | null | undefined): string {
  const d = readTime(time);
  if (!d) return "—";
  return dateFormat("en-GB", { day: "numeric", month: "short", year: "2-digit" }).format(d);
}

// The range as the print and the panel name it.
export function periodText(range: DateRange): string {
  switch (range.preset) {
    case "7":
    case "30":
    case "90":
      return `${range.preset} days`;
    case "all":
      return "All";
    default:
      return rangeLabel(range);
  }
}

function localBound(day: string, end: boolean): string {
  const [y, m, d] = day.split("-").map(Number) as [number, number, number];
  const at = end ? new Date(y, m - 1, d, 23, 59, 59, 999) : new Date(y, m - 1, d, 0, 0, 0, 0);
  return at.toISOString();
}

// `date_from`/`date_to` as the range's local start and end of day, only when set.
export function rangeQuery(range: DateRange): [string, string][] {
  const out: [string, string][] = [];
  if (range.from) out.push(["date_from", localBound(range.from, false)]);
  if (range.to) out.push(["date_to", localBound(range.to, true)]);
  return out;
}

function withQuery(path: string, pairs: readonly [string, string][]): string {
  if (pairs.length === 0) return path;
  return `${path}?${pairs.map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join("&")}`;
}

export const BALANCES_PATH = "/businesses/balances";

export function movementPath(range: DateRange): string {
  return withQuery("/transactions/movement", rangeQuery(range));
}

export const PANEL_PAGE_SIZE = 50;

export function accountSheetPath(account: Pick<BalanceLocation, "id" | "currency">, page: number, range: DateRange): string {
  return withQuery("/transactions/sheet", [
    ["money_location_id", account.id],
    ["currency", account.currency],
    ["page", String(page)],
    ["page_size", String(PANEL_PAGE_SIZE)],
    ...rangeQuery(range),
  ]);
}

function isoDay(now: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${p(now.getMonth() + 1)}-${p(now.getDate())}`;
}

export const CSV_HEADER = ["Account", "Type", "Currency", "Balance", "In", "Out", "Entries"] as const;

export function csvFileName(now: Date): string {
  return `balances-${isoDay(now)}.csv`;
}

export function csvRows(rows: readonly BalanceRow[]): CsvCell[][] {
  return rows.map((r) => [
    r.label,
    kindText(r.type),
    r.currency,
    plainAmount(r.balance_minor, r.currency),
    plainAmount(r.movement?.in_minor ?? 0, r.currency),
    plainAmount(r.movement?.out_minor ?? 0, r.currency),
    r.movement?.count ?? 0,
  ]);
}

// Sorted by currency, then by label, for the printout.
export function printOrder(rows: readonly BalanceRow[]): BalanceRow[] {
  return [...rows].sort((a, b) => (a.currency < b.currency ? -1 : a.currency > b.currency ? 1 : a.label.localeCompare(b.label)));
}

export function longDay(now: Date): string {
  return dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric" }).format(now);
}

// The printable balances; a business that could not be read prints without its block.
export function balancesDocument(rows: readonly BalanceRow[], range: DateRange, business: BusinessRecord | null, now: Date): PrintableDocument {
  return {
    title: `Balances ${isoDay(now)}`,
    heading: "Balances",
    number: `As at ${longDay(now)}`,
    facts: [{ label: "Movement for", value: periodText(range) }],
    columns: [
      { label: "Account" },
      { label: "Type" },
      { label: "Currency" },
      { label: "Money in", align: "right" },
      { label: "Money out", align: "right" },
      { label: "Balance", align: "right" },
    ],
    rows: printOrder(rows).map((r) => [
      r.label,
      kindText(r.type),
      r.currency,
      amountText(r.movement?.in_minor ?? 0, r.currency),
      amountText(r.movement?.out_minor ?? 0, r.currency),
      amountText(r.balance_minor, r.currency),
    ]),
    totals: currencyTotals(rows).map((t) => ({ label: `Total ${t.currency}`, value: moneyText(t.total_minor, t.currency), strong: true })),
    footer: PRINT_FOOTER,
    business: business
      ? { name: business.name, phone: business.phone ?? null, vat_number: business.vat_number ?? null, branding: business.branding ?? null }
      : { name: "" },
  };
}

// ---- the account panel ----

export interface SheetEntry {
  id: string;
  type: "income" | "expense";
  category_code: string | null;
  amount_minor: number;
  currency: string;
  note: string | null;
  counterparty_name: string | null;
  occurred_at: string;
  money_location_id?: string;
  is_nullified?: boolean;
}

export interface SheetPage {
  items: SheetEntry[];
  total_count: number;
  total_pages: number;
  page: number;
  totals?: { in_minor: number; out_minor: number };
}

// Whether a sheet answer lists this account's entries only.
export function isAccountPage(page: Pick<SheetPage, "items">, accountId: string): boolean {
  return (page.items ?? []).every((i) => !i.money_location_id || i.money_location_id === accountId);
}

export const PANEL_EMPTY = "Nothing in this period.";

export function panelSubtitle(account: Pick<BalanceLocation, "type">, range: DateRange): string {
  return `${kindText(account.type)} · ${periodText(range)}`;
}

export function entriesText(n: number): string {
  return plural(n, "entry", "entries");
}

export function entryTitle(e: Pick<SheetEntry, "note" | "counterparty_name" | "category_code">): string {
  return e.note?.trim() || e.counterparty_name?.trim() || wordsForCode(e.category_code);
}

export function entryLine(e: Pick<SheetEntry, "occurred_at" | "category_code">): string {
  return `${shortDay(e.occurred_at)} · ${wordsForCode(e.category_code)}`;
}

// Money out carries a minus sign.
export function entryAmount(e: Pick<SheetEntry, "type" | "amount_minor" | "currency">): string {
  return `${e.type === "expense" ? "−" : ""}${moneyText(e.amount_minor, e.currency)}`;
}

export function transactionHref(id: string): string {
  return `/light/transactions/${encodeURIComponent(id)}`;
}
