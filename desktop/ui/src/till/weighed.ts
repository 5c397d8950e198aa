// The weighing dialog of products sold by their unit: typed weights with "."
// or "," decimals become whole counts of 1/unit_scale of the unit.
import { scaleDecimalText, scaledText } from "./exact";
import type { Product } from "./records";
import { lineAmount, unitScale } from "./ticket";

export const WEIGH_SHORTCUTS = ["0.25", "0.5", "1", "2"] as const;

// What the weight field keeps: digits, "." and ",".
export function keepWeightInput(text: string): string {
  return text.replace(/[^0-9.,]/g, "");
}

// round(value × unit_scale) for a positive typed value, the first "," read as
// a decimal point; 0 for anything else: "1,5" at 1000 → 1500.
export function weighedQty(text: string, scale: number): number {
  const kept = keepWeightInput(text).replace(",", ".");
  const qty = scaleDecimalText(kept, Math.max(1, scale));
  return qty !== null && qty > 0n ? Number(qty) : 0;
}

// "1.5 kg": a weighed quantity in its unit, 3 decimals at most.
export function weighedQtyText(qty: number, product: Pick<Product, "unit" | "unit_scale">): string {
  return `${scaledText(qty, Math.max(1, product.unit_scale), 3)} ${product.unit}`;
}

export interface WeighingView {
  title: string;
  priceText: string;
  qty: number;
  comesTo: string;
  canAdd: boolean;
}

// The dialog's texts for the typed weight; adding needs a quantity within the
// product's whole stock.
export function weighingView(
  product: Product,
  text: string,
  currency: string,
  formatAmount: (minor: number, currency: string) => string,
): WeighingView {
  const scale = unitScale(product);
  const qty = weighedQty(text, scale);
  let priceText = `${currency} ${formatAmount(product.price_minor, currency)} per ${product.unit}`;
  if (product.track_stock) priceText += ` · ${weighedQtyText(product.available_qty, product)} left`;
  const over = product.track_stock && qty > product.available_qty;
  return {
    title: `Sold by the ${product.unit}`,
    priceText,
    qty,
    comesTo: over ? "More than is in stock" : formatAmount(lineAmount(product.price_minor, qty, scale), currency),
    canAdd: qty > 0 && !over,
  };
}
