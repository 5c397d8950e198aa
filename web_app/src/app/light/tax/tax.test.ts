import { describe, expect, it } from "vitest";
import { checkDetail, DAY_MS, dueText, fileBody, filedLine, rateLine, returnAction, returnState, sourceLine, subtitle, uncoveredLink } from "./tax-logic";
import type { ComplianceCheck, TaxWorkspace } from "./tax-types";

const NOW = Date.parse("2026-12-17T10:00:00Z");
const at = (ms: number) => new Date(NOW + ms).toISOString();

const WS: TaxWorkspace = {
  currency: "UGX", range_label: "Last 30 days", transaction_count: 42, filing_due_at: at(5 * DAY_MS),
  profile: { sales_tax_name: "VAT", sales_tax_rate: 18, withholding_enabled: true, withholding_rate: 6, filing_frequency: "monthly" },
  summary: { output_tax_minor: 0, input_tax_minor: 0, net_vat_minor: 0, withholding_minor: 0, estimated_total_due_minor: 0 },
  filing_lines: [], compliance_checks: [], current_filing: null, category_breakdown: [], filings_history: [],
};

describe("the tax page's texts", () => {
  it.each([
    [-DAY_MS, "1 days late"],
    [-30 * 3_600_000, "1 days late"],
    [-3 * DAY_MS, "3 days late"],
    [0, "due today"],
    [-3_600_000, "due today"],
    [3_600_000, "due tomorrow"],
    [DAY_MS, "due tomorrow"],
    [DAY_MS + 1, "due in 2 days"],
    [10 * DAY_MS, "due in 10 days"],
  ])("due %i ms from now: %s", (offset, text) => expect(dueText(at(offset), NOW)).toBe(text));

  it("the subtitle and the rate line", () => {
    expect(subtitle(WS, NOW)).toBe("VAT on 42 entries · Last 30 days · due in 5 days");
    expect(subtitle({ ...WS, filing_due_at: null, profile: { ...WS.profile, sales_tax_name: null } }, NOW)).toBe("Tax on 42 entries · Last 30 days");
    expect(rateLine(WS)).toBe("VAT at 18%, withholding at 6%, filed monthly.");
    expect(rateLine({ ...WS, profile: { ...WS.profile, withholding_enabled: false, sales_tax_rate: 16, filing_frequency: "BI_MONTHLY" } })).toBe("VAT at 16%, filed bi monthly.");
  });

  it("a check's detail, and the link for untaxed categories", () => {
    const c: ComplianceCheck = { key: "k", label: "L", detail: "Left out", status: "attention", count: 3, amount_minor: 45_000, uncovered_category_codes: null };
    const money = (m: number) => `UGX ${m}`;
    expect(checkDetail(c, money)).toBe("Left out (3) · UGX 45000");
    expect(checkDetail({ ...c, count: null, amount_minor: null }, money)).toBe("Left out");
    expect(uncoveredLink(["operating_expense", "transport", "rent", "wages"])).toBe("Set how Operating Expense, Transport, Rent is taxed");
    expect(uncoveredLink([])).toBeNull();
  });

  it.each([
    [null, null, "prepare"],
    [{ id: "f", status: "prepared", filing_reference: null }, "Prepared · Prepared", "file"],
    [{ id: "f", status: "reopened", filing_reference: null }, "Prepared · Reopened", "file"],
    [{ id: "f", status: "filed", filing_reference: null }, "Filed", "reopen"],
    [{ id: "f", status: "filed", filing_reference: "URA-77" }, "Filed · URA-77", "reopen"],
  ] as const)("the return %#", (f, text, action) => {
    expect(returnState(f)).toBe(text);
    expect(returnAction(f)).toBe(action);
  });

  it("the lists' lines and the filed body", () => {
    expect(sourceLine({ category_code: "other_income", direction: "income", treatment: "zero_rated", effective_rate: 0, tax_minor: 0 })).toBe("Other Income · Zero Rated at 0%");
    const filed = { id: "f", range_label: "July – September 2026", status: "filed", filing_reference: "URA-1", currency: "UGX", summary: { estimated_total_due_minor: 1 } };
    expect(filedLine(filed)).toBe("July – September 2026 · filed · URA-1");
    expect(filedLine({ ...filed, filing_reference: null })).toBe("July – September 2026 · filed");
    expect(fileBody("  URA-9 ", "   ")).toEqual({ filing_reference: "URA-9", note: null });
  });
});
