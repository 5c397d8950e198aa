import { describe, expect, it } from "vitest";
import { currencyDigits, longDate, moneyAmount, moneyText } from "./money";

describe("printable money", () => {
  it.each([
    [1234500, "UGX", "UGX 1,234,500"],
    [1234500, "KES", "KES 12,345.00"],
    [1234567, "KWD", "KWD 12,345.67"],
    [-505, "USD", "USD -5.05"],
    [7, "ZZ", "ZZ 0.07"],
  ])("%i %s", (minor, code, text) => {
    expect(moneyText(minor, code)).toBe(text);
  });

  it("counts an empty code as USD", () => {
    expect([currencyDigits(""), moneyAmount(1999, null)]).toEqual([2, "19.99"]);
  });

  it("writes the long date, empty when missing or unreadable", () => {
    expect(longDate("2026-01-05T10:00:00Z", { timeZone: "UTC" })).toBe("5 January 2026");
    expect([longDate(null), longDate(""), longDate("soon")]).toEqual(["", "", ""]);
  });
});
