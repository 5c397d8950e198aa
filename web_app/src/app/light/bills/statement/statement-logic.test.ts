import { describe, expect, it } from "vitest";
import { headingOf, screenRows, statementDocument, statementPath, summaryLine, typeWord, type Statement } from "./statement-logic";

const statement: Statement = {
  supplier_name: "Mukwano Industries",
  outstanding_minor: 380_000,
  open_bill_count: 1,
  overdue_bill_count: 0,
  generated_at: "2026-03-20T10:00:00Z",
  lines: [
    { occurred_at: "2026-01-01T09:00:00Z", entry_type: "bill", detail: "their invoice MI-1", reference: "BILL-0004", amount_minor: 150_000, running_balance_minor: 150_000 },
    { occurred_at: "2026-01-11T09:00:00Z", entry_type: "payment", detail: null, reference: "BILL-0004", amount_minor: -150_000, running_balance_minor: 0 },
    { occurred_at: "2026-02-10T09:00:00Z", entry_type: "adjustment", detail: "rounding", reference: null, amount_minor: 380_000, running_balance_minor: 380_000 },
  ],
};

describe("the supplier statement", () => {
  it.each([
    ["bill", "Bill"],
    ["payment", "Payment"],
    ["credit", "Credit note"],
    ["void", "Voided"],
    ["adjustment", "adjustment"],
  ])("entry type %s reads %s", (type, word) => expect(typeWord(type)).toBe(word));

  it("asks nothing without a supplier and encodes the name", () => {
    expect(statementPath(null)).toBeNull();
    expect(statementPath("A&B Ltd")).toBe("/bills/supplier-statement?supplier_name=A%26B%20Ltd");
    expect(headingOf(null, null)).toBe("Supplier statement");
  });

  it("the summary line counts open and late bills, and UGX stands in for a missing currency", () => {
    expect(summaryLine(null)).toBe("Every bill, payment and credit, with the running balance.");
    expect(summaryLine(statement)).toBe("UGX 380,000 owed · 1 open bill");
    expect(summaryLine({ ...statement, currency: "KES", open_bill_count: 2, overdue_bill_count: 1, outstanding_minor: 1250 })).toBe("KES 12.50 owed · 2 open bills · 1 late");
  });

  it("shows and prints newest first", () => {
    expect(screenRows(statement).map((r) => r.slice(1))).toEqual([
      ["adjustment · rounding", "", "UGX 380,000", "UGX 380,000"],
      ["Payment", "BILL-0004", "-UGX 150,000", "UGX 0"],
      ["Bill · their invoice MI-1", "BILL-0004", "UGX 150,000", "UGX 150,000"],
    ]);
    const doc = statementDocument(statement, "Mukwano Industries", { name: "Kampala Shop" });
    expect([doc.title, doc.heading, doc.number]).toEqual(["Statement Mukwano Industries", "Supplier statement", "Mukwano Industries"]);
    expect(doc.facts).toEqual([{ label: "As at", value: "20 March 2026" }]);
    expect(doc.rows?.map((r) => r[1])).toEqual(["adjustment: rounding", "Payment", "Bill: their invoice MI-1"]);
    expect(doc.rows?.[2]?.[0]).toBe("1 January 2026");
    expect(doc.columns?.filter((c) => c.align === "right").map((c) => c.label)).toEqual(["Amount", "Balance"]);
    expect(doc.totals).toEqual([{ label: "Owed", value: "UGX 380,000", strong: true }]);
  });
});
