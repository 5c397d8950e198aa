import { describe, expect, it } from "vitest";
import { cardFigures, countLine, locationStatus, memberText, openBody, stayText, tillLine, totals, type BranchItem, type BranchStat } from "./branches-logic";

const branch = (id: string, p: Partial<BranchItem> = {}): BranchItem => ({
  id, name: id, code: null, is_primary: false, is_active: true, stock_location_count: 0, staff_count: 0, address: null, ...p,
});
const stat = (branch_id: string, p: Partial<BranchStat> = {}): BranchStat => ({
  branch_id, currency: "UGX", revenue_minor: 0, expense_minor: 0, profit_minor: 0, transaction_count: 0, stock_units: 0, ...p,
});

describe("the sums across branches", () => {
  it("adds every branch's figures in compact money of the first row's currency", () => {
    const t = totals(
      [branch("a"), branch("b"), branch("c", { is_active: false })],
      [stat("a", { currency: "KES", revenue_minor: 150_000_000, profit_minor: -20_000_000, transaction_count: 40 }), stat("b", { currency: "KES", revenue_minor: 5_000_00, profit_minor: 1_000_00, transaction_count: 2 })],
    );
    expect(t).toEqual({ active: 2, currency: "KES", revenue: "KES 1.51M", profit: "-KES 199K", profitBad: true, transactions: 42 });
  });

  it("without figures it counts in UGX and nothing is bad", () => {
    expect(totals([branch("a")], [])).toEqual({ active: 1, currency: "UGX", revenue: "UGX 0", profit: "UGX 0", profitBad: false, transactions: 0 });
  });
});

describe("texts", () => {
  it.each([
    [branch("a", { stock_location_count: 1, staff_count: 3 }), "1 till · 3 assigned"],
    [branch("a", { stock_location_count: 2, staff_count: 0, address: "Kiwatule Road" }), "2 tills · 0 assigned · Kiwatule Road"],
  ])("till line %#", (b, want) => expect(tillLine(b)).toBe(want));

  it.each([
    [1, "1 branch. Everything defaults to the main one. Figures cover the last 30 days."],
    [3, "3 branches. Everything defaults to the main one. Figures cover the last 30 days."],
  ])("count line %i", (n, want) => expect(countLine(n)).toBe(want));

  it("the single place names where things stay", () => {
    expect(stayText([branch("x", { name: "Kireka shop" })])).toBe("Everything you have now stays exactly where it is, at Kireka shop.");
    expect(stayText([])).toBe("Everything you have now stays exactly where it is, at your main branch.");
  });

  it("a card without figures shows dashes; a loss is bad", () => {
    expect(cardFigures(undefined)).toEqual({ revenue: "—", spent: "—", kept: "—", keptBad: false, stock: "—" });
    expect(cardFigures(stat("a", { revenue_minor: 120_000, expense_minor: 150_000, profit_minor: -30_000, stock_units: 1234 }))).toEqual({
      revenue: "UGX 120K", spent: "UGX 150K", kept: "-UGX 30,000", keptBad: true, stock: "1,234",
    });
  });

  it("where a till is, seen from a branch", () => {
    expect(locationStatus({ id: "l", label: "Cash", branch_id: "a", branch_name: "A" }, "a")).toBe("Attached here");
    expect(locationStatus({ id: "l", label: "Cash", branch_id: "b", branch_name: "Ntinda shop" }, "a")).toBe("At Ntinda shop");
    expect(locationStatus({ id: "l", label: "Cash", branch_id: null, branch_name: null }, "a")).toBe("Not attached to any branch");
  });

  it("a member without a name shows the user id", () => {
    expect(memberText({ user_id: "u7", display_name: " ", role: null })).toEqual({ name: "u7", role: "" });
  });
});

describe("the open-branch body", () => {
  it("sends null for each empty field but the name", () => {
    expect(openBody({ name: " Ntinda Shop ", code: " ", phone: "", address: " Kiwatule " })).toEqual({ name: "Ntinda Shop", code: null, phone: null, address: "Kiwatule" });
  });
});
