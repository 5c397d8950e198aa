import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID, startDemoServer } from "../src/index.js";
import { ean13 } from "../src/seed.js";
import { call, signIn, withServer } from "./helpers.js";

test("sign-in, who am I, the business list and switching to the café", () =>
  withServer(async (s) => {
    const login = await call(s, "POST", "/auth/login-email", {
      body: { device_name: "VEK Desktop", email: `  ${s.credentials.email.toUpperCase()} `, password: s.credentials.password },
    });
    assert.equal(login.status, 200);
    assert.equal(login.body.user.id, "usr-demo-owner");
    const token = login.body.access_token as string;

    const none = await call(s, "GET", "/auth/me", { token });
    assert.equal(none.body.active_business, null);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: SHOP_ID } });
    const me = await call(s, "GET", "/auth/me", { token });
    assert.deepEqual(
      [me.body.active_business.id, me.body.active_business.base_currency, me.body.active_business.membership_role],
      [SHOP_ID, "UGX", "owner"],
    );
    for (const key of ["id", "name", "business_type", "country_code", "base_currency", "timezone", "membership_role", "modules"]) {
      assert.ok(key in me.body.active_business, key);
    }

    const list = await call(s, "GET", "/businesses", { token });
    assert.deepEqual(
      list.body.items.map((b: { id: string; base_currency: string }) => [b.id, b.base_currency]),
      [[SHOP_ID, "UGX"], [CAFE_ID, "KES"]],
    );

    const switched = await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.equal(switched.status, 200);
    const after = await call(s, "GET", "/auth/me", { token });
    assert.equal(after.body.active_business.timezone, "Africa/Nairobi");
    const products = await call(s, "GET", "/products", { token });
    assert.ok(products.body.every((p: { currency: string }) => p.currency === "KES"));

    const unknown = await call(s, "POST", "/businesses/active", { token, body: { business_id: "biz-nope" } });
    assert.deepEqual([unknown.status, unknown.body.detail], [404, "Business not found."]);
  }));

test("wrong credentials and missing, forged or foreign tokens are refused", async () => {
  const s = await startDemoServer();
  const other = await startDemoServer();
  try {
    const cases: Array<[string, Promise<{ status: number; body: any }>, number, string]> = [
      ["wrong password", call(s, "POST", "/auth/login-email", { body: { email: s.credentials.email, password: "nope" } }), 401, "Incorrect email or password."],
      ["no token", call(s, "GET", "/auth/me"), 401, "Not authenticated"],
      ["forged token", call(s, "GET", "/auth/me", { token: "vek-demo.dXNyLWRlbW8tb3duZXI.x.y" }), 401, "Could not validate credentials"],
      ["another server's token", signIn(other).then((t) => call(s, "GET", "/products", { token: t })), 401, "Could not validate credentials"],
    ];
    for (const [name, pending, status, detail] of cases) {
      const r = await pending;
      assert.deepEqual([r.status, r.body.detail], [status, detail], name);
    }
  } finally {
    await s.close();
    await other.close();
  }
});

test("a token outlives a restart of a server with the same secret", async () => {
  const secret = Buffer.alloc(32, 7);
  const first = await startDemoServer({ secret });
  const token = await signIn(first);
  await first.close();
  await withServer(async (second) => {
    assert.equal((await call(second, "GET", "/auth/me", { token })).status, 200);
  }, { secret });
});

test("the shop's catalog: about forty products with valid barcodes, a weighed item, one nearly out, tenders and a receivable", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const products = (await call(s, "GET", "/products", { token })).body as any[];
    assert.ok(products.length >= 35, `${products.length} products`);
    for (const p of products) {
      assert.equal(typeof p.id, "string");
      assert.equal(p.barcode, ean13(p.barcode.slice(0, 12)), `${p.name} barcode`);
    }
    assert.ok(products.some((p) => p.unit === "kg" && p.unit_scale === 1000), "weighed item");
    assert.ok(products.some((p) => p.track_stock && p.available_qty > 0 && p.available_qty <= 2), "nearly out");
    assert.ok(products.some((p) => !p.is_active), "an inactive product is still listed");
    const active = (await call(s, "GET", "/products?include_inactive=false", { token })).body as any[];
    assert.equal(active.length, products.length - 1);
    assert.ok(new Set(products.map((p) => p.category_name)).size >= 5);

    const balances = (await call(s, "GET", "/businesses/balances", { token })).body;
    assert.deepEqual(
      balances.locations.map((l: { type: string }) => l.type),
      ["cash", "mobile_money", "bank", "receivable"],
    );
    const customers = (await call(s, "GET", "/customers", { token })).body as any[];
    assert.ok(customers.some((c) => c.credit_balance_minor > 0 && c.credit_limit_minor > 0));

    const workspace = (await call(s, "GET", "/pos/workspace", { token })).body;
    assert.equal(workspace.cash_rounding_minor, 50);
    assert.equal(workspace.active_shift.location_label, "Cash drawer");
  }));
