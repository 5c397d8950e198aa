import { describe, expect, it } from "vitest";
import { contactBody, currencyInput, currencyWarning, formOf, logoHint, profileBody, profileChanged, withCountry } from "./business-logic";

const saved = formOf({ name: "Duka", business_type: "retail_shop", country_code: "UG", base_currency: "UGX", timezone: "Africa/Kampala", phone: "+256 1", vat_registered: false, vat_number: null });

describe("business details", () => {
  it("picking a country brings its currency and time zone; an unknown code keeps them", () => {
    expect(withCountry(saved, "KE")).toMatchObject({ country_code: "KE", base_currency: "KES", timezone: "Africa/Nairobi" });
    expect(withCountry(saved, "XX")).toMatchObject({ country_code: "XX", base_currency: "UGX", timezone: "Africa/Kampala" });
  });

  it.each([
    ["only the phone", { phone: "+256 2" }, false],
    ["the VAT switch", { vat_registered: true }, false],
    ["the name", { name: "Duka 2" }, true],
    ["the type", { business_type: "salon" }, true],
    ["the currency", { base_currency: "USD" }, true],
    ["the time zone", { timezone: "Africa/Nairobi" }, true],
  ])("a change of %s needs the profile write: %s", (_what, change, needed) => {
    expect(profileChanged(saved, { ...saved, ...change })).toBe(needed);
  });

  it("sends the name trimmed, empty texts as null, and no VAT number when not registered", () => {
    const f = { ...saved, name: "  Duka Two ", legal_name: " ", tin: " 100 ", vat_number: "V1" };
    expect(profileBody(f)).toEqual({ name: "Duka Two", business_type: "retail_shop", country_code: "UG", base_currency: "UGX", timezone: "Africa/Kampala" });
    expect(contactBody(f)).toEqual({ phone: "+256 1", whatsapp_number: null, whatsapp_opt_in: false, vat_registered: false, vat_number: null, tin: "100", legal_name: null });
    expect(contactBody({ ...f, vat_registered: true }).vat_number).toBe("V1");
  });

  it("keeps the currency to three upper-case letters and warns with the old and new", () => {
    expect(currencyInput("k3es x")).toBe("KES");
    expect(currencyWarning("UGX", "")).toContain("from UGX to —.");
    expect(currencyWarning("UGX", "KES")).toContain("from UGX to KES.");
    expect([logoHint(true), logoHint(false)]).toEqual(["A square PNG on a white background prints best.", "No logo yet. A square PNG on a white background prints best."]);
  });
});
