// Invoices the demo businesses start with: the shop's customers who owe money
// owe it on these invoices, plus a paid one, a draft and one in dollars.
import type { Invoice, InvoiceLineRecord, MoneyIn } from "./state.js";

const DAY = 86_400_000;

function line(id: string, name: string, qty: number, unit: number, kind: "goods" | "tax" = "goods"): InvoiceLineRecord {
  return { id, name, description: null, qty, unit_price_minor: unit, line_total_minor: qty * unit, line_kind: kind };
}

interface Draft {
  id: string;
  business_id: string;
  number: string;
  customer: [string | null, string];
  currency: string;
  issuedDaysAgo: number;
  dueInDays: number;
  lines: InvoiceLineRecord[];
  paid?: Array<[number, string, number]>; // amount, location, days ago
  state?: Invoice["state"];
  note?: string;
}

function build(d: Draft, now: Date): Invoice {
  const day = (n: number) => new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()) + n * DAY).toISOString();
  return {
    id: d.id,
    business_id: d.business_id,
    invoice_number: d.number,
    customer_id: d.customer[0],
    customer_name: d.customer[1],
    currency: d.currency,
    issued_at: day(-d.issuedDaysAgo),
    due_at: day(-d.issuedDaysAgo + d.dueInDays),
    note: d.note ?? null,
    state: d.state ?? "issued",
    void_reason: null,
    lines: d.lines,
    payments: (d.paid ?? []).map(([amount, loc, ago], i) => ({
      id: `${d.id}-pay-${i + 1}`,
      occurred_at: new Date(now.getTime() - ago * DAY).toISOString(),
      note: null,
      currency: d.currency,
      amount_minor: amount,
      money_location_id: loc,
    })),
    reminders_sent: 0,
  };
}

export function seedInvoices(shop: string, cafe: string, now: Date): Invoice[] {
  const drafts: Draft[] = [
    {
      id: "inv-kla-0001", business_id: shop, number: "INV-0001", customer: ["cus-kla-002", "Ssekandi Hardware"], currency: "UGX",
      issuedDaysAgo: 40, dueInDays: 14,
      lines: [line("l1", "Cement bags (50kg)", 3, 34_000), line("l2", "Tax (18%)", 1, 18_360, "tax")],
      note: "Delivered to the Ntinda site.",
    },
    {
      id: "inv-kla-0002", business_id: shop, number: "INV-0002", customer: ["cus-kla-004", "Nansubuga Salon"], currency: "UGX",
      issuedDaysAgo: 10, dueInDays: 14,
      lines: [line("l1", "Hair oil 250ml", 5, 6_500), line("l2", "Towels (pack of 6)", 1, 18_000)],
      paid: [[32_000, "loc-kla-momo", 3]],
    },
    {
      id: "inv-kla-0003", business_id: shop, number: "INV-0003", customer: ["cus-kla-003", "Pastor John"], currency: "UGX",
      issuedDaysAgo: 20, dueInDays: 14,
      lines: [line("l1", "Sugar 1kg", 10, 4_800), line("l2", "Cooking oil 1L", 4, 9_500)],
      paid: [[86_000, "loc-kla-bank", 12]],
    },
    {
      id: "inv-kla-0004", business_id: shop, number: "INV-0004", customer: ["cus-kla-001", "Mama Grace (boda stage)"], currency: "UGX",
      issuedDaysAgo: 2, dueInDays: 14,
      lines: [line("l1", "Soda crate (24)", 2, 22_500)],
      state: "draft",
    },
    {
      id: "inv-kla-0005", business_id: shop, number: "INV-0005", customer: [null, "Kampala Relief Mission"], currency: "USD",
      issuedDaysAgo: 5, dueInDays: 30,
      lines: [line("l1", "Water jerrycans", 20, 450)],
    },
    {
      id: "inv-nbo-0001", business_id: cafe, number: "INV-0001", customer: ["cus-nbo-003", "Kilimani Co-working"], currency: "KES",
      issuedDaysAgo: 35, dueInDays: 30,
      lines: [line("l1", "Coffee service (March)", 1, 1_104_000), line("l2", "Tax (16%)", 1, 176_640, "tax")],
    },
    {
      id: "inv-nbo-0002", business_id: cafe, number: "INV-0002", customer: ["cus-nbo-001", "Wanjiru (office order)"], currency: "KES",
      issuedDaysAgo: 6, dueInDays: 14,
      lines: [line("l1", "Pastry platter", 3, 115_000)],
    },
  ];
  return drafts.map((d) => build(d, now));
}

// Money the shop took outside the till that has no receipt yet.
export function seedMoneyIn(shop: string, now: Date): MoneyIn[] {
  const ago = (h: number) => new Date(now.getTime() - h * 3600_000).toISOString();
  return [
    { transaction_id: "txn-kla-in-001", business_id: shop, counterparty_name: "Okello Catering", note: "Crates of soda for a wedding", money_location_id: "loc-kla-momo", occurred_at: ago(26), currency: "UGX", amount_minor: 135_000 },
    { transaction_id: "txn-kla-in-002", business_id: shop, counterparty_name: null, note: "Sold old shelving", money_location_id: "loc-kla-cash", occurred_at: ago(50), currency: "UGX", amount_minor: 80_000 },
  ];
}
