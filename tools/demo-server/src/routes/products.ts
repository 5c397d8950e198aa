// The products page's writes to one product: its fields, its photo, a stock
// correction, a delivery received, a move between places. Each answers the
// product as the catalog lists it, so the till's copy follows the write.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { homePlaceOf, placesOf, setPlaceQty } from "../seed-stock.js";
import { nextId, nowText, type Business, type Product } from "../state.js";
import { OPEN_ORDER_STATUSES, orderLineOf, settleReceived } from "../state/purchase-orders.js";
import { applyProductFields, productOf, productRecord, readStockSource } from "../state/catalog.js";

const IMAGE_TYPES = new Set(["image/jpeg", "image/png", "image/webp", "image/gif", "image/bmp"]);
const MAX_IMAGE_BYTES = 8 * 1024 * 1024;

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
