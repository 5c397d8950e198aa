import { describe, expect, it } from "vitest";
import { textSortKey } from "./text-sort-key";

// The key as first written, every text through the Unicode folding.
const slow = (text: string) =>
  text
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/\d+/g, (d) => d.replace(/^0+(?=\d)/, "").padStart(20, "0"));

describe("text sort key", () => {
  it.each([
    ["Grace Traders 12", "grace traders 00000000000000000012"],
    ["Café 007", "cafe 00000000000000000007"],
    ["ÅNGSTRÖM", "angstrom"],
    ["x²", "x00000000000000000002"],
    ["+256 772 000100", "+00000000000000000256 00000000000000000772 00000000000000000100"],
    ["", ""],
    ["Ssekandi", "ssekandi"],
    ["0", "00000000000000000000"],
    ["a000b0", "a00000000000000000000b00000000000000000000"],
    ["123456789012345678901234", "123456789012345678901234"],
    ["007x", "00000000000000000007x"],
  ])("%j", (text, want) => {
    expect(textSortKey(text)).toBe(want);
    expect(textSortKey(text)).toBe(slow(text));
  });

  it("orders numbers by value and folds case and accents", () => {
    const names = ["shop 10", "Shop 9", "école", "Ecole 2", "zebra"];
    expect([...names].sort((a, b) => (textSortKey(a) < textSortKey(b) ? -1 : 1))).toEqual(["école", "Ecole 2", "Shop 9", "shop 10", "zebra"]);
  });
});
