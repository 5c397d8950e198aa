import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

test("the locations overview, a new location's opening balance, the kind fixed once posted, and removal by plan", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ov = (await call(s, "GET", "/locations/overview", { token })).body;
    assert.equal(ov.currency, "UGX");
    assert.deepEqual(ov.locations.map((l: any) => l.type).sort(), ["bank", "cash", "mobile_money"]);
    const cash = ov.locations.find((l: any) => l.id === "loc-kla-cash");
    assert.ok(cash.health.transaction_count > 0);
    assert.equal(cash.balance_in_base_minor, cash.balance_minor);

    // an empty currency is the page's "USD"; nothing posted, so the kind and opening balance may change
    const made = await call(s, "POST", "/locations", { token, body: { label: "Card machine", type: "card", provider_name: null, currency: "USD", starting_balance_minor: 0 } });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.currency, made.body.balance_minor, made.body.balance_in_base_minor, made.body.health.status_label], ["USD", 0, null, "New"]);
    const id = made.body.id;
    assert.equal((await call(s, "PATCH", `/locations/${id}`, { token, body: { balance_minor: 2_500 } })).body.balance_minor, 2_500);
    assert.equal((await call(s, "PATCH", `/locations/${id}`, { token, body: { type: "bank" } })).body.type, "bank");
    assert.equal((await call(s, "PATCH", "/locations/loc-kla-cash", { token, body: { type: "bank" } })).status, 409);
    assert.equal((await call(s, "PATCH", "/locations/loc-kla-cash", { token, body: { balance_minor: 1 } })).status, 409);

    // money left and no other USD location: the plan offers the shop's rails and the move is refused across currencies
    const plan = (await call(s, "GET", `/locations/${id}/deletion-plan`, { token })).body;
    assert.deepEqual([plan.needs_transfer, plan.balance_minor, plan.outcome, plan.can_proceed], [true, 2_500, "archive", true]);
    assert.ok(plan.targets.every((t: any) => t.same_currency === false));
    const refused = await call(s, "POST", `/locations/${id}/remove`, { token, body: { transfer_to_location_id: plan.targets[0].id } });
    assert.equal(refused.status, 409);

    // an empty new location is deleted for good
    const spare = (await call(s, "POST", "/locations", { token, body: { label: "Spare float", type: "cash", currency: "UGX", starting_balance_minor: 0 } })).body;
    const sparePlan = (await call(s, "GET", `/locations/${spare.id}/deletion-plan`, { token })).body;
    assert.deepEqual([sparePlan.needs_transfer, sparePlan.outcome, sparePlan.history_count], [false, "delete", 0]);
    assert.equal((await call(s, "POST", `/locations/${spare.id}/remove`, { token, body: {} })).body.outcome, "delete");
    assert.equal(s.state.locations.some((l) => l.id === spare.id), false);

    // the mobile wallet's money goes to the bank, then it is archived and off the pickers
    const momo = s.state.locations.find((l) => l.id === "loc-kla-momo")!;
    const bank = s.state.locations.find((l) => l.id === "loc-kla-bank")!;
    const [held, banked] = [momo.balance_minor, bank.balance_minor];
    const moved = await call(s, "POST", "/locations/loc-kla-momo/remove", { token, body: { transfer_to_location_id: "loc-kla-bank" } });
    assert.equal(moved.body.outcome, "archive");
    assert.deepEqual([momo.balance_minor, bank.balance_minor, momo.is_active], [0, banked + held, false]);
    const business = (await call(s, "GET", "/businesses/current", { token })).body;
    assert.equal(business.money_locations.some((l: any) => l.id === "loc-kla-momo"), false);
  }));

test("categories: inactive ones listed on request, a chosen code, switching off and on", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/businesses/current/categories", { token, body: { name: "Rent & utilities", direction: "expense", code: "rent_utilities" } });
    assert.deepEqual([made.status, made.body.id, made.body.code], [201, "rent_utilities", "rent_utilities"]);
    assert.equal((await call(s, "POST", "/businesses/current/categories", { token, body: { name: "Other rent", direction: "expense", code: "rent_utilities" } })).status, 409);
    assert.equal((await call(s, "POST", "/businesses/current/categories", { token, body: { name: "Bad", direction: "expense", code: "Bad Code" } })).status, 422);
    assert.equal((await call(s, "PATCH", "/businesses/current/categories/rent_utilities", { token, body: { is_active: false } })).body.is_active, false);
    const active = (await call(s, "GET", "/businesses/current/categories", { token })).body as any[];
    const all = (await call(s, "GET", "/businesses/current/categories?include_inactive=true", { token })).body as any[];
    assert.equal(active.some((c) => c.code === "rent_utilities"), false);
    assert.equal(all.find((c) => c.code === "rent_utilities").is_active, false);
    assert.equal((await call(s, "PATCH", "/businesses/current/categories/nope", { token, body: { is_active: true } })).status, 404);
  }));
