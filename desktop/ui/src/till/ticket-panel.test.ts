import { describe, expect, it } from "vitest";
import { account, formats, product } from "./test-fixtures";
import { listRowDetail, paymentButtons, recentSalesArgs, savedText, tilePrice } from "./ticket-panel";

const cash = account("cash", "cash", "Cash");
const momo = account("momo", "mobile_money", "MTN MoMo");

describe("paymentButtons", () => {
  it("makes the first account wide, offers a split, and needs a customer on account", () => {
    const buttons = paymentButtons([cash, momo], 12340, "UGX", null, false, formats.formatAmount);
    expect(buttons.map((b) => [b.label, b.title, b.disabled])).toEqual([
      ["Cash · 12,340 ▸", "Cash (F12)", false],
      ["MTN MoMo", null, false],
      ["Split", "Part cash, part mobile money…", false],
      ["On account", "Pick a customer first", true],
    ]);
    const one = paymentButtons([cash], 0, "UGX", { id: "c", name: "Aisha", phone: null, owes: 0 }, true, formats.formatAmount);
    expect(one.map((b) => [b.mode, b.title, b.disabled])).toEqual([
      ["single", "Cash (F12)", true],
      ["account", "Aisha pays later", true],
    ]);
    expect(paymentButtons([], 1, "UGX", null, false, formats.formatAmount)).toEqual([]);
  });
});

describe("panel texts", () => {
  it("shows what the discount saved, tile prices and row details", () => {
    expect([savedText(1305, "UGX", formats.formatAmount), savedText(0, "UGX", formats.formatAmount)]).toEqual(["− UGX 1,305", null]);
    expect(tilePrice(product({ id: "r", price_minor: 4000, unit: "kg", unit_scale: 1000 }), formats.formatAmount)).toBe("4,000 / kg");
    expect(tilePrice(product({ id: "s", price_minor: 250, currency: "USD" }), formats.formatAmount)).toBe("2.50");
    expect(listRowDetail(product({ id: "x", category: "Dairy", barcode: "600" }))).toBe("Dairy · 600");
    expect(recentSalesArgs(new Date("2026-01-31T12:00:00Z"))).toEqual({ since: "2026-01-01T12:00:00.000Z", limit: 2000 });
  });
});
