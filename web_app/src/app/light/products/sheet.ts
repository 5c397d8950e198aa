// The products sheet's rules: the branch and currency view, stock status,
// filters, search and sort, the cell readers, the bodies of edits and pasted
// rows, the stock place of a correction, the stock-at-cost footer and the CSV.
import {
  amountToText,
  readAmount,
  readOptionalText,
  readRequiredText,
  readWholeNumber,
  readYesNo,
  type Parsed,
  type SheetChange,
  type SheetCommitResult,
  type SheetSort,
} from "@ui/shared/sheet-grid";
import { csvText } from "@web/lib/csv";
import { amountText, utcDay } from "@web/lib/page-helpers";
import type { WriteOutcome } from "@web/lib/page-kit/write";
import { COLUMNS, CSV_HEADER, PAGE, SAVE, STATUS_TEXT } from "./products-texts";
import { daysUntil, expiryLabel, type PlaceStock } from "./stock-logic";
import { collator } from "@ui/shared/intl-format";
import { textSortKey } from "@web/lib/page-kit/text-sort-key";

export interface ProductRow {
  id: string;
  name: string;
  kind?: "goods" | "service" | null;
  category_label?: string | null;
  currency: string;
  price_minor: number;
  cost_price_minor?: number | null;
  sku?: string | null;
  barcode?: string | null;
  unit_label?: string | null;
  unit?: string | null;
  unit_scale?: number | null;
  track_stock: boolean;
  stock_qty: number | null;
  reorder_at?: number | null;
  track_batches?: boolean | null;
  image_thumb_url?: string | null;
  efris_commodity_code?: string | null;
  efris_tax_category?: string | null;
  efris_unit_of_measure?: string | null;
  location_stocks?: PlaceStock[] | null;
}

export interface Branch {
  id: string;
  name: string;
}

export interface BranchesAnswer {
  is_multi_branch?: boolean;
  items?: Array<{ id: string; name: string; is_active?: boolean }>;
  branch_locked?: boolean;
  active_branch_id?: string | null;
}

export interface LotSummary {
  product_id: string;
  expired_qty: number;
  earliest_expiry: string | null;
}

// ---- the view ------------------------------------------------------------------

// Distinct non-empty branches the stock is held in; "/branches" is asked only above one.
export function stockBranchCount(products: readonly ProductRow[]): number {
  const ids = new Set<string>();
  for (const p of products) for (const s of p.location_stocks ?? []) if (s.branch_id) ids.add(s.branch_id);
  return ids.size;
}

export function branchesOf(answer: BranchesAnswer | null | undefined): Branch[] {
  if (!answer?.is_multi_branch) return [];
  return (answer.items ?? []).filter((b) => b.is_active !== false).map((b) => ({ id: b.id, name: b.name }));
}

// The branch in view: the locked one, else the user's choice when it is a branch.
export function chosenBranch(answer: BranchesAnswer | null | undefined, branches: readonly Branch[], choice: string | null): Branch | null {
  if (answer?.branch_locked) return branches.find((b) => b.id === answer.active_branch_id) ?? null;
  return branches.find((b) => b.id === choice) ?? null;
}

export function quantityShown(p: ProductRow, branch: Branch | null): number {
  if (!branch) return p.stock_qty ?? 0;
  let n = 0;
  for (const s of p.location_stocks ?? []) if (s.branch_id === branch.id) n += s.qty;
  return n;
}

export type StockStatus = "untracked" | "out" | "low" | "ok";

export function stockStatus(p: ProductRow, q: number): StockStatus {
  if (!p.track_stock) return "untracked";
  if (q <= 0) return "out";
  if ((p.reorder_at ?? 0) > 0 && q <= (p.reorder_at ?? 0)) return "low";
  return "ok";
}

export const statusText = (s: StockStatus) => STATUS_TEXT[s];

// The chosen currency; else the one most products use; else the business's; else UGX.
export function currencyView(products: readonly ProductRow[], chosen: string | null, base: string | null | undefined): string {
  if (chosen) return chosen;
  const counts = currencyCounts(products);
  let best: string | null = null;
  for (const [c, n] of counts) if (best === null || n > counts.get(best)!) best = c;
  return best ?? (base || "UGX");
}

export function currencyCounts(products: readonly ProductRow[]): Map<string, number> {
  const m = new Map<string, number>();
  for (const p of products) m.set(p.currency, (m.get(p.currency) ?? 0) + 1);
  return m;
}

// ---- filters -------------------------------------------------------------------

export type FilterKey = "all" | "low" | "out" | "tracked" | "services" | "expiring" | "no_ura";

export interface ViewFacts {
  branch: Branch | null;
  summary: ReadonlyMap<string, LotSummary>;
  now: Date;
}

export function isExpiring(p: ProductRow, summary: ReadonlyMap<string, LotSummary>, now: Date): boolean {
  if (!p.track_batches) return false;
  const s = summary.get(p.id);
  if (!s) return false;
  if (s.expired_qty > 0) return true;
  const days = s.earliest_expiry ? daysUntil(s.earliest_expiry, now) : null;
  return days !== null && days <= 30;
}

export const hasUra = (p: ProductRow) => !!(p.efris_commodity_code || p.efris_tax_category || p.efris_unit_of_measure);

export function matchesFilter(p: ProductRow, f: FilterKey, v: ViewFacts): boolean {
  switch (f) {
    case "all":
      return true;
    case "low":
      return stockStatus(p, quantityShown(p, v.branch)) === "low";
    case "out":
      return stockStatus(p, quantityShown(p, v.branch)) === "out";
    case "tracked":
      return p.track_stock;
    case "services":
      return p.kind === "service";
    case "expiring":
      return isExpiring(p, v.summary, v.now);
    case "no_ura":
      return !p.efris_commodity_code;
  }
}

export interface Held {
  services: boolean;
  lots: boolean;
  ura: boolean;
}

export function heldIn(all: readonly ProductRow[]): Held {
  return { services: all.some((p) => p.kind === "service"), lots: all.some((p) => p.track_batches), ura: all.some(hasUra) };
}

// The chips shown for the products in view, each with its count.
export function filterChips(inView: readonly ProductRow[], all: readonly ProductRow[], v: ViewFacts): Array<{ key: FilterKey; count: number }> {
  return chipsFor(inView, heldIn(all), v);
}

// The same chips counted in one pass over the products in view (each product's
// stock worked out once, not once per chip).
export function chipsFor(inView: readonly ProductRow[], held: Held, v: ViewFacts): Array<{ key: FilterKey; count: number }> {
  let low = 0;
  let out = 0;
  let tracked = 0;
  let services = 0;
  let expiring = 0;
  let noUra = 0;
  for (const p of inView) {
    if (p.track_stock) {
      tracked++;
      const s = stockStatus(p, quantityShown(p, v.branch));
      if (s === "low") low++;
      else if (s === "out") out++;
    }
    if (p.kind === "service") services++;
    if (held.lots && isExpiring(p, v.summary, v.now)) expiring++;
    if (!p.efris_commodity_code) noUra++;
  }
  const chips: Array<{ key: FilterKey; count: number }> = [
    { key: "all", count: inView.length },
    { key: "low", count: low },
    { key: "out", count: out },
    { key: "tracked", count: tracked },
  ];
  if (held.services) chips.push({ key: "services", count: services });
  if (held.lots) chips.push({ key: "expiring", count: expiring });
  if (held.ura) chips.push({ key: "no_ura", count: noUra });
  return chips;
}

export function categoriesInUse(products: readonly ProductRow[]): string[] {
  const set = new Set<string>();
  for (const p of products) if (p.category_label) set.add(p.category_label);
  return [...set].sort((a, b) => collator(undefined, { numeric: true, sensitivity: "base" }).compare(a, b));
}

// ---- search and sort -----------------------------------------------------------

export const DEFAULT_SORT: SheetSort = { key: "name", dir: "asc" };
export const SORTABLE = new Set(["name", "sku", "category_label", "price_minor", "stock_qty"]);

export function nextSort(sort: SheetSort, key: string): SheetSort {
  if (sort.key === key) return { key, dir: sort.dir === "asc" ? "desc" : "asc" };
  return { key, dir: "asc" };
}

// A text's sort key: case folded, digit runs padded so "Aisle 9" comes before "aisle 10".
// Plain ASCII takes the kit's one-scan key, which gives the same key there.
export function sortKey(text: string): string {
  if (!NOT_ASCII.test(text)) return textSortKey(text);
  return text.toLowerCase().replace(/\d+/g, (d) => d.replace(/^0+(?=\d)/, "").padStart(20, "0"));
}

const NOT_ASCII = /[^\x00-\x7f]/;

export function sortProducts<R extends ProductRow>(rows: readonly R[], sort: SheetSort, branch: Branch | null): R[] {
  const sign = sort.dir === "asc" ? 1 : -1;
  const numeric = sort.key === "price_minor" || sort.key === "stock_qty";
  const valueOf = (r: R): number | string => {
    if (sort.key === "price_minor") return r.price_minor;
    if (sort.key === "stock_qty") return quantityShown(r, branch);
    const k = sort.key as "name" | "sku" | "category_label";
    return sortKey(String(r[k] ?? ""));
  };
  return rows
    .map((row, i) => ({ row, i, v: valueOf(row) }))
    .sort((a, b) => {
      if (numeric) return ((a.v as number) - (b.v as number)) * sign || a.i - b.i;
      return a.v < b.v ? -sign : a.v > b.v ? sign : a.i - b.i;
    })
    .map((k) => k.row);
}

export interface Searchable<R> {
  row: R;
  text: string;
}

export function searchable<R extends ProductRow>(rows: readonly R[]): Searchable<R>[] {
  return rows.map((row) => ({ row, text: searchText(row) }));
}

// What a search looks through: name, SKU, barcode and category, lower-cased.
export function searchText(p: ProductRow): string {
  return `${p.name || ""}\n${p.sku || ""}\n${p.barcode || ""}\n${p.category_label || ""}`.toLowerCase();
}

export function searchRows<R>(rows: readonly Searchable<R>[], search: string): R[] {
  const q = search.trim().toLowerCase();
  const out: R[] = [];
  for (const r of rows) if (q === "" || r.text.includes(q)) out.push(r.row);
  return out;
}

export function sheetSubtitle(loading: boolean, hasData: boolean, n: number): string {
  if (loading) return PAGE.loading;
  if (!hasData) return PAGE.nothing;
  return `${n} product${n === 1 ? "" : "s"} · click a cell and type · paste from Excel · N for new · / to search`;
}

export const emptyText = (filtered: boolean) => (filtered ? PAGE.noMatch : PAGE.noProducts);

// ---- cells ---------------------------------------------------------------------

export const readName = (t: string) => readRequiredText(t, 160, 2);
export const readCategory = (t: string) => readRequiredText(t, 80, 2);

export function marginText(p: ProductRow): string {
  const cost = p.cost_price_minor;
  if (cost === null || cost === undefined || !(p.price_minor > 0)) return "";
  return `${Math.round(((p.price_minor - cost) / p.price_minor) * 100)}%`;
}

export function readCost(text: string, currency: string): Parsed<number | null> {
  if (text.trim() === "") return { ok: true, value: null };
  return readAmount(text, currency);
}

export const CELL_READERS: Record<string, (text: string, row: ProductRow) => Parsed<unknown>> = {
  name: (t) => readName(t),
  sku: (t) => readOptionalText(t, 60),
  barcode: (t) => readOptionalText(t, 100),
  category_label: (t) => readCategory(t),
  price_minor: (t, r) => readAmount(t, r.currency),
  cost_price_minor: (t, r) => readCost(t, r.currency),
  track_stock: (t) => readYesNo(t),
  stock_qty: (t) => readWholeNumber(t, 0),
  reorder_at: (t) => readWholeNumber(t, 0),
  efris_commodity_code: (t) => readOptionalText(t, 40),
};

export function expiryText(p: ProductRow, summary: ReadonlyMap<string, LotSummary>, now: Date): string | null {
  if (!p.track_batches) return null;
  const s = summary.get(p.id);
  if (!s || (s.expired_qty <= 0 && !s.earliest_expiry)) return COLUMNS.noLots;
  const label = expiryLabel(s.earliest_expiry, now);
  return s.expired_qty > 0 && label.tone !== "bad" ? COLUMNS.someExpired(label.text) : label.text;
}

export function whereText(p: ProductRow, branches: readonly Branch[]): string {
  const parts: string[] = [];
  for (const b of branches) {
    const q = quantityShown(p, b);
    if (q !== 0) parts.push(`${b.name} ${q}`);
  }
  return parts.join(" · ");
}

// ---- committing edits ----------------------------------------------------------

const EMPTY_AS_TEXT = new Set(["sku", "barcode", "efris_commodity_code"]);

// The PATCH body of a row's edits, the stock left out; null when only the stock changed.
export function editBody(changes: readonly SheetChange[]): Record<string, unknown> | null {
  const body: Record<string, unknown> = {};
  for (const c of changes) {
    if (c.key === "stock_qty") continue;
    body[c.key] = c.value === null && EMPTY_AS_TEXT.has(c.key) ? "" : c.value;
  }
  return Object.keys(body).length > 0 ? body : null;
}

export interface StockLocation {
  id: string;
  branch_id: string | null;
}

export type PlaceAnswer = { ok: true; place: string | null } | { ok: false; error: string };

// Where a counted stock is corrected: the product's one place (in the branch in view), or why not.
export async function stockPlaceFor(p: ProductRow, branch: Branch | null, locations: () => Promise<readonly StockLocation[]>): Promise<PlaceAnswer> {
  const held = (p.location_stocks ?? []).filter((s) => !branch || s.branch_id === branch.id);
  if (held.length === 1) return { ok: true, place: held[0]!.money_location_id };
  if (held.length > 1) {
    return { ok: false, error: branch ? SAVE.manyPlacesAt(p.name, held.length, branch.name) : SAVE.manyPlaces(p.name, held.length) };
  }
  if (!branch) return { ok: true, place: null };
  const there = (await locations()).filter((l) => l.branch_id === branch.id);
  if (there.length === 1) return { ok: true, place: there[0]!.id };
  return { ok: false, error: SAVE.branchPlaces(branch.name, there.length) };
}

export interface AdjustmentBody {
  delta_qty: number;
  reason: "correction";
  note: string;
  money_location_id?: string;
}

export interface CommitDeps {
  branch: Branch | null;
  locations: () => Promise<readonly StockLocation[]>;
  patch: (id: string, body: Record<string, unknown>) => Promise<WriteOutcome<unknown>>;
  adjust: (id: string, body: AdjustmentBody) => Promise<WriteOutcome<unknown>>;
}

// Saves each edited row on its own: the fields first, then a counted stock as a correction.
export async function commitRows(batch: ReadonlyArray<{ row: ProductRow; changes: SheetChange[] }>, deps: CommitDeps): Promise<SheetCommitResult[]> {
  const results: SheetCommitResult[] = [];
  for (const { row, changes } of batch) {
    const failedKeys: string[] = [];
    let error: string | null = null;
    const body = editBody(changes);
    if (body) {
      const outcome = await deps.patch(row.id, body);
      if (outcome.kind === "failed") {
        failedKeys.push(...Object.keys(body));
        error = outcome.error || SAVE.couldNotSave;
      }
    }
    const stock = changes.find((c) => c.key === "stock_qty");
    if (stock && typeof stock.value === "number") {
      const delta = stock.value - quantityShown(row, deps.branch);
      if (delta !== 0) {
        const place = await stockPlaceFor(row, deps.branch, deps.locations);
        let stockError: string | null = null;
        if (!place.ok) stockError = place.error;
        else {
          const adj: AdjustmentBody = {
            delta_qty: delta,
            reason: "correction",
            note: deps.branch ? SAVE.sheetNoteAt(deps.branch.name) : SAVE.sheetNote,
            ...(place.place ? { money_location_id: place.place } : {}),
          };
          const outcome = await deps.adjust(row.id, adj);
          if (outcome.kind === "failed") stockError = outcome.error || SAVE.stockNotAdjusted;
        }
        if (stockError) {
          failedKeys.push("stock_qty");
          error = error ?? stockError;
        }
      }
    }
    results.push(failedKeys.length > 0 ? { rowId: row.id, ok: false, error, keys: failedKeys } : { rowId: row.id, ok: true });
  }
  return results;
}

// ---- pasted rows ---------------------------------------------------------------

export interface PasteResult {
  created: number;
  errors: string[];
}

export type PastedBody = Record<string, string | number | boolean>;

// One pasted row's body, or the line that says why it was left out.
export function pastedBody(row: Record<string, string>, i: number, currency: string): { ok: true; body: PastedBody; name: string } | { ok: false; error: string } {
  const name = readName(row.name ?? "");
  if (!name.ok) return { ok: false, error: `Row ${i}: name — ${name.error}` };
  const n = name.value;
  const price = readAmount(row.price_minor ?? "", currency);
  if (!price.ok) return { ok: false, error: `${n}: price — ${price.error}` };
  const category = (row.category_label ?? "").trim();
  const body: PastedBody = { name: n, category_label: Array.from(category).length < 2 ? "General" : category, price_minor: price.value, currency };
  const sku = (row.sku ?? "").trim();
  if (sku) body.sku = sku;
  const barcode = (row.barcode ?? "").trim();
  if (barcode) body.barcode = barcode;
  if ((row.cost_price_minor ?? "").trim() !== "") {
    const cost = readAmount(row.cost_price_minor!, currency);
    if (!cost.ok) return { ok: false, error: `${n}: cost — ${cost.error}` };
    body.cost_price_minor = cost.value;
  }
  if ((row.stock_qty ?? "").trim() !== "") {
    const stock = readWholeNumber(row.stock_qty!, 0);
    if (!stock.ok) return { ok: false, error: `${n}: stock — ${stock.error}` };
    body.track_stock = true;
    body.stock_qty = stock.value;
  }
  const reorder = readWholeNumber(row.reorder_at ?? "", 0);
  if (reorder.ok) body.reorder_at = reorder.value;
  return { ok: true, body, name: n };
}

// Creates the pasted rows one after the other; a row queued on this computer counts as created.
export async function createPastedRows(
  rows: readonly Record<string, string>[],
  currency: string,
  create: (body: PastedBody) => Promise<WriteOutcome<unknown>>,
): Promise<PasteResult> {
  const out: PasteResult = { created: 0, errors: [] };
  for (const [i, row] of rows.entries()) {
    const built = pastedBody(row, i + 1, currency);
    if (!built.ok) {
      out.errors.push(built.error);
      continue;
    }
    const outcome = await create(built.body);
    if (outcome.kind === "failed") out.errors.push(`${built.name}: ${outcome.error || SAVE.notAdded}`);
    else out.created++;
  }
  return out;
}

// ---- footer and CSV ------------------------------------------------------------

// The cost is per kg, litre or metre while the stock is counted in g, ml or
// cm: each product's quantity is divided by its unit scale.
export function stockAtCostMinor(rows: readonly ProductRow[], branch: Branch | null): number {
  let sum = 0;
  for (const p of rows) {
    if (!p.track_stock || p.cost_price_minor === null || p.cost_price_minor === undefined) continue;
    const scale = p.unit_scale && p.unit_scale > 0 ? p.unit_scale : 1;
    sum += Math.round((p.cost_price_minor * Math.max(0, quantityShown(p, branch))) / scale);
  }
  return sum;
}

export const stockAtCostText = (rows: readonly ProductRow[], branch: Branch | null, currency: string) => amountText(stockAtCostMinor(rows, branch), currency);

export function productsCsv(rows: readonly ProductRow[], currency: string, branch: Branch | null): string {
  return csvText(
    CSV_HEADER(branch?.name ?? null),
    rows.map((p) => [
      p.name,
      p.sku ?? "",
      p.barcode ?? "",
      p.category_label ?? "",
      p.currency,
      amountToText(p.price_minor, currency),
      p.cost_price_minor === null || p.cost_price_minor === undefined ? "" : amountToText(p.cost_price_minor, currency),
      p.track_stock ? "yes" : "no",
      p.track_stock ? String(quantityShown(p, branch)) : "",
      p.track_stock ? String(p.reorder_at ?? 0) : "",
    ]),
  );
}

export const csvFileName = (currency: string, now: Date) => `products-${currency}-${utcDay(now)}.csv`;
