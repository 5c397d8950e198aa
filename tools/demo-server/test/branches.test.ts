import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("the shop runs two open branches and a closed one; the café is a single place", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/branches", { token })).body;
    assert.equal(shop.is_multi_branch, true);
    assert.equal(shop.default_branch_id, "brn-kla-main");
    assert.deepEqual(
      shop.items.map((b: any) => [b.name, b.code, b.is_primary, b.is_active, b.stock_location_count, b.staff_count]),
      [["Kireka shop", "KRK", true, true, 2, 6], ["Ntinda shop", "NTD", false, true, 0, 1], ["Bweyogerere kiosk", "BWY", false, false, 0, 0]],
    );
    const members = (await call(s, "GET", "/branches/brn-kla-ntinda/members", { token })).body;
    assert.deepEqual(members, [{ user_id: "emp-kla-006", display_name: "Brian Wasswa", role: "Shop assistant" }]);
    const stats = (await call(s, "GET", "/branches/stats?days=30", { token })).body;
    assert.deepEqual(stats.map((r: any) => [r.branch_id, r.currency]), [["brn-kla-main", "UGX"], ["brn-kla-ntinda", "UGX"]]);
    // Ntinda holds what arrived on the first transfer: 23 sodas and 12 waters
    assert.equal(stats[1].stock_units, 35);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/branches", { token })).body;
    assert.deepEqual([cafe.is_multi_branch, cafe.items.map((b: any) => b.name)], [false, ["Kilimani café"]]);
  }));

test("a sale at a branch's till counts in that branch's figures", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const figures = async () => (await call(s, "GET", "/branches/stats?days=30", { token })).body.map((r: any) => [r.revenue_minor, r.transaction_count]);
    const before = await figures();
    // the seeded entries are at the main branch's accounts or unattached ones, which count there too
    assert.ok(before[0][0] > 0);
    assert.deepEqual(before[1], [0, 0]);
    const moved = await call(s, "PATCH", "/branches/locations/loc-kla-bank", { token, key: "a1", body: { branch_id: "brn-kla-ntinda" } });
    assert.equal(moved.body.branch_id, "brn-kla-ntinda");
    const bankOnly = await figures();
    s.state.sales.push({
      transaction_id: "t1", business_id: s.state.businesses[0]!.id, receipt_number: "R1", client_ref: null, occurred_at: s.state.now().toISOString(),
      currency: "UGX", customer_id: null, customer_name: null, money_location_id: "loc-kla-bank", on_account: false, payments: [], lines: [],
      total_minor: 12_000, rounding_minor: 0, shift_id: null, operator: "x", fiscal: null, returned_at: null, return_reason: null,
    });
    const after = await figures();
    assert.deepEqual(after[1], [bankOnly[1][0] + 12_000, bankOnly[1][1] + 1]);
    assert.deepEqual(after[0], bankOnly[0]);
    assert.deepEqual([after[0][0] + after[1][0], after[0][1] + after[1][1]], [before[0][0] + 12_000, before[0][1] + 1]);
    const overview = (await call(s, "GET", "/locations/overview", { token })).body;
    assert.deepEqual(overview.locations.find((l: any) => l.id === "loc-kla-bank").branch_name, "Ntinda shop");
    const closed = await call(s, "PATCH", "/branches/locations/loc-kla-bank", { token, key: "a2", body: { branch_id: "brn-kla-bweyo" } });
    assert.deepEqual([closed.status, closed.body.detail], [422, "Bweyogerere kiosk is closed."]);
  }));

test("opening, suggesting a code, making main and closing", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    assert.equal((await call(s, "GET", `/branches/suggest-code?name=${encodeURIComponent("Ntinda Shop")}`, { token })).body.code, "NTD2");
    assert.equal((await call(s, "GET", `/branches/suggest-code?name=${encodeURIComponent("Mukono market")}`, { token })).body.code, "MKN");
    const made = await call(s, "POST", "/branches", { token, key: "b1", body: { name: "Mukono market", code: null, phone: null, address: null } });
    assert.deepEqual([made.status, made.body.code, made.body.is_primary], [201, "MKN", false]);
    const twin = await call(s, "POST", "/branches", { token, key: "b2", body: { name: "Jinja", code: "krk", phone: null, address: null } });
    assert.deepEqual([twin.status, twin.body.detail], [422, "The short code KRK is already used by Kireka shop."]);
    const unnamed = await call(s, "POST", "/branches", { token, key: "b3", body: { name: " ", code: null, phone: null, address: null } });
    assert.equal(unnamed.body.detail, "Give the branch a name.");
    const mainClose = await call(s, "POST", "/branches/brn-kla-main/close", { token, key: "b4", body: {} });
    assert.deepEqual([mainClose.status, mainClose.body.detail], [422, "The main branch cannot be closed. Make another branch the main one first."]);

    await call(s, "POST", "/branches/brn-kla-ntinda/make-primary", { token, key: "b5", body: {} });
    const list = (await call(s, "GET", "/branches", { token })).body;
    assert.equal(list.default_branch_id, "brn-kla-ntinda");
    // stock stays where it was when the main branch changes
    const stats = (await call(s, "GET", "/branches/stats?days=30", { token })).body;
    assert.equal(stats.find((r: any) => r.branch_id === "brn-kla-ntinda").stock_units, 35);
    const closed = await call(s, "POST", "/branches/brn-kla-main/close", { token, key: "b6", body: {} });
    assert.equal(closed.body.is_active, false);
    // whoever worked there is back with the whole business
    assert.equal((await call(s, "GET", "/branches/brn-kla-main/members", { token })).body.length, 0);
  }));
