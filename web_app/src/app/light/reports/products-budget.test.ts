import { describe, expect, it } from "vitest";
import { budgetRows, copyBodies, differenceText, isFlagged, previousMonth, readBudget, readMonthValue, usedPercent, type BudgetLine, type BudgetRow } from "./budget-logic";
import { marginText, productFigures, productSalesPath, productsCsv, quantityText, sortProducts, sourcesText, type ProductSalesRow } from "./products-logic";
import { dayLabel, hasWeek, inARow, streakMarks, streakMessage, weekBar, weekChange, weekInText } from "./week-logic";

const product = (over: Partial<ProductSalesRow>): ProductSalesRow => ({
  key: "p",
  product_id: "p",
  name: "Soap",
  qty: 1,
  unit: "pcs",
  unit_scale: 1,
  revenue_minor: 0,
  till_minor: 0,
  invoice_minor: 0,
  cost_minor: null,
  margin_minor: null,
  ...over,
});

describe("products", () => {
  it.each([
    [{ qty: 2500, unit: "g", unit_scale: 1000 }, "2.5 g"],
    [{ qty: 1234, unit: "kg", unit_scale: 1000 }, "1.234 kg"],
    [{ qty: 1, unit: "kg", unit_scale: 1000 }, "0.001 kg"],
    [{ qty: 7, unit: "pcs", unit_scale: 1 }, "7"],
  ])("shows %o as %s", (over, text) => {
    expect(quantityText(product(over))).toBe(text);
  });

  const sugar = product({ key: "s", name: "Sugar", qty: 2500, unit: "kg", unit_scale: 1000, revenue_minor: 12_000, till_minor: 12_000, cost_minor: 8_750, margin_minor: 3_250 });
  const soda = product({ key: "d", name: "Soda", qty: 6, revenue_minor: 12_000, till_minor: 8_000, invoice_minor: 4_000, cost_minor: 13_000, margin_minor: -1_000 });
  const delivery = product({ key: "x", product_id: null, name: "Delivery", qty: 2, revenue_minor: 2_000, till_minor: 2_000 });

  it("orders by money (the server's), units and margin with the uncosted last", () => {
    const rows = [sugar, soda, delivery];
    expect(sortProducts(rows, "sellers").map((r) => r.key)).toEqual(["s", "d", "x"]);
    expect(sortProducts(rows, "units").map((r) => r.key)).toEqual(["d", "s", "x"]);
    expect(sortProducts([delivery, soda, sugar], "margin").map((r) => r.key)).toEqual(["s", "d", "x"]);
  });

  it("adds the margin over the rows with a cost price only", () => {
    const f = productFigures({ rows: [sugar, soda, delivery], total_minor: 26_000, other_currency_lines: 0 });
    expect(f).toEqual({ sold: 26_000, count: 3, margin: 2_250, marginPercent: "9.4%" });
    expect(productFigures({ rows: [delivery], total_minor: 2_000, other_currency_lines: 0 })).toEqual({ sold: 2_000, count: 1, margin: null, marginPercent: "Add cost prices" });
  });

  it("writes the sources, the margin cell, the CSV and the path", () => {
    expect(sourcesText(soda, "UGX")).toBe("till 8,000 · invoices 4,000");
    expect(sourcesText(sugar, "UGX")).toBe("till 12,000");
    expect(marginText(soda, "UGX")).toBe("-1,000 · -8.3%");
    expect(marginText(delivery, "UGX")).toBe("no cost price");
    expect(productsCsv([sugar, delivery], 14_000, "UGX").split("\n")).toEqual([
      '"Product","Quantity","Sold","From the till","From invoices","Share","Cost","Margin"',
      '"Sugar","2.5 kg","12000","12000","0","85.7%","8750","3250"',
      '"Delivery","2","2000","2000","0","14.3%","",""',
    ]);
    expect(productSalesPath("2026-12-01", "2026-12-16")).toBe("/reports/product-sales?date_from=2026-12-01&date_to=2026-12-16");
    expect(productSalesPath(null, null)).toBe("/reports/product-sales");
  });
});

describe("budget", () => {
  const line = (code: string, direction: "income" | "expense", budget: number, actual: number): BudgetLine => ({
    category_code: code,
    category_label: code,
    direction,
    budget_minor: budget,
    actual_minor: actual,
    variance_minor: actual - budget,
    variance_pct: null,
    status: "",
  });
  const row = (direction: "income" | "expense", budget: number, actual: number): BudgetRow => ({ code: "c", label: "C", direction, budget, actual });

  it("lists every active category of the direction and budget lines of others, largest first", () => {
    const cats = [
      { code: "rent", name: "Rent", direction: "expense", is_active: true },
      { code: "wages", name: "Wages", direction: "expense", is_active: true },
      { code: "old", name: "Old", direction: "expense", is_active: false },
      { code: "sales", name: "Sales", direction: "income", is_active: true },
    ];
    const lines = [line("rent", "expense", 600_000, 600_000), line("old", "expense", 50_000, 0), line("gone", "expense", 0, 10_000), line("sales", "income", 1_500_000, 1_182_500)];
    expect(budgetRows("expense", cats, lines).map((r) => [r.label, r.budget, r.actual])).toEqual([
      ["Rent", 600_000, 600_000],
      ["old", 50_000, 0],
      ["Wages", 0, 0],
    ]);
    expect(budgetRows("income", cats, lines).map((r) => r.code)).toEqual(["sales"]);
  });

  it.each([
    [row("expense", 600_000, 650_000), "+50,000", true, 108],
    [row("expense", 600_000, 300_000), "−300,000", false, 50],
    [row("income", 1_500_000, 1_182_500), "−317,500", true, 79],
    [row("income", 1_500_000, 1_600_000), "+100,000", false, 107],
    [row("expense", 0, 40_000), "—", false, null],
  ])("%o differs by %s (flagged %s, used %s)", (r, text, flagged, used) => {
    expect(differenceText(r, "UGX")).toBe(text);
    expect(isFlagged(r)).toBe(flagged);
    expect(usedPercent(r)).toBe(used);
  });

  it.each([
    ["1,500,000", "UGX", 1_500_000],
    ["", "UGX", 0],
    ["-5", "UGX", 0],
    ["12.5", "KES", 1_250],
    ["1,250.75", "KES", 125_075],
    ["abc", "UGX", null],
    ["12a", "UGX", null],
  ])("reads %j in %s as %s", (text, currency, minor) => {
    expect(readBudget(text, currency)).toBe(minor);
  });

  it("copies last month's budgets above 0, and steps back across a year", () => {
    expect(copyBodies([line("rent", "expense", 600_000, 0), line("sales", "income", 0, 5)])).toEqual([{ category_code: "rent", direction: "expense", budget_minor: 600_000 }]);
    expect(previousMonth({ year: 2027, month: 1 })).toEqual({ year: 2026, month: 12 });
    expect(readMonthValue("2026-13")).toBeNull();
    expect(readMonthValue("2026-02")).toEqual({ year: 2026, month: 2 });
  });
});

describe("this week", () => {
  it("shows only with both the days and the streak", () => {
    expect(hasWeek({ pulse: { days: [] }, streak: { current: 0 } })).toBe(true);
    expect(hasWeek({ pulse: { days: [] } })).toBe(false);
    expect(hasWeek({ streak: { current: 3 } })).toBe(false);
  });

  it.each([
    [803_500, 229_000, "↑ 251% vs the week before", true],
    [100, 200, "↓ 50% vs the week before", false],
    [0, 200, "↓ 100% vs the week before", false],
  ])("week %s against %s reads %s", (week, before, text, up) => {
    expect(weekChange(week, before)).toEqual({ text, up });
  });

  it("says nothing against a week of nothing, and scales bars with a 4 % floor", () => {
    expect(weekChange(500, 0)).toBeNull();
    expect([weekBar(0, 100), weekBar(1, 1_000), weekBar(50, 100), weekBar(5, 0)]).toEqual([0, 4, 50, 0]);
    expect(weekInText([{ date: "2026-12-16", in_minor: 803_500 }, { date: "2026-12-17" }], "UGX")).toBe("UGX 803.5K in");
  });

  it.each([
    [5, 5, true, "Your best run yet. Keep it going tomorrow."],
    [2, 2, true, "Today is in the books."],
    [3, 9, true, "Today is in the books."],
    [4, 9, false, "Record something today to make it 5."],
    [0, 9, false, "Record today's first sale or expense to start a streak."],
  ])("streak %s (best %s, today %s): %s", (current, best, today, text) => {
    expect(streakMessage(current, best, today)).toBe(text);
  });

  it("counts days, labels the last one Today and pads the marks to 14", () => {
    expect([inARow(1), inARow(11)]).toEqual(["1 day in a row", "11 days in a row"]);
    expect(dayLabel("2026-12-16", true)).toBe("Today");
    expect(dayLabel("2026-12-16", false)).toBe("Wed");
    expect(streakMarks([{ date: "2026-12-16", recorded: true }])).toEqual([...Array(13).fill(false), true]);
    expect(streakMarks(undefined)).toHaveLength(14);
  });
});
