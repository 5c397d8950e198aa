import { describe, expect, it } from "vitest";
import {
  checkSource,
  earliestExpiry,
  expiryLabel,
  instantDayText,
  localDateText,
  lineText,
  lotBody,
  lotQtyRefusal,
  moveRefusal,
  newSource,
  noonIso,
  openOrders,
  outstandingOf,
  quantityText,
  readQuantity,
  reasonText,
  shownLots,
  sourceBody,
  sourceSummary,
  writeOffReasonFor,
  type Lot,
  type PurchaseOrder,
  type StockSource,
  type SummaryFacts,
} from "./stock-logic";

const NOW = new Date(2026, 11, 17, 15, 0);
const src = (over: Partial<StockSource>): StockSource => ({ ...newSource("opening", NOW), ...over });

describe("the stock source", () => {
  it("checks in order and the first failing rule gives the message", () => {
    const cases: Array<[Partial<StockSource>, number, string | null]> = [
      [{ kind: "opening" }, 0, null],
      [{ kind: "paid" }, 0, "Enter what each one cost you — that is what the books record."],
      [{ kind: "paid" }, 900, "Choose the account you paid from."],
      [{ kind: "paid", accountId: "loc-1" }, 900, null],
      [{ kind: "credit" }, 900, "Say which supplier you owe."],
      [{ kind: "credit", supplierName: "  " }, 0, "Enter what each one cost you — that is what the books record."],
      [{ kind: "credit", supplierName: "Crown" }, 900, null],
      [{ kind: "purchase_order", poId: "po1" }, 0, "Choose the purchase order line these came in on."],
      // an unbilled order paid on delivery needs the account, not a typed cost
      [{ kind: "purchase_order", poId: "po1", poLineId: "l1" }, 0, "Choose the account you paid from."],
      [{ kind: "purchase_order", poId: "po1", poLineId: "l1", settlement: "credit" }, 0, null],
      [{ kind: "purchase_order", poId: "po1", poLineId: "l1", poBilled: true }, 0, null],
    ];
    for (const [over, cost, want] of cases) expect(checkSource(src(over), cost)).toBe(want);
  });

  it("sends no money side for stock already owned and the account only when paid", () => {
    expect(sourceBody(src({ kind: "opening", supplierName: " " }), 0)).toEqual({ source: "opening", unit_cost_minor: 0, money_location_id: null, supplier_name: null, occurred_at: null });
    const paid = sourceBody(src({ kind: "paid", accountId: "loc-1", supplierName: " Crown ", purchasedOn: "2026-12-16" }), 1400);
    expect(paid).toEqual({ source: "paid", unit_cost_minor: 1400, money_location_id: "loc-1", supplier_name: "Crown", occurred_at: noonIso("2026-12-16") });
    expect(new Date(paid.occurred_at!).getHours()).toBe(12);
    const credit = sourceBody(src({ kind: "credit", accountId: "loc-1", supplierName: "Crown", dueOn: "" }), 1400);
    expect([credit.money_location_id, credit.due_at]).toEqual([null, null]);
    const order = sourceBody(src({ kind: "purchase_order", poId: "po1", poLineId: "l1", settlement: "credit" }), 0);
    expect([order.purchase_order_line_id, order.settlement, "due_at" in order]).toEqual(["l1", "credit", true]);
    expect("settlement" in sourceBody(src({ kind: "purchase_order", poId: "po1", poLineId: "l1", poBilled: true }), 0)).toBe(false);
  });

  it("says what the books will get", () => {
    const facts: SummaryFacts = { count: 10, unitCostMinor: 1400, currency: "UGX", accountLabel: "Cash drawer", poNumber: null, orderSupplier: null, linePriceMinor: null };
    const cases: Array<[Partial<StockSource>, Partial<typeof facts>, string]> = [
      [{ kind: "opening" }, {}, "Adds 10 to stock. Nothing is recorded as money."],
      [{ kind: "purchase_order", poId: "po1" }, {}, "Choose the order and the line these came in on."],
      [{ kind: "purchase_order", poId: "po1", poLineId: "l1", poBilled: true }, { poNumber: "PO-0007" }, "Marks 10 received on PO-0007. Its bill is already in the books, so no more money is recorded."],
      [{ kind: "paid" }, { unitCostMinor: 0 }, "Enter what each one cost you — that is what the books record."],
      [{ kind: "paid", accountId: "loc-1" }, {}, "Records UGX 14,000 paid from Cash drawer under Inventory."],
      [{ kind: "credit", supplierName: "Crown" }, {}, "Creates a bill for UGX 14,000 owed to Crown. Pay it from Bills."],
      [{ kind: "purchase_order", poId: "po1", poLineId: "l1", settlement: "credit" }, { unitCostMinor: 0, linePriceMinor: 900, poNumber: "PO-0007", orderSupplier: "Mukwano" }, "Creates a bill for UGX 9,000 owed to Mukwano on PO-0007. Pay it from Bills."],
      [{ kind: "credit" }, {}, "Creates a bill for UGX 14,000 owed to the supplier. Pay it from Bills."],
      // with exactly the currency's decimals
      [{ kind: "paid", accountId: "loc-1" }, { currency: "KES" }, "Records KES 140.00 paid from Cash drawer under Inventory."],
    ];
    for (const [over, f, want] of cases) expect(sourceSummary(src(over), { ...facts, ...f })).toBe(want);
  });

  it("offers the open orders and what is still to come on a line: 12 ordered, 5 received → 7", () => {
    const line = { id: "l1", description: "Soda crates", quantity: 12, quantity_received: 5, unit_price_minor: 24000 };
    const orders: PurchaseOrder[] = ["draft", "approved", "sent", "partially_received", "received"].map((status, i) => ({ id: `po${i}`, po_number: `PO-${i}`, status, supplier_id: null, currency: "UGX", linked_bill_id: null, lines: [line] }));
    expect(openOrders(orders).map((o) => o.status)).toEqual(["approved", "sent", "partially_received"]);
    expect(outstandingOf(line)).toBe(7);
    expect(outstandingOf({ ...line, quantity_received: 13 })).toBe(0);
    expect(lineText(line, "UGX")).toBe("Soda crates — 7 to come at UGX 24,000");
  });
});

describe("quantities and lots", () => {
  it("shows base units per sold unit and scales typed quantities", () => {
    expect(quantityText(2500, 1000, "kg", "per kg")).toBe("2.5 kg");
    expect(quantityText(1234, 1000, "l", null)).toBe("1.234 l");
    expect(quantityText(7, 1, "each", "crates")).toBe("7 crates");
    expect([readQuantity("0.5", 1000), readQuantity("0.1", 1000), readQuantity("2", 100), readQuantity("1.0005", 1000), readQuantity("x", 1)]).toEqual([500, 100, 200, 1001, Number.NaN]);
  });

  it("labels expiry in whole local days", () => {
    const cases: Array<[string | null, string, string]> = [
      [null, "No expiry", "fine"],
      ["2026-12-16", `Expired ${new Date(2026, 11, 16).toLocaleDateString(undefined, { day: "numeric", month: "short", year: "numeric" })}`, "bad"],
      ["2026-12-17", "Expires today", "bad"],
      ["2026-12-18", "1 day left", "warning"],
      ["2027-01-16", "30 days left", "warning"],
      ["2027-01-17", `Expires ${new Date(2027, 0, 17).toLocaleDateString(undefined, { day: "numeric", month: "short", year: "numeric" })}`, "fine"],
    ];
    for (const [day, text, tone] of cases) expect(expiryLabel(day, NOW)).toEqual({ text, tone });
  });

  it("takes a lot's received day and the earliest expiry from the user's own day", () => {
    // 22:30 UTC on 18 March is already 19 March in Kampala, still 18 March in New York.
    const at = "2026-03-18T22:30:00Z";
    const local = new Date(at);
    const day = `2026-03-${String(local.getDate()).padStart(2, "0")}`;
    expect(instantDayText(at)).toBe(localDateText(day));
    expect(earliestExpiry(local)).toBe(day);
    if (Intl.DateTimeFormat().resolvedOptions().timeZone === "Africa/Kampala") expect(day).toBe("2026-03-19");
  });

  it("lists lots with stock by expiry, no expiry last, and pre-selects the write-off reason", () => {
    const lot = (id: string, expiry: string | null, qty: number, expired = false): Lot => ({ id, batch_no: null, expiry_date: expiry, qty, received_at: "", cost_price_minor: null, is_expired: expired });
    const { shown, finished } = shownLots([lot("a", null, 5), lot("b", "2027-02-01", 3), lot("c", "2026-12-16", 2, true), lot("d", "2026-12-20", 0)]);
    expect([shown.map((l) => l.id), finished]).toEqual([["c", "b", "a"], 1]);
    expect([writeOffReasonFor(shown[0]!), writeOffReasonFor(shown[1]!)]).toEqual(["expired", "wastage"]);
    expect([reasonText("wastage"), reasonText("stock_take")]).toEqual(["Written off — damaged or spoilt", "stock take"]);
  });

  it("keeps shelf stock put into a lot within the stock in no lot, and builds the lot's body", () => {
    expect(lotQtyRefusal(500, true, 400, "0.4 kg")).toBe("Only 0.4 kg is on the shelf without a lot.");
    expect(lotQtyRefusal(500, false, 400, "0.4 kg")).toBeNull();
    expect(lotQtyRefusal(0, false, 0, "0")).toBe("");
    expect(lotBody(2500, " ", "", "12.5", "KES", true)).toEqual({ qty: 2500, batch_no: null, expiry_date: null, cost_price_minor: 1250, opening: true });
  });

  it("allows a move only between two places and within what is free at the source", () => {
    const from = { branch_id: "b1", money_location_id: "l1", qty: 5, available_qty: 4, reserved_qty: 1 };
    expect([moveRefusal(from, "l2", 4), moveRefusal(from, "l2", 5), moveRefusal(from, "l1", 1), moveRefusal(from, "", 1), moveRefusal(from, "l2", 0)]).toEqual([null, "Only 4 available there.", "", "", ""]);
  });
});
