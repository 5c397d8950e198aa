import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// A Wednesday: the week's Monday is 2026-03-16.
const NOW = new Date("2026-03-18T09:00:00Z");

test("attendance: a cell is marked, re-marked and cleared, and Today counts who is in from the same records", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const grid = (await call(s, "GET", "/hr/attendance?from_date=2026-03-05T00:00:00Z", { token })).body;
      assert.ok(grid.records.every((r: any) => r.attendance_date.slice(0, 10) >= "2026-03-05"));
      assert.deepEqual(grid.corrections.map((c: any) => [c.employee_name, c.requested_status]), [["Moses Okello", "present"]]);
      assert.equal(grid.summary.waiting_count, 1);
      assert.ok(grid.employees.some((e: any) => e.employee_name === "Sarah Nakato"));
      assert.ok(!grid.employees.some((e: any) => e.employee_name === "Kato Kizza"), "nobody who has left");
      const inBefore = (await call(s, "GET", "/hr/overview", { token })).body.summary.present_count;

      const body = { employee_id: "emp-kla-004", attendance_date: "2026-03-18T08:00:00", status: "present", note: null };
      const made = await call(s, "POST", "/hr/attendance-records", { token, body });
      assert.equal(made.status, 201);
      assert.equal(made.body.attendance_date, "2026-03-18T00:00:00");
      // Peter is on sick leave today, so Today does not count him in
      assert.equal((await call(s, "GET", "/hr/overview", { token })).body.summary.present_count, inBefore);
      const again = await call(s, "POST", "/hr/attendance-records", { token, body: { ...body, status: "absent" } });
      assert.deepEqual([again.status, again.body.id, again.body.status], [200, made.body.id, "absent"]);
      // "Log attendance" offers Remote
      const remote = await call(s, "POST", "/hr/attendance-records", { token, body: { ...body, status: "remote" } });
      assert.deepEqual([remote.status, remote.body.status], [200, "remote"]);
      assert.equal((await call(s, "DELETE", `/hr/attendance-records/${made.body.id}`, { token })).status, 204);
      assert.equal((await call(s, "DELETE", `/hr/attendance-records/${made.body.id}`, { token })).status, 404);

      const moses = grid.records.find((r: any) => r.employee_id === "emp-kla-001" && r.attendance_date.startsWith("2026-03-18"));
      assert.equal(moses.status, "present");
      await call(s, "DELETE", `/hr/attendance-records/${moses.id}`, { token });
      assert.equal((await call(s, "GET", "/hr/overview", { token })).body.summary.present_count, inBefore - 1);

      const photo = grid.records.find((r: any) => r.has_check_in_photo);
      const got = await call(s, "GET", `/hr/attendance-records/${photo.id}/photo?which=in`, { token });
      assert.deepEqual([got.status, got.headers.get("content-type")], [200, "image/png"]);

      const bad = [
        [{ ...body, status: "sleeping" }, 422, "Status should be present, remote, absent, late, half_day or leave."],
        [{ ...body, attendance_date: "18/03/2026" }, 422, "Give a date as YYYY-MM-DD."],
        [{ ...body, employee_id: "emp-nbo-001" }, 404, "Employee not found."],
      ] as const;
      for (const [b, status, msg] of bad) {
        const r = await call(s, "POST", "/hr/attendance-records", { token, body: b });
        assert.equal(r.status, status);
        assert.equal(typeof r.body.detail === "string" ? r.body.detail : r.body.detail[0].msg, msg);
      }
      assert.equal((await call(s, "GET", "/hr/attendance", { token })).status, 422);
    },
    { seed: { now: () => NOW } },
  ));

test("roster: the week around the client's Monday, a shift added and moved, the leave and swap beside it, for both businesses", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      // the Monday's local midnight in UTC+3
      const week = (await call(s, "GET", "/hr/roster?week_start=2026-03-15T21:00:00.000Z", { token })).body;
      assert.ok(week.shifts.some((x: any) => x.shift_date === "2026-03-16T08:00:00"));
      assert.ok(week.shifts.every((x: any) => x.shift_date >= "2026-03-14" && x.shift_date < "2026-03-24"));
      assert.deepEqual(week.away.map((a: any) => [a.employee_id, a.start_on, a.end_on]), [["emp-kla-004", "2026-03-17T00:00:00", "2026-03-19T23:59:59"]]);
      assert.deepEqual(week.swaps.map((w: any) => [w.employee_name, w.target_employee_name, w.shift_label]), [["Brian Wasswa", "Moses Okello", "Morning"]]);
      assert.ok(week.employees.some((e: any) => e.employee_name === "Joan Atim" && e.role_title));

      const body = { employee_id: "emp-kla-005", shift_date: "2026-03-22T06:00:00", start_at: "2026-03-22T06:00:00", end_at: "2026-03-22T14:00:00", shift_label: "Stocktake", location_label: null, status: "scheduled", note: null };
      const made = await call(s, "POST", "/hr/shift-schedules", { token, body });
      assert.equal(made.status, 201);
      assert.equal(made.body.shift_date, "2026-03-22T06:00:00");
      const moved = await call(s, "PATCH", `/hr/shift-schedules/${made.body.id}`, { token, body: { employee_id: "emp-kla-002", shift_date: "2026-03-21T08:00:00" } });
      assert.deepEqual([moved.body.employee_id, moved.body.start_at, moved.body.end_at], ["emp-kla-002", "2026-03-21T06:00:00", "2026-03-21T14:00:00"]);
      assert.equal((await call(s, "PATCH", `/hr/shift-schedules/${made.body.id}`, { token, body: { employee_id: "emp-kla-008" } })).status, 409);
      assert.equal((await call(s, "POST", "/hr/shift-schedules", { token, body: { ...body, shift_label: "x" } })).status, 422);
      assert.equal((await call(s, "POST", "/hr/shift-schedules", { token, body: { ...body, end_at: "2026-03-22T25:00:00" } })).status, 422);
      assert.equal((await call(s, "GET", "/hr/roster?week_start=soon", { token })).status, 422);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/hr/roster?week_start=2026-03-16T00:00:00Z", { token })).body;
      assert.ok(cafe.shifts.length > 0 && cafe.shifts.every((x: any) => x.employee_id.startsWith("emp-nbo-")));
      const cafeGrid = (await call(s, "GET", "/hr/attendance?from_date=2026-03-11T00:00:00Z", { token })).body;
      assert.ok(cafeGrid.records.length > 0 && cafeGrid.summary.waiting_count === 0);
    },
    { seed: { now: () => NOW } },
  ));
