import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");
const SELF = [
  { module_key: "hr_self_service", permissions: ["view"], constraints: { scope: "self" } },
  { module_key: "payroll_self_service", permissions: ["view"], constraints: { scope: "self" } },
];

test("the access register lists each business's profiles, and the console grants, changes and revokes access", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/access", { token })).body.items;
    assert.deepEqual(shop.map((p: any) => [p.employee_name, p.status, p.dashboard_type, p.grants.length]), [["Sarah Nakato", "active", "hybrid", 3]]);

    const granted = await call(s, "POST", "/hr/employees/emp-kla-002/access", { token, body: { invite_email: "ruth@example.com", invite_phone: null, dashboard_type: "employee", grants: SELF } });
    assert.deepEqual([granted.status, granted.body.status, granted.body.invite_email], [201, "invited", "ruth@example.com"]);
    const changed = await call(s, "POST", "/hr/employees/emp-kla-002/access", {
      token,
      body: { invite_email: "ruth@example.com", invite_phone: null, dashboard_type: "hybrid", grants: [...SELF, { module_key: "inventory", permissions: ["view", "update"] }] },
    });
    assert.deepEqual([changed.status, changed.body.dashboard_type, changed.body.grants.map((g: any) => g.module_key)], [200, "hybrid", ["hr_self_service", "payroll_self_service", "inventory"]]);
    const bad = await call(s, "POST", "/hr/employees/emp-kla-002/access", { token, body: { invite_email: "", invite_phone: null, dashboard_type: "employee", grants: SELF } });
    assert.deepEqual([bad.status, bad.body.detail[0].msg], [422, "A phone or an email is needed."]);
    // the staff file's plain invite still refuses a second one
    const again = await call(s, "POST", "/hr/employees/emp-kla-002/access", { token, body: { invite_email: "ruth@example.com" } });
    assert.deepEqual([again.status, again.body.detail], [409, "They already have access."]);

    assert.equal((await call(s, "POST", "/hr/employees/emp-kla-001/access/revoke", { token })).status, 200);
    const after = (await call(s, "GET", "/hr/access", { token })).body.items;
    assert.deepEqual(after.map((p: any) => [p.employee_name, p.status]), [["Sarah Nakato", "revoked"], ["Moses Okello", "invited"]]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/access", { token })).body.items;
    assert.deepEqual(cafe.map((p: any) => [p.status, p.dashboard_type]), [["invited", "employee"]]);
  }, { seed: { now: FIXED } }));

test("the code prefix, leave policies and starting an exit show in the workspace", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(before.settings.employee_code_prefix, "KD");
    const saved = await call(s, "PUT", "/hr/settings", { token, body: { employee_code_prefix: "kla" } });
    assert.deepEqual([saved.status, saved.body.employee_code_prefix], [200, "KLA"]);
    assert.match(saved.body.next_employee_code_preview, /^KLA\d{3}$/);
    const refused = await call(s, "PUT", "/hr/settings", { token, body: { employee_code_prefix: "" } });
    assert.deepEqual([refused.status, refused.body.detail[0].msg], [422, "Use 1 to 8 letters, digits or dashes."]);

    const policy = await call(s, "PUT", "/hr/leave-policies/annual", {
      token,
      body: { leave_type: "annual", annual_days: 24, carryover_days: 5, requires_approval: true, approval_flow: "manager_then_owner", is_active: true, notes: null },
    });
    assert.equal(policy.status, 200);
    const badDays = await call(s, "PUT", "/hr/leave-policies/annual", { token, body: { annual_days: "24", carryover_days: 0 } });
    assert.deepEqual([badDays.status, badDays.body.detail[0].msg], [422, "Days a year should be a number from 0 to 366."]);

    const start = await call(s, "POST", "/hr/employees/emp-kla-002/offboarding/start", { token, body: { note: "Started from HR workspace" } });
    assert.deepEqual([start.status, start.body.employment_status], [200, "offboarding"]);
    const twice = await call(s, "POST", "/hr/employees/emp-kla-002/offboarding/start", { token, body: { note: "Started from HR workspace" } });
    assert.deepEqual([twice.status, twice.body.detail], [409, "They are already leaving."]);

    const after = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(after.settings.employee_code_prefix, "KLA");
    const annual = after.leave_policies.find((p: any) => p.leave_type === "annual");
    assert.deepEqual([annual.annual_days, annual.carryover_days, annual.approval_flow], [24, 5, "manager_then_owner"]);
    assert.equal(after.employees.find((e: any) => e.id === "emp-kla-002").employment_status, "offboarding");
    assert.equal(after.summary.offboarding_employee_count, before.summary.offboarding_employee_count + 1);

    // the console's shift times carry a Z; the shift lands on the roster
    const shift = await call(s, "POST", "/hr/shift-schedules", {
      token,
      body: { employee_id: "emp-kla-003", department_id: null, shift_date: "2026-03-10T00:00:00Z", start_at: "2026-03-10T08:00:00Z", end_at: "2026-03-10T17:00:00Z", shift_label: "Day shift", location_label: "Head office", status: "scheduled", note: null },
    });
    assert.deepEqual([shift.status, shift.body.start_at], [201, "2026-03-10T08:00:00"]);
    const withShift = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.ok(withShift.shift_schedules.some((x: any) => x.id === shift.body.id && x.employee_name));
    assert.equal(withShift.summary.scheduled_shift_count, before.summary.scheduled_shift_count + 1);
  }, { seed: { now: FIXED } }));
