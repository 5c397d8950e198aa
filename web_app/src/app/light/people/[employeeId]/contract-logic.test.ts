import { describe, expect, it } from "vitest";
import { contractBody, endBadge, startingForm, type Contract } from "./contract-logic";

const fixed: Contract = { id: "c1", status: "active", contract_type: "fixed_term", start_on: "2025-04-07T00:00:00Z", end_on: "2026-04-07T00:00:00Z", notice_days: null, hours_per_week: 45 };

describe("contracts", () => {
  it.each([
    [-3, { text: "3 days ago", tone: "danger" }],
    [30, { text: "30 days left", tone: "warning" }],
    [31, { text: "31 days left", tone: "quiet" }],
  ])("%i days left reads %j", (days_left, badge) => {
    expect(endBadge({ ...fixed, days_left })).toEqual(badge);
  });
  it("an open-ended contract has no badge", () => {
    expect(endBadge({ ...fixed, end_on: null, days_left: null })).toBeNull();
  });

  it("a new contract starts permanent from today; a fixed-term renewal starts on the old end and runs a year", () => {
    expect(startingForm("2026-03-18", null)).toEqual({ kind: "permanent", starts: "2026-03-18", ends: "", notice: "30", hours: "48", note: "" });
    expect(startingForm("2026-03-18", fixed)).toEqual({ kind: "fixed_term", starts: "2026-04-07", ends: "2027-04-07", notice: "30", hours: "45", note: "" });
    expect(startingForm("2026-03-18", { ...fixed, contract_type: "permanent", end_on: null }).starts).toBe("2026-03-18");
  });

  it("a fixed term renewed from 29 February runs to the last day of February", () => {
    expect(startingForm("2026-03-18", { ...fixed, end_on: "2028-02-29T00:00:00Z" })).toMatchObject({ starts: "2028-02-29", ends: "2029-02-28" });
  });

  it("sends the end as a UTC midnight and numbers only when whole", () => {
    expect(contractBody({ kind: "fixed_term", starts: "2026-04-07", ends: "2027-04-07", notice: "30", hours: "4x", note: " " }, "c1")).toEqual({
      contract_type: "fixed_term", start_on: "2026-04-07", end_on: "2027-04-07T00:00:00Z", notice_days: 30, hours_per_week: null, note: null, renew_from: "c1",
    });
  });
});
