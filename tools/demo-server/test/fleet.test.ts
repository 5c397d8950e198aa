import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("the fleet report counts each till and person over the period, points at many returns and sums the close variance", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const month = (await call(s, "GET", "/pos/fleet?days=30", { token })).body;
    assert.equal(month.currency, "UGX");
    assert.deepEqual(month.tills.map((t: any) => t.label), ["Cash drawer", "MTN Mobile Money"]);
    assert.deepEqual(month.cashiers.map((c: any) => c.operator_name).sort(), ["Brian Wasswa", "Ruth Namubiru", "Sarah Nakato"]);
    assert.equal(month.totals.sales_count, month.tills.reduce((n: number, t: any) => n + t.sales_count, 0));
    assert.equal(month.totals.revenue_minor, month.cashiers.reduce((n: number, c: any) => n + c.revenue_minor, 0));
    assert.deepEqual([month.totals.tills, month.totals.cashiers], [2, 3]);
    assert.deepEqual(month.anomalies.map((a: any) => [a.user_id, a.kind]), [["emp-kla-006", "many_returns"]]);
    assert.equal(month.cash_variance.length, 1);
    assert.ok(month.cash_variance[0].variance_minor < 0);

    const week = (await call(s, "GET", "/pos/fleet?days=7", { token })).body;
    assert.ok(week.totals.sales_count < month.totals.sales_count);

    // A sale from the till joins its cashier's figures.
    const sale = {
      client_ref: "dsk-fleet", customer_id: null, customer_name: null, lines: [{ product_id: "kla-016", qty: 1 }],
      money_location_id: "loc-kla-cash", occurred_at: s.state.now().toISOString(),
    };
    assert.equal((await call(s, "POST", "/pos/sales", { token, key: "dsk-fleet", body: sale })).status, 201);
    const after = (await call(s, "GET", "/pos/fleet?days=7", { token })).body;
    assert.equal(after.totals.sales_count, week.totals.sales_count + 1);
    assert.ok(after.cashiers.some((c: any) => c.operator_name === "Amina Nakato" && c.sales_count === 1));

    for (const bad of ["0", "x", "1.5", "400"]) {
      assert.equal((await call(s, "GET", `/pos/fleet?days=${bad}`, { token })).status, 422, bad);
    }

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/pos/fleet?days=90", { token })).body;
    assert.equal(cafe.currency, "KES");
    assert.deepEqual(cafe.anomalies, []);
    assert.deepEqual(cafe.tills.map((t: any) => t.label).sort(), ["Cash drawer", "M-Pesa till"]);
  }));
