import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// A Wednesday: last week's Monday is 2026-03-09.
const NOW = new Date("2026-03-18T09:00:00Z");
const seed = { seed: { now: () => NOW } };
const msg = (body: any) => (typeof body.detail === "string" ? body.detail : body.detail[0].msg);

test("timesheets: last week's hours from attendance, approved, reopened and turned down, for both businesses", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const week = (await call(s, "GET", "/hr/timesheets?week=2026-03-09", { token })).body;
    assert.deepEqual([week.week_start, week.week_end, week.currency], ["2026-03-09", "2026-03-15", "UGX"]);
    const sarah = week.rows.find((r: any) => r.employee_name === "Sarah Nakato");
    assert.equal(sarah.lines.length, 7);
    // Sunday is a day off and nobody is marked on it
    assert.deepEqual([sarah.lines[6].rest_day, sarah.lines[6].status], [true, null]);
    assert.ok(sarah.days_present >= 5 && sarah.regular_minutes > 0);
    assert.equal(week.totals.overtime_minutes, week.rows.reduce((n: number, r: any) => n + r.overtime_minutes, 0));
    assert.ok(week.rows.some((r: any) => r.overtime_amount_minor > 0), "somebody stayed on");

    const act = (id: string, action: string, note: string | null = null) => call(s, "POST", `/hr/timesheets/${id}/2026-03-09/${action}`, { token, body: { note } });
    const approved = await act(sarah.employee_id, "approve");
    assert.deepEqual([approved.status, approved.body.overtime_amount_minor], [200, sarah.overtime_amount_minor]);
    assert.deepEqual((await call(s, "GET", "/hr/timesheets?week=2026-03-09", { token })).body.rows.find((r: any) => r.employee_id === sarah.employee_id).saved, { status: "approved" });
    const twice = await act(sarah.employee_id, "approve");
    assert.deepEqual([twice.status, msg(twice.body)], [409, "That week is already approved. Reopen it first."]);
    assert.equal((await act(sarah.employee_id, "reopen")).status, 200);
    const noReason = await act(sarah.employee_id, "reject");
    assert.deepEqual([noReason.status, msg(noReason.body)], [422, "Give a reason for turning it down."]);
    assert.equal((await act(sarah.employee_id, "reject", "Overtime was not agreed")).body.status, "rejected");
    // a week nobody worked has nothing to approve
    const empty = await call(s, "POST", `/hr/timesheets/${sarah.employee_id}/2026-04-06/approve`, { token, body: { note: null } });
    assert.deepEqual([empty.status, msg(empty.body)], [409, "There are no hours to approve in that week."]);
    assert.equal((await call(s, "GET", "/hr/timesheets?week=9/3/2026", { token })).status, 422);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/timesheets?week=2026-03-09", { token })).body;
    assert.equal(cafe.currency, "KES");
    assert.ok(cafe.rows.some((r: any) => r.employee_name === "Wanjiku Kamau"));
  }, seed));

test("absence patterns score spells × spells × days; time rules are checked and saved", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const rows = (await call(s, "GET", "/hr/absence-patterns", { token })).body.rows;
    assert.ok(rows.length > 0);
    for (const r of rows) assert.equal(r.score, r.spells * r.spells * r.days);
    assert.deepEqual(rows.map((r: any) => r.score), [...rows.map((r: any) => r.score)].sort((a: number, b: number) => b - a));

    const got = (await call(s, "GET", "/hr/time-rules", { token })).body;
    assert.deepEqual([got.country_name, got.rules.weekly_hours, got.rules.overtime_basis], ["Uganda", 48, "day"]);
    const bad: Array<[object, string]> = [
      [{ hours_per_day: 0 }, "Normal hours a day should be a number from 1 to 24."],
      [{ overtime_basis: "month" }, "Overtime is counted by the day or by the week."],
      [{ selfie: "always" }, "A photo at clock-in is off, optional or required."],
    ];
    for (const [change, text] of bad) {
      const r = await call(s, "PUT", "/hr/time-rules", { token, body: { ...got.rules, ...change } });
      assert.deepEqual([r.status, msg(r.body)], [422, text]);
    }
    const saved = await call(s, "PUT", "/hr/time-rules", { token, body: { ...got.rules, overtime_basis: "week", overtime_rate: 1.75 } });
    assert.deepEqual([saved.body.rules.overtime_basis, saved.body.rules.overtime_rate], ["week", 1.75]);
  }, seed));

test("kiosks: the link's secret is shown once and never listed; switching off and PINs", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/hr/kiosks", { token })).body;
    assert.deepEqual([before.kiosks.map((k: any) => k.name), before.staff_with_pin], [["Main gate"], 0]);
    const made = await call(s, "POST", "/hr/kiosks", { token, body: { name: "Back door", require_photo: true } });
    assert.equal(made.status, 201);
    assert.match(made.body.path, /^\/kiosk\/[A-Za-z0-9_-]{20,}$/);
    const listed = JSON.stringify((await call(s, "GET", "/hr/kiosks", { token })).body);
    assert.ok(!listed.includes(made.body.path.slice(7)), "the secret is not listed");
    assert.ok(!JSON.stringify(s.state.time.kiosks).includes(made.body.path.slice(7)), "nor kept");
    assert.equal((await call(s, "POST", "/hr/kiosks", { token, body: { name: " ", require_photo: true } })).body.detail[0].msg, "Give the kiosk a name.");
    assert.equal((await call(s, "POST", `/hr/kiosks/${made.body.id}/revoke`, { token, body: {} })).status, 200);
    assert.equal((await call(s, "POST", `/hr/kiosks/${made.body.id}/revoke`, { token, body: {} })).status, 409);

    for (const pin of ["123", "1234567", "12a4"]) {
      assert.equal(msg((await call(s, "PUT", "/hr/employees/emp-kla-002/kiosk-pin", { token, body: { pin } })).body), "A PIN is 4 to 6 digits.");
    }
    assert.equal((await call(s, "PUT", "/hr/employees/emp-kla-002/kiosk-pin", { token, body: { pin: "4821" } })).status, 200);
    assert.ok(!JSON.stringify(s.state.time.pins).includes("4821"), "the PIN is kept only as a digest");
    assert.equal((await call(s, "GET", "/hr/kiosks", { token })).body.staff_with_pin, 1);
  }, seed));
