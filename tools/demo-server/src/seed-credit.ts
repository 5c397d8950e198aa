// The credit book's entries the demo businesses start with. Each customer's
// entries add up to the balance the customer record starts with, so the till,
// the assistant and the credit book tell the same story.
export interface CreditEntry {
  id: string;
  business_id: string;
  customer_id: string;
  entry_type: "credit" | "payment" | "adjustment";
  // always positive; the direction is in balance_delta_minor
  amount_minor: number;
  balance_delta_minor: number;
  currency: string;
  description: string | null;
  reference: string | null;
  occurred_at: string;
  // the account a payment was posted into, if any
  money_location_id: string | null;
}

const DAY = 86_400_000;

type Row = [customer: string, type: CreditEntry["entry_type"], amount: number, daysAgo: number, description: string | null, reference: string | null, delta?: number];

const SHOP: Row[] = [
  ["cus-kla-001", "credit", 60_000, 12, "2 crates of soda, 10kg sugar", null],
  ["cus-kla-001", "payment", 15_000, 5, "Cash paid to cashier", "RCPT-311"],
  ["cus-kla-002", "credit", 150_000, 45, "Cement and nails for the Ntinda site", "INV-0001"],
  ["cus-kla-002", "payment", 30_000, 20, "MTN MoMo", "MP240118.1532.A12345"],
  ["cus-kla-003", "credit", 40_000, 25, "Sugar and cooking oil for the church lunch", null],
  ["cus-kla-003", "payment", 40_000, 10, "Bank transfer", null],
  ["cus-kla-004", "credit", 18_500, 70, "Hair oil and towels", null],
];

const CAFE: Row[] = [
  ["cus-nbo-001", "credit", 345_000, 6, "Pastry platter ×3 for the office", null],
  ["cus-nbo-002", "credit", 120_000, 40, "Staff breakfast, week 1", null],
  ["cus-nbo-002", "payment", 120_000, 30, "M-Pesa", "QKX81LM2P0"],
  ["cus-nbo-003", "credit", 1_500_000, 35, "Coffee service for the month", null],
  ["cus-nbo-003", "adjustment", 220_000, 20, "Discount agreed", null, -220_000],
];

function build(business: string, currency: string, rows: Row[], now: Date, prefix: string): CreditEntry[] {
  return rows.map(([customer, type, amount, daysAgo, description, reference, delta], i) => ({
    id: `cre-${prefix}-${String(i + 1).padStart(3, "0")}`,
    business_id: business,
    customer_id: customer,
    entry_type: type,
    amount_minor: amount,
    balance_delta_minor: delta ?? (type === "payment" ? -amount : amount),
    currency,
    description,
    reference,
    occurred_at: new Date(now.getTime() - daysAgo * DAY).toISOString(),
    money_location_id: null,
  }));
}

export function seedCreditEntries(shop: string, cafe: string, now: Date): CreditEntry[] {
  return [...build(shop, "UGX", SHOP, now, "kla"), ...build(cafe, "KES", CAFE, now, "nbo")];
}
