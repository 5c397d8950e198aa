import assert from "node:assert/strict";
import { test } from "node:test";

import { csvCell } from "../src/csv-cell.js";

test("a CSV cell guards formula-like text and leaves figures and numbers alone", () => {
  const cases: Array<[string | number | null, string]> = [
    ["=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""],
    ["@SUM(A1)", "'@SUM(A1)"],
    ["-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"],
    ["+256 701 234 567", "'+256 701 234 567"],
    ["\tx", "'\tx"],
    ["-12.50", "-12.50"],
    [-1500, "-1500"],
    ["Sarah", "Sarah"],
    [null, ""],
  ];
  for (const [v, want] of cases) assert.equal(csvCell(v), want, String(v));
  assert.equal(csvCell("=1", { quote: "all" }), "\"'=1\"");
});
