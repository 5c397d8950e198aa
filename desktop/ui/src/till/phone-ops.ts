// The three operations the till lends to phones paired as scanners while it is
// on screen: sell, undo, and a summary of the ticket.
import type { Product } from "./records";
import { addProduct, stockLeft } from "./stock-rules";
import { isWeighed, lineTotal, ticketTotals, type Ticket, type TicketLine } from "./ticket";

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

// The most of one product a line may hold: the native charge refuses more.
export const MAX_LINE_QTY = 100_000;
export const TEXT_BAD_QTY = "That quantity can't be added";

// A phone's quantity is taken only as a whole number from 1 to the line limit;
// the server's word is not trusted for it.
export function phoneQtyOk(qty: unknown): qty is number {
  return typeof qty === "number" && Number.isInteger(qty) && qty >= 1 && qty <= MAX_LINE_QTY;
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
  if (!phoneQtyOk(scan.qty)) return refuse(TEXT_BAD_QTY, null);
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

// Takes back from the first plain line of the product. `charging` holds the
// quantities of a charge under way by line key: those are being sold, so an
// undo takes back only from what will stay on the ticket.
export function phoneUndo(
  ticket: Ticket,
  products: readonly Product[],
  scan: PhoneScan,
  tillCurrency: string,
  charging: ReadonlyMap<string, number> = new Map(),
): PhoneOutcome {
  const unchanged = (message: string): PhoneOutcome => ({ ticket, answer: { ok: false, message }, flash: null, showSell: false });
  if (!phoneQtyOk(scan.qty)) return unchanged(TEXT_BAD_QTY);
  const product = phoneProduct(scan, products, tillCurrency);
  const free = (l: TicketLine) => l.qty - (charging.get(l.key) ?? 0);
  const line = product && ticket.lines.find((l) => l.product.id === product.id && l.price === null && l.note === null && free(l) > 0);
  if (!product || !line) return unchanged("It's no longer on the ticket");
  const n = Math.min(scan.qty, free(line));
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

// What the till lends to phones paired as scanners while it is on screen.
export interface TillPhoneOps {
  sell(scan: PhoneScan): PhoneAnswer;
  undo(scan: PhoneScan): PhoneAnswer;
  ticket(): PhoneTicket;
}

// Lends the operations; the answer withdraws them.
export type LendToPhones = (ops: TillPhoneOps) => () => void;
