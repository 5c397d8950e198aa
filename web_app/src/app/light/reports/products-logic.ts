// The products tab's rules: figures, orders, quantity and margin texts, the
// CSV and the question handed to the assistant.
import { plainAmount } from "@web/lib/page-helpers";
import { money, percentOf } from "./reports-logic";
import { quotedCsv } from "./reports-output";
import { sharePercent } from "./trend-explorer-logic";

export interface ProductSalesRow {
  key: string;
  product_id: string | null;
  name: string;
  qty: number;
  unit: string;
  unit_scale: number;
  revenue_minor: number;
  till_minor: number;
  invoice_minor: number;
  cost_minor: number | null;
  // null without a cost price
  margin_minor: number | null;
}

export interface ProductSales {
  rows: ProductSalesRow[];
  total_minor: number;
  other_currency_lines: number;
}

export const PRODUCTS = {
  counting: "Counting sales…",
  empty: "No sales from the till or invoices in this period.",
  noteBefore: "Margin uses each product's cost price (set on ",
  noteLink: "Products",
  noteAfter: ").",
  otherCurrency: (n: number) => ` ${n} lines in another currency are not added in.`,
  noCost: "no cost price",
  addCosts: "Add cost prices",
  csv: "CSV",
  fileName: "product-sales.csv",
  edit: "Edit the product",
  ask: "How is it selling?",
  copy: "Copy line",
};

export type ProductSort = "sellers" | "units" | "margin";
export const PRODUCT_SORTS: ReadonlyArray<{ key: ProductSort; label: string }> = [
  { key: "sellers", label: "Biggest sellers" },
  { key: "units", label: "Most units" },
  { key: "margin", label: "Best margin" },
];

export function productSalesPath(from: string | null, to: string | null): string {
  const p = new URLSearchParams();
  if (from) p.set("date_from", from);
  if (to) p.set("date_to", to);
  const q = p.toString();
  return q ? `/reports/product-sales?${q}` : "/reports/product-sales";
}

export const editProductHref = (id: string) => `/light/products?edit=${encodeURIComponent(id)}`;

const units = (r: ProductSalesRow) => r.qty / Math.max(1, r.unit_scale);

// A measured product's quantity in its own unit, up to 3 decimals ("2.5 g");
// a counted one as the count.
export function quantityText(r: ProductSalesRow): string {
  if (r.unit_scale > 1) return `${Number(units(r).toFixed(3))} ${r.unit}`;
  return String(r.qty);
}

export function sortProducts(rows: readonly ProductSalesRow[], by: ProductSort): ProductSalesRow[] {
  if (by === "sellers") return [...rows];
  if (by === "units") return [...rows].sort((a, b) => units(b) - units(a));
  // rows without a margin go last
  return [...rows].sort((a, b) => (b.margin_minor ?? -Infinity) - (a.margin_minor ?? -Infinity) || 0);
}

export interface ProductFigures {
  sold: number;
  count: number;
  // null when no row has a cost price
  margin: number | null;
  marginPercent: string;
}

export function productFigures(a: ProductSales): ProductFigures {
  const costed = a.rows.filter((r) => r.margin_minor !== null);
  if (costed.length === 0) return { sold: a.total_minor, count: a.rows.length, margin: null, marginPercent: PRODUCTS.addCosts };
  const margin = costed.reduce((n, r) => n + (r.margin_minor ?? 0), 0);
  const revenue = costed.reduce((n, r) => n + r.revenue_minor, 0);
  return { sold: a.total_minor, count: a.rows.length, margin, marginPercent: percentOf(margin, revenue) };
}

// "till 12,000 · invoices 4,000": the parts that sold anything.
export function sourcesText(r: ProductSalesRow, currency: string): string {
  const parts: string[] = [];
  if (r.till_minor !== 0) parts.push(`till ${money(r.till_minor, currency)}`);
  if (r.invoice_minor !== 0) parts.push(`invoices ${money(r.invoice_minor, currency)}`);
  return parts.join(" · ");
}

export const shareText = (r: ProductSalesRow, total: number) => `${sharePercent(r.revenue_minor, total)}%`;

export function marginText(r: ProductSalesRow, currency: string): string {
  if (r.margin_minor === null) return PRODUCTS.noCost;
  return `${money(r.margin_minor, currency)} · ${percentOf(r.margin_minor, r.revenue_minor)}`;
}

export function productsCsv(rows: readonly ProductSalesRow[], total: number, currency: string): string {
  const a = (x: number | null) => (x === null ? "" : plainAmount(x, currency));
  return quotedCsv(
    ["Product", "Quantity", "Sold", "From the till", "From invoices", "Share", "Cost", "Margin"],
    rows.map((r) => [r.name, quantityText(r), a(r.revenue_minor), a(r.till_minor), a(r.invoice_minor), shareText(r, total), a(r.cost_minor), a(r.margin_minor)]),
  );
}

export const productQuestion = (name: string) => `How is ${name} selling? Units, money and margin this month and last, stock left and whether I should restock.`;

export function productLine(r: ProductSalesRow, total: number, currency: string): string {
  return [r.name, quantityText(r), money(r.revenue_minor, currency), shareText(r, total), marginText(r, currency)].join("\t");
}
