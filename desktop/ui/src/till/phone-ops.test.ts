import { describe, expect, it } from "vitest";
import { phoneSell, phoneTicket, phoneUndo, type PhoneScan } from "./phone-ops";
import { keys, product } from "./test-fixtures";
import { EMPTY_TICKET, type Ticket } from "./ticket";

const soap = product({ id: "soap", name: "Soap", barcode: "600111", sku: "SP-1", price_minor: 1000 });
const milk = product({ id: "milk", name: "Milk", track_stock: true, available_qty: 2 });
const rice = product({ id: "rice", name: "Rice", unit: "kg", unit_scale: 1000 });
const usd = product({ id: "usd", name: "Card", currency: "USD", barcode: "999" });
const catalog = [soap, milk, rice, usd];

const scan = (change: Partial<PhoneScan>): PhoneScan => ({ barcode: "", qty: 1, by: "Phone A", ...change });

describe("phoneSell", () => {
  it.each([
    ["unknown barcode", EMPTY_TICKET, scan({ barcode: "123" }), "Not in this till's catalogue", "Phone A scanned 123: not in this till's catalogue."],
    ["weighed", EMPTY_TICKET, scan({ productId: "rice" }), "Rice is sold by the kg: weigh it at the till", null],
    ["out of stock", { discountPct: 0, lines: [{ key: "a", product: milk, qty: 2, price: null, note: null, by: null }] }, scan({ productId: "milk" }), "Milk is out of stock", "Milk is out of stock."],
    ["short of stock", EMPTY_TICKET, scan({ productId: "milk", qty: 3 }), "Only 2 left", "Only 2 more Milk in stock."],
    ["a negative quantity", EMPTY_TICKET, scan({ barcode: "600111", qty: -3 }), "That quantity can't be added", null],
    ["a part of a unit", EMPTY_TICKET, scan({ barcode: "600111", qty: 0.5 }), "That quantity can't be added", null],
    ["another currency", { discountPct: 0, lines: [{ key: "a", product: soap, qty: 1, price: null, note: null, by: null }] }, scan({ barcode: "999" }), "Priced in USD: sell it on its own", "Card is priced in USD. Ring it up as its own sale."],
  ] as [string, Ticket, PhoneScan, string, string | null][])("refuses %s", (_, ticket, s, message, flash) => {
    const out = phoneSell(ticket, catalog, s, "UGX", keys());
    expect(out.answer).toEqual({ ok: false, message });
    expect(out.flash).toEqual(flash === null ? null : { text: flash, tone: "bad" });
    expect(out.ticket).toBe(ticket);
  });

  it("adds by barcode or SKU ignoring case and says who added it", () => {
    const out = phoneSell(EMPTY_TICKET, catalog, scan({ barcode: " sp-1 ", qty: 3 }), "UGX", keys());
    expect(out.answer).toEqual({ ok: true, message: "Added 3 × Soap" });
    expect(out.flash).toEqual({ text: "Phone A added 3 × Soap", tone: "good" });
    expect(out.showSell).toBe(true);
    expect(out.ticket.lines[0]).toMatchObject({ qty: 3, by: "Phone A" });
  });

  it("sells a product the phone just created, filling what is missing", () => {
    const out = phoneSell(EMPTY_TICKET, catalog, scan({ created: { id: "new-1", name: "Pens", price_minor: 500 } }), "KES", keys());
    expect(out.ticket.lines[0]!.product).toMatchObject({ id: "new-1", name: "Pens", price_minor: 500, currency: "KES", track_stock: false, unit: "each", unit_scale: 1 });
    const known = phoneSell(EMPTY_TICKET, catalog, scan({ created: { id: "soap" } }), "UGX", keys());
    expect(known.ticket.lines[0]!.product).toBe(soap);
  });
});

describe("phoneUndo and phoneTicket", () => {
  const ticket: Ticket = {
    discountPct: 0,
    lines: [
      { key: "a", product: soap, qty: 2, price: 800, note: null, by: null },
      { key: "b", product: soap, qty: 3, price: null, note: null, by: "Phone A" },
    ],
  };

  it("takes back from the first plain line, removing it at zero", () => {
    const one = phoneUndo(ticket, catalog, scan({ productId: "soap" }), "UGX");
    expect(one.ticket.lines.map((l) => l.qty)).toEqual([2, 2]);
    expect(one.answer).toEqual({ ok: true, message: "Took back 1 × Soap" });
    expect(one.flash!.text).toBe("Phone A took back 1 × Soap");
    const all = phoneUndo(ticket, catalog, scan({ productId: "soap", qty: 5 }), "UGX");
    expect(all.ticket.lines.map((l) => l.key)).toEqual(["a"]);
    expect(all.answer.message).toBe("Took back 3 × Soap");
    expect(phoneUndo(EMPTY_TICKET, catalog, scan({ productId: "soap" }), "UGX").answer).toEqual({ ok: false, message: "It's no longer on the ticket" });
    const grown = phoneUndo(ticket, catalog, scan({ productId: "soap", qty: -50 }), "UGX");
    expect([grown.answer.message, grown.ticket]).toEqual(["That quantity can't be added", ticket]);
  });

  it("while a charge runs, takes back only what is not being charged", () => {
    // Line b was charged with 2 of its 3; line a has its own price, so undo never touches it.
    const charging = new Map([["b", 2]]);
    const once = phoneUndo(ticket, catalog, scan({ productId: "soap", qty: 5 }), "UGX", charging);
    expect(once.answer).toEqual({ ok: true, message: "Took back 1 × Soap" });
    expect(once.ticket.lines.map((l) => l.qty)).toEqual([2, 2]);
    expect(phoneUndo(once.ticket, catalog, scan({ productId: "soap" }), "UGX", charging).answer).toEqual({
      ok: false,
      message: "It's no longer on the ticket",
    });
  });

  it("summarises the ticket for the phones", () => {
    expect(phoneTicket(ticket, "UGX")).toEqual({
      items: 5,
      total_minor: 4600,
      currency: "UGX",
      lines: [
        { name: "Soap", qty: 2, total_minor: 1600, by: null },
        { name: "Soap", qty: 3, total_minor: 3000, by: "Phone A" },
      ],
    });
  });
});
