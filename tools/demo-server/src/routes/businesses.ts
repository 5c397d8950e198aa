// The user's businesses, switching between them, and the money locations' balances.
import { ApiFail, bodyObject, invalid, ok, type Route } from "../http.js";
import { businessOf } from "../state.js";
import { activeBusiness, activeBusinessRecord, signedIn } from "./common.js";

// How the demo businesses are reached, as their printed invoices show it.
const BUSINESS_CONTACTS: Record<string, { phone?: string; email?: string; website?: string; tin?: string }> = {
  "biz-kampala-duka": { phone: "+256 414 123 456", email: "hello@nakato.demo.vek.test", tin: "1000234567" },
  "biz-nairobi-cafe": { phone: "+254 20 765 4321", email: "orders@kahawa.demo.vek.test", website: "https://kahawa.demo.vek.test" },
};

// Each business's logo: a small square of its own colour, inline so printing needs no network.
export const BUSINESS_LOGOS: Record<string, string> = {
  "biz-kampala-duka": "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGOQzk3BihiGlgQA+9I7AYG9BZAAAAAASUVORK5CYII=",
  "biz-nairobi-cafe": "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGM4MNEeK2IYWhIAM1FkAUN/suoAAAAASUVORK5CYII=",
};

export const businessRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/businesses",
    handler: (ctx) => {
      const user = signedIn(ctx);
      const items = ctx.state.businesses
        .filter((b) => user.memberships[b.id] !== undefined)
        .map((b) => ({
          id: b.id,
          name: b.name,
          base_currency: b.base_currency,
          country_code: b.country_code,
          business_type: b.business_type,
          membership_role: user.memberships[b.id] ?? null,
        }));
      return ok({ items, total: items.length });
    },
  },
  {
    method: "POST",
    pattern: "/businesses/active",
    handler: (ctx) => {
      const user = signedIn(ctx);
      const id = bodyObject(ctx).business_id;
      if (typeof id !== "string" || id === "") throw invalid([["body", "business_id"], "Field required"]);
      const business = businessOf(ctx.state, id);
      if (!business) throw new ApiFail(404, "Business not found.");
      const role = user.memberships[id];
      if (role === undefined) throw new ApiFail(403, "You are not a member of this business.");
      user.active_business_id = id;
      return ok({ active_business: activeBusinessRecord(business, role) });
    },
  },
  {
    method: "GET",
    pattern: "/businesses/current",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const contact = BUSINESS_CONTACTS[b.id] ?? {};
      return ok({
        id: b.id,
        name: b.name,
        country_code: b.country_code,
        base_currency: b.base_currency,
        ...contact,
        branding: { logo_url: BUSINESS_LOGOS[b.id] ?? null, email: contact.email ?? null, website: contact.website ?? null },
        money_locations: ctx.state.locations
          .filter((l) => l.business_id === b.id && l.type !== "receivable" && l.is_active !== false)
          .map((l) => ({ id: l.id, label: l.label, currency: l.currency, balance_minor: l.balance_minor })),
      });
    },
  },
  {
    method: "GET",
    pattern: "/businesses/balances",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const locations = ctx.state.locations
        .filter((l) => l.business_id === business.id)
        .map((l) => ({ id: l.id, type: l.type, label: l.label, currency: l.currency, balance_minor: l.balance_minor, branch_id: l.branch_id ?? null }));
      const total = locations.filter((l) => l.type !== "receivable").reduce((sum, l) => sum + l.balance_minor, 0);
      return ok({ currency: business.base_currency, total_minor: total, locations });
    },
  },
];
