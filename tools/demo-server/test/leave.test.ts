import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// A Tuesday in March 2026: Good Friday is 3 April, Easter Monday 6 April.
const NOW = new Date("2026-03-10T09:00:00Z");
const seed = { seed: { now: () => NOW } };
const msg = (body: any) => (typeof body.detail === "string" ? body.detail : body.detail[0].msg);

test("leave days with holidays: working days only, holidays named, calendar-day kinds count every day", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const days = async (start: string, end: string, type = "annual") => (await call(s, "GET", `/hr/leave/days?start=${start}&end=${end}&leave_type=${type}`, { token })).body;
    // [start, end, kind, days, holidays skipped] for the shop (works Monday to Saturday)
    const cases: Array<[string, string, string, number, string[]]> = [
      ["2026-04-02", "2026-04-07", "annual", 3, ["Good Friday", "Easter Monday"]],
      ["2026-03-13", "2026-03-16", "annual", 3, []],
      ["2026-03-10", "2026-03-10", "annual", 1, []],
      ["2026-03-08", "2026-03-08", "annual", 0, []],
      ["2026-04-02", "2026-04-07", "sick", 3, ["Good Friday", "Easter Monday"]],
    ];
    for (const [start, end, type, n, names] of cases) {
      const got = await days(start, end, type);
      assert.deepEqual([got.days, got.holidays.map((h: any) => h.name)], [n, names], `${start}–${end} ${type}`);
    }
    // a Friday to Monday with Saturdays off too: the weekend is not counted
    assert.equal((await call(s, "PUT", "/hr/calendar/work-days", { token, body: { days: [0, 1, 2, 3, 4] } })).status, 200);
    assert.equal((await days("2026-03-13", "2026-03-16")).days, 2);
    // a kind counted in calendar days takes every day, holidays too
    const policy = { leave_type: "maternity", annual_days: 90, carryover_days: 0, carryover_expires_months: null, accrual_method: "upfront", pro_rata_joiners: false, counts: "calendar_days", requires_approval: true, approval_flow: "owner_only", is_active: true, notes: null };
    assert.equal((await call(s, "PUT", "/hr/leave-policies/maternity", { token, body: policy })).status, 200);
    assert.deepEqual(await days("2026-04-02", "2026-04-07", "maternity"), { days: 6, holidays: [] });

    const bad: Array<[string, string]> = [
      ["start=2026-03-16&end=2026-03-13&leave_type=annual", "The leave ends before it starts."],
      ["start=16/03/2026&end=2026-03-13&leave_type=annual", "Give a date as YYYY-MM-DD."],
      ["start=2026-03-13&end=2026-03-16&leave_type=holiday", "Unknown kind of leave."],
    ];
    for (const [q, text] of bad) {
      const r = await call(s, "GET", `/hr/leave/days?${q}`, { token });
      assert.deepEqual([r.status, msg(r.body)], [422, text]);
    }
  }, seed));

test("the leave overview for both businesses: requests, balances, what untaken leave is worth, the calendar", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/leave", { token })).body;
    assert.deepEqual(shop.requests.filter((r: any) => r.status === "pending").map((r: any) => [r.employee_name, r.start_on, r.end_on]), [["Ruth Namubiru", "2026-03-19T00:00:00", "2026-03-23T23:59:59"]]);
    assert.equal(shop.summary.approved_days, 8);
    assert.equal(shop.liability.currency, "UGX");
    assert.ok(shop.liability.annual_minor > 0);
    assert.deepEqual(shop.calendar.work_days, [0, 1, 2, 3, 4, 5]);
    assert.ok(shop.calendar.holidays.some((h: any) => h.date === "2026-10-09" && h.name === "Independence Day"));
    const sarah = shop.balances.find((b: any) => b.employee_name === "Sarah Nakato" && b.leave_type === "annual");
    assert.deepEqual([sarah.entitled_days, sarah.approved_days, sarah.available_days], [21, 5, 16]);
    assert.ok(shop.employees.length > 0 && shop.policies.some((p: any) => p.leave_type === "annual"));

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/leave", { token })).body;
    assert.equal(cafe.liability.currency, "KES");
    assert.deepEqual(cafe.requests.map((r: any) => r.employee_name).sort(), ["Achieng Atieno", "Otieno Ochieng"]);
    assert.ok(cafe.calendar.holidays.some((h: any) => h.name === "Madaraka Day"));
    const law = (await call(s, "GET", "/hr/leave/statutory", { token })).body;
    assert.deepEqual([law.country_name, law.source, law.policies[0].leave_type], ["Kenya", "Employment Act, 2007", "annual"]);
  }, seed));

test("recording leave: a kind that needs approval waits on the owner and counts once approved; policies are checked", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const body = { employee_id: "emp-kla-005", leave_type: "annual", start_on: "2026-04-02T00:00:00", end_on: "2026-04-07T23:59:59", days_requested: null, reason: "Easter at home" };
    const made = await call(s, "POST", "/hr/leave-requests", { token, body });
    assert.deepEqual([made.status, made.body.status, made.body.days_requested], [201, "pending", 3]);
    const sick = await call(s, "POST", "/hr/leave-requests", { token, body: { ...body, leave_type: "sick", start_on: "2026-03-11T00:00:00", end_on: "2026-03-11T23:59:59" } });
    assert.equal(sick.body.status, "approved");
    assert.equal((await call(s, "POST", `/hr/leave-requests/${made.body.id}/approved`, { token, body: { response_note: null } })).status, 200);
    const after = (await call(s, "GET", "/hr/leave", { token })).body;
    assert.equal(after.summary.approved_days, 12);
    // the roster reads the same record: Joan's sick day shades her Wednesday
    const week = (await call(s, "GET", "/hr/roster?week_start=2026-03-09T00:00:00Z", { token })).body;
    assert.ok(week.away.some((a: any) => a.employee_id === "emp-kla-005" && a.start_on === "2026-03-11T00:00:00"));

    const policy = { leave_type: "study", annual_days: 5, carryover_days: 0, carryover_expires_months: null, accrual_method: "monthly", pro_rata_joiners: false, counts: "working_days", requires_approval: false, approval_flow: "owner_only", is_active: true, notes: null };
    const bad: Array<[object, string]> = [
      [{ annual_days: -1 }, "Days a year should be a number from 0 to 366."],
      [{ carryover_expires_months: 0 }, "Carried days expire after 1 to 24 months, or never."],
      [{ counts: "hours" }, "counts should be working_days or calendar_days."],
    ];
    for (const [change, text] of bad) {
      const r = await call(s, "PUT", "/hr/leave-policies/study", { token, body: { ...policy, ...change } });
      assert.deepEqual([r.status, msg(r.body)], [422, text]);
    }
    assert.equal((await call(s, "PUT", "/hr/leave-policies/study", { token, body: policy })).body.accrual_method, "monthly");
    assert.ok((await call(s, "GET", "/hr/leave", { token })).body.policies.some((p: any) => p.leave_type === "study"));
  }, seed));

test("the working calendar: a holiday taken off and put back with the same call, an own holiday added and removed", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const year = async () => (await call(s, "GET", "/hr/calendar?year=2026", { token })).body;
    const first = await year();
    assert.deepEqual([first.country_name, first.country_code, first.supported, first.weekday_names[0]], ["Uganda", "UG", true, "Monday"]);
    assert.ok(first.holidays.some((h: any) => h.name === "Eid al-Adha" && h.estimated));
    const martyrs = first.holidays.find((h: any) => h.name === "Martyrs' Day");
    await call(s, "POST", "/hr/calendar/holidays/remove", { token, body: { date: martyrs.date, id: martyrs.id } });
    const gone = await year();
    assert.ok(!gone.holidays.some((h: any) => h.name === "Martyrs' Day"));
    assert.deepEqual(gone.removed.map((h: any) => [h.name, h.date]), [["Martyrs' Day", "2026-06-03"]]);
    await call(s, "POST", "/hr/calendar/holidays/remove", { token, body: { date: "2026-06-03", id: martyrs.id } });
    assert.equal((await year()).removed.length, 0);

    const own = await call(s, "POST", "/hr/calendar/holidays", { token, body: { date: "2026-07-01", name: "Shop's birthday" } });
    assert.equal(own.status, 201);
    assert.ok((await year()).holidays.some((h: any) => h.name === "Shop's birthday" && h.source === "own"));
    await call(s, "POST", "/hr/calendar/holidays/remove", { token, body: { date: "2026-07-01", id: own.body.id } });
    assert.ok(!(await year()).holidays.some((h: any) => h.name === "Shop's birthday"));
    const refused = await call(s, "POST", "/hr/calendar/holidays", { token, body: { date: "2026-07-01", name: " " } });
    assert.deepEqual([refused.status, refused.body.detail], [422, "Give the holiday a date and a name."]);
    assert.equal((await call(s, "PUT", "/hr/calendar/work-days", { token, body: { days: [7] } })).status, 422);
  }, seed));
