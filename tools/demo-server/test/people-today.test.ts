import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");

test("Today counts who is in and away, and lists what waits on the owner of each business", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/overview", { token })).body;
    // 7 on the books: Peter is off sick, four were marked in
    assert.deepEqual(shop.summary, { active_count: 7, present_count: 4, away_count: 1, waiting_count: 9, unrecorded_count: 2 });
    assert.deepEqual(shop.leave_requests.map((l: any) => [l.employee_name, l.start_date, l.end_date, l.days]), [["Ruth Namubiru", "2026-03-19", "2026-03-23", 5]]);
    assert.deepEqual(shop.shift_swaps[0].cover_employee_name, "Moses Okello");
    assert.deepEqual(shop.probation_ending.map((p: any) => p.employee_name), ["Brian Wasswa"]);
    assert.deepEqual(shop.away_today.map((a: any) => [a.employee_name, a.leave_type, a.end_date]), [["Peter Ssali", "sick", "2026-03-11"]]);
    assert.deepEqual(shop.this_week, [{ kind: "birthday", employee_id: "emp-kla-002", employee_name: "Moses Okello", detail: "Birthday", in_days: 3 }]);
    // the cover board's day: its gaps wait on the owner too
    const board = (await call(s, "GET", "/hr/coverage?start=2026-03-10&days=1", { token })).body;
    assert.deepEqual({ ...shop.cover_today, problems: undefined }, { ...board.totals, problems: undefined });
    assert.equal(board.totals.uncovered_slots + board.totals.short_slots, 2);
    // a month's bill: everybody on the books by its first day
    assert.equal(shop.headline.currency, "UGX");
    assert.equal(shop.headline.labour_cost_this_month_minor, 900_000 + 450_000 + 500_000 + 480_000 + 750_000 + 400_000 + 380_000);
    assert.equal(shop.headline.labour_cost_last_month_minor, shop.headline.labour_cost_this_month_minor);
    assert.equal(shop.headline.joiners_this_month, 0);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/overview", { token })).body;
    assert.equal(cafe.headline.currency, "KES");
    assert.deepEqual(cafe.leave_requests.map((l: any) => l.employee_name), ["Achieng Atieno"]);
  }, { seed: { now: FIXED } }));

test("answers leave, corrections, swaps and joining steps once, and wants a reason to turn leave down", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const refused = await call(s, "POST", "/hr/leave-requests/lv-kla-001/rejected", { token, key: "l0", body: { response_note: " " } });
    assert.deepEqual([refused.status, refused.body.detail], [422, "Give a reason for turning it down."]);
    const no = await call(s, "POST", "/hr/leave-requests/lv-kla-001/rejected", { token, key: "l1", body: { response_note: "We are short that week" } });
    assert.deepEqual(no.body, { id: "lv-kla-001", status: "rejected" });
    const twice = await call(s, "POST", "/hr/leave-requests/lv-kla-001/approved", { token, key: "l2", body: { response_note: null } });
    assert.deepEqual([twice.status, twice.body.detail], [409, "That leave request has already been answered."]);
    assert.equal((await call(s, "POST", "/hr/attendance-corrections/ac-kla-001/approved", { token, key: "c1", body: { response_note: null } })).status, 200);
    assert.equal((await call(s, "POST", "/hr/shift-swaps/sw-kla-001/rejected", { token, key: "s1", body: { response_note: null } })).status, 200);
    assert.equal((await call(s, "POST", "/hr/checklist-items/ck-kla-001", { token, key: "k1", body: { status: "completed" } })).status, 200);
    assert.equal((await call(s, "PATCH", "/hr/checklist-items/ck-kla-002", { token, key: "k2", body: { status: "completed" } })).status, 200);
    const other = await call(s, "POST", "/hr/leave-requests/lv-nbo-001/approved", { token, key: "l3", body: { response_note: null } });
    assert.equal(other.status, 404);
    const after = (await call(s, "GET", "/hr/overview", { token })).body;
    assert.deepEqual([after.leave_requests.length, after.attendance_corrections.length, after.shift_swaps.length, after.checklist_open.length], [0, 0, 0, 0]);
    // Brian's probation, Moses's licence and the two gaps on the cover board still wait
    assert.equal(after.summary.waiting_count, 4);
  }, { seed: { now: FIXED } }));

test("Today's licences, conduct records and contracts are the ones the licences, cases and contracts pages show, for both businesses", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    for (const business of [SHOP_ID, CAFE_ID]) {
      await call(s, "POST", "/businesses/active", { token, body: { business_id: business } });
      const today = (await call(s, "GET", "/hr/overview", { token })).body;
      const licences = (await call(s, "GET", "/hr/credentials", { token })).body;
      const cases = (await call(s, "GET", "/hr/cases", { token })).body;
      const contracts = [];
      for (const e of s.state.staff.employees.filter((x) => x.business_id === business)) {
        contracts.push(...(await call(s, "GET", `/hr/employees/${e.id}/contracts`, { token })).body.contracts);
      }
      assert.equal(today.credentials_expiring.length, licences.summary.expired + licences.summary.within_30, business);
      assert.deepEqual(today.credentials_expiring.map((c: any) => c.id).sort(), licences.credentials.filter((c: any) => c.days_left !== null && c.days_left <= 30).map((c: any) => c.id).sort());
      assert.equal(today.open_cases, cases.open_count, business);
      assert.deepEqual(
        today.contracts_ending.map((c: any) => [c.id, c.contract_label, c.end_date]),
        contracts.filter((c: any) => c.status === "active" && c.days_left !== null && c.days_left <= 60).map((c: any) => [c.id, c.contract_label, c.end_on]),
      );
      assert.ok(today.credentials_expiring.length + today.open_cases + today.contracts_ending.length > 0, business);
    }
    // a case closed and a licence renewed leave Today with them
    await call(s, "POST", "/businesses/active", { token, body: { business_id: SHOP_ID } });
    await call(s, "PATCH", "/hr/cases/case-kla-001", { token, key: "c1", body: { status: "closed", outcome: "Talked it through" } });
    await call(s, "PATCH", "/hr/credentials/cred-kla-001", { token, key: "c2", body: { expires_on: "2027-06-30" } });
    const after = (await call(s, "GET", "/hr/overview", { token })).body;
    assert.deepEqual([after.open_cases, after.credentials_expiring.length], [0, 0]);
  }, { seed: { now: FIXED } }));
