import { describe, expect, it } from "vitest";
import { canSave, defaultUnit, headingText, nameChanged, showsAsText, shownUnits, unitBody, type DraftUnit, type Unit } from "./units-logic";

const unit = (id: string, p: Partial<Unit> = {}): Unit => ({ id, name: id, abbreviation: id, sort_order: 0, is_active: true, is_default: false, ...p });

describe("the short form a new unit's name fills in", () => {
  const type = (text: string, isNew = true, start: DraftUnit = { name: "", abbreviation: "" }) =>
    Array.from(text).reduce((d, _, i) => nameChanged(d, text.slice(0, i + 1), isNew), start);

  it.each([
    // typed letter by letter, the short form stops at the first letter
    ["typed", () => type("Crate"), { name: "Crate", abbreviation: "c" }],
    // pasted whole, it takes up to four letters
    ["pasted", () => nameChanged({ name: "", abbreviation: "" }, "Crate", true), { name: "Crate", abbreviation: "crat" }],
    ["pasted short", () => nameChanged({ name: "", abbreviation: "" }, "Kg", true), { name: "Kg", abbreviation: "kg" }],
    ["a short form already written stays", () => nameChanged({ name: "", abbreviation: "btl" }, "Bottle", true), { name: "Bottle", abbreviation: "btl" }],
    ["an existing unit never fills it", () => nameChanged({ name: "", abbreviation: "" }, "Crate", false), { name: "Crate", abbreviation: "" }],
  ])("%s", (_, run, want) => expect(run()).toEqual(want));

  it("needs both texts, trimmed", () => {
    expect(canSave({ name: " ", abbreviation: "x" })).toBe(false);
    expect(canSave({ name: "Crate", abbreviation: " " })).toBe(false);
    expect(unitBody({ name: " Crate ", abbreviation: " crt " })).toEqual({ name: "Crate", abbreviation: "crt" });
  });
});

describe("the list and its texts", () => {
  const LIST = [
    unit("kg", { name: "Kilogram", sort_order: 1 }),
    unit("pcs", { name: "Piece", sort_order: 0, is_default: true, is_active: false }),
    unit("crate", { name: "Crate", sort_order: 2, is_default: true }),
  ];

  it("the default is the first that is default and on", () => {
    expect(defaultUnit(LIST)?.id).toBe("crate");
    expect(shownUnits(LIST, false).map((u) => u.id)).toEqual(["kg", "crate"]);
    expect(shownUnits(LIST, true).map((u) => u.id)).toEqual(["pcs", "kg", "crate"]);
  });

  it("orders names of the same sort order by number", () => {
    const boxes = [unit("b12", { name: "Box of 12" }), unit("b6", { name: "Box of 6" }), unit("b24", { name: "box of 24" })];
    expect(shownUnits(boxes, false).map((u) => u.id)).toEqual(["b6", "b12", "b24"]);
  });

  it.each([
    [LIST, "2 in use · new products start in crate"],
    [[unit("kg", { name: "Kilogram" })], "1 in use"],
    [[unit("kg", { is_active: false })], "How you count things — nothing set up yet."],
    [[], "How you count things — nothing set up yet."],
  ])("heading %#", (list, want) => expect(headingText(list)).toBe(want));

  it("says how the short form shows, and when it is off", () => {
    expect(showsAsText(unit("kg"))).toBe("Shows as “kg” on labels and receipts");
    expect(showsAsText(unit("kg", { is_active: false }))).toBe("Shows as “kg” on labels and receipts · turned off");
  });
});
