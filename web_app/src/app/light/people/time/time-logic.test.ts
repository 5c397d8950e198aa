import { afterEach, describe, expect, it } from "vitest";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import {
  approvedNotice,
  canApprove,
  lineCells,
  minutesText,
  mondayOf,
  patternLine,
  pinReady,
  pinsLine,
  pinTyped,
  rangeText,
  readRules,
  readTimesheets,
  rowCells,
  rulesBody,
  totalsLine,
  type SheetRow,
} from "./time-logic";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

const row = (x: Partial<SheetRow>): SheetRow => ({
  employee_id: "e1", employee_name: "Sarah Nakato", days_present: 5, regular_minutes: 2400, overtime_minutes: 90, premium_minutes: 0, late_count: 1, late_minutes: 25,
  overtime_amount_minor: 12_980, currency: "UGX", saved: null, lines: [], ...x,
});

describe("minutes", () => {
  it.each([
    [0, "—"], [null, "—"], [45, "0h 45m"], [60, "1h"], [90, "1h 30m"], [2400, "40h"], [2461, "41h 1m"], [119.6, "2h"],
  ])("%s reads %s", (m, text) => expect(minutesText(m)).toBe(text));
});

describe("the week", () => {
  // Sunday 22 March 2026, 22:30 UTC: already Monday the 23rd in Kampala, still Sunday in Bogotá.
  it.each([
    ["Africa/Kampala", "2026-03-23"],
    ["America/Bogota", "2026-03-16"],
  ])("in %s is named by the local Monday %s", (tz, monday) => {
    process.env.TZ = tz;
    expect(mondayOf(new Date("2026-03-22T22:30:00Z"))).toBe(monday);
  });

  it("shows the range, the totals and each person's cells", () => {
    const t = readTimesheets({
      week_start: "2026-03-16", week_end: "2026-03-22", currency: "UGX",
      rows: [{ employee_id: "e1", employee_name: "Sarah Nakato", days_present: 0, regular_minutes: 0, overtime_minutes: 0, premium_minutes: 0, late_count: 0, late_minutes: 0, overtime_amount_minor: 0, saved: { status: "approved" } }],
      totals: { overtime_minutes: 150, premium_minutes: 480, late_count: 3, overtime_amount_minor: 45_000 },
    });
    expect(rangeText(null)).toBe("…");
    expect(rangeText(t)).toBe("Mon 16 Mar – Sun 22 Mar");
    expect(totalsLine(t)).toBe(`Overtime 2h 30m · rest days & holidays 8h · late 3× · ${formatMoneyMinor(45_000, "UGX")} extra pay`);
    expect(t.rows[0]!.saved).toBe("approved");
    expect(rowCells(t.rows[0]!, "UGX")).toEqual({ days: "—", normal: "—", overtime: "—", premium: "—", late: "—", extra: "—" });
    expect(rowCells(row({}), "UGX")).toEqual({ days: "5", normal: "40h", overtime: "1h 30m", premium: "—", late: "1× (25m)", extra: formatMoneyMinor(12_980, "UGX") });
  });

  it.each([
    [{ regular_minutes: 2400, premium_minutes: 0 }, true],
    [{ regular_minutes: 0, premium_minutes: 480 }, true],
    [{ regular_minutes: 0, premium_minutes: 0, overtime_minutes: 0 }, false],
  ])("a week with %j can be approved: %s", (x, ok) => expect(canApprove(row(x))).toBe(ok));

  it("names each day and the notices of an approval", () => {
    expect(lineCells({ date: "2026-03-16", holiday: null, rest_day: false, check_in_at: "2026-03-16T08:25:00", check_out_at: "2026-03-16T18:30:00", status: "late", minutes: 545, overtime_minutes: 65, late_minutes: 25, shift: "Morning" })).toEqual({
      date: "Mon 16 Mar", kind: "", times: "08:25–18:30", minutes: "9h 5m · +1h 5m", late: "Late 25m for Morning",
    });
    expect(lineCells({ date: "2026-03-22", holiday: null, rest_day: true, check_in_at: null, check_out_at: null, status: null, minutes: 0, overtime_minutes: 0, late_minutes: 0, shift: null })).toMatchObject({ kind: "Day off", times: "—", minutes: "", late: "" });
    expect(lineCells({ date: "2026-04-03", holiday: "Good Friday", rest_day: false, check_in_at: null, check_out_at: null, status: "half_day", minutes: 0, overtime_minutes: 0, late_minutes: 0, shift: null })).toMatchObject({ kind: "Good Friday", times: "half day" });
    expect(approvedNotice(row({}), "UGX")).toBe(`Sarah Nakato's week approved — ${formatMoneyMinor(12_980, "UGX")} overtime goes on their next pay.`);
    expect(approvedNotice(row({ overtime_amount_minor: 0 }), "UGX")).toBe("Sarah Nakato's week approved.");
  });
});

describe("patterns, rules and PINs", () => {
  it.each([
    [{ spells: 1, days: 1, monday_friday_days: 0 }, "1 spell, 1 day"],
    [{ spells: 3, days: 5, monday_friday_days: 2 }, "3 spells, 5 days · 2 on a Monday or Friday"],
  ])("%j reads %s", (p, text) => expect(patternLine({ employee_id: "e1", employee_name: "Moses", score: 0, ...p })).toBe(text));

  it("sends the rules' fields as numbers", () => {
    const { rules, country } = readRules({ rules: { hours_per_day: 8, weekly_hours: 48, overtime_basis: "week", overtime_rate: 1.5, premium_rate: 2, grace_minutes: 10, selfie: "required" }, country_name: "Uganda" });
    expect(country).toBe("Uganda");
    expect(rulesBody({ ...rules, overtime_rate: "1.75" })).toEqual({ hours_per_day: 8, weekly_hours: 48, overtime_basis: "week", overtime_rate: 1.75, premium_rate: 2, grace_minutes: 10, selfie: "required" });
  });

  it.each([
    ["12a34", "1234"], ["12345678", "123456"], ["", ""],
  ])("a PIN typed as %s is kept as %s", (typed, kept) => expect(pinTyped(typed)).toBe(kept));

  it("sets a PIN of 4 digits or more for somebody chosen", () => {
    expect([pinReady("e1", "123"), pinReady("e1", "1234"), pinReady("", "1234"), pinReady("e1", "123456")]).toEqual([false, true, false, true]);
    expect(pinsLine(2, 7)).toBe("2 of 7 people have a PIN. A PIN is 4 to 6 digits; five wrong tries lock it for 15 minutes.");
  });
});
