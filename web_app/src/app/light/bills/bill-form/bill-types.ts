// Bills, repeats and the bills workspace as the server sends them.

export interface BillPayment {
  id: string;
  occurred_at: string;
  amount_minor: number;
  withholding_minor: number;
  note: string | null;
}

export interface BillSchedule {
  id: string;
  // "scheduled" while it waits
  status: string;
  amount_minor: number;
  scheduled_for: string;
}

export interface BillLine {
  id: string;
  description: string;
  qty: number;
  unit_price_minor: number;
  category_code: string | null;
  vat_rate_pct: number;
  vat_minor: number;
  total_minor: number;
}

export interface Bill {
  id: string;
  bill_number: string;
  supplier_id: string | null;
  supplier_name: string;
  supplier_reference: string | null;
  issued_at: string;
  due_at: string;
  // "void" for a cancelled bill
  status: string;
  approval_status: string;
  total_minor: number;
  subtotal_minor?: number | null;
  vat_minor: number;
  amount_paid_minor: number;
  balance_due_minor: number;
  credited_minor: number;
  withheld_minor: number;
  wht_rate_pct: number | null;
  expense_category_code: string | null;
  note: string | null;
  repeat_id: string | null;
  repeat_period?: string | null;
  voided_at: string | null;
  void_reason: string | null;
  payments: BillPayment[];
  payment_schedules: BillSchedule[];
  lines: BillLine[];
  has_document?: boolean;
  document_file_name?: string | null;
  approvals?: { by: string; at: string }[];
  history?: { what: string; by: string; at: string; reason: string | null }[];
  approval_note?: string | null;
  supplier?: { name: string; contact_person: string | null; phone: string | null; email: string | null; tax_id: string | null };
  currency: string;
}

export type Cadence = "weekly" | "monthly" | "quarterly" | "yearly";

export interface BillRepeat {
  id: string;
  supplier_name: string;
  status: string;
  currency: string;
  amount_minor: number;
  cadence: Cadence;
  cadence_label: string;
  next_issue_at: string;
  terms_days: number;
  note: string | null;
  last_error: string | null;
  last_bill_id: string | null;
  paused_at: string | null;
  pause_reason: string | null;
}

export interface SupplierSummary {
  supplier_id: string | null;
  supplier_name: string;
  contact_person: string | null;
  phone: string | null;
  email: string | null;
  payment_terms_days: number;
  bill_count: number;
  total_billed_minor: number;
  outstanding_minor: number;
  overdue_minor: number;
  overdue_bill_count: number;
  due_this_week_minor: number;
  is_active?: boolean;
  recent_activity_at: string | null;
}

export interface BillsWorkspace {
  currency?: string | null;
  bills: Bill[];
  repeats: BillRepeat[];
  suppliers: SupplierSummary[];
  unpaid_count?: number;
  overdue_count?: number;
  outstanding_minor?: number;
  overdue_minor?: number;
  due_this_week_minor?: number;
  pending_approval_minor?: number;
}

export interface PaymentRunResult {
  total_paid_minor: number;
  total_withheld_minor: number;
  paid: unknown[];
  refused: { bill_id: string; supplier_name: string; bill_number: string; reason: string }[];
  bank_csv: string;
}

export const WORKSPACE_PATH = "/bills/workspace";

export function isPending(b: Pick<Bill, "approval_status">): boolean {
  return b.approval_status === "pending_owner" || b.approval_status === "pending_second";
}

export function isVoid(b: Pick<Bill, "status">): boolean {
  return b.status === "void";
}

export function isOpen(b: Pick<Bill, "status" | "balance_due_minor">): boolean {
  return !isVoid(b) && b.balance_due_minor > 0;
}
