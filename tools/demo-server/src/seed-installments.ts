// Installment arrangements: agreed totals paid off in pieces, by customers to
// the business (income) and by the business to its suppliers (expense). Each
// payment is booked as an ordinary entry into one of the money locations.

export interface InstallmentPayment {
  // Also the id of the booked entry.
  id: string;
  amount_minor: number;
  currency: string;
  occurred_at: string;
  note: string | null;
  money_location_id: string;
  is_nullified: boolean;
  // The parts the money page split the payment's entry into.
  split_into?: string[];
}

export interface Arrangement {
  id: string;
  business_id: string;
  direction: "income" | "expense";
  counterparty_name: string;
  category_code: string;
  note: string | null;
  currency: string;
  expected_total_minor: number;
  due_at: string | null;
  class_id: string | null;
  created_at: string;
  closed_at: string | null;
  closed_reason: string | null;
  payments: InstallmentPayment[];
}

export interface InstallmentBook {
  arrangements: Arrangement[];
}

const DAY = 86_400_000;

interface Plan {
  n: number;
  business: string;
  direction: "income" | "expense";
  name: string;
  category: string;
  currency: string;
  total: number;
  createdDaysAgo: number;
  // null: no agreed date
  dueInDays: number | null;
  note?: string;
  closed?: [daysAgo: number, reason: string | null];
  // amount, location, days ago, note, reversed
  paid: Array<[number, string, number, string | null, boolean?]>;
}

function build(p: Plan, now: Date): Arrangement {
  const at = (daysAgo: number) => new Date(now.getTime() - daysAgo * DAY).toISOString();
  // Agreed dates are a day at noon, as the pages send them.
  const noon = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate(), 12));
  const id = `5e1a${String(p.n).padStart(4, "0")}-7c2d-4b8e-9f10-${String(p.n).padStart(12, "0")}`;
  return {
    id,
    business_id: p.business,
    direction: p.direction,
    counterparty_name: p.name,
    category_code: p.category,
    note: p.note ?? null,
    currency: p.currency,
    expected_total_minor: p.total,
    due_at: p.dueInDays === null ? null : new Date(noon.getTime() + p.dueInDays * DAY).toISOString(),
    class_id: null,
    created_at: at(p.createdDaysAgo),
    closed_at: p.closed ? at(p.closed[0]) : null,
    closed_reason: p.closed ? p.closed[1] : null,
    payments: p.paid.map(([amount, loc, ago, note, reversed], i) => ({
      id: `txn-inst-${p.n}-${i + 1}`,
      amount_minor: amount,
      currency: p.currency,
      occurred_at: at(ago),
      note,
      money_location_id: loc,
      is_nullified: reversed === true,
    })),
  };
}

export function seedInstallments(shop: string, cafe: string, now: Date): InstallmentBook {
  const plans: Plan[] = [
    {
      n: 1, business: shop, direction: "income", name: "Ssekandi Hardware", category: "sales", currency: "UGX", total: 1_500_000,
      createdDaysAgo: 35, dueInDays: 20, note: "Samsung double-door fridge — 3 monthly installments",
      paid: [[500_000, "loc-kla-bank", 35, "Deposit — Samsung double-door fridge — 3 monthly installments"], [250_000, "loc-kla-momo", 5, "Paid via Mobile Money ref 9482"]],
    },
    {
      n: 2, business: shop, direction: "income", name: "Mama Grace (boda stage)", category: "sales", currency: "UGX", total: 300_000,
      createdDaysAgo: 40, dueInDays: -6,
      paid: [[100_000, "loc-kla-cash", 40, "First installment — Mama Grace (boda stage)"], [50_000, "loc-kla-cash", 20, null, true]],
    },
    {
      n: 3, business: shop, direction: "expense", name: "Mukwano Industries", category: "stock", currency: "UGX", total: 2_400_000,
      createdDaysAgo: 20, dueInDays: 45, note: "Cooking oil stock, paid down monthly",
      paid: [[800_000, "loc-kla-bank", 20, null]],
    },
    {
      n: 4, business: shop, direction: "income", name: "Pastor John", category: "services", currency: "UGX", total: 200_000,
      createdDaysAgo: 60, dueInDays: -10,
      paid: [[100_000, "loc-kla-cash", 60, null], [100_000, "loc-kla-momo", 30, null]],
    },
    {
      n: 5, business: shop, direction: "expense", name: "Kakira Sugar Distributors", category: "stock", currency: "UGX", total: 900_000,
      createdDaysAgo: 90, dueInDays: null, closed: [15, "Settled in cash"],
      paid: [[600_000, "loc-kla-cash", 80, null]],
    },
    {
      n: 6, business: cafe, direction: "income", name: "Kilimani Co-working", category: "sales", currency: "KES", total: 15_000_000,
      createdDaysAgo: 25, dueInDays: 3, note: "Espresso machine resale",
      paid: [[5_000_000, "loc-nbo-mpesa", 25, null]],
    },
    {
      n: 7, business: cafe, direction: "expense", name: "Nairobi Coffee Mills", category: "stock", currency: "KES", total: 45_000_000,
      createdDaysAgo: 50, dueInDays: -10, note: "Roaster, paid down in three parts",
      paid: [[15_000_000, "loc-nbo-bank", 50, null]],
    },
  ];
  return {
    arrangements: plans.map((p) => build(p, now)),
  };
}
