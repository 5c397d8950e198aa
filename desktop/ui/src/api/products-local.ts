// Products as the pages see them locally: a record built from a create body,
// a body merged into a cached product, stock moves, and the cached product
// lists ("/products" with any query, arrays or {items}).

import { mutateCachedApiByPrefix, readCachedApiData, writeCachedApiData } from "./cache";
import { isRecord } from "./env";
import { numberOr, readNumber } from "./numbers";
import { pathWithoutQuery } from "./paths";
import {
  asRecord,
  baseCurrency,
  listItems,
  nonNegative,
  orNull,
  trimmedOr,
  upsert,
  withItems,
  type Rec,
} from "./records";

function moneyLocations(token: string | null): Rec[] {
  const b = asRecord(readCachedApiData(token, "/businesses/balances"));
  return Array.isArray(b.locations) ? (b.locations as unknown[]).filter(isRecord) : [];
}

export function moneyLocation(token: string | null, id: unknown): Rec | null {
  return moneyLocations(token).find((l) => l.id === id) ?? null;
}

export function provisionalProduct(token: string | null, body: Rec, id: string, now: string): Rec {
  const tracked = body.track_stock === true;
  const stock = tracked ? nonNegative(body.stock_qty) : 0;
  const scale = readNumber(body.unit_scale);
  const catLabel = typeof body.category_label === "string" && body.category_label.trim() !== "" ? body.category_label : body.category_name;
  let rows: Rec[] = [];
  if (tracked && stock > 0) {
    const source = asRecord(body.stock_source);
    const locs = moneyLocations(token);
    const chosen =
      typeof source.money_location_id === "string" && source.money_location_id !== ""
        ? (locs.find((l) => l.id === source.money_location_id) ?? { id: source.money_location_id })
        : (locs.find((l) => l.type !== "receivable") ?? locs[0] ?? null);
    rows = [
      {
        money_location_id: typeof chosen?.id === "string" ? chosen.id : "local-default",
        money_location_label: typeof chosen?.label === "string" ? chosen.label : "Main stock",
        qty: stock,
        reserved_qty: 0,
        available_qty: stock,
        branch_id: orNull(chosen?.branch_id),
      },
    ];
  }
  return {
    id,
    name: trimmedOr(body.name, "Unnamed product"),
    category_label: trimmedOr(catLabel, "General"),
    unit_label: orNull(body.unit_label),
    unit: typeof body.unit === "string" && body.unit !== "" ? body.unit : "each",
    unit_scale: scale !== null && scale >= 1 ? scale : 1,
    price_minor: numberOr(body.price_minor, 0),
    currency: typeof body.currency === "string" && body.currency !== "" ? body.currency : baseCurrency(token),
    sku: orNull(body.sku),
    barcode: orNull(body.barcode),
    track_stock: tracked,
    stock_qty: stock,
    reserved_qty: 0,
    available_qty: stock,
    reorder_at: tracked ? nonNegative(body.reorder_at) : 0,
    cost_price_minor: readNumber(body.cost_price_minor),
    sale_category_code: typeof body.sale_category_code === "string" ? body.sale_category_code : "sales",
    efris_commodity_code: orNull(body.efris_commodity_code),
    efris_tax_category: orNull(body.efris_tax_category),
    efris_unit_of_measure: orNull(body.efris_unit_of_measure),
    expiry_date: orNull(body.expiry_date),
    shelf_life_days: orNull(body.shelf_life_days),
    image_url: null,
    image_thumb_url: null,
    image_full_url: null,
    image_size_bytes: null,
    is_active: body.is_active !== false,
    created_at: now,
    updated_at: now,
    location_stocks: rows,
  };
}

function rowsOf(p: Rec): Rec[] {
  return Array.isArray(p.location_stocks) ? (p.location_stocks as unknown[]).filter(isRecord) : [];
}

function rowWithQty(row: Rec, qty: number): Rec {
  const q = Math.max(0, qty);
  return { ...row, qty: q, available_qty: Math.max(0, q - numberOr(row.reserved_qty, 0)) };
}

export function mergeIntoProduct(p: Rec, body: Rec, now: string): Rec {
  const out: Rec = { ...p };
  for (const k of ["name", "category_label"]) if (typeof body[k] === "string") out[k] = (body[k] as string).trim();
  for (const k of [
    "unit_label",
    "unit",
    "unit_scale",
    "price_minor",
    "currency",
    "sku",
    "barcode",
    "efris_commodity_code",
    "efris_tax_category",
    "efris_unit_of_measure",
    "is_active",
  ]) {
    if (k in body) out[k] = body[k];
  }
  if ("cost_price_minor" in body) out.cost_price_minor = readNumber(body.cost_price_minor);
  if ("reorder_at" in body) out.reorder_at = nonNegative(body.reorder_at);
  if (typeof body.track_stock === "boolean") out.track_stock = body.track_stock;
  if (body.track_stock === false) {
    out.stock_qty = 0;
    out.available_qty = 0;
  } else if ("stock_qty" in body && out.track_stock === true && readNumber(body.stock_qty) !== null) {
    const before = numberOr(p.stock_qty, 0);
    const stock = nonNegative(body.stock_qty);
    out.stock_qty = stock;
    out.available_qty = Math.max(0, stock - numberOr(p.reserved_qty, 0));
    const rows = rowsOf(p);
    if (rows.length > 0) {
      out.location_stocks = [rowWithQty(rows[0]!, numberOr(rows[0]!.qty, 0) + (stock - before)), ...rows.slice(1)];
    }
  }
  out.updated_at = now;
  return out;
}

// Stock of `p` changed by `qty` at a location (or its first row).
export function stockMove(p: Rec, qty: number, locationId: unknown, now: string): Rec {
  const out: Rec = { ...p };
  out.stock_qty = Math.max(0, numberOr(p.stock_qty, 0) + qty);
  out.available_qty = Math.max(0, numberOr(p.available_qty, 0) + qty);
  const rows = rowsOf(p);
  const hasLoc = typeof locationId === "string" && locationId !== "";
  const at = hasLoc ? rows.findIndex((r) => r.money_location_id === locationId) : rows.length > 0 ? 0 : -1;
  if (at >= 0) {
    const next = rows.slice();
    next[at] = rowWithQty(rows[at]!, numberOr(rows[at]!.qty, 0) + qty);
    out.location_stocks = next;
  } else if (qty > 0) {
    out.location_stocks = [
      ...rows,
      {
        money_location_id: hasLoc ? locationId : "local-default",
        money_location_label: "Stock",
        qty,
        reserved_qty: 0,
        available_qty: qty,
        branch_id: null,
      },
    ];
  }
  out.track_stock = true;
  out.updated_at = now;
  return out;
}

export function stockTransfer(token: string | null, p: Rec, body: Rec, now: string): Rec | null {
  const from = body.from_money_location_id;
  const to = body.to_money_location_id;
  const qty = readNumber(body.qty);
  if (typeof from !== "string" || typeof to !== "string" || qty === null || qty <= 0) return null;
  let rows = rowsOf(p).slice();
  const src = rows.findIndex((r) => r.money_location_id === from);
  if (src >= 0) rows[src] = rowWithQty(rows[src]!, numberOr(rows[src]!.qty, 0) - qty);
  const dst = rows.findIndex((r) => r.money_location_id === to);
  if (dst >= 0) {
    rows[dst] = rowWithQty(rows[dst]!, numberOr(rows[dst]!.qty, 0) + qty);
  } else {
    const loc = moneyLocation(token, to);
    rows = [
      ...rows,
      {
        money_location_id: to,
        money_location_label: typeof loc?.label === "string" ? loc.label : "Destination",
        qty,
        reserved_qty: 0,
        available_qty: qty,
        branch_id: orNull(loc?.branch_id),
      },
    ];
  }
  return { ...p, location_stocks: rows, updated_at: now };
}

const ACTIVE_LIST = "/products?include_inactive=false";

export function findProduct(token: string | null, id: string): Rec | null {
  for (const path of [ACTIVE_LIST, "/products"]) {
    const found = listItems(readCachedApiData(token, path))?.find((x) => isRecord(x) && x.id === id);
    if (found) return found;
  }
  return null;
}

// Puts the product into every cached product list; a list of active products
// drops it when inactive. With no list cached, an active product starts two.
export function putProductInLists(token: string | null, product: Rec): void {
  putInLists(token, "/products", product, ACTIVE_LIST, false);
}

export function putCustomerInLists(token: string | null, customer: Rec): void {
  putInLists(token, "/customers", customer, "/customers?include_inactive=false", true);
}

function putInLists(token: string | null, base: string, record: Rec, activeList: string, arraysOnly: boolean): void {
  let seen = false;
  mutateCachedApiByPrefix(token, base, (path, data) => {
    if (pathWithoutQuery(path) !== base) return undefined;
    if (arraysOnly && !Array.isArray(data)) return undefined;
    const items = listItems(data);
    if (!items) return undefined;
    seen = true;
    if (path.includes("include_inactive=false") && record.is_active === false) {
      const at = items.findIndex((x) => isRecord(x) && x.id === record.id);
      return at < 0 ? undefined : withItems(data, [...items.slice(0, at), ...items.slice(at + 1)]);
    }
    return withItems(data, upsert(items, record));
  });
  if (!seen && record.is_active !== false) {
    writeCachedApiData(token, activeList, [record]);
    writeCachedApiData(token, base, [record]);
  }
}

export function findCustomer(token: string | null, id: string): Rec | null {
  for (const path of ["/customers?include_inactive=false", "/customers"]) {
    const found = listItems(readCachedApiData(token, path))?.find((x) => isRecord(x) && x.id === id);
    if (found) return found;
  }
  return null;
}
