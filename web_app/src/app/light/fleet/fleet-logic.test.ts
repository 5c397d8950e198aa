import { describe, expect, it } from "vitest";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { cashierLine, fleetCurrency, fleetPath, loadFailure, tillLine, varianceText } from "./fleet-logic";

describe("fleet lines", () => {
  it.each([
    [{ sales_count: 12, returns_count: 0 }, "12 sales"],
    [{ sales_count: 12, returns_count: 2 }, "12 sales · 2 returned"],
  ])("till %j reads %s", (t, want) => expect(tillLine(t)).toBe(want));

  it.each([
    [{ sales_count: 5, returns_count: 0, voids_count: 0 }, "5 sales"],
    [{ sales_count: 5, returns_count: 1, voids_count: 0 }, "5 sales · 1 returns"],
    [{ sales_count: 5, returns_count: 0, voids_count: 3 }, "5 sales · 3 voids"],
    [{ sales_count: 5, returns_count: 1, voids_count: 3 }, "5 sales · 1 returns · 3 voids"],
  ])("cashier %j reads %s", (c, want) => expect(cashierLine(c)).toBe(want));

  it("puts a plus before a surplus and leaves a shortfall's own minus", () => {
    expect(varianceText(2_000, "UGX")).toBe(`+${formatMoneyMinor(2_000, "UGX")}`);
    expect(varianceText(-5_000, "UGX")).toBe(formatMoneyMinor(-5_000, "UGX"));
    expect(varianceText(-5_000, "UGX").startsWith("+")).toBe(false);
    expect(varianceText(0, "KES")).toBe(formatMoneyMinor(0, "KES"));
  });

  it("takes the report's currency, else the business's, else UGX", () => {
    expect(fleetCurrency({ currency: "KES" }, "UGX")).toBe("KES");
    expect(fleetCurrency({ currency: null }, "TZS")).toBe("TZS");
    expect(fleetCurrency(null, null)).toBe("UGX");
  });

  it("asks for the period and words a failure", () => {
    expect(fleetPath(7)).toBe("/pos/fleet?days=7");
    expect(loadFailure("Server unavailable")).toBe("Couldn’t load the fleet: Server unavailable");
  });
});
