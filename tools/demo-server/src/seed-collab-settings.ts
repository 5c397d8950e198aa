// The people who work in each demo business's books, how they are told about
// collaboration events, the turnaround targets and routing rules of their
// tasks, and the owner's notifications. The shop has an accountant and a
// reviewer with an auditor invited; the café has only its accountant.

export const COLLAB_ROLES = ["accountant", "reviewer", "auditor"] as const;
export const NOTIFY_EVENTS = ["task_assigned", "task_reassigned", "task_resolved", "comment_added", "invite_accepted", "weekly_summary"] as const;
export const TASK_TYPES = ["accountant_review", "evidence_request", "owner_review", "follow_up"] as const;

export interface Membership {
  id: string;
  user_id: string;
  role: string;
  status: "active" | "suspended";
  accepted_at: string | null;
  invited_at: string | null;
}

export interface Invite {
  id: string;
  email: string | null;
  phone_number: string | null;
  role: string;
  status: "pending" | "accepted" | "revoked" | "expired";
  created_at: string;
}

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

// The tasks and thread comments behind the analytics figures.
export interface CollabTask {
  id: string;
  task_type: (typeof TASK_TYPES)[number];
  created_at: string;
  resolved_at: string | null;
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
  memberships: Membership[];
  invites: Invite[];
  preferences: NotificationPreference[];
  sla: SlaPolicy;
  rules: RoutingRule[];
  tasks: CollabTask[];
  comment_times: string[];
  notifications: Notification[];
}

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

const allOn = (role: string): NotificationPreference => ({ role, ...Object.fromEntries(NOTIFY_EVENTS.map((e) => [e, true])) });

export function seedCollabBooks(shopId: string, cafeId: string, now: Date): CollabBook[] {
  const at = (hoursAgo: number) => new Date(now.getTime() - hoursAgo * HOUR).toISOString();
  const shop: CollabBook = {
    business_id: shopId,
    memberships: [
      { id: "mem-kla-0001", user_id: "9f3c2a71-acc0-4d1e-9b55-2f1de0a5c001", role: "accountant", status: "active", accepted_at: at(40 * 24), invited_at: at(42 * 24) },
      { id: "mem-kla-0002", user_id: "4b8e6d20-rev0-4a7f-8c11-6e2ab91d7002", role: "reviewer", status: "active", accepted_at: at(9 * 24), invited_at: at(10 * 24) },
    ],
    invites: [
      { id: "inv-kla-0001", email: "auditor@nkumba-audit.co.ug", phone_number: null, role: "auditor", status: "pending", created_at: at(26) },
      { id: "inv-kla-0002", email: null, phone_number: "+256 772 410 118", role: "reviewer", status: "pending", created_at: at(3 * 24 + 5) },
      { id: "inv-kla-0003", email: "books@kampalaledger.co.ug", phone_number: null, role: "accountant", status: "accepted", created_at: at(42 * 24) },
      { id: "inv-kla-0004", email: null, phone_number: "+256 701 900 233", role: "reviewer", status: "accepted", created_at: at(10 * 24) },
      { id: "inv-kla-0005", email: "old.clerk@example.com", phone_number: null, role: "reviewer", status: "revoked", created_at: at(60 * 24) },
    ],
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
    tasks: [
      { id: "tsk-kla-0001", task_type: "accountant_review", created_at: at(20 * 24), resolved_at: at(20 * 24 - 30) },
      { id: "tsk-kla-0002", task_type: "evidence_request", created_at: at(12 * 24), resolved_at: at(12 * 24 - 50) },
      { id: "tsk-kla-0003", task_type: "owner_review", created_at: at(6 * 24), resolved_at: at(6 * 24 - 10) },
      { id: "tsk-kla-0004", task_type: "accountant_review", created_at: at(4 * 24), resolved_at: null },
      { id: "tsk-kla-0005", task_type: "evidence_request", created_at: at(8 * 24), resolved_at: null },
      { id: "tsk-kla-0006", task_type: "follow_up", created_at: at(30), resolved_at: null },
      { id: "tsk-kla-0007", task_type: "owner_review", created_at: at(45 * 24), resolved_at: at(44 * 24) },
    ],
    comment_times: [at(2), at(20), at(3 * 24), at(9 * 24), at(25 * 24), at(40 * 24)],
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
    memberships: [
      { id: "mem-nbo-0001", user_id: "c21d7e55-acc1-4f0b-a3d2-8b7f10e4d101", role: "accountant", status: "active", accepted_at: at(15 * 24), invited_at: at(16 * 24) },
    ],
    invites: [{ id: "inv-nbo-0001", email: "wanjiru.books@example.co.ke", phone_number: null, role: "accountant", status: "accepted", created_at: at(16 * 24) }],
    preferences: COLLAB_ROLES.map(allOn),
    sla: { owner_approval_days: 1, accountant_review_days: 2, evidence_request_days: 4, follow_up_days: 5 },
    rules: [],
    tasks: [
      { id: "tsk-nbo-0001", task_type: "accountant_review", created_at: at(5 * 24), resolved_at: at(5 * 24 - 20) },
      { id: "tsk-nbo-0002", task_type: "follow_up", created_at: at(2 * 24), resolved_at: null },
    ],
    comment_times: [at(10), at(4 * 24)],
    notifications: [
      { id: "ntf-nbo-0001", kind: "payment_received", title: "M-Pesa payment in", body: "Kilimani Co-working paid KES 12,800.", created_at: at(1), read_at: null },
      { id: "ntf-nbo-0002", kind: "efris_unavailable", title: "Tax link paused", body: "Receipts are kept and will be sent later.", created_at: at(30), read_at: at(29) },
    ],
  };
  return [shop, cafe];
}

export { DAY as COLLAB_DAY_MS };
