// The sheet's view of a kept answer: what the catalogue holds, the products of
// a currency in a sort, and their search texts, each worked out once per answer
// (opening the page again on the same kept copy neither counts nor sorts), and
// a search that narrows the last result when the term grows.
import type { SheetSort } from "@ui/shared/sheet-grid";
import { collator } from "@ui/shared/intl-format";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import { hasUra, searchText, sortProducts, type Branch, type FilterKey, type Held, type ProductRow, type ViewFacts, matchesFilter } from "./sheet";

export interface Catalogue extends Held {
  // distinct branches the stock is held in ("/branches" is asked only above one)
  stockBranches: number;
  currencies: ReadonlyMap<string, number>;
  categories: readonly string[];
}

// Everything the page counts over the whole catalogue, in one pass.
export const catalogueOf = perAnswer(
  (products: readonly ProductRow[], _none: null): Catalogue => {
    const branches = new Set<string>();
    const currencies = new Map<string, number>();
    const categories = new Set<string>();
    let services = false;
    let lots = false;
    let ura = false;
    for (const p of products) {
      for (const s of p.location_stocks ?? []) if (s.branch_id) branches.add(s.branch_id);
      currencies.set(p.currency, (currencies.get(p.currency) ?? 0) + 1);
      if (p.category_label) categories.add(p.category_label);
      if (p.kind === "service") services = true;
      if (p.track_batches) lots = true;
      if (!ura && hasUra(p)) ura = true;
    }
    const byName = collator(undefined, { numeric: true, sensitivity: "base" });
    return { stockBranches: branches.size, currencies, categories: [...categories].sort((a, b) => byName.compare(a, b)), services, lots, ura };
  },
  () => "",
);

// The chosen currency; else the one most products use; else the business's; else UGX.
export function currencyOf(counts: ReadonlyMap<string, number>, chosen: string | null, base: string | null | undefined): string {
  if (chosen) return chosen;
  let best: string | null = null;
  for (const [c, n] of counts) if (best === null || n > counts.get(best)!) best = c;
  return best ?? (base || "UGX");
}

export interface SortArgs {
  currency: string;
  sort: SheetSort;
  branch: Branch | null;
}

// The products of one currency in the sort (the stock sort reads the branch in view).
export const sortedInView = perAnswer(
  (products: readonly ProductRow[], a: SortArgs) =>
    sortProducts(
      products.filter((p) => p.currency === a.currency),
      a.sort,
      a.branch,
    ),
  (a) => `${a.currency} ${a.sort.key} ${a.sort.dir} ${a.sort.key === "stock_qty" ? (a.branch?.id ?? "") : ""}`,
);

// Each product's search text, by product.
export const searchTexts = perAnswer(
  (products: readonly ProductRow[], _none: null) => {
    const texts = new Map<ProductRow, string>();
    for (const p of products) texts.set(p, searchText(p));
    return texts;
  },
  () => "",
);

// The sorted rows the filter chip and category keep; the same list when they keep all.
export function keptRows(sorted: readonly ProductRow[], filter: FilterKey, category: string, v: ViewFacts): readonly ProductRow[] {
  if (filter === "all" && !category) return sorted;
  return sorted.filter((p) => matchesFilter(p, filter, v) && (!category || p.category_label === category));
}

// A search over one list: a longer term looks only through the result of its
// longest known beginning (whatever holds "sug" holds "su"), a term asked before
// (a backspace) answers at once. The same rows, in the same order, as a full pass.
export function rowSearch(rows: readonly ProductRow[], textsOf: () => ReadonlyMap<ProductRow, string>, keep = 32): (term: string) => readonly ProductRow[] {
  const known = new Map<string, readonly ProductRow[]>();
  return (term) => {
    const needle = term.trim().toLowerCase();
    if (needle === "") return rows;
    const hit = known.get(needle);
    if (hit) return hit;
    let from: readonly ProductRow[] = rows;
    for (let n = needle.length - 1; n > 0; n--) {
      const k = known.get(needle.slice(0, n));
      if (k) {
        from = k;
        break;
      }
    }
    const texts = textsOf();
    const out: ProductRow[] = [];
    for (const p of from) if ((texts.get(p) ?? searchText(p)).includes(needle)) out.push(p);
    if (known.size >= keep) known.clear();
    known.set(needle, out);
    return out;
  };
}
