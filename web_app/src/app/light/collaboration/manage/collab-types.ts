// What the server keeps about the people in the books and how their work is
// routed, as the collaboration settings page reads it.

export interface Membership {
  id: string;
  user_id: string;
  role: string;
  status: string;
  accepted_at: string | null;
  invited_at: string | null;
}

export interface Invite {
  id: string;
  email: string | null;
  phone_number: string | null;
  role: string;
  status?: string;
  created_at: string;
}

// One record per role: the role and one flag per event key.
export type NotificationPreference = { role: string } & { [event: string]: boolean | string | undefined };

export interface Collaborators {
  memberships: Membership[];
  pending_invites: Invite[];
  invite_history: Invite[];
  notification_preferences: NotificationPreference[];
}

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

export interface RuleDraft {
  name: string;
  trigger_type: string;
  condition_field: string;
  condition_value: string;
  action_type: string;
  action_value: string;
}

export interface Analytics {
  resolved_tasks_30d: number;
  total_tasks_30d: number;
  open_tasks: number;
  sla_breached_open: number;
  avg_resolution_hours: number | null;
  comment_count_30d: number;
}
