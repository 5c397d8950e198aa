// The search field: a quantity prefix ("3*", "12x"), the product filter, and
// what Enter or a scanner's Enter finds.
import type { Product } from "./records";

const PREFIX = /^\s*(\d{1,4})\s*[*x×]\s*(.*)$/i;

export interface SearchText {
  qty: number;
  term: string;
}

// "12x 6001234" → 12 of "6001234"; "0*milk" → 1 of "milk"; more than four
// digits before the sign is no prefix at all.
export function splitPrefix(text: string): SearchText {
  const m = PREFIX.exec(text);
  if (!m) return { qty: 1, term: text };
  const n = Number(m[1]);
  return { qty: Math.min(9999, Math.max(1, n)), term: m[2] ?? "" };
}

// The badge beside the field while the quantity is above 1.
export function qtyBadge(qty: number): string | null {
  return qty > 1 ? `× ${qty}` : null;
}

// Lower-cased name, SKU, barcode and category of every product, built once per
// catalog so a keystroke only scans strings.
export interface SearchIndex {
  products: readonly Product[];
  haystacks: readonly string[];
  // Catalog position of the first product with a barcode, and with a
  // lower-cased SKU, so a scan needs no pass over the catalog.
  byBarcode: ReadonlyMap<string, number>;
  bySku: ReadonlyMap<string, number>;
}

export function buildSearchIndex(products: readonly Product[]): SearchIndex {
  const byBarcode = new Map<string, number>();
  const bySku = new Map<string, number>();
  const haystacks = products.map((p, i) => {
    if (p.barcode !== null && !byBarcode.has(p.barcode)) byBarcode.set(p.barcode, i);
    const sku = p.sku?.toLowerCase();
    if (sku !== undefined && !bySku.has(sku)) bySku.set(sku, i);
    return [p.name, p.sku ?? "", p.barcode ?? "", p.category ?? ""].map((f) => f.toLowerCase()).join("\u0000");
  });
  return { products, haystacks, byBarcode, bySku };
}

// The first product whose barcode equals the term exactly or whose SKU equals
// it ignoring case.
export function exactMatch(index: SearchIndex, term: string): Product | undefined {
  const a = index.byBarcode.get(term);
  const b = index.bySku.get(term.toLowerCase());
  const at = a === undefined ? b : b === undefined ? a : Math.min(a, b);
  return at === undefined ? undefined : index.products[at];
}

// Whether product `i` is of the chosen category (exact) and its name, SKU,
// barcode or category holds `needle` (already trimmed and lower-cased).
function matches(index: SearchIndex, i: number, category: string | null, needle: string): boolean {
  if (category !== null && index.products[i]!.category !== category) return false;
  return needle === "" || index.haystacks[i]!.includes(needle);
}

// Products of the chosen category (exact) whose name, SKU, barcode or category
// holds the lower-cased term.
export function filterProducts(index: SearchIndex, category: string | null, term: string): Product[] {
  const needle = term.trim().toLowerCase();
  return index.products.filter((_, i) => matches(index, i, category, needle));
}

// Keeps the results of the terms asked on one index and category, so a longer
// term looks only through the results of its longest known beginning (whatever
// holds "sug" holds "su"), and a term asked before (a backspace) is answered at
// once. Returns the same list as `filterProducts`, in the same order.
export function productSearch(index: SearchIndex, category: string | null, keep = 32): (term: string) => Product[] {
  const known = new Map<string, { at: number[]; products: Product[] }>();
  return (term) => {
    const needle = term.trim().toLowerCase();
    const hit = known.get(needle);
    if (hit) return hit.products;
    let from: number[] | undefined;
    for (let n = needle.length - 1; n > 0 && !from; n--) from = known.get(needle.slice(0, n))?.at;
    const at: number[] = [];
    const test = (i: number) => {
      if (matches(index, i, category, needle)) at.push(i);
    };
    if (from) for (const i of from) test(i);
    else for (let i = 0; i < index.products.length; i++) test(i);
    const products = at.map((i) => index.products[i]!);
    if (known.size >= keep) known.clear();
    known.set(needle, { at, products });
    return products;
  };
}

export type ScanResult =
  | { kind: "pay" }
  | { kind: "nothing" }
  | { kind: "found"; product: Product; qty: number }
  | { kind: "refused"; message: string };

export interface ScanContext {
  index: SearchIndex;
  filtered: readonly Product[];
  ticketHasLines: boolean;
  hasAccount: boolean;
}

// Enter in the search field: an empty term pays (with lines and an account);
// else an exact barcode or SKU (ignoring case), else the only filtered product.
export function resolveScan(text: string, ctx: ScanContext): ScanResult {
  const { qty, term } = splitPrefix(text);
  if (term.trim() === "") return ctx.ticketHasLines && ctx.hasAccount ? { kind: "pay" } : { kind: "nothing" };
  const product = exactMatch(ctx.index, term) ?? (ctx.filtered.length === 1 ? ctx.filtered[0] : undefined);
  if (product) return { kind: "found", product, qty };
  const message =
    ctx.filtered.length > 0 ? `${ctx.filtered.length} products match “${term}”. Pick one.` : `Nothing matches “${term}”.`;
  return { kind: "refused", message };
}

// After a tile, row or quick key adds: the search text is cleared when a
// quantity above 1 or a term was typed.
export function clearsSearchAfterPick(text: string): boolean {
  const { qty, term } = splitPrefix(text);
  return qty !== 1 || term.trim() !== "";
}

// Category chips, shown only when the catalog has more than one category.
export interface CategoryChip {
  category: string | null;
  label: string;
}

export function categoryChips(products: readonly Product[]): CategoryChip[] {
  const counts = new Map<string, number>();
  for (const p of products) if (p.category) counts.set(p.category, (counts.get(p.category) ?? 0) + 1);
  if (counts.size <= 1) return [];
  const chips: CategoryChip[] = [{ category: null, label: `All · ${products.length}` }];
  for (const [category, n] of counts) chips.push({ category, label: `${category} · ${n}` });
  return chips;
}

export function emptyResultsText(term: string, catalogSize: number): string {
  if (catalogSize === 0) return "No products yet. Add them under Products, then sync.";
  return `Nothing matches “${term}”.`;
}
