import { describe, expect, it } from "vitest";
import {
  againDraft, canWrite, csvFileName, emptyTexts, formBody, formTotal, inTab, lineTotalMinor, lowStockDraft, lowQuantity, matchesSearch, normaliseOrder,
  offers, orderIdOfPath, ordersCsv, quantityText, receivedShareText, receivePlan, statusWord, summaryOf, type TabKey,
} from "./po-logic";
import type { OrderDraft, OrderLine, PurchaseOrder } from "./po-types";

const line = (id: string, quantity: number, over: Partial<OrderLine> = {}): OrderLine => ({
  id, description: `Item ${id}`, quantity, quantity_received: 0, unit_price_minor: 1_000, line_total_minor: quantity * 1_000, product_id: null, ...over,
});
const order = (over: Partial<PurchaseOrder> = {}): PurchaseOrder => normaliseOrder({
  id: "po1", po_number: "PO-0001", supplier_id: "s1", supplier_name: "Mukwano Industries", status: "sent", currency: "UGX", total_minor: 5_000,
  created_at: "2026-12-10T09:00:00Z", expected_delivery_at: null, approved_at: null, delivery_location: null, note: null, linked_bill_id: null,
  lines: [line("a", 5)], ...over,
});

describe("quantities, words and tabs", () => {
  it.each([[5, "5"], [2.5, "2.5"], [1.125, "1.13"], [2.999, "3"], [0.1, "0.1"], [10.2, "10.2"]])("%s shows as %s", (n, text) => {
    expect(quantityText(n)).toBe(text);
  });

  it("words each status and shows an unknown one as it comes", () => {
    expect(["draft", "sent", "partially_received", "on_hold"].map(statusWord)).toEqual(["Draft", "Sent to supplier", "Part received", "on_hold"]);
  });

  it.each<[string, TabKey[]]>([
    ["draft", ["to_send", "all"]],
    ["approved", ["to_send", "all"]],
    ["sent", ["awaiting", "all"]],
    ["partially_received", ["awaiting", "all"]],
    ["received", ["received", "all"]],
    ["closed", ["received", "all"]],
    ["cancelled", ["all"]],
  ])("%s is listed under %j", (status, tabs) => {
    const o = order({ status });
    expect((["to_send", "awaiting", "received", "all"] as TabKey[]).filter((t) => inTab(o, t))).toEqual(tabs);
  });
});

describe("summary, search and the received share", () => {
  it("counts what is awaited, its value, part received and drafts", () => {
    const orders = [
      order({ status: "sent", total_minor: 100_000 }),
      order({ status: "partially_received", total_minor: 40_000 }),
      order({ status: "draft", total_minor: 7_000 }),
      order({ status: "received", total_minor: 9_000 }),
    ];
    expect(summaryOf(orders)).toEqual({ onOrderMinor: 140_000, awaiting: 2, partReceived: 1, drafts: 1 });
  });

  it.each([["po-0001", true], ["  MUKWANO ", true], ["item a", true], ["urgent", true], ["bidco", false]])("search %j matches: %s", (q, hit) => {
    expect(matchesSearch(order({ note: "Urgent please" }), q)).toBe(hit);
  });

  it("adds the share only while some but not all has arrived", () => {
    const lines = (a: number, b: number) => [line("a", 5, { quantity_received: a }), line("b", 12, { quantity_received: b })];
    expect(receivedShareText(order({ lines: lines(3, 12) }))).toBe(" · 88% received");
    expect(receivedShareText(order({ lines: lines(0, 0) }))).toBe("");
    expect(receivedShareText(order({ lines: lines(5, 12) }))).toBe("");
  });
});

describe("receiving", () => {
  const lines = [line("a", 5), line("b", 12), line("c", 2.5)];
  it.each<[string, Record<string, string>, string, Record<string, number>]>([
    ["everything as it starts", {}, "received", { a: 5, b: 12, c: 2.5 }],
    ["3 of 5 on one line, all of another", { a: "3" }, "partially_received", { a: 3, b: 12, c: 2.5 }],
    ["more than ordered", { a: "6" }, "received", { a: 6, b: 12, c: 2.5 }],
    ["a hair under the decimal", { c: "2.4999999999" }, "received", { a: 5, b: 12, c: 2.4999999999 }],
    ["a negative and a word", { a: "-2", b: "lots" }, "partially_received", { a: 0, b: 0, c: 2.5 }],
  ])("%s", (_, typed, status, quantities) => {
    const plan = receivePlan(lines, typed);
    expect(plan.status).toBe(status);
    expect(plan.button).toBe(status === "received" ? "Receive everything" : "Receive what came");
    expect(plan.quantities_received).toEqual(quantities);
  });
});

describe("the order form", () => {
  const draft = (lines: Array<[string, string, string, string | null]>, over: Partial<OrderDraft> = {}): OrderDraft => ({
    supplier_id: "", note: "", deliver_by: "",
    lines: lines.map(([description, quantity, price, product_id], i) => ({ key: `k${i}`, description, quantity, price, product_id })),
    ...over,
  });

  it("is written only with a described line and prices that read", () => {
    expect([
      canWrite(draft([["Oil", "1", "1,250.50", null]]), "KES"),
      canWrite(draft([["Oil", "1", "12,50", null]]), "KES"),
      canWrite(draft([["", "1", "12,50", null], ["Oil", "1", "", null]]), "KES"),
      canWrite(draft([["", "1", "5", null]]), "KES"),
    ]).toEqual([true, false, true, false]);
  });

  it("sends the described lines, trimmed, with 1 for a quantity that is not a number or 0", () => {
    const d = draft([[" Oil ", "5", "7200", "p6"], ["Soap", "", "", null], ["Salt", "0", "1,500", null], ["", "4", "100", null]], {
      supplier_id: "s1", note: "  ", deliver_by: "2026-12-20",
    });
    const body = formBody(d, "UGX");
    expect(body).toEqual({
      supplier_id: "s1", currency: "UGX", expected_delivery_at: new Date(2026, 11, 20, 12).toISOString(), note: null,
      lines: [
        { description: "Oil", quantity: 5, unit_price_minor: 7_200, product_id: "p6" },
        { description: "Soap", quantity: 1, unit_price_minor: 0 },
        { description: "Salt", quantity: 1, unit_price_minor: 1_500 },
      ],
    });
    expect(formTotal(d, "UGX")).toBe(37_500);
  });

  it.each<[string, string, string, number]>([
    ["KES decimals", "2.5", "1450.50", 362_625],
    ["UGX whole", "3", "2500", 7_500],
    ["a blank quantity counts as the 1 that is sent", "", "900", 900],
    ["half a minor unit rounds up", "0.5", "0.01", 1],
  ])("total: %s", (_, quantity, price, total) => {
    const currency = price.includes(".") ? "KES" : "UGX";
    expect(formTotal(draft([["Item", quantity, price, null]]), currency)).toBe(total);
  });

  it("multiplies on the digits", () => {
    expect(lineTotalMinor(0.1 * 3, 1_000)).toBe(300);
    expect(lineTotalMinor(1.005, 100)).toBe(101);
  });

  it("order again carries the supplier, note and lines", () => {
    const o = order({ currency: "KES", note: "Same again", lines: [line("a", 2.5, { unit_price_minor: 145_000, product_id: "nbo-019" }), line("b", 1, { unit_price_minor: 0 })] });
    const again = againDraft(o);
    expect(again.supplier_id).toBe("s1");
    expect(again.note).toBe("Same again");
    expect(again.lines.map((l) => [l.description, l.quantity, l.price, l.product_id])).toEqual([["Item a", "2.5", "1450", "nbo-019"], ["Item b", "1", "", null]]);
  });
});

describe("order what's low", () => {
  it.each([[4, 1, 7], [1, 1, 1], [5, 5, 5], [10, 0, 20]])("reorder level %s with %s available orders %s", (reorder, available, qty) => {
    expect(lowQuantity({ id: "p", name: "P", reorder_at: reorder, available_qty: available })).toBe(qty);
  });

  it("takes tracked products at or below their level, priced at cost, and nothing when none is low", () => {
    const draft = lowStockDraft([
      { id: "p1", name: "Blue Band", track_stock: true, reorder_at: 4, available_qty: 1, cost_price_minor: 7_500, currency: "UGX" },
      { id: "p2", name: "Beans", track_stock: true, reorder_at: 1, available_qty: 1, cost_price_minor: null, currency: "UGX" },
      { id: "p3", name: "Milk", track_stock: true, reorder_at: 3, available_qty: 9 },
      { id: "p4", name: "Chapati", track_stock: false, reorder_at: 3, available_qty: 0 },
      { id: "p5", name: "Salt", track_stock: true, available_qty: 0 },
    ], "Restock: running low");
    expect(draft?.note).toBe("Restock: running low");
    expect(draft?.supplier_id).toBe("");
    expect(draft?.lines.map((l) => [l.description, l.quantity, l.price, l.product_id])).toEqual([["Blue Band", "7", "7500", "p1"], ["Beans", "1", "", "p2"]]);
    expect(lowStockDraft([{ id: "p5", name: "Salt", track_stock: true, available_qty: 0 }], "x")).toBeNull();
  });
});

describe("what an order offers", () => {
  it.each([
    ["draft", ["approve", "delete", "cancel"]],
    ["approved", ["markSent", "cancel"]],
    ["sent", ["receive", "cancel", "stockHint"]],
    ["partially_received", ["receive", "bill", "cancel", "stockHint"]],
    ["received", ["bill", "close", "stockHint"]],
    ["closed", []],
    ["cancelled", []],
  ])("%s: %j", (status, offered) => {
    const o = offers(order({ status }));
    expect(Object.entries(o).filter(([, v]) => v).map(([k]) => k)).toEqual(offered);
  });

  it("a linked bill is opened, not made again", () => {
    expect(offers(order({ status: "received", linked_bill_id: "b1" }))).toMatchObject({ bill: false, openBill: true });
  });
});

describe("texts, paths and the CSV", () => {
  it("words the empty list", () => {
    expect(emptyTexts(true, "all")[0]).toBe("Nothing matches");
    expect(emptyTexts(false, "awaiting")).toEqual(["Nothing on order", "An order tells a supplier what you want. It moves no money until the goods and the bill arrive."]);
    expect(emptyTexts(false, "to_send")[0]).toBe("No orders yet");
  });

  it.each([["/purchase-orders/po1/status", "po1"], ["/purchase-orders/po%202", "po 2"], ["/bills/from-purchase-order/po3", "po3"], ["/purchase-orders", null]])("%s waits for %s", (path, id) => {
    expect(orderIdOfPath(path)).toBe(id);
  });

  it("writes every cell quoted, one row per order", () => {
    const csv = ordersCsv([
      order({ status: "partially_received", note: 'Ask for "Grace"', expected_delivery_at: "2026-12-20T09:00:00Z", linked_bill_id: "b1",
        lines: [line("a", 5, { description: "Oil, 1L", quantity_received: 3 }), line("b", 2.5, { description: "Sugar" })] }),
      order({ supplier_name: null, currency: "KES", total_minor: 1_812_500 }),
    ]);
    expect(csv.split("\n")).toEqual([
      '"Order","Supplier","Status","Written","Deliver by","Items","Total","Received","Bill linked","Note"',
      '"PO-0001","Mukwano Industries","partially received","2026-12-10","2026-12-20","Oil, 1L x5; Sugar x2.5","5000","3 of 7.5","yes","Ask for ""Grace"""',
      '"PO-0001","","sent","2026-12-10","","Item a x5","18125","0 of 5","",""',
    ]);
    expect(csvFileName(new Date("2026-12-17T08:00:00Z"))).toBe("purchase-orders-2026-12-17.csv");
  });

  it("fills in what a provisional order made offline lacks", () => {
    const o = normaliseOrder({ id: "local-po-1", po_number: "PO-1", status: "draft", lines: [{ description: "Oil", quantity: 2, unit_price_minor: 7_200 } as OrderLine] });
    expect(o.lines[0]).toMatchObject({ id: "local-po-1-line-1", quantity_received: 0, line_total_minor: 14_400 });
    expect(o.total_minor).toBe(14_400);
    expect(o.supplier_name).toBeNull();
  });
});
