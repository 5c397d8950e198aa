// Working the books together: the workspace's queues and figures, each
// transaction's tasks and comments, the team and its invitations (the team
// page and the collaboration settings share these routes).
import { ApiFail, bodyObject, invalid, isObject, ok, textField, type Context, type Route } from "../http.js";
import type { CollabComment, CollabTask, CollaborationBook, TeamInvite, Teammate } from "../seed-collaboration.js";
import { businessTransactions } from "../state/money-register.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import { collabBook, requireOwner } from "../state/collab-settings.js";
import { activeBusiness, signedIn } from "./common.js";

const HOUR = 3_600_000;
const TASK_TYPES = ["follow_up", "evidence_request", "owner_review", "accountant_review"];
const INVITE_ROLES = ["accountant", "reviewer", "auditor"];

const book = (ctx: Context): CollaborationBook => ctx.state.collaboration;

function person(state: DemoState, id: string | null): Teammate | null {
  if (!id) return null;
  const user = state.users.find((u) => u.id === id);
  if (user) return { id: user.id, display_name: user.display_name, email: user.email, phone_number: user.phone_number };
  return state.collaboration.teammates.find((t) => t.id === id) ?? null;
}

function words(code: string): string {
  return code.replace(/_/g, " ").replace(/(^| )(\S)/g, (_, gap: string, c: string) => gap + c.toUpperCase());
}

function transactionFacts(state: DemoState, business: Business, id: string) {
  const t = businessTransactions(state, business).find((x) => x.id === id);
  if (!t) return null;
  return { title: t.counterparty_name || t.note || words(t.category_code), currency: t.currency, amount_minor: t.amount_minor, occurred_at: t.occurred_at, review_status: t.review_status };
}

// Transaction facts looked up once per answer, not once per task.
function factsCache(state: DemoState, business: Business) {
  const all = new Map(businessTransactions(state, business).map((t) => [t.id, t]));
  return (id: string) => {
    const t = all.get(id);
    return t ? { title: t.counterparty_name || t.note || words(t.category_code), currency: t.currency, amount_minor: t.amount_minor, occurred_at: t.occurred_at, review_status: t.review_status } : null;
  };
}

function taskRecord(state: DemoState, t: CollabTask, facts: (id: string) => unknown) {
  return {
    id: t.id, transaction_id: t.transaction_id, task_type: t.task_type, title: t.title, detail: t.detail, status: t.status,
    assigned_to: person(state, t.assigned_to), created_by: person(state, t.created_by), resolved_by: person(state, t.resolved_by),
    transaction: facts(t.transaction_id), sla_due_at: t.sla_due_at, created_at: t.created_at, resolution_note: t.resolution_note, resolved_at: t.resolved_at,
  };
}

function commentRecord(state: DemoState, c: CollabComment, facts: (id: string) => { title: string } | null) {
  const tx = facts(c.transaction_id);
  return { id: c.id, author: person(state, c.author), body: c.body, comment_type: c.comment_type, transaction_id: c.transaction_id, transaction: tx ? { title: tx.title } : null, created_at: c.created_at };
}

const QUEUES: Array<[key: string, label: string, description: string]> = [
  ["needs_owner_approval", "Needs owner approval", "Questions, overrides, and sign-offs only the owner can clear."],
  ["assigned_to_me", "Waiting on you", "Tasks assigned directly to you to review or answer."],
  ["blocked_for_close", "Blocking month-end close", "Items that must be resolved before the period can be locked."],
  ["unassigned_follow_up", "Unassigned follow-up", "Flagged items waiting for someone to pick up or assign."],
  ["ready_for_accountant", "Ready for accountant", "Handed off for accounting review or classification."],
  ["with_teammates", "With teammates", "Open tasks someone else on the team is working on."],
];

// Each open task sits in the first queue it belongs to.
function queueOf(t: CollabTask, me: string): string {
  if (t.task_type === "owner_review") return "needs_owner_approval";
  if (t.blocks_close) return "blocked_for_close";
  if (t.assigned_to === me) return "assigned_to_me";
  if (t.task_type === "accountant_review") return "ready_for_accountant";
  if (t.assigned_to === null) return "unassigned_follow_up";
  return "with_teammates";
}

function workspace(ctx: Context) {
  const me = signedIn(ctx);
  const business = activeBusiness(ctx);
  const now = ctx.state.now().getTime();
  const facts = factsCache(ctx.state, business);
  const tasks = book(ctx).tasks.filter((t) => t.business_id === business.id);
  const open = tasks.filter((t) => t.status !== "resolved");
  const stale = (t: CollabTask) => now - Date.parse(t.created_at) > 48 * HOUR;
  const comments = book(ctx).comments.filter((c) => c.business_id === business.id);
  const recent = (at: string | null) => at !== null && now - Date.parse(at) <= 7 * 24 * HOUR;
  const groups = QUEUES.map(([key, label, description]) => {
    const list = open.filter((t) => queueOf(t, me.id) === key).map((t) => taskRecord(ctx.state, t, facts));
    return { key, label, description, count: list.length, tasks: list };
  });
  const members = book(ctx).memberships.filter((m) => m.business_id === business.id && m.status === "active");
  return ok({
    summary: {
      open_task_count: open.length,
      assigned_to_me_count: open.filter((t) => t.assigned_to === me.id).length,
      needs_owner_approval_count: open.filter((t) => t.task_type === "owner_review").length,
      blocked_for_close_count: open.filter((t) => t.blocks_close).length,
      stale_task_count: open.filter(stale).length,
      recent_comment_count: comments.filter((c) => recent(c.created_at)).length,
    },
    queue_groups: groups,
    collaborator_workloads: members.map((m) => {
      const mine = open.filter((t) => t.assigned_to === m.user_id);
      return {
        user: person(ctx.state, m.user_id),
        role: m.role,
        open_task_count: mine.length,
        blocked_task_count: mine.filter((t) => t.blocks_close).length,
        stale_task_count: mine.filter(stale).length,
        recently_resolved_count: tasks.filter((t) => t.resolved_by === m.user_id && recent(t.resolved_at)).length,
        capacity_status: mine.length > 5 ? "overloaded" : mine.length > 2 ? "busy" : "available",
      };
    }),
    recent_comments: [...comments].sort((a, b) => b.created_at.localeCompare(a.created_at)).slice(0, 20).map((c) => commentRecord(ctx.state, c, facts)),
    recently_resolved_tasks: tasks
      .filter((t) => t.status === "resolved")
      .sort((a, b) => (b.resolved_at ?? "").localeCompare(a.resolved_at ?? ""))
      .slice(0, 10)
      .map((t) => ({ id: t.id, title: t.title, resolved_by: person(ctx.state, t.resolved_by), assigned_to: person(ctx.state, t.assigned_to), resolution_note: t.resolution_note, resolved_at: t.resolved_at, transaction_id: t.transaction_id })),
  });
}

function transactionOf(ctx: Context) {
  const business = activeBusiness(ctx);
  const id = ctx.params.tid ?? "";
  if (!transactionFacts(ctx.state, business, id)) throw new ApiFail(404, "Transaction not found.");
  return { business, id };
}

function thread(ctx: Context) {
  const { business, id } = transactionOf(ctx);
  const facts = factsCache(ctx.state, business);
  return ok({
    tasks: book(ctx).tasks.filter((t) => t.business_id === business.id && t.transaction_id === id).map((t) => taskRecord(ctx.state, t, facts)),
    comments: book(ctx).comments.filter((c) => c.business_id === business.id && c.transaction_id === id).map((c) => commentRecord(ctx.state, c, facts)),
  });
}

function memberOf(ctx: Context, business: Business, userId: unknown): string | null {
  if (userId === null || userId === undefined) return null;
  if (typeof userId !== "string") throw invalid([["body", "assigned_to_user_id"], "Input should be a valid string"]);
  const known = book(ctx).memberships.some((m) => m.business_id === business.id && m.user_id === userId);
  if (!known) throw new ApiFail(422, "That person is not on this business's team.");
  return userId;
}

function addComment(ctx: Context) {
  const me = signedIn(ctx);
  const { business, id } = transactionOf(ctx);
  const body = bodyObject(ctx);
  const text = (textField(body, "body") ?? "").trim();
  if (text.length < 1) throw new ApiFail(422, "Write a comment first.");
  const type = body.comment_type ?? "standard";
  if (type !== "standard" && type !== "decision") throw invalid([["body", "comment_type"], "Input should be 'standard' or 'decision'"]);
  const c: CollabComment = { id: nextId(ctx.state, "cmt"), business_id: business.id, transaction_id: id, author: me.id, body: text, comment_type: type, created_at: nowText(ctx.state) };
  book(ctx).comments.push(c);
  return ok(commentRecord(ctx.state, c, factsCache(ctx.state, business)), 201);
}

function addTask(ctx: Context) {
  const me = signedIn(ctx);
  const { business, id } = transactionOf(ctx);
  const body = bodyObject(ctx);
  const type = textField(body, "task_type") ?? "";
  if (!TASK_TYPES.includes(type)) throw invalid([["body", "task_type"], `Input should be ${TASK_TYPES.map((t) => `'${t}'`).join(", ")}`]);
  const title = (textField(body, "title") ?? "").trim();
  if (title.length < 3) throw new ApiFail(422, "Enter a short task title (at least 3 characters).");
  const detail = (textField(body, "detail", { optional: true }) ?? "").trim() || null;
  const t: CollabTask = {
    id: nextId(ctx.state, "tsk"), business_id: business.id, transaction_id: id, task_type: type as CollabTask["task_type"], title, detail, status: "open",
    assigned_to: memberOf(ctx, business, body.assigned_to_user_id), created_by: me.id, resolved_by: null, resolution_note: null, blocks_close: false,
    sla_due_at: new Date(ctx.state.now().getTime() + 48 * HOUR).toISOString(), created_at: nowText(ctx.state), resolved_at: null,
  };
  book(ctx).tasks.push(t);
  return ok(taskRecord(ctx.state, t, factsCache(ctx.state, business)), 201);
}

function taskOf(ctx: Context) {
  const { business, id } = transactionOf(ctx);
  const t = book(ctx).tasks.find((x) => x.business_id === business.id && x.transaction_id === id && x.id === ctx.params.task);
  if (!t) throw new ApiFail(404, "Task not found.");
  return { business, t };
}

function resolve(ctx: Context) {
  const me = signedIn(ctx);
  const { business, t } = taskOf(ctx);
  const body = isObject(ctx.json) ? ctx.json : {};
  if (t.status === "resolved") throw new ApiFail(409, "That task is already resolved.");
  const note = textField(body, "resolution_note", { optional: true });
  t.status = "resolved";
  t.resolved_by = me.id;
  t.resolution_note = note?.trim() || null;
  t.resolved_at = nowText(ctx.state);
  return ok(taskRecord(ctx.state, t, factsCache(ctx.state, business)));
}

function reassign(ctx: Context) {
  const { business, t } = taskOf(ctx);
  const body = bodyObject(ctx);
  if (!("assigned_to_user_id" in body)) throw invalid([["body", "assigned_to_user_id"], "Field required"]);
  if (t.status === "resolved") throw new ApiFail(409, "That task is already resolved.");
  t.assigned_to = memberOf(ctx, business, body.assigned_to_user_id);
  return ok(taskRecord(ctx.state, t, factsCache(ctx.state, business)));
}

function summary(ctx: Context) {
  const { business, id } = transactionOf(ctx);
  const tasks = book(ctx).tasks.filter((t) => t.business_id === business.id && t.transaction_id === id);
  const comments = book(ctx).comments.filter((c) => c.business_id === business.id && c.transaction_id === id);
  const open = tasks.filter((t) => t.status !== "resolved");
  const decisions = comments.filter((c) => c.comment_type === "decision").length;
  return ok({
    summary: `${open.length} open task(s) and ${comments.length} comment(s), ${decisions} of them decision notes.`,
    suggested_actions: open.map((t) => `Clear "${t.title}"`),
  });
}

// The people working in the owner's books (the owner is not listed), the
// invitations and how each role is told of events: what the team page and the
// collaboration settings read.
function collaborators(ctx: Context) {
  const business = activeBusiness(ctx);
  const invites = book(ctx).invites.filter((i) => i.business_id === business.id);
  return ok({
    memberships: book(ctx)
      .memberships.filter((m) => m.business_id === business.id && m.role !== "owner")
      .map(({ id, user_id, role, status, accepted_at, invited_at }) => ({ id, user_id, role, status, accepted_at, invited_at })),
    pending_invites: invites.filter((i) => i.status === "pending").map(({ id, email, phone_number, role, created_at }) => ({ id, email, phone_number, role, created_at })),
    invite_history: [...invites].sort((a, b) => b.created_at.localeCompare(a.created_at)).map(inviteRecord),
    notification_preferences: collabBook(ctx).preferences,
  });
}

const inviteRecord = ({ id, email, phone_number, role, status, created_at }: TeamInvite) => ({ id, email, phone_number, role, status, created_at });

function invite(ctx: Context) {
  const business = activeBusiness(ctx);
  requireOwner(ctx, business.id);
  const body = bodyObject(ctx);
  const email = (textField(body, "email", { optional: true }) ?? "").trim().toLowerCase();
  const phone = (textField(body, "phone_number", { optional: true }) ?? "").trim();
  if (!email && !phone) throw invalid([["body", "email"], "Enter their email address."]);
  if (email && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) throw invalid([["body", "email"], "Enter a valid email address."]);
  const role = textField(body, "role", { optional: true }) ?? "";
  if (!INVITE_ROLES.includes(role)) throw invalid([["body", "role"], "Choose the accountant, reviewer or auditor role."]);
  const same = book(ctx).invites.some((i) => i.business_id === business.id && i.status === "pending" && (email ? i.email === email : i.phone_number === phone));
  if (same) throw new ApiFail(409, "There is already a pending invitation for that address.");
  const rec: TeamInvite = { id: nextId(ctx.state, "inv-team"), business_id: business.id, email: email || null, phone_number: email ? null : phone, role, status: "pending", created_at: nowText(ctx.state), sent_count: 1 };
  book(ctx).invites.push(rec);
  return ok(inviteRecord(rec), 201);
}

function inviteAction(ctx: Context) {
  const business = activeBusiness(ctx);
  requireOwner(ctx, business.id);
  const action = ctx.params.action;
  if (action !== "resend" && action !== "revoke") throw new ApiFail(404, "Invitation action not found.");
  const rec = book(ctx).invites.find((i) => i.business_id === business.id && i.id === ctx.params.id && i.status === "pending");
  if (!rec) throw new ApiFail(404, "Invitation not found.");
  if (action === "resend") {
    rec.sent_count += 1;
    rec.created_at = nowText(ctx.state);
  } else rec.status = "revoked";
  return ok(inviteRecord(rec));
}

export const collaborationRoutes: Route[] = [
  { method: "GET", pattern: "/collaborators/workspace", handler: workspace },
  { method: "GET", pattern: "/collaborators", handler: collaborators },
  { method: "POST", pattern: "/collaborators/invite", handler: invite },
  { method: "POST", pattern: "/collaborators/invites/:id/:action", handler: inviteAction },
  { method: "POST", pattern: "/collaborators/threads/:tid/ai-summary", handler: summary },
  { method: "GET", pattern: "/transactions/:tid/collaboration", handler: thread },
  { method: "POST", pattern: "/transactions/:tid/comments", handler: addComment },
  { method: "POST", pattern: "/transactions/:tid/tasks", handler: addTask },
  { method: "POST", pattern: "/transactions/:tid/tasks/:task/resolve", handler: resolve },
  { method: "PATCH", pattern: "/transactions/:tid/tasks/:task/assignment", handler: reassign },
];
