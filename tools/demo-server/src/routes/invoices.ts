// Sales invoices: the list, create and edit, payments into a money location,
// void, delete, bulk actions, reminder runs and payment links.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, intField, invalid, isObject, noContent, notFound, ok, textField, type Context, type Route } from "../http.js";
import { locationOf, nextNumber, nowText, type Business, type Invoice, type InvoiceLineRecord } from "../state.js";
import { activeBusiness } from "./common.js";
import { weeklySummaryLink } from "../state/exports.js";
import { binInvoice } from "../state/recycle-bin.js";
import { invoiceRecord, invoiceStatus, paid, total } from "../state/invoices.js";

function findInvoice(ctx: Context, business: Business): Invoice {
  const inv = ctx.state.invoices.find((i) => i.business_id === business.id && i.id === ctx.params.id);
  if (!inv) throw notFound("Invoice");
  return inv;
}

function readDate(body: Record<string, unknown>, key: string, required: boolean): string | null {
  const v = body[key];
  if (v === undefined || v === null) {
    if (required) throw invalid([["body", key], "Field required"]);
    return null;
  }
  if (typeof v !== "string" || Number.isNaN(Date.parse(v))) throw invalid([["body", key], "Input should be a valid datetime"]);
  return new Date(v).toISOString();
}

function readLines(ctx: Context, raw: unknown): InvoiceLineRecord[] {
  if (!Array.isArray(raw) || raw.length === 0) throw invalid([["body", "lines"], "An invoice needs at least one line"]);
  return raw.map((l, i) => {
    const loc = ["body", "lines", i];
    if (!isObject(l)) throw invalid([loc, "Expected an object"]);
    const name = typeof l.name === "string" ? l.name.trim() : "";
    if (name === "") throw invalid([[...loc, "name"], "Field required"]);
    const qty = intField(l, "qty", { min: 1 }) as number;
    const unit = intField(l, "unit_price_minor", { min: 0 }) as number;
    const kind = l.line_kind === "tax" ? "tax" : "goods";
    const description = typeof l.description === "string" && l.description.trim() !== "" ? l.description.trim() : null;
    return { id: `ln-${nextNumber(ctx.state, "invoice-line")}`, name, description, qty, unit_price_minor: unit, line_total_minor: qty * unit, line_kind: kind };
  });
}

function readCurrency(body: Record<string, unknown>, fallback: string): string {
  const v = body.currency;
  if (v === undefined || v === null) return fallback;
  if (typeof v !== "string" || !/^[A-Za-z]{3}$/.test(v)) throw invalid([["body", "currency"], "A three-letter currency code"]);
  return v.toUpperCase();
}

function createInvoice(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const body = bodyObject(ctx);
  let customerId: string | null = null;
  let customerName: string;
  if (typeof body.customer_id === "string" && body.customer_id !== "") {
    const c = state.customers.find((x) => x.business_id === business.id && x.id === body.customer_id);
    if (!c) throw invalid([["body", "customer_id"], `Unknown customer ${body.customer_id}`]);
    customerId = c.id;
    customerName = c.name;
  } else {
    const typed = typeof body.customer_name === "string" ? body.customer_name.trim() : "";
    if (typed === "") throw invalid([["body", "customer_name"], "Choose a customer or type a name"]);
    // A new name joins the books as a customer.
    const prefix = business.receipt_prefix.toLowerCase();
    const id = `cus-${prefix}-${String(100 + nextNumber(state, `customer-${business.id}`)).padStart(3, "0")}`;
    state.customers.push({ id, business_id: business.id, name: typed, phone: null, credit_balance_minor: 0, credit_limit_minor: null, is_active: true });
    customerId = id;
    customerName = typed;
  }
  const status = body.status === "draft" ? "draft" : "issued";
  // Numbers only go up, even after a delete.
  const highest = state.invoices
    .filter((i) => i.business_id === business.id)
    .reduce((m, i) => Math.max(m, Number(/(\d+)$/.exec(i.invoice_number)?.[1] ?? 0)), 0);
  const counter = `invoice-${business.id}`;
  const seq = Math.max(highest, state.counters[counter] ?? 0) + 1;
  state.counters[counter] = seq;
  const number = `INV-${String(seq).padStart(4, "0")}`;
  const note = typeof body.note === "string" && body.note.trim() !== "" ? body.note.trim() : null;
  const inv: Invoice = {
    id: `inv-${randomUUID()}`,
    business_id: business.id,
    invoice_number: number,
    customer_id: customerId,
    customer_name: customerName,
    currency: readCurrency(body, business.base_currency),
    issued_at: readDate(body, "issued_at", false) ?? nowText(state),
    due_at: readDate(body, "due_at", false),
    note,
    state: status,
    void_reason: null,
    lines: readLines(ctx, body.lines),
    payments: [],
    reminders_sent: 0,
  };
  state.invoices.push(inv);
  return ok(invoiceRecord(inv, state.now()), 201);
}

function patchInvoice(ctx: Context) {
  const business = activeBusiness(ctx);
  const inv = findInvoice(ctx, business);
  if (inv.state === "void") throw new ApiFail(409, "A void invoice cannot be changed");
  const body = bodyObject(ctx);
  if ("due_at" in body) inv.due_at = readDate(body, "due_at", false);
  if ("note" in body) {
    const note = textField(body, "note", { optional: true });
    if (note !== null && note.length > 2000) throw invalid([["body", "note"], "At most 2000 characters"]);
    inv.note = note === null || note.trim() === "" ? null : note.trim();
  }
  if ("currency" in body) {
    const cur = readCurrency(body, inv.currency);
    if (cur !== inv.currency && inv.payments.length > 0) throw new ApiFail(409, "The currency cannot change once a payment has been recorded");
    inv.currency = cur;
  }
  if ("lines" in body) {
    if (inv.payments.length > 0) throw new ApiFail(409, "Lines cannot change once a payment has been recorded");
    inv.lines = readLines(ctx, body.lines);
  }
  if (body.status === "sent") {
    if (inv.state === "draft") inv.state = "issued";
  } else if (body.status !== undefined) {
    throw invalid([["body", "status"], "Only a draft can be issued"]);
  }
  return ok(invoiceRecord(inv, ctx.state.now()));
}

function recordPayment(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const inv = findInvoice(ctx, business);
  const body = bodyObject(ctx);
  const amount = intField(body, "amount_minor", { min: 1 }) as number;
  const locId = textField(body, "money_location_id") as string;
  const loc = locationOf(state, business.id, locId);
  if (!loc) throw invalid([["body", "money_location_id"], `Unknown money location ${locId}`]);
  if (loc.type === "receivable") throw invalid([["body", "money_location_id"], `${loc.label} can't take a payment`]);
  if (loc.currency !== inv.currency) throw invalid([["body", "money_location_id"], `${loc.label} holds ${loc.currency}, not ${inv.currency}`]);
  const status = invoiceStatus(inv, state.now());
  if (status === "void" || status === "draft") throw new ApiFail(409, `A ${status} invoice cannot take a payment`);
  const balance = total(inv) - paid(inv);
  if (amount > balance) throw invalid([["body", "amount_minor"], "More than the balance due"]);
  inv.payments.push({
    id: `pay-${randomUUID()}`,
    occurred_at: nowText(state),
    note: typeof body.note === "string" ? body.note : null,
    currency: inv.currency,
    amount_minor: amount,
    money_location_id: loc.id,
  });
  loc.balance_minor += amount;
  const customer = state.customers.find((c) => c.id === inv.customer_id);
  if (customer) customer.credit_balance_minor = Math.max(0, customer.credit_balance_minor - amount);
  return ok(invoiceRecord(inv, state.now()), 201);
}

function voidOne(inv: Invoice, reason: string | null): void {
  if (inv.state === "void") throw new ApiFail(409, "That invoice is already void");
  if (inv.payments.length > 0) throw new ApiFail(409, "Refund the payments before voiding this invoice");
  inv.state = "void";
  inv.void_reason = reason;
}

function deleteOne(ctx: Context, inv: Invoice): void {
  if (inv.payments.length > 0) throw new ApiFail(409, "An invoice with payments cannot be deleted — void it instead");
  ctx.state.invoices = ctx.state.invoices.filter((i) => i !== inv);
  binInvoice(ctx.state, inv, ctx.user?.display_name ?? null);
}

export const invoiceRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/invoices",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const now = ctx.state.now();
      return ok(ctx.state.invoices.filter((i) => i.business_id === business.id).map((i) => invoiceRecord(i, now)));
    },
  },
  { method: "POST", pattern: "/invoices", handler: createInvoice },
  {
    method: "GET",
    pattern: "/invoices/:id",
    handler: (ctx) => ok(invoiceRecord(findInvoice(ctx, activeBusiness(ctx)), ctx.state.now())),
  },
  { method: "PATCH", pattern: "/invoices/:id", handler: patchInvoice },
  {
    method: "DELETE",
    pattern: "/invoices/:id",
    handler: (ctx) => {
      deleteOne(ctx, findInvoice(ctx, activeBusiness(ctx)));
      return noContent();
    },
  },
  { method: "POST", pattern: "/invoices/:id/payments", handler: recordPayment },
  {
    method: "POST",
    pattern: "/invoices/:id/void",
    handler: (ctx) => {
      const inv = findInvoice(ctx, activeBusiness(ctx));
      const reason = isObject(ctx.json) && typeof ctx.json.reason === "string" ? ctx.json.reason.trim() || null : null;
      voidOne(inv, reason);
      return ok(invoiceRecord(inv, ctx.state.now()));
    },
  },
  {
    method: "POST",
    pattern: "/invoices/bulk-action",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const ids = body.invoice_ids;
      if (!Array.isArray(ids) || ids.some((x) => typeof x !== "string")) throw invalid([["body", "invoice_ids"], "A list of invoice ids"]);
      if (body.action !== "void" && body.action !== "delete") throw invalid([["body", "action"], "void or delete"]);
      const reason = typeof body.reason === "string" ? body.reason.trim() || null : null;
      const processed: string[] = [];
      const errors: Record<string, string> = {};
      for (const id of ids as string[]) {
        const inv = ctx.state.invoices.find((i) => i.business_id === business.id && i.id === id);
        try {
          if (!inv) throw notFound("Invoice");
          if (body.action === "void") voidOne(inv, reason);
          else deleteOne(ctx, inv);
          processed.push(id);
        } catch (e) {
          errors[id] = e instanceof ApiFail && typeof e.detail === "string" ? e.detail : "Could not do that";
        }
      }
      return ok({ processed_ids: processed, errors });
    },
  },
  {
    method: "POST",
    pattern: "/invoices/reminders/dispatch",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const now = ctx.state.now();
      let sent = 0;
      for (const inv of ctx.state.invoices) {
        if (inv.business_id !== business.id || invoiceStatus(inv, now) !== "overdue") continue;
        const customer = ctx.state.customers.find((c) => c.id === inv.customer_id);
        if (!customer?.phone) continue;
        inv.reminders_sent += 1;
        sent += 1;
      }
      return ok({ sent_count: sent });
    },
  },
  {
    method: "POST",
    pattern: "/share-links",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      if (body.scope === "weekly_summary") return weeklySummaryLink(ctx, business, body);
      if (body.scope !== "invoice_payment") throw invalid([["body", "scope"], "Unknown scope"]);
      const id = textField(body, "invoice_id") as string;
      if (!ctx.state.invoices.some((i) => i.business_id === business.id && i.id === id)) throw notFound("Invoice");
      const hours = intField(body, "expires_in_hours", { min: 1, optional: true }) ?? 336;
      const token = randomUUID().replace(/-/g, "");
      return ok({ url: `https://pay.demo.vek.test/i/${token}`, expires_at: new Date(ctx.state.now().getTime() + hours * 3600_000).toISOString() }, 201);
    },
  },
];
