import { describe, expect, it } from "vitest";
import { chooseCountry, COUNTRIES, COUNTRY_GROUPS, defaultCountry, findCountry } from "./countries";

describe("countries", () => {
  it("lists every group's countries once, under unique well-formed codes", () => {
    expect(COUNTRIES).toEqual(COUNTRY_GROUPS.flatMap((g) => g.countries));
    expect(COUNTRY_GROUPS.filter((g) => g.countries.length === 0)).toEqual([]);
    expect(new Set(COUNTRIES.map((x) => x.value)).size).toBe(COUNTRIES.length);
    expect(new Set(COUNTRIES.map((x) => x.label)).size).toBe(COUNTRIES.length);
    expect(COUNTRIES.filter((x) => !/^[A-Z]{2}$/.test(x.value) || !/^[A-Z]{3}$/.test(x.currency))).toEqual([]);
  });

  it("names only time zones the runtime knows", () => {
    // Debian's ICU keeps older canonical names (Europe/Kiev for Europe/Kyiv), so
    // the check goes through DateTimeFormat and compares the canonical form.
    const known = new Set(Intl.supportedValuesOf("timeZone"));
    const unknown = COUNTRIES.filter((x) => {
      try {
        const canonical = new Intl.DateTimeFormat("en-GB", { timeZone: x.timezone }).resolvedOptions().timeZone;
        return !known.has(canonical);
      } catch {
        return true;
      }
    });
    expect(unknown.map((x) => `${x.value} ${x.timezone}`)).toEqual([]);
  });

  it("names only currencies the runtime knows", () => {
    const known = new Set(Intl.supportedValuesOf("currency"));
    expect(COUNTRIES.filter((x) => !known.has(x.currency)).map((x) => `${x.value} ${x.currency}`)).toEqual([]);
  });

  it("defaults to Uganda", () => {
    expect(defaultCountry()).toEqual({ value: "UG", label: "Uganda", currency: "UGX", timezone: "Africa/Kampala" });
  });

  it.each([
    ["KE", "KES", "Africa/Nairobi"],
    ["CD", "CDF", "Africa/Lubumbashi"],
    ["CY", "EUR", "Asia/Nicosia"],
    ["TR", "TRY", "Europe/Istanbul"],
    ["ZW", "USD", "Africa/Harare"],
    ["UA", "UAH", "Europe/Kyiv"],
    ["AR", "ARS", "America/Argentina/Buenos_Aires"],
  ])("choosing %s sets %s and %s", (code, currency, timezone) => {
    const form = { name: "Shop", country_code: "UG", base_currency: "UGX", timezone: "Africa/Kampala" };
    expect(chooseCountry(form, code)).toEqual({ name: "Shop", country_code: code, base_currency: currency, timezone });
  });

  it("keeps currency and time zone for a code not in the list", () => {
    const form = { country_code: "UG", base_currency: "UGX", timezone: "Africa/Kampala" };
    expect(chooseCountry(form, "FR")).toEqual({ country_code: "FR", base_currency: "UGX", timezone: "Africa/Kampala" });
  });

  it("shares currencies across countries", () => {
    const codesWith = (currency: string) => COUNTRIES.filter((x) => x.currency === currency).map((x) => x.value);
    expect(codesWith("XOF")).toEqual(["BJ", "BF", "GW", "CI", "ML", "NE", "SN", "TG"]);
    expect(codesWith("EUR")).toEqual(["CY", "HR", "EE", "GR", "LV", "LT", "ME", "PT", "SK", "SI"]);
    expect(findCountry("SN")?.currency).toBe("XOF");
  });
});
