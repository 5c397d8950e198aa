import { afterEach, describe, expect, it } from "vitest";
import { dayFormatter, dayWords } from "./day-words";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

describe("day words", () => {
  it.each([
    ["2026-03-18", { weekday: "short" }, "Wed"],
    ["2026-03-22", { weekday: "long" }, "Sunday"],
    ["2026-03-18", { weekday: "narrow" }, "W"],
    ["2026-12-31", { month: "short" }, "Dec"],
    ["2027-01-01", { month: "short" }, "Jan"],
  ] as const)("%s with %j reads %s whatever the zone", (day, options, text) => {
    for (const tz of ["Pacific/Kiritimati", "Pacific/Pago_Pago", "UTC"]) {
      process.env.TZ = tz;
      expect(dayWords(day, options)).toBe(text);
    }
  });

  it("keeps one formatter for the same options", () => {
    expect(dayFormatter({ weekday: "short" })).toBe(dayFormatter({ weekday: "short" }));
    expect(dayFormatter({ weekday: "short" })).not.toBe(dayFormatter({ weekday: "long" }));
  });
});
