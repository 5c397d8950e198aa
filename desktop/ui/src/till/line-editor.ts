// The line editor and the line's face on the ticket: price override from typed
// text, percent-off buttons, the note, the quantity badge and unit line.
import { discountedPrice } from "./discounts";
import { scaledText } from "./exact";
import type { Product } from "./records";
import { cutNote, isWeighed, type TicketLine } from "./ticket";

// Applied on blur or Enter: empty, unreadable or the shelf price clears the
// override; anything else is the new unit price.
export function priceFromText(
  text: string,
  product: Product,
  currency: string,
  parseAmount: (text: string, currency: string) => number | null,
): number | null {
  if (text.trim() === "") return null;
  const value = parseAmount(text, currency);
  if (value === null || value === product.price_minor) return null;
  return value;
}

// "−5%", "−10%", "−20%": the override round(price × (100 − p) / 100).
export function percentOff(product: Product, pct: number): number {
  return discountedPrice(product.price_minor, pct);
}

// Stored on blur or Enter: cut to 160 characters, trimmed, empty as none.
export function noteFromText(text: string): string | null {
  const trimmed = cutNote(text).trim();
  return trimmed === "" ? null : trimmed;
}

// The quantity field keeps digits and applies values above 0.
export function qtyFromText(text: string): number | null {
  const digits = text.replace(/\D/g, "");
  if (digits === "") return null;
  const n = Number(digits);
  return n > 0 && Number.isSafeInteger(n) ? n : null;
}

// The badge: the integer, or "1.5 kg" for a weighed line.
export function qtyBadgeText(line: Pick<TicketLine, "qty" | "product">): string {
  const p = line.product;
  return isWeighed(p) ? `${scaledText(line.qty, p.unit_scale, 3)} ${p.unit}` : String(line.qty);
}

export function perUnitText(product: Product): string {
  return isWeighed(product) ? `per ${product.unit}` : "each";
}

export interface LineMenuItem {
  label: string;
  disabled?: boolean;
  separatorBefore?: boolean;
}

// Right-click on a ticket line.
export function lineMenu(line: Pick<TicketLine, "qty" | "product">): LineMenuItem[] {
  const items: LineMenuItem[] = [];
  if (!isWeighed(line.product)) {
    items.push({ label: "One more" }, { label: "One fewer", disabled: line.qty <= 1 });
  }
  items.push({ label: "Change price, quantity or note" }, { label: "Remove from the sale", separatorBefore: true });
  return items;
}

// Right-click on a product tile or row.
export function productMenu(product: Product): LineMenuItem[] {
  const items: LineMenuItem[] = isWeighed(product)
    ? [{ label: "Weigh and add" }]
    : [{ label: "Add one" }, ...[2, 5, 10].map((n) => ({ label: `Add ${n}` }))];
  items.push({ label: "Copy name" });
  return items;
}

export const NOTE_PLACEHOLDER = "Extra egg, no onion…";
