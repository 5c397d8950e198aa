import { describe, expect, it } from "vitest";
import { formatMoneyMinor } from "./page-helpers";
import { COUNTRIES } from "@ui/shared/countries";
import { currencyDigits } from "@ui/shared/currency-digits";
import { decimals, formatMoney } from "@ui/shared/formats";

// The amount of a money text as a plain decimal without trailing fraction zeros:
// "KWD 1,500.00" and "KWD 1,500" both give "1500".
function valueOf(text: string, code: string): string {
  const n = text.replace(`${code} `, "").replace(/,/g, "");
  return n.includes(".") ? n.replace(/0+$/, "").replace(/\.$/, "") : n;
}

describe("one minor unit everywhere", () => {
  const codes = [...new Set(COUNTRIES.map((c) => c.currency))].sort();

  it.each(codes)("%s reads the same on the till and on the business pages", (code) => {
    expect(currencyDigits(code)).toBe(decimals(code));
    for (const minor of [1500, 7, 123456789, -250]) {
      expect(valueOf(formatMoneyMinor(minor, code), code)).toBe(valueOf(formatMoney(minor, code), code));
    }
  });

  it.each([
    ["UGX", 0],
    [" ugx ", 0],
    ["MGA", 0], // the platform says 2
    ["KWD", 2], // the platform says 3
    ["BHD", 2],
    ["PYG", 2], // the platform says 0
    ["KES", 2],
    ["", 2],
    [null, 2],
    ["NOT-A-CODE", 2],
  ])("%j has %i", (code, d) => expect(currencyDigits(code)).toBe(d));

  it("a KWD sale of 1,500 minor units reads 15 on the till and the home page", () => {
    expect([formatMoney(1500, "KWD"), formatMoneyMinor(1500, "KWD")]).toEqual(["KWD 15.00", "KWD 15"]);
  });
});
