import { afterEach, describe, expect, it } from "vitest";
import { attendancePath, cellKey, cellLabel, columnCellLabel, columnHead, correctionLine, dayColumns, flagHint, headline, keptAttendance, keptCells, markBody, readAttendance, recordsByCell, tapOf, windowDays } from "./attendance-logic";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

describe("attendance cells across time zones", () => {
  // 22:30 UTC on the 17th is already the 18th in Kampala, still the 17th in Bogotá.
  const late = new Date("2026-03-17T22:30:00Z");
  it.each([
    ["Africa/Kampala", "2026-03-18", "2026-03-05"],
    ["America/Bogota", "2026-03-17", "2026-03-04"],
  ])("in %s today's column is %s and the 14-day window starts on %s", (tz, today, first) => {
    process.env.TZ = tz;
    const days = windowDays(late, 14);
    expect([days.at(-1), days[0], days.length]).toEqual([today, first, 14]);
    expect(attendancePath(days[0]!)).toBe(`/hr/attendance?from_date=${first}T00:00:00Z`);
    // a tap on today's cell records today's local date
    expect(markBody("e1", days.at(-1)!, "present")).toEqual({ employee_id: "e1", attendance_date: `${today}T08:00:00`, status: "present", note: null });
  });

  it.each(["Africa/Kampala", "America/Bogota"])("in %s a record sits in the column of the date it names, however it is written", (tz) => {
    process.env.TZ = tz;
    const cells = recordsByCell(
      readAttendance({
        records: [
          { id: "a", employee_id: "e1", attendance_date: "2026-03-18T00:00:00Z", status: "present" },
          { id: "b", employee_id: "e2", attendance_date: "2026-03-18T08:00:00", status: "late" },
          { id: "c", employee_id: "e3", attendance_date: "2026-03-18", status: "absent" },
          { id: "d", employee_id: "e3", attendance_date: "2026-03-18", status: "asleep" },
        ],
      }).records,
    );
    expect([...cells.keys()]).toEqual([cellKey("e1", "2026-03-18"), cellKey("e2", "2026-03-18"), cellKey("e3", "2026-03-18")]);
  });
});

describe("a tap", () => {
  it.each([
    [null, { kind: "mark", status: "present" }],
    ["present", { kind: "mark", status: "absent" }],
    ["absent", { kind: "clear" }],
    ["late", { kind: "mark", status: "present" }],
    ["half_day", { kind: "mark", status: "present" }],
    ["leave", { kind: "mark", status: "present" }],
  ] as const)("on %s does %j", (status, tap) => {
    expect(tapOf(status)).toEqual(tap);
  });
});

describe("texts", () => {
  it("labels a cell, flags a clock-in and heads the page", () => {
    expect(cellLabel("Ruth Namubiru", "2026-03-18", null)).toBe("Ruth Namubiru on Wed 18 Mar — not marked");
    expect(cellLabel("Ruth Namubiru", "2026-03-18", "half_day")).toBe("Ruth Namubiru on Wed 18 Mar — half day");
    expect([columnHead("2026-03-18"), columnHead("2026-03-01")]).toEqual([{ weekday: "W", number: "18" }, { weekday: "S", number: "1" }]);
    expect(flagHint({ check_in_place: "away", check_in_distance_m: 412.6, sent_later: true })).toBe("clocked in 413 m from the site; sent later (no signal)");
    expect(flagHint({ check_in_place: "no_location", check_in_distance_m: null, sent_later: false })).toBe("clocked in with no location");
    expect(flagHint({ check_in_place: "on_site", check_in_distance_m: 3, sent_later: false })).toBeNull();
    const answer = readAttendance({ summary: { present_count: 40, absent_count: 3, waiting_count: 1 } });
    expect(headline(answer)).toBe("40 days present, 3 absent · 1 correction waiting");
    expect(headline(readAttendance({ summary: { present_count: 4, absent_count: 0, waiting_count: 0 } }))).toBe("4 days present, 0 absent");
    expect(headline(readAttendance({}))).toBe("Who worked, and who did not.");
    const now = new Date("2026-03-18T12:00:00Z");
    expect(correctionLine({ id: "1", employee_name: "M", requested_status: "Present", reason: "Forgot", created_at: "2026-03-18T07:00:00Z" }, now)).toBe("Says it should be present · Forgot · 5 hours ago");
    // the status code as written, only lower-cased
    expect(correctionLine({ id: "2", employee_name: "M", requested_status: "HALF_DAY", reason: null, created_at: "2026-03-18T07:00:00Z" }, now)).toBe("Says it should be half_day · 5 hours ago");
    expect(correctionLine({ id: "1", employee_name: "M", requested_status: null, reason: null, created_at: null }, now)).toBe("Asks for a change");
  });
});

describe("work done once", () => {
  it("labels a cell from its column as it would from its day", () => {
    const days = ["2026-02-28", "2026-03-01", "2026-03-18"];
    const columns = dayColumns(days);
    expect(columns.map((c) => c.head)).toEqual(days.map(columnHead));
    for (const status of [null, "present", "half_day"] as const) {
      expect(columns.map((c) => columnCellLabel("Ruth Namubiru", c, status))).toEqual(days.map((d) => cellLabel("Ruth Namubiru", d, status)));
    }
  });

  it("reads a kept answer and indexes its records once, and a fresh answer again", () => {
    const data = { records: [{ id: "a", employee_id: "e1", attendance_date: "2026-03-18", status: "present" }] };
    const first = keptAttendance(data);
    expect(keptAttendance(data)).toBe(first);
    expect(keptCells(first.records, undefined)).toBe(keptCells(first.records, undefined));
    expect(keptCells(first.records, undefined).get(cellKey("e1", "2026-03-18"))?.id).toBe("a");
    const fresh = keptAttendance({ records: [] });
    expect(fresh).not.toBe(first);
    expect(keptCells(fresh.records, undefined).size).toBe(0);
    // nothing yet, or an answer that is not an object, reads as empty
    expect(keptAttendance(null).employees).toEqual([]);
  });
});
