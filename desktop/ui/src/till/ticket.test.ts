import { describe, expect, it } from "vitest";
import { product } from "./test-fixtures";
import {
  cartLines,
  cutNote,
  lineAmount,
  lineKeyMaker,
  lineTotal,
  remainderAfter,
  ticketTotals,
  tillCurrency,
  totalLabel,
  type Ticket,
  type TicketLine,
} from "./ticket";

function line(change: Partial<TicketLine> & { qty: number }, p = product({ id: "p" })): TicketLine {
  return { key: `k-${p.id}-${change.qty}`, product: p, price: null, note: null, by: null, ...change };
}

const kg = product({ id: "rice", price_minor: 4000, unit: "kg", unit_scale: 1000 });

describe("line amounts agree with the native charge", () => {
  it.each([
    ["counted", 1005, 3, 1, 3015],
    ["1.5 kg at 4,000", 4000, 1500, 1000, 6000],
    ["0.333 kg at 4,000", 4000, 333, 1000, 1332],
    ["2,500 × 1,500 thousandths", 2500, 1500, 1000, 3750],
    ["450 thousandths round to nothing", 150, 3, 1000, 0],
    ["exactly half rounds away from zero", 1, 500, 1000, 1],
    ["negative half rounds away from zero", -1, 500, 1000, -1],
    ["negative below half", -1, 499, 1000, 0],
    ["a product past 2^53 stays exact", 90_000_000_000, 100_000, 1000, 9_000_000_000_000],
  ])("%s", (_, price, qty, scale, amount) => {
    expect(lineAmount(price, qty, scale)).toBe(amount);
  });
});

describe("unit prices under a ticket discount", () => {
  it.each([
    ["10 % of 1,005 rounds half up", 1005, 10, null, 905],
    ["12.5 % of 1,000 is exact", 1000, 12.5, null, 875],
    ["12.5 % of 1,004: 878.5 rounds up", 1004, 12.5, null, 879],
    ["15 % of 333: 283.05", 333, 15, null, 283],
    ["an override takes no discount", 1005, 10, 700, 700],
    ["no discount is the shelf price", 1005, 0, null, 1005],
  ])("%s", (_, price, pct, override, unit) => {
    const p = product({ id: "x", price_minor: price });
    expect(lineTotal(line({ qty: 1, price: override }, p), pct)).toBe(unit);
  });
});

describe("ticketTotals", () => {
  it("counts weighed lines once and keeps the saved amount", () => {
    const soap = product({ id: "soap", price_minor: 1005 });
    const ticket: Ticket = {
      discountPct: 10,
      lines: [line({ qty: 2 }, soap), line({ qty: 1500 }, kg), line({ qty: 1, price: 500 }, soap)],
    };
    // shelf: 2010 + 6000 + 1005; charged: 1810 + 5400 + 500
    expect(ticketTotals(ticket)).toEqual({ subtotal: 9015, total: 7710, saved: 1305, items: 4 });
    expect(totalLabel(4)).toBe("Total · 4 items");
    expect(totalLabel(1)).toBe("Total · 1 item");
    expect(totalLabel(0)).toBe("Total");
  });
});

describe("cartLines", () => {
  it("sends a unit price only where it differs, and trimmed notes", () => {
    const soap = product({ id: "soap", price_minor: 1000 });
    const ticket: Ticket = {
      discountPct: 0,
      lines: [
        line({ qty: 2, note: "  no wrap " }, soap),
        line({ qty: 1, price: 1000 }, soap),
        line({ qty: 1, price: 800, note: "   " }, soap),
        line({ qty: 1500 }, kg),
      ],
    };
    expect(cartLines(ticket)).toEqual([
      { product_id: "soap", qty: 2, unit_price_minor: null, note: "no wrap" },
      { product_id: "soap", qty: 1, unit_price_minor: null, note: null },
      { product_id: "soap", qty: 1, unit_price_minor: 800, note: null },
      { product_id: "rice", qty: 1500, unit_price_minor: null, note: null },
    ]);
  });

  it("sends the discounted price of every plain line", () => {
    const soap = product({ id: "soap", price_minor: 1005 });
    expect(cartLines({ discountPct: 10, lines: [line({ qty: 1 }, soap)] })[0]!.unit_price_minor).toBe(905);
  });
});

describe("till currency and keys", () => {
  it("takes the first line's currency, else the business's, else UGX", () => {
    const kes = product({ id: "k", currency: "KES" });
    expect(tillCurrency({ discountPct: 0, lines: [line({ qty: 1 }, kes)] }, "UGX")).toBe("KES");
    expect(tillCurrency({ discountPct: 0, lines: [] }, "TZS")).toBe("TZS");
    expect(tillCurrency({ discountPct: 0, lines: [] }, null)).toBe("UGX");
  });

  it("makes keys from the time and a counter in base 36", () => {
    const next = lineKeyMaker(() => 1_700_000_000_000);
    expect([next(), next()]).toEqual(["lloyw3v280", "lloyw3v281"]);
  });

  it("cuts notes to 160 characters, not UTF-16 units", () => {
    const note = "é".repeat(150) + "🍳".repeat(20);
    expect(Array.from(cutNote(note))).toHaveLength(160);
    expect(cutNote("short")).toBe("short");
  });
});

describe("remainderAfter: what stays once a sent ticket is recorded", () => {
  const bread = product({ id: "bread" });
  const milk = product({ id: "milk" });
  const sent: Ticket = { discountPct: 10, lines: [line({ key: "a", qty: 2 }, bread), line({ key: "b", qty: 1 }, milk)] };
  it.each([
    ["nothing changed: empty", sent, []],
    ["a phone grew a sent line by 3", { ...sent, lines: [line({ key: "a", qty: 5 }, bread), sent.lines[1]!] }, [["a", 3]]],
    ["a phone added a line", { ...sent, lines: [...sent.lines, line({ key: "c", qty: 4 }, milk)] }, [["c", 4]]],
    ["a phone took back what it had added", { ...sent, lines: [line({ key: "a", qty: 2 }, bread)] }, []],
  ] as [string, Ticket, [string, number][]][])("%s", (_, now, left) => {
    const out = remainderAfter(now, sent);
    expect(out.lines.map((l) => [l.key, l.qty])).toEqual(left);
    // The discount was the sent sale's.
    expect(out.discountPct).toBe(0);
  });
});
