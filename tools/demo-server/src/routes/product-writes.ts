// Catalog writes a till makes beside selling: a new product (a phone proposed
// it) and a stock receipt (phones scanned it in).
import { bodyObject, intField, invalid, isObject, notFound, ok, textField, type Route } from "../http.js";
import type { Product } from "../state.js";
import { nextNumber, nowText } from "../state.js";
import { activeBusiness } from "./common.js";
import { applyProductFields, productRecord, readStockSource } from "../state/catalog.js";

export interface StockReceipt {
  product_id: string;
  money_location_id: string;
  qty: number;
  unit_cost_minor: number | null;
  note: string;
  at: string;
}

export const stockReceiptsOf = new WeakMap<object, StockReceipt[]>();

export const productWriteRoutes: Route[] = [
  {
    method: "POST",
    pattern: "/products",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const name = (textField(body, "name") ?? "").trim();
      if (name.length < 2) throw invalid([["body", "name"], "String should have at least 2 characters"]);
      const n = nextNumber(ctx.state, `product-${business.id}`);
      const product: Product = {
        id: `${business.id.slice(0, 3)}-new-${n}`,
        business_id: business.id,
        name,
        category_name: "General",
        price_minor: 0,
        currency: business.base_currency,
        sku: null,
        barcode: null,
        unit_label: null,
        unit: "each",
        unit_scale: 1,
        track_stock: false,
        stock_qty: 0,
        is_active: true,
        kind: "goods",
        cost_price_minor: null,
        reorder_at: 0,
        track_batches: false,
      };
      const fields = { ...body };
      // An empty category falls back to "General", as the till's quick add sends none.
      if (typeof fields.category_label !== "string" || fields.category_label.trim() === "") delete fields.category_label;
      applyProductFields(ctx, business, product, fields);
      if (product.track_stock) product.stock_qty = intField(body, "stock_qty", { min: 0, optional: true }) ?? 0;
      if (product.track_stock && product.stock_qty > 0 && isObject(body.stock_source)) {
        const source = readStockSource(ctx, business, body.stock_source);
        ctx.state.stock.entries.push({ id: `stk-new-${product.id}`, business_id: business.id, product_id: product.id, kind: "intake", qty: product.stock_qty, at: nowText(ctx.state), detail: source });
      }
      ctx.state.products.push(product);
      return ok(productRecord(product, ctx.state), 201);
    },
  },
  {
    method: "POST",
    pattern: "/products/:id/stock-receipts",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const product = ctx.state.products.find((p) => p.id === ctx.params.id && p.business_id === business.id);
      if (!product) throw notFound("Product");
      const body = bodyObject(ctx);
      const locationId = textField(body, "money_location_id") ?? "";
      if (!ctx.state.locations.some((l) => l.id === locationId && l.business_id === business.id)) {
        throw invalid([["body", "money_location_id"], "Unknown money location"]);
      }
      const qty = intField(body, "qty", { min: 1 }) ?? 1;
      const cost = intField(body, "unit_cost_minor", { min: 0, optional: true });
      const note = (textField(body, "note", { optional: true }) ?? "").slice(0, 255);
      if (!product.track_stock) product.track_stock = true;
      product.stock_qty += qty;
      let list = stockReceiptsOf.get(ctx.state);
      if (!list) stockReceiptsOf.set(ctx.state, (list = []));
      list.push({ product_id: product.id, money_location_id: locationId, qty, unit_cost_minor: cost, note, at: nowText(ctx.state) });
      return ok(productRecord(product, ctx.state), 201);
    },
  },
];
