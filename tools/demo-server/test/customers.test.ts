import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("both businesses list their customers with contact details and the till's credit fields", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/customers?include_inactive=false", { token })).body;
    assert.equal(shop.length, 4);
    assert.deepEqual(shop.find((c: any) => c.id === "cus-kla-002"), {
      id: "cus-kla-002", name: "Ssekandi Hardware", phone: "+256 782 345 678", credit_balance_minor: 120_000, credit_limit_minor: 500_000,
      is_active: true, email: "accounts@ssekandihardware.co.ug", tin: "1000234567", address: "Plot 14, Ntinda Road, Kampala", notes: "Ask for Robert in accounts.",
    });
    // the till's pull, without a query, answers the same records
    assert.deepEqual((await call(s, "GET", "/customers", { token })).body, shop);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/customers?include_inactive=false", { token })).body;
    assert.deepEqual(cafe.map((c: any) => c.tin), [null, "P051234567X", "P052345678Q"]);
  }));

test("adds a customer with its fields trimmed and empty ones as null; changes only the keys sent", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/customers", { token, key: "c1", body: { name: "  Kato Traders ", phone: "0772 123456", email: "", tin: null } });
    assert.equal(made.status, 201);
    assert.equal(made.body.name, "Kato Traders");
    assert.deepEqual([made.body.email, made.body.tin, made.body.credit_balance_minor], [null, null, 0]);

    const changed = await call(s, "PATCH", `/customers/${made.body.id}`, { token, key: "c2", body: { email: "kato@traders.ug", notes: "Cash only" } });
    assert.equal(changed.status, 200);
    assert.deepEqual([changed.body.name, changed.body.phone, changed.body.email, changed.body.notes], ["Kato Traders", "0772 123456", "kato@traders.ug", "Cash only"]);
    const emptied = await call(s, "PATCH", `/customers/${made.body.id}`, { token, key: "c3", body: { email: "", phone: "" } });
    assert.deepEqual([emptied.body.email, emptied.body.phone], [null, null]);
    const listed = (await call(s, "GET", "/customers?include_inactive=false", { token })).body;
    assert.ok(listed.some((c: any) => c.id === made.body.id && c.notes === "Cash only"));
  }));

test("refuses bad fields with the cell rules' texts and changes nothing", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cases: Array<[string, string, object, number, string]> = [
      ["POST", "/customers", { name: "K" }, 422, "A customer's name needs at least 2 characters."],
      ["POST", "/customers", { phone: "0700" }, 422, "A customer needs a name."],
      ["POST", "/customers", { name: "Kato", email: "kato@traders" }, 422, '"kato@traders" is not an email address'],
      ["PATCH", "/customers/cus-kla-003", { notes: "new", tin: "1".repeat(21) }, 422, "TIN: at most 20 characters."],
      ["PATCH", "/customers/cus-kla-003", { name: "" }, 422, "A customer's name needs at least 2 characters."],
      ["PATCH", "/customers/cus-nbo-001", { name: "Elsewhere" }, 404, "Customer not found."],
    ];
    for (const [method, path, body, status, detail] of cases) {
      const r = await call(s, method, path, { token, body, key: `${method}${path}${JSON.stringify(body)}` });
      assert.equal(r.status, status, `${method} ${path} ${JSON.stringify(body)}`);
      assert.equal(r.body.detail, detail);
    }
    const pastor = (await call(s, "GET", "/customers?include_inactive=false", { token })).body.find((c: any) => c.id === "cus-kla-003");
    assert.deepEqual([pastor.name, pastor.notes], ["Pastor John", null]);
    assert.equal(s.state.customers.filter((c) => c.business_id === SHOP_ID).length, 4);
  }));
