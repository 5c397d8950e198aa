import { beforeAll, describe, expect, it } from "vitest";
import {
  decimals,
  formatAmount,
  formatDateTime,
  formatMoney,
  formatQuantity,
  formatTime,
  initials,
  parseAmount,
  relativeTime,
  startOfToday,
} from "./formats";

describe("money", () => {
  it.each([
    ["UGX", 0],
    [" ugx ", 0],
    ["RWF", 0],
    ["JPY", 0],
    ["KRW", 0],
    ["VND", 0],
    ["CLP", 0],
    ["ISK", 0],
    ["BIF", 0],
    ["XOF", 0],
    ["XAF", 0],
    ["GNF", 0],
    ["MGA", 0],
    ["KMF", 0],
    ["DJF", 0],
    ["KES", 2],
    ["USD", 2],
    // Three-decimal codes count two minor digits, as the native money rules do.
    ["KWD", 2],
    ["BHD", 2],
    ["", 2],
  ])("%s has %i decimals", (code, d) => {
    expect(decimals(code)).toBe(d);
  });

  it.each([
    [1234500, "UGX", "1,234,500"],
    [1234500, "KES", "12,345.00"],
    [5, "KES", "0.05"],
    [0, "KES", "0.00"],
    [-150, "KES", "-1.50"],
    [-1234567, "UGX", "-1,234,567"],
    [1234, "KWD", "12.34"],
    [900719925474099, "USD", "9,007,199,254,740.99"],
  ])("%i %s reads %s", (minor, code, text) => {
    expect(formatAmount(minor, code)).toBe(text);
  });

  it.each([Number.NaN, undefined, Infinity, -Infinity, null, "12"])("reads %s as a dash", (minor) => {
    expect(formatAmount(minor as unknown as number, "UGX")).toBe("—");
    expect(formatAmount(minor as unknown as number, "KES")).toBe("—");
  });

  it("writes what the en-US number format writes", () => {
    for (const minor of [0, 7, 99, 100, 123456, -98765, 100000000]) {
      for (const code of ["UGX", "KES"]) {
        const d = decimals(code);
        const intl = new Intl.NumberFormat("en-US", { minimumFractionDigits: d, maximumFractionDigits: d }).format(minor / 10 ** d);
        expect(formatAmount(minor, code)).toBe(intl);
      }
    }
  });

  it("puts the code as passed before the amount", () => {
    expect(formatMoney(1234500, "ugx")).toBe("ugx 1,234,500");
    expect(formatMoney(1050, "KES")).toBe("KES 10.50");
  });

  it.each([
    ["1,250.5", "KES", 125050],
    ["12.5", "UGX", 13],
    ["12.4", "UGX", 12],
    ["1.005", "KES", 101],
    ["1.004", "KES", 100],
    ["1.235", "KWD", 124],
    [" 1 500 ", "UGX", 1500],
    ["0", "KES", 0],
    ["1e3", "KES", null],
    ["0x10", "KES", null],
    ["Infinity", "KES", null],
    ["-5", "KES", null],
    ["1.", "KES", null],
    [".5", "KES", null],
    ["1.2.3", "KES", null],
    ["", "KES", null],
    ["99999999999999999", "UGX", null],
  ])("parses %s %s as %s", (text, code, minor) => {
    expect(parseAmount(text, code)).toBe(minor);
  });
});

describe("times", () => {
  beforeAll(() => {
    // Node reads the zone from the environment when a formatter is first built.
    (globalThis as unknown as { process: { env: Record<string, string | undefined> } }).process.env.TZ = "Africa/Kampala";
  });

  const now = new Date("2026-01-05T12:00:00Z");
  const ago = (seconds: number) => new Date(now.getTime() - seconds * 1000);

  it.each([
    [null, "never"],
    ["", "never"],
    ["not a time", "never"],
    [ago(0), "just now"],
    [ago(-30), "just now"],
    [ago(44), "just now"],
    [ago(45), "1 min ago"],
    [ago(59 * 60), "59 min ago"],
    [ago(59 * 60 + 30), "1 h ago"],
    [ago(35 * 3600), "35 h ago"],
    [ago(36 * 3600), "2 days ago"],
    [ago(10 * 86400), "10 days ago"],
  ])("%s is %s", (time, text) => {
    expect(relativeTime(time, now)).toBe(text);
  });

  it("writes dates and times the en-GB way in local time", () => {
    // 11:03 UTC is 14:03 in Kampala.
    const t = "2026-01-05T11:03:00Z";
    const month = new Intl.DateTimeFormat("en-GB", { month: "short" }).format(new Date(t));
    expect(formatDateTime(t)).toBe(`5 ${month} 2026, 14:03`);
    expect(formatDateTime(new Date(t))).toBe(`5 ${month} 2026, 14:03`);
    expect(formatTime(t)).toBe("14:03");
    expect(formatTime("2026-01-05T21:07:00Z")).toBe("00:07");
    expect(formatDateTime("nonsense")).toBe("");
  });

  it("gives local midnight of today", () => {
    expect(startOfToday(new Date("2026-01-05T22:30:00Z"))).toBe("2026-01-05T21:00:00.000Z");
  });
});

describe("names and quantities", () => {
  it.each([
    ["  ama  kofi mensah ", "AK"],
    ["ama", "A"],
    ["", "··"],
    ["   ", "··"],
    [null, "··"],
    ["élodie ngozi", "ÉN"],
  ])("initials of %j are %s", (name, text) => {
    expect(initials(name)).toBe(text);
  });

  it.each([
    [{ qty: 1500, unit_scale: 1000, unit: "kg" }, "1.5 kg"],
    [{ qty: 333, unit_scale: 1000, unit: "kg" }, "0.333 kg"],
    [{ qty: 2000, unit_scale: 1000, unit: "L" }, "2 L"],
    [{ qty: 1, unit_scale: 3, unit: "m" }, "0.333 m"],
    [{ qty: -250, unit_scale: 1000, unit: "kg" }, "-0.25 kg"],
    [{ qty: 3, unit_scale: 1, unit: "pc" }, "3 ×"],
    [{ qty: 2 }, "2 ×"],
  ])("%j reads %s", (line, text) => {
    expect(formatQuantity(line)).toBe(text);
  });
});
