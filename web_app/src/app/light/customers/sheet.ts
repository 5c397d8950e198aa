// The customer book's rules: cell readers, search and sort, the bodies sent
// for edits, pasted rows and the form, the CSV and the panel's figures.
import { readOptionalText, readRequiredText, type Parsed, type SheetChange, type SheetSort } from "@ui/shared/sheet-grid";
import { csvText } from "@web/lib/csv";
import { localDay } from "@web/lib/page-helpers";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import { textSortKey } from "@web/lib/page-kit/text-sort-key";
import type { WriteOutcome } from "@web/lib/page-kit/write";
import { NOT_ADDED, PAGE } from "./customers-texts";

export interface CustomerRow {
  id: string;
  name: string;
  phone?: string | null;
  email?: string | null;
  tin?: string | null;
  address?: string | null;
  notes?: string | null;
}

export const FIELDS = ["phone", "email", "tin", "address", "notes"] as const;
export type OptionalField = (typeof FIELDS)[number];

// ---- cells ---------------------------------------------------------------------

export const NAME_MIN = 2;
export const NAME_MAX = 120;
export const LIMITS: Record<OptionalField, number> = { phone: 32, email: 255, tin: 20, address: 255, notes: 1000 };

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const readName = (text: string): Parsed<string> => readRequiredText(text, NAME_MAX, NAME_MIN);

export function readEmail(text: string): Parsed<string | null> {
  const trimmed = text.trim();
  if (trimmed === "") return { ok: true, value: null };
  if (!EMAIL.test(trimmed)) return { ok: false, error: `"${trimmed}" is not an email address` };
  return readOptionalText(trimmed, LIMITS.email);
}

export function readField(key: OptionalField, text: string): Parsed<string | null> {
  return key === "email" ? readEmail(text) : readOptionalText(text, LIMITS[key]);
}

// ---- search and sort -----------------------------------------------------------

export const DEFAULT_SORT: SheetSort = { key: "name", dir: "asc" };
export const SORTABLE = new Set(["name", "phone"]);

// The same column again flips the direction; another starts ascending.
export function nextSort(sort: SheetSort, key: string): SheetSort {
  if (sort.key === key) return { key, dir: sort.dir === "asc" ? "desc" : "asc" };
  return { key, dir: "asc" };
}

// A text's sort key for plain comparison (case and accents folded, numbers by value).
export const sortKey = textSortKey;

export function sortCustomers<R extends CustomerRow>(rows: readonly R[], sort: SheetSort): R[] {
  const key = sort.key === "phone" ? "phone" : "name";
  const sign = sort.dir === "asc" ? 1 : -1;
  return rows
    .map((row, i) => ({ row, i, v: sortKey(row[key] ?? "") }))
    .sort((a, b) => (a.v < b.v ? -sign : a.v > b.v ? sign : a.i - b.i))
    .map((k) => k.row);
}

// What the search looks through, lower-cased once per row.
export function searchText(c: CustomerRow): string {
  return [c.name, c.phone, c.email, c.tin].map((t) => (typeof t === "string" ? t.toLowerCase() : "")).join("\n");
}

export function matchesSearch(c: CustomerRow, search: string): boolean {
  const q = search.trim().toLowerCase();
  return q === "" || searchText(c).includes(q);
}

export interface Searchable<R> {
  row: R;
  text: string;
}

export function searchable<R extends CustomerRow>(rows: readonly R[]): Searchable<R>[] {
  return rows.map((row) => ({ row, text: searchText(row) }));
}

// The sheet's rows in a sort with their search texts, once per kept answer and
// sort: the page opened again on the same copy neither sorts nor indexes.
export const sortedSearchable = perAnswer(
  (rows: readonly CustomerRow[], sort: SheetSort) => searchable(sortCustomers(rows, sort)),
  (sort) => `${sort.key} ${sort.dir}`,
);

export function filterCustomers<R extends CustomerRow>(rows: readonly Searchable<R>[], search: string): R[] {
  const q = search.trim().toLowerCase();
  const out: R[] = [];
  for (const r of rows) if (q === "" || r.text.includes(q)) out.push(r.row);
  return out;
}

// The page's search as typed: a search that extends the last one over the same
// rows looks only through the rows that matched it, so each further letter
// reads the last matches, not the whole book. Same rows, same order as
// filterCustomers.
export function narrowingSearch<R extends CustomerRow>(): (rows: readonly Searchable<R>[], search: string) => R[] {
  let last: { rows: readonly Searchable<R>[]; q: string; hits: Searchable<R>[] } | null = null;
  return (rows, search) => {
    const q = search.trim().toLowerCase();
    const from = last !== null && last.rows === rows && q.startsWith(last.q) ? last.hits : rows;
    const hits: Searchable<R>[] = [];
    for (const r of from) if (q === "" || r.text.includes(q)) hits.push(r);
    last = { rows, q, hits };
    return hits.map((h) => h.row);
  };
}

export function sheetSubtitle(loading: boolean, n: number): string {
  if (loading) return PAGE.loading;
  if (n === 0) return PAGE.nothing;
  return `${n} customer${n === 1 ? "" : "s"} · click a cell and type · paste from Excel · N for new · / to search`;
}

export function emptyText(total: number): string {
  return total === 0 ? PAGE.noCustomers : PAGE.noMatch;
}

// ---- bodies --------------------------------------------------------------------

// A grid edit: the changed keys, an emptied cell as "".
export function gridEditBody(changes: readonly SheetChange[]): Record<string, string> {
  const body: Record<string, string> = {};
  for (const c of changes) body[c.key] = typeof c.value === "string" ? c.value : "";
  return body;
}

// A pasted row: the name and each non-empty trimmed field.
export function pastedBody(name: string, row: Record<string, string>): Record<string, string> {
  const body: Record<string, string> = { name };
  for (const k of FIELDS) {
    const v = (row[k] ?? "").trim();
    if (v !== "") body[k] = v;
  }
  return body;
}

export interface FormValues {
  name: string;
  phone: string;
  email: string;
  tin: string;
  address: string;
  notes: string;
}

export type FormBody = { name: string } & Record<OptionalField, string | null>;

export function formValues(c: CustomerRow | null): FormValues {
  return {
    name: c?.name ?? "",
    phone: c?.phone ?? "",
    email: c?.email ?? "",
    tin: c?.tin ?? "",
    address: c?.address ?? "",
    notes: c?.notes ?? "",
  };
}

// The form's body: every field trimmed, an empty one as null; null when the
// name is too short to send.
export function formBody(v: FormValues): FormBody | null {
  const name = v.name.trim();
  if (Array.from(name).length < NAME_MIN) return null;
  const opt = (t: string) => (t.trim() === "" ? null : t.trim());
  return { name, phone: opt(v.phone), email: opt(v.email), tin: opt(v.tin), address: opt(v.address), notes: opt(v.notes) };
}

// ---- pasted rows ---------------------------------------------------------------

export interface PasteResult {
  created: number;
  errors: string[];
}

// Creates the pasted rows one after the other, in order. A row queued on
// this computer counts as created: it shows in the list and sends itself later.
export async function createPastedRows(
  rows: readonly Record<string, string>[],
  create: (body: Record<string, string>) => Promise<WriteOutcome<unknown>>,
): Promise<PasteResult> {
  const out: PasteResult = { created: 0, errors: [] };
  for (const [i, row] of rows.entries()) {
    const name = readName(row.name ?? "");
    if (!name.ok) {
      out.errors.push(`Row ${i + 1}: name — ${name.error}`);
      continue;
    }
    const outcome = await create(pastedBody(name.value, row));
    if (outcome.kind === "failed") out.errors.push(`${name.value}: ${outcome.error || NOT_ADDED}`);
    else out.created++;
  }
  return out;
}

// ---- CSV -----------------------------------------------------------------------

export const CSV_HEADER = ["Name", "Phone", "Email", "TIN", "Address", "Notes"] as const;

export function customersCsv(rows: readonly CustomerRow[]): string {
  return csvText(CSV_HEADER, rows.map((c) => [c.name, c.phone, c.email, c.tin, c.address, c.notes]));
}

export const csvFileName = (now: Date) => `customers-${localDay(now)}.csv`;

// ---- the panel's figures -------------------------------------------------------

export interface InvoiceFacts {
  id: string;
  customer_id: string | null;
  currency: string;
  status: string;
  total_minor: number;
  balance_due_minor: number;
}

export interface CurrencyFigures {
  currency: string;
  billed: number;
  owed: number;
}

export function invoicesOf<I extends InvoiceFacts>(invoices: readonly I[], customerId: string): I[] {
  return invoices.filter((i) => i.customer_id === customerId);
}

// Billed and still owed per currency, void invoices left out.
export function figuresByCurrency(invoices: readonly InvoiceFacts[]): CurrencyFigures[] {
  const by = new Map<string, CurrencyFigures>();
  for (const i of invoices) {
    if (i.status === "void") continue;
    const f = by.get(i.currency) ?? { currency: i.currency, billed: 0, owed: 0 };
    f.billed += i.total_minor;
    f.owed += i.balance_due_minor;
    by.set(i.currency, f);
  }
  return [...by.values()];
}
