import { describe, expect, it } from "vitest";
import { chooseType, DEFAULT_FORM, formOf, providerName, railBody } from "./payments-logic";

describe("the invoice links' payment panel", () => {
  it("starts a business without a rail from a switched-off hosted checkout link", () => {
    expect(railBody(formOf(null))).toEqual({
      enabled: false, rail_type: "hosted_checkout", provider_code: "manual_link", label: "Pay online", action_label: "Open secure checkout",
      action_url: null, instructions: null, country_code: "UG", account_name: null, account_number: null, phone_number: null, bank_name: null,
      branch_name: null, reference_label: null, reference_value: null, support_phone: null,
    });
  });

  it.each([
    ["mobile_money", "mtn_ug", "MTN Mobile Money Uganda"],
    ["bank_transfer", "stanbic_ug", "Stanbic Bank Uganda"],
    ["hosted_checkout", "manual_link", "Hosted checkout link"],
  ] as const)("choosing %s selects its first provider, %s", (type, code, name) => {
    const from = { ...DEFAULT_FORM, rail_type: type === "hosted_checkout" ? ("bank_transfer" as const) : ("hosted_checkout" as const), provider_code: "x" };
    const f = chooseType(from, type);
    expect([f.provider_code, providerName(f.rail_type, f.provider_code)]).toEqual([code, name]);
  });

  it("keeps the provider when the same type is chosen again, and sends emptied fields as null, the rest trimmed", () => {
    const f = formOf({ enabled: true, rail_type: "bank_transfer", provider_code: "absa_ug", bank_name: "Absa", account_number: " 0123 ", branch_name: "Jinja" });
    expect(chooseType(f, "bank_transfer").provider_code).toBe("absa_ug");
    const body = railBody({ ...f, branch_name: "  " });
    expect([body.provider_code, body.account_number, body.branch_name, body.label]).toEqual(["absa_ug", "0123", null, null]);
  });

  it("reads a provider that is not of the rail's type as the type's first", () => {
    expect(formOf({ enabled: true, rail_type: "mobile_money", provider_code: "paystack" }).provider_code).toBe("mtn_ug");
  });
});
