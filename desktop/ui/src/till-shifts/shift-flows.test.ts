import { describe, expect, it } from "vitest";
import { formatDateTime } from "../shared/formats";
import {
  canOpenShift,
  closedText,
  closeShiftRequest,
  countedDifference,
  drawerChoices,
  movementEnqueue,
  movementRecordedText,
  movementRow,
  openShiftRequest,
  printReportArgs,
  readFloat,
  recentShiftRows,
  reportPrintedText,
  reportRequest,
  shiftCurrency,
  varianceText,
  type ActiveShift,
} from "./shift-flows";

const shift: ActiveShift = {
  id: "sh-1",
  currency: "UGX",
  location_label: "Front till",
  opened_at: "2026-01-05T06:00:00Z",
  opening_float_minor: 50000,
  running_expected_cash_minor: 182000,
  sales_count: 12,
  sales_total_minor: 140000,
  payouts_total_minor: 8000,
  drops_total_minor: 0,
  cash_movements: [],
};

describe("opening a shift", () => {
  it.each([
    ["", "UGX", 0],
    ["  ", "UGX", 0],
    ["50,000", "UGX", 50000],
    ["1,250.5", "KES", 125050],
    ["abc", "UGX", null],
    ["-5", "UGX", null],
  ])("float %j in %s reads %s", (text, code, minor) => expect(readFloat(text, code)).toBe(minor));

  it("needs a drawer and a readable float", () => {
    expect(canOpenShift("cash-1", "", "UGX")).toBe(true);
    expect(canOpenShift("cash-1", "abc", "UGX")).toBe(false);
    expect(canOpenShift(null, "100", "UGX")).toBe(false);
    expect(openShiftRequest("cash-1", 0)).toEqual({
      method: "POST",
      path: "/pos/shifts/open",
      body: { money_location_id: "cash-1", opening_float_minor: 0 },
    });
  });

  it("offers the cash accounts, or every account without one", () => {
    const bank = { id: "b", type: "bank", label: "Bank" };
    const till = { id: "c", type: "cash", label: "Till" };
    const momo = { id: "m", type: "mobile_money", label: "MoMo" };
    expect(drawerChoices([bank, till, momo])).toEqual([till]);
    expect(drawerChoices([bank, momo])).toEqual([bank, momo]);
  });

  it("uses the open shift's currency before the workspace's", () => {
    expect(shiftCurrency({ currency: "KES", active_shift: shift })).toBe("UGX");
    expect(shiftCurrency({ currency: "KES", active_shift: null })).toBe("KES");
  });
});

describe("drawer movements", () => {
  it.each([
    ["payout", "1,500", " Boda ", { ok: true, value: { kind: "cash_movement", path: "/pos/shifts/sh-1/cash-movements", payload: { kind: "payout", amount_minor: 1500, reason: "Boda" } } }],
    ["drop", "200000", "Lunchtime banking", { ok: true, value: { kind: "cash_movement", path: "/pos/shifts/sh-1/cash-movements", payload: { kind: "drop", amount_minor: 200000, reason: "Lunchtime banking" } } }],
    ["payout", "", "Boda", { ok: false, error: "Say how much." }],
    ["payout", "abc", "", { ok: false, error: "Say how much." }],
    ["payout", "0", "Boda", { ok: false, error: "Say how much." }],
    ["cash_in", "500", "   ", { ok: false, error: "Say what it was for." }],
  ] as const)("%s of %j for %j", (kind, amount, reason, want) => {
    expect(movementEnqueue("sh-1", kind, amount, reason, "UGX")).toEqual(want);
  });

  it("keeps a strange shift id inside its path segment", () => {
    const out = movementEnqueue("a/../b", "payout", "5", "x", "UGX");
    expect(out.ok && out.value.path).toBe("/pos/shifts/a%2F..%2Fb/cash-movements");
  });

  it.each([
    ["payout", 1500, "UGX", "Pay-out of UGX 1,500 recorded. It goes up with the next sync."],
    ["drop", 250000, "KES", "Banking of KES 2,500.00 recorded. It goes up with the next sync."],
    ["cash_in", 10000, "UGX", "Cash in of UGX 10,000 recorded. It goes up with the next sync."],
  ])("%s recorded", (kind, minor, code, text) => expect(movementRecordedText(kind, minor, code)).toBe(text));

  it.each([
    [{ kind: "payout", reason: "Boda", amount_minor: 1500 }, { text: "Paid out · Boda", amount: "−1,500" }],
    [{ kind: "drop", reason: "Lunch", amount_minor: 20000 }, { text: "Banked · Lunch", amount: "−20,000" }],
    [{ kind: "cash_in", reason: "Change", amount_minor: 5000 }, { text: "Cash in · Change", amount: "+5,000" }],
  ])("lists %j", (m, row) => expect(movementRow(m, "UGX")).toEqual(row));
});

describe("closing a shift", () => {
  it.each([
    ["182,000", 0, "Balanced to the shilling."],
    ["182,500", 500, "Over by UGX 500"],
    ["170000", -12000, "Short by UGX 12,000"],
  ])("counted %s", (text, d, words) => {
    expect(countedDifference(text, 182000, "UGX")).toBe(d);
    expect(varianceText(d, "UGX")).toBe(words);
  });

  it("has no difference until the count reads", () => {
    expect(countedDifference("", 182000, "UGX")).toBeNull();
    expect(countedDifference("lots", 182000, "UGX")).toBeNull();
  });

  it.each([
    [182000, null, null],
    [182000, "miscount", null],
    [182500, null, "unknown"],
    [181000, "unrecorded_payout", "unrecorded_payout"],
  ])("counted %i with %s sends %s", (counted, chosen, sent) => {
    expect(closeShiftRequest("sh-1", counted, 182000, chosen)).toEqual({
      method: "POST",
      path: "/pos/shifts/sh-1/close",
      body: { counted_cash_minor: counted, variance_reason: sent },
    });
  });

  it.each([
    [{ ok: true, message: "Z report sent to the printer (and saved to Shift Reports)." } as const, "Shift closed. Z report sent to the printer (and saved to Shift Reports)."],
    [{ ok: false, error: "Printer offline" } as const, "Shift closed. The Z report didn't print: Printer offline"],
  ])("%j", (z, text) => expect(closedText(z)).toBe(text));
});

describe("reports", () => {
  it.each([
    // The kind stands as the server wrote it.
    ["x", true, "x report sent to the printer (and saved to Shift Reports)."],
    ["Z", true, "Z report sent to the printer (and saved to Shift Reports)."],
    ["z", false, "z report opened in the print window (and saved to Shift Reports)."],
    ["X", false, "X report opened in the print window (and saved to Shift Reports)."],
  ])("kind %s with target %s", (kind, target, text) => expect(reportPrintedText(kind, target)).toBe(text));

  it("prints the server's report with display times and the printer setting", () => {
    const report = { kind: "x", printed_at: "2026-01-05T15:03:00Z", opened_at: "2026-01-05T06:00:00Z", sales_count: 3 };
    expect(reportRequest("sh-1")).toEqual({ method: "GET", path: "/pos/shifts/sh-1/report" });
    expect(printReportArgs(report, { target: { kind: "network", host: "127.0.0.1", port: 9100 }, paper: "mm80" })).toEqual({
      report: {
        kind: "x",
        printed_at: formatDateTime("2026-01-05T15:03:00Z"),
        opened_at: formatDateTime("2026-01-05T06:00:00Z"),
        closed_at: null,
        sales_count: 3,
      },
      target: { kind: "network", host: "127.0.0.1", port: 9100 },
      paper: "mm80",
    });
    expect(printReportArgs(report, null)).toMatchObject({ target: null, paper: null });
    expect(formatDateTime("2026-01-05T15:03:00Z")).toMatch(/^5 \w+ 2026, \d\d:03$/);
  });

  it("lists the first five closed shifts with their variance", () => {
    const closed = [500, -1200, 0, 1, 2, 3].map((v, i) => ({ id: `s${i}`, closed_at: "2026-01-04T18:00:00Z", location_label: "Front", variance_minor: v }));
    const rows = recentShiftRows(closed, "UGX");
    expect(rows.map((r) => [r.variance, r.tone])).toEqual([
      ["+500", "danger"],
      ["-1,200", "danger"],
      ["Balanced", "success"],
      ["+1", "danger"],
      ["+2", "danger"],
    ]);
    expect(rows[0]!.title).toBe(`${formatDateTime("2026-01-04T18:00:00Z")} · Front`);
  });
});
