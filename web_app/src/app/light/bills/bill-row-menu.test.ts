// The right-click menu of a bill row: which entries, in which order.
import { describe, expect, it } from "vitest";
import type { MenuEntry } from "@ui/shared/menu-items";
import type { Bill } from "./bill-form/bill-types";
import { rowMenu, type BillActions } from "./bill-row";

const noop = () => {};
const actions = new Proxy({}, { get: () => noop }) as BillActions;

function bill(over: Partial<Bill> = {}): Bill {
  return {
    id: "b", bill_number: "BILL-1", supplier_id: "s1", supplier_name: "Bidco", supplier_reference: null, issued_at: "2026-12-01T12:00:00Z", due_at: "2026-12-20T12:00:00Z",
    status: "unpaid", approval_status: "none", total_minor: 1_000, vat_minor: 0, amount_paid_minor: 0, balance_due_minor: 1_000, credited_minor: 0, withheld_minor: 0,
    wht_rate_pct: null, expense_category_code: "stock", note: null, repeat_id: null, voided_at: null, void_reason: null, payments: [], payment_schedules: [], lines: [],
    currency: "UGX", ...over,
  };
}

const labels = (entries: MenuEntry[]) => entries.map((e) => (e.kind === "item" ? `${e.label}${e.danger ? " (danger)" : ""}` : e.kind === "separator" ? "—" : e.label));

describe("row menu", () => {
  it.each([
    ["an open bill", bill(), ["Pay", "Schedule a payment", "Open the bill", "Share, print or attach", "—", "Bill again", "Repeat this bill", "New bill from Bidco", "All bills from Bidco", "Copy bill number", "—", "Cancel bill… (danger)"]],
    ["a bill waiting approval, repeating, without a supplier id", bill({ approval_status: "pending_owner", repeat_id: "r", supplier_id: null }), ["Approve to pay", "Open the bill", "Share, print or attach", "—", "Bill again", "See the repeat", "All bills from Bidco", "Copy bill number", "—", "Cancel bill… (danger)"]],
    ["a part-paid bill", bill({ amount_paid_minor: 400, balance_due_minor: 600, payments: [{ id: "p", occurred_at: "2026-12-02T12:00:00Z", amount_minor: 400, withholding_minor: 0, note: null }] }), ["Pay", "Schedule a payment", "Open the bill", "Share, print or attach", "—", "Bill again", "Repeat this bill", "New bill from Bidco", "All bills from Bidco", "Copy bill number", "—"]],
    ["a cancelled bill", bill({ status: "void", balance_due_minor: 0 }), ["Open the bill", "Share, print or attach", "—", "Bill again", "New bill from Bidco", "All bills from Bidco", "Copy bill number", "—", "Bring back…"]],
  ])("%s", (_name, b, want) => {
    expect(labels(rowMenu(b, actions))).toEqual(want);
  });

  it("cuts a long supplier's labels to 48 characters", () => {
    const long = rowMenu(bill({ supplier_name: "The Very Long Named Wholesale Supplies Company Limited" }), actions);
    const cut = labels(long).filter((l) => / from The Very/.test(l));
    expect(cut.map((l) => [l.length, l.endsWith("…")])).toEqual([[48, true], [48, true]]);
    expect(cut[0]!.startsWith("New bill from The Very Long Named Wholesale")).toBe(true);
  });
});
