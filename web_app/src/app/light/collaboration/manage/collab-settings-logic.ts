// The collaboration settings page's rules and texts: member and invitation
// lines, the notification matrix and its one-flag change, the turnaround
// targets, the routing rule's sentence and form, and the invite checks.
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { relativeTimeText, shortDateTime, wordsForCode } from "@web/lib/page-helpers";
import { roleLabel } from "../collab-logic";
import { INVITE as PAGE_INVITE } from "../collab-texts";
import type { Analytics, Invite, Membership, NotificationPreference, RoutingRule, RuleDraft, SlaPolicy } from "./collab-types";

export const PAGE = {
  title: "Collaboration settings",
  subtitle: "Team roles, notification rules, SLA targets, and automatic task routing.",
  back: "Back to Team",
  backHref: "/light/collaboration",
  invite: "Invite teammate",
  loadWhat: "collaboration settings",
  dismiss: "Dismiss",
  loading: "Loading…",
} as const;

// A refused write shows the page's own text for it; offline, the connection text.
export const failureText = (error: string, own: string) => (error === NEEDS_CONNECTION ? error : own);

export type TabKey = "team" | "notifications" | "sla" | "routing";
export const tabLabel = (key: TabKey, memberships: number): string =>
  ({ team: `Team & Roles (${memberships})`, notifications: "Notification Rules", sla: "SLA & Turnaround", routing: "Auto-Routing & Analytics" })[key];
export const TAB_KEYS: readonly TabKey[] = ["team", "notifications", "sla", "routing"];

// ---- Team & Roles ----------------------------------------------------------

export const TEAM = {
  members: "Active Memberships",
  membersCount: (n: number) => `People with access to this business (${n})`,
  plusInvite: "+ Invite teammate",
  noMembers: "No active memberships found",
  noMembersDetail: "Invite an accountant, reviewer, or auditor to collaborate on your books.",
  pending: "Pending Invitations",
  pendingCount: (n: number) => `Awaiting acceptance (${n})`,
  noPending: "No pending invitations right now.",
  resend: "Resend",
  revoke: "Revoke",
  revokeTitle: (address: string) => `Revoke invitation for ${address}?`,
  revokeDetail: "They will no longer be able to accept this invitation.",
  revokeConfirm: "Revoke invite",
  resent: (address: string) => `Resent invitation to ${address}.`,
  revoked: (address: string) => `Revoked invitation for ${address}.`,
  inviteFailed: (action: "resend" | "revoke") => `Could not ${action} invitation.`,
  matrix: "Access Matrix",
  matrixDetail: "What each role can do in your books",
  capability: "Capability",
  audit: "Audit Log",
  auditCount: (n: number) => `Invitation history (${n})`,
} as const;

export const AUDIT_ROWS = 15;

export const memberName = (userId: string) => `User ${userId.slice(0, 8)}`;

export function memberLine(m: Membership, now: Date = new Date()): string {
  if (m.accepted_at) return `Active member · Joined ${relativeTimeText(m.accepted_at, now)}`;
  if (m.invited_at) return `Active member · Invited ${relativeTimeText(m.invited_at, now)}`;
  return "Active member";
}

export const inviteAddress = (i: Pick<Invite, "email" | "phone_number">): string => i.email || i.phone_number || "Invitee";

export const pendingLine = (i: Invite, now: Date = new Date()) => `Role: ${i.role} · Sent ${relativeTimeText(i.created_at, now)}`;

export const historyLine = (i: Invite) => [inviteAddress(i), i.role, shortDateTime(i.created_at)].join(" · ");

export const statusWords = (status: string) => wordsForCode(status);

export const ACCESS_ROLES = ["owner", "accountant", "reviewer", "auditor"] as const;
export const ACCESS_MATRIX: ReadonlyArray<readonly [string, readonly [boolean, boolean, boolean, boolean]]> = [
  ["Read books, reports & transaction trail", [true, true, true, true]],
  ["Comment on entries & flag tasks", [true, true, true, false]],
  ["Resolve review & evidence tasks", [true, true, true, false]],
  ["Record, edit or reverse transactions", [true, false, false, false]],
  ["Configure SLA, routing & AI controls", [true, false, false, false]],
  ["Invite teammates & manage access", [true, false, false, false]],
];
export const accessMark = (yes: boolean) => (yes ? "✓" : "—");

// ---- Notification Rules ----------------------------------------------------

export const NOTIFY = {
  title: "Role Notification Matrix",
  subtitle: "Which events alert each collaborator role",
  help: "Toggle any rule below to update notifications immediately across your team.",
  event: "Event",
  saving: "Saving…",
  saved: "Saved notification preferences.",
  failed: "Could not save notification preferences.",
} as const;

export const NOTIFY_EVENTS = [
  { key: "task_assigned", label: "Task assigned", detail: "Alert when a new review, approval, or evidence request lands with this role." },
  { key: "task_reassigned", label: "Task reassigned", detail: "Notify when an open task is moved between teammates." },
  { key: "task_resolved", label: "Task resolved", detail: "Confirm when a flagged item or approval request is closed." },
  { key: "comment_added", label: "Comment or decision added", detail: "Surface new notes or formal decisions posted on a transaction thread." },
  { key: "invite_accepted", label: "Invite accepted", detail: "Tell the team when a pending invitation becomes active access." },
  { key: "weekly_summary", label: "Weekly summary", detail: "Send weekly money-in, money-out, and net position highlights." },
] as const;
export const NOTIFY_ROLES = [
  { key: "accountant", label: "Accountant" },
  { key: "reviewer", label: "Reviewer" },
  { key: "auditor", label: "Auditor" },
] as const;

// A flag the role's record lacks (or a role with no record) reads as on.
export function flagOn(prefs: readonly NotificationPreference[], role: string, event: string): boolean {
  return prefs.find((p) => p.role === role)?.[event] !== false;
}

// Every record, with the one flag flipped (a role without a record gains one).
export function withFlagFlipped(prefs: readonly NotificationPreference[], role: string, event: string): NotificationPreference[] {
  const next = !flagOn(prefs, role, event);
  const out = prefs.map((p) => (p.role === role ? { ...p, [event]: next } : { ...p }));
  if (!prefs.some((p) => p.role === role)) out.push({ role, [event]: next });
  return out;
}

// ---- SLA & Turnaround ------------------------------------------------------

export const SLA = {
  title: "Turnaround Targets (SLA)",
  subtitle: "Expected response time for flagged tasks",
  help: "Tasks open longer than these targets are highlighted as overdue on the collaboration board.",
  save: "Save SLA policy",
  saving: "Saving SLA policy…",
  saved: "Updated SLA turnaround policy.",
  failed: "Could not save SLA policy.",
} as const;
export const SLA_MIN = 1;
export const SLA_MAX = 60;
export const SLA_DEFAULTS: SlaPolicy = { owner_approval_days: 2, accountant_review_days: 3, evidence_request_days: 5, follow_up_days: 3 };
export const SLA_FIELDS: ReadonlyArray<{ key: keyof SlaPolicy; label: string; help: string }> = [
  { key: "owner_approval_days", label: "Owner approval turnaround (days)", help: "Target days for the business owner to approve a flagged entry." },
  { key: "accountant_review_days", label: "Accountant review turnaround (days)", help: "Target days for your accountant to review a categorized item." },
  { key: "evidence_request_days", label: "Evidence & receipt requests (days)", help: "Target days to attach a missing receipt, invoice, or EFRIS document." },
  { key: "follow_up_days", label: "General follow-up (days)", help: "Target days for general bookkeeping follow-up tasks." },
];

// What a typed target becomes: not a number, or below 1, is 1; a part day is
// dropped. Above 60 is left for the field's bounds to refuse.
export function slaDays(typed: string): number {
  const n = Math.trunc(Number(typed.trim()));
  return typed.trim() === "" || !Number.isFinite(n) || n < SLA_MIN ? SLA_MIN : n;
}

export const slaInBounds = (sla: SlaPolicy) => SLA_FIELDS.every((f) => sla[f.key] >= SLA_MIN && sla[f.key] <= SLA_MAX);

// ---- Auto-Routing & Analytics -----------------------------------------------

export const ROUTING = {
  tasks: "Tasks (30 days)",
  tasksNote: "Resolved in the last 30 days",
  open: "Open Now",
  avg: "Avg Turnaround",
  avgNote: "Average time to resolve",
  notes: "Thread Notes (30d)",
  notesNote: "Comments & decisions recorded",
  title: "Automatic Task Routing",
  count: (n: number) => `Route new tasks automatically (${n})`,
  help: "Automatically assign new tasks or comments to a specific role or teammate based on task type.",
  none: "No automatic routing rules configured yet. Add one below.",
  remove: "Remove",
  removeTitle: (name: string) => `Remove rule "${name}"?`,
  removeDetail: "Future tasks will no longer be routed by this rule.",
  removeConfirm: "Remove rule",
  removed: "Removed auto-routing rule.",
  removeFailed: "Could not delete rule.",
  add: "+ Add Auto-Routing Rule",
  name: "Rule name",
  namePlaceholder: "e.g. Route VAT receipts to Accountant",
  when: "When",
  field: "Condition field",
  value: "Condition value",
  action: "Action",
  target: "Target",
  pickTeammate: "Select teammate…",
  submit: "Add routing rule",
  adding: "Adding rule…",
  incomplete: "Complete the rule name, condition, and target assignee.",
  added: "Added auto-routing rule.",
  addFailed: "Could not add auto-routing rule.",
} as const;

export interface Figure {
  label: string;
  value: string;
  note: string;
}

export function analyticsFigures(a: Analytics | null): Figure[] {
  const v = (n: number | undefined) => (a ? String(n ?? 0) : "—");
  const hours = a?.avg_resolution_hours;
  return [
    { label: ROUTING.tasks, value: a ? `${a.resolved_tasks_30d} / ${a.total_tasks_30d}` : "—", note: ROUTING.tasksNote },
    { label: ROUTING.open, value: v(a?.open_tasks), note: `${a?.sla_breached_open ?? 0} past SLA target` },
    { label: ROUTING.avg, value: typeof hours === "number" ? `${Math.round(hours)}h` : "—", note: ROUTING.avgNote },
    { label: ROUTING.notes, value: v(a?.comment_count_30d), note: ROUTING.notesNote },
  ];
}

export const TRIGGERS = [
  { key: "task_created", label: "Task is created" },
  { key: "comment_added", label: "Comment is added" },
] as const;
export const CONDITION_FIELDS = [
  { key: "task_type", label: "Task type equals" },
  { key: "transaction_type", label: "Transaction direction equals" },
] as const;
export const CONDITION_VALUES: Record<string, readonly string[]> = {
  task_type: ["accountant_review", "evidence_request", "owner_review", "follow_up"],
  transaction_type: ["expense", "income"],
};
export const ACTIONS = [
  { key: "assign_role", label: "Assign to role" },
  { key: "assign_user", label: "Assign to teammate" },
] as const;
export const ROUTE_ROLES = [
  { key: "accountant", label: "Accountant" },
  { key: "reviewer", label: "Reviewer" },
  { key: "owner", label: "Owner" },
] as const;

export const NEW_RULE: RuleDraft = { name: "", trigger_type: "task_created", condition_field: "task_type", condition_value: "accountant_review", action_type: "assign_role", action_value: "accountant" };

// A change of one field of the form; a new field or action starts its value again.
export function changeDraft(d: RuleDraft, key: keyof RuleDraft, value: string): RuleDraft {
  const next = { ...d, [key]: value };
  if (key === "condition_field") next.condition_value = CONDITION_VALUES[value]?.[0] ?? "";
  if (key === "action_type") next.action_value = value === "assign_role" ? "accountant" : "";
  return next;
}

export const ruleComplete = (d: RuleDraft) => d.name.trim() !== "" && d.condition_value !== "" && d.action_value !== "";

export const ruleBody = (d: RuleDraft) => ({ ...d, name: d.name.trim(), is_active: true as const });

const words = (key: string) => key.replace(/_/g, " ");

export function ruleSentence(r: RoutingRule): string {
  const target = r.action_type === "assign_user" ? memberName(r.action_value) : words(r.action_value);
  return `When ${words(r.trigger_type)} where ${words(r.condition_field)} = ${words(r.condition_value)} → ${words(r.action_type)}: ${target}`;
}

// ---- Invite dialog -----------------------------------------------------------

export const INVITE = {
  eyebrow: "Team Access",
  title: "Invite a teammate",
  byEmail: "By Email",
  byPhone: "By Phone",
  email: "Email address",
  phone: "Phone number",
  role: "Role",
  noEmail: "Enter their email address.",
  noPhone: "Enter their phone number.",
  send: "Send invitation",
  sending: "Sending…",
  cancel: "Cancel",
  // one wording for an invitation on both collaboration pages
  sent: (address: string, role: string) => PAGE_INVITE.sent(address, roleLabel(role)),
  failed: "Could not send invitation.",
} as const;
export const INVITE_ROLES = [
  { key: "accountant", label: "Accountant — Review, comment & resolve tasks" },
  { key: "reviewer", label: "Reviewer — Flag items & add notes" },
  { key: "auditor", label: "Auditor — Read-only access to books & trails" },
] as const;

export type InviteBy = "email" | "phone";

// The body to send, or the check's text.
export function inviteBody(by: InviteBy, address: string, role: string): { body: { email: string; role: string } | { phone_number: string; role: string } } | { error: string } {
  const a = address.trim();
  if (!a) return { error: by === "email" ? INVITE.noEmail : INVITE.noPhone };
  return { body: by === "email" ? { email: a, role } : { phone_number: a, role } };
}
