// Sign-in and "who am I".
import { ApiFail, bodyObject, invalid, ok, type Route } from "../http.js";
import { businessOf } from "../state.js";
import { issueToken } from "../tokens.js";
import { activeBusinessRecord, signedIn, userRecord } from "./common.js";
import { savedLightNav } from "../state/business-profile.js";

export function authRoutes(secret: Buffer): Route[] {
  return [
    {
      method: "POST",
      pattern: "/auth/login-email",
      public: true,
      handler: (ctx) => {
        const body = bodyObject(ctx);
        const { email, password } = body;
        if (typeof email !== "string" || email.trim() === "") throw invalid([["body", "email"], "Field required"]);
        if (typeof password !== "string" || password === "") throw invalid([["body", "password"], "Field required"]);
        const wanted = email.trim().toLowerCase();
        const user = ctx.state.users.find((u) => u.email.toLowerCase() === wanted);
        if (!user || user.password !== password) throw new ApiFail(401, "Incorrect email or password.");
        return ok({ access_token: issueToken(secret, user.id), token_type: "bearer", user: userRecord(user) });
      },
    },
    {
      method: "GET",
      pattern: "/auth/me",
      handler: (ctx) => {
        const user = signedIn(ctx);
        const id = user.active_business_id;
        const business = id === null ? undefined : businessOf(ctx.state, id);
        return ok({
          user: userRecord(user),
          active_business: business ? activeBusinessRecord(business, user.memberships[business.id] ?? "member") : null,
          light_nav: savedLightNav(ctx.state, user.id),
        });
      },
    },
  ];
}
