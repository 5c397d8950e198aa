import { describe, expect, it } from "vitest";
import { customRange, ALL_DATES } from "@web/lib/date-range";
import { qrEncoder } from "@ui/printable/qr-encoder";
import { blankLine, checkEditor, createBody, editBody, editorLinesOf, editorTotals, lineSums, sentLines, taxRateOf, type EditorLine, type EditorState } from "./editor";
import type { Invoice } from "./invoice-types";
import { buildInvoiceHtml } from "./printable";
import { dueProblem, filterInvoices, gridEditBody, invoicesCsv, nextSort, sheetCurrency, sortInvoices, tabCounts, whatsappMessage } from "./sheet";

const line = (over: Partial<EditorLine>): EditorLine => ({ ...blankLine(), ...over });

const invoice = (over: Partial<Invoice> = {}): Invoice => ({
  id: "i1",
  invoice_number: "INV-0001",
  customer_id: "c1",
  customer_name: "Kato Traders",
  currency: "UGX",
  issued_at: "2026-03-01T00:00:00.000Z",
  due_at: "2026-03-15T00:00:00.000Z",
  note: null,
  status: "sent",
  total_minor: 30_000,
  amount_paid_minor: 0,
  balance_due_minor: 30_000,
  lines: [{ name: "Sugar 1kg", description: null, qty: 2, unit_price_minor: 15_000, line_total_minor: 30_000, line_kind: "goods" }],
  payments: [],
  fiscal: null,
  ...over,
});

describe("editor sums", () => {
  it.each([
    [{ qty: "2", price: "1,500", discount: "10" }, "UGX", { netUnit: 1350, qty: 2, amount: 2700 }],
    [{ qty: "2", price: "1,50", discount: "10" }, "UGX", { netUnit: 0, qty: 2, amount: 0 }],
    [{ qty: "2", price: "1500", discount: "10" }, "UGX", { netUnit: 1350, qty: 2, amount: 2700 }],
    [{ qty: "2.9", price: "12.50", discount: "0" }, "USD", { netUnit: 1250, qty: 2, amount: 2500 }],
    [{ qty: "-3", price: "10", discount: "0" }, "USD", { netUnit: 1000, qty: 0, amount: 0 }],
    [{ qty: "1", price: "10", discount: "150" }, "USD", { netUnit: 0, qty: 1, amount: 0 }],
    [{ qty: "1", price: "1.2345", discount: "x" }, "KWD", { netUnit: 123, qty: 1, amount: 123 }],
  ])("%j in %s", (fields, cur, want) => expect(lineSums(line(fields), cur)).toEqual(want));

  it("rounds the tax on the lines that are sent and ends them with the tax line", () => {
    const lines = [line({ name: " Pens ", description: " blue ", qty: "1", price: "1001" }), line({ name: "", qty: "5", price: "10" })];
    expect(editorTotals(lines, "18", "UGX")).toEqual({ subtotal: 1001, rate: 18, tax: 180, total: 1181 });
    expect(sentLines(lines, "18", "UGX")).toEqual([
      { name: "Pens", description: "blue", qty: 1, unit_price_minor: 1001, line_kind: "goods" },
      { name: "Tax (18%)", description: null, qty: 1, unit_price_minor: 180, line_kind: "tax" },
    ]);
    expect(sentLines(lines, "0", "UGX")).toHaveLength(1);
  });

  it("sends the net unit price, not the discount", () => {
    const [sent] = sentLines([line({ name: "Bag", qty: "2", price: "1500", discount: "10" })], "0", "UGX");
    expect(sent).toEqual({ name: "Bag", description: null, qty: 2, unit_price_minor: 1350, line_kind: "goods" });
  });

  it("reads the tax rate from a stored tax line and loads lines at their stored price", () => {
    const inv = invoice({
      currency: "USD",
      lines: [
        { name: "Design", description: "Logo", qty: 1, unit_price_minor: 12_050, line_total_minor: 12_050, line_kind: "goods" },
        { name: "Tax (16%)", description: null, qty: 1, unit_price_minor: 1928, line_total_minor: 1928, line_kind: "tax" },
      ],
    });
    expect(taxRateOf(inv.lines)).toBe("16");
    const rows = editorLinesOf(inv);
    expect(rows.map((r) => [r.name, r.description, r.qty, r.price, r.discount])).toEqual([["Design", "Logo", "1", "120.50", "0"]]);
  });
});

describe("editor bodies", () => {
  const state = (over: Partial<EditorState> = {}): EditorState => ({
    mode: "new",
    customerId: null,
    customerText: "  New Shop ",
    issued: "2026-03-10",
    due: "2026-03-24",
    currency: "UGX",
    note: "  ",
    tax: "18",
    lines: [line({ name: "Rice", qty: "3", price: "4000" })],
    ...over,
  });

  it("creates with the typed name when no customer was picked", () => {
    expect(createBody(state(), "sent")).toEqual({
      customer_id: null,
      customer_name: "New Shop",
      issued_at: "2026-03-10T00:00:00.000Z",
      due_at: "2026-03-24T00:00:00.000Z",
      note: null,
      currency: "UGX",
      status: "sent",
      lines: [
        { name: "Rice", description: null, qty: 3, unit_price_minor: 4000, line_kind: "goods" },
        { name: "Tax (18%)", description: null, qty: 1, unit_price_minor: 2160, line_kind: "tax" },
      ],
    });
    expect(createBody(state({ customerId: "c9" }), "draft")).toMatchObject({ customer_id: "c9", customer_name: null, status: "draft" });
  });

  it("leaves the lines out of an edit once a payment is recorded", () => {
    const s = state({ mode: "edit", note: " Thanks " });
    expect(editBody(s, { amount_paid_minor: 0, payments: [] })).toHaveProperty("lines");
    const paid = editBody(s, { amount_paid_minor: 500, payments: [{ id: "p", occurred_at: "", note: null, currency: "UGX", amount_minor: 500 }] });
    expect(paid).toEqual({ due_at: "2026-03-24T00:00:00.000Z", note: "Thanks", currency: "UGX" });
  });

  it.each([
    [{ customerText: " " }, "Choose a saved customer, or type a new name."],
    [{ lines: [line({ name: "Rice", qty: "0", price: "1" })] }, "Add at least one line with a name and a quantity."],
    [{ lines: [line({ name: "", qty: "2", price: "1" })] }, "Add at least one line with a name and a quantity."],
    [{ lines: [line({ name: "Rice", qty: "2", price: "1,50" })] }, "Type the amount in figures, like 1,500,000 or 1500.50."],
  ])("refuses %j", (over, error) => expect(checkEditor(state(over))).toEqual({ ok: false, error }));
});

describe("sheet", () => {
  const list = [
    invoice({ id: "a", invoice_number: "INV-1", status: "overdue" }),
    invoice({ id: "b", invoice_number: "INV-2", status: "paid", issued_at: "2026-02-01T00:00:00Z", note: "Crate deposit" }),
    invoice({ id: "c", invoice_number: "INV-3", currency: "USD", status: "draft" }),
  ];
  it("shows the most frequent currency unless one is chosen", () => {
    expect(sheetCurrency(list, null)).toBe("UGX");
    expect(sheetCurrency(list, "USD")).toBe("USD");
    expect(sheetCurrency([], null)).toBe("UGX");
  });
  it("filters by currency, dates, tab and search together", () => {
    const f = { currency: "UGX", range: ALL_DATES, tab: "all" as const, search: "" };
    expect(filterInvoices(list, { ...f, search: "crate" }).map((i) => i.id)).toEqual(["b"]);
    expect(filterInvoices(list, { ...f, tab: "unpaid" }).map((i) => i.id)).toEqual(["a"]);
    expect(filterInvoices(list, { ...f, range: customRange("2026-02-15", null) }).map((i) => i.id)).toEqual(["a"]);
    expect(tabCounts(list, f)).toMatchObject({ all: 2, overdue: 1, unpaid: 1, paid: 1, draft: 0 });
  });
  it("sends a grid edit's due day at midnight UTC and a cleared note as empty text", () => {
    expect(gridEditBody([{ key: "due_at", value: "2026-10-03" }, { key: "note", value: null }])).toEqual({ due_at: "2026-10-03T00:00:00.000Z", note: "" });
    expect(gridEditBody([{ key: "note", value: "Gate 2" }])).toEqual({ note: "Gate 2" });
  });
  it("sorts numbers by value and numbers in text naturally; the same column flips", () => {
    const rows = [invoice({ id: "x", invoice_number: "INV-10", total_minor: 9 }), invoice({ id: "y", invoice_number: "INV-9", total_minor: 100 })];
    expect(sortInvoices(rows, { key: "invoice_number", dir: "asc" }).map((r) => r.id)).toEqual(["y", "x"]);
    expect(sortInvoices(rows, { key: "total_minor", dir: "desc" }).map((r) => r.id)).toEqual(["y", "x"]);
    expect(nextSort({ key: "issued_at", dir: "desc" }, "issued_at")).toEqual({ key: "issued_at", dir: "asc" });
    expect(nextSort({ key: "issued_at", dir: "desc" }, "total_minor")).toEqual({ key: "total_minor", dir: "asc" });
  });
  it("refuses a due date before the issue date", () => {
    expect(dueProblem("2026-02-28", invoice())).toBe("Due before it was issued (1 Mar 26)");
    expect(dueProblem("2026-03-01", invoice())).toBeNull();
  });
  it("writes the CSV with plain amounts and quoted fields", () => {
    const rows = [
      invoice({ currency: "USD", customer_name: 'Ace "Best", Ltd', total_minor: 123_456, amount_paid_minor: 100_000, balance_due_minor: 23_456, status: "partial" }),
    ];
    expect(invoicesCsv(rows, "USD")).toBe(
      'Invoice,Customer,Issued,Due,Currency,Total,Paid,Balance,Status\nINV-0001,"Ace ""Best"", Ltd",2026-03-01,2026-03-15,USD,1234.56,1000.00,234.56,partial',
    );
  });
});

describe("WhatsApp message", () => {
  it("lists the lines, the balance with its due date and the link", () => {
    const nine = Array.from({ length: 9 }, (_, i) => ({
      name: `Item ${i + 1}`, description: null, qty: 1, unit_price_minor: 100, line_total_minor: 100, line_kind: "goods" as const,
    }));
    const text = whatsappMessage(invoice({ lines: nine, amount_paid_minor: 500, balance_due_minor: 400, total_minor: 900 }), { name: "Nakato General Store" }, "https://pay.test/x");
    expect(text.split("\n")).toEqual([
      "Hello Kato Traders,",
      "",
      "Here is invoice *INV-0001* from Nakato General Store:",
      ...Array.from({ length: 8 }, (_, i) => `• 1 × Item ${i + 1} — UGX 100`),
      "• …and 1 more",
      "",
      "*Total: UGX 900*",
      "Paid so far: UGX 500",
      "*Balance due: UGX 400* by 15 March 2026",
      "",
      "Pay here: https://pay.test/x",
      "",
      "Thank you for your business.",
    ]);
  });
  it("thanks a paid invoice without a link", () => {
    const text = whatsappMessage(invoice({ status: "paid", balance_due_minor: 0, amount_paid_minor: 30_000 }), null, null);
    expect(text).toContain("from us:");
    expect(text).toContain("Paid in full — thank you!");
    expect(text).not.toContain("Pay here");
  });
});

describe("printable invoice", () => {
  it("escapes every text and holds an SVG QR of the invoice address", () => {
    const inv = invoice({
      customer_name: "<script>x</script>",
      note: `Bring "crates" & 'bags'`,
      lines: [
        { name: "<b>Soap</b>", description: "a&b", qty: 2, unit_price_minor: 1000, line_total_minor: 2000, line_kind: "goods" },
        { name: "Tax (18%)", description: null, qty: 1, unit_price_minor: 360, line_total_minor: 360, line_kind: "tax" },
      ],
      total_minor: 2360,
      balance_due_minor: 2360,
    });
    const html = buildInvoiceHtml(inv, { name: "Shop <One>", branding: { logo_url: "javascript:alert(1)" } }, "https://vek.test", qrEncoder);
    expect(html).not.toContain("<script>x");
    expect(html).toContain("&lt;script&gt;x&lt;/script&gt;");
    expect(html).toContain("&lt;b&gt;Soap&lt;/b&gt;");
    expect(html).toContain("Bring &quot;crates&quot; &amp; &#39;bags&#39;");
    expect(html).toContain("Shop &lt;One&gt;");
    expect(html).not.toContain("javascript:");
    expect(html).toMatch(/<svg [^>]*viewBox="0 0 \d+ \d+"/);
    expect(html).toContain("Tax (18%)");
    expect(html).toContain("UGX 2,360");
  });
});
