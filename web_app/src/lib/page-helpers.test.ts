import { describe, expect, it } from "vitest";
import { csvText } from "./csv";
import { customRange, inRange, presetRange, rangeLabel } from "./date-range";
import {
  amountInputText,
  formatMoneyCompact,
  formatMoneyExact,
  formatMoneyMinor,
  joinMessageLines,
  mailtoLink,
  readTypedAmount,
  readTypedCount,
  relativeTimeText,
  timeAgo,
  whatsappNumberFor,
  whatsappShareLink,
  wordsForCode,
} from "./page-helpers";

describe("money texts", () => {
  it.each([
    [1500, "UGX", "UGX 1,500"],
    [-1500, "ugx", "-UGX 1,500"],
    [1250, "USD", "USD 12.50"],
    [1200, "USD", "USD 12"],
    [1205, "KES", "KES 12.05"],
    [1500, "KWD", "KWD 15"],
    [1234, "KWD", "KWD 12.34"],
    [0, "", "USD 0"],
    [5, "XYZ1", "XYZ1 0.05"],
  ])("%i %s → %s", (minor, cur, text) => expect(formatMoneyMinor(minor, cur)).toBe(text));

  it.each([
    [1200, "KES", "KES 12.00"],
    [1205, "KES", "KES 12.05"],
    [-150_000, "KES", "-KES 1,500.00"],
    [1500, "UGX", "UGX 1,500"],
    [0, "", "USD 0.00"],
  ])("with exactly the currency's decimals %i %s → %s", (minor, cur, text) => expect(formatMoneyExact(minor, cur)).toBe(text));

  it.each([
    [1_234_567, "UGX", "UGX 1.2M"],
    [99_999, "UGX", "UGX 99,999"],
    [12_345_678, "USD", "USD 123.46K"],
    [-250_000_000, "KES", "-KES 2.5M"],
  ])("compact %i %s → %s", (minor, cur, text) => expect(formatMoneyCompact(minor, cur)).toBe(text));
});

describe("amount reading and input text", () => {
  it.each([
    ["1500", "UGX", 1500],
    ["1,500", "UGX", 1500],
    ["1,500,000", "KES", 150_000_000],
    ["1500000.50", "KES", 150_000_050],
    ["1,500,000.5", "KES", 150_000_050],
    [" 12.5 ", "USD", 1250],
    [".5", "KES", 50],
    ["7.", "KES", 700],
    ["-3", "UGX", -3],
    ["12.345", "USD", 1235],
    ["12.5", "UGX", 13],
    // anything else is refused, never read as 0
    ["1,5", "UGX", null],
    ["15,00", "KES", null],
    ["1,5000", "UGX", null],
    [",500", "UGX", null],
    ["1 500 000", "KES", 150_000_000],
    ["1 50", "UGX", null],
    ["", "USD", null],
    [".", "USD", null],
    ["abc", "USD", null],
    ["1e3", "USD", null],
    ["99999999999999999", "UGX", null],
  ])("%j in %s → %s", (text, cur, minor) => {
    expect(readTypedAmount(text, cur)).toBe(minor);
  });

  it.each([
    ["1,000", 1000],
    [" 12 ", 12],
    ["0", 0],
    ["1,00", null],
    ["2.5", null],
    ["-3", null],
    ["", null],
  ])("count %j → %s", (text, n) => expect(readTypedCount(text)).toBe(n));

  it.each([
    [1500, "UGX", "1500"],
    [1250, "USD", "12.50"],
    [1200, "USD", "12"],
    [1234, "KWD", "12.34"],
  ])("%i %s → %j", (minor, cur, text) => expect(amountInputText(minor, cur)).toBe(text));
});

describe("WhatsApp numbers", () => {
  it.each([
    ["0772 123456", "ug", "256772123456"],
    ["0722-123-456", "KE", "254722123456"],
    ["0803 123 4567", "NG", "2348031234567"],
    ["+44 7700 900123", "UG", "447700900123"],
    ["00256 772 123456", "KE", "256772123456"],
    ["+", "UG", null],
    ["12345", "UG", null],
    ["0772123", "FR", null],
    ["07721234", "FR", "07721234"],
    [null, "UG", null],
  ])("%j in %s → %j", (phone, country, number) => expect(whatsappNumberFor(phone, country)).toBe(number));

  it("puts the number in the path and the message in the query", () => {
    expect(whatsappShareLink("256772123456", "Hi & bye")).toBe("https://wa.me/256772123456?text=Hi%20%26%20bye");
    expect(whatsappShareLink(null, "Hi")).toBe("https://wa.me/?text=Hi");
  });
});

describe("small texts", () => {
  it("builds a mailto link", () => {
    expect(mailtoLink("a+b@x.test", "Invoice 1", "Hello\nthere")).toBe(
      "mailto:a%2Bb%40x.test?subject=Invoice%201&body=Hello%0Athere",
    );
  });
  it.each([
    ["cost_of_sales", "Cost Of Sales"],
    ["  mobile__money ", "Mobile Money"],
    ["", ""],
  ])("words for %j", (code, words) => expect(wordsForCode(code)).toBe(words));

  it("drops an empty line after an empty line", () => {
    expect(joinMessageLines(["a", "", "", "b", ""])).toBe("a\n\nb\n");
  });

  const now = new Date("2026-03-10T12:00:00Z");
  it.each([
    [null, "Waiting"],
    ["2026-03-10T11:59:45Z", "Just now"],
    ["2026-03-10T11:55:00", "5 minutes ago"],
    ["2026-03-10T15:00:00Z", "in 3 hours"],
    ["2026-03-09T10:00:00Z", "yesterday"],
    ["2026-03-07T12:00:00Z", "3 days ago"],
  ])("relative %j → %s", (t, text) => expect(relativeTimeText(t, now)).toBe(text));

  it.each([
    ["2026-03-10T11:59:50Z", "just now"],
    ["2026-03-10T11:15:00", "45 min ago"],
    ["2026-03-10T09:00:00Z", "3 h ago"],
    ["2026-03-09T11:00:00Z", "yesterday"],
    ["2026-03-06T12:00:00Z", "4 days ago"],
  ])("time ago %j → %s", (t, text) => expect(timeAgo(t, now)).toBe(text));
});

describe("date ranges", () => {
  const now = new Date("2026-03-10T08:00:00Z");
  it("counts presets back in UTC days without an upper bound", () => {
    expect(presetRange(7, now)).toEqual({ from: "2026-03-03", to: null, preset: "7" });
    expect(presetRange(90, now).from).toBe("2025-12-10");
  });
  it.each([
    [customRange("2026-03-01", "2026-03-05"), "2026-03-01 to 2026-03-05"],
    [customRange("2026-03-01", null), "from 2026-03-01"],
    [customRange(null, "2026-03-05"), "up to 2026-03-05"],
    [customRange(null, null), "Dates…"],
  ])("label %#", (range, text) => expect(rangeLabel(range)).toBe(text));

  it.each([
    ["2026-03-01T10:00:00", true],
    ["2026-03-05T10:00:00", true],
    ["2026-02-28T10:00:00", false],
    ["2026-03-06T10:00:00", false],
    ["not a date", true],
    [null, true],
  ])("inside 1–5 March: %j → %s", (t, inside) => {
    expect(inRange(t, customRange("2026-03-01", "2026-03-05"))).toBe(inside);
  });
});

describe("CSV writer", () => {
  it("quotes fields with quotes, commas or line feeds only", () => {
    expect(csvText(["A", "B"], [["x,y", 'say "hi"'], ["line\nbreak", 12], [null, "plain"]])).toBe(
      'A,B\n"x,y","say ""hi"""\n"line\nbreak",12\n,plain',
    );
  });
});
