import { describe, expect, it } from "vitest";
import {
  appliedRange,
  balanceCheck,
  cashFlowRows,
  changeCell,
  drillCountText,
  drillEntryLine,
  groupedRows,
  pnlRows,
  rangeQuery,
  summarySentence,
  type Row,
} from "./reports-logic";
import { headlineText, shareBody, shareLine, statementsCsv, statementsDocument, statementsFileName, withoutStars } from "./reports-output";
import { line, workspace } from "./reports-fixture";
import { ageingTotals, isOverdue } from "./owed-logic";
import { balanceOnDay, chartTitle, outlookSentence, type Forecast } from "./outlook-logic";
import { barWidth, concentrationWarning, explorerCsv, partyRows, sortRows, trendCsv, trendFigures } from "./trend-explorer-logic";

const labels = (rows: Row[]) => rows.map((r) => (r.kind === "line" ? r.line.name : `${r.kind}:${r.label}`));

describe("change cells", () => {
  it.each([
    // [current, previous, good up, text, percent, tone]
    [250_000, 100, true, "+249,900", "+249.9k%", "good"],
    [100, 100, true, "—", null, null],
    [5_000, 0, true, "New", null, "good"],
    [900, 1_000, true, "−100", "−10.0%", "bad"],
    [900, 1_000, false, "−100", "−10.0%", "good"],
    [1_500, 1_000, false, "+500", "+50.0%", "bad"],
    [-500, -1_000, true, "+500", "+50.0%", "good"],
    [11_000, 1_000, true, "+10,000", "+1k%", "good"],
  ] as const)("%d against %d", (now, prev, goodUp, text, percent, tone) => {
    expect(changeCell(now, prev, "UGX", goodUp)).toEqual({ text, percent, tone });
  });

  it("shows the currency's decimals", () => {
    expect(changeCell(1_050, 1_000, "KES", true).text).toBe("+0.50");
  });
});

describe("profit and loss rows", () => {
  it("groups revenue only when it carries more than one heading", () => {
    const one = [line("sales", 10, 0, "Revenue"), line("services", 5, 0, "Revenue")];
    expect(labels(groupedRows(one, ["Revenue", "Other Income"], true))).toEqual(["sales", "services"]);
    const many = [line("misc", 1, 0), line("commission", 2, 0, "Other Income"), line("grant", 3, 0, "Grants"), line("sales", 4, 0, "Revenue")];
    expect(labels(groupedRows(many, ["Revenue", "Other Income"], true))).toEqual([
      "group:Revenue", "sales", "total:Total revenue",
      "group:Other Income", "commission", "total:Total other income",
      "group:Grants", "grant", "total:Total grants",
      "group:Unclassified", "misc", "total:Total unclassified",
    ]);
  });

  it("puts cost of sales first, then gross profit, operating expenses and the result", () => {
    const rows = pnlRows(workspace().profit_and_loss);
    expect(labels(rows)).toEqual([
      "section:Revenue", "sales", "services", "total:Total revenue",
      "section:Cost of sales", "stock", "total:Total cost of sales", "total:Gross profit",
      "section:Operating expenses", "group:Premises & Utilities", "rent", "total:Total premises & utilities", "group:Unclassified", "misc", "total:Total unclassified",
      "total:Total operating expenses", "total:Net profit",
    ]);
    const gross = rows.find((r) => r.kind === "total" && r.label === "Gross profit");
    expect(gross).toMatchObject({ amount: 600_000, previous: 300_000 });
    expect(rows.at(-1)).toMatchObject({ amount: 350_000, previous: 100_000 });
  });

  it("reads plain expenses and a loss without cost of sales", () => {
    const pl = { ...workspace().profit_and_loss, expenses: [line("rent", 2_000_000, 0)], net_income_minor: -1_000_000, gross_profit_minor: null, cost_of_sales_minor: null };
    expect(labels(pnlRows(pl)).slice(4)).toEqual(["section:Expenses", "rent", "total:Total expenses", "total:Net loss"]);
  });

  it("keeps equity's closing lines from opening entries", () => {
    const pl = { ...workspace().profit_and_loss, revenue: [line("income_other", 5, 0), line("sales", 5, 0)] };
    const drills = pnlRows(pl).flatMap((r) => (r.kind === "line" ? [[r.line.code, r.drill]] : []));
    expect(drills.slice(0, 2)).toEqual([["income_other", null], ["sales", "sales"]]);
  });
});

describe("balance sheet and cash flow", () => {
  it.each([
    [2_000_000, 500_000, 1_500_000, "UGX", "Balanced — assets equal liabilities plus equity."],
    [2_000_500, 500_000, 1_500_000, "UGX", "Out by 500 UGX. Assets do not equal liabilities plus equity — open the full reports to find the entry behind it."],
    [99_000, 100_000, 0, "KES", "Out by 10.00 KES. Assets do not equal liabilities plus equity — open the full reports to find the entry behind it."],
  ])("assets %d against %d + %d", (assets, liabilities, equity, currency, text) => {
    const bs = { ...workspace().balance_sheet, total_assets_minor: assets, total_liabilities_minor: liabilities, total_equity_minor: equity };
    expect(balanceCheck(bs, currency).text).toBe(text);
  });

  it("opens cash flow lines by direction and category, never the transfers", () => {
    const drills = cashFlowRows(workspace().cash_flow).flatMap((r) => (r.kind === "line" ? [r.drill] : []));
    expect(drills).toEqual(["category__income__sales", null, "category__expense__rent"]);
  });
});

describe("the period asked for", () => {
  it("keeps the last complete range while one custom date is missing", () => {
    const last = { key: "90d" as const, from: "", to: "" };
    expect(appliedRange({ key: "custom", from: "2026-12-01", to: "" }, last)).toBe(last);
    expect(rangeQuery(appliedRange({ key: "custom", from: "2026-12-01", to: "2026-12-05" }, last), "same_period_last_year", "cls-1")).toBe(
      "range_key=custom&compare_to=same_period_last_year&from_date=2026-12-01&to_date=2026-12-05&class_id=cls-1",
    );
    expect(shareBody({ key: "custom", from: "2026-12-01", to: "" }, "previous_period", 30, "  ")).toEqual({
      range_key: "30d", from_date: null, to_date: null, compare_to: "previous_period", expires_in_days: 30, note: null,
    });
  });
});

describe("texts", () => {
  it("tells the result in words", () => {
    expect(summarySentence(workspace())).toBe("On UGX 1,000,000 of revenue — a 35.0% net margin, 60.0% gross. Profit is +250.0% against prior period.");
    // 22:30 UTC is the next day in Kampala, the same day in New York.
    const next = new Date("2026-03-18T22:30:00Z").getDate() === 19;
    expect(drillEntryLine({ occurred_at: "2026-03-18T22:30:00Z", detail: "Cash" })).toBe(`${next ? "2026-03-19" : "2026-03-18"} · Cash`);
    expect(drillEntryLine({ occurred_at: "2026-03-18", detail: null })).toBe("2026-03-18");
    expect(drillCountText([100, 200], "UGX")).toBe("2 entries · UGX 300");
    expect(drillCountText(Array(200).fill(1), "UGX")).toBe("200 entries · UGX 200 · first 200 shown");
  });

  it("writes the headline numbers, and takes the stars out for e-mail and copying", () => {
    const text = headlineText(workspace(), "Nakato General Store");
    expect(text).toBe(
      [
        "*Nakato General Store — Last 30 days*",
        "Revenue: UGX 1,000,000",
        "Gross profit: UGX 600,000",
        "Expenses: UGX 650,000",
        "Net profit: UGX 350,000 (35.0% margin)",
        "Money in UGX 1,000,000 · money out UGX 650,000",
        "Net profit vs prior period: +250.0%",
        "",
        "Prepared with Corvessa",
      ].join("\n"),
    );
    expect(withoutStars(text).startsWith("Nakato General Store — Last 30 days\n")).toBe(true);
  });

  it("describes a shared link", () => {
    const s = { id: "r1", url: "u", expires_at: "2026-12-23T12:00:00Z", range_label: "Last 30 days", label: null, created_at: "2026-12-16T12:00:00Z", view_count: 1, is_expired: false, note: "Bank" };
    expect(shareLine(s)).toEqual({ title: "Last 30 days", detail: "Shared 16 Dec 2026 · opened 1 time · until 23 Dec 2026 · Bank" });
    expect(shareLine({ ...s, view_count: 0, is_expired: true, note: null }).detail).toBe("Shared 16 Dec 2026 · not opened yet · expired");
  });
});

describe("statements CSV and print", () => {
  it("quotes every field and keeps each total with its section", () => {
    const ws = workspace();
    expect(statementsFileName(ws.range_label)).toBe("statements-last-30-days.csv");
    const lines = statementsCsv(ws).split("\n");
    expect(lines[0]).toBe('"Statement","Section","Line","This period","Prior period","Change"');
    expect(lines[1]).toBe('"Profit and loss","Revenue","sales","900000","600000","300000"');
    expect(lines).toContain('"Profit and loss","Cost of sales","Gross profit","600000","300000","300000"');
    expect(lines).toContain('"Balance sheet","Equity","Total liabilities and equity","2000000","1500000","500000"');
    expect(lines.some((l) => l.includes("Premises & Utilities\""))).toBe(false);
    expect(lines.at(-1)).toBe('"Cash by account","Cash drawer","Net","350000","",""');
  });

  it("prints one statement or all three", () => {
    const ws = workspace();
    const all = statementsDocument("all", ws, { name: "Nakato" }, new Date("2026-12-16T10:00:00Z"));
    expect([all.title, all.heading, all.number]).toEqual(["Financial statements Last 30 days", "Financial statements", "Last 30 days"]);
    expect(all.tables?.map((t) => t.label)).toEqual(["Revenue", "Cost of sales", "Operating expenses", "Assets", "Liabilities", "Equity", "Money in", "Money out", "By account"]);
    expect(all.facts?.map((f) => f.label)).toEqual(["Compared with", "Currency", "As at", "Printed"]);
    expect(all.totals).toEqual([{ label: "Gross profit", value: "UGX 600,000 · 60.0% margin" }, { label: "Net profit", value: "UGX 350,000", strong: true }]);
    expect(all.tables?.[2]?.rows[0]?.[0]).toBe("rent · Premises & Utilities");
    expect(all.footer).toBe("Generated 2026-12-16 with Corvessa.");
    const bs = statementsDocument("balance", ws, null, new Date());
    expect(bs.totals?.map((t) => t.label)).toEqual(["Total assets", "Total liabilities and equity"]);
    const cash = statementsDocument("cash", ws, null, new Date());
    expect(cash.facts?.map((f) => f.label)).toEqual(["Compared with", "Currency", "Printed"]);
    expect(cash.tables?.at(-1)?.total).toEqual(["All accounts", "1,000,000", "650,000", "350,000"]);
  });
});

describe("trend and explorer", () => {
  const month = (label: string, rev: number, exp: number) => ({ year: 2026, month: 1, month_label: label, revenue_minor: rev, expense_minor: exp, net_income_minor: rev - exp, inflow_minor: rev, outflow_minor: exp, net_cash_minor: rev - exp });
  it("finds the best and weakest months among those with entries", () => {
    const f = trendFigures([month("October 2026", 0, 0), month("November 2026", 100, 300), month("December 2026", 500, 100)]);
    expect([f.revenue, f.net, f.netShare, f.best?.month_label, f.weakest?.month_label]).toEqual([600, 200, "33.3%", "December 2026", "November 2026"]);
    expect(trendFigures([month("October 2026", 0, 0)]).best).toBeNull();
    expect(trendCsv([month("October 2026", 0, 0), month("November 2026", 1_050, 50)], "KES").split("\n")).toEqual([
      '"Month","Revenue","Expenses","Net income","Net margin %","Money in","Money out","Net cash"',
      '"October 2026","0.00","0.00","0.00","","0.00","0.00","0.00"',
      '"November 2026","10.50","0.50","10.00","95.2","10.50","0.50","10.00"',
    ]);
  });

  it("sorts rows, except months and weekdays, and scales bars", () => {
    const r = (label: string, i: number, o: number, count: number) => ({ key: label, label, in_minor: i, out_minor: o, net_minor: i - o, count });
    const rows = [r("b", 10, 0, 5), r("a", 0, 30, 1), r("c", 15, 10, 2)];
    expect(sortRows(rows, "biggest", "category").map((x) => x.label)).toEqual(["a", "c", "b"]);
    expect(sortRows(rows, "net", "category").map((x) => x.label)).toEqual(["b", "c", "a"]);
    expect(sortRows(rows, "name", "counterparty").map((x) => x.label)).toEqual(["a", "b", "c"]);
    expect(sortRows(rows, "name", "weekday").map((x) => x.label)).toEqual(["b", "a", "c"]);
    expect([barWidth(0, 100), barWidth(1, 1000), barWidth(50, 100)]).toEqual([0, 2, 50]);
    expect(explorerCsv([r('Say "hi"', 100, 0, 1)], "counterparty", "UGX")).toBe('"Customer / supplier","Money in","Money out","Net","Entries"\n"Say ""hi""","100","0","100","1"');
  });
});

describe("customers and suppliers", () => {
  const r = (key: string, label: string, i: number, count = 1) => ({ key, label, in_minor: i, out_minor: 0, net_minor: i, count });
  it.each([
    // [top label, its amount of 1,000, warning]
    ["Walk-in", 600, null],
    ["  CASH sale ", 600, null],
    ["Ssekandi Hardware", 600, "Ssekandi Hardware is 60% of the total. Losing them would hurt — worth spreading."],
    ["Ssekandi Hardware", 299, null],
    ["Ssekandi Hardware", 300, "Ssekandi Hardware is 30% of the total. Losing them would hurt — worth spreading."],
  ])("%s with %d", (label, amount, warning) => {
    const rows = partyRows([r("x", label, amount), r("y", "Pastor John", 100)], "income", 1_000);
    expect(concentrationWarning(rows[0], "income")).toBe(warning);
  });

  it("leaves the unnamed row out, keeps fifteen and rounds shares to a tenth", () => {
    const many = Array.from({ length: 20 }, (_, i) => r(`k${i}`, `Name ${i}`, 100 + i));
    const rows = partyRows([r("-", "No name", 5_000), ...many], "income", 7_000);
    expect(rows).toHaveLength(15);
    expect(rows[0]).toEqual({ key: "k19", label: "Name 19", amount: 119, count: 1, share: 1.7 });
    expect(concentrationWarning({ key: "-", label: "No name", amount: 5_000, count: 1, share: 71.4 }, "expense")).toBeNull();
    expect(concentrationWarning({ key: "d", label: "Dormans", amount: 5, count: 1, share: 50 }, "expense")).toBe("Dormans is 50% of the total. Depending on one supplier is a risk — worth spreading.");
  });
});

describe("what is owed", () => {
  const buckets = [{ key: "current", label: "Not yet due" }, { key: "d1_30", label: "1–30 days" }];
  it("totals the buckets only when every row is in one currency", () => {
    const a = { customer_name: "A", currency: "UGX", total: 300, current: 100, d1_30: 200 };
    const b = { customer_name: "B", currency: "UGX", total: 50, current: 50, d1_30: 0 };
    expect(ageingTotals([a, b], buckets)).toEqual({ currency: "UGX", byBucket: [150, 200], total: 350 });
    expect(ageingTotals([a, { ...b, currency: "USD" }], buckets)).toBeNull();
    expect([isOverdue("current", 100), isOverdue("d1_30", 0), isOverdue("d1_30", 200)]).toEqual([false, false, true]);
  });
});

describe("the outlook", () => {
  const f = (zero: string | null, days: number | null): Forecast => ({
    summary: { currency: "UGX", current_balance_minor: 100, zero_cross_date: zero, baseline_runway_days: days, avg_daily_income_minor: 0, avg_daily_expense_minor: 0, scheduled_income_minor: 0, scheduled_expense_minor: 0 },
    baseline_projection: [1, 7, 14, 45].map((day) => ({ day, date: `2027-01-${String(day).padStart(2, "0")}`, balance_minor: day * 10 })),
  });
  it("says when the money runs out, or that it keeps growing", () => {
    expect(outlookSentence(f("2027-02-09", 54))).toBe("At this pace your money runs out around 9 February — about 54 days from now. Bring money in sooner or spend less to push it back.");
    expect(outlookSentence(f(null, null))).toBe("At this pace your money keeps growing over the next months.");
  });
  it("reads the first projected day at or after a day, else the last", () => {
    const p = f(null, null).baseline_projection;
    expect([balanceOnDay(p, 7), balanceOnDay(p, 30), balanceOnDay(p, 90), balanceOnDay([], 30)]).toEqual([70, 450, 450, null]);
    expect(chartTitle(p)).toBe("Cash over the next 45 days");
  });
});
