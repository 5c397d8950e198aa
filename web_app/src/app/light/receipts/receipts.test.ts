import { describe, expect, it } from "vitest";
import { currencyDecimals } from "@web/lib/page-helpers";
import {
  blankRow,
  canConfirm,
  correctionBody,
  detailsBody,
  existingBody,
  listPath,
  listSubtitle,
  newPaymentBody,
  panelNotes,
  payableAccounts,
  pdfFileName,
  periodDates,
  rowTotal,
  sameName,
  rowsTotal,
  sentReceiptLines,
  type LineRow,
} from "./receipts-logic";
import type { Receipt } from "./receipt-types";

const row = (over: Partial<LineRow>): LineRow => ({ ...blankRow(), ...over });
const d = currencyDecimals;

describe("periods and the list query", () => {
  const now = new Date(2026, 2, 10, 15, 0);
  it.each([
    ["today", { from: "2026-03-10", to: "2026-03-10" }],
    ["7", { from: "2026-03-04", to: "2026-03-10" }],
    ["30", { from: "2026-02-09", to: "2026-03-10" }],
    ["month", { from: "2026-03-01", to: "2026-03-10" }],
    ["all", { from: null, to: null }],
  ] as const)("%s", (period, want) => expect(periodDates(period, now, { from: "", to: "" })).toEqual(want));

  it("puts the view, page, size, search and dates in the query", () => {
    expect(listPath("till", 2, "mama", { from: "2026-03-04", to: "2026-03-10" })).toBe(
      "/issued-receipts?view=till&page=2&page_size=50&q=mama&date_from=2026-03-04&date_to=2026-03-10",
    );
    expect(listPath("all", 1, "", { from: null, to: null })).toBe("/issued-receipts?view=all&page=1&page_size=50");
  });

  it("sums the totals per currency in the subtitle", () => {
    const list = { items: [], total: 3, page_size: 50, counts: { all: 3, till: 1, invoices: 1, other: 1, voided: 0 },
      totals: [{ currency: "UGX", total_minor: 45_000 }, { currency: "USD", total_minor: 1250 }] };
    expect(listSubtitle(list)).toBe("3 receipts · UGX 45,000 + USD 12.50");
    expect(listSubtitle(null)).toBe("Every receipt you have given a customer.");
  });
});

describe("line editor", () => {
  it.each([
    [{ qty: "2", price: "1 500" }, "UGX", 3000],
    [{ qty: "2", price: "1,500" }, "UGX", 3000],
    [{ qty: "1.5", price: "12.50" }, "USD", 1875],
    [{ qty: "x", price: "100" }, "UGX", 0],
    [{ qty: "1", price: "abc" }, "UGX", 0],
    [{ qty: "1", price: "1,50" }, "UGX", 0],
  ])("%j in %s totals %i", (fields, cur, total) => expect(rowTotal(row(fields), cur, d)).toBe(total));

  it("totals what it sends: a 0 quantity counts once, an unnamed line not at all", () => {
    // the button read "Record UGX 12,000" while 15,000 went to the server
    const rows = [row({ name: "Dress", qty: "2", price: "6,000" }), row({ name: "Hem", qty: "0", price: "3,000" }), row({ name: "", qty: "1", price: "900" })];
    const sent = sentReceiptLines(rows, "UGX", d);
    expect(rowsTotal(rows, "UGX", d)).toBe(15_000);
    expect(sent.reduce((s, l) => s + Math.round(l.qty * l.unit_price_minor), 0)).toBe(15_000);
  });

  it("sends named lines only, with qty 1 for 0 or unreadable", () => {
    const rows = [row({ name: " Tailoring ", qty: "0", price: "20,000" }), row({ name: "", qty: "3", price: "5" }), row({ name: "Buttons", qty: "?", price: "500", productId: "p1" })];
    expect(sentReceiptLines(rows, "UGX", d)).toEqual([
      { name: "Tailoring", qty: 1, unit_price_minor: 20_000, product_id: null },
      { name: "Buttons", qty: 1, unit_price_minor: 500, product_id: "p1" },
    ]);
  });
});

describe("bodies", () => {
  const who = { name: "  Mama Grace ", phone: "", email: " mg@x.test ", notes: "" };
  it("issues on recorded money with empty texts as null", () => {
    expect(existingBody("tx1", who)).toEqual({ mode: "existing", transaction_id: "tx1", customer_name: "Mama Grace", customer_phone: null, customer_email: "mg@x.test", notes: null });
  });
  it("issues a new payment at the chosen day and the current UTC time", () => {
    const body = newPaymentBody(
      { accountId: "loc-1", day: "2026-03-10", rows: [row({ name: "Repair", qty: "1", price: "15000" })], currency: "UGX", category: "", reference: " MP123 " },
      who,
      new Date("2026-03-11T07:08:09Z"),
      d,
    );
    expect(body).toMatchObject({ mode: "new", money_location_id: "loc-1", occurred_at: "2026-03-10T07:08:09Z", category_code: null, reference: "MP123" });
  });
  it("sends only the note for a fiscal receipt", () => {
    expect(detailsBody({ is_fiscal: true }, { ...who, notes: " Thanks " })).toEqual({ notes: "Thanks" });
    expect(detailsBody({ is_fiscal: false }, who)).toHaveProperty("customer_name", "Mama Grace");
  });
  it("sends the date and account of a correction only when they changed", () => {
    const base = { rows: [row({ name: "Sugar", qty: "8", price: "4800" })], currency: "UGX", originalDay: "2026-03-10", reason: " took 8 " };
    expect(correctionBody({ ...base, day: "2026-03-10", accountId: null }, d)).toEqual({
      lines: [{ name: "Sugar", qty: 8, unit_price_minor: 4800, product_id: null }],
      reason: "took 8",
    });
    expect(correctionBody({ ...base, day: "2026-03-09", accountId: "loc-2" }, d)).toMatchObject({ occurred_at: "2026-03-09T12:00:00Z", money_location_id: "loc-2" });
  });
  it.each([
    [true, "ab", false],
    [true, "  abc ", true],
    [false, "because", false],
  ])("ticked %s reason %j → %s", (ticked, reason, ok) => expect(canConfirm(ticked, reason)).toBe(ok));
});

describe("small rules", () => {
  it("leaves credit accounts out and matches names loosely", () => {
    expect(payableAccounts([{ label: "Cash" }, { label: "Credit card" }, { label: " credit line" }]).map((l) => l.label)).toEqual(["Cash"]);
    expect(sameName(" Mama  Grace", "mama grace")).toBe(true);
    expect(sameName("", "")).toBe(false);
  });
  it.each([
    ['attachment; filename="KLA-0001.pdf"', "KLA-0001.pdf"],
    ["attachment; filename*=UTF-8''r%C3%A9%2Fx.pdf", "ré_x.pdf"],
    [null, "receipt-KLA-7.pdf"],
  ])("file name of %j", (h, name) => expect(pdfFileName(h, "KLA-7")).toBe(name));

  it("explains a backfilled receipt with missing prices and a reversed sale", () => {
    const r = { status: "voided", is_fiscal: false, backfilled: true, source: { transaction_voided: true, transaction_voided_reason: "wrong item" },
      lines: [{ name: "x", qty: 1, unit_price_minor: null, product_id: null }] } as unknown as Receipt;
    expect(panelNotes(r)).toEqual([
      "This sale was reversed: wrong item. The receipt is kept, marked void.",
      "Rebuilt from the sale's records — receipts were not kept as records before October 2026. Item prices were not recorded; the total is exact.",
    ]);
  });
});
