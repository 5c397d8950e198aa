import { describe, expect, it } from "vitest";
import { collator, dateFormat, numberFormat } from "./intl-format";

describe("kept Intl formatters", () => {
  it("gives the same formatter for the same locale and options, another for others", () => {
    const a = dateFormat("en-GB", { day: "numeric", month: "short" });
    expect(dateFormat("en-GB", { day: "numeric", month: "short" })).toBe(a);
    expect(dateFormat("en-US", { day: "numeric", month: "short" })).not.toBe(a);
    expect(dateFormat("en-GB", { day: "numeric", month: "long" })).not.toBe(a);
    expect(numberFormat("en-US")).toBe(numberFormat("en-US"));
  });

  it("formats as a formatter built for the call would", () => {
    const d = new Date("2026-03-18T09:05:00Z");
    const options: Intl.DateTimeFormatOptions = { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit", timeZone: "UTC" };
    expect(dateFormat("en-GB", options).format(d)).toBe(new Intl.DateTimeFormat("en-GB", options).format(d));
    expect(dateFormat(undefined).format(d)).toBe(d.toLocaleDateString());
    expect(numberFormat("en-US").format(1234567)).toBe("1,234,567");
    const names = ["aisle 10", "Aisle 9", "aisle 9"];
    expect([...names].sort(collator(undefined, { numeric: true, sensitivity: "base" }).compare)).toEqual(
      [...names].sort((a, b) => a.localeCompare(b, undefined, { numeric: true, sensitivity: "base" })),
    );
  });
});
