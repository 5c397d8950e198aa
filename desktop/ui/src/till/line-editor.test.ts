import { describe, expect, it } from "vitest";
import { lineMenu, noteFromText, percentOff, priceFromText, productMenu, qtyBadgeText, qtyFromText } from "./line-editor";
import { formats, product } from "./test-fixtures";

const soap = product({ id: "soap", price_minor: 1005 });
const rice = product({ id: "rice", unit: "kg", unit_scale: 1000 });

describe("line editor", () => {
  it.each([
    ["", null],
    ["abc", null],
    ["1,005", null],
    ["900", 900],
    ["0", 0],
  ])("price %j", (text, price) => {
    expect(priceFromText(text, soap, "UGX", formats.parseAmount)).toBe(price);
  });

  it("takes percentages off the shelf price, halves up", () => {
    expect([5, 10, 20].map((p) => percentOff(soap, p))).toEqual([955, 905, 804]);
  });

  it("keeps notes trimmed and at most 160 characters", () => {
    expect([noteFromText("  "), noteFromText(" no onion ")]).toEqual([null, "no onion"]);
    expect(noteFromText(`${"a".repeat(159)} bcd`)).toBe("a".repeat(159));
  });

  it("applies only quantities above zero", () => {
    expect(["", "0", "12", "1a2"].map(qtyFromText)).toEqual([null, null, 12, 12]);
  });

  it("shows counted and weighed quantities and menus", () => {
    expect([qtyBadgeText({ qty: 3, product: soap }), qtyBadgeText({ qty: 1250, product: rice })]).toEqual(["3", "1.25 kg"]);
    expect(lineMenu({ qty: 1, product: soap }).map((i) => [i.label, !!i.disabled])).toEqual([
      ["One more", false],
      ["One fewer", true],
      ["Change price, quantity or note", false],
      ["Remove from the sale", false],
    ]);
    expect(lineMenu({ qty: 1500, product: rice }).map((i) => i.label)).toEqual(["Change price, quantity or note", "Remove from the sale"]);
    expect(productMenu(soap).map((i) => i.label)).toEqual(["Add one", "Add 2", "Add 5", "Add 10", "Copy name"]);
    expect(productMenu(rice).map((i) => i.label)).toEqual(["Weigh and add", "Copy name"]);
  });
});
