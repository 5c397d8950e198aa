import { describe, expect, it } from "vitest";
import { buildDocumentHtml } from "@ui/printable/document";
import { normaliseOrder } from "./po-logic";
import { listDocument, orderDocument, orderText } from "./po-print";
import type { PurchaseOrder, Supplier } from "./po-types";

const at = (day: number) => new Date(2026, 11, day, 12).toISOString();
const order = (over: Partial<PurchaseOrder> = {}): PurchaseOrder => normaliseOrder({
  id: "po1", po_number: "PO-0007", supplier_id: "s1", supplier_name: "Dormans Coffee", status: "sent", currency: "KES", total_minor: 1_862_500,
  created_at: at(10), expected_delivery_at: at(20), approved_at: at(11), delivery_location: "Café, Moi Avenue", note: "Medium grind", linked_bill_id: null,
  lines: [
    { id: "l1", description: "Coffee beans", quantity: 12.5, quantity_received: 0, unit_price_minor: 145_000, line_total_minor: 1_812_500, product_id: "nbo-019" },
    { id: "l2", description: "Delivery", quantity: 1, quantity_received: 0, unit_price_minor: 50_000, line_total_minor: 50_000, product_id: null },
  ],
  ...over,
});
const dormans: Supplier = { id: "s1", name: "Dormans Coffee", contact_person: "Wanjiru Kamau", phone: "+254722300411", email: "accounts@dormans.example", payment_terms_days: 30 };

describe("the order text", () => {
  it("WhatsApp: marked heading and total, lines with amounts in the order's currency", () => {
    expect(orderText(order(), dormans, "Kahawa Corner", "whatsapp")).toBe([
      "*Purchase order PO-0007*",
      "From Kahawa Corner",
      "",
      "To: Dormans Coffee (attn. Wanjiru Kamau)",
      "Deliver by: 20 December 2026",
      "Deliver to: Café, Moi Avenue",
      "",
      "1. Coffee beans — 12.5 × KES 1,450.00 = KES 18,125.00",
      "2. Delivery — 1 × KES 500.00 = KES 500.00",
      "",
      "*Total: KES 18,625.00*",
      "",
      "Note: Medium grind",
      "",
      "Please quote PO-0007 on your delivery note and invoice.",
    ].join("\n"));
  });

  it("e-mail, a draft without supplier, business or dates: unmarked, with the draft warning", () => {
    const draft = order({ status: "draft", supplier_id: null, supplier_name: null, expected_delivery_at: null, delivery_location: null, note: null, currency: "UGX", total_minor: 7_200,
      lines: [{ id: "l1", description: "Oil", quantity: 1, quantity_received: 0, unit_price_minor: 7_200, line_total_minor: 7_200, product_id: null }] });
    expect(orderText(draft, null, null, "email")).toBe([
      "Purchase order PO-0007",
      "",
      "",
      "1. Oil — 1 × UGX 7,200 = UGX 7,200",
      "",
      "Total: UGX 7,200",
      "",
      "Please quote PO-0007 on your delivery note and invoice.",
      "",
      "DRAFT — not yet approved. Please do not supply yet.",
    ].join("\n"));
    expect(orderText(draft, null, null, "whatsapp").split("\n").at(-1)).toBe("*DRAFT — not yet approved. Please do not supply yet.*");
  });
});

describe("the printed order", () => {
  const business = { name: "Kahawa Corner", phone: "+254 700 000 111" };

  it("names the supplier's details, the delivery place, the columns and the signatures", () => {
    const doc = orderDocument(order(), dormans, business);
    expect(doc.title).toBe("PO-0007 — Dormans Coffee");
    expect(doc.facts?.map((f) => f.label)).toEqual(["Date", "Deliver by", "Approved"]);
    expect(doc.parties).toEqual([
      { label: "Supplier", lines: ["Dormans Coffee", "Attn: Wanjiru Kamau", "+254722300411", "accounts@dormans.example", "Payment terms: 30 days"] },
      { label: "Deliver to", lines: ["Kahawa Corner", "Café, Moi Avenue", "+254 700 000 111"] },
    ]);
    expect(doc.columns?.map((c) => c.label)).toEqual(["#", "Item", "Qty", "Unit price (KES)", "Amount (KES)"]);
    expect(doc.rows?.[0]).toEqual(["1", "Coffee beans", "12.5", "1,450.00", "18,125.00"]);
    expect(doc.totals).toEqual([{ label: "Total", value: "KES 18,625", strong: true }]);
    expect(doc.signatures).toEqual(["Authorised by (name, signature, date)", "Received by (name, signature, date)"]);
    expect(doc.banner).toBeNull();
  });

  it.each([
    ["draft", "warn", "Draft — not yet approved. Do not supply against this order."],
    ["cancelled", "warn", "Cancelled — this order is no longer valid."],
    ["closed", "muted", "Closed — goods received and settled."],
  ])("a %s order carries its banner", (status, tone, text) => {
    expect(orderDocument(order({ status }), dormans, business).banner).toEqual({ tone, text });
  });

  it("an order without supplier prints 'No supplier named', and every text is escaped", () => {
    const html = buildDocumentHtml(orderDocument(order({ supplier_id: null, supplier_name: null, note: '<img src=x onerror="alert(1)">',
      lines: [{ id: "l1", description: "<b>Nails</b> & screws", quantity: 1, quantity_received: 0, unit_price_minor: 100, line_total_minor: 100, product_id: null }] }), null, business));
    expect(html).toContain("No supplier named");
    expect(html).toContain("&lt;b&gt;Nails&lt;/b&gt; &amp; screws");
    expect(html).not.toContain("<img src=x");
    expect(html).not.toContain("<b>Nails");
  });
});

describe("the printed list", () => {
  it("counts the orders and totals all but the cancelled", () => {
    const orders = [
      order({ currency: "UGX", total_minor: 41_000, supplier_name: null, expected_delivery_at: null, status: "partially_received" }),
      order({ currency: "UGX", total_minor: 9_000, status: "cancelled" }),
      order({ currency: "UGX", total_minor: 1_000 }),
    ];
    const doc = listDocument(orders, "UGX", { name: "Nakato General Store" }, new Date(2026, 11, 17, 9));
    expect(doc.title).toBe("Purchase orders — 17 December 2026");
    expect(doc.facts).toEqual([{ label: "Printed", value: "17 December 2026" }, { label: "Orders", value: "3" }]);
    expect(doc.columns?.map((c) => c.label)).toEqual(["Order", "Supplier", "Status", "Deliver by", "Total (UGX)"]);
    expect(doc.rows?.[0]).toEqual(["PO-0007", "—", "partially received", "—", "41,000"]);
    expect(doc.totals).toEqual([{ label: "Total on these", value: "UGX 42,000", strong: true }]);
  });
});
