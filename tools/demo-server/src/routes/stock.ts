// Lots of products sold by expiry date: the summary the products sheet reads,
// one product's lots, receiving a lot, writing stock off and a lot's history.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import type { Lot } from "../seed-stock.js";
import { nextId, nowText, type DemoState, type Product } from "../state.js";
import { activeBusiness } from "./common.js";
import { productOf, productRecord } from "../state/catalog.js";

const WRITE_OFF_REASONS = new Set(["expired", "wastage", "recall", "correction"]);
const DATE = /^\d{4}-\d{2}-\d{2}$/;

const today = (state: DemoState) => state.now().toISOString().slice(0, 10);
const isExpired = (state: DemoState, l: Lot) => l.expiry_date !== null && l.expiry_date < today(state);

function lotRecord(state: DemoState, l: Lot) {
  return {
    id: l.id,
    batch_no: l.batch_no,
    expiry_date: l.expiry_date,
    qty: l.qty,
    received_at: l.received_at,
    cost_price_minor: l.cost_price_minor,
    is_expired: isExpired(state, l),
  };
}

function lotsAnswer(state: DemoState, p: Product) {
  const lots = state.stock.lots.filter((l) => l.product_id === p.id);
  const inLots = lots.reduce((n, l) => n + l.qty, 0);
  const expired = lots.filter((l) => isExpired(state, l)).reduce((n, l) => n + l.qty, 0);
  return {
    product_id: p.id,
    track_batches: p.track_batches ?? false,
    stock_qty: p.stock_qty,
    sellable_qty: inLots - expired,
    expired_qty: expired,
    untracked_qty: Math.max(0, p.stock_qty - inLots),
    lots: lots.map((l) => lotRecord(state, l)),
  };
}

function lotOf(ctx: Context): { lot: Lot; product: Product } {
  const business = activeBusiness(ctx);
  const lot = ctx.state.stock.lots.find((l) => l.id === ctx.params.id && l.business_id === business.id);
  if (!lot) throw notFound("Lot");
  const product = ctx.state.products.find((p) => p.id === lot.product_id)!;
  return { lot, product };
}

export const stockRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/products/batch-summary",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const products = ctx.state.products
        .filter((p) => p.business_id === business.id && p.track_batches)
        .map((p) => {
          const lots = ctx.state.stock.lots.filter((l) => l.product_id === p.id && l.qty > 0);
          const expiries = lots.filter((l) => l.expiry_date && !isExpired(ctx.state, l)).map((l) => l.expiry_date!).sort();
          return {
            product_id: p.id,
            expired_qty: lots.filter((l) => isExpired(ctx.state, l)).reduce((n, l) => n + l.qty, 0),
            earliest_expiry: expiries[0] ?? null,
          };
        });
      return ok({ products });
    },
  },
  {
    method: "GET",
    pattern: "/products/:id/batches",
    handler: (ctx) => ok(lotsAnswer(ctx.state, productOf(ctx).product)),
  },
  {
    method: "POST",
    pattern: "/products/:id/batches",
    handler: (ctx) => {
      const { business, product } = productOf(ctx);
      if (!product.track_batches) throw new ApiFail(409, "Lot tracking is off for this product.");
      const body = bodyObject(ctx);
      const qty = intField(body, "qty", { min: 1 }) ?? 0;
      const batch = (textField(body, "batch_no", { optional: true }) ?? "").trim() || null;
      if (batch && batch.length > 60) throw invalid([["body", "batch_no"], "String should have at most 60 characters"]);
      const expiry = textField(body, "expiry_date", { optional: true });
      if (expiry !== null && !DATE.test(expiry)) throw invalid([["body", "expiry_date"], "Input should be a valid date"]);
      const opening = body.opening === true;
      const answer = lotsAnswer(ctx.state, product);
      if (opening && qty > answer.untracked_qty) throw new ApiFail(409, `Only ${answer.untracked_qty} is on the shelf without a lot.`);
      if (!opening && expiry !== null && expiry < today(ctx.state)) throw new ApiFail(422, "That lot has already expired.");
      const lot: Lot = {
        id: nextId(ctx.state, "lot"),
        business_id: business.id,
        product_id: product.id,
        batch_no: batch,
        expiry_date: expiry,
        qty,
        received_at: nowText(ctx.state),
        cost_price_minor: intField(body, "cost_price_minor", { min: 0, optional: true }),
      };
      ctx.state.stock.lots.push(lot);
      ctx.state.stock.moves.push({ id: nextId(ctx.state, "lmv"), lot_id: lot.id, at: lot.received_at, reason: "restock", transaction_id: null, delta_qty: qty });
      if (!opening) {
        product.track_stock = true;
        product.stock_qty += qty;
      }
      // The product, as every write below "/products/{id}" answers, so the till's copy follows.
      return ok({ ...productRecord(product, ctx.state), lot: lotRecord(ctx.state, lot) }, 201);
    },
  },
  {
    method: "POST",
    pattern: "/batches/:id/write-off",
    handler: (ctx) => {
      const { lot, product } = lotOf(ctx);
      const body = bodyObject(ctx);
      const qty = intField(body, "qty", { min: 1 }) ?? 0;
      const reason = textField(body, "reason") ?? "";
      if (!WRITE_OFF_REASONS.has(reason)) throw invalid([["body", "reason"], "Input should be 'expired', 'wastage', 'recall' or 'correction'"]);
      if (qty > lot.qty) throw new ApiFail(409, `Only ${lot.qty} is in the lot.`);
      lot.qty -= qty;
      product.stock_qty = Math.max(0, product.stock_qty - qty);
      ctx.state.stock.moves.push({ id: nextId(ctx.state, "lmv"), lot_id: lot.id, at: nowText(ctx.state), reason, transaction_id: null, delta_qty: -qty });
      return ok({ ...lotRecord(ctx.state, lot), product: productRecord(product, ctx.state) }, 201);
    },
  },
  {
    method: "GET",
    pattern: "/batches/:id/trace",
    handler: (ctx) => {
      const { lot } = lotOf(ctx);
      const movements = ctx.state.stock.moves
        .filter((m) => m.lot_id === lot.id)
        .map((m) => ({ id: m.id, at: m.at, reason: m.reason, transaction_id: m.transaction_id, delta_qty: m.delta_qty }));
      return ok({ lot: lotRecord(ctx.state, lot), movements });
    },
  },
];
