import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("the ledger reads the latest entries of the active business, reversed ones kept, newest first", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = (await call(s, "GET", "/transactions?limit=500", { token })).body as any[];
    const ids = list.map((t) => t.id);
    assert.ok(ids.includes("txn-kla-void") && list.find((t) => t.id === "txn-kla-void").is_nullified);
    assert.ok(!ids.includes("txn-kla-split") && ids.includes("txn-kla-split-1"));
    assert.ok(ids.includes("inv-kla-0002-pay-1"));
    assert.ok(list.every((t) => t.currency !== "UGX" || t.base_amount_minor === t.amount_minor));
    assert.ok(list.every((t) => typeof t.is_reconciled === "boolean" && t.business_id === undefined));
    const times = list.map((t) => t.occurred_at);
    assert.deepEqual(times, [...times].sort().reverse());
    assert.equal((await call(s, "GET", "/transactions?limit=3", { token })).body.length, 3);

    for (const bad of ["0", "501", "abc"]) {
      const r = await call(s, "GET", `/transactions?limit=${bad}`, { token });
      assert.equal(r.status, 422);
      assert.deepEqual(r.body.detail[0].loc, ["query", "limit"]);
    }

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/transactions?limit=500", { token })).body as any[];
    assert.ok(cafe.length > 5 && cafe.every((t) => t.id.startsWith("txn-nbo-") || !t.id.startsWith("txn-kla-")));
    assert.ok(cafe.every((t) => t.currency === "KES"));
  }));

test("a foreign entry carries its recorded base amount, or null without a rate", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const list = (await call(s, "GET", "/transactions?limit=500", { token })).body as any[];
      const usd = list.find((t) => t.id === "txn-kla-019");
      assert.equal(usd.currency, "USD");
      assert.equal(usd.base_amount_minor, Math.round((usd.amount_minor * 3700) / 100));
      s.state.transactions.find((t) => t.id === "txn-kla-019")!.base_amount_minor = null;
      const again = (await call(s, "GET", "/transactions?limit=500", { token })).body as any[];
      assert.equal(again.find((t) => t.id === "txn-kla-019").base_amount_minor, null);
    },
    { seed: { dollarAccount: true } },
  ));

test("classes: usage from the filed entries, trade suggestions, create and edit with refusals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const usage = (await call(s, "GET", "/businesses/current/classes/usage", { token })).body as any[];
    const shop = usage.find((c) => c.id === "cls-kla-shop");
    const tagged = s.state.transactions.filter((t) => t.class_id === "cls-kla-shop");
    assert.equal(shop.entries, tagged.length);
    assert.equal(shop.money_in_minor, tagged.filter((t) => t.type === "income").reduce((n, t) => n + t.amount_minor, 0));
    assert.equal(shop.money_out_minor, tagged.filter((t) => t.type === "expense").reduce((n, t) => n + t.amount_minor, 0));
    assert.equal(usage.find((c) => c.id === "cls-kla-market").entries, 0);
    assert.equal(usage.find((c) => c.id === "cls-kla-old").is_active, false);

    const names = (await call(s, "GET", "/businesses/current/classes/suggestions", { token })).body as string[];
    assert.ok(!names.includes("Main shop") && names.includes("Wholesale orders"));

    const made = await call(s, "POST", "/businesses/current/classes", { token, key: "c1", body: { name: "  Wholesale orders ", description: null } });
    assert.equal(made.status, 201);
    assert.equal(made.body.name, "Wholesale orders");
    assert.ok(!((await call(s, "GET", "/businesses/current/classes/suggestions", { token })).body as string[]).includes("Wholesale orders"));

    const dup = await call(s, "POST", "/businesses/current/classes", { token, key: "c2", body: { name: "wholesale ORDERS", description: null } });
    assert.deepEqual([dup.status, dup.body.detail], [409, "A class with that name already exists."]);
    const blank = await call(s, "POST", "/businesses/current/classes", { token, key: "c3", body: { name: "  ", description: null } });
    assert.deepEqual([blank.status, blank.body.detail], [422, "Give the class a name."]);
    const missing = await call(s, "POST", "/businesses/current/classes", { token, key: "c4", body: { description: "x" } });
    assert.equal(missing.status, 422);

    const id = made.body.id;
    const renamed = await call(s, "PATCH", `/businesses/current/classes/${id}`, { token, key: "c5", body: { name: "Wholesale", description: "Crates to kiosks" } });
    assert.deepEqual([renamed.body.name, renamed.body.description], ["Wholesale", "Crates to kiosks"]);
    const off = await call(s, "PATCH", `/businesses/current/classes/${id}`, { token, key: "c6", body: { is_active: false } });
    assert.equal(off.body.is_active, false);
    assert.equal(off.body.name, "Wholesale");
    assert.ok(!((await call(s, "GET", "/businesses/current/classes", { token })).body as any[]).some((c) => c.id === id));
    assert.ok(((await call(s, "GET", "/businesses/current/classes?include_inactive=true", { token })).body as any[]).some((c) => c.id === id));
    const clash = await call(s, "PATCH", `/businesses/current/classes/${id}`, { token, key: "c7", body: { name: "Main shop", description: null } });
    assert.equal(clash.status, 409);
    const gone = await call(s, "PATCH", "/businesses/current/classes/cls-nbo-dinein", { token, key: "c8", body: { is_active: false } });
    assert.deepEqual([gone.status, gone.body.detail], [404, "Class not found."]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafeNames = (await call(s, "GET", "/businesses/current/classes/suggestions", { token })).body as string[];
    assert.deepEqual(cafeNames, ["Takeaway", "Events"]);
  }));
