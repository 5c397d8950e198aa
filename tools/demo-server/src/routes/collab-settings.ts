// Collaboration settings: which events tell which role, the turnaround
// targets and the routing rules. The analytics are worked out from the
// business's tasks and comments (the collaboration book, shared with the team
// page) against its targets. Only the owner changes any of it.
import { ApiFail, bodyObject, invalid, isObject, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { COLLAB_DAY_MS, COLLAB_ROLES, NOTIFY_EVENTS, TASK_TYPES, type CollabBook, type NotificationPreference, type SlaPolicy } from "../seed-collab-settings.js";
import type { CollabTask, CollaborationBook } from "../seed-collaboration.js";
import { nextId, type DemoState } from "../state.js";
import { collabBook, requireOwner } from "../state/collab-settings.js";

export const RULE_INCOMPLETE = "Complete the rule name, condition, and target assignee.";
// The demo's refusal of a notification rule change: somebody must hear when a
// task lands. In the seeded shop the auditor is not told, so switching off
// "Task assigned" for the accountant and then the reviewer is refused (422).
export const NOBODY_TOLD = "At least one role must be told when a task is assigned.";
const SLA_FIELDS = ["owner_approval_days", "accountant_review_days", "evidence_request_days", "follow_up_days"] as const;
const SLA_OF_TASK: Record<CollabTask["task_type"], keyof SlaPolicy> = {
  owner_review: "owner_approval_days",
  accountant_review: "accountant_review_days",
  evidence_request: "evidence_request_days",
  follow_up: "follow_up_days",
};
const CONDITION_VALUES: Record<string, readonly string[]> = { task_type: TASK_TYPES, transaction_type: ["expense", "income"] };
const ROUTE_ROLES = ["accountant", "reviewer", "owner"];

function ownersBook(ctx: Context): CollabBook {
  const book = collabBook(ctx);
  requireOwner(ctx, book.business_id);
  return book;
}

function analytics(book: CollabBook, team: CollaborationBook, now: Date) {
  const since = now.getTime() - 30 * COLLAB_DAY_MS;
  const tasks = team.tasks.filter((t) => t.business_id === book.business_id);
  const recent = tasks.filter((t) => Date.parse(t.created_at) >= since);
  const resolved = recent.filter((t) => t.resolved_at !== null);
  const open = tasks.filter((t) => t.resolved_at === null);
  const breached = open.filter((t) => now.getTime() - Date.parse(t.created_at) > book.sla[SLA_OF_TASK[t.task_type]] * COLLAB_DAY_MS);
  const hours = resolved.map((t) => (Date.parse(t.resolved_at as string) - Date.parse(t.created_at)) / 3_600_000);
  return {
    resolved_tasks_30d: resolved.length,
    total_tasks_30d: recent.length,
    open_tasks: open.length,
    sla_breached_open: breached.length,
    avg_resolution_hours: hours.length ? hours.reduce((a, b) => a + b, 0) / hours.length : null,
    comment_count_30d: team.comments.filter((c) => c.business_id === book.business_id && Date.parse(c.created_at) >= since).length,
  };
}

// The whole list of role records, each flag a true/false.
function readPreferences(body: Record<string, unknown>): NotificationPreference[] {
  const list = body.preferences;
  if (!Array.isArray(list)) throw invalid([["body", "preferences"], "Send the notification preferences of every role."]);
  const seen = new Set<string>();
  return list.map((raw, i) => {
    if (!isObject(raw) || typeof raw.role !== "string" || !(COLLAB_ROLES as readonly string[]).includes(raw.role) || seen.has(raw.role)) {
      throw invalid([["body", "preferences", i, "role"], "Each record names one of the accountant, reviewer or auditor roles once."]);
    }
    seen.add(raw.role);
    const record: NotificationPreference = { role: raw.role };
    for (const event of NOTIFY_EVENTS) {
      const v = raw[event];
      if (v === undefined) continue;
      if (typeof v !== "boolean") throw invalid([["body", "preferences", i, event], "A notification flag is true or false."]);
      record[event] = v;
    }
    return record;
  });
}

function readSla(body: Record<string, unknown>): SlaPolicy {
  const out = {} as SlaPolicy;
  for (const field of SLA_FIELDS) {
    const v = body[field];
    if (typeof v !== "number" || !Number.isInteger(v) || v < 1 || v > 60) throw invalid([["body", field], "A turnaround target is a whole number of days from 1 to 60."]);
    out[field] = v;
  }
  return out;
}

const isMember = (state: DemoState, business: string, user: string) =>
  state.collaboration.memberships.some((m) => m.business_id === business && m.user_id === user && m.role !== "owner");

const text = (v: unknown) => (typeof v === "string" ? v.trim() : "");

export const collabSettingsRoutes: Route[] = [
  {
    method: "PATCH",
    pattern: "/collaborators/notification-preferences",
    handler: (ctx) => {
      const book = ownersBook(ctx);
      const records = readPreferences(bodyObject(ctx));
      const told = (role: string) => {
        const r = records.find((p) => p.role === role) ?? book.preferences.find((p) => p.role === role);
        return r?.task_assigned !== false;
      };
      if (!COLLAB_ROLES.some(told)) throw new ApiFail(422, NOBODY_TOLD);
      for (const r of records) {
        const i = book.preferences.findIndex((p) => p.role === r.role);
        if (i >= 0) book.preferences[i] = r;
        else book.preferences.push(r);
      }
      return ok(book.preferences);
    },
  },
  { method: "GET", pattern: "/collaborators/sla-policy", handler: (ctx) => ok(collabBook(ctx).sla) },
  {
    method: "PUT",
    pattern: "/collaborators/sla-policy",
    handler: (ctx) => {
      const book = ownersBook(ctx);
      book.sla = readSla(bodyObject(ctx));
      return ok(book.sla);
    },
  },
  { method: "GET", pattern: "/collaborators/auto-routing-rules", handler: (ctx) => ok({ rules: collabBook(ctx).rules }) },
  {
    method: "POST",
    pattern: "/collaborators/auto-routing-rules",
    handler: (ctx) => {
      const book = ownersBook(ctx);
      const body = bodyObject(ctx);
      const name = text(body.name);
      const trigger = text(body.trigger_type);
      const field = text(body.condition_field);
      const value = text(body.condition_value);
      const action = text(body.action_type);
      const target = text(body.action_value);
      const complete =
        name &&
        ["task_created", "comment_added"].includes(trigger) &&
        (CONDITION_VALUES[field] ?? []).includes(value) &&
        ((action === "assign_role" && ROUTE_ROLES.includes(target)) || (action === "assign_user" && isMember(ctx.state, book.business_id, target)));
      if (!complete) throw new ApiFail(422, RULE_INCOMPLETE);
      const rule = { id: nextId(ctx.state, "rr-new"), name, trigger_type: trigger, condition_field: field, condition_value: value, action_type: action, action_value: target, is_active: body.is_active !== false };
      book.rules.push(rule);
      return ok(rule, 201);
    },
  },
  {
    method: "DELETE",
    pattern: "/collaborators/auto-routing-rules/:id",
    handler: (ctx) => {
      const book = ownersBook(ctx);
      const i = book.rules.findIndex((r) => r.id === ctx.params.id);
      if (i < 0) throw notFound("Routing rule");
      book.rules.splice(i, 1);
      return noContent();
    },
  },
  { method: "GET", pattern: "/collaborators/analytics", handler: (ctx) => ok(analytics(collabBook(ctx), ctx.state.collaboration, ctx.state.now())) },
];
