// The till's ticket and its integer maths, kept equal to the native charge to
// the minor unit (line amounts divide by the unit scale, halves away from zero).
import { discountedPrice } from "./discounts";
import { saturate } from "./exact";
import type { CartLine, Product } from "./records";

export interface TicketLine {
  key: string;
  product: Product;
  qty: number;
  price: number | null;
  note: string | null;
  by: string | null;
}

export interface Ticket {
  lines: TicketLine[];
  discountPct: number;
}

export const EMPTY_TICKET: Ticket = { lines: [], discountPct: 0 };

export const NOTE_LIMIT = 160;

// Line keys: "l", the time in base 36, then a running counter in base 36.
export function lineKeyMaker(now: () => number = Date.now): () => string {
  let counter = 0;
  return () => `l${now().toString(36)}${(counter++).toString(36)}`;
}

export function isWeighed(product: Product): boolean {
  return product.unit_scale > 1;
}

export function unitScale(product: Product): number {
  return Math.max(1, product.unit_scale);
}

// Price of one whole unit on this line: the override, else the shelf price less
// the ticket discount, else the shelf price.
export function unitPrice(line: TicketLine, discountPct: number): number {
  if (line.price !== null) return line.price;
  if (discountPct !== 0) return discountedPrice(line.product.price_minor, discountPct);
  return line.product.price_minor;
}

// unit price × qty; for a scale above 1 divided by it, halves away from zero.
export function lineAmount(unitPriceMinor: number, qty: number, scale: number): number {
  const a = saturate(BigInt(unitPriceMinor) * BigInt(qty));
  const s = BigInt(Math.max(1, scale));
  if (s === 1n) return Number(a);
  const half = s / 2n;
  return Number(a >= 0n ? (a + half) / s : -((-a + half) / s));
}

export function lineTotal(line: TicketLine, discountPct: number): number {
  return lineAmount(unitPrice(line, discountPct), line.qty, unitScale(line.product));
}

export interface TicketTotals {
  subtotal: number;
  total: number;
  saved: number;
  items: number;
}

export function ticketTotals(ticket: Ticket): TicketTotals {
  let subtotal = 0n;
  let total = 0n;
  let items = 0;
  for (const line of ticket.lines) {
    const scale = unitScale(line.product);
    subtotal += BigInt(lineAmount(line.product.price_minor, line.qty, scale));
    total += BigInt(lineTotal(line, ticket.discountPct));
    items += isWeighed(line.product) ? 1 : line.qty;
  }
  return { subtotal: Number(subtotal), total: Number(total), saved: Number(subtotal - total), items };
}

// The ticket's currency: the first line's, else the business's, else "UGX".
export function tillCurrency(ticket: Ticket, baseCurrency: string | null | undefined): string {
  const first = ticket.lines[0];
  if (first) return first.product.currency;
  return baseCurrency || "UGX";
}

// A note as stored: trimmed, empty means none.
export function cleanNote(note: string | null): string | null {
  const trimmed = (note ?? "").trim();
  return trimmed === "" ? null : trimmed;
}

// What the note field keeps: its first 160 characters.
export function cutNote(text: string): string {
  const chars = Array.from(text);
  return chars.length > NOTE_LIMIT ? chars.slice(0, NOTE_LIMIT).join("") : text;
}

// The ticket as the native side reads it, one cart line per ticket line.
export function cartLines(ticket: Ticket): CartLine[] {
  return ticket.lines.map((line) => {
    const unit = unitPrice(line, ticket.discountPct);
    return {
      product_id: line.product.id,
      qty: line.qty,
      unit_price_minor: unit !== line.product.price_minor ? unit : null,
      note: cleanNote(line.note),
    };
  });
}

export function qtyOnTicket(ticket: Ticket, productId: string, exceptKey?: string): number {
  let qty = 0;
  for (const line of ticket.lines) if (line.product.id === productId && line.key !== exceptKey) qty += line.qty;
  return qty;
}

export function itemCountText(items: number): string {
  return items === 1 ? "1 item" : `${items} items`;
}

// "Total" plus " · {n} item(s)" while the ticket holds items.
export function totalLabel(items: number): string {
  return items > 0 ? `Total · ${itemCountText(items)}` : "Total";
}

export function updateLine(ticket: Ticket, key: string, change: Partial<Omit<TicketLine, "key" | "product">>): Ticket {
  return { ...ticket, lines: ticket.lines.map((l) => (l.key === key ? { ...l, ...change } : l)) };
}

export function removeLine(ticket: Ticket, key: string): Ticket {
  return { ...ticket, lines: ticket.lines.filter((l) => l.key !== key) };
}

// What stays on the ticket once `sent` (the ticket as it was charged or held)
// is recorded: each line less the quantity it was sent with, so what a phone
// added meanwhile, or grew a sent line by, is kept for the next sale. The
// discount belonged to the sent ticket.
export function remainderAfter(ticket: Ticket, sent: Ticket): Ticket {
  const sold = chargedQty(sent);
  const lines: TicketLine[] = [];
  for (const line of ticket.lines) {
    const left = line.qty - (sold.get(line.key) ?? 0);
    if (left > 0) lines.push(left === line.qty ? line : { ...line, qty: left });
  }
  return lines.length === 0 ? EMPTY_TICKET : { lines, discountPct: 0 };
}

// The quantity each line key was charged with.
export function chargedQty(charged: Ticket | null): ReadonlyMap<string, number> {
  return new Map((charged?.lines ?? []).map((l) => [l.key, l.qty]));
}
