import { describe, expect, it } from "vitest";
import { nounFor, plural } from "./count-text";

describe("count texts", () => {
  it.each([
    [0, "asset", undefined, "0 assets"],
    [1, "asset", undefined, "1 asset"],
    [2, "asset", undefined, "2 assets"],
    [1, "person", "people", "1 person"],
    [3, "person", "people", "3 people"],
    [1, "record", undefined, "1 record"],
  ])("%i %s", (n, one, many, text) => {
    expect(plural(n, one, many)).toBe(text);
  });

  it("gives the noun alone", () => {
    expect(`Imported 2 of 2 ${nounFor(2, "asset")}.`).toBe("Imported 2 of 2 assets.");
    expect(nounFor(1, "day")).toBe("day");
  });
});
