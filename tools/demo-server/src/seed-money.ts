// The money register of the demo businesses: the transaction record every
// money page reads (the money sheet, balances, reconciliation, the ledger), the
// income and expense categories, and the entries each business starts with.
import type { MoneyLocation } from "./state.js";
import { STATEMENT_HEADINGS } from "./seed-reports.js";

export interface TransactionRecord {
  id: string;
  business_id: string;
  type: "income" | "expense";
  category_code: string;
  class_id: string | null;
  // Set on the parts of a split; the entry that was split keeps `split_into`.
  split_parent_transaction_id: string | null;
  split_into: string[];
  amount_minor: number;
  currency: string;
  money_location_id: string;
  note: string | null;
  counterparty_name: string | null;
  tax_treatment: string | null;
  tax_rate_override: number | null;
  // "confirmed", "corrected", or a waiting state such as "needs_review".
  review_status: string;
  source_type: string;
  // Base-currency units per one unit of the entry's currency, when it differs.
  fx_rate: number | null;
  // The amount in the business's base currency; null when no rate is known.
  base_amount_minor: number | null;
  // Both legs of a transfer carry the same id.
  transfer_id: string | null;
  occurred_at: string;
  created_at: string;
  receipt_attachments: string[];
  is_nullified: boolean;
  nullified_at: string | null;
  nullify_reason: string | null;
  nullified_by: string | null;
  is_deleted: boolean;
  deleted_at: string | null;
  delete_reason: string | null;
  deleted_by: string | null;
}

export interface CategoryRecord {
  business_id: string;
  code: string;
  name: string;
  direction: "income" | "expense";
  is_active: boolean;
  // The profit-and-loss line it is placed on; absent or null: not placed.
  account_group?: string | null;
}

export const TRANSFER_CATEGORY = "internal_transfer";

const DAY = 86_400_000;

const INCOME_CATEGORIES: Array<[string, string]> = [
  ["sales", "Sales"],
  ["services", "Services"],
  ["other_income", "Other income"],
];
const EXPENSE_CATEGORIES: Array<[string, string]> = [
  ["stock", "Stock"],
  ["transport", "Transport"],
  ["rent", "Rent"],
  ["utilities", "Electricity and water"],
  ["wages", "Wages"],
  ["operating_expense", "Operating expense"],
];

export function seedCategories(businessIds: string[]): CategoryRecord[] {
  const out: CategoryRecord[] = [];
  for (const business_id of businessIds) {
    // placed where the statements put them; "operating_expense" is left unplaced
    const placed = (code: string) => STATEMENT_HEADINGS[code]?.group_code ?? null;
    for (const [code, name] of INCOME_CATEGORIES) out.push({ business_id, code, name, direction: "income", is_active: true, account_group: placed(code) });
    for (const [code, name] of EXPENSE_CATEGORIES) out.push({ business_id, code, name, direction: "expense", is_active: true, account_group: placed(code) });
    out.push({ business_id, code: "old_supplies", name: "Old supplies", direction: "expense", is_active: false });
  }
  return out;
}

// The shop also keeps dollars, so its money comes in two currencies.
export function moneyLocationsExtra(shop: string): MoneyLocation[] {
  return [{ id: "loc-kla-usd", business_id: shop, type: "bank", label: "Dollar account", currency: "USD", balance_minor: 85_000 }];
}

// UGX per US dollar in the demo's shop book.
export const SHOP_USD_RATE = 3_700;

// One entry with the defaults of a confirmed manual record.
export function transactionRecord(
  t: Pick<TransactionRecord, "id" | "business_id" | "type" | "category_code" | "amount_minor" | "currency" | "money_location_id" | "occurred_at"> &
    Partial<TransactionRecord>,
): TransactionRecord {
  return {
    class_id: null,
    split_parent_transaction_id: null,
    split_into: [],
    note: null,
    counterparty_name: null,
    tax_treatment: null,
    tax_rate_override: null,
    review_status: "confirmed",
    source_type: "manual",
    fx_rate: null,
    base_amount_minor: t.amount_minor,
    transfer_id: null,
    created_at: t.occurred_at,
    receipt_attachments: [],
    is_nullified: false,
    nullified_at: null,
    nullify_reason: null,
    nullified_by: null,
    is_deleted: false,
    deleted_at: null,
    delete_reason: null,
    deleted_by: null,
    ...t,
  };
}

// [days ago, hour, type, category, amount, location, who, note, extra]
type Row = [number, number, "income" | "expense", string, number, string, string | null, string | null, Partial<TransactionRecord>?];

const SHOP_ROWS: Row[] = [
  [0, 9, "income", "sales", 64_500, "loc-kla-cash", null, "Morning takings", { source_type: "pos_sale" }],
  [1, 18, "expense", "transport", 15_000, "loc-kla-cash", "Boda Musa", "Delivery to Ntinda"],
  [2, 10, "expense", "stock", 420_000, "loc-kla-bank", "Mukwano Industries", "Cooking oil, 20 cartons"],
  [3, 8, "income", "sales", 212_000, "loc-kla-momo", "Walk-in", "Mobile money sales, Saturday"],
  [4, 12, "expense", "utilities", 85_000, "loc-kla-momo", "UMEME", "Yaka tokens"],
  [5, 17, "income", "services", 30_000, "loc-kla-cash", "Nansubuga Salon", "Phone charging, monthly"],
  [6, 9, "expense", "rent", 600_000, "loc-kla-bank", "Kato Properties", "Shop rent"],
  [7, 11, "income", "sales", 98_000, "loc-kla-cash", null, "Till takings", { source_type: "pos" }],
  [8, 15, "expense", "wages", 250_000, "loc-kla-momo", "Brian (shop help)", "Half-month wages"],
  [9, 10, "expense", "stock", 180_000, "loc-kla-bank", "Kakira Sugar depot", "Sugar, 2 bags", { source_type: "supplier_bill_payment" }],
  [10, 14, "income", "other_income", 45_000, "loc-kla-momo", "MTN", "Agent commission", { source_type: "detected", review_status: "needs_review" }],
  [12, 16, "expense", "operating_expense", 25_000, "loc-kla-bank", null, "Shelving wear", { source_type: "fixed_asset_depreciation" }],
  [14, 9, "income", "sales", 150_000, "loc-kla-bank", "Kampala Relief Mission", "Water for the clinic", { source_type: "statement_import" }],
  [16, 13, "expense", "transport", 40_000, "loc-kla-cash", "Owino taxi", "Stock pick-up"],
  [20, 11, "income", "sales", 310_000, "loc-kla-momo", "Walk-in", "Mobile money sales, week"],
  [25, 10, "expense", "stock", 520_000, "loc-kla-bank", "Bidco", "Soap and detergents"],
  [40, 12, "income", "sales", 275_000, "loc-kla-bank", "Ssekandi Hardware", "Bulk order"],
  [55, 9, "expense", "rent", 600_000, "loc-kla-bank", "Kato Properties", "Shop rent"],
  [3, 13, "income", "sales", 25_000, "loc-kla-usd", "Kampala Relief Mission", "Jerrycans, paid in dollars"],
  [11, 10, "expense", "stock", 12_000, "loc-kla-usd", "Dubai Traders", "Phone accessories"],
];

const CAFE_ROWS: Row[] = [
  [0, 8, "income", "sales", 1_245_000, "loc-nbo-mpesa", null, "Breakfast rush", { source_type: "pos_sale" }],
  [1, 16, "expense", "stock", 860_000, "loc-nbo-bank", "Dormans Coffee", "Beans, 10kg"],
  [2, 9, "expense", "stock", 240_000, "loc-nbo-cash", "Brookside", "Milk, 60 litres"],
  [3, 12, "income", "services", 1_500_000, "loc-nbo-bank", "Kilimani Co-working", "Coffee service, part payment"],
  [4, 17, "expense", "wages", 2_400_000, "loc-nbo-bank", "Baristas", "Weekly wages"],
  [5, 10, "expense", "utilities", 650_000, "loc-nbo-mpesa", "Kenya Power", "Tokens"],
  [6, 11, "income", "sales", 980_000, "loc-nbo-cash", null, "Till takings", { source_type: "pos" }],
  [8, 9, "expense", "rent", 8_500_000, "loc-nbo-bank", "Yaya Centre", "Café rent"],
  [9, 15, "income", "other_income", 300_000, "loc-nbo-mpesa", "Safaricom", "Till rebate", { source_type: "detected", review_status: "needs_review" }],
  [13, 10, "expense", "transport", 120_000, "loc-nbo-cash", "Uber", "Pastry delivery"],
  [22, 14, "income", "sales", 2_150_000, "loc-nbo-mpesa", "Wanjiru (office order)", "Office catering"],
  [45, 9, "expense", "rent", 8_500_000, "loc-nbo-bank", "Yaya Centre", "Café rent"],
];

function rows(business: string, prefix: string, base: string, list: Row[], now: Date, currencyOf: (loc: string) => string): TransactionRecord[] {
  return list.map(([ago, hour, type, category, amount, loc, who, note, extra], i) => {
    const day = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()) - ago * DAY + (hour - 3) * 3600_000);
    // nothing in the future: today's entries stay before the demo's clock
    const at = new Date(Math.min(day.getTime(), now.getTime() - (i + 1) * 60_000)).toISOString();
    const currency = currencyOf(loc);
    const foreign = currency !== base;
    return transactionRecord({
      id: `txn-${prefix}-${String(i + 1).padStart(3, "0")}`,
      business_id: business,
      type,
      category_code: category,
      amount_minor: amount,
      currency,
      money_location_id: loc,
      occurred_at: at,
      counterparty_name: who,
      note,
      fx_rate: foreign ? SHOP_USD_RATE : null,
      base_amount_minor: foreign ? Math.round((amount * SHOP_USD_RATE) / 100) : amount,
      ...extra,
    });
  });
}

// A split entry (kept, with its two parts), a transfer (two legs) and a voided entry.
function shopSpecials(shop: string, now: Date): TransactionRecord[] {
  const at = (days: number, hour: number) => new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()) - days * DAY + (hour - 3) * 3600_000).toISOString();
  const base = { business_id: shop, currency: "UGX" };
  const parent = transactionRecord({
    ...base, id: "txn-kla-split", type: "expense", category_code: "stock", amount_minor: 230_000, money_location_id: "loc-kla-bank",
    occurred_at: at(13, 11), counterparty_name: "Nakawa Market", note: "Stock and transport", split_into: ["txn-kla-split-1", "txn-kla-split-2"],
  });
  return [
    parent,
    transactionRecord({ ...base, id: "txn-kla-split-1", type: "expense", category_code: "stock", amount_minor: 200_000, money_location_id: "loc-kla-bank", occurred_at: parent.occurred_at, counterparty_name: "Nakawa Market", split_parent_transaction_id: parent.id }),
    transactionRecord({ ...base, id: "txn-kla-split-2", type: "expense", category_code: "transport", amount_minor: 30_000, money_location_id: "loc-kla-bank", occurred_at: parent.occurred_at, counterparty_name: "Nakawa Market", split_parent_transaction_id: parent.id }),
    transactionRecord({ ...base, id: "txn-kla-trf-out", type: "expense", category_code: TRANSFER_CATEGORY, amount_minor: 500_000, money_location_id: "loc-kla-cash", occurred_at: at(2, 18), note: "Banked the day's takings", transfer_id: "trf-kla-0001", source_type: "transfer" }),
    transactionRecord({ ...base, id: "txn-kla-trf-in", type: "income", category_code: TRANSFER_CATEGORY, amount_minor: 500_000, money_location_id: "loc-kla-bank", occurred_at: at(2, 18), note: "Banked the day's takings", transfer_id: "trf-kla-0001", source_type: "transfer" }),
    transactionRecord({ ...base, id: "txn-kla-void", type: "expense", category_code: "transport", amount_minor: 15_000, money_location_id: "loc-kla-cash", occurred_at: at(1, 17), counterparty_name: "Boda Musa", note: "Entered twice", is_nullified: true, nullified_at: at(1, 18), nullify_reason: "Duplicate", nullified_by: "Amina Nakato" }),
  ];
}

// The money taken outside the till without a receipt (the receipts page's list) is in the register too.
function moneyInRows(shop: string, moneyIn: Array<{ transaction_id: string; counterparty_name: string | null; note: string | null; money_location_id: string; occurred_at: string; currency: string; amount_minor: number }>): TransactionRecord[] {
  return moneyIn.map((m) => transactionRecord({
    id: m.transaction_id, business_id: shop, type: "income", category_code: "other_income", amount_minor: m.amount_minor, currency: m.currency,
    money_location_id: m.money_location_id, occurred_at: m.occurred_at, counterparty_name: m.counterparty_name, note: m.note,
  }));
}

export function seedTransactions(
  shop: string,
  cafe: string,
  now: Date,
  locations: MoneyLocation[],
  moneyIn: Parameters<typeof moneyInRows>[1],
): TransactionRecord[] {
  const currencyOf = (loc: string) => locations.find((l) => l.id === loc)?.currency ?? "UGX";
  const known = (list: Row[]) => list.filter((r) => locations.some((l) => l.id === r[5]));
  return [
    ...rows(shop, "kla", "UGX", known(SHOP_ROWS), now, currencyOf),
    ...shopSpecials(shop, now),
    ...moneyInRows(shop, moneyIn),
    ...rows(cafe, "nbo", "KES", known(CAFE_ROWS), now, currencyOf),
  ];
}
