// Mobile-money requests to a customer's phone: the channels linked to the
// business's mobile-money accounts, a request, its status and its cancelling.
// The demo's customer approves at once: the first status read after a request
// finds it paid.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextId, type DemoState, type MoneyLocation } from "../state.js";
import { activeBusiness } from "./common.js";

interface PaymentRequest {
  payment_ref: string;
  business_id: string;
  amount_minor: number;
  correspondent: string;
  correspondent_label: string;
  payer_phone: string;
  status: "requested" | "paid" | "cancelled";
}

// Kept beside the state rather than in it: only this family reads them.
const requests = new WeakMap<DemoState, Map<string, PaymentRequest>>();

function requestsOf(state: DemoState): Map<string, PaymentRequest> {
  let map = requests.get(state);
  if (!map) {
    map = new Map();
    requests.set(state, map);
  }
  return map;
}

function correspondentOf(location: MoneyLocation): string {
  return location.currency === "KES" ? "MPESA_KEN" : `MTN_MOMO_${location.currency.slice(0, 2)}A`;
}

function channels(ctx: Context) {
  const business = activeBusiness(ctx);
  return ctx.state.locations
    .filter((l) => l.business_id === business.id && l.type === "mobile_money")
    .map((l) => ({ is_enabled: true, money_location_id: l.id, correspondent: correspondentOf(l), correspondent_label: l.label }));
}

function masked(phone: string): string {
  const digits = phone.replace(/\D/g, "");
  return `${digits.slice(0, 3)}${"*".repeat(Math.max(0, digits.length - 6))}${digits.slice(-3)}`;
}

function record(r: PaymentRequest) {
  return {
    payment_ref: r.payment_ref,
    status: r.status,
    amount_minor: r.amount_minor,
    payer_phone_masked: masked(r.payer_phone),
    correspondent_label: r.correspondent_label,
    failure_reason: null,
  };
}

function create(ctx: Context) {
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const amount = intField(body, "amount_minor", { min: 1 })!;
  const correspondent = textField(body, "correspondent")!;
  const phone = textField(body, "payer_phone")!;
  if (phone.replace(/\D/g, "").length < 9) throw invalid([["body", "payer_phone"], "Enter the full phone number."]);
  const channel = channels(ctx).find((c) => c.correspondent === correspondent);
  if (!channel) throw invalid([["body", "correspondent"], "No such payment network for this business."]);
  const r: PaymentRequest = {
    payment_ref: nextId(ctx.state, "payreq"),
    business_id: business.id,
    amount_minor: amount,
    correspondent,
    correspondent_label: channel.correspondent_label,
    payer_phone: phone,
    status: "requested",
  };
  requestsOf(ctx.state).set(r.payment_ref, r);
  return ok(record(r), 201);
}

function find(ctx: Context): PaymentRequest {
  const business = activeBusiness(ctx);
  const r = requestsOf(ctx.state).get(ctx.params.ref ?? "");
  if (!r || r.business_id !== business.id) throw notFound("Payment request");
  return r;
}

function status(ctx: Context) {
  const r = find(ctx);
  if (r.status === "requested") r.status = "paid";
  return ok(record(r));
}

function cancel(ctx: Context) {
  const r = find(ctx);
  if (r.status === "paid") throw new ApiFail(409, "That payment has already arrived.");
  r.status = "cancelled";
  return ok(record(r));
}

export const posPaymentRequestRoutes: Route[] = [
  { method: "GET", pattern: "/pos/payment-channels", handler: (ctx) => ok({ configured: true, channels: channels(ctx) }) },
  { method: "POST", pattern: "/pos/payment-requests", handler: create },
  { method: "GET", pattern: "/pos/payment-requests/:ref", handler: status },
  { method: "POST", pattern: "/pos/payment-requests/:ref/cancel", handler: cancel },
];
