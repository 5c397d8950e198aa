// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { buildDocumentHtml } from "@ui/printable/document";
import { bookDocument, receiptDocument, receiptFromEntry, receiptNumber, statementDocument, statementNumber } from "./credit-printables";
import type { CreditAccount, CreditLedger } from "./credit-types";

const HOSTILE = `<img src=x onerror="alert(1)">`;
const now = new Date("2026-03-31T10:00:00Z");
const account: CreditAccount = {
  customer_id: "c1", customer_name: "Mama Nkya Ltd", phone: "+256 701 234 567", email: "mama@example.com", address: HOSTILE, notes: null, currency: "UGX",
  balance_minor: 45_000, credit_limit_minor: null, is_over_limit: false, total_credit_minor: 70_000, total_paid_minor: 15_000, total_adjusted_minor: 10_000,
  entry_count: 3, days_outstanding: 12, last_activity_at: "2026-03-26T12:00:00Z", last_payment_at: "2026-03-26T12:00:00Z",
};
const ledger: CreditLedger = {
  ...account,
  entries: [
    { id: "e3", entry_type: "adjustment", amount_minor: 10_000, currency: "UGX", description: "Discount agreed", reference: null, occurred_at: "2026-03-27T12:00:00Z", running_balance_minor: 45_000, balance_delta_minor: -10_000 },
    { id: "e2", entry_type: "payment", amount_minor: 15_000, currency: "UGX", description: null, reference: "MP-77", occurred_at: "2026-03-26T12:00:00Z", running_balance_minor: 55_000, balance_delta_minor: -15_000 },
    { id: "e1", entry_type: "credit", amount_minor: 70_000, currency: "UGX", description: `Soda ${HOSTILE}`, reference: "INV-1", occurred_at: "2026-03-19T12:00:00Z", running_balance_minor: 70_000, balance_delta_minor: 70_000 },
  ],
};
const business = { name: `Duka ${HOSTILE}`, phone: "+256 414 000", tin: "1000" };

describe("the credit book's documents", () => {
  it.each([["Mama Nkya Ltd", "STMT-MAMAN"], ["Kato", "STMT-KATO"], ["ab cd ef", "STMT-ABCD"]])("%s has statement %s", (name, number) =>
    expect(statementNumber(name)).toBe(number),
  );

  it("lays the statement out oldest first with the adjustments line", () => {
    const doc = statementDocument(ledger, now, business);
    expect([doc.title, doc.heading, doc.number]).toEqual(["Credit Statement — Mama Nkya Ltd", "Customer Credit Statement", "STMT-MAMAN"]);
    expect(doc.facts).toEqual([
      { label: "Date", value: "31 March 2026" }, { label: "Current balance", value: "UGX 45,000" },
      { label: "Credit limit", value: "No limit set" }, { label: "Days open", value: "12 days" },
    ]);
    expect(doc.rows!.map((r) => r.slice(1))).toEqual([
      ["Credit taken", `Soda ${HOSTILE} · Ref: INV-1`, "UGX 70,000", "", "UGX 70,000"],
      ["Payment", "Ref: MP-77", "", "UGX 15,000", "UGX 55,000"],
      ["Write-off / Adj", "Discount agreed", "", "UGX 10,000", "UGX 45,000"],
    ]);
    expect(doc.totals!.map((t) => t.label)).toEqual(["Total Taken on Credit", "Total Paid", "Adjustments / Write-offs", "Closing Balance Due"]);
    // every field written into the print window is escaped
    const html = buildDocumentHtml(doc);
    const parsed = new DOMParser().parseFromString(html, "text/html");
    expect(parsed.querySelectorAll("img:not(.logo)").length).toBe(0);
    expect(parsed.body.textContent).toContain(`Soda ${HOSTILE}`);
  });

  it("lists the book with its totals", () => {
    const settled = { ...account, customer_id: "c2", customer_name: "Kato", phone: null, balance_minor: 0, days_outstanding: 0, credit_limit_minor: 50_000 };
    const over = { ...account, customer_id: "c3", days_outstanding: 40, is_over_limit: true };
    const doc = bookDocument([account, settled, over], "UGX", "2026-03-31", now, null);
    expect([doc.title, doc.number]).toEqual(["Credit Book — 2026-03-31", "CB-2026-03-31"]);
    expect(doc.facts!.map((f) => f.value)).toEqual(["31 March 2026", 2, "UGX 45,000", "1 account"]);
    expect(doc.rows![1]).toEqual(["Kato", "—", "UGX 70,000", "UGX 15,000", "Settled", "UGX 50,000", "UGX 0"]);
    expect(doc.rows![0]!.slice(4)).toEqual(["12d", "—", "UGX 45,000"]);
    expect(doc.totals).toEqual([
      { label: "Total Outstanding", value: "UGX 90,000", strong: true },
      { label: "Total Collected on Book", value: "UGX 45,000" },
    ]);
  });

  it("receipts a payment from the ledger's running balance", () => {
    const r = receiptFromEntry(ledger, ledger.entries[1]!);
    expect([r.previous_minor, r.new_minor]).toEqual([70_000, 55_000]);
    const doc = receiptDocument(r, now, business);
    expect([doc.title, doc.number, doc.facts![1]!.value, doc.facts![2]!.value]).toEqual(["Payment Receipt — Mama Nkya Ltd", "MP-77", "Credit Book", "Part payment"]);
    expect(doc.rows).toEqual([["Credit account payment", "UGX 15,000"]]);
    expect(doc.totals!.map((t) => t.value)).toEqual(["UGX 70,000", "UGX 15,000", "UGX 55,000"]);
    expect(receiptDocument({ ...r, new_minor: 0, account: "Cash drawer" }, now, null).facts!.slice(1).map((f) => f.value)).toEqual(["Cash drawer", "Settled in full"]);
    const noRunning = receiptFromEntry(ledger, { ...ledger.entries[1]!, running_balance_minor: null });
    expect([noRunning.previous_minor, noRunning.new_minor]).toEqual([60_000, 45_000]);
    expect(receiptNumber(null, "2026-03-26T12:00:00.123Z", now)).toBe(`PAY-${String(Date.parse("2026-03-26T12:00:00.123Z")).slice(-6)}`);
  });
});
