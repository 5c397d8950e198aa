import { describe, expect, it } from "vitest";
import { csvField, csvText } from "./csv";

describe("CSV cells a spreadsheet would run", () => {
  it.each([
    ["=1+1", "'=1+1"],
    ["=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""],
    ["@SUM(A1:A2)", "'@SUM(A1:A2)"],
    ["-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"],
    ["+256 701 234 567", "'+256 701 234 567"],
    ["\tlead", "'\tlead"],
    ["\rlead", "'\rlead"],
    // the pages' own figures stay as written
    ["-12.50", "-12.50"],
    ["+1500", "+1500"],
    ["-0.5", "-0.5"],
    ["-1,500.00", '"-1,500.00"'],
    // ordinary text is untouched
    ["Sarah Nakato", "Sarah Nakato"],
    ["a=b", "a=b"],
    ["", ""],
  ])("%j → %j", (cell, written) => {
    expect(csvField(cell)).toBe(written);
  });

  it("guards inside fully quoted files too, and leaves numbers alone", () => {
    expect(csvField("=1+1", "all")).toBe('"\'=1+1"');
    expect(csvField(-3, "all")).toBe('"-3"');
    expect(csvField(-3)).toBe("-3");
  });

  it("writes a customers sheet row with a formula name as text", () => {
    expect(csvText(["Name", "Phone"], [["=1+1", "+256 701 234 567"]])).toBe("Name,Phone\n'=1+1,'+256 701 234 567");
  });
});
