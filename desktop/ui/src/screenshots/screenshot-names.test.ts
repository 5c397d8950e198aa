import { describe, expect, it } from "vitest";
import { routeLabel, screenshotName } from "./screenshot-names";
import { pageStillLoading, TOUR_SHOTS, tourDelay } from "./tour-plan";

describe("screenshot names", () => {
  it.each([
    ["/", "Home"],
    ["", "Home"],
    ["/light", "Home"],
    ["/light/", "Home"],
    ["/till", "Till"],
    ["/till/receipts", "Till-Receipts"],
    ["/device", "Desktop-Settings"],
    ["/light/bills/ageing", "Bills-Ageing"],
    ["/logs", "Logs"],
    ["/light//money/", "Money"],
    ["/light/purchase-orders", "Purchase-orders"],
  ])("label of %s", (route, label) => expect(routeLabel(route)).toBe(label));

  it("stamps local time with padded parts", () => {
    expect(screenshotName("/till/receipts", new Date(2026, 2, 3, 14, 5, 9))).toBe(
      "Screenshot-Till-Receipts-2026-03-03-140509.png",
    );
    expect(screenshotName("/light", new Date(2026, 10, 23, 0, 0, 0))).toBe("Screenshot-Home-2026-11-23-000000.png");
  });
});

describe("tour plan", () => {
  it("walks 24 numbered shots in order", () => {
    expect(TOUR_SHOTS).toHaveLength(24);
    TOUR_SHOTS.forEach((s, i) => expect(s.file.startsWith(String(i + 1).padStart(2, "0") + "-")).toBe(true));
    expect(TOUR_SHOTS.map((s) => s.before?.kind ?? "-").join("")).toBe("-".repeat(19) + "scrollopenopenopenopen");
    expect(TOUR_SHOTS[19]).toEqual({
      file: "20-Desktop-Settings-Local-SQL-Backup.png",
      route: "/device",
      before: { kind: "scroll", top: 950, waitMs: 250 },
    });
    expect(TOUR_SHOTS[23]?.before).toEqual({ kind: "open", overlay: "assistant", waitMs: 320 });
  });

  it.each([
    [100, 350],
    [null, 950],
    [undefined, 950],
    [0, 350],
    [2000, 2000],
    ["2000", 950],
    [true, 950],
    [{ ms: 2000 }, 950],
    [Number.NaN, 950],
    [Number.POSITIVE_INFINITY, 950],
  ])("delay %s gives %d ms", (asked, ms) => expect(tourDelay(asked)).toBe(ms));

  it("waits while a spinner or an opening text shows", () => {
    expect(pageStillLoading(false, "Opening… invoices")).toBe(true);
    expect(pageStillLoading(true, "")).toBe(true);
    expect(pageStillLoading(false, "Invoices")).toBe(false);
  });
});
