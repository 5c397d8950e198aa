import { describe, expect, it } from "vitest";
import { heldCard, heldTabLabel, holdSaveArgs, resumeHeld } from "./holds";
import type { HeldSale } from "./records";
import { keys, product } from "./test-fixtures";

const soap = product({ id: "soap", name: "Soap", price_minor: 1000 });
const milk = product({ id: "milk", name: "Milk" });

function held(lines: HeldSale["lines"], customer_name: string | null = null): HeldSale {
  return { id: "hold-1", label: "x", customer_name, lines, total_minor: 0, currency: "UGX", created_at: "2026-01-05T10:00:00Z" };
}

describe("holdSaveArgs", () => {
  it("labels by the customer, else leaves the name to the native side", () => {
    const ticket = { discountPct: 0, lines: [{ key: "a", product: soap, qty: 2, price: 900, note: " ok ", by: null }] };
    expect(holdSaveArgs(ticket, { id: null, name: "Okello", phone: null, owes: 0 })).toEqual({
      label: "Okello",
      customerName: "Okello",
      lines: [{ product_id: "soap", qty: 2, unit_price_minor: 900, note: "ok" }],
    });
    expect(holdSaveArgs(ticket, null)).toMatchObject({ label: "", customerName: null });
  });
});

describe("resumeHeld", () => {
  const customers = [{ id: "c1", name: "Aisha", phone: "0772", credit_balance_minor: 500 }];

  it("restores prices and notes and drops products no longer sold", () => {
    const r = resumeHeld(
      held([{ product_id: "soap", qty: 2, unit_price_minor: 900, note: "gift" }, { product_id: "gone", qty: 1 }, { product_id: "milk", qty: 3 }], "Aisha"),
      [soap, milk],
      customers,
      keys(),
    );
    expect(r.ticket.discountPct).toBe(0);
    expect(r.ticket.lines.map((l) => [l.key, l.product.id, l.qty, l.price, l.note])).toEqual([
      ["k0", "soap", 2, 900, "gift"],
      ["k1", "milk", 3, null, null],
    ]);
    expect(r.dropped).toBe(true);
    expect(r.customer).toEqual({ id: "c1", name: "Aisha", phone: "0772", owes: 500 });
  });

  it("keeps a typed customer name without an id", () => {
    const r = resumeHeld(held([{ product_id: "milk", qty: 1 }], "aisha"), [milk], customers, keys());
    expect(r).toMatchObject({ dropped: false, customer: { id: null, name: "aisha", phone: null, owes: 0 } });
  });
});

describe("held cards", () => {
  it("shows five lines and how many more", () => {
    const lines = [
      { product_id: "soap", qty: 2, note: "gift" },
      { product_id: "gone", qty: 1 },
      ...Array.from({ length: 5 }, () => ({ product_id: "milk", qty: 1 })),
    ];
    expect(heldCard(held(lines), [soap, milk])).toEqual({
      lines: ["2 × Soap · gift", "Item no longer sold", "1 × Milk", "1 × Milk", "1 × Milk"],
      more: "and 2 more",
    });
    expect([heldTabLabel(0), heldTabLabel(3)]).toEqual(["Held", "Held · 3"]);
  });
});
