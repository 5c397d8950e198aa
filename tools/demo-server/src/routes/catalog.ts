// The catalog the till pulls: the products of the active business (its
// customers come from the customer book, routes/customers.ts).
import { ok, type Route } from "../http.js";
import { activeBusiness } from "./common.js";
import { productRecord } from "../state/catalog.js";

export const catalogRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/products",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const activeOnly = ctx.query.get("include_inactive") === "false";
      return ok(
        ctx.state.products
          .filter((p) => p.business_id === business.id && (!activeOnly || p.is_active))
          .map((p) => productRecord(p, ctx.state)),
      );
    },
  },
];
