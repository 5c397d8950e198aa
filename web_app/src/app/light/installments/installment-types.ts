// The installment arrangement as the server answers it.

export type Direction = "income" | "expense";
export type ArrangementStatus = "active" | "completed" | "overdue" | "closed";

export interface InstallmentPayment {
  // also the id of the booked entry
  id: string;
  amount_minor: number;
  currency: string;
  occurred_at: string;
  note: string | null;
  money_location_id: string | null;
  // reversed: not counted
  is_nullified: boolean;
}

export interface Arrangement {
  id: string;
  direction: Direction;
  counterparty_name: string;
  category_code: string;
  note: string | null;
  currency: string;
  status: ArrangementStatus;
  expected_total_minor: number;
  paid_minor: number;
  remaining_minor: number;
  payment_count: number;
  due_at: string | null;
  last_payment_at: string | null;
  created_at: string;
  closed_at: string | null;
  closed_reason: string | null;
  payments?: InstallmentPayment[];
}

export interface ClassRecord {
  id: string;
  name: string;
  is_active?: boolean;
}

export interface NamedParty {
  id: string;
  name: string;
}
