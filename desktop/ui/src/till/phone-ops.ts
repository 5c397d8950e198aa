// The three operations the till lends to phones paired as scanners while it is
// on screen: sell, undo, and a summary of the ticket.
import type { Product } from "./records";
import { addProduct, stockLeft } from "./stock-rules";
import { isWeighed, lineTotal, ticketTotals, type Ticket } from "./ticket";

// A product the phone has just created on the server; any field may be missing.
export interface CreatedProduct {
  id: string;
  name?: string | null;
  price_minor?: number | null;
  currency?: string | null;
  barcode?: string | null;
  sku?: string | null;
}

export interface PhoneScan {
  barcode: string;
  qty: number;
  productId?: string | null;
  created?: CreatedProduct | null;
  by: string;
}

export interface PhoneAnswer {
  ok: boolean;
  message: string;
}

export interface PhoneOutcome {
  ticket: Ticket;
  answer: PhoneAnswer;
  flash: { text: string; tone: "good" | "bad" } | null;
  // The till switches to its Sell tab after a phone adds.
  showSell: boolean;
}

export function phoneProduct(scan: PhoneScan, products: readonly Product[], tillCurrency: string): Product | null {
  if (scan.created) {
    const known = products.find((p) => p.id === scan.created!.id);
    if (known) return known;
    const c = scan.created;
    return {
      id: c.id,
      name: c.name ?? "",
      category: null,
      price_minor: c.price_minor ?? 0,
      currency: c.currency ?? tillCurrency,
      sku: c.sku ?? null,
      barcode: c.barcode ?? null,
      unit_label: null,
      track_stock: false,
      available_qty: 0,
      image_thumb_url: null,
      unit: "each",
      unit_scale: 1,
    };
  }
  if (scan.productId) {
    const byId = products.find((p) => p.id === scan.productId);
    if (byId) return byId;
  }
  const text = scan.barcode.trim().toLowerCase();
  if (text === "") return null;
  return products.find((p) => p.barcode?.toLowerCase() === text || p.sku?.toLowerCase() === text) ?? null;
}

export function phoneSell(
  ticket: Ticket,
  products: readonly Product[],
  scan: PhoneScan,
  tillCurrency: string,
  newKey: () => string,
): PhoneOutcome {
  const refuse = (message: string, flash: string | null): PhoneOutcome => ({
    ticket,
    answer: { ok: false, message },
    flash: flash === null ? null : { text: flash, tone: "bad" },
    showSell: false,
  });
  const product = phoneProduct(scan, products, tillCurrency);
  if (!product) {
    return refuse("Not in this till's catalogue", `${scan.by} scanned ${scan.barcode}: not in this till's catalogue.`);
  }
  if (isWeighed(product)) return refuse(`${product.name} is sold by the ${product.unit}: weigh it at the till`, null);
  const result = addProduct(ticket, product, scan.qty, newKey, { by: scan.by });
  if (result.kind === "refused") {
    // The add rule checks the stock before the currency; answer the same one.
    const left = stockLeft(ticket, product);
    if (left < scan.qty) return refuse(left <= 0 ? `${product.name} is out of stock` : `Only ${left} left`, result.message);
    return refuse(`Priced in ${product.currency}: sell it on its own`, result.message);
  }
  if (result.kind !== "added") return refuse(`${product.name} is sold by the ${product.unit}: weigh it at the till`, null);
  return {
    ticket: result.ticket,
    answer: { ok: true, message: `Added ${scan.qty} × ${product.name}` },
    flash: { text: `${scan.by} added ${scan.qty} × ${product.name}`, tone: "good" },
    showSell: true,
  };
}

export function phoneUndo(ticket: Ticket, products: readonly Product[], scan: PhoneScan, tillCurrency: string): PhoneOutcome {
  const product = phoneProduct(scan, products, tillCurrency);
  const line = product && ticket.lines.find((l) => l.product.id === product.id && l.price === null && l.note === null);
  if (!product || !line) {
    return { ticket, answer: { ok: false, message: "It's no longer on the ticket" }, flash: null, showSell: false };
  }
  const n = Math.min(scan.qty, line.qty);
  const left = line.qty - n;
  const lines = left > 0 ? ticket.lines.map((l) => (l === line ? { ...l, qty: left } : l)) : ticket.lines.filter((l) => l !== line);
  return {
    ticket: { ...ticket, lines },
    answer: { ok: true, message: `Took back ${n} × ${product.name}` },
    flash: { text: `${scan.by} took back ${n} × ${product.name}`, tone: "bad" },
    showSell: false,
  };
}

export interface PhoneTicket {
  items: number;
  total_minor: number;
  currency: string;
  lines: { name: string; qty: number; total_minor: number; by: string | null }[];
}

export function phoneTicket(ticket: Ticket, currency: string): PhoneTicket {
  const totals = ticketTotals(ticket);
  return {
    items: totals.items,
    total_minor: totals.total,
    currency,
    lines: ticket.lines.slice(0, 30).map((l) => ({
      name: l.product.name,
      qty: l.qty,
      total_minor: lineTotal(l, ticket.discountPct),
      by: l.by,
    })),
  };
}
