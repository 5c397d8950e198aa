import { describe, expect, it } from "vitest";
import { offerIntro, offerItems, resultItems, resultNote, type LegacyReport, type LegacySummary } from "./legacy-texts";

const summary = (over: Partial<LegacySummary> = {}): LegacySummary => ({
  path: "/home/ann/.local/share/vek",
  queued_sales: 0,
  queued_other: 0,
  failed: 0,
  held: 0,
  printer: null,
  signed_in_as: null,
  business_id: null,
  ...over,
});

const report = (over: Partial<LegacyReport> = {}): LegacyReport => ({
  sales: 0,
  other_writes: 0,
  held: 0,
  already_here: 0,
  printer: false,
  renamed_to: null,
  ...over,
});

describe("offer card", () => {
  it("always names the waiting sales, even none", () => {
    expect(offerItems(summary())).toEqual({ sales: { count: "0", rest: " sales still waiting to reach your books" }, others: [] });
    expect(offerItems(summary({ queued_sales: 1 })).sales.rest).toBe(" sale still waiting to reach your books");
    expect(offerIntro(summary())).toBe("The previous VEK Desktop left this on the computer:");
    expect(offerIntro(summary({ signed_in_as: "ann@shop.ug" }))).toBe(
      "The previous VEK Desktop left this on the computer (signed in as ann@shop.ug):",
    );
  });

  it.each([
    [{ queued_other: 1 }, "1 other change waiting (customers, stock, drawer)"],
    [{ queued_other: 3 }, "3 other changes waiting (customers, stock, drawer)"],
    [{ held: 1 }, "1 held ticket"],
    [{ held: 2 }, "2 held tickets"],
    [{ printer: "10.0.0.9:9100" }, "A receipt printer at 10.0.0.9:9100"],
    [{ failed: 1 }, "1 sale the server had refused: these stay in the old file for you to look at"],
  ])("%j", (over, line) => expect(offerItems(summary(over)).others).toEqual([line]));
});

describe("result card", () => {
  it.each([
    [report({ sales: 5 }), ["✓ 5 sales queued to sync"]],
    [report({ sales: 1, already_here: 2 }), ["✓ 1 sale queued to sync (2 were already here)"]],
    [
      report({ other_writes: 1, held: 2, printer: true }),
      [
        "✓ 0 sales queued to sync",
        "✓ 1 other change: customers, stock, drawer movements",
        "✓ 2 held tickets, under Till → Held",
        "✓ The receipt printer and the receipt's heading and footer",
      ],
    ],
  ])("%#", (r, lines) => expect(resultItems(r)).toEqual(lines));

  it("names the kept file when it was renamed", () => {
    expect(resultNote(report())).not.toContain("kept as");
    expect(resultNote(report({ renamed_to: "/home/a/.vek/till.db.imported" }))).toMatch(/ The old file is kept as \/home\/a\/\.vek\/till\.db\.imported\.$/);
  });
});
