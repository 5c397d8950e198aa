import { describe, expect, it } from "vitest";
import { appMenuEntries, keyboardMenuPoint, menuIsSheet, nextMenuIndex, placeMenu, tidyMenu, type MenuEntry } from "./menu-items";

const noop = () => {};
const item = (label: string, disabled = false): MenuEntry => ({ kind: "item", label, onSelect: noop, disabled });
const sep: MenuEntry = { kind: "separator" };
const head = (label: string): MenuEntry => ({ kind: "heading", label });
const names = (entries: readonly MenuEntry[]) =>
  entries.map((e) => (e.kind === "separator" ? "—" : e.kind === "heading" ? `#${e.label}` : e.label));

describe("tidyMenu", () => {
  it.each([
    ["a heading, a separator and a heading", [head("A"), sep, head("B")], []],
    ["separators at the ends and in runs", [sep, item("a"), sep, sep, sep, item("b"), sep], ["a", "—", "b"]],
    ["a heading over its items", [head("Page"), item("a"), sep, head("Empty"), sep, item("b")], ["#Page", "a", "—", "b"]],
    ["two headings in a row", [head("A"), head("B"), item("b")], ["#B", "b"]],
    ["nothing", [], []],
  ])("%s", (_, entries, result) => {
    expect(names(tidyMenu(entries))).toEqual(result);
  });
});

describe("app menu and placement", () => {
  it("offers the pin entry that fits, before the extras", () => {
    const ctx = { open: noop, pin: noop, unpin: noop };
    expect(names(appMenuEntries({ ...ctx, pinned: true }, [item("Move left")]))).toEqual(["Open", "Unpin from the dock", "Move left"]);
    expect(names(appMenuEntries({ ...ctx, pinned: false }))).toEqual(["Open", "Pin to the dock"]);
  });

  it("places a keyboard-opened menu by the element", () => {
    expect(keyboardMenuPoint({ left: 100, top: 50, width: 30, height: 20 })).toEqual({ x: 115, y: 70 });
    expect(keyboardMenuPoint({ left: 100, top: 50, width: 300, height: 60 })).toEqual({ x: 124, y: 78 });
  });

  it.each([
    [{ x: 100, y: 100 }, { left: 100, top: 100 }],
    [{ x: 790, y: 100 }, { left: 592, top: 100 }],
    [{ x: 2, y: 2 }, { left: 8, top: 8 }],
    [{ x: 100, y: 550 }, { left: 100, top: 250 }],
    [{ x: 100, y: 200 }, { left: 100, top: 200 }],
    [{ x: 100, y: 292 }, { left: 100, top: 292 }],
    [{ x: 100, y: 293 }, { left: 100, top: 8 }],
  ])("a 200×300 menu at %o in an 800×600 window sits at %o", (point, at) => {
    expect(placeMenu(point, { width: 200, height: 300 }, { width: 800, height: 600 })).toEqual(at);
  });

  it("becomes a sheet only on a narrow touch screen", () => {
    expect(menuIsSheet(true, 759)).toBe(true);
    expect(menuIsSheet(true, 760)).toBe(false);
    expect(menuIsSheet(false, 400)).toBe(false);
  });

  it("steps over separators, headings and disabled items", () => {
    const entries = [head("A"), item("a"), sep, item("b", true), item("c")];
    expect(nextMenuIndex(entries, -1, 1)).toBe(1);
    expect(nextMenuIndex(entries, 1, 1)).toBe(4);
    expect(nextMenuIndex(entries, 4, 1)).toBe(1);
    expect(nextMenuIndex(entries, 1, -1)).toBe(4);
    expect(nextMenuIndex([sep, item("x", true)], -1, 1)).toBe(-1);
  });
});
