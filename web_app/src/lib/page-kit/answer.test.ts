import { describe, expect, it } from "vitest";
import { shownAmount, shownCount, list, MISSING, record, rows, text, whole, wholeOr0 } from "./answer";

const money = (minor: number) => `KES ${minor / 100}`;
// Each malformed shape an answer or a field may come in.
const ODD: unknown[] = [undefined, null, {}, [], "12", 7.5, Number.NaN, true];

describe("answer readers", () => {
  it("record gives {} for anything but a plain object", () => {
    for (const x of [undefined, null, [], "x", 7, true]) expect(record(x as object | null)).toEqual({});
    const r = { a: 1 };
    expect(record(r)).toBe(r);
  });

  it("list gives [] unless an array; rows also leave out what is not a record", () => {
    for (const x of [undefined, null, {}, "ab", 7]) expect(list(x as unknown[] | null)).toEqual([]);
    expect(list([1, "a"])).toEqual([1, "a"]);
    expect(rows([{ id: "a" }, null, "b", 3, [], { id: "c" }] as Array<{ id: string }>)).toEqual([{ id: "a" }, { id: "c" }]);
    const whole = [{ id: "a" }];
    expect(rows(whole)).toBe(whole);
  });

  it.each([
    ["text", "Ama", "Ama"],
    ["number", 12, "12"],
    ["nothing", undefined, ""],
    ["object", {}, ""],
    ["NaN", Number.NaN, ""],
  ])("text of %s", (_n, x, want) => expect(text(x)).toBe(want));

  it("whole numbers only; amounts and counts show a dash when missing", () => {
    expect(whole(250_000)).toBe(250_000);
    expect(whole(-5)).toBe(-5);
    for (const x of ODD) {
      expect(whole(x)).toBeNull();
      expect(wholeOr0(x)).toBe(0);
      expect(shownAmount(x, money)).toBe(MISSING);
      expect(shownCount(x)).toBe(MISSING);
    }
    expect(whole(2 ** 60)).toBeNull();
    expect(shownAmount(150_050, money)).toBe("KES 1500.5");
    expect(shownCount(0)).toBe("0");
    expect(text(undefined, MISSING)).toBe(MISSING);
  });
});
