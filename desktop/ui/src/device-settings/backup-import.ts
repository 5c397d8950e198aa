// After an SQL import: the offline cache entries built from the returned
// snapshots and, where the file held no server lists, from the native catalog.
import type { Customer, Product } from "../start/native-types";

export type Snapshot = [string, unknown];

export interface CacheWrite {
  path: string;
  data: unknown;
}

// The native catalog records a backup import is read back from.
export type NativeProduct = Product;
export type NativeCustomer = Pick<Customer, "id" | "name" | "phone">;

export const PRODUCTS_PATH = "/products?include_inactive=false";
export const CUSTOMERS_PATH = "/customers?include_inactive=false";

function serverProduct(p: NativeProduct, businessId: string, now: string): Record<string, unknown> {
  return {
    id: p.id,
    business_id: businessId,
    name: p.name,
    category_label: p.category || "General",
    unit_label: p.unit_label,
    unit: p.unit,
    unit_scale: p.unit_scale,
    price_minor: p.price_minor,
    currency: p.currency,
    sku: p.sku,
    barcode: p.barcode,
    track_stock: p.track_stock,
    stock_qty: p.available_qty,
    available_qty: p.available_qty,
    reserved_qty: 0,
    reorder_at: 0,
    cost_price_minor: null,
    sale_category_code: "sales",
    expiry_date: null,
    shelf_life_days: null,
    image_url: p.image_thumb_url,
    image_thumb_url: p.image_thumb_url,
    image_full_url: p.image_thumb_url,
    image_size_bytes: null,
    location_stocks: [],
    is_active: true,
    created_at: now,
    updated_at: now,
  };
}

function serverCustomer(c: NativeCustomer, businessId: string, now: string): Record<string, unknown> {
  return {
    id: c.id,
    business_id: businessId,
    name: c.name,
    phone: c.phone,
    email: null,
    address: null,
    notes: null,
    tin: null,
    is_active: true,
    created_at: now,
    updated_at: now,
  };
}

export interface ImportCacheFacts {
  snapshots: readonly Snapshot[];
  businessId: string | null;
  products: readonly NativeProduct[] | null; // null when the read failed
  customers: readonly NativeCustomer[] | null;
  now: string;
}

export function importCacheWrites(f: ImportCacheFacts): CacheWrite[] {
  const writes: CacheWrite[] = [];
  for (const [key, data] of f.snapshots) {
    if (!key.startsWith("mutation:")) writes.push({ path: key, data });
  }
  const has = (prefix: string) => f.snapshots.some(([key]) => key.startsWith(prefix));
  const business = f.businessId ?? "";
  if (f.products && !has("/products")) {
    writes.push({ path: PRODUCTS_PATH, data: f.products.map((p) => serverProduct(p, business, f.now)) });
  }
  if (f.customers && !has("/customers")) {
    writes.push({ path: CUSTOMERS_PATH, data: f.customers.map((c) => serverCustomer(c, business, f.now)) });
  }
  return writes;
}
