// Whole rings of the till through the pure modules, each ending in the exact
// `charge` request the native command receives.
import { describe, expect, it } from "vitest";
import { chargeArgs, chargeRequest } from "./charge-request";
import { accountChoice, cashDue, checkSplit, singleCashChoice, splitChoice, type SplitPart } from "./payment-sheet";
import type { Product } from "./records";
import { buildSearchIndex, filterProducts, resolveScan, splitPrefix } from "./scan-prefix";
import { addProduct } from "./stock-rules";
import { account, formats, keys, product } from "./test-fixtures";
import { EMPTY_TICKET, cartLines, ticketTotals, type Ticket } from "./ticket";
import { weighedQty } from "./weighed";

const catalog: Product[] = [
  product({ id: "soap", name: "Bar Soap", barcode: "6001234567890", price_minor: 2510, track_stock: true, available_qty: 40 }),
  product({ id: "milk", name: "Fresh Milk", barcode: "6009876543210", price_minor: 1800 }),
  product({ id: "rice", name: "Rice", sku: "RICE-KG", price_minor: 4000, unit: "kg", unit_scale: 1000 }),
];
const index = buildSearchIndex(catalog);
const cash = account("cash", "cash", "Cash");
const momo = account("momo", "mobile_money", "MTN MoMo");

// Enter in the search field with this text, then the add rule (weighing typed
// as `weight` when the product asks for it).
function scan(ticket: Ticket, text: string, newKey: () => string, weight?: string): Ticket {
  const filtered = filterProducts(index, null, splitPrefix(text).term);
  const found = resolveScan(text, { index, filtered, ticketHasLines: ticket.lines.length > 0, hasAccount: true });
  if (found.kind !== "found") throw new Error(JSON.stringify(found));
  let added = addProduct(ticket, found.product, found.qty, newKey);
  if (added.kind === "weigh") added = addProduct(ticket, found.product, weighedQty(weight ?? "", found.product.unit_scale), newKey, { weighed: true });
  if (added.kind !== "added") throw new Error(JSON.stringify(added));
  return added.ticket;
}

describe("rings of the till", () => {
  it("barcode, 12x prefix and a weighed item, paid in cash with rounding", () => {
    const k = keys();
    let t = scan(EMPTY_TICKET, "6001234567890", k);
    t = scan(t, "12x6009876543210", k);
    t = scan(t, "rice-kg", k, "1,5");
    const { total } = ticketTotals(t);
    expect(total).toBe(2510 + 12 * 1800 + 6000);
    expect(cashDue(total, 50)).toBe(30100);
    const request = chargeRequest(cartLines(t), singleCashChoice(cash, "31,000", "UGX", formats.parseAmount), null);
    expect(chargeArgs(request)).toEqual({
      request: {
        lines: [
          { product_id: "soap", qty: 1, unit_price_minor: null, note: null },
          { product_id: "milk", qty: 12, unit_price_minor: null, note: null },
          { product_id: "rice", qty: 1500, unit_price_minor: null, note: null },
        ],
        money_location_id: "cash",
        customer_id: null,
        customer_name: null,
        tendered_minor: 31000,
        payments: null,
        on_account: false,
        payment_ref: null,
      },
    });
  });

  it("a discounted ticket split between cash and mobile money", () => {
    let t = scan(EMPTY_TICKET, "3*6001234567890", keys());
    t = { ...t, discountPct: 12.5 };
    const { total } = ticketTotals(t);
    expect(total).toBe(3 * 2196); // 2,196.25 rounds down
    const parts: SplitPart[] = [
      { accountId: "cash", text: "4,000" },
      { accountId: "momo", text: "2588" },
    ];
    const check = checkSplit(parts, total, [cash, momo], "UGX", formats.parseAmount);
    expect(check.ok).toBe(true);
    expect(chargeRequest(cartLines(t), splitChoice(parts, check, "5,000", "UGX", formats.parseAmount), null)).toEqual({
      lines: [{ product_id: "soap", qty: 3, unit_price_minor: 2196, note: null }],
      money_location_id: "cash",
      customer_id: null,
      customer_name: null,
      tendered_minor: 5000,
      payments: [
        { money_location_id: "cash", amount_minor: 4000 },
        { money_location_id: "momo", amount_minor: 2588 },
      ],
      on_account: false,
      payment_ref: null,
    });
  });

  it("on account for a customer on the books", () => {
    const t = scan(EMPTY_TICKET, "6009876543210", keys());
    const request = chargeRequest(cartLines(t), accountChoice([momo, cash])!, { id: "c-1", name: "Aisha Nakato", phone: "0772123456", owes: 0 });
    expect(request).toMatchObject({ money_location_id: "cash", customer_id: "c-1", customer_name: "Aisha Nakato", tendered_minor: null, payments: null, on_account: true });
  });
});
