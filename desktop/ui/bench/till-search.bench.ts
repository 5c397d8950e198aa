// The till's search with 20,000 products against an empty catalog in the same
// run: one keystroke (prefix split + filter) and one scanner Enter (barcode).
// Run: npx vitest bench --run bench/
import { bench, describe } from "vitest";
import type { Product } from "../src/till/records";
import { buildSearchIndex, filterProducts, resolveScan, splitPrefix } from "../src/till/scan-prefix";

const WORDS = ["Fresh", "Milk", "Sugar", "Rice", "Soap", "Bread", "Tea", "Salt", "Beans", "Oil", "Maize", "Flour", "Juice", "Water"];
const CATEGORIES = ["Dairy", "Dry goods", "Home", "Drinks", "Bakery", "Produce"];

function catalog(n: number): Product[] {
  return Array.from({ length: n }, (_, i) => ({
    id: `p${i}`,
    name: `${WORDS[i % WORDS.length]} ${WORDS[(i * 7) % WORDS.length]} ${i}`,
    category: CATEGORIES[i % CATEGORIES.length]!,
    price_minor: 500 + (i % 97) * 100,
    currency: "UGX",
    sku: `SKU-${i}`,
    barcode: String(6_000_000_000_000 + i * 37),
    unit_label: null,
    track_stock: i % 3 === 0,
    available_qty: i % 50,
    image_thumb_url: null,
    unit: "each",
    unit_scale: 1,
  }));
}

const big = catalog(20_000);
const bigIndex = buildSearchIndex(big);
const emptyIndex = buildSearchIndex([]);
const lastBarcode = big[big.length - 1]!.barcode!;

function keystroke(index: ReturnType<typeof buildSearchIndex>, text: string): number {
  const { term } = splitPrefix(text);
  return filterProducts(index, null, term).length;
}

function scan(index: ReturnType<typeof buildSearchIndex>, text: string) {
  const { term } = splitPrefix(text);
  const filtered = filterProducts(index, null, term);
  return resolveScan(text, { index, filtered, ticketHasLines: true, hasAccount: true });
}

describe("keystroke in the search box", () => {
  bench("20,000 products", () => void keystroke(bigIndex, "3*milk s"));
  bench("empty catalog", () => void keystroke(emptyIndex, "3*milk s"));
});

describe("scanner Enter with a barcode", () => {
  bench("20,000 products, last barcode", () => void scan(bigIndex, `12x${lastBarcode}`));
  bench("empty catalog", () => void scan(emptyIndex, `12x${lastBarcode}`));
});

describe("index build on catalog load", () => {
  bench("20,000 products", () => void buildSearchIndex(big));
});
