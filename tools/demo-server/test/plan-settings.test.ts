import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const toCafe = async (s: Parameters<typeof signIn>[0], token: string) => call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });

test("both businesses carry their rail, policy, assistant, parts and plan on the business record", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/businesses/current", { token })).body;
    assert.equal(shop.public_payment_rail.provider_name, "MTN Mobile Money Uganda");
    assert.equal(shop.approval_policy.owner_approval_threshold_minor, 500_000);
    assert.equal(shop.ai_settings.operating_mode, "assisted");
    assert.deepEqual(shop.modules, ["business"]);
    assert.equal(shop.subscription.package_name, "Growth");
    assert.equal((await call(s, "GET", "/subscription/payments", { token })).body.items.length, 3);
    assert.equal((await call(s, "GET", "/businesses/current/audit?limit=1", { token })).body.items.length, 1);

    await toCafe(s, token);
    const cafe = (await call(s, "GET", "/businesses/current", { token })).body;
    assert.equal(cafe.public_payment_rail, null);
    assert.equal(cafe.ai_settings, null);
    assert.deepEqual(cafe.modules, ["accounts", "inventory", "hr"]);
    assert.equal(cafe.subscription.is_in_trial, true);
    assert.deepEqual((await call(s, "GET", "/subscription/payments", { token })).body.items, []);
    assert.deepEqual((await call(s, "GET", "/businesses/current/audit?limit=12", { token })).body.items, []);
    assert.equal((await call(s, "GET", "/bills/settings", { token })).body.second_approval_threshold_minor, 1_000_000_000);
  }));

test("the payment rail: a type brings its first provider, emptied fields clear, and a link must be a web address", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const saved = await call(s, "PATCH", "/businesses/current/public-payment-rail", {
      token,
      body: { enabled: true, rail_type: "bank_transfer", bank_name: "Stanbic", account_number: "9030012345678", phone_number: null },
    });
    assert.equal(saved.status, 200);
    assert.deepEqual([saved.body.provider_code, saved.body.provider_name, saved.body.phone_number], ["stanbic_ug", "Stanbic Bank Uganda", null]);
    const bad = await call(s, "PATCH", "/businesses/current/public-payment-rail", { token, body: { rail_type: "hosted_checkout", action_url: "javascript:alert(1)" } });
    assert.equal(bad.status, 422);
    assert.equal(bad.body.detail[0].msg, "The checkout link must start with https:// or http://.");
    const wrongProvider = await call(s, "PATCH", "/businesses/current/public-payment-rail", { token, body: { rail_type: "mobile_money", provider_code: "paystack" } });
    assert.equal(wrongProvider.status, 422);
    assert.equal((await call(s, "GET", "/businesses/current/audit?limit=12", { token })).body.items[0].summary, "Invoice links show Stanbic Bank Uganda.");
  }));

test("approval presets, the policy and assistant writes, and the second approval the bills follow", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const presets = (await call(s, "GET", "/businesses/current/approval-policy/presets", { token })).body as any[];
    assert.deepEqual(presets.map((p) => p.key), ["owner_signs", "with_accountant", "straight_in"]);
    const chosen = presets[1];
    const policy = await call(s, "PATCH", "/businesses/current/approval-policy", { token, body: { ...chosen.settings, preset_key: chosen.key } });
    assert.equal(policy.body.accountant_review_enabled, true);
    assert.equal((await call(s, "PATCH", "/businesses/current/approval-policy", { token, body: { owner_approval_threshold_minor: -1 } })).status, 422);

    const ai = await call(s, "PATCH", "/businesses/current/ai-settings", { token, body: { enabled: false, daily_token_budget: 0, optimization_mode: "cost" } });
    assert.deepEqual([ai.body.operating_mode, ai.body.optimization_mode], ["off", "cost"]);
    assert.equal((await call(s, "PATCH", "/businesses/current/ai-settings", { token, body: { optimization_mode: "fast" } })).status, 422);

    assert.equal((await call(s, "PUT", "/bills/settings", { token, body: { second_approval_threshold_minor: "5,000" } })).status, 422);
    assert.equal((await call(s, "PUT", "/bills/settings", { token, body: { second_approval_threshold_minor: 0 } })).body.second_approval_threshold_minor, 0);
    const big = (key: string) => ({
      token, key,
      body: {
        supplier_name: "Mukwano Industries", issued_at: "2026-12-17T12:00:00Z", due_at: "2027-01-16T12:00:00Z", tax_inclusive: true,
        lines: [{ description: "Soap", qty: 1, unit_price_minor: 12_000_000, category_code: "stock", vat_rate_pct: 18 }],
      },
    });
    assert.equal((await call(s, "POST", "/bills", big("one"))).body.approval_status, "pending_owner");
    assert.equal((await call(s, "PUT", "/bills/settings", { token, body: { second_approval_threshold_minor: 8_000_000 } })).status, 200);
    assert.equal((await call(s, "POST", "/bills", big("two"))).body.approval_status, "pending_second");
  }));

test("the parts in use: all five or none are the whole product, unknown keys are refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const send = (modules: unknown) => call(s, "PATCH", "/businesses/modules", { token, body: { modules } });
    assert.deepEqual((await send(["accounts", "inventory", "ngo", "circles"])).body.modules, ["accounts", "inventory", "ngo", "circles"]);
    assert.deepEqual((await call(s, "GET", "/auth/me", { token })).body.active_business.modules, ["accounts", "inventory", "ngo", "circles"]);
    assert.deepEqual((await send(["accounts", "inventory", "hr", "ngo", "circles"])).body.modules, ["business"]);
    assert.deepEqual((await send([])).body.modules, ["business"]);
    const bad = await send(["pos"]);
    assert.equal(bad.status, 422);
    assert.equal(bad.body.detail[0].msg, "Choose from business, accounts, inventory, hr, ngo and circles.");
  }));
