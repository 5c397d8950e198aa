import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");

test("a leave request's thread starts empty, takes comments and answers with the whole thread", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const empty = await call(s, "GET", "/hr/leave/lv-kla-001/thread", { token });
    assert.deepEqual([empty.status, empty.body], [200, { comments: [] }]);

    const posted = await call(s, "POST", "/hr/leave/lv-kla-001/thread/comments", { token, body: { body: "  Who covers the till that week? ", comment_type: "standard" } });
    assert.equal(posted.status, 201);
    assert.deepEqual(posted.body.comments.map((c: any) => [c.body, c.comment_type, typeof c.author.display_name, c.created_at]), [["Who covers the till that week?", "standard", "string", "2026-03-10T09:00:00.000Z"]]);
    await call(s, "POST", "/hr/leave/lv-kla-001/thread/comments", { token, body: { body: "Moses does.", comment_type: "standard" } });
    const again = await call(s, "GET", "/hr/leave/lv-kla-001/thread", { token });
    assert.deepEqual(again.body.comments.map((c: any) => c.body), ["Who covers the till that week?", "Moses does."]);

    for (const [path, body, status, detail] of [
      ["/hr/leave/lv-kla-001/thread/comments", { body: "   ", comment_type: "standard" }, 422, "Write a comment first."],
      ["/hr/leave/lv-kla-001/thread/comments", { body: "Noted", comment_type: "decision" }, 422, "Only standard comments can be added here."],
      ["/hr/leave/lv-kla-001/thread/comments", { body: "x".repeat(2001) }, 422, "A comment can be at most 2000 characters."],
      ["/hr/leave/lv-nope/thread/comments", { body: "Hello" }, 404, "Leave request not found."],
      // the cafe's request is not the shop's
      ["/hr/leave/lv-nbo-001/thread/comments", { body: "Hello" }, 404, "Leave request not found."],
    ] as const) {
      const r = await call(s, "POST", path, { token, body });
      assert.deepEqual([r.status, r.body.detail], [status, detail], path);
    }
    assert.equal((await call(s, "GET", "/hr/leave/lv-nbo-001/thread", { token })).status, 404);
    assert.equal((await call(s, "GET", "/hr/leave/lv-kla-001/thread")).status, 401);
  }, { seed: { now: FIXED } }));

test("the self-service view shows the person's job, leave left and records", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const r = await call(s, "GET", "/hr/employees/emp-kla-001/self-service", { token });
    assert.equal(r.status, 200);
    assert.deepEqual(r.body.employee, { id: "emp-kla-001", full_name: "Sarah Nakato", role_title: r.body.employee.role_title, department_name: "Shop floor" });
    assert.deepEqual(r.body.leave_balances.map((b: any) => [b.leave_type, b.annual_days]), [["annual", 21], ["sick", 30]]);
    assert.deepEqual(r.body.benefit_enrollments.map((b: any) => b.benefit_plan_name), ["Medical cover"]);
    assert.ok(Array.isArray(r.body.performance_reviews) && Array.isArray(r.body.documents) && Array.isArray(r.body.checklist_items));
    assert.deepEqual([(await call(s, "GET", "/hr/employees/emp-nope/self-service", { token })).status], [404]);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.equal((await call(s, "GET", "/hr/employees/emp-kla-001/self-service", { token })).status, 404);
  }, { seed: { now: FIXED } }));

test("the workspace counts shifts, people and waiting leave per location", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const rows = (await call(s, "GET", "/hr/workspace", { token })).body.location_performance;
    assert.ok(rows.length > 0);
    for (const r of rows) assert.ok(r.scheduled_shift_count >= r.assigned_employee_count && r.assigned_employee_count > 0, r.location_label);
    const counts = rows.map((r: any) => r.scheduled_shift_count);
    assert.deepEqual(counts, [...counts].sort((a: number, b: number) => b - a));
  }, { seed: { now: FIXED } }));

test("location coverage leaves out cancelled and unplaced shifts and counts waiting leave of the people there", async () => {
  const { locationPerformance } = await import("../src/state/hr-console.js");
  const shift = (employee_id: string, location_label: string | null, status = "scheduled") => ({ employee_id, location_label, status });
  const rows = locationPerformance(
    [shift("a", "Kampala Road"), shift("a", "Kampala Road"), shift("b", "Kampala Road"), shift("c", "Ntinda"), shift("d", "Ntinda", "cancelled"), shift("e", null)],
    [{ employee_id: "a", status: "pending" }, { employee_id: "c", status: "approved" }, { employee_id: "d", status: "pending_owner" }, { employee_id: "b", status: "pending_manager" }],
  );
  assert.deepEqual(rows, [
    { location_label: "Kampala Road", scheduled_shift_count: 3, assigned_employee_count: 2, pending_leave_request_count: 2 },
    { location_label: "Ntinda", scheduled_shift_count: 1, assigned_employee_count: 1, pending_leave_request_count: 0 },
  ]);
});

test("the workspace lists the business's benefit plans and enrolments and counts the active ones", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const w = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.deepEqual(w.benefit_plans.slice(0, 2).map((p: any) => [p.name, p.employer_contribution_minor, p.currency]), [["Medical cover", 85_000, "UGX"], ["Transport allowance", 60_000, "UGX"]]);
    assert.deepEqual(w.benefit_enrollments.map((e: any) => [e.employee_name, e.benefit_plan_name, e.status]), [["Sarah Nakato", "Medical cover", "active"], ["Moses Okello", "Transport allowance", "active"]]);
    assert.equal(w.summary.active_benefit_enrollment_count, 2);
    assert.ok(w.benefit_plans.every((p: any) => !("business_id" in p)));
  }, { seed: { now: FIXED } }));
