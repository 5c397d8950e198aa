import { describe, expect, it } from "vitest";
import { addProduct, setLineQty, stockLabel, type AddResult } from "./stock-rules";
import { keys, product } from "./test-fixtures";
import { EMPTY_TICKET, type Ticket } from "./ticket";

const milk = product({ id: "milk", name: "Milk", track_stock: true, available_qty: 5 });
const bread = product({ id: "bread", name: "Bread" });
const dollars = product({ id: "usd", name: "Gift card", currency: "USD" });
const rice = product({ id: "rice", name: "Rice", unit: "kg", unit_scale: 1000, track_stock: true, available_qty: 2500 });

function added(r: AddResult): Ticket {
  if (r.kind !== "added") throw new Error(`not added: ${JSON.stringify(r)}`);
  return r.ticket;
}

function ticketOf(...entries: [typeof milk, number, Partial<{ price: number; note: string }>?][]): Ticket {
  return {
    discountPct: 0,
    lines: entries.map(([p, qty, extra], i) => ({ key: `t${i}`, product: p, qty, price: extra?.price ?? null, note: extra?.note ?? null, by: null })),
  };
}

describe("addProduct refusals", () => {
  it.each([
    ["none left", ticketOf([milk, 5]), milk, 1, "Milk is out of stock."],
    ["fewer left than asked", ticketOf([milk, 3]), milk, 3, "Only 2 more Milk in stock."],
    ["stock counted over every line", ticketOf([milk, 2, { note: "cold" }], [milk, 2]), milk, 2, "Only 1 more Milk in stock."],
    ["another currency", ticketOf([bread, 1]), dollars, 1, "Gift card is priced in USD. Ring it up as its own sale."],
  ])("%s", (_, ticket, p, q, message) => {
    expect(addProduct(ticket, p, q, keys())).toEqual({ kind: "refused", message });
  });

  it("takes any currency on an empty ticket", () => {
    expect(added(addProduct(EMPTY_TICKET, dollars, 1, keys())).lines[0]!.product.currency).toBe("USD");
  });

  it("sends a weighed product to the weighing dialog unless it was weighed", () => {
    expect(addProduct(EMPTY_TICKET, rice, 1, keys())).toEqual({ kind: "weigh", product: rice });
    expect(added(addProduct(EMPTY_TICKET, rice, 1500, keys(), { weighed: true })).lines[0]!.qty).toBe(1500);
  });
});

describe("addProduct growing lines", () => {
  it("grows the first plain line, leaving priced and noted lines alone", () => {
    const start = ticketOf([bread, 1, { price: 800 }], [bread, 1, { note: "sliced" }], [bread, 2]);
    const t = added(addProduct(start, bread, 3, keys(), { by: "Till phone" }));
    expect(t.lines.map((l) => [l.qty, l.price, l.note, l.by])).toEqual([
      [1, 800, null, null],
      [1, null, "sliced", null],
      [5, null, null, "Till phone"],
    ]);
    expect(t.lines[2]!.key).toBe("t2");
  });

  it("appends a new line when no plain line exists, keeping the phone's name", () => {
    const t = added(addProduct(ticketOf([bread, 1, { price: 800 }]), bread, 2, keys(), { by: "Phone A" }));
    expect(t.lines[1]).toMatchObject({ key: "k0", qty: 2, price: null, note: null, by: "Phone A" });
  });

  it("keeps the line's own phone when the add comes from the till", () => {
    const start: Ticket = { discountPct: 0, lines: [{ key: "a", product: bread, qty: 1, price: null, note: null, by: "Phone A" }] };
    expect(added(addProduct(start, bread, 1, keys())).lines[0]!.by).toBe("Phone A");
  });
});

describe("setLineQty", () => {
  it.each([
    ["zero removes", 0, [], null],
    ["negative removes", -3, [], null],
    ["within stock", 3, [3], null],
    ["over stock clamps to what is left beside the other line", 9, [4], "Only 4 Milk in stock."],
  ])("%s", (_, n, qtys, message) => {
    const start = ticketOf([milk, 1], [milk, 1, { note: "cold" }]);
    const r = setLineQty(start, "t0", n);
    expect(r.ticket.lines.filter((l) => l.key === "t0").map((l) => l.qty)).toEqual(qtys);
    expect(r.message).toBe(message);
  });

  it("sets at least 1 when nothing is left", () => {
    const r = setLineQty(ticketOf([milk, 1], [milk, 5, { note: "x" }]), "t0", 2);
    expect(r).toMatchObject({ message: "Only 0 Milk in stock." });
    expect(r.ticket.lines[0]!.qty).toBe(1);
  });
});

describe("stockLabel", () => {
  const tracked = (available_qty: number) => product({ id: "s", name: "S", track_stock: true, available_qty });
  it.each([
    ["untracked", product({ id: "u" }), EMPTY_TICKET, null],
    ["nothing left", tracked(0), EMPTY_TICKET, { text: "Out of stock", out: true }],
    ["five or fewer", tracked(5), EMPTY_TICKET, { text: "5 left", out: false }],
    ["more than five", tracked(6), EMPTY_TICKET, { text: "6 in stock", out: false }],
    ["the ticket takes its share", tracked(8), ticketOf([tracked(8), 3]), { text: "5 left", out: false }],
    ["weighed, few", rice, EMPTY_TICKET, { text: "2.5 kg left", out: false }],
    ["weighed, two decimals", { ...rice, available_qty: 6335 }, EMPTY_TICKET, { text: "6.34 kg in stock", out: false }],
    ["weighed, whole", { ...rice, available_qty: 6000 }, EMPTY_TICKET, { text: "6 kg in stock", out: false }],
  ])("%s", (_, p, ticket, label) => {
    expect(stockLabel(ticket, p)).toEqual(label);
  });
});
