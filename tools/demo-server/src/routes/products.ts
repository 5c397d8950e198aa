// The products page's writes to one product: its fields, its photo, a stock
// correction, a delivery received, a move between places. Each answers the
// product as the catalog lists it, so the till's copy follows the write.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { homePlaceOf, placesOf, setPlaceQty } from "../seed-stock.js";
import { nextId, nowText, type Business, type Product } from "../state.js";
import { OPEN_ORDER_STATUSES, orderLineOf, settleReceived } from "../state/purchase-orders.js";
import { productRecord } from "./catalog.js";
import { activeBusiness } from "./common.js";

const UNITS: Record<string, number> = { each: 1, kg: 1000, l: 1000, m: 100 };
const SOURCES = new Set(["opening", "paid", "credit", "purchase_order"]);
const IMAGE_TYPES = new Set(["image/jpeg", "image/png", "image/webp", "image/gif", "image/bmp"]);
const MAX_IMAGE_BYTES = 8 * 1024 * 1024;

export function productOf(ctx: Context, id = ctx.params.id): { business: Business; product: Product } {
  const business = activeBusiness(ctx);
  const product = ctx.state.products.find((p) => p.id === id && p.business_id === business.id);
  if (!product) throw notFound("Product");
  return { business, product };
}

function optionalText(body: Record<string, unknown>, key: string, max: number): string | null {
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

function recordEntry(ctx: Context, business: Business, p: Product, kind: "adjustment" | "intake" | "transfer", qty: number, detail: Record<string, unknown>) {
  ctx.state.stock.entries.push({ id: nextId(ctx.state, "stk"), business_id: business.id, product_id: p.id, kind, qty, at: nowText(ctx.state), detail });
}

function placeOf(ctx: Context, business: Business, id: string | null, key: string): string {
  if (!id || !ctx.state.locations.some((l) => l.id === id && l.business_id === business.id && l.type !== "receivable")) {
    throw invalid([["body", key], "Unknown stock place"]);
  }
  return id;
}

export const productRoutes: Route[] = [
  {
    method: "PATCH",
    pattern: "/products/:id",
    handler: (ctx) => {
      const { business, product } = productOf(ctx);
      const body = bodyObject(ctx);
      const before = product.stock_qty;
      applyProductFields(ctx, business, product, body);
      // The editor sends the count it shows; a different count is a correction at the home place.
      const qty = intField(body, "stock_qty", { min: 0, optional: true });
      if (product.track_stock && qty !== null && qty !== before) {
        const home = homePlaceOf(ctx.state, business.id);
        const homeRow = placesOf(ctx.state, product).find((s) => s.money_location_id === home);
        const at = (homeRow?.qty ?? 0) + qty - before;
        if (home && at >= 0) setPlaceQty(ctx.state, product, home, at);
        else throw new ApiFail(409, "Count the stock place by place.");
        recordEntry(ctx, business, product, "adjustment", qty - before, { reason: "correction", note: "Edited in the product" });
      }
      return ok(productRecord(product, ctx.state));
    },
  },
  {
    method: "POST",
    pattern: "/products/:id/stock-adjustments",
    handler: (ctx) => {
      const { business, product } = productOf(ctx);
      if (!product.track_stock) throw new ApiFail(409, "This product's stock is not counted.");
      const body = bodyObject(ctx);
      const delta = intField(body, "delta_qty") ?? 0;
      const reason = textField(body, "reason") ?? "";
      const note = (textField(body, "note", { optional: true }) ?? "").slice(0, 255);
      const given = textField(body, "money_location_id", { optional: true });
      const home = homePlaceOf(ctx.state, business.id);
      const place = given ? placeOf(ctx, business, given, "money_location_id") : home;
      const places = placesOf(ctx.state, product);
      if (!given && places.filter((s) => s.qty !== 0).length > 1) {
        throw new ApiFail(409, "This product is kept in more than one place. Say which place you counted.");
      }
      const held = places.find((s) => s.money_location_id === place)?.qty ?? 0;
      if (held + delta < 0) throw new ApiFail(409, `Only ${held} is held there.`);
      if (place) setPlaceQty(ctx.state, product, place, held + delta);
      else product.stock_qty += delta;
      recordEntry(ctx, business, product, "adjustment", delta, { reason, note, money_location_id: place });
      return ok(productRecord(product, ctx.state), 201);
    },
  },
  {
    method: "POST",
    pattern: "/products/:id/stock-intake",
    handler: (ctx) => {
      const { business, product } = productOf(ctx);
      if (product.kind === "service") throw new ApiFail(409, "A service keeps no stock.");
      const body = bodyObject(ctx);
      const qty = intField(body, "qty", { min: 1 }) ?? 0;
      const source = readStockSource(ctx, business, body);
      const onOrder = source.purchase_order_line_id ? orderLineOf(ctx.state, business.id, source.purchase_order_line_id) : null;
      if (source.purchase_order_line_id) {
        if (!onOrder || !OPEN_ORDER_STATUSES.has(onOrder.order.status)) throw new ApiFail(422, "Choose the purchase order line these came in on.");
        if (onOrder.line.product_id !== null && onOrder.line.product_id !== product.id) throw new ApiFail(422, "That order line is for another product.");
      }
      product.track_stock = true;
      const home = homePlaceOf(ctx.state, business.id);
      const held = placesOf(ctx.state, product).find((s) => s.money_location_id === home)?.qty ?? 0;
      if (home) setPlaceQty(ctx.state, product, home, held + qty);
      else product.stock_qty += qty;
      recordEntry(ctx, business, product, "intake", qty, source);
      // counted as received on the order, so receiving the order moves only the rest
      if (onOrder) {
        onOrder.line.quantity_received += qty / product.unit_scale;
        settleReceived(onOrder.order);
      }
      return ok(productRecord(product, ctx.state), 201);
    },
  },
  {
    method: "POST",
    pattern: "/products/:id/stock-transfers",
    handler: (ctx) => {
      const { business, product } = productOf(ctx);
      const body = bodyObject(ctx);
      const from = placeOf(ctx, business, textField(body, "from_money_location_id"), "from_money_location_id");
      const to = placeOf(ctx, business, textField(body, "to_money_location_id"), "to_money_location_id");
      if (from === to) throw new ApiFail(422, "Choose two different places.");
      const qty = intField(body, "qty", { min: 1 }) ?? 0;
      const places = placesOf(ctx.state, product);
      const source = places.find((s) => s.money_location_id === from);
      const available = source ? source.qty - source.reserved_qty : 0;
      if (qty > available) throw new ApiFail(409, `Only ${Math.max(0, available)} available there.`);
      const target = places.find((s) => s.money_location_id === to)?.qty ?? 0;
      setPlaceQty(ctx.state, product, from, source!.qty - qty);
      setPlaceQty(ctx.state, product, to, target + qty);
      recordEntry(ctx, business, product, "transfer", qty, { from, to, note: textField(body, "note", { optional: true }) });
      return ok(productRecord(product, ctx.state), 201);
    },
  },
  {
    method: "POST",
    pattern: "/products/:id/image",
    handler: (ctx) => {
      const { product } = productOf(ctx);
      const part = ctx.parts?.find((p) => p.name === "file" && p.filename !== null);
      if (!part?.bytes || part.size === 0) throw new ApiFail(422, "Choose a picture to upload.");
      const type = (part.contentType ?? "").toLowerCase();
      if (!IMAGE_TYPES.has(type)) throw new ApiFail(415, "That file is not a picture.");
      if (part.size > MAX_IMAGE_BYTES) throw new ApiFail(413, "That picture is larger than 8MB.");
      const images = ctx.state.stock.images.filter((i) => i.product_id !== product.id);
      images.push({ product_id: product.id, content_type: type, base64: part.bytes.toString("base64") });
      ctx.state.stock.images = images;
      product.image_version = (product.image_version ?? 0) + 1;
      return ok(productRecord(product, ctx.state));
    },
  },
  {
    method: "DELETE",
    pattern: "/products/:id/image",
    handler: (ctx) => {
      const { product } = productOf(ctx);
      ctx.state.stock.images = ctx.state.stock.images.filter((i) => i.product_id !== product.id);
      product.image_version = null;
      return ok(productRecord(product, ctx.state));
    },
  },
  {
    method: "GET",
    pattern: "/products/:id/image",
    // An <img> sends no bearer token; the photo is the product's public face.
    public: true,
    handler: (ctx) => {
      const image = ctx.state.stock.images.find((i) => i.product_id === ctx.params.id);
      if (!image) throw notFound("Picture");
      return { status: 200, raw: { contentType: image.content_type, text: Buffer.from(image.base64, "base64") } };
    },
  },
];
