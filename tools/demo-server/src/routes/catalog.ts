// The catalog the till pulls: the products of the active business (its
// customers come from the customer book, routes/customers.ts).
import { ok, type Route } from "../http.js";
import { placesOf } from "../seed-stock.js";
import type { Customer, DemoState, Product } from "../state.js";
import { activeBusiness } from "./common.js";

// Where the product's stock is, with each place's branch (none without the state).
function locationStocks(p: Product, state: DemoState | undefined) {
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
          .map((p) => productRecord(p, ctx.state)),
      );
    },
  },
];
