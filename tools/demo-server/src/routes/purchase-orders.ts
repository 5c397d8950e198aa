// Purchase orders: the list, writing one, its steps (approve, send, receive,
// close, cancel), deleting a draft, billing what arrived and linking a bill
// already entered; with the bill list the link dialog picks from. Receiving
// moves the whole-business stock of the products on the order.
import { ApiFail, bodyObject, invalid, isObject, noContent, notFound, ok, type Context, type Route } from "../http.js";
import type { BillRecord } from "../seed-bills.js";
import { lineTotal, type PurchaseOrderLine, type PurchaseOrderRecord } from "../seed-purchase-orders.js";
import { nowText, type Business } from "../state.js";
import { activeBusiness } from "./common.js";

const DAY = 86_400_000;

// The steps an order may take from each status.
const NEXT: Record<string, readonly string[]> = {
  draft: ["approved", "sent", "cancelled"],
  approved: ["sent", "cancelled"],
  sent: ["received", "partially_received", "cancelled"],
  partially_received: ["received", "partially_received", "cancelled"],
  received: ["closed"],
  closed: [],
  cancelled: [],
};
const STATUSES = new Set(Object.keys(NEXT));

function ordersOf(ctx: Context, b: Business): PurchaseOrderRecord[] {
  return ctx.state.purchaseOrders.orders.filter((o) => o.business_id === b.id);
}

function find(ctx: Context, b: Business): PurchaseOrderRecord {
  const o = ordersOf(ctx, b).find((x) => x.id === ctx.params.id);
  if (!o) throw notFound("Purchase order");
  return o;
}

function number(v: unknown): v is number {
  return typeof v === "number" && Number.isFinite(v);
}

function readLines(ctx: Context, b: Business, raw: unknown, orderId: string): PurchaseOrderLine[] {
  if (!Array.isArray(raw) || raw.length === 0) throw invalid([["body", "lines"], "An order needs at least one line."]);
  return raw.map((l, i) => {
    if (!isObject(l)) throw invalid([["body", "lines", i], "Expected a JSON object"]);
    const description = typeof l.description === "string" ? l.description.trim() : "";
    if (description === "") throw invalid([["body", "lines", i, "description"], "Say what you are ordering."]);
    if (!number(l.quantity) || l.quantity <= 0) throw invalid([["body", "lines", i, "quantity"], "Input should be greater than 0"]);
    const price = l.unit_price_minor;
    if (!Number.isSafeInteger(price) || (price as number) < 0) throw invalid([["body", "lines", i, "unit_price_minor"], "Input should be greater than or equal to 0"]);
    const productId = l.product_id ?? null;
    if (productId !== null && !ctx.state.products.some((p) => p.business_id === b.id && p.id === productId)) {
      throw invalid([["body", "lines", i, "product_id"], "Product not found."]);
    }
    return {
      id: `${orderId}-l${i + 1}`, description, quantity: l.quantity, quantity_received: 0, unit_price_minor: price as number,
      line_total_minor: lineTotal(l.quantity, price as number), product_id: productId as string | null,
    };
  });
}

function write(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const supplierId = body.supplier_id ?? null;
  const supplier = supplierId === null ? null : ctx.state.bills.suppliers.find((s) => s.business_id === b.id && s.id === supplierId);
  if (supplier === undefined) throw invalid([["body", "supplier_id"], "Supplier not found."]);
  const currency = typeof body.currency === "string" && body.currency.trim() !== "" ? body.currency.trim().toUpperCase() : b.base_currency;
  const deliver = body.expected_delivery_at ?? null;
  if (deliver !== null && (typeof deliver !== "string" || Number.isNaN(Date.parse(deliver)))) {
    throw invalid([["body", "expected_delivery_at"], "Input should be a valid datetime"]);
  }
  const note = typeof body.note === "string" && body.note.trim() !== "" ? body.note.trim() : null;
  const all = ctx.state.purchaseOrders.orders;
  const mine = ordersOf(ctx, b);
  const n = mine.reduce((m, o) => Math.max(m, Number(/\d+$/.exec(o.po_number)?.[0] ?? 0)), 0) + 1;
  const id = `po-${b.id}-${n}`;
  const lines = readLines(ctx, b, body.lines, id);
  const order: PurchaseOrderRecord = {
    id, business_id: b.id, po_number: `PO-${String(n).padStart(4, "0")}`,
    supplier_id: supplier?.id ?? null, supplier_name: supplier?.name ?? null, status: "draft", currency,
    total_minor: lines.reduce((t, l) => t + l.line_total_minor, 0), created_at: nowText(ctx.state),
    expected_delivery_at: deliver === null ? null : new Date(deliver as string).toISOString(), approved_at: null,
    delivery_location: null, note, linked_bill_id: null, lines,
  };
  all.push(order);
  return ok(order, 201);
}

// Stock follows what was received: the change since the last count of each line.
function moveStock(ctx: Context, b: Business, line: PurchaseOrderLine, received: number) {
  const delta = received - line.quantity_received;
  const product = line.product_id ? ctx.state.products.find((p) => p.business_id === b.id && p.id === line.product_id) : undefined;
  if (product && product.track_stock && delta !== 0) product.stock_qty += Math.round(delta * product.unit_scale);
}

function changeStatus(ctx: Context) {
  const b = activeBusiness(ctx);
  const o = find(ctx, b);
  const body = bodyObject(ctx);
  const status = body.status;
  if (typeof status !== "string" || !STATUSES.has(status) || status === "draft") {
    throw invalid([["body", "status"], "Input should be 'approved', 'sent', 'received', 'partially_received', 'closed' or 'cancelled'"]);
  }
  if (!(NEXT[o.status] ?? []).includes(status)) throw new ApiFail(409, `${o.po_number} is ${o.status.replace(/_/g, " ")}: it cannot be marked ${status.replace(/_/g, " ")}.`);
  if (status === "received" || status === "partially_received") {
    const q = body.quantities_received;
    if (!isObject(q)) throw invalid([["body", "quantities_received"], "Field required"]);
    for (const [lineId, v] of Object.entries(q)) {
      if (!o.lines.some((l) => l.id === lineId)) throw invalid([["body", "quantities_received", lineId], "Not a line of this order."]);
      if (!number(v) || v < 0) throw invalid([["body", "quantities_received", lineId], "Input should be greater than or equal to 0"]);
    }
    for (const line of o.lines) {
      const v = q[line.id];
      if (!number(v)) continue;
      moveStock(ctx, b, line, v);
      line.quantity_received = v;
    }
  }
  if (status === "approved") o.approved_at = nowText(ctx.state);
  o.status = status;
  return ok(o);
}

function remove(ctx: Context) {
  const b = activeBusiness(ctx);
  const o = find(ctx, b);
  if (o.status !== "draft") throw new ApiFail(409, "Only a draft can be deleted.");
  const all = ctx.state.purchaseOrders.orders;
  all.splice(all.indexOf(o), 1);
  return noContent();
}

function readyForBill(o: PurchaseOrderRecord) {
  if (o.status !== "received" && o.status !== "partially_received") throw new ApiFail(409, `Nothing has been received on ${o.po_number} yet.`);
  if (o.linked_bill_id) throw new ApiFail(409, `${o.po_number} already has its bill.`);
}

function billFromOrder(ctx: Context) {
  const b = activeBusiness(ctx);
  const o = find(ctx, b);
  readyForBill(o);
  const arrived = o.lines.filter((l) => l.quantity_received > 0);
  if (arrived.length === 0) throw new ApiFail(409, `Nothing has been received on ${o.po_number} yet.`);
  const book = ctx.state.bills;
  const supplier = book.suppliers.find((s) => s.business_id === b.id && s.id === o.supplier_id) ?? null;
  const now = ctx.state.now();
  const lines = arrived.map((l, i) => {
    const total = lineTotal(l.quantity_received, l.unit_price_minor);
    return { id: `${o.id}-bl${i + 1}`, description: l.description, qty: l.quantity_received, unit_price_minor: l.unit_price_minor, category_code: "stock", vat_rate_pct: 0, vat_minor: 0, total_minor: total };
  });
  const total = lines.reduce((t, l) => t + l.total_minor, 0);
  const n = book.bills.filter((x) => x.business_id === b.id).length + 1;
  const bill: BillRecord = {
    id: `bil-${o.id}`, business_id: b.id, bill_number: `BILL-${String(n).padStart(4, "0")}`, supplier_id: o.supplier_id,
    supplier_name: o.supplier_name ?? "", supplier_reference: o.po_number, issued_at: now.toISOString(),
    due_at: new Date(now.getTime() + (supplier?.payment_terms_days ?? 0) * DAY).toISOString(), status: "unpaid", approval_status: "none",
    currency: o.currency, total_minor: total, subtotal_minor: total, vat_minor: 0, amount_paid_minor: 0, credited_minor: 0, withheld_minor: 0,
    wht_rate_pct: null, expense_category_code: "stock", note: `From ${o.po_number}`, repeat_id: null, repeat_period: null, voided_at: null,
    void_reason: null, payments: [], payment_schedules: [], lines, has_document: false, document_file_name: null, approvals: [],
    history: [{ what: "Recorded", by: "Owner", at: now.toISOString(), reason: null }], approval_note: null, created_at: now.toISOString(),
  };
  book.bills.push(bill);
  o.linked_bill_id = bill.id;
  return ok({ id: bill.id, bill_number: bill.bill_number, total_minor: total, currency: bill.currency, purchase_order_id: o.id }, 201);
}

function link(ctx: Context) {
  const b = activeBusiness(ctx);
  const o = find(ctx, b);
  readyForBill(o);
  const billId = bodyObject(ctx).bill_id;
  if (typeof billId !== "string" || billId === "") throw invalid([["body", "bill_id"], "Field required"]);
  const bill = ctx.state.bills.bills.find((x) => x.business_id === b.id && x.id === billId);
  if (!bill) throw notFound("Bill");
  if (bill.status.includes("void")) throw new ApiFail(409, `${bill.bill_number} is cancelled.`);
  o.linked_bill_id = bill.id;
  o.status = "closed";
  return ok(o);
}

export const purchaseOrderRoutes: Route[] = [
  { method: "GET", pattern: "/purchase-orders", handler: (ctx) => ok([...ordersOf(ctx, activeBusiness(ctx))].sort((x, y) => y.created_at.localeCompare(x.created_at))) },
  { method: "POST", pattern: "/purchase-orders", handler: write },
  { method: "PATCH", pattern: "/purchase-orders/:id/status", handler: changeStatus },
  { method: "DELETE", pattern: "/purchase-orders/:id", handler: remove },
  { method: "POST", pattern: "/purchase-orders/:id/link-bill", handler: link },
  { method: "POST", pattern: "/bills/from-purchase-order/:id", handler: billFromOrder },
  {
    method: "GET",
    pattern: "/bills",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(ctx.state.bills.bills.filter((x) => x.business_id === b.id).map(({ id, bill_number, supplier_name, total_minor, currency, status }) => ({ id, bill_number, supplier_name, total_minor, currency, status })));
    },
  },
];
