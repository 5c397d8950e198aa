// Adding to the ticket and changing a line's quantity: the stock and currency
// refusals with the texts the cashier reads.
import { scaledText } from "./exact";
import type { Product } from "./records";
import { isWeighed, qtyOnTicket, unitScale, type Ticket, type TicketLine } from "./ticket";

export type AddResult =
  | { kind: "added"; ticket: Ticket }
  | { kind: "weigh"; product: Product }
  | { kind: "refused"; message: string };

export interface AddOptions {
  by?: string | null;
  // The weighing dialog has already turned a weighed product into a quantity.
  weighed?: boolean;
}

// What is left of a product once the ticket's lines are taken off; unlimited
// for a product without stock tracking.
export function stockLeft(ticket: Ticket, product: Product, exceptKey?: string): number {
  if (!product.track_stock) return Number.POSITIVE_INFINITY;
  return product.available_qty - qtyOnTicket(ticket, product.id, exceptKey);
}

// Adds q of a product: weighed products go to the weighing dialog first; stock
// and currency are checked; the first plain line of the product grows.
export function addProduct(
  ticket: Ticket,
  product: Product,
  q: number,
  newKey: () => string,
  options: AddOptions = {},
): AddResult {
  if (isWeighed(product) && !options.weighed) return { kind: "weigh", product };
  const left = stockLeft(ticket, product);
  if (left < q) {
    const message = left <= 0 ? `${product.name} is out of stock.` : `Only ${left} more ${product.name} in stock.`;
    return { kind: "refused", message };
  }
  const first = ticket.lines[0];
  if (first && first.product.currency !== product.currency) {
    return { kind: "refused", message: `${product.name} is priced in ${product.currency}. Ring it up as its own sale.` };
  }
  const by = options.by ?? null;
  const plain = ticket.lines.find((l) => l.product.id === product.id && l.price === null && l.note === null);
  if (plain) {
    const grown: TicketLine = { ...plain, qty: plain.qty + q, by: by ?? plain.by };
    return { kind: "added", ticket: { ...ticket, lines: ticket.lines.map((l) => (l === plain ? grown : l)) } };
  }
  const line: TicketLine = { key: newKey(), product, qty: q, price: null, note: null, by };
  return { kind: "added", ticket: { ...ticket, lines: [...ticket.lines, line] } };
}

export interface QtyChange {
  ticket: Ticket;
  message: string | null;
}

// Sets a line's quantity: 0 or less removes it; more than the stock left
// clamps it to max(1, left) with a message (no refusal sound).
export function setLineQty(ticket: Ticket, key: string, n: number): QtyChange {
  const line = ticket.lines.find((l) => l.key === key);
  if (!line) return { ticket, message: null };
  if (n <= 0) return { ticket: { ...ticket, lines: ticket.lines.filter((l) => l.key !== key) }, message: null };
  let qty = n;
  let message: string | null = null;
  const left = stockLeft(ticket, line.product, key);
  if (n > left) {
    message = `Only ${Math.max(0, left)} ${line.product.name} in stock.`;
    qty = Math.max(1, left);
  }
  return { ticket: { ...ticket, lines: ticket.lines.map((l) => (l.key === key ? { ...l, qty } : l)) }, message };
}

export interface StockLabel {
  text: string;
  out: boolean;
}

// Stock label of a tracked product's tile or row; null when not tracked.
export function stockLabel(ticket: Ticket, product: Product): StockLabel | null {
  if (!product.track_stock) return null;
  const left = stockLeft(ticket, product);
  if (left <= 0) return { text: "Out of stock", out: true };
  const s = unitScale(product);
  const amount = isWeighed(product) ? `${scaledText(left, s, 2)} ${product.unit}` : String(left);
  return { text: left <= 5 * s ? `${amount} left` : `${amount} in stock`, out: false };
}
