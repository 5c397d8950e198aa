// The bill form's totals both ways, withholding, the body sent, where each
// form starts, and the payment run's sums and texts.
import { describe, expect, it } from "vitest";
import type { Bill } from "./bill-types";
import { billBody, formTotals, initialForm, newLine, pricesIncludeVat, sentLines, type FormLine } from "./bill-form-logic";
import { runAmountRefusal, runBody, runRefused, runResultLine, runSums, startAmounts } from "./payment-run-logic";
import { withholdingSplit } from "./withholding";

const line = (over: Partial<FormLine>): FormLine => newLine("stock", 0, { description: "Soap", ...over });
const money = (m: number) => `UGX ${m}`;

function bill(over: Partial<Bill> = {}): Bill {
  return {
    id: "b1", bill_number: "BILL-0001", supplier_id: "s1", supplier_name: "Mukwano", supplier_reference: "MI-1",
    issued_at: "2026-12-01T12:00:00Z", due_at: "2026-12-15T12:00:00Z", status: "unpaid", approval_status: "none",
    total_minor: 1_180, subtotal_minor: 1_000, vat_minor: 180, amount_paid_minor: 0, balance_due_minor: 1_180, credited_minor: 0,
    withheld_minor: 0, wht_rate_pct: 6, expense_category_code: "stock", note: "Soap", repeat_id: null, voided_at: null, void_reason: null,
    payments: [], payment_schedules: [], lines: [], currency: "UGX", ...over,
  };
}

describe("bill totals", () => {
  it.each([
    ["118 at 18% with prices including VAT", [line({ price: "118", vat: 18 })], true, false, { net: 100, vat: 18, total: 118 }],
    ["118 at 18% with prices before VAT", [line({ price: "118", vat: 18 })], false, false, { net: 118, vat: 21, total: 139 }],
    ["a blank description is left out", [line({ price: "118", vat: 18 }), line({ description: " ", price: "500" })], true, false, { net: 100, vat: 18, total: 118 }],
    ["a quantity that is not a number goes as 1 and counts 1", [line({ qty: "two", price: "500" }), line({ qty: "2.5", price: "1,000" })], false, false, { net: 3_000, vat: 0, total: 3_000 }],
    ["withholding takes 6% of the net", [line({ price: "1180", vat: 18 })], true, true, { net: 1_000, vat: 180, total: 1_180, withheld: 60, supplierGets: 1_120 }],
  ])("%s", (_name, lines, inclusive, withhold, want) => {
    expect(formTotals(lines, inclusive, withhold, "UGX")).toMatchObject(want);
  });
});

describe("withholding split", () => {
  it.each([
    ["1,180 on subtotal 1,000 of 1,180 at 6%", 1_180, bill(), { withheld: 60, supplierGets: 1_120 }],
    ["no rate withholds nothing", 1_180, bill({ wht_rate_pct: null }), { withheld: 0, supplierGets: 1_180 }],
    ["nothing for 0", 0, bill(), { withheld: 0, supplierGets: 0 }],
    ["the total stands in for a missing subtotal", 1_000, bill({ subtotal_minor: undefined, total_minor: 1_000 }), { withheld: 60, supplierGets: 940 }],
  ])("%s", (_name, amount, b, want) => {
    expect(withholdingSplit(amount, b)).toEqual(want);
  });
});

describe("the body sent", () => {
  it("a new bill: trimmed supplier, noon dates, lines with a description, qty 1 for 0 or unreadable", () => {
    const form = { ...initialForm({ kind: "new" }, "UGX", "stock", new Date("2026-12-17T08:00:00Z")), supplier: "  Bidco ", withhold: true };
    form.lines = [line({ description: " Oil ", qty: "0", price: "12 000", vat: 18 }), line({ description: "", price: "9" }), line({ qty: "x", price: "1,500" })];
    expect(billBody(form, "UGX", { kind: "new" }, true)).toEqual({
      supplier_name: "Bidco", confirm_duplicate: true, supplier_reference: null, issued_at: "2026-12-17T12:00:00Z", due_at: "2027-01-16T12:00:00Z",
      tax_inclusive: true, wht_rate_pct: 6, note: null,
      lines: [
        { description: "Oil", qty: 1, unit_price_minor: 12_000, category_code: "stock", vat_rate_pct: 18 },
        { description: "Soap", qty: 1, unit_price_minor: 1_500, category_code: "stock", vat_rate_pct: 0 },
      ],
    });
  });

  it("an edit sends its reason and no supplier", () => {
    const b = bill({ lines: [{ id: "l1", description: "Soap", qty: 1, unit_price_minor: 1_180, category_code: "stock", vat_rate_pct: 18, vat_minor: 180, total_minor: 1_180 }] });
    const form = { ...initialForm({ kind: "edit", bill: b }, "UGX", "stock", new Date()), reason: " Wrong price " };
    const body = billBody(form, "UGX", { kind: "edit", bill: b }, false);
    expect(body).not.toHaveProperty("supplier_name");
    expect(body).toMatchObject({ reason: "Wrong price", supplier_reference: "MI-1", issued_at: "2026-12-01T12:00:00Z", wht_rate_pct: 6, tax_inclusive: true });
  });

  it("the total shown is the total of what is sent: a blank or 0 quantity goes as 1 and counts as 1", () => {
    const lines = [line({ qty: "3", price: "1,250.00" }), line({ qty: "", price: "700.00" }), line({ qty: "0", price: "0.50" })];
    const sent = sentLines(lines, "KES");
    expect(sent.map((l) => l.qty)).toEqual([3, 1, 1]);
    const sentTotal = sent.reduce((s, l) => s + Math.round(l.qty * l.unit_price_minor), 0);
    expect(formTotals(lines, false, false, "KES").total).toBe(sentTotal);
    expect(sentTotal).toBe(445_050);
  });
});

describe("where the form starts", () => {
  const now = new Date("2026-12-17T22:30:00Z");
  it("a new bill: today (UTC), due in 30 days, one empty line, prices with VAT", () => {
    const f = initialForm({ kind: "new", supplier: "Bidco" }, "UGX", "rent", now);
    expect([f.supplier, f.issued, f.due, f.inclusive, f.withhold]).toEqual(["Bidco", "2026-12-17", "2027-01-16", true, false]);
    expect(f.lines.map((l) => [l.description, l.qty, l.price, l.category, l.vat])).toEqual([["", "1", "", "rent", 0]]);
  });

  it("bill again: today plus the template's terms, a bill without lines as one line of its total", () => {
    const f = initialForm({ kind: "again", bill: bill({ note: null }) }, "UGX", "rent", now);
    expect([f.issued, f.due, f.reference, f.withhold]).toEqual(["2026-12-17", "2026-12-31", "", true]);
    expect(f.lines.map((l) => [l.description, l.qty, l.price, l.category])).toEqual([["As per supplier's invoice", "1", "1180", "stock"]]);
  });

  it.each([
    ["every VAT line's quantity × price is its total", 1_180, true],
    ["a VAT line priced before VAT", 1_000, false],
  ])("prices include VAT when %s", (_name, price, want) => {
    const lines = [{ id: "l", description: "Soap", qty: 1, unit_price_minor: price, category_code: "stock", vat_rate_pct: 18, vat_minor: 180, total_minor: 1_180 }];
    expect(pricesIncludeVat({ lines })).toBe(want);
  });
});

describe("payment run", () => {
  const bills = [bill(), bill({ id: "b2", bill_number: "BILL-0002", wht_rate_pct: null, balance_due_minor: 50_000, total_minor: 50_000 })];
  it("sums what suppliers receive and URA keeps; sends only amounts above 0 at noon UTC", () => {
    const amounts = { ...startAmounts(bills, "UGX"), b2: "0" };
    expect(startAmounts(bills, "UGX")).toEqual({ b1: "1180", b2: "50000" });
    expect(runSums(bills, startAmounts(bills, "UGX"), "UGX")).toEqual({ suppliers: 51_120, withheld: 60 });
    expect(runBody(bills, amounts, "UGX", "loc-1", "2026-12-17")).toEqual({ money_location_id: "loc-1", occurred_at: "2026-12-17T12:00:00Z", items: [{ bill_id: "b1", amount_minor: 1_180 }] });
    expect(runSums(bills, { b1: "1,180", b2: "" }, "UGX")).toEqual({ suppliers: 1_120, withheld: 60 });
  });

  it("sums only what is sent: a negative or unreadable amount adds nothing and is refused at its field", () => {
    const amounts = { b1: "1180", b2: "-500" };
    expect(runSums(bills, amounts, "UGX")).toEqual({ suppliers: 1_120, withheld: 60 });
    expect(runBody(bills, amounts, "UGX", "loc-1", "2026-12-17").items).toEqual([{ bill_id: "b1", amount_minor: 1_180 }]);
    expect(["-500", "1,18", "", "0", "1,180.50"].map((t) => runAmountRefusal(t, "KES"))).toEqual([
      "An amount cannot be below 0.", "Type the amount in figures, like 1,500,000 or 1500.50.", null, null, null,
    ]);
    expect([runRefused(bills, amounts, "UGX"), runRefused(bills, { b1: "1,180", b2: "" }, "UGX")]).toEqual([true, false]);
  });

  it.each([
    ["with withholding", { total_paid_minor: 1_180, total_withheld_minor: 60, paid: [{}], refused: [], bank_csv: "" }, "Paid UGX 1180 on 1 bill; UGX 60 withheld and owed to URA."],
    ["without", { total_paid_minor: 2_000, total_withheld_minor: 0, paid: [{}, {}], refused: [], bank_csv: "" }, "Paid UGX 2000 on 2 bills."],
  ])("the result line %s", (_name, result, want) => {
    expect(runResultLine(result, money)).toBe(want);
  });
});
