// The customer book: the list (the till's catalog pull and the customers
// page), and adding and changing customers with their contact details.
import { randomUUID } from "node:crypto";
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { CustomerContact } from "../seed-customers.js";
import type { Customer, DemoState } from "../state.js";
import { customerRecord } from "../state/catalog.js";
import { activeBusiness } from "./common.js";

const OPTIONAL = ["phone", "email", "tin", "address", "notes"] as const;
type Optional = (typeof OPTIONAL)[number];
const LIMITS: Record<Optional, number> = { phone: 32, email: 255, tin: 20, address: 255, notes: 1000 };
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

function contactOf(state: DemoState, id: string): CustomerContact | undefined {
  return state.customerContacts.find((c) => c.customer_id === id);
}

function contactFor(state: DemoState, id: string): CustomerContact {
  let c = contactOf(state, id);
  if (!c) {
    c = { customer_id: id, email: null, tin: null, address: null, notes: null };
    state.customerContacts.push(c);
  }
  return c;
}

export function customerAnswer(state: DemoState, c: Customer) {
  const more = contactOf(state, c.id);
  return { ...customerRecord(c), email: more?.email ?? null, tin: more?.tin ?? null, address: more?.address ?? null, notes: more?.notes ?? null };
}

const length = (t: string) => Array.from(t).length;

function refuse(message: string): ApiFail {
  return new ApiFail(422, message);
}

function readName(v: unknown): string {
  if (typeof v !== "string") throw refuse("A customer needs a name.");
  const name = v.trim();
  if (length(name) < 2) throw refuse("A customer's name needs at least 2 characters.");
  if (length(name) > 120) throw refuse("A customer's name can be at most 120 characters.");
  return name;
}

// An optional field: a text, "" or null (both stored as null).
function readOptional(key: Optional, v: unknown): string | null {
  if (v === null || v === undefined) return null;
  if (typeof v !== "string") throw refuse(`${key} should be a text.`);
  const t = v.trim();
  if (t === "") return null;
  if (key === "email" && !EMAIL.test(t)) throw refuse(`"${t}" is not an email address`);
  if (length(t) > LIMITS[key]) throw refuse(`${key === "tin" ? "TIN" : key[0]!.toUpperCase() + key.slice(1)}: at most ${LIMITS[key]} characters.`);
  return t;
}

function findCustomer(ctx: Context): Customer {
  const business = activeBusiness(ctx);
  const c = ctx.state.customers.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!c) throw notFound("Customer");
  return c;
}

export const customerRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/customers",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const withInactive = ctx.query.get("include_inactive") === "true";
      return ok(
        ctx.state.customers
          .filter((c) => c.business_id === business.id && (withInactive || c.is_active))
          .map((c) => customerAnswer(ctx.state, c)),
      );
    },
  },
  {
    method: "POST",
    pattern: "/customers",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const name = readName(body.name);
      const fields = Object.fromEntries(OPTIONAL.map((k) => [k, readOptional(k, body[k])])) as Record<Optional, string | null>;
      const c: Customer = {
        id: `cus-${randomUUID()}`,
        business_id: business.id,
        name,
        phone: fields.phone,
        credit_balance_minor: 0,
        credit_limit_minor: null,
        is_active: true,
      };
      ctx.state.customers.push(c);
      ctx.state.customerContacts.push({ customer_id: c.id, email: fields.email, tin: fields.tin, address: fields.address, notes: fields.notes });
      return ok(customerAnswer(ctx.state, c), 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/customers/:id",
    handler: (ctx) => {
      const c = findCustomer(ctx);
      const body = bodyObject(ctx);
      // read every field first, so a refusal changes nothing
      const name = "name" in body ? readName(body.name) : null;
      const changed = OPTIONAL.filter((k) => k in body).map((k) => [k, readOptional(k, body[k])] as const);
      if (name !== null) c.name = name;
      for (const [k, v] of changed) {
        if (k === "phone") c.phone = v;
        else contactFor(ctx.state, c.id)[k] = v;
      }
      return ok(customerAnswer(ctx.state, c));
    },
  },
];
