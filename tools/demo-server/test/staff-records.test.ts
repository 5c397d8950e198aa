import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-03-18T09:00:00Z");

test("licences and conduct records are listed across each business's staff, with the expiry summary and the open count", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const licences = (await call(s, "GET", "/hr/credentials", { token })).body;
      assert.deepEqual(licences.credentials.map((c: any) => [c.employee_name, c.days_left, c.state]), [["Moses Okello", 5, "expiring"], ["Sarah Nakato", 200, "valid"]]);
      assert.deepEqual(licences.summary, { expired: 0, within_7: 1, within_30: 1, within_60: 1 });
      assert.equal(licences.types[0].label, "Security guard licence");

      const sites = (await call(s, "GET", "/hr/sites", { token })).body.sites;
      const made = await call(s, "POST", "/hr/cases", { token, body: { kind: "incident", title: "Gate left open", employee_id: null, site_id: sites[1].id, occurred_on: "2026-03-17T12:00:00Z", details: null } });
      assert.equal(made.status, 201);
      const open = (await call(s, "GET", "/hr/cases?status=open", { token })).body;
      assert.equal(open.open_count, 2);
      assert.deepEqual(open.cases.map((c: any) => [c.kind_label, c.employee_name, c.site_name]), [["Incident", null, "Nakasero warehouse"], ["Verbal warning", "Moses Okello", null]]);
      assert.equal((await call(s, "GET", "/hr/cases?status=closed", { token })).body.cases.length, 0);
      assert.equal((await call(s, "GET", "/hr/cases?status=shut", { token })).status, 422);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/hr/credentials", { token })).body;
      assert.deepEqual([cafe.credentials.length, cafe.summary.expired], [1, 1]);
      assert.deepEqual((await call(s, "GET", "/hr/cases", { token })).body.cases.map((c: any) => c.status), ["closed"]);
      assert.deepEqual((await call(s, "GET", "/hr/sites", { token })).body.sites.map((x: any) => x.name), ["Westlands café"]);
    },
    { seed: { now: () => NOW } },
  ));

test("your own copy of a built-in letter replaces it until you delete it", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = async () => (await call(s, "GET", "/hr/letter-templates", { token })).body.templates.map((t: any) => [t.ref, t.source]);
    const before = await list();
    assert.ok(before.some(([ref]: string[]) => ref === "builtin:warning"));
    const body = { kind: "warning", title: "Our warning", body: "Dear {{first_name}},\n\n{{warning_reason}}", requires_signature: true, builtin_key: "warning" };
    const made = await call(s, "POST", "/hr/letter-templates", { token, body });
    assert.equal(made.status, 201);
    assert.equal((await call(s, "POST", "/hr/letter-templates", { token, body })).status, 409);
    const mine = await list();
    assert.deepEqual(mine[0], [made.body.ref, "yours"]);
    assert.ok(!mine.some(([ref]: string[]) => ref === "builtin:warning"));
    assert.equal((await call(s, "PATCH", `/hr/letter-templates/${made.body.ref}`, { token, body: { ...body, title: "Final warning letter" } })).body.title, "Final warning letter");
    assert.equal((await call(s, "PATCH", "/hr/letter-templates/builtin%3Awarning", { token, body })).status, 404);
    assert.equal((await call(s, "DELETE", `/hr/letter-templates/${made.body.ref}`, { token })).status, 204);
    assert.deepEqual(await list(), before);
    assert.equal((await call(s, "POST", "/hr/letter-templates", { token, body: { ...body, title: " " } })).status, 422);
  }));

test("benefit plans count who is on them and what each side pays a month", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const get = async () => (await call(s, "GET", "/hr/benefits", { token })).body;
    const first = await get();
    assert.deepEqual([first.summary.plan_count, first.summary.enrolled_count], [2, 2]);
    assert.deepEqual(first.summary.employer_monthly_minor, [{ currency: "UGX", amount_minor: 145_000 }]);
    const plan = (await call(s, "POST", "/hr/benefit-plans", { token, body: { name: "Pension top-up", benefit_type: "pension", provider_name: null, currency: "UGX", employer_contribution_minor: 20_000, employee_contribution_minor: 10_000 } })).body;
    assert.equal((await call(s, "POST", "/hr/benefit-plans", { token, body: { name: "X", benefit_type: "pension" } })).status, 422);
    const on = await call(s, "POST", "/hr/benefit-enrollments", { token, body: { employee_id: "emp-kla-003", benefit_plan_id: plan.id, started_on: "2026-03-18T09:00:00Z" } });
    assert.equal(on.status, 201);
    assert.equal((await call(s, "POST", "/hr/benefit-enrollments", { token, body: { employee_id: "emp-kla-003", benefit_plan_id: plan.id } })).status, 409);
    const after = await get();
    assert.deepEqual(after.summary.employee_monthly_minor, [{ currency: "UGX", amount_minor: 25_000 }]);
    assert.equal(after.summary.enrolled_count, 3);
    assert.equal((await call(s, "PATCH", `/hr/benefit-enrollments/${on.body.id}`, { token, body: { status: "ended", ended_on: "2026-03-19T09:00:00Z" } })).body.status, "ended");
    assert.equal((await get()).summary.enrolled_count, 2);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = await get();
    assert.deepEqual(cafe.plans.map((p: any) => [p.name, p.currency]), [["Staff lunch", "KES"]]);
    assert.equal((await call(s, "PATCH", `/hr/benefit-enrollments/${on.body.id}`, { token, body: { status: "ended" } })).status, 404);
  }));
