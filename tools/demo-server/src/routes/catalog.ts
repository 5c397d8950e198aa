// The catalog the till pulls: the products of the active business (its
// customers come from the customer book, routes/customers.ts).
import { ok, type Route } from "../http.js";
import type { Customer, Product } from "../state.js";
import { activeBusiness } from "./common.js";

export function productRecord(p: Product) {
  return {
    id: p.id,
    name: p.name,
    category_name: p.category_name,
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
    image_thumb_url: null,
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

export const catalogRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/products",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const activeOnly = ctx.query.get("include_inactive") === "false";
      return ok(
        ctx.state.products
          .filter((p) => p.business_id === business.id && (!activeOnly || p.is_active))
          .map(productRecord),
      );
    },
  },
];
