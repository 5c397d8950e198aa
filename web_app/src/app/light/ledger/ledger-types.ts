// The records the ledger reads: the latest transactions and the money locations.

export interface LedgerTxn {
  id: string;
  type: "income" | "expense";
  category_code: string | null;
  class_id?: string | null;
  amount_minor: number;
  currency: string | null;
  money_location_id: string | null;
  note: string | null;
  counterparty_name: string | null;
  review_status?: string | null;
  source_type?: string | null;
  occurred_at: string;
  created_at?: string | null;
  receipt_attachments?: unknown[] | null;
  is_nullified?: boolean;
  nullify_reason?: string | null;
  is_deleted?: boolean;
  // the amount in the base currency at the rate recorded on its day
  base_amount_minor?: number | null;
  is_reconciled?: boolean;
}

export interface LedgerLocation {
  id: string;
  label: string;
  currency: string;
  type?: string;
  provider_name?: string | null;
  balance_minor?: number;
}

export interface BalancesAnswer {
  currency?: string;
  locations?: LedgerLocation[];
}
