import { describe, expect, it } from "vitest";
import { formats, product } from "./test-fixtures";
import { keepWeightInput, weighedQty, weighingView } from "./weighed";

describe("weighedQty", () => {
  it.each([
    ["1.5", 1000, 1500],
    ["1,5", 1000, 1500],
    ["0,333", 1000, 333],
    ["0.3335", 1000, 334],
    [".25", 1000, 250],
    ["2", 1000, 2000],
    ["1,5,2", 1000, 0],
    ["1.5,2", 1000, 0],
    ["0", 1000, 0],
    ["", 1000, 0],
    ["kg", 1000, 0],
    ["0.001", 100, 0],
    ["2.55", 100, 255],
  ])("%s at scale %i gives %i", (text, scale, qty) => {
    expect(weighedQty(text, scale)).toBe(qty);
  });

  it("keeps digits, points and commas", () => {
    expect(keepWeightInput("1,5 kg.")).toBe("1,5.");
  });
});

describe("weighingView", () => {
  const rice = product({ id: "rice", name: "Rice", price_minor: 4000, unit: "kg", unit_scale: 1000, track_stock: true, available_qty: 2250 });

  it("prices the typed weight at the shelf price", () => {
    expect(weighingView(rice, "1,5", "UGX", formats.formatAmount)).toEqual({
      title: "Sold by the kg",
      priceText: "UGX 4,000 per kg · 2.25 kg left",
      qty: 1500,
      comesTo: "6,000",
      canAdd: true,
    });
    expect(weighingView(rice, "0.333", "UGX", formats.formatAmount).comesTo).toBe("1,332");
  });

  it("refuses more than the whole stock and an empty weight", () => {
    expect(weighingView(rice, "2.3", "UGX", formats.formatAmount)).toMatchObject({ comesTo: "More than is in stock", canAdd: false });
    expect(weighingView(rice, "", "UGX", formats.formatAmount)).toMatchObject({ qty: 0, canAdd: false });
    expect(weighingView({ ...rice, track_stock: false }, "9", "UGX", formats.formatAmount)).toMatchObject({
      priceText: "UGX 4,000 per kg",
      canAdd: true,
    });
  });
});
