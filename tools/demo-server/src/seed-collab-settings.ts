// How each demo business's collaborators are told about collaboration events,
// the turnaround targets and routing rules of their tasks, and the owner's
// notifications. The people, invitations, tasks and comments themselves are
// the collaboration book's (seed-collaboration.ts).

export const COLLAB_ROLES = ["accountant", "reviewer", "auditor"] as const;
export const NOTIFY_EVENTS = ["task_assigned", "task_reassigned", "task_resolved", "comment_added", "invite_accepted", "weekly_summary"] as const;
export const TASK_TYPES = ["accountant_review", "evidence_request", "owner_review", "follow_up"] as const;

// One record per role: the role and one flag per event key.
export type NotificationPreference = { role: string } & Record<string, boolean | string>;

export interface SlaPolicy {
  owner_approval_days: number;
  accountant_review_days: number;
  evidence_request_days: number;
  follow_up_days: number;
}

export interface RoutingRule {
  id: string;
  name: string;
  trigger_type: string;
  condition_field: string;
  condition_value: string;
  action_type: string;
  action_value: string;
  is_active: boolean;
}

export interface Notification {
  id: string;
  kind: string;
  title: string;
  body: string;
  created_at: string;
  read_at: string | null;
}

export interface CollabBook {
  business_id: string;
  preferences: NotificationPreference[];
  sla: SlaPolicy;
  rules: RoutingRule[];
  notifications: Notification[];
}

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

const allOn = (role: string): NotificationPreference => ({ role, ...Object.fromEntries(NOTIFY_EVENTS.map((e) => [e, true])) });

export function seedCollabBooks(shopId: string, cafeId: string, now: Date): CollabBook[] {
  const at = (hoursAgo: number) => new Date(now.getTime() - hoursAgo * HOUR).toISOString();
  const shop: CollabBook = {
    business_id: shopId,
    // The auditor only reads: no task alerts, and no flag at all for the weekly summary (read as on).
    preferences: [
      allOn("accountant"),
      { ...allOn("reviewer"), weekly_summary: false },
      { role: "auditor", task_assigned: false, task_reassigned: false, task_resolved: true, comment_added: true, invite_accepted: false },
    ],
    sla: { owner_approval_days: 2, accountant_review_days: 3, evidence_request_days: 5, follow_up_days: 3 },
    rules: [
      { id: "rr-kla-0001", name: "Receipts to the accountant", trigger_type: "task_created", condition_field: "task_type", condition_value: "evidence_request", action_type: "assign_role", action_value: "accountant", is_active: true },
      { id: "rr-kla-0002", name: "Expense notes to the reviewer", trigger_type: "comment_added", condition_field: "transaction_type", condition_value: "expense", action_type: "assign_user", action_value: "4b8e6d20-rev0-4a7f-8c11-6e2ab91d7002", is_active: true },
    ],
    notifications: [
      { id: "ntf-kla-0001", kind: "invoice_overdue", title: "Invoice overdue", body: "Ssekandi Hardware's invoice is 5 days past due.", created_at: at(3), read_at: null },
      { id: "ntf-kla-0002", kind: "stock_low", title: "Running low on sugar", body: "Sugar 1kg is down to 4 in the shop.", created_at: at(7), read_at: null },
      { id: "ntf-kla-0003", kind: "task_assigned", title: "A receipt is asked for", body: "Your accountant wants the receipt for Tuesday's fuel.", created_at: at(26), read_at: null },
      { id: "ntf-kla-0004", kind: "practice_document_request", title: "Documents requested", body: "Kampala Ledger asked for last month's bank statement.", created_at: at(50), read_at: at(48) },
      { id: "ntf-kla-0005", kind: "reconciliation_due", title: "Time to reconcile", body: "Stanbic Bank was last checked 3 days ago.", created_at: at(72), read_at: at(70) },
      { id: "ntf-kla-0006", kind: "weekly", title: "Your week", body: "Money in was up on the week before.", created_at: at(6 * 24), read_at: at(6 * 24 - 2) },
    ],
  };
  const cafe: CollabBook = {
    business_id: cafeId,
    preferences: COLLAB_ROLES.map(allOn),
    sla: { owner_approval_days: 1, accountant_review_days: 2, evidence_request_days: 4, follow_up_days: 5 },
    rules: [],
    notifications: [
      { id: "ntf-nbo-0001", kind: "payment_received", title: "M-Pesa payment in", body: "Kilimani Co-working paid KES 12,800.", created_at: at(1), read_at: null },
      { id: "ntf-nbo-0002", kind: "efris_unavailable", title: "Tax link paused", body: "Receipts are kept and will be sent later.", created_at: at(30), read_at: at(29) },
    ],
  };
  return [shop, cafe];
}

export { DAY as COLLAB_DAY_MS };
