// Receipts as the server answers them.

export interface ReceiptLine {
  name: string;
  qty: number;
  unit_price_minor: number | null;
  product_id: string | null;
}

export interface Receipt {
  id: string;
  number: string;
  display_number: string;
  status: "issued" | "voided" | "replaced";
  is_fiscal: boolean;
  backfilled: boolean;
  customer_name: string | null;
  customer_phone: string | null;
  customer_email: string | null;
  notes: string | null;
  currency: string;
  total_minor: number;
  discount_minor: number;
  issued_at: string;
  invoice_id: string | null;
  source_label: string | null;
  source: { transaction_voided?: boolean; transaction_voided_reason?: string | null } | null;
  details: {
    invoice_number?: string | null;
    withholding_tax_minor?: number | null;
    balance_after_minor?: number | null;
    on_account?: boolean;
    credit_balance_minor?: number | null;
  } | null;
  payment_methods: Array<{ label: string; amount_minor: number }>;
  operator_name: string | null;
  lines: ReceiptLine[];
  fiscal: Record<string, unknown> | null;
  business: { name: string } | null;
  replaced_by_id: string | null;
  replaces_id: string | null;
  history: Array<{ what: string; by: string | null; at: string; reason: string | null }>;
}

export interface ReceiptList {
  items: Receipt[];
  total: number;
  page_size: number;
  totals: Array<{ currency: string; total_minor: number }>;
  counts: { all: number; till: number; invoices: number; other: number; voided: number };
}

export interface ReceiptSource {
  transaction_id: string;
  counterparty_name: string | null;
  note: string | null;
  account: string | null;
  occurred_at: string;
  currency: string;
  amount_minor: number;
}

export interface Preview {
  allowed: boolean;
  effects: string[];
  blocker: string | null;
}
