// The money records behind the balances page and the transaction page: each
// business's money in and money out across its accounts, with the ledger
// accounts the books post them to.
import type { DemoState } from "./state.js";

export interface ReceiptAttachment {
  id: string;
  file_name: string;
}

export interface TransactionRecord {
  id: string;
  business_id: string;
  type: "income" | "expense";
  category_code: string;
  class_id: string | null;
  split_parent_transaction_id: string | null;
  amount_minor: number;
  currency: string;
  money_location_id: string;
  note: string | null;
  counterparty_name: string | null;
  tax_treatment: string | null;
  tax_rate_override: number | null;
  review_status: string;
  source_type: string;
  occurred_at: string;
  created_at: string;
  receipt_attachments: ReceiptAttachment[];
  is_nullified: boolean;
  nullified_at: string | null;
  nullified_reason: string | null;
  nullified_by: string | null;
  is_deleted: boolean;
  deleted_at: string | null;
  deleted_reason: string | null;
  deleted_by: string | null;
}

// The ledger accounts categories post to: name and code.
export const CATEGORY_LEDGER: Record<string, { name: string; code: string; type: "income" | "expense" }> = {
  sales: { name: "Sales", code: "4000", type: "income" },
  services: { name: "Services", code: "4010", type: "income" },
  other_income: { name: "Other income", code: "4900", type: "income" },
  stock: { name: "Stock purchases", code: "5000", type: "expense" },
  transport: { name: "Transport", code: "6100", type: "expense" },
  internal_transfer: { name: "Transfers between accounts", code: "1090", type: "expense" },
};

// The ledger code of a money location, by its kind.
export const LOCATION_CODES: Record<string, string> = { cash: "1000", mobile_money: "1010", bank: "1020", receivable: "1200" };

type Draft = [
  id: string,
  type: "income" | "expense",
  category: string,
  amount: number,
  location: string,
  hoursAgo: number,
  note: string | null,
  who: string | null,
  extra?: Partial<TransactionRecord>,
];

function build(business: string, currency: string, now: Date, d: Draft): TransactionRecord {
  const [id, type, category, amount, location, hoursAgo, note, who, extra] = d;
  const at = new Date(now.getTime() - hoursAgo * 3600_000).toISOString();
  return {
    id, business_id: business, type, category_code: category, class_id: null, split_parent_transaction_id: null,
    amount_minor: amount, currency, money_location_id: location, note, counterparty_name: who,
    tax_treatment: null, tax_rate_override: null, review_status: "confirmed", source_type: "manual",
    occurred_at: at, created_at: at, receipt_attachments: [],
    is_nullified: false, nullified_at: null, nullified_reason: null, nullified_by: null,
    is_deleted: false, deleted_at: null, deleted_reason: null, deleted_by: null,
    ...extra,
  };
}

export function seedTransactions(shop: string, cafe: string, now: Date): TransactionRecord[] {
  const reversedAt = new Date(now.getTime() - 20 * 3600_000).toISOString();
  const shopRows: Draft[] = [
    ["txn-kla-0001", "income", "sales", 185_000, "loc-kla-cash", 5, "Counter sales, morning", null, { source_type: "pos_sale" }],
    ["txn-kla-0002", "income", "sales", 135_000, "loc-kla-momo", 26, "Crates of soda for a wedding", "Okello Catering"],
    ["txn-kla-0003", "expense", "stock", 420_000, "loc-kla-bank", 30, "Sugar and rice restock", "Mukwano Wholesalers",
      { receipt_attachments: [{ id: "att-kla-1", file_name: "mukwano-invoice.pdf" }] }],
    ["txn-kla-0004", "expense", "transport", 15_000, "loc-kla-cash", 48, "Boda to the wholesaler", "Boda stage"],
    ["txn-kla-0005", "income", "other_income", 80_000, "loc-kla-cash", 50, "Sold old shelving", null],
    ["txn-kla-0006", "income", "services", 12_500, "loc-kla-momo", 75, "Phone charging for the week", null, { review_status: "needs_review", source_type: "detected" }],
    ["txn-kla-0007", "expense", "stock", 96_000, "loc-kla-momo", 120, "Soda crates", "Crown Beverages"],
    ["txn-kla-0008", "income", "sales", 86_000, "loc-kla-bank", 288, "Invoice INV-0003", "Pastor John", { source_type: "invoice_payment" }],
    ["txn-kla-0009", "expense", "transport", 30_000, "loc-kla-cash", 72, "Delivery van fuel", "Shell Ntinda",
      { is_nullified: true, nullified_at: reversedAt, nullified_reason: "Entered twice", nullified_by: "Amina Nakato" }],
    ["txn-kla-0010", "expense", "stock", 210_000, "loc-kla-bank", 24 * 50, "Cooking oil, 20 jerrycans", "Mukwano Wholesalers"],
    ["txn-kla-0011", "income", "sales", 64_000, "loc-kla-cash", 24 * 100, "Counter sales", null, { source_type: "pos_sale" }],
  ];
  const cafeRows: Draft[] = [
    ["txn-nbo-0001", "income", "sales", 245_000, "loc-nbo-mpesa", 4, "Breakfast rush", null, { source_type: "pos_sale" }],
    ["txn-nbo-0002", "income", "services", 1_104_000, "loc-nbo-bank", 60, "Coffee service (March)", "Kilimani Co-working"],
    ["txn-nbo-0003", "expense", "stock", 380_000, "loc-nbo-bank", 30, "Coffee beans, 20 kg", "Dormans Coffee",
      { receipt_attachments: [{ id: "att-nbo-1", file_name: "dormans.pdf" }] }],
    ["txn-nbo-0004", "expense", "transport", 45_000, "loc-nbo-cash", 20, "Milk delivery", "Brookside depot"],
    ["txn-nbo-0005", "income", "sales", 98_500, "loc-nbo-cash", 28, "Counter sales", null, { source_type: "pos_sale" }],
    ["txn-nbo-0006", "expense", "stock", 126_000, "loc-nbo-mpesa", 24 * 40, "Pastry flour", "Unga Ltd"],
  ];
  return [...shopRows.map((d) => build(shop, "UGX", now, d)), ...cafeRows.map((d) => build(cafe, "KES", now, d))];
}

// What an entry does to its account's balance while it stands.
export function effectOf(t: Pick<TransactionRecord, "type" | "amount_minor">): number {
  return t.type === "income" ? t.amount_minor : -t.amount_minor;
}

export function transactionOf(state: DemoState, businessId: string, id: string): TransactionRecord | undefined {
  return state.transactions.find((t) => t.business_id === businessId && t.id === id && !t.is_deleted);
}
