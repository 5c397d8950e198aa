import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("the asset register: figures from what was posted, add, save, retire, post and delete, with the refusals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ws = (await call(s, "GET", "/assets/workspace", { token })).body;
    assert.equal(ws.currency, "UGX");
    assert.equal(ws.assets.length, 4);
    const freezer = ws.assets.find((a: any) => a.id === "ast-kla-001");
    // (2,400,000 − 200,000) / 60 a month, 13 months posted
    assert.equal(freezer.monthly_depreciation_minor, 36_667);
    assert.equal(freezer.accumulated_depreciation_minor, 13 * 36_667);
    assert.equal(freezer.net_book_value_minor, 2_400_000 - 13 * 36_667);
    const retired = ws.assets.find((a: any) => a.id === "ast-kla-004");
    assert.deepEqual([retired.is_active, retired.monthly_depreciation_minor], [false, 0]);
    assert.equal(ws.total_cost_minor, ws.assets.reduce((n: number, a: any) => n + a.acquisition_cost_minor, 0));
    assert.equal(ws.total_net_book_value_minor, ws.total_cost_minor - ws.total_accumulated_depreciation_minor);

    const body = { name: "Generator", category_label: "Machinery", acquisition_cost_minor: 3_600_000, salvage_value_minor: 0, useful_life_months: 36, depreciation_method: "straight_line", placed_in_service_at: "2026-12-01T00:00:00.000Z", notes: null };
    const made = await call(s, "POST", "/assets", { token, body });
    assert.equal(made.status, 201);
    assert.equal(made.body.monthly_depreciation_minor, 100_000);
    const id = made.body.id;

    const posted = await call(s, "POST", `/journals/assets/${id}/depreciation`, { token });
    assert.equal(posted.status, 201);
    assert.equal(posted.body.amount_minor, 100_000);
    const saved = await call(s, "PATCH", `/assets/${id}`, { token, body: { name: "Diesel generator", acquisition_cost_minor: 3_000_000 } });
    assert.deepEqual([saved.body.name, saved.body.category_label, saved.body.accumulated_depreciation_minor], ["Diesel generator", "Machinery", 100_000]);

    assert.equal((await call(s, "PATCH", `/assets/${id}`, { token, body: { is_active: false } })).body.is_active, false);
    assert.equal((await call(s, "POST", `/journals/assets/${id}/depreciation`, { token })).status, 409);
    // the shelving has two of its 36 months left to post
    const shelving = await call(s, "POST", "/journals/assets/ast-kla-003/depreciation", { token });
    assert.equal(shelving.status, 201);

    for (const [bad, field] of [[{ ...body, acquisition_cost_minor: 0 }, "acquisition_cost_minor"], [{ ...body, name: " " }, "name"], [{ ...body, depreciation_method: "magic" }, "depreciation_method"], [{ ...body, salvage_value_minor: 4_000_000 }, "salvage_value_minor"]] as const) {
      const r = await call(s, "POST", "/assets", { token, body: bad });
      assert.equal(r.status, 422, field);
      assert.deepEqual(r.body.detail[0].loc, ["body", field]);
    }

    assert.equal((await call(s, "DELETE", `/assets/${id}`, { token })).status, 204);
    assert.equal((await call(s, "PATCH", `/assets/${id}`, { token, body: { is_active: true } })).status, 404);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/assets/workspace", { token })).body;
    assert.equal(cafe.currency, "KES");
    assert.deepEqual(cafe.assets.map((a: any) => a.name).sort(), ["Espresso machine", "Till laptop"]);
  }));
