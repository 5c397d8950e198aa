// A product row for the sheet's tests: stocked, in UGX, with what a case changes.
import type { ProductRow } from "./sheet";

export const p = (id: string, over: Partial<ProductRow> = {}): ProductRow => ({
  id,
  name: `Item ${id}`,
  currency: "UGX",
  price_minor: 1000,
  track_stock: true,
  stock_qty: 10,
  reorder_at: 0,
  location_stocks: [],
  ...over,
});
