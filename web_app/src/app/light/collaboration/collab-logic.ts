// The page's rules: who a person is called, queue order and filter, task
// lines, team rows and the header figures.
import { formatMoneyMinor, readTime, wordsForCode } from "@web/lib/page-helpers";
import type { CollabUser, Collaborators, Comment, QueueGroup, Task, Workload, Workspace } from "./collab-types";
import { TABS } from "./collab-texts";
import { dateFormat } from "@ui/shared/intl-format";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import { localDayOf } from "@web/lib/page-kit/days";

export function personName(user: CollabUser | null | undefined): string {
  if (!user) return "Unassigned";
  return user.display_name?.trim() || user.email?.trim() || user.phone_number?.trim() || "Teammate";
}

const ROLE_LABELS: Record<string, string> = { owner: "Owner", accountant: "Accountant", reviewer: "Reviewer", auditor: "Auditor" };
export const ROLE_DETAILS: Record<string, string> = {
  accountant: "Reviews and confirms transactions, helps close the books.",
  reviewer: "A second pair of eyes on flagged items and approvals.",
  auditor: "Read-only inspection access with evidence requests.",
};
export const INVITE_ROLES = ["accountant", "reviewer", "auditor"] as const;

export function roleLabel(role: string | null | undefined): string {
  return ROLE_LABELS[role ?? ""] ?? wordsForCode(role);
}

const QUEUES: ReadonlyArray<readonly [string, string, string]> = [
  ["needs_owner_approval", "Needs owner approval", "Questions, overrides, and sign-offs only the owner can clear."],
  ["assigned_to_me", "Waiting on you", "Tasks assigned directly to you to review or answer."],
  ["blocked_for_close", "Blocking month-end close", "Items that must be resolved before the period can be locked."],
  ["unassigned_follow_up", "Unassigned follow-up", "Flagged items waiting for someone to pick up or assign."],
  ["ready_for_accountant", "Ready for accountant", "Handed off for accounting review or classification."],
];

export interface Queue {
  key: string;
  title: string;
  blurb: string;
  tasks: Task[];
}

// The known queues in their order with their own words, then the others as the server names them.
export function orderedQueues(groups: readonly QueueGroup[]): Queue[] {
  const known = QUEUES.flatMap(([key, title, blurb]) => {
    const g = groups.find((x) => x.key === key);
    return g ? [{ key, title, blurb, tasks: g.tasks }] : [];
  });
  const others = groups.filter((g) => !QUEUES.some(([k]) => k === g.key)).map((g) => ({ key: g.key, title: g.label, blurb: g.description, tasks: g.tasks }));
  return [...known, ...others];
}

function taskText(t: Task): string {
  return [t.title, t.detail ?? "", t.transaction?.title ?? "", t.assigned_to ? personName(t.assigned_to) : ""].join("\n").toLowerCase();
}

// The queues to show for the chosen queue (null: all) and the search; a queue
// with no matching task is left out. The search text is lower-cased once per
// task list, not per keystroke.
export function filterQueues(queues: readonly Queue[], chosen: string | null, search: string, texts: (t: Task) => string = taskText): Queue[] {
  const needle = search.trim().toLowerCase();
  return queues
    .filter((q) => chosen === null || q.key === chosen)
    .map((q) => (needle ? { ...q, tasks: q.tasks.filter((t) => texts(t).includes(needle)) } : q))
    .filter((q) => q.tasks.length > 0);
}

// Each task's search text, worked out once for a workspace and only when a
// search first asks: opening a queue of thousands lower-cases nothing.
export function searchTexts(queues: readonly Queue[]): (t: Task) => string {
  let map: Map<Task, string> | null = null;
  return (t) => {
    if (!map) {
      map = new Map();
      for (const q of queues) for (const t of q.tasks) map.set(t, taskText(t));
    }
    return map.get(t) ?? taskText(t);
  };
}

// The queues and their search texts kept per workspace answer, so opening the
// page again on the same kept copy finds them made.
export const keptQueues = perAnswer((ws: Workspace, _: null) => orderedQueues(ws.queue_groups ?? []), () => "");
export const keptSearchTexts = perAnswer((queues: readonly Queue[], _: null) => searchTexts(queues), () => "");

export function openTaskCount(queues: readonly Queue[]): number {
  const ids = new Set<string>();
  for (const q of queues) for (const t of q.tasks) if (t.status !== "resolved") ids.add(t.id);
  return ids.size;
}

export function slaOverdue(t: Task, now: Date): boolean {
  const due = readTime(t.sla_due_at);
  return t.status !== "resolved" && due !== null && due.getTime() < now.getTime();
}

export function taskTypeText(type: string): string {
  return wordsForCode(type);
}

export function amountOf(tx: { currency?: string | null; amount_minor?: number | null } | null | undefined): string {
  return formatMoneyMinor(tx?.amount_minor ?? 0, tx?.currency ?? null);
}

export function taskStatusText(t: Task): string {
  return t.status === "resolved" ? "Resolved" : wordsForCode(t.status || "open");
}

export interface Person {
  id: string;
  name: string;
  role: string;
  user: CollabUser;
}

// Every workload user and everyone named on a task or comment, once per
// workspace answer (a queue of thousands names the same few people).
const workspacePeople = perAnswer((ws: Workspace, _: null): Person[] => {
  const people = new Map<string, Person>();
  const add = (u: CollabUser | null | undefined, role: string) => {
    if (u?.id && !people.has(u.id)) people.set(u.id, { id: u.id, name: personName(u), role, user: u });
  };
  for (const w of ws.collaborator_workloads ?? []) add(w.user, w.role);
  for (const g of ws.queue_groups ?? []) {
    for (const t of g.tasks) {
      add(t.assigned_to, "teammate");
      add(t.created_by, "teammate");
      add(t.resolved_by, "teammate");
    }
  }
  for (const c of ws.recent_comments ?? []) add(c.author, "teammate");
  return [...people.values()];
}, () => "");

// The signed-in user first, then the workspace's people.
export function knownPeople(me: CollabUser & { role: string }, ws: Workspace | null): Person[] {
  const mine: Person[] = me.id ? [{ id: me.id, name: personName(me), role: me.role, user: me }] : [];
  return ws ? [...mine, ...workspacePeople(ws, null).filter((p) => p.id !== me.id)] : mine;
}

export function personButtonText(p: Person): string {
  return `${p.name} (${roleLabel(p.role)})`;
}

export function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  if (words.length === 1) return [...words[0]!].slice(0, 2).join("").toUpperCase();
  return ([...words[0]!][0]! + [...words[words.length - 1]!][0]!).toUpperCase();
}

export interface TeamRow {
  id: string;
  name: string;
  you: boolean;
  role: string;
  email: string | null;
  status: string;
  workload: Workload | null;
}

// Everyone on the business: the workloads, the memberships, and always the signed-in user.
export function teamRows(me: CollabUser & { role: string }, ws: Workspace | null, collaborators: Collaborators | null): TeamRow[] {
  const rows = new Map<string, TeamRow>();
  for (const w of ws?.collaborator_workloads ?? []) {
    rows.set(w.user.id, { id: w.user.id, name: personName(w.user), you: w.user.id === me.id, role: w.role, email: w.user.email ?? null, status: "active", workload: w });
  }
  for (const m of collaborators?.memberships ?? []) {
    const row = rows.get(m.user_id);
    if (row) rows.set(m.user_id, { ...row, role: m.role || row.role, status: m.status });
    else rows.set(m.user_id, { id: m.user_id, name: m.user_id === me.id ? personName(me) : "Teammate", you: m.user_id === me.id, role: m.role, email: null, status: m.status, workload: null });
  }
  if (!rows.has(me.id)) rows.set(me.id, { id: me.id, name: personName(me), you: true, role: me.role, email: me.email ?? null, status: "active", workload: null });
  return [...rows.values()];
}

export function isPending(status: string): boolean {
  return status !== "active" && status !== "accepted";
}

export function inviteAddress(i: { email?: string | null; phone_number?: string | null }): string {
  return i.email || i.phone_number || "";
}

export interface TabDef {
  key: TabKey;
  label: string;
}
export const TAB_KEYS = ["todo", "approvals", "external", "documents", "team", "accountants", "activity"] as const;
export type TabKey = (typeof TAB_KEYS)[number];

export function tabLabels(openCount: number | null, teamCount: number): TabDef[] {
  return [
    { key: "todo", label: openCount ? `${TABS.todo} · ${openCount}` : TABS.todo },
    { key: "approvals", label: TABS.approvals },
    { key: "external", label: TABS.external },
    { key: "documents", label: TABS.documents },
    { key: "team", label: `${TABS.team} · ${teamCount}` },
    { key: "accountants", label: TABS.accountants },
    { key: "activity", label: TABS.activity },
  ];
}

export const initialTab = (pathname: string): TabKey => (/\/documents\/?$/.test(pathname) ? "documents" : "todo");

export function isTabKey(v: string | null): v is TabKey {
  return v !== null && (TAB_KEYS as readonly string[]).includes(v);
}

// A comment or answer long enough to post: the thread dialog asks for two characters.
export const MIN_THREAD_COMMENT = 2;
export const MIN_TASK_TITLE = 3;
export const canPost = (text: string, min = 1) => text.trim().length >= min;

export function commentBody(text: string, decision: boolean) {
  return { body: text.trim(), comment_type: decision ? "decision" : "standard" };
}

export function newTaskBody(type: string, title: string, detail: string, assignee: string | null) {
  return { task_type: type, title: title.trim(), detail: detail.trim() || null, assigned_to_user_id: assignee };
}

export function resolveBody(note: string): { resolution_note?: string } {
  const n = note.trim();
  return n ? { resolution_note: n } : {};
}

export function commentMark(c: Comment): boolean {
  return c.comment_type === "decision";
}

export function transactionLabel(t: { occurred_at?: string | null; counterparty_name?: string | null; note?: string | null; category_code?: string | null; amount_minor: number; currency: string }): string {
  const date = localDayOf(t.occurred_at);
  const who = t.counterparty_name || t.note || wordsForCode(t.category_code);
  return [date, who, formatMoneyMinor(t.amount_minor, t.currency)].filter(Boolean).join(" · ");
}

export function dayText(time: string | null | undefined): string {
  const d = readTime(time);
  return d ? dateFormat("en-US", { month: "short", day: "numeric", year: "numeric" }).format(d) : "";
}

export function inviteBody(by: "email" | "phone", address: string, role: string) {
  return by === "email" ? { email: address.trim(), role } : { phone_number: address.trim(), role };
}

// Where each kind of approval thread lives, and whether its tasks are resolved here.
const APPROVAL_BASES: Record<string, string> = {
  hr_leave: "/hr/leave-requests",
  hr_shift_swap: "/hr/shift-swaps",
  hr_attendance: "/hr/attendance-corrections",
  payroll_run: "/payroll/runs",
};
export function approvalBase(moduleType: string, recordId: string): string | null {
  const root = APPROVAL_BASES[moduleType];
  return root ? `${root}/${encodeURIComponent(recordId)}/thread` : null;
}
export function approvalResolvable(moduleType: string): boolean {
  return moduleType === "hr_leave" || moduleType === "payroll_run";
}
