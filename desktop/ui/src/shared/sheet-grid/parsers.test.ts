import { describe, expect, it } from "vitest";
import { readClipboardText, writeClipboardText } from "./clipboard";
import {
  amountToText,
  currencyDigits,
  readAmount,
  readDate,
  readOptionalText,
  readRequiredText,
  readWholeNumber,
  readYesNo,
} from "./parsers";

const good = (value: unknown) => ({ ok: true, value });
const bad = (error: string) => ({ ok: false, error });

describe("currency digits", () => {
  it.each([
    ["UGX", 0],
    [" ugx ", 0],
    ["KES", 2],
    ["KWD", 2],
    ["JPY", 0],
    ["", 2],
    ["NOT-A-CODE", 2],
  ])("%s has %i", (code, d) => expect(currencyDigits(code)).toBe(d));
});

describe("amount reader", () => {
  it.each([
    ["1,500", "UGX", good(1500)],
    ["UGX 1,500", "UGX", good(1500)],
    ["ugx1500", "UGX", good(1500)],
    [" 1 500 ", "UGX", good(1500)],
    ["1\u00a0500", "UGX", good(1500)],
    ["12.5", "KES", good(1250)],
    ["KES 1,250.05", "KES", good(125005)],
    ["0.005", "KWD", bad("KWD has 2 decimal places")],
    ["7", "KES", good(700)],
    ["-0", "KES", good(0)],
    ["", "UGX", bad("A price is needed")],
    ["  UGX  ", "UGX", bad("A price is needed")],
    ["1.5", "UGX", bad("UGX has no decimal places")],
    ["1.505", "KES", bad("KES has 2 decimal places")],
    ["-2", "KES", bad("A price cannot be negative")],
    ["-2.555", "KES", bad("A price cannot be negative")],
    ["abc", "UGX", bad('"abc" is not an amount')],
    ["1e3", "KES", bad('"1e3" is not an amount')],
    ["1.", "KES", bad('"1." is not an amount')],
    ["KES 1,500", "UGX", bad('"KES 1,500" is not an amount')],
    ["9007199254740991", "UGX", good(9007199254740991)],
    ["9007199254740992", "UGX", bad("That amount is too large")],
    ["90071992547409.92", "KES", bad("That amount is too large")],
  ])("%j in %s", (text, code, want) => expect(readAmount(text, code)).toEqual(want));

  it.each([
    [1500, "UGX", "1500"],
    [150000, "KES", "1500.00"],
    [5, "KES", "0.05"],
    [-150, "KES", "-1.50"],
    [1234, "KWD", "12.34"],
    [0, "KES", "0.00"],
  ])("%i %s writes %s and reads back", (minor, code, text) => {
    expect(amountToText(minor, code)).toBe(text);
    if (minor >= 0) expect(readAmount(text, code)).toEqual(good(minor));
  });
});

describe("number, text and yes/no readers", () => {
  it.each([
    ["12", 0, good(12)],
    [" 1,200 ", 0, good(1200)],
    ["-3", -5, good(-3)],
    ["-3", 0, bad("Cannot be below 0")],
    ["0", 1, bad("Cannot be below 1")],
    ["1.5", 0, bad('"1.5" is not a whole number')],
    ["", 0, bad('"" is not a whole number')],
    ["99999999999999999999", 0, bad('"99999999999999999999" is not a whole number')],
  ])("whole number %j (min %i)", (text, min, want) => expect(readWholeNumber(text, min)).toEqual(want));

  it.each([
    ["  ", 5, good(null)],
    [" ab ", 5, good("ab")],
    ["abcdef", 5, bad("At most 5 characters")],
    ["ñññññ", 5, good("ñññññ")],
  ])("optional text %j", (text, max, want) => expect(readOptionalText(text, max)).toEqual(want));

  it.each([
    [" ", 10, 1, bad("Cannot be empty")],
    ["ab", 10, 3, bad("At least 3 characters")],
    ["abcdefghijk", 10, 1, bad("At most 10 characters")],
    [" Sugar ", 10, 1, good("Sugar")],
  ])("required text %j", (text, max, min, want) => expect(readRequiredText(text, max, min)).toEqual(want));

  it.each([
    ["y", true],
    ["ON", true],
    ["✓", true],
    [" Yes ", true],
    ["1", true],
    ["true", true],
    ["n", false],
    ["OFF", false],
    ["0", false],
    ["", false],
  ])("yes or no %j", (text, value) => expect(readYesNo(text)).toEqual(good(value)));

  it("refuses anything else as yes or no", () => {
    expect(readYesNo(" maybe ")).toEqual(bad('"maybe" is not yes or no'));
  });
});

describe("date reader", () => {
  it.each([
    ["2026-3-7", "2026-03-07"],
    ["2026-03-07T10:00:00Z", "2026-03-07"],
    ["2026-03-07 10:00", "2026-03-07"],
    ["7/3/2026", "2026-03-07"],
    ["07.03.26", "2026-03-07"],
    ["7-3-2026", "2026-03-07"],
    ["7 march 2026", "2026-03-07"],
    ["7 March, 2026", "2026-03-07"],
    ["7-mar-26", "2026-03-07"],
    ["march 7 2026", "2026-03-07"],
    ["March 7, 2026", "2026-03-07"],
    ["Sept 30 2026", "2026-09-30"],
    ["29/02/2028", "2028-02-29"],
    ["  31   dec   2026 ", "2026-12-31"],
  ])("%j reads %s", (text, value) => expect(readDate(text)).toEqual(good(value)));

  it.each([
    ["", "A date is needed"],
    ["   ", "A date is needed"],
    ["31/02/2026", '"31/02/2026" is not a real date'],
    ["29/02/2026", '"29/02/2026" is not a real date'],
    ["2026-13-01", '"2026-13-01" is not a real date'],
    ["0/1/2026", '"0/1/2026" is not a real date'],
    ["7 foo 2026", '"7 foo 2026" is not a date'],
    ["7/3-2026", '"7/3-2026" is not a date'],
    ["7 mar 202", '"7 mar 202" is not a date'],
    ["tomorrow", '"tomorrow" is not a date'],
  ])("%j fails", (text, error) => expect(readDate(text)).toEqual(bad(error)));
});

describe("clipboard text", () => {
  it.each([
    ["a\tb\nc\td", [["a", "b"], ["c", "d"]]],
    ["a\tb\r\nc\td\r\n", [["a", "b"], ["c", "d"]]],
    ["a\rb", [["a"], ["b"]]],
    ["a\t\n", [["a", ""]]],
    ["\n", [[""]]],
    ["", []],
    ['"x\ty"\tz', [["x\ty", "z"]]],
    ['"say ""hi"""', [['say "hi"']]],
    ['"two\nlines"\tb\nc', [["two\nlines", "b"], ["c"]]],
    ['"ab"cd\te', [["abcd", "e"]]],
    ['5" nail\tx', [['5" nail', "x"]]],
  ])("reads %j", (text, rows) => expect(readClipboardText(text)).toEqual(rows));

  it("writes what it reads back", () => {
    const rows = [
      ["plain", 'a "quote"', "tab\there"],
      ["line\nfeed", "", "UGX 1,500"],
    ];
    const text = writeClipboardText(rows);
    expect(text).toBe('plain\t"a ""quote"""\t"tab\there"\n"line\nfeed"\t\tUGX 1,500');
    expect(readClipboardText(text)).toEqual(rows);
  });
});
