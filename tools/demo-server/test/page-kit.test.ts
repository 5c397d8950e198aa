import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

// The paths the pages' shared data hooks ask for, answered with seeded data.
test("the page kit's data paths answer for the active business", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const get = async (path: string) => {
      const r = await call(s, "GET", path, { token });
      assert.equal(r.status, 200, path);
      return r.body;
    };
    const list = (b: any) => (Array.isArray(b) ? b : b.items);
    const business = await get("/businesses/current");
    assert.match(business.branding.logo_url, /^data:image\/png;base64,/);
    assert.ok(business.money_locations.length > 0);
    assert.ok((await get("/businesses/balances")).locations.length > 0);
    assert.ok(list(await get("/customers?include_inactive=false")).length > 0);
    assert.ok(list(await get("/products?include_inactive=false")).length > 0);
    assert.deepEqual(list(await get("/businesses/current/categories?transaction_type=income")), list(await get("/categories?transaction_type=income")));
    assert.ok(list(await get("/businesses/current/categories?transaction_type=expense")).some((c: any) => c.code === "transport"));

    // Another business, another name and logo.
    await call(s, "POST", "/businesses/active", { token, key: "switch", body: { business_id: "biz-nairobi-cafe" } });
    const cafe = await get("/businesses/current");
    assert.equal(cafe.name, "Kahawa Corner Café");
    assert.notEqual(cafe.branding.logo_url, business.branding.logo_url);
  }));
