// The credit book's records as the server sends them (money in minor units).
export type EntryType = "credit" | "payment" | "adjustment";

export interface CreditAccount {
  customer_id: string;
  customer_name: string;
  phone: string | null;
  email: string | null;
  address: string | null;
  notes: string | null;
  currency: string;
  balance_minor: number;
  credit_limit_minor: number | null;
  is_over_limit: boolean;
  total_credit_minor: number;
  total_paid_minor: number;
  total_adjusted_minor: number;
  entry_count: number;
  days_outstanding: number;
  last_activity_at: string | null;
  last_payment_at: string | null;
}

export interface CreditEntry {
  id: string;
  entry_type: EntryType;
  amount_minor: number;
  currency: string;
  description: string | null;
  reference: string | null;
  occurred_at: string;
  running_balance_minor: number | null;
  balance_delta_minor: number;
}

export interface CreditLedger extends CreditAccount {
  entries: CreditEntry[];
}

export interface EntryAnswer {
  balance_minor?: number;
  reference?: string | null;
  occurred_at?: string | null;
}
