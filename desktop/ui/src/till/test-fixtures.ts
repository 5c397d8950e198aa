// Records and stand-in formats for the till's tests. The formats follow the
// desktop screens' rules (0 decimals for the listed codes, 2 otherwise, en-US grouping).
import { signedInSession } from "../shared/test-session";
import type { SessionView } from "../start/native-types";
import type { MoneyLocation, Product, TillFormats } from "./records";

const ZERO = new Set(["UGX", "RWF", "JPY", "KRW", "VND", "CLP", "ISK", "BIF", "XOF", "XAF", "GNF", "MGA", "KMF", "DJF"]);

function decimals(currency: string): number {
  return ZERO.has(currency.trim().toUpperCase()) ? 0 : 2;
}

export const formats: TillFormats = {
  decimals,
  formatAmount(minor, currency) {
    const d = decimals(currency);
    const digits = String(Math.abs(minor)).padStart(d + 1, "0");
    const whole = digits.slice(0, digits.length - d).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
    const text = d > 0 ? `${whole}.${digits.slice(-d)}` : whole;
    return minor < 0 ? `-${text}` : text;
  },
  parseAmount(text, currency) {
    const m = /^(\d+)(?:\.(\d+))?$/.exec(text.replace(/[,\s]/g, ""));
    if (!m) return null;
    const d = decimals(currency);
    const fraction = (m[2] ?? "").padEnd(d + 1, "0");
    const minor = Number(m[1]! + fraction.slice(0, d));
    return fraction.charCodeAt(d) >= 0x35 ? minor + 1 : minor;
  },
  formatDateTime: (time) => `at ${time}`,
};

export function product(change: Partial<Product> & { id: string }): Product {
  return {
    name: change.id,
    category: null,
    price_minor: 1000,
    currency: "UGX",
    sku: null,
    barcode: null,
    unit_label: null,
    track_stock: false,
    available_qty: 0,
    image_thumb_url: null,
    unit: "each",
    unit_scale: 1,
    ...change,
  };
}

// A signed-in owner of the UGX shop "Duka", catalog ready, nothing queued.
export const tillSession: SessionView = signedInSession();

// Product `i` of a generated catalog of any size: twelve shelves, forty prices,
// a 13-digit barcode "600…", ids "p00000" on.
export function catalogProduct(i: number, change: Partial<Product> = {}): Product {
  const n = String(i).padStart(5, "0");
  return product({
    id: `p${n}`,
    name: `Item ${n}`,
    category: `Shelf ${i % 12}`,
    price_minor: 500 + (i % 40) * 250,
    sku: `SKU-${i}`,
    barcode: `600${String(i).padStart(10, "0")}`,
    ...change,
  });
}

export function account(id: string, type: string, label = id): MoneyLocation {
  return { id, type, label, currency: "UGX", balance_minor: 0 };
}

// The sale records live with the other shared test helpers.
export { localSale as sale, saleLine } from "../shared/test-support";

// Line keys that read in order: k0, k1, …
export function keys(): () => string {
  let n = 0;
  return () => `k${n++}`;
}
