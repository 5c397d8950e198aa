// Working the books together: tasks and comments raised on transactions, the
// teammates and invitations of each business, and the accounting practices
// that asked for or hold access. Seeded for the shop and the café. The team
// page and the collaboration settings both read this one book.

export interface Teammate {
  id: string;
  display_name: string | null;
  email: string | null;
  phone_number: string | null;
}

export interface CollabTask {
  id: string;
  business_id: string;
  transaction_id: string;
  task_type: "follow_up" | "evidence_request" | "owner_review" | "accountant_review";
  title: string;
  detail: string | null;
  status: "open" | "resolved";
  assigned_to: string | null;
  created_by: string;
  resolved_by: string | null;
  resolution_note: string | null;
  // must clear before the period is locked
  blocks_close: boolean;
  sla_due_at: string | null;
  created_at: string;
  resolved_at: string | null;
}

export interface CollabComment {
  id: string;
  business_id: string;
  transaction_id: string;
  author: string;
  body: string;
  comment_type: "standard" | "decision";
  created_at: string;
}

export interface TeamMembership {
  id: string;
  business_id: string;
  user_id: string;
  role: string;
  status: "active" | "invited" | "suspended";
  accepted_at: string | null;
  invited_at: string | null;
}

export interface TeamInvite {
  id: string;
  business_id: string;
  email: string | null;
  phone_number: string | null;
  role: string;
  status: "pending" | "accepted" | "revoked" | "expired";
  created_at: string;
  sent_count: number;
}

export interface AccessRequestRecord {
  id: string;
  practice_name: string;
  target_email: string | null;
  message: string | null;
  requested_scope: Record<string, string[]>;
  business_id: string | null;
  status: "pending" | "approved" | "rejected";
}

export interface PracticeClient {
  id: string;
  business_id: string;
  practice_name: string;
  engagement_type: string;
  modules: string[];
  scope: Array<{ module_key: string; actions: string[] }>;
  request_id: string | null;
  active: boolean;
}

export interface AccessEvent {
  id: string;
  business_id: string;
  summary: string;
  actor: string;
  created_at: string;
}

export interface DocumentRequestRecord {
  id: string;
  business_id: string;
  title: string;
  detail: string | null;
  status: "open" | "answered";
  practice_name: string;
  due_at: string | null;
  response_note: string | null;
}

// An approval thread of the people and payroll pages: its tasks and comments.
export interface ApprovalThread {
  thread_id: string;
  business_id: string;
  title: string;
  module_type: "hr_leave" | "hr_shift_swap" | "hr_attendance" | "payroll_run";
  record_id: string;
  created_at: string;
  tasks: Array<{ id: string; title: string; status: "open" | "resolved" }>;
  comments: Array<{ id: string; author: string; body: string; comment_type: "standard"; created_at: string }>;
}

export interface CollaborationBook {
  teammates: Teammate[];
  tasks: CollabTask[];
  comments: CollabComment[];
  memberships: TeamMembership[];
  invites: TeamInvite[];
  accessRequests: AccessRequestRecord[];
  practiceClients: PracticeClient[];
  accessEvents: AccessEvent[];
  documentRequests: DocumentRequestRecord[];
  approvalThreads: ApprovalThread[];
}

// A large book for measuring the page: `tasks` open tasks on one shop
// transaction's queue and `comments` comments on it.
export interface CollaborationLoad {
  tasks: number;
  comments: number;
}

// Teammates' user ids, as the accounts service hands them out.
export const KLA_ACCOUNTANT = "9f3c2a71-acc0-4d1e-9b55-2f1de0a5c001";
export const KLA_REVIEWER = "4b8e6d20-rev0-4a7f-8c11-6e2ab91d7002";
export const NBO_ACCOUNTANT = "c21d7e55-acc1-4f0b-a3d2-8b7f10e4d101";

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

export function seedCollaboration(owner: string, shop: string, cafe: string, now: Date, load: CollaborationLoad | null = null): CollaborationBook {
  const ago = (hours: number) => new Date(now.getTime() - hours * HOUR).toISOString();
  const ahead = (hours: number) => new Date(now.getTime() + hours * HOUR).toISOString();
  const task = (t: Partial<CollabTask> & Pick<CollabTask, "id" | "business_id" | "transaction_id" | "task_type" | "title">): CollabTask => ({
    detail: null, status: "open", assigned_to: null, created_by: owner, resolved_by: null, resolution_note: null, blocks_close: false,
    sla_due_at: null, created_at: ago(5), resolved_at: null, ...t,
  });
  const comment = (id: string, business: string, tx: string, author: string, body: string, hours: number, type: "standard" | "decision" = "standard"): CollabComment => ({
    id, business_id: business, transaction_id: tx, author, body, comment_type: type, created_at: ago(hours),
  });
  const book: CollaborationBook = {
    teammates: [
      { id: KLA_ACCOUNTANT, display_name: "Okello Peter", email: "peter@okelloaccounts.ug", phone_number: "+256 701 555 010" },
      { id: KLA_REVIEWER, display_name: null, email: "sarah.reviewer@duka.ug", phone_number: null },
      { id: NBO_ACCOUNTANT, display_name: "Wambui Njeri", email: "wambui@njeri-cpa.co.ke", phone_number: "+254 722 555 020" },
    ],
    tasks: [
      task({ id: "tsk-kla-0001", business_id: shop, transaction_id: "txn-kla-003", task_type: "evidence_request", title: "Attach the Mukwano invoice", detail: "Needed for the VAT claim", assigned_to: owner, created_by: KLA_ACCOUNTANT, blocks_close: true, sla_due_at: ago(20), created_at: ago(70) }),
      task({ id: "tsk-kla-0002", business_id: shop, transaction_id: "txn-kla-011", task_type: "owner_review", title: "Confirm the MTN commission is income", assigned_to: owner, created_by: KLA_ACCOUNTANT, sla_due_at: ahead(30), created_at: ago(6) }),
      task({ id: "tsk-kla-0003", business_id: shop, transaction_id: "txn-kla-002", task_type: "follow_up", title: "Which delivery was this boda trip for?", sla_due_at: ahead(40), created_at: ago(3) }),
      task({ id: "tsk-kla-0004", business_id: shop, transaction_id: "txn-kla-009", task_type: "accountant_review", title: "Check wages split for PAYE", assigned_to: KLA_ACCOUNTANT, created_at: ago(26) }),
      task({ id: "tsk-kla-0005", business_id: shop, transaction_id: "txn-kla-007", task_type: "follow_up", title: "Rent receipt for last month", status: "resolved", resolved_by: owner, resolution_note: "Receipt attached and verified", created_at: ago(80), resolved_at: ago(10) }),
      task({ id: "tsk-nbo-0001", business_id: cafe, transaction_id: "txn-nbo-002", task_type: "evidence_request", title: "Dormans delivery note", assigned_to: owner, created_by: NBO_ACCOUNTANT, blocks_close: true, sla_due_at: ago(4), created_at: ago(52) }),
      task({ id: "tsk-nbo-0002", business_id: cafe, transaction_id: "txn-nbo-009", task_type: "owner_review", title: "Is the Safaricom rebate ours to keep?", assigned_to: owner, created_by: NBO_ACCOUNTANT, sla_due_at: ahead(20), created_at: ago(8) }),
    ],
    comments: [
      comment("cmt-kla-0001", shop, "txn-kla-003", KLA_ACCOUNTANT, "The VAT claim needs the supplier's EFRIS invoice, not the delivery note.", 30),
      comment("cmt-kla-0002", shop, "txn-kla-003", owner, "It is in the office — I will photograph it tomorrow.", 28),
      comment("cmt-kla-0003", shop, "txn-kla-011", KLA_ACCOUNTANT, "Agent commission is other income, not sales.", 5, "decision"),
      comment("cmt-nbo-0001", cafe, "txn-nbo-002", NBO_ACCOUNTANT, "Beans are stock, not an expense of the month.", 20, "decision"),
    ],
    memberships: [
      { id: "mem-kla-owner", business_id: shop, user_id: owner, role: "owner", status: "active", accepted_at: null, invited_at: null },
      { id: "mem-kla-0001", business_id: shop, user_id: KLA_ACCOUNTANT, role: "accountant", status: "active", accepted_at: ago(40 * 24), invited_at: ago(42 * 24) },
      { id: "mem-kla-0002", business_id: shop, user_id: KLA_REVIEWER, role: "reviewer", status: "invited", accepted_at: null, invited_at: ago(10 * 24) },
      { id: "mem-nbo-owner", business_id: cafe, user_id: owner, role: "owner", status: "active", accepted_at: null, invited_at: null },
      { id: "mem-nbo-0001", business_id: cafe, user_id: NBO_ACCOUNTANT, role: "accountant", status: "active", accepted_at: ago(15 * 24), invited_at: ago(16 * 24) },
    ],
    invites: [
      { id: "inv-kla-0001", business_id: shop, email: "auditor@nkumba-audit.co.ug", phone_number: null, role: "auditor", status: "pending", created_at: ago(26), sent_count: 1 },
      { id: "inv-kla-0002", business_id: shop, email: null, phone_number: "+256 772 410 118", role: "reviewer", status: "pending", created_at: ago(3 * 24 + 5), sent_count: 1 },
      { id: "inv-kla-0003", business_id: shop, email: "books@kampalaledger.co.ug", phone_number: null, role: "accountant", status: "accepted", created_at: ago(42 * 24), sent_count: 1 },
      { id: "inv-kla-0004", business_id: shop, email: null, phone_number: "+256 701 900 233", role: "reviewer", status: "accepted", created_at: ago(10 * 24), sent_count: 1 },
      { id: "inv-kla-0005", business_id: shop, email: "old.clerk@example.com", phone_number: null, role: "reviewer", status: "revoked", created_at: ago(60 * 24), sent_count: 1 },
      { id: "inv-nbo-0001", business_id: cafe, email: "wambui@njeri-cpa.co.ke", phone_number: null, role: "accountant", status: "accepted", created_at: ago(16 * 24), sent_count: 1 },
      { id: "inv-nbo-0002", business_id: cafe, email: null, phone_number: "+254 733 555 030", role: "reviewer", status: "pending", created_at: ago(12), sent_count: 1 },
    ],
    accessRequests: [
      {
        id: "par-0001", practice_name: "Kampala Ledger Partners", target_email: "owner@demo.vek.test",
        message: "We keep the books for several shops in Nakawa and would like to help with your month-end.",
        requested_scope: { reports: ["generate", "read"], transactions: ["categorize", "read", "approve"], documents: ["read", "request"], journals: ["read", "create"] },
        business_id: null, status: "pending",
      },
    ],
    practiceClients: [
      { id: "pcl-nbo-1", business_id: cafe, practice_name: "Njeri & Co. CPA", engagement_type: "Bookkeeping", modules: ["transactions", "reports", "documents"], scope: [], request_id: null, active: true },
    ],
    accessEvents: [
      { id: "aev-nbo-1", business_id: cafe, summary: "Njeri & Co. CPA was granted access (transactions, reports, documents).", actor: "Amina Nakato", created_at: ago(24 * 40) },
    ],
    documentRequests: [
      { id: "dre-0001", business_id: cafe, title: "November M-Pesa statement", detail: "The full statement as a PDF from the Safaricom app.", status: "open", practice_name: "Njeri & Co. CPA", due_at: new Date(now.getTime() - 2 * DAY).toISOString(), response_note: null },
      { id: "dre-0002", business_id: cafe, title: "Lease agreement", detail: null, status: "answered", practice_name: "Njeri & Co. CPA", due_at: null, response_note: "Sent by email" },
    ],
    approvalThreads: [
      { thread_id: "apt-kla-1", business_id: shop, title: "Leave request: Brian, 3 days", module_type: "hr_leave", record_id: "lv-kla-1", created_at: ago(20),
        tasks: [{ id: "apk-kla-1", title: "Approve Brian's leave", status: "open" }], comments: [] },
      { thread_id: "apt-kla-2", business_id: shop, title: "Shift swap: Brian and Grace, Saturday", module_type: "hr_shift_swap", record_id: "sw-kla-1", created_at: ago(6),
        tasks: [{ id: "apk-kla-2", title: "Confirm the swap", status: "open" }], comments: [{ id: "apc-kla-1", author: owner, body: "Grace opens on Saturday instead.", comment_type: "standard", created_at: ago(5) }] },
      { thread_id: "apt-nbo-1", business_id: cafe, title: "Pay run: November, baristas", module_type: "payroll_run", record_id: "pr-nbo-11", created_at: ago(30),
        tasks: [{ id: "apk-nbo-1", title: "Approve the November pay run", status: "open" }], comments: [] },
    ],
  };
  if (load) addLoad(book, owner, shop, now, load);
  return book;
}

function addLoad(book: CollaborationBook, owner: string, shop: string, now: Date, load: CollaborationLoad): void {
  for (let i = 0; i < load.tasks; i++) {
    book.tasks.push({
      id: `tsk-load-${i}`, business_id: shop, transaction_id: `txn-kla-${String((i % 18) + 1).padStart(3, "0")}`, task_type: "follow_up",
      title: `Follow up item ${i + 1}`, detail: i % 3 === 0 ? "Receipt missing" : null, status: "open", assigned_to: owner, created_by: KLA_ACCOUNTANT,
      resolved_by: null, resolution_note: null, blocks_close: false, sla_due_at: null, created_at: new Date(now.getTime() - (i + 1) * 60_000).toISOString(), resolved_at: null,
    });
  }
  for (let i = 0; i < load.comments; i++) {
    book.comments.push({
      id: `cmt-load-${i}`, business_id: shop, transaction_id: "txn-kla-001", author: i % 2 ? owner : KLA_ACCOUNTANT,
      body: `Note ${i + 1} on the morning takings.`, comment_type: i % 10 === 0 ? "decision" : "standard", created_at: new Date(now.getTime() - (load.comments - i) * 60_000).toISOString(),
    });
  }
}
