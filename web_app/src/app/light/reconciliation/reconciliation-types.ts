// The reconciliation server's answers as the page reads them.

export interface WorkspaceSummary {
  attention_count: number;
  total_locations: number;
  reconciled_count: number;
  not_started_count: number;
}

export interface ReconLocation {
  money_location_id: string;
  money_location_label: string;
  money_location_type: string;
  currency: string;
  live_balance_minor: number;
  latest_statement_balance_minor: number | null;
  latest_status: string | null;
  latest_difference_minor: number | null;
  reconciliation_count: number;
  last_reconciled_at: string | null;
}

export interface RecentRecord {
  id: string;
  money_location_label: string;
  created_at: string;
  difference_minor: number;
  currency: string;
}

export interface Workspace {
  summary: WorkspaceSummary;
  locations: ReconLocation[];
  recent_records: RecentRecord[];
}

export interface SessionDefaults {
  currency: string;
  beginning_balance_minor: number;
  beginning_balance_source: string;
  in_progress_session_id: string | null;
}

export interface SessionTransaction {
  id: string;
  type: string;
  counterparty_name: string | null;
  note: string | null;
  category_code: string | null;
  occurred_at: string;
  currency: string;
  amount_minor: number;
}

export interface Session {
  id: string;
  money_location_label: string;
  statement_date: string;
  currency: string | null;
  beginning_balance_minor: number;
  ending_balance_minor: number;
  cleared_balance_minor: number;
  difference_minor: number;
  checked_count: number;
  checked_transaction_ids: string[];
  transactions: SessionTransaction[];
}

export interface PastSession {
  id: string;
  money_location_label: string;
  statement_date: string;
  currency: string;
  ending_balance_minor: number;
  status: string;
}
