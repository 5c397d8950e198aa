import { describe, expect, it } from "vitest";
import { addMonths, calendarWeeks, countText, monthDates, monthTitle, type CalendarInput } from "./console-calendar-logic";

const none: CalendarInput = { leave: [], attendance: [], shifts: [] };
const leave = (id: string, name: string, start: string, end: string, status: string) => ({ id, employee_name: name, leave_type: "annual", start_on: `${start}T00:00:00Z`, end_on: `${end}T00:00:00Z`, status });
const attendance = (id: string, name: string, date: string, status = "present") => ({ id, employee_name: name, attendance_date: `${date}T00:00:00Z`, status });
const shift = (id: string, name: string, date: string, status = "scheduled") => ({ id, employee_name: name, shift_date: `${date}T08:00:00`, shift_label: "Morning", status });

describe("the month's grid runs in whole weeks from Sunday", () => {
  it.each([
    // March 2026 starts on a Sunday and ends on a Tuesday
    ["2026-03", "2026-03-01", "2026-04-04", 5],
    // April 2026 starts on a Wednesday and ends on a Thursday
    ["2026-04", "2026-03-29", "2026-05-02", 5],
    // February 2026: Sunday the 1st to Saturday the 28th, four weeks exactly
    ["2026-02", "2026-02-01", "2026-02-28", 4],
    // August 2026 starts on a Saturday: six rows
    ["2026-08", "2026-07-26", "2026-09-05", 6],
  ])("%s: %s to %s in %i weeks", (month, first, last, weeks) => {
    const dates = monthDates(month);
    expect([dates[0], dates.at(-1), dates.length / 7]).toEqual([first, last, weeks]);
    const grid = calendarWeeks(month, none, "2026-03-10");
    expect(grid).toHaveLength(weeks);
    expect(grid.every((w) => w.length === 7 && new Date(`${w[0]!.date}T00:00:00Z`).getUTCDay() === 0)).toBe(true);
  });

  it("marks the days outside the month and today", () => {
    const days = calendarWeeks("2026-04", none, "2026-04-01").flat();
    expect(days.slice(0, 4).map((d) => [d.day, d.inMonth, d.isToday])).toEqual([[29, false, false], [30, false, false], [31, false, false], [1, true, true]]);
  });

  it.each([
    ["2026-01", -1, "2025-12"],
    ["2026-12", 1, "2027-01"],
    ["2026-03", 1, "2026-04"],
  ])("%s moved by %i is %s", (month, delta, to) => expect(addMonths(month, delta)).toBe(to));

  it("names the month", () => expect(monthTitle("2026-03")).toBe("March 2026"));
});

describe("each day's cell", () => {
  const input: CalendarInput = {
    leave: [
      leave("l1", "Ruth Namubiru", "2026-04-06", "2026-04-08", "approved"),
      leave("l2", "Peter Ssali", "2026-04-07", "2026-04-07", "pending_owner"),
      leave("l3", "Joan Atim", "2026-04-07", "2026-04-09", "pending"),
      leave("l4", "Brian Wasswa", "2026-04-07", "2026-04-07", "rejected"),
    ],
    attendance: [attendance("a1", "Sarah Nakato", "2026-04-07"), attendance("a2", "Moses Okello", "2026-04-07", "remote"), attendance("a3", "Grace Akello", "2026-04-07")],
    shifts: [shift("s1", "Sarah Nakato", "2026-04-07"), shift("s2", "Moses Okello", "2026-04-07"), shift("s3", "Grace Akello", "2026-04-08", "cancelled")],
  };
  const cell = (date: string) => calendarWeeks("2026-04", input, "2026-04-01").flat().find((d) => d.date === date)!;

  it.each([
    // nothing on: "Open"
    ["2026-04-05", 0, "Open", [], false],
    // one approved leave; a cancelled shift does not count
    ["2026-04-08", 2, "2 items", [["approved", "Ruth · Annual"], ["pending", "Joan · Annual"]], false],
    // 2 shifts + 3 leave not rejected + 3 attendance = 8: the first shift, two leave, two attendance, and more beyond four
    [
      "2026-04-07",
      8,
      "8 items",
      [["shift", "Morning · Sarah"], ["approved", "Ruth · Annual"], ["pending", "Peter · Annual"], ["attendance", "Sarah · Present"], ["attendance", "Moses · Remote"]],
      true,
    ],
    ["2026-04-09", 1, "1 item", [["pending", "Joan · Annual"]], false],
  ])("%s counts %i (%s)", (date, count, text, items, more) => {
    const d = cell(date);
    expect([d.count, d.countText, d.items.map((i) => [i.kind, i.text]), d.more]).toEqual([count, text, items, more]);
  });

  it.each([
    [4, false],
    [5, true],
  ])("%i items on a day: more activity %s", (n, more) => {
    const many: CalendarInput = { ...none, attendance: Array.from({ length: n }, (_, i) => attendance(`a${i}`, `P${i}`, "2026-04-15")) };
    expect(calendarWeeks("2026-04", many, "2026-04-01").flat().find((d) => d.date === "2026-04-15")!.more).toBe(more);
  });

  it.each([
    [0, "Open"],
    [1, "1 item"],
    [4, "4 items"],
  ])("%i → %s", (n, t) => expect(countText(n)).toBe(t));
});
