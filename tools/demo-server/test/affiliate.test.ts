import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("the seeded partner's figures agree between summary, links, activity and referrals, in both businesses", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const me = (await call(s, "GET", "/affiliate/me", { token })).body;
    assert.equal(me.status, "approved");
    const summary = (await call(s, "GET", "/affiliate/summary", { token })).body;
    const lines = (await call(s, "GET", "/affiliate/commissions", { token })).body as any[];
    const sum = (st: string) => lines.filter((l) => l.status === st).reduce((t, l) => t + l.amount_usd_minor, 0);
    assert.equal(summary.payable_usd_minor, sum("payable"));
    assert.equal(summary.held_usd_minor, sum("accrued"));
    assert.equal(summary.paid_usd_minor, sum("paid"));
    assert.equal(summary.minimum_payout_usd_minor, 2000);
    assert.match(summary.next_payout_date, /^\d{4}-\d{2}-15$/);
    assert.ok(lines.some((l) => l.amount_usd_minor < 0 && l.kind !== "earned"));

    const links = (await call(s, "GET", "/affiliate/links", { token })).body as any[];
    assert.equal(links.reduce((t, l) => t + l.clicks, 0), summary.clicks);
    const referrals = (await call(s, "GET", "/affiliate/referrals", { token })).body as any[];
    assert.equal(referrals.length, summary.signups);
    // a business that has not paid is not named
    assert.ok(referrals.every((r) => (r.first_paid_at === null) === (r.business_name === null)));

    const week = (await call(s, "GET", "/affiliate/activity?days=7", { token })).body;
    assert.equal(week.series.length, 7);
    assert.equal(week.series.reduce((t: number, d: any) => t + d.clicks, 0), week.totals.clicks);
    assert.equal(week.by_link.reduce((t: number, l: any) => t + l.clicks, 0), week.totals.clicks);
    const bad = await call(s, "GET", "/affiliate/activity?days=14", { token });
    assert.equal(bad.status, 422);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/affiliate/summary", { token })).body, summary);
  }));

test("links: created with a trimmed name and a known destination, renamed and paused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/affiliate/links", { token, key: "l1", body: { label: "  Market flyer ", destination_path: "/pricing?plan=pro" } });
    assert.equal(made.status, 201);
    assert.equal(made.body.label, "Market flyer");
    assert.equal(made.body.is_active, true);
    assert.match(made.body.code, /^[A-Z]+\d{4}$/);
    const long = await call(s, "POST", "/affiliate/links", { token, key: "l2", body: { label: "x".repeat(81), destination_path: "/" } });
    assert.equal(long.status, 422);
    assert.equal(long.body.detail[0].msg, "A link name is at most 80 characters.");
    const nowhere = await call(s, "POST", "/affiliate/links", { token, key: "l3", body: { label: "A", destination_path: "/admin" } });
    assert.equal(nowhere.status, 422);

    const renamed = await call(s, "PATCH", `/affiliate/links/${made.body.id}`, { token, key: "l4", body: { label: "Stall flyer" } });
    assert.equal(renamed.body.label, "Stall flyer");
    const paused = await call(s, "PATCH", `/affiliate/links/${made.body.id}`, { token, key: "l5", body: { is_active: false } });
    assert.equal(paused.body.is_active, false);
    assert.equal((await call(s, "PATCH", "/affiliate/links/afl-none", { token, key: "l6", body: { is_active: true } })).status, 404);
  }));

test("payout: currency alone keeps the method; new details need a phone check; a TIN is kept", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/affiliate/payout", { token })).body;
    assert.equal(before.method, "mobile_money");
    s.state.affiliates[0]!.payout.verified = true;
    const currency = await call(s, "PUT", "/affiliate/payout", { token, key: "p1", body: { currency: "KES" } });
    assert.deepEqual(currency.body, { verified: true });
    const after = (await call(s, "GET", "/affiliate/payout", { token })).body;
    assert.deepEqual(after.details, before.details);
    assert.equal(after.currency, "KES");

    const bank = await call(s, "PUT", "/affiliate/payout", {
      token, key: "p2", body: { currency: "UGX", method: "bank", details: { bank_name: "Stanbic", account_name: "Amina Nakato", account_number: "9030012345678" }, tax_identifier: "1000123456" },
    });
    assert.deepEqual(bank.body, { verified: false });
    const stored = (await call(s, "GET", "/affiliate/payout", { token })).body;
    assert.equal(stored.method, "bank");
    assert.equal(stored.tax_identifier, "1000123456");
    assert.deepEqual(stored.blockers, ["verification"]);
    const wrong = await call(s, "PUT", "/affiliate/payout", { token, key: "p3", body: { currency: "EUR" } });
    assert.equal(wrong.status, 422);
  }));

test("apply: refused without the agreement; a new applicant is pending and sees only the payout", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    s.state.affiliates = [];
    assert.equal((await call(s, "GET", "/affiliate/me", { token })).body, null);
    const body = { display_name: "Amina", contact_email: "amina@example.com", contact_phone: null, country_code: "UG", promotion_plan: null, accepted_agreement: false };
    const refused = await call(s, "POST", "/affiliate/apply", { token, key: "a1", body });
    assert.equal(refused.status, 422);
    assert.equal(refused.body.detail, "Accept the referral partner agreement to apply.");
    const applied = await call(s, "POST", "/affiliate/apply", { token, key: "a2", body: { ...body, accepted_agreement: true } });
    assert.equal(applied.status, 201);
    assert.equal(applied.body.status, "pending");
    assert.equal((await call(s, "POST", "/affiliate/apply", { token, key: "a3", body: { ...body, accepted_agreement: true } })).status, 409);
    assert.equal((await call(s, "GET", "/affiliate/links", { token })).status, 403);
    assert.equal((await call(s, "GET", "/affiliate/payout", { token })).status, 200);
  }));
