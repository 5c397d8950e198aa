// Runs in every zone of the test run (Kampala, New York and the machine's own):
// the expectations below hold in all of them.
import { describe, expect, it } from "vitest";
import {
  addMonths, addYears, calendarDay, dayOf, calendarDayText, localDateTimeInput, localDateTimeWithOffset, localDayOf, localNoonIso, utcDayOf, utcMonth, utcToday,
} from "./days";
import { printedDay, shortDay } from "./day-text";

const zone = () => Intl.DateTimeFormat().resolvedOptions().timeZone;
// The zone's offset at an instant, as "+03:00".
function offsetAt(at: Date): string {
  const o = -at.getTimezoneOffset();
  return `${o < 0 ? "-" : "+"}${String(Math.trunc(Math.abs(o) / 60)).padStart(2, "0")}:${String(Math.abs(o) % 60).padStart(2, "0")}`;
}

describe(`days (${zone()})`, () => {
  it.each([
    ["2026-03-18", "2026-03-18"],
    ["2026-03-18T00:00:00Z", "2026-03-18"],
    ["2026-03-18T00:00:00.000+00:00", "2026-03-18"],
    ["2026-03-18 09:30:00", "2026-03-18"],
    ["2026-02-30", ""],
    ["18/03/2026", ""],
    ["", ""],
    [null, ""],
  ])("a stored date %s is the calendar day %s", (value, day) => {
    expect(calendarDay(value)).toBe(day);
  });

  it("a stored date is shown as the same day in words", () => {
    expect(shortDay("2026-03-18", "en-GB")).toBe("18 Mar 2026");
    expect(printedDay("2026-03-01")).toBe("1 March 2026");
    expect(calendarDayText("2026-03-01T00:00:00Z", { day: "numeric", month: "long" }, "en-GB")).toBe("1 March");
  });

  it("an instant falls on the local day; a date-only value stays as it is", () => {
    const late = new Date(Date.UTC(2026, 2, 18, 22, 30));
    const expected = `${late.getFullYear()}-${String(late.getMonth() + 1).padStart(2, "0")}-${String(late.getDate()).padStart(2, "0")}`;
    expect(localDayOf("2026-03-18T22:30:00Z")).toBe(expected);
    expect(localDayOf("2026-03-18T22:30:00")).toBe(expected); // no zone: UTC
    expect(localDayOf("2026-03-18")).toBe("2026-03-18");
    expect(localDayOf("nonsense")).toBe("");
    expect(utcDayOf("2026-03-19T01:30:00+03:00")).toBe("2026-03-18");
  });

  it.each([
    ["2026-03-18", "2026-03-18"],
    ["2026-03-18T00:00:00Z", "2026-03-18"],
    ["2026-03-18T00:00:00.000+00:00", "2026-03-18"],
  ])("a stored date %s names %s in every zone", (value, day) => {
    expect(dayOf(value)).toBe(day);
  });

  it("names the local day the way the zone puts it", () => {
    // 02:00 UTC is still the day before in New York and already the day in Kampala.
    const text = localDayOf("2026-03-18T02:00:00Z");
    if (zone() === "America/New_York") expect(text).toBe("2026-03-17");
    if (zone() === "Africa/Kampala") expect(text).toBe("2026-03-18");
    expect(dayOf("2026-03-18T02:00:00Z")).toBe(text);
  });

  it("today's UTC date and month come from the UTC clock", () => {
    const now = new Date(Date.UTC(2026, 0, 31, 23, 30));
    expect(utcToday(now)).toBe("2026-01-31");
    expect(utcMonth(now)).toBe("2026-01");
  });

  it.each([
    ["2026-03-18T10:00", new Date(2026, 2, 18, 10, 0)],
    ["2026-07-01T23:59", new Date(2026, 6, 1, 23, 59)],
  ])("a typed time %s is sent as local time with its offset", (typed, at) => {
    const sent = localDateTimeWithOffset(typed);
    expect(sent).toBe(`${typed}:00${offsetAt(at)}`);
    expect(new Date(sent ?? "").getTime()).toBe(at.getTime());
    expect(localDateTimeInput(sent)).toBe(typed);
  });

  it.each(["2026-03-18", "2026-02-30T10:00", "2026-03-18T24:00", ""])("%s is not a typed time", (typed) => {
    expect(localDateTimeWithOffset(typed)).toBeNull();
  });

  it("a day at local noon keeps its local day", () => {
    const sent = localNoonIso("2026-03-18");
    expect(localDayOf(sent)).toBe("2026-03-18");
    expect(localNoonIso("2026-13-01")).toBeNull();
  });

  it.each([
    ["2028-02-29", 1, "2029-02-28"],
    ["2028-02-29", 4, "2032-02-29"],
    ["2026-03-18", 2, "2028-03-18"],
    ["2026-03-18", -1, "2025-03-18"],
  ])("%s plus %i years is %s", (from, n, to) => {
    expect(addYears(from, n)).toBe(to);
  });

  it.each([
    ["2026-01-31", 1, "2026-02-28"],
    ["2026-12-15", 1, "2027-01-15"],
    ["2026-03-31", -1, "2026-02-28"],
    ["2026-01-31", 13, "2027-02-28"],
  ])("%s plus %i months is %s", (from, n, to) => {
    expect(addMonths(from, n)).toBe(to);
  });
});
