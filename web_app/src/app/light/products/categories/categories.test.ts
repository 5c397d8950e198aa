import { describe, expect, it } from "vitest";
import { addBody, cascadeCalls, editBody, groupRows, headingText, startDraft, subCountText, turnOffAsk, type Category } from "./categories-logic";

const cat = (id: string, p: Partial<Category> = {}): Category => ({
  id, name: id, parent_id: null, sort_order: 0, is_active: true, is_default: false, kind: "goods", icon_emoji: "📦", ...p,
});

// Drinks with three subcategories, Juice already off.
const DRINKS = cat("drinks", { name: "Drinks", icon_emoji: "🥤" });
const LIST = [
  DRINKS,
  cat("juice", { name: "Juice", parent_id: "drinks", sort_order: 2, is_active: false }),
  cat("sodas", { name: "Sodas", parent_id: "drinks", sort_order: 0 }),
  cat("water", { name: "Water", parent_id: "drinks", sort_order: 1 }),
  cat("bakery", { name: "Bakery", sort_order: 0, is_default: true }),
  cat("hardware", { name: "Hardware", sort_order: 1, is_active: false }),
];

describe("the category cascade", () => {
  it("turning the group off switches it and the two subcategories that were on", () => {
    expect(cascadeCalls(DRINKS, LIST)).toEqual([
      { id: "drinks", is_active: false },
      { id: "sodas", is_active: false },
      { id: "water", is_active: false },
    ]);
  });

  it("turning it on again switches all three subcategories with it", () => {
    const off = LIST.map((c) => (c.id === "drinks" || c.parent_id === "drinks" ? { ...c, is_active: false } : c));
    expect(cascadeCalls({ ...DRINKS, is_active: false }, off).map((c) => [c.id, c.is_active])).toEqual([
      ["drinks", true], ["sodas", true], ["water", true], ["juice", true],
    ]);
  });

  const GONE = [cat("tea", { name: "Tea" }), cat("chai", { name: "Chai", parent_id: "tea", is_active: false }), cat("green", { name: "Green", parent_id: "tea", is_active: false })];
  it.each([
    [DRINKS, LIST, "Its 3 subcategories go with it. Nothing already recorded changes — they just stop being offered on a new product."],
    [DRINKS, LIST.filter((c) => c.id !== "juice" && c.id !== "water"), "Its 1 subcategory goes with it. Nothing already recorded changes — they just stop being offered on a new product."],
    // its subcategories already off are still named
    [GONE[0]!, GONE, "Its 2 subcategories go with it. Nothing already recorded changes — they just stop being offered on a new product."],
    [cat("bakery", { name: "Bakery" }), LIST, "Nothing already recorded changes — it just stops being offered on a new product."],
  ])("asks before turning %s off", (group, list, detail) => {
    expect(turnOffAsk(group, list)).toEqual({ title: `Turn off ${group.name}?`, detail });
  });
});

describe("the list and its texts", () => {
  it("orders groups by sort order then name, each followed by its subcategories, hiding what is off", () => {
    const hidden = groupRows(LIST, false).map((r) => [r.group.name, r.subs.map((s) => s.name)]);
    expect(hidden).toEqual([["Bakery", []], ["Drinks", ["Sodas", "Water"]]]);
    const shown = groupRows(LIST, true).map((r) => [r.group.name, r.subs.map((s) => s.name)]);
    expect(shown).toEqual([["Bakery", []], ["Drinks", ["Sodas", "Water", "Juice"]], ["Hardware", []]]);
  });

  it("orders names of the same sort order by number and with accents in place", () => {
    const shelves = ["Shelf 10", "Shelf 9", "Épices", "Eggs", "Fruit"].map((name, i) => cat(`g${i}`, { name }));
    expect(groupRows(shelves, false).map((r) => r.group.name)).toEqual(["Eggs", "Épices", "Fruit", "Shelf 9", "Shelf 10"]);
  });

  it.each([
    [LIST, "4 in use · new products start on Bakery"],
    [LIST.map((c) => ({ ...c, is_default: false })), "4 in use"],
  ])("heading %#", (list, want) => expect(headingText(list)).toBe(want));

  it.each([
    [0, "No subcategories"],
    [1, "1 subcategory"],
    [3, "3 subcategories"],
  ])("%i → %s", (n, want) => expect(subCountText(n)).toBe(want));
});

describe("the dialog's bodies", () => {
  it("a new subcategory starts with its group's icon and kind and sends no kind", () => {
    const group = cat("svc", { kind: "service", icon_emoji: "🔧" });
    const draft = startDraft({ mode: "new", parent: group });
    expect(draft).toEqual({ name: "", kind: "service", icon: "🔧" });
    expect(addBody({ ...draft, name: " Repairs " }, group)).toEqual({ name: "Repairs", icon_emoji: "🔧", parent_id: "svc" });
    expect(editBody({ ...draft, name: "Repairs" }, true)).toEqual({ name: "Repairs", icon_emoji: "🔧" });
  });

  it("a new group starts as goods with the box and sends its kind", () => {
    const draft = startDraft({ mode: "new", parent: null });
    expect(draft).toEqual({ name: "", kind: "goods", icon: "📦" });
    expect(addBody({ ...draft, name: "Drinks" }, null)).toEqual({ name: "Drinks", icon_emoji: "📦", kind: "goods", parent_id: null });
    expect(editBody({ name: "Drinks", kind: "service", icon: "🥤" }, false)).toEqual({ name: "Drinks", icon_emoji: "🥤", kind: "service" });
  });
});
