import { describe, expect, it } from "vitest";
import { classBody, classMoney, countText, descriptionText, inactiveToggleText, openSuggestions, suggestionsHeading, unusedText, type ClassUsage } from "./classes-logic";

const cls = (p: Partial<ClassUsage>): ClassUsage => ({ id: "c", name: "Main shop", description: null, is_active: true, entries: 3, money_in_minor: 0, money_out_minor: 0, ...p });

describe("classes texts", () => {
  it.each([
    [[cls({})], null],
    [[cls({ entries: 0 }), cls({ entries: 0, is_active: false })], "One active class has nothing filed against it."],
    [[cls({ entries: 0 }), cls({ entries: 0 }), cls({})], "2 active classes have nothing filed against them."],
  ])("unused note for %#", (list, want) => expect(unusedText(list)).toBe(want));

  it.each([
    [0, "0 classes"],
    [1, "1 class"],
    [4, "4 classes"],
  ])("%i → %s", (n, want) => expect(countText(n)).toBe(want));

  it("describes, toggles and heads the lists", () => {
    expect(descriptionText({ description: "  ", is_active: true })).toBe("No description");
    expect(descriptionText({ description: "Grant money", is_active: false })).toBe("Inactive · kept in history");
    expect(inactiveToggleText(2, false)).toBe("Show 2 inactive");
    expect(inactiveToggleText(2, true)).toBe("Hide inactive");
    expect(suggestionsHeading(false)).toBe("Common for your trade — tap to add");
    expect(suggestionsHeading(true)).toBe("Also common for your trade");
    expect(classMoney(0, "UGX")).toBe("—");
    expect(classMoney(150_000, "UGX")).toBe("UGX 150,000");
  });

  it("sends a trimmed name and a null description when none is given", () => {
    expect(classBody("  Relief grant ", "   ")).toEqual({ name: "Relief grant", description: null });
    expect(classBody("Branch", " Ntinda ")).toEqual({ name: "Branch", description: "Ntinda" });
  });

  it("offers only the suggestions not yet among the classes", () => {
    expect(openSuggestions(["Main shop", "Events", 3, ""], [cls({ name: "main SHOP" })])).toEqual(["Events"]);
  });
});
