// What has been checked against statements: balances written down from a
// statement, reconcile sessions and the transactions they marked reconciled.
// Seeded so each business shows an account that agrees, one that is out and
// one never checked.

export interface StatementRecord {
  id: string;
  business_id: string;
  money_location_id: string;
  statement_ending_balance_minor: number;
  statement_ended_at: string;
  // statement minus the books at the time it was written down
  difference_minor: number;
  note: string | null;
  created_at: string;
}

export interface ReconcileSession {
  id: string;
  business_id: string;
  money_location_id: string;
  statement_date: string;
  currency: string;
  beginning_balance_minor: number;
  ending_balance_minor: number;
  service_charge_minor: number;
  interest_earned_minor: number;
  checked_transaction_ids: string[];
  status: "in_progress" | "completed" | "cancelled";
  created_at: string;
  completed_at: string | null;
}

export interface ReconciliationState {
  records: StatementRecord[];
  sessions: ReconcileSession[];
  // Transactions a finished session ticked: they carry the ledger's ✓ for good.
  reconciled_transaction_ids: string[];
}

const DAY = 86_400_000;

export function seedReconciliation(shop: string, cafe: string, now: Date): ReconciliationState {
  const ago = (days: number) => new Date(now.getTime() - days * DAY).toISOString();
  const endOf = (days: number) => `${ago(days).slice(0, 10)}T23:59:59`;
  const done = (id: string, business: string, location: string, currency: string, days: number, ending: number): ReconcileSession => ({
    id, business_id: business, money_location_id: location, statement_date: endOf(days), currency,
    beginning_balance_minor: ending, ending_balance_minor: ending, service_charge_minor: 0, interest_earned_minor: 0,
    checked_transaction_ids: [], status: "completed", created_at: ago(days), completed_at: ago(days),
  });
  return {
    records: [
      // The bank statement showed 2,500 less than the books (a charge not yet entered).
      { id: "rec-kla-0001", business_id: shop, money_location_id: "loc-kla-bank", statement_ending_balance_minor: 2_447_500, statement_ended_at: endOf(3), difference_minor: -2_500, note: "Statement from the branch", created_at: ago(3) },
      { id: "rec-kla-0002", business_id: shop, money_location_id: "loc-kla-momo", statement_ending_balance_minor: 153_000, statement_ended_at: endOf(12), difference_minor: 0, note: null, created_at: ago(12) },
      { id: "rec-nbo-0001", business_id: cafe, money_location_id: "loc-nbo-mpesa", statement_ending_balance_minor: 1_845_000, statement_ended_at: endOf(5), difference_minor: 0, note: null, created_at: ago(5) },
      { id: "rec-nbo-0002", business_id: cafe, money_location_id: "loc-nbo-bank", statement_ending_balance_minor: 12_650_000, statement_ended_at: endOf(2), difference_minor: 150_000, note: null, created_at: ago(2) },
    ],
    sessions: [
      done("rcs-kla-0001", shop, "loc-kla-momo", "UGX", 12, 153_000),
      done("rcs-nbo-0001", cafe, "loc-nbo-mpesa", "KES", 5, 1_845_000),
    ],
    reconciled_transaction_ids: [],
  };
}

// A finished session ticked the account's entries up to its statement date.
export function markSessionsReconciled(book: ReconciliationState, transactions: ReadonlyArray<{ id: string; money_location_id: string; occurred_at: string }>): void {
  const done = new Set(book.reconciled_transaction_ids);
  for (const s of book.sessions) {
    if (s.status !== "completed") continue;
    const end = `${s.statement_date}Z`;
    const ticked = transactions.filter((t) => t.money_location_id === s.money_location_id && t.occurred_at <= end).map((t) => t.id);
    s.checked_transaction_ids = ticked;
    for (const id of ticked) done.add(id);
  }
  book.reconciled_transaction_ids = [...done];
}
