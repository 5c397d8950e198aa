import { describe, expect, it } from "vitest";
import { BUSINESS_TYPE_GROUPS, BUSINESS_TYPES, DEFAULT_BUSINESS_TYPE, findBusinessType } from "./business-types";

describe("business types", () => {
  it("lists every group's types once, under unique codes and labels", () => {
    expect(BUSINESS_TYPES).toEqual(BUSINESS_TYPE_GROUPS.flatMap((g) => g.types));
    expect(BUSINESS_TYPE_GROUPS.filter((g) => g.types.length === 0)).toEqual([]);
    expect(new Set(BUSINESS_TYPE_GROUPS.map((g) => g.group)).size).toBe(BUSINESS_TYPE_GROUPS.length);
    expect(new Set(BUSINESS_TYPES.map((t) => t.value)).size).toBe(BUSINESS_TYPES.length);
    expect(new Set(BUSINESS_TYPES.map((t) => t.label)).size).toBe(BUSINESS_TYPES.length);
    // The code goes to the server as it stands.
    expect(BUSINESS_TYPES.filter((t) => !/^[a-z][a-z0-9_]*$/.test(t.value))).toEqual([]);
  });

  it("defaults to the first type of the first group", () => {
    expect(BUSINESS_TYPES[0]?.value).toBe(DEFAULT_BUSINESS_TYPE);
    expect(findBusinessType(DEFAULT_BUSINESS_TYPE)?.label).toBe("Retail shop");
    expect(findBusinessType("healthcare_ngo")?.label).toBe("Health NGO or humanitarian organization");
    expect(findBusinessType("bank")).toBeUndefined();
  });
});
