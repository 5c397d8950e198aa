// Held tickets: what `hold_save` takes, the Held tab's cards, and a resumed
// ticket rebuilt from the current catalog.
import type { CartLine, Customer, HeldSale, Product } from "./records";
import { cartLines, type Ticket, type TicketLine } from "./ticket";

export interface SelectedCustomer {
  id: string | null;
  name: string;
  phone: string | null;
  owes: number;
}

export interface HoldSaveArgs {
  label: string;
  customerName: string | null;
  lines: CartLine[];
}

// The native side names an empty label "Held ticket".
export function holdSaveArgs(ticket: Ticket, customer: SelectedCustomer | null): HoldSaveArgs {
  return { label: customer?.name ?? "", customerName: customer?.name ?? null, lines: cartLines(ticket) };
}

export const HELD_MESSAGE = "Ticket held. It's under Held.";
export const DROPPED_MESSAGE = "Some items on that ticket are no longer in the catalog.";

export function heldTabLabel(count: number): string {
  return count > 0 ? `Held · ${count}` : "Held";
}

export interface HeldCard {
  lines: string[];
  more: string | null;
}

// Up to five "{qty} × {name}" lines with their notes, then "and {n} more".
export function heldCard(held: HeldSale, products: readonly Product[]): HeldCard {
  const byId = new Map(products.map((p) => [p.id, p]));
  const lines = held.lines.slice(0, 5).map((line) => {
    const product = byId.get(line.product_id);
    const head = product ? `${line.qty} × ${product.name}` : "Item no longer sold";
    return line.note ? `${head} · ${line.note}` : head;
  });
  const rest = held.lines.length - 5;
  return { lines, more: rest > 0 ? `and ${rest} more` : null };
}

export interface Resumed {
  ticket: Ticket;
  customer: SelectedCustomer | null;
  dropped: boolean;
}

// A taken ticket back on the screen: lines whose product is gone are dropped,
// price and note restored, no discount; the customer found by exact name.
export function resumeHeld(
  held: HeldSale,
  products: readonly Product[],
  customers: readonly Customer[],
  newKey: () => string,
): Resumed {
  const byId = new Map(products.map((p) => [p.id, p]));
  const lines: TicketLine[] = [];
  for (const line of held.lines) {
    const product = byId.get(line.product_id);
    if (!product) continue;
    lines.push({ key: newKey(), product, qty: line.qty, price: line.unit_price_minor ?? null, note: line.note ?? null, by: null });
  }
  let customer: SelectedCustomer | null = null;
  if (held.customer_name) {
    const known = customers.find((c) => c.name === held.customer_name);
    customer = known
      ? { id: known.id, name: known.name, phone: known.phone, owes: known.credit_balance_minor }
      : { id: null, name: held.customer_name, phone: null, owes: 0 };
  }
  return { ticket: { lines, discountPct: 0 }, customer, dropped: lines.length < held.lines.length };
}
