// Till sales and their returns.
import { randomInt, randomUUID } from "node:crypto";

import { ApiFail, bodyObject, invalid, isObject, notFound, ok, type Context, type Route } from "../http.js";
import { activeShift, locationOf, nextNumber, nowText, type Business, type DemoState, type Sale, type SaleLine } from "../state.js";
import { activeBusiness, formatMinor, signedIn } from "./common.js";
import { lineTotal } from "../state/sales.js";

export function cashRounding(total: number, step: number): number {
  if (step < 2) return 0;
  return step * Math.floor((total + Math.floor(step / 2)) / step) - total;
}

function digits(n: number): string {
  let out = "";
  for (let i = 0; i < n; i++) out += String(randomInt(10));
  return out;
}

// What the tax authority's receipting system hands back for a fiscalised sale.
function fiscalData(): Record<string, string> {
  const number = `3${digits(11)}`;
  return { fiscal_number: number, antifake_code: digits(20), status: "issued", qr_code: `FDN:${number}` };
}

function readLines(ctx: Context, business: Business, raw: unknown): SaleLine[] {
  if (!Array.isArray(raw) || raw.length === 0) throw invalid([["body", "lines"], "A sale needs at least one line"]);
  return raw.map((line, i): SaleLine => {
    const loc = ["body", "lines", i];
    if (!isObject(line)) throw invalid([loc, "Expected an object"]);
    const { qty, unit_price_minor: override, line_note: note, product_id: productId, name } = line;
    if (typeof qty !== "number" || !Number.isSafeInteger(qty) || qty < 1) {
      throw invalid([[...loc, "qty"], "Quantity must be a whole number of at least 1"]);
    }
    if (override !== undefined && override !== null && (typeof override !== "number" || !Number.isSafeInteger(override) || override < 0)) {
      throw invalid([[...loc, "unit_price_minor"], "Price must be a whole number of at least 0"]);
    }
    const lineNote = typeof note === "string" && note.trim() !== "" ? note.trim() : null;
    if (typeof productId === "string") {
      const p = ctx.state.products.find((x) => x.business_id === business.id && x.id === productId && x.is_active);
      if (!p) throw invalid([[...loc, "product_id"], `Unknown product ${productId}`]);
      const price = typeof override === "number" ? override : p.price_minor;
      return { product_id: p.id, name: p.name, qty, unit_price_minor: price, line_total_minor: lineTotal(price, qty, p.unit_scale), line_note: lineNote };
    }
    // A free line: a name and a price, no catalog product.
    if (typeof name !== "string" || name.trim() === "") throw invalid([[...loc, "product_id"], "Field required"]);
    if (typeof override !== "number") throw invalid([[...loc, "unit_price_minor"], "A line without a product needs a price"]);
    return { product_id: null, name: name.trim(), qty, unit_price_minor: override, line_total_minor: override * qty, line_note: lineNote };
  });
}

function tenderLocation(state: DemoState, business: Business, id: unknown, loc: Array<string | number>) {
  if (typeof id !== "string" || id === "") throw invalid([loc, "Field required"]);
  const found = locationOf(state, business.id, id);
  if (!found) throw invalid([loc, `Unknown money location ${id}`]);
  if (found.type === "receivable") throw invalid([loc, `${found.label} can't take a payment`]);
  // a sale's amounts are in the business's currency; another currency's account would take them as its own
  if (found.currency !== business.base_currency) throw invalid([loc, `${found.label} keeps ${found.currency}, not ${business.base_currency}`]);
  return found;
}

function createSale(ctx: Context): Sale {
  const user = signedIn(ctx);
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const body = bodyObject(ctx);
  const lines = readLines(ctx, business, body.lines);
  const total = lines.reduce((sum, l) => sum + l.line_total_minor, 0);
  const onAccount = body.on_account === true;
  const rawPayments = Array.isArray(body.payments) && body.payments.length > 0 ? body.payments : null;

  let customerId: string | null = null;
  if (typeof body.customer_id === "string" && body.customer_id !== "") {
    const c = state.customers.find((x) => x.business_id === business.id && x.id === body.customer_id);
    if (!c) throw invalid([["body", "customer_id"], `Unknown customer ${body.customer_id}`]);
    customerId = c.id;
  }
  const customer = state.customers.find((c) => c.id === customerId);
  const customerName =
    typeof body.customer_name === "string" && body.customer_name.trim() !== "" ? body.customer_name.trim() : (customer?.name ?? null);

  let payments: Array<{ money_location_id: string; amount_minor: number }> = [];
  let locationId: string;
  let rounding = 0;
  if (onAccount) {
    if (rawPayments) throw invalid([["body", "payments"], "A sale on account isn't split across payments"]);
    if (!customerId && !customerName) throw invalid([["body", "customer_id"], "Say who is taking this on account"]);
    const receivable = state.locations.find((l) => l.business_id === business.id && l.type === "receivable");
    if (!receivable) throw new ApiFail(409, "This business has no receivable account for sales on account.");
    locationId = typeof body.money_location_id === "string" ? body.money_location_id : receivable.id;
    receivable.balance_minor += total;
    if (customer) customer.credit_balance_minor += total;
  } else if (rawPayments) {
    payments = rawPayments.map((p, i) => {
      const loc = ["body", "payments", i];
      if (!isObject(p)) throw invalid([loc, "Expected an object"]);
      const where = tenderLocation(state, business, p.money_location_id, [...loc, "money_location_id"]);
      const amount = p.amount_minor;
      if (typeof amount !== "number" || !Number.isSafeInteger(amount) || amount <= 0) {
        throw invalid([[...loc, "amount_minor"], "Every part of a split must be more than zero"]);
      }
      return { money_location_id: where.id, amount_minor: amount };
    });
    const paid = payments.reduce((sum, p) => sum + p.amount_minor, 0);
    if (paid !== total) {
      throw invalid([
        ["body", "payments"],
        `The payments add up to ${formatMinor(paid, business.base_currency)}, but the sale is ${formatMinor(total, business.base_currency)}`,
      ]);
    }
    for (const p of payments) locationOf(state, business.id, p.money_location_id)!.balance_minor += p.amount_minor;
    locationId = payments[0]!.money_location_id;
  } else {
    const where = tenderLocation(state, business, body.money_location_id, ["body", "money_location_id"]);
    if (where.type === "cash") rounding = cashRounding(total, business.cash_rounding_minor);
    where.balance_minor += total + rounding;
    locationId = where.id;
  }

  for (const line of lines) {
    const p = state.products.find((x) => x.id === line.product_id);
    if (p?.track_stock) p.stock_qty -= line.qty;
  }
  const shift = activeShift(state, business.id);
  const receipt = String(nextNumber(state, `receipt:${business.id}`));
  const sale: Sale = {
    transaction_id: `txn-${randomUUID()}`,
    business_id: business.id,
    receipt_number: `${business.receipt_prefix}-${receipt.padStart(6, "0")}`,
    client_ref: typeof body.client_ref === "string" ? body.client_ref : null,
    occurred_at: typeof body.occurred_at === "string" ? body.occurred_at : nowText(state),
    currency: business.base_currency,
    customer_id: customerId,
    customer_name: customerName,
    money_location_id: locationId,
    on_account: onAccount,
    payments,
    lines,
    total_minor: total,
    rounding_minor: rounding,
    shift_id: shift?.id ?? null,
    operator: user.display_name,
    fiscal: business.fiscal ? fiscalData() : null,
    returned_at: null,
    return_reason: null,
  };
  state.sales.push(sale);
  return sale;
}

export function saleRecord(s: Sale) {
  return {
    id: s.transaction_id,
    transaction_id: s.transaction_id,
    receipt_number: s.receipt_number,
    client_ref: s.client_ref,
    occurred_at: s.occurred_at,
    currency: s.currency,
    total_minor: s.total_minor,
    rounding_minor: s.rounding_minor,
    amount_due_minor: s.total_minor + s.rounding_minor,
    money_location_id: s.money_location_id,
    payments: s.payments,
    on_account: s.on_account,
    customer_id: s.customer_id,
    customer_name: s.customer_name,
    lines: s.lines,
    fiscal: s.fiscal,
    shift_id: s.shift_id,
    returned_at: s.returned_at,
    return_reason: s.return_reason,
  };
}

function returnSale(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const reason = bodyObject(ctx).reason;
  if (typeof reason !== "string" || reason.trim() === "") throw invalid([["body", "reason"], "Say why it's coming back"]);
  const sale = state.sales.find((s) => s.business_id === business.id && s.transaction_id === ctx.params.id);
  if (!sale) throw notFound("Sale");
  if (sale.returned_at !== null) throw new ApiFail(409, "This sale was already returned.");
  sale.returned_at = nowText(state);
  sale.return_reason = reason.trim();
  for (const line of sale.lines) {
    const p = state.products.find((x) => x.id === line.product_id);
    if (p?.track_stock) p.stock_qty += line.qty;
  }
  const due = sale.total_minor + sale.rounding_minor;
  if (sale.on_account) {
    const receivable = state.locations.find((l) => l.business_id === business.id && l.type === "receivable");
    if (receivable) receivable.balance_minor -= sale.total_minor;
    const customer = state.customers.find((c) => c.id === sale.customer_id);
    if (customer) customer.credit_balance_minor -= sale.total_minor;
  } else if (sale.payments.length > 0) {
    for (const p of sale.payments) {
      const where = locationOf(state, business.id, p.money_location_id);
      if (where) where.balance_minor -= p.amount_minor;
    }
  } else {
    const where = locationOf(state, business.id, sale.money_location_id);
    if (where) where.balance_minor -= due;
  }
  return ok({
    transaction_id: sale.transaction_id,
    receipt_number: sale.receipt_number,
    returned_at: sale.returned_at,
    return_reason: sale.return_reason,
    refund_minor: sale.on_account ? sale.total_minor : due,
  });
}

export const posSaleRoutes: Route[] = [
  { method: "POST", pattern: "/pos/sales", handler: (ctx) => ok(saleRecord(createSale(ctx)), 201) },
  { method: "POST", pattern: "/pos/sales/:id/return", handler: returnSale },
];
