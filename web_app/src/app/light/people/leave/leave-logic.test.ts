import { afterEach, describe, expect, it } from "vitest";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import {
  balanceCells,
  daysPath,
  daysText,
  decidedRequests,
  emptyRecord,
  headline,
  monthWeeks,
  moveMonth,
  overlapText,
  readDayCount,
  readLeave,
  recordBody,
  recordReady,
  requestLine,
  type Balance,
  type LeaveRequest,
} from "./leave-logic";
import { expiryLabel, fillFromLaw, policyBody, policyRows, readStatutory, rowsToSave, savedPoliciesNotice, toggledDays, withDays } from "./panels-logic";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

const req = (id: string, name: string, from: string, to: string, status = "approved", extra: Partial<LeaveRequest> = {}): LeaveRequest => ({
  id, employee_id: `e-${name}`, employee_name: name, leave_type: "annual", start_on: `${from}T00:00:00`, end_on: `${to}T23:59:59`, days_requested: 3, reason: null, status, ...extra,
});

describe("leave days with holidays", () => {
  // Friday 3 April to Tuesday 7 April 2026 over Easter, with the weekend not worked.
  it.each([
    [{ days: 2, holidays: [{ name: "Good Friday" }, { name: "Easter Monday" }] }, "That is 2 days of leave (Good Friday, Easter Monday not counted)."],
    [{ days: 1, holidays: [{ name: "Labour Day" }] }, "That is 1 day of leave (Labour Day not counted)."],
    [{ days: 2, holidays: [] }, "That is 2 days of leave."],
    [{ days: 0, holidays: [] }, "That is 0 days of leave."],
  ])("%j reads %s", (answer, text) => {
    expect(daysText(readDayCount(answer)!)).toBe(text);
  });

  it("asks for the count while until is not before from, and records only a stretch with days in it", () => {
    const f = { ...emptyRecord(new Date("2026-04-01T22:00:00Z"), "e1"), from: "2026-04-03", until: "2026-04-07", reason: "  Easter at home " };
    expect(emptyRecord(new Date("2026-04-01T22:00:00Z"))).toMatchObject({ from: "2026-04-01", until: "2026-04-01", leaveType: "annual" });
    expect(daysPath(f)).toBe("/hr/leave/days?start=2026-04-03&end=2026-04-07&leave_type=annual");
    expect(recordBody(f)).toEqual({ employee_id: "e1", leave_type: "annual", start_on: "2026-04-03T00:00:00", end_on: "2026-04-07T23:59:59", days_requested: null, reason: "Easter at home" });
    expect(recordBody({ ...f, reason: " " }).reason).toBeNull();
    const ready: Array<[Partial<typeof f>, { days: number; holidays: string[] } | null, boolean]> = [
      [{}, { days: 2, holidays: [] }, true],
      [{ employeeId: "" }, { days: 2, holidays: [] }, false],
      [{ until: "2026-04-02" }, { days: 2, holidays: [] }, false],
      [{}, { days: 0, holidays: [] }, false],
      [{}, null, false],
    ];
    for (const [change, count, want] of ready) expect(recordReady({ ...f, ...change }, count)).toBe(want);
  });
});

describe("the headline and the requests", () => {
  const base = readLeave({ requests: [], summary: { approved_days: 12 }, liability: { currency: "UGX", annual_minor: 0 } });
  it.each([
    [[], 0, "12 days approved so far."],
    [[req("1", "Ruth Namubiru", "2026-03-19", "2026-03-23", "pending")], 0, "1 waiting on you."],
    [[req("1", "Ruth", "2026-03-19", "2026-03-23", "pending_manager"), req("2", "Joan", "2026-03-19", "2026-03-23", "pending_owner")], 1_250_000, `2 waiting on you. Untaken annual leave is worth ${formatMoneyMinor(1_250_000, "UGX")}.`],
  ])("%#: %s", (requests, worth, text) => {
    expect(headline({ ...base, requests, liability: { currency: "UGX", annual_minor: worth } })).toBe(text);
  });

  it("names who is already off on any day of a request", () => {
    const asked = req("a", "Ruth Namubiru", "2026-03-19", "2026-03-23", "pending", { reason: "Sister's wedding", days_requested: 4 });
    const others = [asked, req("b", "Peter Ssali", "2026-03-23", "2026-03-25"), req("c", "Joan Atim", "2026-03-10", "2026-03-19"), req("d", "Brian Wasswa", "2026-03-24", "2026-03-30"), req("e", "Sarah Nakato", "2026-03-20", "2026-03-20", "rejected")];
    expect(requestLine(asked)).toBe("Annual · 19 Mar–23 Mar · 4 days · Sister's wedding");
    expect(requestLine({ ...asked, days_requested: 1, reason: null })).toBe("Annual · 19 Mar–23 Mar · 1 day");
    expect(overlapText(asked, others)).toBe("Peter Ssali, Joan Atim are already off then.");
    expect(overlapText(asked, [asked, others[1]!])).toBe("Peter Ssali is already off then.");
    expect(overlapText(asked, [asked])).toBeNull();
  });

  it("keeps the 30 most recent decided requests", () => {
    const many = Array.from({ length: 35 }, (_, i) => req(String(i), `P${i}`, "2026-01-05", "2026-01-06", i % 2 ? "approved" : "rejected"));
    const decided = decidedRequests([req("p", "Q", "2026-03-01", "2026-03-02", "pending"), ...many]);
    expect([decided.length, decided[0]!.id]).toEqual([30, "0"]);
  });
});

describe("the month", () => {
  it.each(["Africa/Kampala", "America/Bogota"])("in %s starts on Monday, shades days off and covers every day of approved leave", (tz) => {
    process.env.TZ = tz;
    const a = readLeave({
      requests: [
        req("1", "Ruth Namubiru", "2026-04-02", "2026-04-03"), req("2", "Peter Ssali", "2026-04-03", "2026-04-03"), req("3", "Joan Atim", "2026-04-03", "2026-04-06"),
        req("4", "Brian Wasswa", "2026-04-01", "2026-04-03", "pending"),
      ],
      calendar: { holidays: [{ date: "2026-04-03", name: "Good Friday" }], work_days: [0, 1, 2, 3, 4] },
    });
    const weeks = monthWeeks("2026-04-01", "2026-04-07", a);
    // 1 April 2026 is a Wednesday
    expect(weeks[0]!.slice(0, 2)).toEqual([null, null]);
    expect(weeks[0]![2]).toMatchObject({ date: "2026-04-01", names: [], someoneOff: false });
    expect(weeks[0]![3]).toMatchObject({ date: "2026-04-02", names: ["Ruth"], someoneOff: true });
    expect(weeks[0]![4]).toMatchObject({ date: "2026-04-03", holiday: "Good Friday", names: ["Ruth", "Peter"], more: 1 });
    expect(weeks[0]![5]).toMatchObject({ date: "2026-04-04", dayOff: true, names: ["Joan"] });
    expect(weeks[1]![1]).toMatchObject({ date: "2026-04-07", today: true, names: [] });
    expect(weeks.flat().filter(Boolean).length).toBe(30);
    expect(weeks.every((w) => w.length === 7)).toBe(true);
  });

  it.each([
    ["2026-01-01", -1, "2025-12-01"],
    ["2026-12-01", 1, "2027-01-01"],
  ])("%s moved by %i is %s", (from, n, to) => expect(moveMonth(from, n)).toBe(to));
});

describe("what everybody has left", () => {
  const b = (x: Partial<Balance>): Balance => ({
    employee_id: "e1", employee_name: "Sarah", leave_type: "annual", unlimited: false, entitled_days: 21, annual_days: 21, earned_days: 10.5, carried_days: 3, carried_lost_days: 2,
    approved_days: 5, available_days: 8.5, value_minor: 294_231, ...x,
  });
  it.each([
    [b({}), { thisYear: "21", earned: "10.5", carried: "3 (2 lost)", lostHint: "2 carried days expired", taken: "5", left: "8.5" }],
    [b({ entitled_days: null, earned_days: null, carried_days: null, carried_lost_days: null }), { thisYear: "21", earned: "21", carried: "0", lostHint: null }],
    [b({ unlimited: true, available_days: null }), { thisYear: "—", earned: "—", left: "No limit" }],
  ])("%#", (balance, cells) => expect(balanceCells(balance, "UGX")).toMatchObject(cells));
});

describe("policies", () => {
  it("gives every kind a row, the defaults where no policy exists, and typing days turns a row on", () => {
    const rows = policyRows([readLeave({ policies: [{ leave_type: "sick", annual_days: 30, carryover_days: 0, carryover_expires_months: 3, accrual_method: "monthly", counts: "calendar_days", requires_approval: false, approval_flow: "owner_only", is_active: true }] }).policies[0]!]);
    expect(rows.map((r) => r.leave_type)).toEqual(["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"]);
    expect(rows[0]).toMatchObject({ on: false, days: "", carry: "0", expires: null, accrual: "upfront", proRata: true, counts: "working_days", requiresApproval: true, flow: "owner_only", existed: false });
    expect(rows[2]!.proRata).toBe(false);
    expect(rows[1]).toMatchObject({ on: true, days: "30", expires: 3, accrual: "monthly", counts: "calendar_days", requiresApproval: false, existed: true });
    expect(withDays(rows[3]!, "4").on).toBe(true);
    expect(rowsToSave(rows).map((r) => r.leave_type)).toEqual(["sick"]);
    expect(policyBody({ ...withDays(rows[4]!, "five"), carry: "" })).toMatchObject({ leave_type: "study", annual_days: 0, carryover_days: 0, carryover_expires_months: null, is_active: true, notes: null });
    expect([expiryLabel(null), expiryLabel(1), expiryLabel(6)]).toEqual(["Never", "1 month", "6 months"]);
  });

  it("starts from the country's law and says how many were saved", () => {
    const law = readStatutory({ policies: [{ leave_type: "annual", annual_days: 21, counts: "working_days", note: "After twelve months" }, { leave_type: "maternity", annual_days: 90, counts: "calendar_days", note: "Three months" }], source: "Employment Act, 2007", country_name: "Kenya" });
    const rows = fillFromLaw(policyRows([]), law);
    expect(rows[0]).toMatchObject({ on: true, days: "21", proRata: true, notes: "After twelve months (Employment Act, 2007)" });
    expect(rows[2]).toMatchObject({ on: true, days: "90", counts: "calendar_days", proRata: false });
    expect(rows[1]!.on).toBe(false);
    // every row off and none existing: nothing is sent
    expect(rowsToSave(policyRows([]))).toEqual([]);
    expect([savedPoliciesNotice(0), savedPoliciesNotice(1), savedPoliciesNotice(2)]).toEqual(["Saved 0 leave policies.", "Saved 1 leave policy.", "Saved 2 leave policies."]);
  });

  it("toggles a working day in the set, in order", () => {
    expect(toggledDays([0, 1, 2, 3, 4], 5)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(toggledDays([0, 1, 2, 3, 4], 2)).toEqual([0, 1, 3, 4]);
  });
});
