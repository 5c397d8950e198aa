import { describe, expect, it } from "vitest";
import { addonName, addonPrice, dueLine, nextModules, paymentAmount, paymentLine, priceLine, statusWords, usageLine, usagePercent } from "./plan-logic";

describe("the parts a toggle sends", () => {
  it.each([
    [["business"], "hr", false, ["accounts", "inventory", "ngo", "circles"]],
    [["accounts", "inventory", "ngo", "circles"], "hr", true, ["business"]],
    [["accounts"], "accounts", false, ["business"]],
    [["hr", "accounts"], "circles", true, ["accounts", "hr", "circles"]],
    [["accounts", "hr"], "accounts", true, ["accounts", "hr"]],
    [[], "ngo", false, ["accounts", "inventory", "hr", "circles"]],
  ] as const)("%j with %s turned on=%s sends %j", (modules, part, on, sent) => {
    expect(nextModules(modules, part, on)).toEqual(sent);
  });

  it("turning every part off one by one ends at the whole product", () => {
    let modules: string[] = ["business"];
    const seen: string[][] = [];
    for (const p of ["accounts", "inventory", "hr", "ngo", "circles"] as const) {
      modules = nextModules(modules, p, false);
      seen.push(modules);
    }
    expect(seen.at(-2)).toEqual(["circles"]);
    expect(modules).toEqual(["business"]);
  });
});

describe("the plan card", () => {
  it.each([
    [{ consumed_tokens: 182_400, included_tokens: 250_000, addon_tokens: 50_000 }, 61],
    [{ consumed_tokens: 61_250, included_tokens: 50_000, addon_tokens: 0 }, 100],
    [{ consumed_tokens: 5, included_tokens: 0, addon_tokens: 0 }, 100],
    [{ consumed_tokens: 0, included_tokens: 0, addon_tokens: 0 }, 0],
    [{ consumed_tokens: 1, included_tokens: 200, addon_tokens: 0 }, 1],
  ])("usage %j fills %i%%", (usage, percent) => {
    expect(usagePercent(usage)).toBe(percent);
  });

  it("words the usage, the price, the renewal and the add-ons", () => {
    expect(usageLine({ consumed_tokens: 182_400, available_tokens: 117_600, overage_tokens: 0 })).toBe("182,400 used · 117,600 left");
    expect(usageLine({ consumed_tokens: 61_250, available_tokens: 0, overage_tokens: 11_250 })).toBe("61,250 used · 0 left · 11,250 over");
    expect(priceLine({ currency: "USD", price_minor: 2900, local_currency: "UGX", local_price_minor: 107_000, billing_interval: "month" })).toBe("UGX 107,000 / month");
    expect(priceLine({ currency: "USD", price_minor: 1500, local_currency: null, billing_interval: "month" })).toBe("USD 15 / month");
    expect(dueLine({ is_in_trial: true, days_until_trial_end: 9 })).toEqual({ label: "Trial ends", value: "in 9 days" });
    expect(dueLine({ is_in_trial: false, days_until_renewal: null })).toEqual({ label: "Renews", value: "—" });
    expect(statusWords({ status: "past_due", status_detail: null })).toBe("Past Due");
    expect(statusWords({ status: "active", status_detail: "Paid by M-Pesa" })).toBe("Paid by M-Pesa");
    const addon = { id: "a", package_name: "Extra Wendari tokens", quantity: 2, currency: "UGX", price_minor: 18_500, billing_interval: "month" };
    expect([addonName(addon), addonName({ ...addon, quantity: 1 }), addonPrice(addon)]).toEqual(["Extra Wendari tokens × 2", "Extra Wendari tokens", "UGX 18,500 / month"]);
  });

  it("words a payment, with its status only when it did not complete", () => {
    const p = { id: "p", package_name: null, months: 3, paid_at: "2026-11-27T10:00:00Z", provider: "mtn_momo", amount_minor: 321_000, currency: "UGX", status: "failed" };
    expect(paymentLine(p, "en-GB")).toBe("Subscription · 3 months · 27 Nov 2026 · MTN Mobile Money");
    expect(paymentAmount(p)).toBe("UGX 321,000 · failed");
    expect(paymentAmount({ ...p, status: "completed" })).toBe("UGX 321,000");
  });
});
