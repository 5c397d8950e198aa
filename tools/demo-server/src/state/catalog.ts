// Products and customers as the catalog, stock and till pages read them, and
// the product fields a new product and its edits write.
import { ApiFail, intField, invalid, notFound, textField, type Context } from "../http.js";
import { placesOf } from "../seed-stock.js";
import type { Business, Customer, DemoState, Product } from "../state.js";
import { activeBusiness } from "../routes/common.js";

// Where the product's stock is, with each place's branch (none without the state).
export function locationStocks(p: Product, state: DemoState | undefined) {
  if (!state) return [];
  return placesOf(state, p).map((s) => {
    const loc = state.locations.find((l) => l.id === s.money_location_id);
    return {
      branch_id: loc?.branch_id ?? null,
      money_location_id: s.money_location_id,
      money_location_label: loc?.label ?? "",
      qty: s.qty,
      available_qty: Math.max(0, s.qty - s.reserved_qty),
      reserved_qty: s.reserved_qty,
    };
  });
}

export function productRecord(p: Product, state?: DemoState) {
  return {
    id: p.id,
    name: p.name,
    kind: p.kind ?? "goods",
    category_name: p.category_name,
    category_label: p.category_name,
    price_minor: p.price_minor,
    currency: p.currency,
    sku: p.sku,
    barcode: p.barcode,
    unit_label: p.unit_label,
    unit: p.unit,
    unit_scale: p.unit_scale,
    track_stock: p.track_stock,
    stock_qty: p.track_stock ? p.stock_qty : null,
    available_qty: p.track_stock ? p.stock_qty : null,
    is_active: p.is_active,
    cost_price_minor: p.cost_price_minor ?? null,
    reorder_at: p.reorder_at ?? 0,
    track_batches: p.track_batches ?? false,
    // Public, so an <img> without the bearer token shows it; the version busts the cache.
    image_thumb_url: p.image_version ? `/products/${encodeURIComponent(p.id)}/image?v=${p.image_version}` : null,
    efris_commodity_code: p.efris_commodity_code ?? null,
    efris_tax_category: p.efris_tax_category ?? null,
    efris_unit_of_measure: p.efris_unit_of_measure ?? null,
    location_stocks: locationStocks(p, state),
  };
}

export function customerRecord(c: Customer) {
  return {
    id: c.id,
    name: c.name,
    phone: c.phone,
    credit_balance_minor: c.credit_balance_minor,
    credit_limit_minor: c.credit_limit_minor,
    is_active: c.is_active,
  };
}

export const UNITS: Record<string, number> = { each: 1, kg: 1000, l: 1000, m: 100 };

export const SOURCES = new Set(["opening", "paid", "credit", "purchase_order"]);

export function productOf(ctx: Context, id = ctx.params.id): { business: Business; product: Product } {
  const business = activeBusiness(ctx);
  const product = ctx.state.products.find((p) => p.id === id && p.business_id === business.id);
  if (!product) throw notFound("Product");
  return { business, product };
}

export function optionalText(body: Record<string, unknown>, key: string, max: number): string | null {
  const v = textField(body, key, { optional: true });
  if (v === null) return null;
  const t = v.trim();
  if (t.length > max) throw invalid([["body", key], `String should have at most ${max} characters`]);
  return t === "" ? null : t;
}

// Reads the product fields a body carries onto `p`; a field left out stays.
export function applyProductFields(ctx: Context, business: Business, p: Product, body: Record<string, unknown>): void {
  if ("name" in body) {
    const name = (textField(body, "name") ?? "").trim();
    if (name.length < 2) throw invalid([["body", "name"], "String should have at least 2 characters"]);
    if (name.length > 160) throw invalid([["body", "name"], "String should have at most 160 characters"]);
    p.name = name;
  }
  if ("category_label" in body) {
    const c = (textField(body, "category_label") ?? "").trim();
    if (c.length < 2) throw invalid([["body", "category_label"], "String should have at least 2 characters"]);
    p.category_name = c.slice(0, 80);
  }
  if ("kind" in body) {
    if (body.kind !== "goods" && body.kind !== "service") throw invalid([["body", "kind"], "Input should be 'goods' or 'service'"]);
    p.kind = body.kind;
  }
  if ("unit" in body) {
    const unit = textField(body, "unit") ?? "";
    if (!(unit in UNITS)) throw invalid([["body", "unit"], "Input should be 'each', 'kg', 'l' or 'm'"]);
    p.unit = unit;
    p.unit_scale = UNITS[unit]!;
  }
  if ("unit_label" in body) p.unit_label = optionalText(body, "unit_label", 40);
  if ("price_minor" in body) p.price_minor = intField(body, "price_minor", { min: 0 }) ?? 0;
  if ("currency" in body) p.currency = (textField(body, "currency", { optional: true }) ?? business.base_currency).toUpperCase();
  if ("sku" in body) p.sku = optionalText(body, "sku", 60);
  if ("barcode" in body) {
    const barcode = optionalText(body, "barcode", 100);
    if (barcode && ctx.state.products.some((o) => o !== p && o.business_id === business.id && o.barcode === barcode)) {
      throw new ApiFail(409, "A product with this barcode already exists.");
    }
    p.barcode = barcode;
  }
  if ("cost_price_minor" in body) p.cost_price_minor = intField(body, "cost_price_minor", { min: 0, optional: true });
  if ("reorder_at" in body) p.reorder_at = intField(body, "reorder_at", { min: 0, optional: true }) ?? 0;
  if ("track_stock" in body) {
    if (typeof body.track_stock !== "boolean") throw invalid([["body", "track_stock"], "Input should be a valid boolean"]);
    p.track_stock = body.track_stock;
  }
  if (p.kind === "service") {
    if (p.track_stock && p.stock_qty > 0) throw new ApiFail(409, "Count the stock out before making this a service.");
    p.track_stock = false;
  }
  if ("efris_commodity_code" in body) p.efris_commodity_code = optionalText(body, "efris_commodity_code", 40);
  if ("efris_tax_category" in body) p.efris_tax_category = optionalText(body, "efris_tax_category", 40);
  if ("efris_unit_of_measure" in body) p.efris_unit_of_measure = optionalText(body, "efris_unit_of_measure", 40);
  if ("track_batches" in body) {
    if (typeof body.track_batches !== "boolean") throw invalid([["body", "track_batches"], "Input should be a valid boolean"]);
    if (!body.track_batches && ctx.state.stock.lots.some((l) => l.product_id === p.id)) {
      throw new ApiFail(409, "This product has lots. Write them off or sell them first.");
    }
    p.track_batches = body.track_batches;
  }
}

// The money side of new stock, checked as the page checks it.
export function readStockSource(ctx: Context, business: Business, body: Record<string, unknown>) {
  const source = textField(body, "source") ?? "";
  if (!SOURCES.has(source)) throw invalid([["body", "source"], "Input should be 'opening', 'paid', 'credit' or 'purchase_order'"]);
  const cost = intField(body, "unit_cost_minor", { min: 0, optional: true });
  const account = textField(body, "money_location_id", { optional: true });
  const supplier = (textField(body, "supplier_name", { optional: true }) ?? "").trim() || null;
  const settlement = textField(body, "settlement", { optional: true });
  const paidLike = source === "paid" || (source === "purchase_order" && settlement === "paid");
  if (source === "purchase_order" && !textField(body, "purchase_order_line_id", { optional: true })) {
    throw new ApiFail(422, "Choose the purchase order line these came in on.");
  }
  if ((source === "paid" || source === "credit") && !(cost && cost > 0)) {
    throw new ApiFail(422, "Enter what each one cost you — that is what the books record.");
  }
  if (paidLike) {
    if (!account || !ctx.state.locations.some((l) => l.id === account && l.business_id === business.id && l.type !== "receivable")) {
      throw new ApiFail(422, "Choose the account you paid from.");
    }
  }
  if (source === "credit" && !supplier) throw new ApiFail(422, "Say which supplier you owe.");
  return {
    source,
    unit_cost_minor: cost,
    money_location_id: paidLike ? account : null,
    supplier_name: supplier,
    occurred_at: textField(body, "occurred_at", { optional: true }),
    due_at: textField(body, "due_at", { optional: true }),
    purchase_order_line_id: textField(body, "purchase_order_line_id", { optional: true }),
    settlement,
  };
}
