import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");

test("a candidate's hiring: the CV read, an interview booked and done, a scorecard, the checks and an offer", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const start = (await call(s, "GET", "/hr/candidates/cand-kla-001/hiring", { token })).body;
    assert.deepEqual([start.screen, start.checks.map((c: any) => c.status), start.candidate.opening_title], [null, ["to_do", "to_do", "to_do"], "Shop assistant"]);
    const read = (await call(s, "POST", "/hr/candidates/cand-kla-001/screen", { token, body: {} })).body;
    assert.equal(read.screen.method, "words");
    assert.ok(read.screen.score >= 0 && read.screen.score <= 100);
    assert.equal((await call(s, "POST", "/hr/candidates/cand-kla-002/screen", { token, body: {} })).body.detail, "There is no CV to read.");

    const booked = await call(s, "POST", "/hr/candidates/cand-kla-001/interviews", { token, body: { scheduled_at: "2026-03-12T10:00:00.000Z", mode: "in_person", location: "The shop" } });
    assert.equal(booked.status, 201);
    assert.ok(booked.body.whatsapp_url.startsWith("https://wa.me/256772118340?text="));
    const ics = await call(s, "GET", `/hr/interviews/${booked.body.id}/ics`, { token });
    assert.ok(ics.text.includes("DTSTART:20260312T100000Z"));
    assert.equal((await call(s, "PATCH", `/hr/interviews/${booked.body.id}`, { token, body: { status: "done" } })).body.status, "done");

    const card = await call(s, "POST", "/hr/candidates/cand-kla-001/scorecards", { token, body: { interview_id: booked.body.id, ratings: { skills: 4, attitude: 5 }, recommendation: "yes", notes: "Good with people" } });
    assert.deepEqual([card.body.decision.cards, card.body.decision.lean, card.body.decision.averages], [1, "yes", { skills: 4, attitude: 5 }]);
    const bad = await call(s, "POST", "/hr/candidates/cand-kla-001/scorecards", { token, body: { ratings: { skills: 6 }, recommendation: "yes" } });
    assert.deepEqual([bad.status, bad.body.detail], [422, "Ratings go from 1 to 5."]);

    const checks = await call(s, "PUT", "/hr/candidates/cand-kla-001/checks", { token, body: { checks: [{ key: "references", status: "passed" }, { key: "id", status: "to_do" }, { key: "certificates", status: "not_needed" }] } });
    assert.deepEqual(checks.body.checks.map((c: any) => c.status), ["passed", "to_do", "not_needed"]);

    const offer = await call(s, "POST", "/hr/candidates/cand-kla-001/offers", { token, body: { title: "Shop assistant", pay_minor: 400000, currency: "UGX", start_on: "2026-04-01", contract_type: "permanent", end_on: null, probation_months: 3, notice_days: 30, expires_on: null, extra: null } });
    assert.equal(offer.status, 201);
    const made = offer.body.offers[0];
    assert.deepEqual([made.status, made.pay_minor], ["draft", 400000]);
    const twice = await call(s, "POST", "/hr/candidates/cand-kla-001/offers", { token, body: { title: "Shop assistant", pay_minor: 400000, currency: "UGX", start_on: "2026-04-01" } });
    assert.deepEqual([twice.status, twice.body.detail], [409, "There is already an offer out."]);
    const sent = await call(s, "POST", `/hr/offers/${made.id}/send`, { token, body: {} });
    assert.equal(sent.body.status, "sent");
    assert.equal((await call(s, "POST", `/hr/offers/${made.id}/withdraw`, { token, body: {} })).body.status, "withdrawn");
  }, { seed: { now: FIXED } }));
