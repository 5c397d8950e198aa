import { describe, expect, it } from "vitest";
import { discountButtonLabel, discountedPrice, parseOtherPercent } from "./discounts";

describe("discountedPrice", () => {
  it.each([
    [1005, 10, 905],
    [1005, 5, 955], // 954.75
    [1000, 12.5, 875],
    [1004, 12.5, 879], // 878.5 halves up
    [1003, 33.3, 669], // 668.998
    [999999999999, 12.5, 874999999999], // 874,999,999,999.125
    [1005, 0, 1005],
  ])("%i less %d %% is %i", (price, pct, out) => {
    expect(discountedPrice(price, pct)).toBe(out);
  });
});

describe("parseOtherPercent", () => {
  it.each([
    ["12.5", 12.5],
    ["12.55", 12.6],
    ["0", 0],
    ["99.9", 99.9],
    ["7%", 7],
    ["100", null],
    ["99.96", null],
    ["", null],
    [".", null],
    ["1.2.3", null],
  ])("%s", (text, value) => {
    expect(parseOtherPercent(text)).toBe(value);
  });

  it("labels the button with the percent", () => {
    expect([discountButtonLabel(0), discountButtonLabel(12.5)]).toEqual(["Discount", "Discount 12.5%"]);
  });
});
