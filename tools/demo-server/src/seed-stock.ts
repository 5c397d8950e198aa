// The demo's stock: where each product's stock is kept (stock places are the
// business's money locations, each in a branch), the lots of products sold by
// expiry date with their movements, the stock entries the products page writes
// and the product photos. A product's `stock_qty` stays the one count the till
// sells from; the place it is not otherwise kept in (the business's cash
// location, the shop counter) holds what the other places do not.
import { commodityCode } from "./seed-efris.js";
import type { DemoState, Product } from "./state.js";

export interface StockPlace {
  product_id: string;
  money_location_id: string;
  qty: number;
  reserved_qty: number;
}

export interface Lot {
  id: string;
  business_id: string;
  product_id: string;
  batch_no: string | null;
  expiry_date: string | null;
  qty: number;
  received_at: string;
  cost_price_minor: number | null;
}

export interface LotMove {
  id: string;
  lot_id: string;
  at: string;
  reason: string;
  transaction_id: string | null;
  delta_qty: number;
}

// One stock write as the server keeps it (the money side of an intake included).
export interface StockEntry {
  id: string;
  business_id: string;
  product_id: string;
  kind: "adjustment" | "intake" | "transfer" | "write_off";
  qty: number;
  at: string;
  detail: Record<string, unknown>;
}

export interface ProductImage {
  product_id: string;
  content_type: string;
  base64: string;
}

export interface StockBook {
  places: StockPlace[];
  lots: Lot[];
  moves: LotMove[];
  entries: StockEntry[];
  images: ProductImage[];
}

const DAY = 86_400_000;
const dateIn = (now: Date, days: number) => new Date(now.getTime() + days * DAY).toISOString().slice(0, 10);
const atAgo = (now: Date, days: number) => new Date(now.getTime() - days * DAY).toISOString();

// The cost, reorder level, kind and URA code the seed's catalogue rows lack.
function fillProduct(p: Product): void {
  const service = p.category_name === "Services" || (p.track_stock === false && p.category_name === "Airtime");
  p.kind = service ? "service" : "goods";
  p.cost_price_minor = p.track_stock ? Math.round((p.price_minor * 0.72) / 100) * 100 || null : null;
  p.reorder_at = p.track_stock ? (p.unit_scale > 1 ? 10 * p.unit_scale : 5) : 0;
  p.track_batches = false;
  p.efris_commodity_code = p.business_id === "biz-kampala-duka" ? commodityCode(p) : null;
  p.efris_tax_category = null;
  p.efris_unit_of_measure = null;
}

function lot(p: Product, n: number, batch: string | null, expiry: string | null, qty: number, receivedAt: string): Lot {
  return {
    id: `lot-${p.id}-${n}`,
    business_id: p.business_id,
    product_id: p.id,
    batch_no: batch,
    expiry_date: expiry,
    qty,
    received_at: receivedAt,
    cost_price_minor: p.cost_price_minor ?? null,
  };
}

export function seedStock(state: DemoState, now: Date): StockBook {
  // The tills belong to their branches (seed-staff); a place kept by no branch stands for the main one.
  for (const l of state.locations) if (l.branch_id === undefined) l.branch_id = null;
  for (const p of state.products) fillProduct(p);
  const book: StockBook = { places: [], lots: [], moves: [], entries: [], images: [] };
  const byId = (id: string) => state.products.find((p) => p.id === id);

  // The shop keeps part of its eggs and cooking oil at a second place.
  const eggs = byId("kla-011");
  if (eggs) book.places.push({ product_id: eggs.id, money_location_id: "loc-kla-bank", qty: 4, reserved_qty: 0 });
  const oil = byId("kla-007");
  if (oil) book.places.push({ product_id: oil.id, money_location_id: "loc-kla-bank", qty: 3, reserved_qty: 1 });

  // Milk and croissants sell by expiry date; the coffee beans partly so (2.5 kg in a lot, the rest on the shelf).
  const lotted: Array<[string, Array<[string | null, number | null, number, number]>]> = [
    ["kla-010", [["FD-2291", 3, 20, 4], ["FD-2310", 12, 14, 1], ["FD-2240", -1, 2, 9]]],
    ["nbo-018", [["CR-0412", 1, 10, 0]]],
    ["nbo-019", [[null, 120, 2_500, 20]]],
  ];
  for (const [id, lots] of lotted) {
    const p = byId(id);
    if (!p) continue;
    p.track_batches = true;
    lots.forEach(([batch, days, qty, ago], i) => {
      const l = lot(p, i + 1, batch, days === null ? null : dateIn(now, days), qty, atAgo(now, ago));
      book.lots.push(l);
      book.moves.push({ id: `lmv-${l.id}-1`, lot_id: l.id, at: l.received_at, reason: "restock", transaction_id: null, delta_qty: qty });
    });
  }
  return book;
}

// The product's stock by place: the listed places, and the business's cash
// location with the rest of `stock_qty`.
export function placesOf(state: DemoState, p: Product): StockPlace[] {
  const listed = state.stock.places.filter((s) => s.product_id === p.id);
  if (!p.track_stock) return listed;
  const home = homePlaceOf(state, p.business_id);
  if (!home) return listed;
  const others = listed.filter((s) => s.money_location_id !== home);
  const rest = p.stock_qty - others.reduce((n, s) => n + s.qty, 0);
  const homeRow = listed.find((s) => s.money_location_id === home);
  return [{ product_id: p.id, money_location_id: home, qty: rest, reserved_qty: homeRow?.reserved_qty ?? 0 }, ...others];
}

export function homePlaceOf(state: DemoState, businessId: string): string | null {
  return state.locations.find((l) => l.business_id === businessId && l.type === "cash")?.id ?? null;
}

// Sets the stock held at one place; the product's count follows.
export function setPlaceQty(state: DemoState, p: Product, locationId: string, qty: number): void {
  const home = homePlaceOf(state, p.business_id);
  if (locationId === home) {
    const others = placesOf(state, p).filter((s) => s.money_location_id !== home);
    p.stock_qty = qty + others.reduce((n, s) => n + s.qty, 0);
    return;
  }
  let row = state.stock.places.find((s) => s.product_id === p.id && s.money_location_id === locationId);
  if (!row) state.stock.places.push((row = { product_id: p.id, money_location_id: locationId, qty: 0, reserved_qty: 0 }));
  p.stock_qty += qty - row.qty;
  row.qty = qty;
}
