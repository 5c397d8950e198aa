// Suppliers: adding one (a name that so far stood only on bills takes its
// bills along), its contact details and terms, archiving and restoring.
import type { SupplierRecord } from "../seed-bills.js";
import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness } from "./common.js";

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

function optionalText(body: Record<string, unknown>, key: string, max: number): string | null | undefined {
  const v = body[key];
  if (v === undefined) return undefined;
  if (v === null) return null;
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  const t = v.trim();
  if (t.length > max) throw invalid([["body", key], `String should have at most ${max} characters`]);
  return t === "" ? null : t;
}

function termsOf(body: Record<string, unknown>): number | undefined {
  const v = body.payment_terms_days;
  if (v === undefined || v === null) return v === null ? 0 : undefined;
  if (typeof v !== "number" || !Number.isSafeInteger(v)) throw invalid([["body", "payment_terms_days"], "Input should be a valid integer"]);
  if (v < 0 || v > 365) throw invalid([["body", "payment_terms_days"], "Payment terms are between 0 and 365 days."]);
  return v;
}

function emailOf(body: Record<string, unknown>): string | null | undefined {
  const e = optionalText(body, "email", 200);
  if (e && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(e)) throw invalid([["body", "email"], "That email address does not look right."]);
  return e;
}

// The supplier record as the bills workspace names it in its summaries.
function answerFor(record: SupplierRecord) {
  const { business_id: _b, ...rest } = record;
  return rest;
}

// The active suppliers, as the pickers of other pages (installments, purchase orders) read them.
function pickList(ctx: Context) {
  const business = activeBusiness(ctx);
  return ok(
    ctx.state.bills.suppliers
      .filter((s) => s.business_id === business.id && s.is_active)
      .map(({ id, name, phone, contact_person, email, payment_terms_days }) => ({ id, name, phone, contact_person, email, payment_terms_days })),
  );
}

function create(ctx: Context) {
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const name = optionalText(body, "name", 120);
  if (!name) throw invalid([["body", "name"], "Give the supplier a name."]);
  const book = ctx.state.bills;
  const known = book.suppliers.find((s) => s.business_id === business.id && sameName(s.name, name));
  if (known) throw new ApiFail(409, `${known.name} is already one of your suppliers.`);
  const record: SupplierRecord = {
    id: nextId(ctx.state, "sup"),
    business_id: business.id,
    name,
    contact_person: optionalText(body, "contact_person", 120) ?? null,
    phone: optionalText(body, "phone", 40) ?? null,
    email: emailOf(body) ?? null,
    tax_id: null,
    payment_terms_days: termsOf(body) ?? 0,
    is_active: true,
    created_at: nowText(ctx.state),
  };
  book.suppliers.push(record);
  // bills that so far only named them now belong to them
  for (const b of book.bills) {
    if (b.business_id === business.id && b.supplier_id === null && sameName(b.supplier_name, name)) b.supplier_id = record.id;
  }
  return ok(answerFor(record), 201);
}

function update(ctx: Context) {
  const business = activeBusiness(ctx);
  const record = ctx.state.bills.suppliers.find((s) => s.business_id === business.id && s.id === ctx.params.id);
  if (!record) throw notFound("Supplier");
  const body = bodyObject(ctx);
  const contact = optionalText(body, "contact_person", 120);
  const phone = optionalText(body, "phone", 40);
  const email = emailOf(body);
  const terms = termsOf(body);
  const active = body.is_active;
  if (active !== undefined && typeof active !== "boolean") throw invalid([["body", "is_active"], "Input should be a valid boolean"]);
  if (contact !== undefined) record.contact_person = contact;
  if (phone !== undefined) record.phone = phone;
  if (email !== undefined) record.email = email;
  if (terms !== undefined) record.payment_terms_days = terms;
  if (typeof active === "boolean") record.is_active = active;
  return ok(answerFor(record));
}

export const supplierRoutes: Route[] = [
  { method: "GET", pattern: "/bills/suppliers", handler: pickList },
  { method: "POST", pattern: "/bills/suppliers", handler: create },
  { method: "PATCH", pattern: "/bills/suppliers/:id", handler: update },
];
