// Moving stock-tracked goods between branches: a draft moves nothing, sending
// takes the stock out of the source and puts it on the road, receiving puts
// what arrived at the destination, and cancelling returns it to the source.
import { ApiFail, bodyObject, isObject, notFound, ok, type Context, type Route } from "../http.js";
import type { Branch } from "../seed-staff.js";
import type { StockTransfer, TransferLine } from "../seed-stock-transfers.js";
import type { Product } from "../state.js";
import { branchOf, branchStock, toUnits } from "../state/branch-stock.js";
import { activeBusiness } from "./common.js";

const refuse = (message: string) => new ApiFail(422, message);
// A sent transfer not received within two days is late.
const OVERDUE_MS = 2 * 86_400_000;

// Quantities on the wire are in the product's units; records keep its steps.
const toSteps = (p: Product | undefined, qty: number) => Math.round(qty * (p?.unit_scale ?? 1));

export function transferBook(ctx: Context) {
  return branchStock(ctx.state, activeBusiness(ctx));
}

function findBranch(ctx: Context, id: unknown): Branch {
  const b = branchOf(ctx.state, activeBusiness(ctx).id, id);
  if (!b) throw notFound("Branch");
  return b;
}

function answer(ctx: Context, t: StockTransfer, branches: Branch[], products: Product[]) {
  const name = (id: string) => branches.find((b) => b.id === id)?.name ?? "";
  const product = (id: string) => products.find((p) => p.id === id);
  return {
    id: t.id, reference: t.reference, status: t.status,
    is_overdue: t.status === "sent" && t.sent_at !== null && ctx.state.now().getTime() - Date.parse(t.sent_at) > OVERDUE_MS,
    from_branch_id: t.from_branch_id, to_branch_id: t.to_branch_id,
    from_branch_name: name(t.from_branch_id), to_branch_name: name(t.to_branch_id),
    note: t.note, created_at: t.created_at, sent_at: t.sent_at, received_at: t.received_at, cancelled_reason: t.cancelled_reason,
    lines: t.lines.map((l) => ({
      product_id: l.product_id, product_name: l.product_name,
      qty_sent: toUnits(product(l.product_id), l.qty_sent),
      qty_received: l.qty_received === null ? null : toUnits(product(l.product_id), l.qty_received),
      variance_note: l.variance_note,
    })),
  };
}

function findTransfer(ctx: Context, id: string | undefined): StockTransfer {
  const business = activeBusiness(ctx);
  const t = ctx.state.transfers.transfers.find((x) => x.business_id === business.id && x.id === id);
  if (!t) throw notFound("Transfer");
  return t;
}

function positiveNumber(v: unknown): v is number {
  return typeof v === "number" && Number.isFinite(v) && v > 0;
}

function created(ctx: Context) {
  const tb = transferBook(ctx);
  const body = bodyObject(ctx);
  if (typeof body.from_branch_id !== "string" || typeof body.to_branch_id !== "string") throw refuse("Choose where the stock comes from and where it goes.");
  const from = findBranch(ctx, body.from_branch_id);
  const to = findBranch(ctx, body.to_branch_id);
  if (from.id === to.id) throw refuse("The stock has to go to a different branch.");
  if (!from.is_active || !to.is_active) throw refuse(`${!from.is_active ? from.name : to.name} is closed.`);
  if (!Array.isArray(body.lines) || body.lines.length === 0) throw refuse("Add at least one product to move.");
  const lines: TransferLine[] = body.lines.map((raw) => {
    if (!isObject(raw) || typeof raw.product_id !== "string") throw refuse("Choose a product for every line.");
    const p = tb.products.find((x) => x.id === raw.product_id);
    if (!p) throw notFound("Product");
    if (!p.track_stock) throw refuse(`${p.name} is not stock-tracked, so there is nothing to move.`);
    if (!positiveNumber(raw.qty) || toSteps(p, raw.qty) <= 0) throw refuse(`Give a quantity above 0 for ${p.name}.`);
    return { product_id: p.id, product_name: p.name, qty_sent: toSteps(p, raw.qty), qty_received: null, variance_note: null };
  });
  const note = typeof body.note === "string" && body.note.trim() ? body.note.trim() : null;
  const n = tb.book.transfers.filter((t) => t.business_id === tb.business.id).length + 1;
  const t: StockTransfer = {
    id: `trf-${tb.business.id}-${String(n).padStart(4, "0")}`, business_id: tb.business.id, reference: `TRF-${String(n).padStart(4, "0")}`,
    status: "draft", from_branch_id: from.id, to_branch_id: to.id, note, created_at: ctx.state.now().toISOString(),
    sent_at: null, received_at: null, cancelled_reason: null, lines,
  };
  tb.book.transfers.push(t);
  return ok(answer(ctx, t, tb.branches, tb.products), 201);
}

function sent(ctx: Context) {
  const tb = transferBook(ctx);
  const t = findTransfer(ctx, ctx.params.id);
  if (t.status !== "draft") throw refuse(`${t.reference} has already been sent.`);
  const from = findBranch(ctx, t.from_branch_id);
  for (const l of t.lines) {
    const p = tb.products.find((x) => x.id === l.product_id);
    const have = tb.at(from.id, l.product_id);
    if (have < l.qty_sent) throw refuse(`Only ${toUnits(p, Math.max(0, have))} of ${l.product_name} at ${from.name}.`);
  }
  for (const l of t.lines) tb.add(from.id, l.product_id, -l.qty_sent);
  t.status = "sent";
  t.sent_at = ctx.state.now().toISOString();
  return ok(answer(ctx, t, tb.branches, tb.products));
}

function received(ctx: Context) {
  const tb = transferBook(ctx);
  const t = findTransfer(ctx, ctx.params.id);
  if (t.status !== "sent") throw refuse(t.status === "draft" ? `${t.reference} has not been sent yet.` : `${t.reference} is not on the road.`);
  const body = bodyObject(ctx);
  const counted = Array.isArray(body.lines) ? body.lines.filter(isObject) : [];
  const plan = t.lines.map((l) => {
    const p = tb.products.find((x) => x.id === l.product_id);
    const c = counted.find((x) => x.product_id === l.product_id);
    if (!c || typeof c.qty_received !== "number" || !Number.isFinite(c.qty_received) || c.qty_received < 0) {
      throw refuse(`Count what arrived of ${l.product_name}.`);
    }
    const steps = toSteps(p, c.qty_received);
    if (steps > l.qty_sent) throw refuse(`More ${l.product_name} arrived than was sent — count it again.`);
    const note = typeof c.variance_note === "string" && c.variance_note.trim() ? c.variance_note.trim() : null;
    if (steps !== l.qty_sent && !note) throw refuse(`Say what happened to the difference in ${l.product_name}.`);
    return { l, p, steps, note };
  });
  for (const { l, p, steps, note } of plan) {
    l.qty_received = steps;
    l.variance_note = steps === l.qty_sent ? null : note;
    tb.add(t.to_branch_id, l.product_id, steps);
    // what never arrived is gone from the business's stock
    if (p && steps < l.qty_sent) p.stock_qty -= l.qty_sent - steps;
  }
  t.status = "received";
  t.received_at = ctx.state.now().toISOString();
  return ok(answer(ctx, t, tb.branches, tb.products));
}

function cancelled(ctx: Context) {
  const tb = transferBook(ctx);
  const t = findTransfer(ctx, ctx.params.id);
  const body = bodyObject(ctx);
  const reason = typeof body.reason === "string" ? body.reason.trim() : "";
  if (!reason) throw refuse("Say why the transfer is being cancelled.");
  if (t.status !== "draft" && t.status !== "sent") throw refuse(`${t.reference} is ${t.status === "received" ? "already received" : "already cancelled"}.`);
  if (t.status === "sent") for (const l of t.lines) tb.add(t.from_branch_id, l.product_id, l.qty_sent);
  t.status = "cancelled";
  t.cancelled_reason = reason;
  return ok(answer(ctx, t, tb.branches, tb.products));
}

export const stockTransferRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/stock-transfers",
    handler: (ctx) => {
      const tb = transferBook(ctx);
      const mine = tb.book.transfers.filter((t) => t.business_id === tb.business.id);
      return ok([...mine].reverse().map((t) => answer(ctx, t, tb.branches, tb.products)));
    },
  },
  {
    method: "GET",
    pattern: "/stock-transfers/in-transit",
    handler: (ctx) => {
      const tb = transferBook(ctx);
      const out: Array<{ product_id: string; product_name: string; qty: number }> = [];
      for (const p of tb.products) {
        const steps = tb.onRoad(p.id);
        if (steps > 0) out.push({ product_id: p.id, product_name: p.name, qty: toUnits(p, steps) });
      }
      return ok(out);
    },
  },
  { method: "POST", pattern: "/stock-transfers", handler: created },
  { method: "POST", pattern: "/stock-transfers/:id/send", handler: sent },
  { method: "POST", pattern: "/stock-transfers/:id/receive", handler: received },
  { method: "POST", pattern: "/stock-transfers/:id/cancel", handler: cancelled },
];
