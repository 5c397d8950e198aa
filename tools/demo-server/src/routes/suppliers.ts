// Suppliers: who a business buys from, with what it owes each of them. A name
// that so far stands only on bills is listed too, without an id, until its
// details are added.
import { billBalance, type BillBook, type SupplierRecord } from "../seed-bills.js";
import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness } from "./common.js";

const DAY = 86_400_000;

export interface SupplierSummary {
  supplier_id: string | null;
  supplier_name: string;
  contact_person: string | null;
  phone: string | null;
  email: string | null;
  tax_id: string | null;
  payment_terms_days: number | null;
  bill_count: number;
  total_billed_minor: number;
  outstanding_minor: number;
  overdue_minor: number;
  overdue_bill_count: number;
  due_this_week_minor: number;
  is_active: boolean;
  recent_activity_at: string | null;
}

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

// One summary per supplier record of the business, then one per name found only on its bills.
export function supplierSummaries(book: BillBook, businessId: string, now: Date): SupplierSummary[] {
  const records = book.suppliers.filter((s) => s.business_id === businessId);
  const bills = book.bills.filter((b) => b.business_id === businessId && b.status !== "void");
  const summary = (name: string, record: SupplierRecord | null): SupplierSummary => {
    const mine = bills.filter((b) => (record && b.supplier_id === record.id) || (b.supplier_id === null && sameName(b.supplier_name, name)));
    const open = mine.filter((b) => billBalance(b) > 0);
    const late = open.filter((b) => Date.parse(b.due_at) < now.getTime());
    const week = open.filter((b) => {
      const at = Date.parse(b.due_at);
      return at >= now.getTime() && at <= now.getTime() + 7 * DAY;
    });
    const times = mine.flatMap((b) => [b.issued_at, ...b.payments.map((p) => p.occurred_at)]).sort();
    return {
      supplier_id: record?.id ?? null,
      supplier_name: name,
      contact_person: record?.contact_person ?? null,
      phone: record?.phone ?? null,
      email: record?.email ?? null,
      tax_id: record?.tax_id ?? null,
      payment_terms_days: record ? record.payment_terms_days : null,
      bill_count: mine.length,
      total_billed_minor: mine.reduce((n, b) => n + b.total_minor, 0),
      outstanding_minor: open.reduce((n, b) => n + billBalance(b), 0),
      overdue_minor: late.reduce((n, b) => n + billBalance(b), 0),
      overdue_bill_count: late.length,
      due_this_week_minor: week.reduce((n, b) => n + billBalance(b), 0),
      is_active: record ? record.is_active : true,
      recent_activity_at: times.length ? times[times.length - 1]! : null,
    };
  };
  const named = records.map((r) => summary(r.name, r));
  const loose = new Map<string, string>();
  for (const b of bills) {
    if (b.supplier_id !== null || records.some((r) => sameName(r.name, b.supplier_name))) continue;
    const key = b.supplier_name.trim().toLowerCase();
    if (!loose.has(key)) loose.set(key, b.supplier_name.trim());
  }
  return [...named, ...[...loose.values()].map((n) => summary(n, null))];
}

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

// The supplier record, with its summary's figures.
function answerFor(ctx: Context, record: SupplierRecord) {
  const { business_id: _b, ...rest } = record;
  const summary = supplierSummaries(ctx.state.bills, record.business_id, ctx.state.now()).find((s) => s.supplier_id === record.id)!;
  return { ...rest, ...summary };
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
  return ok(answerFor(ctx, record), 201);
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
  return ok(answerFor(ctx, record));
}

export const supplierRoutes: Route[] = [
  { method: "POST", pattern: "/bills/suppliers", handler: create },
  { method: "PATCH", pattern: "/bills/suppliers/:id", handler: update },
];
