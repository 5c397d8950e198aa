import { describe, expect, it } from "vitest";
import { BUSINESS_TYPE_GROUPS, BUSINESS_TYPES, DEFAULT_BUSINESS_TYPE, findBusinessType } from "./business-types";

describe("business types", () => {
  it("has forty types in six groups, in order, with unique codes", () => {
    expect(BUSINESS_TYPE_GROUPS.map((g) => [g.group, g.types.length])).toEqual([
      ["Commerce", 10],
      ["Food And Hospitality", 5],
      ["Services", 9],
      ["Production And Operations", 5],
      ["Community And Digital", 6],
      ["NGO, Faith & Impact", 5],
    ]);
    expect(BUSINESS_TYPES).toHaveLength(40);
    expect(new Set(BUSINESS_TYPES.map((t) => t.value)).size).toBe(40);
    expect(new Set(BUSINESS_TYPES.map((t) => t.label)).size).toBe(40);
  });

  it("defaults to the first type of the first group", () => {
    expect(BUSINESS_TYPES[0]?.value).toBe(DEFAULT_BUSINESS_TYPE);
    expect(findBusinessType(DEFAULT_BUSINESS_TYPE)?.label).toBe("Retail shop");
    expect(findBusinessType("healthcare_ngo")?.label).toBe("Health NGO or humanitarian organization");
    expect(findBusinessType("bank")).toBeUndefined();
  });
});
