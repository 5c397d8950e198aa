// The records the team and collaboration page reads from the server.

export interface CollabUser {
  id: string;
  display_name?: string | null;
  email?: string | null;
  phone_number?: string | null;
}

export interface TaskTransaction {
  title?: string | null;
  currency?: string | null;
  amount_minor?: number | null;
  occurred_at?: string | null;
  review_status?: string | null;
}

export interface Task {
  id: string;
  transaction_id: string;
  task_type: string;
  title: string;
  detail?: string | null;
  status: string;
  assigned_to?: CollabUser | null;
  created_by?: CollabUser | null;
  resolved_by?: CollabUser | null;
  transaction?: TaskTransaction | null;
  sla_due_at?: string | null;
  created_at?: string | null;
}

export interface QueueGroup {
  key: string;
  label: string;
  description: string;
  count: number;
  tasks: Task[];
}

export interface Workload {
  user: CollabUser;
  role: string;
  open_task_count: number;
  blocked_task_count: number;
  stale_task_count: number;
  recently_resolved_count: number;
  capacity_status: string;
}

export interface Comment {
  id: string;
  author?: CollabUser | null;
  body: string;
  comment_type: "standard" | "decision" | string;
  transaction_id?: string | null;
  transaction?: { title?: string | null } | null;
  created_at?: string | null;
}

export interface ResolvedTask {
  id: string;
  title: string;
  resolved_by?: CollabUser | null;
  assigned_to?: CollabUser | null;
  resolution_note?: string | null;
  resolved_at?: string | null;
  transaction_id?: string | null;
}

export interface Workspace {
  summary: {
    open_task_count: number;
    assigned_to_me_count: number;
    needs_owner_approval_count: number;
    blocked_for_close_count: number;
    stale_task_count: number;
    recent_comment_count: number;
  };
  queue_groups: QueueGroup[];
  collaborator_workloads: Workload[];
  recent_comments: Comment[];
  recently_resolved_tasks: ResolvedTask[];
}

export interface Membership {
  user_id: string;
  role: string;
  status: string;
}

export interface PendingInvite {
  id: string;
  email?: string | null;
  phone_number?: string | null;
  role: string;
  created_at?: string | null;
}

export interface Collaborators {
  memberships: Membership[];
  pending_invites: PendingInvite[];
}

export interface Thread {
  tasks: Task[];
  comments: Comment[];
}

export interface TransactionRow {
  id: string;
  occurred_at?: string | null;
  counterparty_name?: string | null;
  note?: string | null;
  category_code?: string | null;
  amount_minor: number;
  currency: string;
}

export interface AccessRequest {
  id: string;
  practice_name: string;
  target_email?: string | null;
  message?: string | null;
  requested_scope: Record<string, string[]>;
  business_id?: string | null;
}

export interface BusinessItem {
  id: string;
  name: string;
}

export interface ManagingPractice {
  practice_client_id: string;
  practice_name: string;
  engagement_type?: string | null;
  modules?: string[] | null;
}

export interface ActivityEntry {
  id: string;
  summary: string;
  actor?: string | null;
  created_at?: string | null;
}

export interface DocumentRequest {
  id: string;
  title: string;
  detail?: string | null;
  status: string;
  practice_name?: string | null;
  due_at?: string | null;
}

export interface ApprovalThreadRow {
  thread_id: string;
  title: string;
  module_type: string;
  record_id: string;
  open_task_count: number;
  comment_count: number;
  created_at?: string | null;
}

export interface ApprovalThreadView {
  tasks: Array<{ id: string; title: string; status: string }>;
  comments: Comment[];
}
