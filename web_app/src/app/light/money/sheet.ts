// The money sheet's rules: the query, pending rows from the offline queue,
// lock reasons, cell readers, the edit body, totals, the CSV and the register.
import type { PendingItem } from "@ui/api";
import type { Parsed } from "@ui/shared/sheet-grid";
import type { PrintableDocument } from "@ui/printable/document";
import type { DateRange } from "@web/lib/date-range";
import { inRange } from "@web/lib/date-range";
import { amountText, currencyDecimals, plainAmount, readTime, utcDay, wordsForCode } from "@web/lib/page-helpers";
import { COLUMNS as C, CSV_HEADER, LOCKS, PAGE, REGISTER } from "./money-texts";
import { calendarDay, utcDayOf as utcDayOfTime } from "@web/lib/page-kit/days";

export type TxType = "income" | "expense";
export type TypeTab = "all" | TxType;

export interface Transaction {
  id: string;
  type: TxType;
  category_code: string;
  class_id: string | null;
  split_parent_transaction_id: string | null;
  amount_minor: number;
  currency: string;
  money_location_id: string | null;
  note: string | null;
  counterparty_name: string | null;
  tax_treatment: string | null;
  tax_rate_override: number | null;
  review_status: string;
  source_type: string;
  occurred_at: string;
  created_at?: string | null;
  receipt_attachments?: unknown[];
  is_nullified?: boolean;
  is_deleted?: boolean;
}

export interface SheetAnswer {
  items: Transaction[];
  total_count: number;
  page: number;
  total_pages: number;
  page_size: number;
  has_next_page: boolean;
  currency: string | null;
  currencies: Array<{ currency: string; count: number }>;
  totals: { in_minor: number; out_minor: number };
  type_counts: { all: number; income: number; expense: number };
}

export interface Category {
  code: string;
  name: string;
  is_active?: boolean;
}

export const PAGE_SIZE = 100;
export const EXPORT_PAGE_SIZE = 200;
export const EXPORT_MAX_PAGES = 50;
export const PENDING_SOURCE = "pending_local";

export interface SheetFilter {
  currency: string | null;
  type: TypeTab;
  search: string;
  range: DateRange;
}

function localBound(day: string, end: boolean): string {
  const [y, m, d] = day.split("-").map(Number) as [number, number, number];
  return (end ? new Date(y, m - 1, d, 23, 59, 59, 999) : new Date(y, m - 1, d, 0, 0, 0, 0)).toISOString();
}

// "/transactions/sheet?page=…": the chosen days' local midnight and last millisecond.
export function sheetPath(f: SheetFilter, page: number, sort: { key: string; dir: "asc" | "desc" }, pageSize = PAGE_SIZE): string {
  const q = new URLSearchParams({ page: String(page), page_size: String(pageSize), sort: sort.key, direction: sort.dir });
  if (f.currency) q.set("currency", f.currency);
  if (f.type !== "all") q.set("transaction_type", f.type);
  if (f.search) q.set("q", f.search);
  if (f.range.from) q.set("date_from", localBound(f.range.from, false));
  if (f.range.to) q.set("date_to", localBound(f.range.to, true));
  return `/transactions/sheet?${q.toString()}`;
}

export function sheetCurrency(chosen: string | null, answer: SheetAnswer | null, base: string | null | undefined): string {
  return chosen || answer?.currency || base || "UGX";
}

function num(v: unknown): number {
  return typeof v === "number" && Number.isFinite(v) ? v : 0;
}

// The answer as the page reads it; anything missing reads as empty.
export function readSheet(data: unknown): SheetAnswer | null {
  if (typeof data !== "object" || data === null) return null;
  const a = data as Partial<SheetAnswer>;
  return {
    items: Array.isArray(a.items) ? a.items : [],
    total_count: num(a.total_count),
    page: num(a.page) || 1,
    total_pages: num(a.total_pages) || 1,
    page_size: num(a.page_size) || PAGE_SIZE,
    has_next_page: a.has_next_page === true,
    currency: typeof a.currency === "string" ? a.currency : null,
    currencies: Array.isArray(a.currencies) ? a.currencies : [],
    totals: { in_minor: num(a.totals?.in_minor), out_minor: num(a.totals?.out_minor) },
    type_counts: { all: num(a.type_counts?.all), income: num(a.type_counts?.income), expense: num(a.type_counts?.expense) },
  };
}

// Entries waiting in the offline queue, as sheet rows matching the filter.
export function pendingRows(items: readonly PendingItem[], f: SheetFilter & { currency: string }): Transaction[] {
  const needle = f.search.trim().toLowerCase();
  return items
    .filter((p) => p.origin === "manual")
    .filter((p) => p.currency === null || p.currency === f.currency)
    .filter((p) => f.type === "all" || p.type === f.type)
    .filter((p) => !needle || [p.note, p.counterparty_name, p.category_code].some((t) => (t ?? "").toLowerCase().includes(needle)))
    .filter((p) => inRange(p.occurred_at, f.range))
    .map((p) => ({
      id: p.id,
      type: p.type,
      category_code: p.category_code ?? "",
      class_id: null,
      split_parent_transaction_id: null,
      amount_minor: p.amount_minor,
      currency: p.currency ?? f.currency,
      money_location_id: p.money_location_id,
      note: p.note,
      counterparty_name: p.counterparty_name,
      tax_treatment: null,
      tax_rate_override: null,
      review_status: p.status,
      source_type: PENDING_SOURCE,
      occurred_at: p.occurred_at,
    }));
}

// The queued rows first, then the page; the page's own list when nothing waits.
const NO_ROWS: readonly Transaction[] = [];
export function sheetRows(pending: readonly Transaction[], answer: SheetAnswer | null): readonly Transaction[] {
  const items = answer?.items ?? NO_ROWS;
  return pending.length === 0 ? items : [...pending, ...items];
}

export const isPending = (t: Pick<Transaction, "source_type">) => t.source_type === PENDING_SOURCE;

const SOURCE_WORDS: Record<string, string> = {
  manual: "Recorded",
  pos: "Till",
  pos_sale: "Till",
  invoice: "Invoice",
  invoice_payment: "Invoice",
  supplier_bill: "Bill",
  supplier_bill_payment: "Bill",
  fixed_asset_depreciation: "Asset",
  detected: "Imported",
  statement_import: "Statement",
  qbo_migration: "QuickBooks",
};

export function sourceText(t: Pick<Transaction, "source_type" | "review_status">): string {
  if (isPending(t)) return t.review_status === "failed" ? C.refused : C.notSent;
  return SOURCE_WORDS[t.source_type] ?? wordsForCode(t.source_type);
}

const SOURCE_LOCKS: Record<string, string> = {
  pos: LOCKS.till,
  pos_sale: LOCKS.till,
  invoice: LOCKS.invoice,
  invoice_payment: LOCKS.invoicePayment,
  supplier_bill: LOCKS.bill,
  supplier_bill_payment: LOCKS.billPayment,
  fixed_asset_depreciation: LOCKS.depreciation,
};

// Why a row cannot be edited here, or null.
export function lockReason(t: Pick<Transaction, "source_type" | "review_status" | "category_code">): string | null {
  if (isPending(t)) return t.review_status === "failed" ? LOCKS.failed : LOCKS.queued;
  const bySource = SOURCE_LOCKS[t.source_type];
  if (bySource) return bySource;
  if (t.category_code === "internal_transfer") return LOCKS.transfer;
  if (t.review_status !== "confirmed" && t.review_status !== "corrected") return LOCKS.review;
  return null;
}

export function categoryWords(code: string, names: ReadonlyMap<string, string>): string {
  return names.get(code) ?? wordsForCode(code);
}

// A typed category: by name or code, case ignored, among the active ones of the row's type.
export function readCategory(text: string, type: TxType, categories: readonly Category[] | null): Parsed<string> {
  if (categories === null) return { ok: false, error: C.categoriesLoading };
  const want = text.trim().toLowerCase();
  const hit = categories.find((c) => c.is_active !== false && (c.name.toLowerCase() === want || c.code.toLowerCase() === want));
  if (hit) return { ok: true, value: hit.code };
  return { ok: false, error: C.noCategory(type === "income" ? "money-in" : "money-out", text.trim()) };
}

const DATE = new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "short", year: "2-digit" });
export function dateText(time: string): string {
  const d = readTime(time);
  return d ? DATE.format(d) : "";
}

// ---- saving edits ---------------------------------------------------------------------------------

export interface EditBody {
  type: TxType;
  amount_minor: number;
  currency: string;
  category_code: string;
  money_location_id: string | null;
  occurred_at: string;
  note: string | null;
  counterparty_name: string | null;
  tax_treatment: string | null;
  tax_rate_override: number | null;
  class_id: string | null;
}

export interface Remembered {
  body: EditBody;
  at: number;
}

export const REMEMBER_MS = 30_000;

function rowBody(t: Transaction): EditBody {
  return {
    type: t.type,
    amount_minor: t.amount_minor,
    currency: t.currency,
    category_code: t.category_code,
    money_location_id: t.money_location_id,
    occurred_at: t.occurred_at,
    note: t.note,
    counterparty_name: t.counterparty_name,
    tax_treatment: t.tax_treatment,
    tax_rate_override: t.tax_rate_override,
    class_id: t.class_id,
  };
}

// The last body sent stays the base until the row shows it (time apart) or 30 s have passed.
export function baseFor(t: Transaction, remembered: Remembered | undefined, now: number): EditBody {
  if (!remembered || now - remembered.at >= REMEMBER_MS) return rowBody(t);
  const row = rowBody(t);
  const caughtUp = (Object.keys(row) as Array<keyof EditBody>).every((k) => k === "occurred_at" || row[k] === remembered.body[k]);
  return caughtUp ? row : { ...remembered.body };
}

const EDIT_KEYS: Record<string, keyof EditBody> = { counterparty_name: "counterparty_name", note: "note", category_code: "category_code" };

export function editBody(base: EditBody, changes: ReadonlyArray<{ key: string; value: unknown }>): EditBody {
  const out = { ...base };
  for (const c of changes) {
    const k = EDIT_KEYS[c.key];
    if (k === "category_code" && typeof c.value === "string") out.category_code = c.value;
    else if (k === "note" || k === "counterparty_name") out[k] = typeof c.value === "string" ? c.value : null;
  }
  return out;
}

// ---- totals and texts -------------------------------------------------------------------------------

export function sheetTotals(answer: SheetAnswer | null, pending: readonly Transaction[]): { in: number; out: number; net: number } {
  let inM = answer?.totals.in_minor ?? 0;
  let outM = answer?.totals.out_minor ?? 0;
  for (const p of pending) {
    if (p.type === "income") inM += p.amount_minor;
    else outM += p.amount_minor;
  }
  return { in: inM, out: outM, net: inM - outM };
}

export function sheetSubtitle(loading: boolean, total: number): string {
  if (loading) return PAGE.loading;
  return total === 0 ? PAGE.nothing : PAGE.subtitle(total);
}

// "Nothing recorded yet." only when no filter could be hiding entries; the
// answer's currencies count only what the date range lets through.
export function emptyText(s: { answered: boolean; search: string; tab: string; range: DateRange; currencies: number; pending: number }): string {
  const filtered = s.search !== "" || s.tab !== "all" || s.range.from !== null || s.range.to !== null;
  return s.answered && !filtered && s.currencies === 0 && s.pending === 0 ? PAGE.empty : PAGE.noMatch;
}

export function pagerText(page: number, pageSize: number, total: number): string {
  const first = total === 0 ? 0 : (page - 1) * pageSize + 1;
  return PAGE.pagerRange(first, Math.min(total, page * pageSize), total);
}

// ---- export and register -----------------------------------------------------------------------------

// Pages of 200 until the server says there is no next one, at most 50.
export async function fetchRegister(fetchPage: (page: number) => Promise<SheetAnswer>): Promise<{ items: Transaction[]; first: SheetAnswer | null }> {
  const items: Transaction[] = [];
  let first: SheetAnswer | null = null;
  for (let page = 1; page <= EXPORT_MAX_PAGES; page++) {
    const a = await fetchPage(page);
    first ??= a;
    items.push(...a.items);
    if (!a.has_next_page) break;
  }
  return { items, first };
}

const UTC_STAMP = /^\d{4}-\d{2}-\d{2}T[\d:.]+Z$/;

// The UTC day of a stored time; a stamp already in UTC is read without a Date.
function utcDayOf(time: string): string {
  if (UTC_STAMP.test(time)) return calendarDay(time);
  return utcDayOfTime(time);
}

// Exactly d decimals without grouping, from the integer's own digits.
function unitsText(minor: number, d: number): string {
  if (d === 0) return String(minor);
  const digits = String(Math.abs(minor)).padStart(d + 1, "0");
  return `${minor < 0 ? "-" : ""}${digits.slice(0, -d)}.${digits.slice(-d)}`;
}

// An export runs over up to 10,000 rows: the words for each code and the
// digits of each currency are worked out once.
export function csvRows(items: readonly Transaction[], names: ReadonlyMap<string, string>): string[][] {
  const words = new Map<string, string>();
  const digits = new Map<string, number>();
  return items.map((t) => {
    let category = words.get(t.category_code);
    if (category === undefined) words.set(t.category_code, (category = categoryWords(t.category_code, names)));
    let d = digits.get(t.currency);
    if (d === undefined) digits.set(t.currency, (d = currencyDecimals(t.currency)));
    return [
      utcDayOf(t.occurred_at),
      t.counterparty_name ?? "",
      t.note ?? "",
      category,
      t.type,
      t.currency,
      Number.isSafeInteger(t.amount_minor) ? unitsText(t.amount_minor, d) : plainAmount(t.amount_minor, t.currency),
    ];
  });
}

export { CSV_HEADER };
export const csvFileName = (cur: string, now: Date) => `transactions-${cur}-${utcDay(now)}.csv`;

export interface RegisterInput {
  items: readonly Transaction[];
  totals: { in_minor: number; out_minor: number };
  currency: string;
  tab: TypeTab;
  range: DateRange;
  search: string;
  names: ReadonlyMap<string, string>;
  business: PrintableDocument["business"];
  now: Date;
}

export function periodText(range: DateRange): string {
  if (!range.from && !range.to) return REGISTER.allTime;
  return `${range.from ?? REGISTER.beginning} – ${range.to ?? REGISTER.today}`;
}

export function registerDocument(r: RegisterInput): PrintableDocument {
  const cur = r.currency;
  const day = utcDay(r.now);
  const facts: PrintableDocument["facts"] = [
    { label: REGISTER.period, value: periodText(r.range) },
    { label: REGISTER.currency, value: cur },
    { label: REGISTER.printed, value: day },
  ];
  if (r.search) facts.push({ label: REGISTER.matching, value: `"${r.search}"` });
  return {
    title: REGISTER.title(cur, day),
    heading: REGISTER.heading,
    number: r.tab === "income" ? REGISTER.numberIn : r.tab === "expense" ? REGISTER.numberOut : REGISTER.numberAll,
    facts,
    columns: [
      { label: "Date" },
      { label: "Who" },
      { label: "Note" },
      { label: "Category" },
      { label: "In", align: "right" },
      { label: "Out", align: "right" },
    ],
    rows: r.items.map((t) => [
      dateText(t.occurred_at),
      t.counterparty_name ?? "",
      t.note ?? (t.split_parent_transaction_id ? REGISTER.partOfSplit : ""),
      categoryWords(t.category_code, r.names),
      t.type === "income" ? amountText(t.amount_minor, cur) : "",
      t.type === "expense" ? amountText(t.amount_minor, cur) : "",
    ]),
    totals: [
      { label: REGISTER.totalIn, value: amountText(r.totals.in_minor, cur) },
      { label: REGISTER.totalOut, value: amountText(r.totals.out_minor, cur) },
      { label: REGISTER.net, value: amountText(r.totals.in_minor - r.totals.out_minor, cur), strong: true },
    ],
    footer: REGISTER.footer(r.items.length),
    business: r.business,
  };
}
