import { describe, expect, it } from "vitest";
import { chooseCountry, COUNTRIES, COUNTRY_GROUPS, defaultCountry, findCountry } from "./countries";

describe("countries", () => {
  it("has 157 countries in five groups, in order, with unique well-formed codes", () => {
    expect(COUNTRY_GROUPS.map((g) => [g.group, g.countries.length])).toEqual([
      ["Africa", 54],
      ["Asia", 48],
      ["Caribbean", 16],
      ["Europe And Early Access Markets", 21],
      ["Americas And Growth Markets", 18],
    ]);
    expect(COUNTRIES).toHaveLength(157);
    expect(new Set(COUNTRIES.map((x) => x.value)).size).toBe(157);
    for (const x of COUNTRIES) {
      expect(x.value).toMatch(/^[A-Z]{2}$/);
      expect(x.currency).toMatch(/^[A-Z]{3}$/);
    }
    expect(COUNTRIES[0]?.label).toBe("Algeria");
    expect(COUNTRIES.at(-1)?.label).toBe("United States");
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
    const codesWith = (currency: string, group?: string) =>
      COUNTRY_GROUPS.filter((g) => group === undefined || g.group === group)
        .flatMap((g) => g.countries)
        .filter((x) => x.currency === currency)
        .map((x) => x.value);
    expect(codesWith("XOF")).toEqual(["BJ", "BF", "GW", "CI", "ML", "NE", "SN", "TG"]);
    expect(codesWith("EUR", "Europe And Early Access Markets")).toHaveLength(9);
    expect(codesWith("EUR")).toEqual(["CY", "HR", "EE", "GR", "LV", "LT", "ME", "PT", "SK", "SI"]);
    expect(findCountry("SN")?.currency).toBe("XOF");
  });
});
