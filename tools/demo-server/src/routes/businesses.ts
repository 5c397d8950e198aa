// The user's businesses, switching between them, and the money locations' balances.
import { ApiFail, bodyObject, invalid, ok, type Route } from "../http.js";
import { businessOf } from "../state.js";
import { activeBusiness, activeBusinessRecord, signedIn } from "./common.js";
import { businessProfile } from "../state/business-profile.js";
import { planRecord } from "../state/plan-settings.js";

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
      const profile = businessProfile(ctx.state, b.id);
      return ok({
        id: b.id,
        name: b.name,
        business_type: b.business_type,
        country_code: b.country_code,
        base_currency: b.base_currency,
        timezone: b.timezone,
        ...profile,
        ...planRecord(ctx.state, b),
        branding: { logo_url: profile.logo_url, email: profile.email, website: profile.website },
        money_locations: ctx.state.locations
          .filter((l) => l.business_id === b.id && l.type !== "receivable" && l.is_active !== false)
          .map((l) => ({ id: l.id, type: l.type, label: l.label, currency: l.currency, balance_minor: l.balance_minor })),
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
      // balances in different currencies are never added together
      const totals = new Map<string, number>();
      for (const l of locations) if (l.type !== "receivable") totals.set(l.currency, (totals.get(l.currency) ?? 0) + l.balance_minor);
      return ok({
        currency: business.base_currency,
        totals: [...totals.entries()].map(([currency, total_minor]) => ({ currency, total_minor })),
        locations,
      });
    },
  },
];
