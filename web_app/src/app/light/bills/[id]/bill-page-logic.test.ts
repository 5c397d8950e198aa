import { describe, expect, it } from "vitest";
import type { Bill } from "../bill-form/bill-types";
import { billDocument, shareSubject, shareText, statusWord } from "./bill-output";
import {
  actionButtons,
  approvalsText,
  canCredit,
  creditBody,
  extensionOf,
  factsLine,
  historyLines,
  libraryMatches,
  noDocsText,
  paidNotice,
  payBody,
  payFigures,
  paymentLine,
  scheduledText,
  shownType,
  totalRows,
  withholdLabel,
  type PayState,
} from "./bill-page-logic";

function makeBill(patch: Partial<Bill> = {}): Bill {
  return {
    id: "b1", bill_number: "BILL-0007", supplier_id: "s1", supplier_name: "Mukwano", supplier_reference: "MI-1",
    issued_at: "2026-03-01T09:00:00Z", due_at: "2026-03-31T09:00:00Z", status: "unpaid", approval_status: "none",
    total_minor: 1180, subtotal_minor: 1000, vat_minor: 180, amount_paid_minor: 0, balance_due_minor: 1180, credited_minor: 0, withheld_minor: 0,
    wht_rate_pct: 6, expense_category_code: "stock", note: null, repeat_id: null, repeat_period: null, voided_at: null, void_reason: null,
    payments: [], payment_schedules: [], lines: [], has_document: false, document_file_name: null, approvals: [], history: [], approval_note: null,
    currency: "UGX", ...patch,
  };
}

const labels = (b: Bill, business = true) => actionButtons(b, business).map((a) => a.label);
const pay = (patch: Partial<PayState> = {}): PayState => ({ amount: "1,180", accountId: "cash", day: "2026-03-20", withhold: true, ...patch });

describe("the bill's buttons", () => {
  it.each<[string, Partial<Bill>, boolean, string[]]>([
    ["an open bill", {}, true, ["Pay", "Print / PDF", "Share", "From Documents", "Edit", "Credit note", "Cancel bill", "Attach their invoice"]],
    ["one payment, no credit: no Edit, no Cancel bill, but Credit note",
      { payments: [{ id: "p", occurred_at: "2026-03-05T09:00:00Z", amount_minor: 500, withholding_minor: 0, note: null }], amount_paid_minor: 500, balance_due_minor: 680 }, true,
      ["Pay", "Print / PDF", "Share", "From Documents", "Credit note", "Attach their invoice"]],
    ["waiting approval, with their file, no business", { approval_status: "pending_owner", has_document: true }, false,
      ["Approve", "Reject", "Print / PDF", "Share", "Their invoice", "Download it", "Save to Documents", "Edit", "Credit note", "Cancel bill", "Replace the invoice"]],
    ["credited but nothing paid: no Edit", { credited_minor: 100, balance_due_minor: 1080, has_document: true }, true,
      ["Pay", "Print / PDF", "Share", "Their invoice", "Download it", "Save to Documents", "Replace from Documents", "Credit note", "Cancel bill", "Replace the invoice"]],
    ["cancelled", { status: "void", balance_due_minor: 0 }, true, ["Print / PDF", "Share", "From Documents", "Attach their invoice"]],
  ])("%s", (_, patch, business, want) => expect(labels(makeBill(patch), business)).toEqual(want));
});

describe("paying", () => {
  it("with withholding on: the split, the body with the whole amount and the notice", () => {
    const b = makeBill();
    const f = payFigures(b, pay());
    expect(withholdLabel(b, f)).toBe("Withhold 6%: Mukwano receives UGX 1,120, URA is owed UGX 60.");
    expect(payBody(b, pay())).toEqual({ money_location_id: "cash", amount_minor: 1180, occurred_at: "2026-03-20T12:00:00Z", withhold: true });
    expect(paidNotice(b, f)).toBe("Paid UGX 1,120 to Mukwano; UGX 60 owed to URA.");
  });
  it("with withholding off: withhold false and no URA clause", () => {
    const b = makeBill();
    const f = payFigures(b, pay({ withhold: false }));
    expect(payBody(b, pay({ withhold: false })).withhold).toBe(false);
    expect(paidNotice(b, f)).toBe("Paid UGX 1,180 to Mukwano.");
  });
  it("a bill without a rate sends withhold null; spaces and commas go before reading", () => {
    const b = makeBill({ wht_rate_pct: null, currency: "KES", total_minor: 125_050, balance_due_minor: 125_050 });
    expect(payBody(b, pay({ amount: " 1 250.50 " }))).toMatchObject({ amount_minor: 125_050, withhold: null });
  });
});

describe("credit notes", () => {
  it.each([
    ["1180", "Goods returned", true],
    ["1181", "Goods returned", false],
    ["0", "Goods returned", false],
    ["100", "ab", false],
    ["1,000", "Goods returned", true],
    ["1,00", "Goods returned", false],
  ])("%s for %j: %s", (amount, reason, ok) => expect(canCredit(makeBill(), { amount, reason, reference: "" })).toBe(ok));
  it("sends an empty reference as null", () => {
    expect(creditBody(makeBill(), { amount: "100", reason: " Short delivery ", reference: " " })).toEqual({ amount_minor: 100, reason: "Short delivery", supplier_reference: null });
  });
});

describe("what the page shows", () => {
  const paid = makeBill({
    lines: [
      { id: "l1", description: "Soap", qty: 2, unit_price_minor: 500, category_code: "stock", vat_rate_pct: 18, vat_minor: 90, total_minor: 590 },
      { id: "l2", description: "Oil", qty: 1, unit_price_minor: 500, category_code: "stock", vat_rate_pct: 18, vat_minor: 90, total_minor: 590 },
    ],
    payments: [{ id: "p", occurred_at: "2026-03-05T09:00:00Z", amount_minor: 590, withholding_minor: 30, note: "Half now" }],
    amount_paid_minor: 560, withheld_minor: 30, credited_minor: 100, balance_due_minor: 490,
    payment_schedules: [{ id: "s", status: "scheduled", amount_minor: 490, scheduled_for: "2026-03-25T12:00:00Z" }, { id: "t", status: "cancelled", amount_minor: 1, scheduled_for: "2026-03-26T12:00:00Z" }],
    approvals: [{ by: "Ada", at: "2026-03-02T09:00:00Z" }, { by: "Ben", at: "2026-03-03T09:00:00Z" }],
    history: [{ what: "Changed", by: "Ada", at: "2026-03-02T09:00:00Z", reason: "Wrong price" }],
  });
  it("totals with the shared VAT rate, withheld and credited", () => {
    expect(totalRows(paid)).toEqual([
      ["Before VAT", "UGX 1,000"], ["VAT (18%)", "UGX 180"], ["Total", "UGX 1,180"], ["Paid", "UGX 590"],
      ["of which withheld for URA", "UGX 30"], ["Credited by the supplier", "−UGX 100"], ["Owed", "UGX 490"],
    ]);
    expect(totalRows(makeBill({ subtotal_minor: undefined, vat_minor: 0 }))[0]).toEqual(["Before VAT", "UGX 1,180"]);
  });
  it("payments, schedules, approvals and history", () => {
    expect(paymentLine(paid.payments[0]!, paid).amount).toBe("UGX 560 + UGX 30 withheld");
    expect(paymentLine(paid.payments[0]!, paid).when).toMatch(/ · Half now$/);
    expect(scheduledText(paid)).toMatch(/^Scheduled: UGX 490 on /);
    expect(approvalsText(paid)).toMatch(/^Approved by Ada \(.+\) and Approved by Ben \(.+\)\.$/);
    expect(historyLines(paid)[0]).toMatch(/^Changed · Ada · .+ “Wrong price”$/);
    expect(factsLine(makeBill({ supplier_reference: null }))).toMatch(/^BILL-0007 · dated .+ · due .+$/);
  });
});

describe("share texts", () => {
  const advice = makeBill({
    supplier: { name: "Mukwano Industries", contact_person: "Grace", phone: "+256772410221", email: null, tax_id: null },
    payments: [
      { id: "p1", occurred_at: "2026-03-05T09:00:00Z", amount_minor: 500, withholding_minor: 0, note: null },
      { id: "p2", occurred_at: "2026-03-10T09:00:00Z", amount_minor: 680, withholding_minor: 60, note: null },
    ],
    amount_paid_minor: 1120, withheld_minor: 60, balance_due_minor: 0,
  });
  it("a payment advice, WhatsApp flavour", () => {
    expect(shareText(advice, "advice", "Kampala Shop", "whatsapp")).toBe(
      [
        "Hello Grace,", "", "*Payment advice — BILL-0007*", "We paid UGX 620 on 10 March 2026 against your invoice MI-1.",
        "UGX 60 was withheld as withholding tax and is paid to URA; we will send you the certificate.", "This settles it in full. Thank you.", "", "Kampala Shop",
      ].join("\n"),
    );
    expect(shareSubject(advice, "advice")).toBe("Payment advice — MI-1");
  });
  it("an invoice received, e-mail flavour, without a reference or supplier record", () => {
    const b = makeBill({ supplier_reference: null, amount_paid_minor: 180, balance_due_minor: 1000 });
    expect(shareText(b, "received", "", "email")).toBe(
      ["Hello Mukwano,", "", "We have received your bill (our ref BILL-0007)", "Amount: UGX 1,180 · due 31 March 2026.", "Paid so far: UGX 180. Still owed: UGX 1,000.",
        "We will settle it by the due date. Please let us know if anything on it is wrong."].join("\n"),
    );
    expect(shareSubject(b, "received")).toBe("Invoice BILL-0007 received");
  });
});

describe("the printed bill", () => {
  it("prints one row for a bill without lines, the cancelled banner and the status", () => {
    const doc = billDocument(makeBill({ status: "void", void_reason: "Entered twice", balance_due_minor: 0, supplier: { name: "Mukwano", contact_person: "Grace", phone: null, email: "a@b.example", tax_id: "100" } }), { name: "Shop", phone: "0700" });
    expect(doc.rows).toEqual([["As per supplier's invoice", 1, "1,180", "—", "1,180"]]);
    expect(doc.banner).toEqual({ tone: "warn", text: "Cancelled — Entered twice. Not owed." });
    expect(doc.facts?.map((f) => f.label)).toEqual(["Their invoice", "Dated", "Due", "Status"]);
    expect(doc.facts?.[3]?.value).toBe("Cancelled");
    expect(doc.parties).toEqual([
      { label: "Supplier", lines: ["Mukwano", "Attn: Grace", null, "a@b.example", "TIN 100"] },
      { label: "Billed to", lines: ["Shop", "0700", undefined] },
    ]);
    expect(doc.footer).toBe("BILL-0007 · their invoice MI-1");
  });
  it.each<[Partial<Bill>, string]>([
    [{ balance_due_minor: 0 }, "Paid"],
    [{ amount_paid_minor: 10, balance_due_minor: 1170 }, "Part paid"],
    [{ due_at: "2026-03-01T00:00:00Z" }, "Late"],
    [{}, "Unpaid"],
  ])("status of %j is %s", (patch, word) => expect(statusWord(makeBill(patch), new Date("2026-03-20T00:00:00Z"))).toBe(word));
});

describe("their invoice and Documents", () => {
  const docs = [
    { id: "1", title: "Mukwano March", folder: "Bills", file_name: "mi.PDF", created_at: "2026-03-01T00:00:00Z" },
    { id: "2", title: "Photo", folder: null, file_name: "shot", mime_type: "image/heic" },
    { id: "3", title: "Notes", folder: "Bills", file_name: "notes.txt", mime_type: "text/plain" },
  ];
  it("offers PDFs and photos, searched over title, folder and file name", () => {
    expect(libraryMatches(docs, "").map((d) => d.id)).toEqual(["1", "2"]);
    expect(libraryMatches(docs, "bills").map((d) => d.id)).toEqual(["1"]);
    expect(extensionOf({ id: "x", title: "t", file_name: "a.jpeg" })).toBe("JPEG");
    expect(extensionOf({ id: "x", title: "t", file_name: "a.heicx" })).toBe("HEIC");
    expect([noDocsText(""), noDocsText("zz")]).toEqual(["No PDFs or photos in Documents yet.", "No PDFs or photos in Documents match that."]);
  });
  it("opens only PDFs and photos as themselves", () => {
    expect(["application/pdf", "image/png", "text/html", "image/svg+xml"].map(shownType)).toEqual(["application/pdf", "image/png", "application/octet-stream", "application/octet-stream"]);
  });
});
