import { afterEach, describe, expect, it } from "vitest";
import { columnOf, emptyShiftForm, headline, isAway, mondayOf, moveChoices, movedNotice, placeShifts, rangeText, readRoster, rosterPath, shiftBody, shiftReady, swapDetail, swapLine } from "./roster-logic";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

describe("roster weeks across time zones", () => {
  it.each([
    // 22:30 UTC on Sunday the 15th is already Monday the 16th in Kampala
    ["Africa/Kampala", "2026-03-15T22:30:00Z", "2026-03-16", "2026-03-15T21:00:00.000Z"],
    ["America/Bogota", "2026-03-15T22:30:00Z", "2026-03-09", "2026-03-09T05:00:00.000Z"],
    ["America/Bogota", "2026-03-16T04:59:00Z", "2026-03-09", "2026-03-09T05:00:00.000Z"],
    ["UTC", "2026-03-22T23:59:00Z", "2026-03-16", "2026-03-16T00:00:00.000Z"],
  ])("in %s at %s the week starts on %s, sent as %s", (tz, now, monday, sent) => {
    process.env.TZ = tz;
    expect(mondayOf(new Date(now))).toBe(monday);
    expect(rosterPath(monday)).toBe(`/hr/roster?week_start=${encodeURIComponent(sent)}`);
  });

  it.each(["Africa/Kampala", "America/Bogota"])("in %s a shift on Sunday sits in the last column; one on the Monday after is not shown", (tz) => {
    process.env.TZ = tz;
    const monday = "2026-03-16";
    expect(columnOf("2026-03-16T08:00:00", monday)).toBe(0);
    expect(columnOf("2026-03-22T08:00:00", monday)).toBe(6);
    expect(columnOf("2026-03-22T23:30:00", monday)).toBe(6);
    expect(columnOf("2026-03-23T08:00:00", monday)).toBeNull();
    expect(columnOf("2026-03-15T20:00:00", monday)).toBeNull();
    const placed = placeShifts(
      readRoster({
        shifts: [
          { id: "sun", employee_id: "e1", shift_date: "2026-03-22T08:00:00", shift_label: "Late" },
          { id: "next", employee_id: "e1", shift_date: "2026-03-23T08:00:00", shift_label: "Morning" },
        ],
      }).shifts,
      monday,
    );
    expect(placed.get("e1")!.map((c) => c.map((s) => s.id))).toEqual([[], [], [], [], [], [], ["sun"]]);
  });

  it("places a shift sent with a zone on the local day of that instant", () => {
    process.env.TZ = "Africa/Kampala";
    // 22:00 UTC on Sunday is 01:00 on Monday in Kampala
    expect(columnOf("2026-03-22T22:00:00Z", "2026-03-16")).toBeNull();
    expect(columnOf("2026-03-22T20:00:00Z", "2026-03-16")).toBe(6);
  });
});

describe("roster texts and bodies", () => {
  it("names the week, counts shifts and reads leave by day", () => {
    expect(rangeText("2026-03-16")).toBe("16 Mar – 22 Mar 2026");
    expect(rangeText("2026-12-28")).toBe("28 Dec – 3 Jan 2027");
    expect([headline(0), headline(1), headline(12)]).toEqual(["Who is working, and when.", "1 shift this week.", "12 shifts this week."]);
    const away = [{ employee_id: "e1", start_on: "2026-03-17T00:00:00", end_on: "2026-03-19T23:59:59" }];
    expect(["2026-03-16", "2026-03-17", "2026-03-19", "2026-03-20"].map((d) => isAway(away, "e1", d))).toEqual([false, true, true, false]);
    expect(isAway(away, "e2", "2026-03-18")).toBe(false);
  });

  it("builds a move, its notice and its menu, and a new shift", () => {
    expect(movedNotice("Morning", "Ruth Namubiru", "2026-03-18")).toBe("Morning moved to Ruth Namubiru, Wednesday.");
    expect(movedNotice("Morning", null, "2026-03-22")).toBe("Morning moved to them, Sunday.");
    const choices = moveChoices([{ employee_id: "e1", employee_name: "Ruth", role_title: null, department_name: null }], ["2026-03-16", "2026-03-17"]);
    expect(choices.map((c) => [c.label, c.hint])).toEqual([["Ruth · Mon", "16 Mar"], ["Ruth · Tue", "17 Mar"]]);

    const f = { ...emptyShiftForm("2026-03-20", "e1"), where: "  " };
    expect(shiftBody(f)).toEqual({
      employee_id: "e1", shift_date: "2026-03-20T08:00:00", start_at: "2026-03-20T08:00:00", end_at: "2026-03-20T17:00:00",
      shift_label: "Morning", location_label: null, status: "scheduled", note: null,
    });
    expect([shiftReady(f), shiftReady({ ...f, employeeId: "" }), shiftReady({ ...f, label: " A " })]).toEqual([true, false, false]);
    expect(swapLine({ id: "w", employee_name: "Brian", target_employee_name: null, shift_label: "Morning", reason: "Exam" })).toBe("Brian → anybody");
    expect(swapDetail({ id: "w", employee_name: "Brian", target_employee_name: null, shift_label: "Morning", reason: "Exam" })).toBe("Morning · Exam");
  });
});
