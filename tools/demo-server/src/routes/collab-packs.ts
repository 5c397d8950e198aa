// The assistant's collaboration packs: batches of tasks drawn from the books
// (spending without a receipt, entries still waiting for review), previewed
// before anything is created and then created as ordinary tasks.
import { ApiFail, bodyObject, ok, textField, type Context, type Route } from "../http.js";
import type { CollabTask } from "../seed-collaboration.js";
import { type TransactionRecord } from "../seed-money.js";
import { businessTransactions, isListed } from "../state/money-register.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";
import { isTransfer } from "../state/report-periods.js";

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
// how far back a pack looks, and how many tasks one run creates at most
const LOOK_BACK_DAYS = 60;
const PER_RUN = 25;
const SETTLED = new Set(["confirmed", "corrected"]);

interface PackItem {
  transaction_id: string;
  task_type: CollabTask["task_type"];
  task_title: string;
  title: string;
  assignee_id: string | null;
}

interface Pack {
  pack_key: string;
  label: string;
  detail: string;
  action_label: string;
  headline: (n: number) => string;
  owner_brief: string;
  items: (ctx: Context, b: Business) => PackItem[];
}

const titleOf = (t: TransactionRecord) => t.counterparty_name || t.note || t.category_code.replace(/_/g, " ");

function candidates(state: DemoState, b: Business): TransactionRecord[] {
  const since = state.now().getTime() - LOOK_BACK_DAYS * DAY;
  return businessTransactions(state, b)
    .filter((t) => isListed(t) && !isTransfer(t) && Date.parse(t.occurred_at) >= since)
    .sort((x, y) => y.occurred_at.localeCompare(x.occurred_at));
}

// A transaction that already has an open task of this kind is not asked twice.
function openTaskOn(state: DemoState, b: Business, transactionId: string, type: CollabTask["task_type"]): boolean {
  return state.collaboration.tasks.some((t) => t.business_id === b.id && t.transaction_id === transactionId && t.task_type === type && t.status !== "resolved");
}

function accountantOf(state: DemoState, b: Business): string | null {
  return state.collaboration.memberships.find((m) => m.business_id === b.id && m.role === "accountant" && m.status === "active")?.user_id ?? null;
}

const PACKS: Pack[] = [
  {
    pack_key: "missing_receipts",
    label: "Receipts to collect",
    detail: "Spending in the last 60 days with no receipt or invoice attached.",
    action_label: "Request receipts",
    headline: (n) => `${n} payment${n === 1 ? "" : "s"} out ${n === 1 ? "has" : "have"} nothing attached to show for ${n === 1 ? "it" : "them"}.`,
    owner_brief: "Each becomes an evidence request on the payment, waiting on you: attach the receipt, then resolve it.",
    items: (ctx, b) => {
      const me = signedIn(ctx).id;
      return candidates(ctx.state, b)
        .filter((t) => t.type === "expense" && t.receipt_attachments.length === 0 && !openTaskOn(ctx.state, b, t.id, "evidence_request"))
        .map((t) => ({ transaction_id: t.id, task_type: "evidence_request", task_title: `Attach the receipt for ${titleOf(t)}`, title: titleOf(t), assignee_id: me }));
    },
  },
  {
    pack_key: "review_backlog",
    label: "Entries waiting for review",
    detail: "Entries picked up from statements and messages that nobody has confirmed yet.",
    action_label: "Send for review",
    headline: (n) => `${n} entr${n === 1 ? "y is" : "ies are"} still unconfirmed.`,
    owner_brief: "Each goes to the accountant's review queue (or stays unassigned when there is no accountant on the team).",
    items: (ctx, b) => {
      const accountant = accountantOf(ctx.state, b);
      return candidates(ctx.state, b)
        .filter((t) => !SETTLED.has(t.review_status) && !openTaskOn(ctx.state, b, t.id, "accountant_review"))
        .map((t) => ({ transaction_id: t.id, task_type: "accountant_review", task_title: `Review ${titleOf(t)}`, title: titleOf(t), assignee_id: accountant }));
    },
  },
];

function mayRun(ctx: Context, b: Business): boolean {
  const role = signedIn(ctx).memberships[b.id];
  return role === "owner" || role === "accountant";
}

function nameOf(state: DemoState, id: string | null): string | null {
  if (!id) return null;
  const u = state.users.find((x) => x.id === id) ?? state.collaboration.teammates.find((x) => x.id === id);
  return u ? u.display_name || u.email || u.phone_number || null : null;
}

function packOf(ctx: Context): Pack {
  const key = textField(bodyObject(ctx), "pack_key") ?? "";
  const pack = PACKS.find((p) => p.pack_key === key);
  if (!pack) throw new ApiFail(404, "That pack is not available.");
  return pack;
}

function list(ctx: Context) {
  const b = activeBusiness(ctx);
  const packs = PACKS.map((p) => ({ pack_key: p.pack_key, label: p.label, detail: p.detail, action_label: p.action_label, count: p.items(ctx, b).length }));
  const total = packs.reduce((n, p) => n + p.count, 0);
  return ok({
    detail: total > 0 ? "Draft review tasks and evidence requests in batch — preview before anything is created." : null,
    packs: packs.filter((p) => p.count > 0),
  });
}

function preview(ctx: Context) {
  const b = activeBusiness(ctx);
  const pack = packOf(ctx);
  const items = pack.items(ctx, b);
  const allowed = mayRun(ctx, b) && items.length > 0;
  return ok({
    pack_key: pack.pack_key,
    headline: pack.headline(items.length),
    detail: items.length > PER_RUN ? `The first ${PER_RUN} are created now; run the pack again for the rest.` : pack.detail,
    owner_brief: pack.owner_brief,
    action_label: pack.action_label,
    can_execute: allowed,
    blocked_reason: allowed ? null : items.length === 0 ? "Nothing left to create: every item already has a task." : "Only the owner or the accountant can create tasks in batch.",
    items: items.slice(0, PER_RUN).map((i) => ({ transaction_id: i.transaction_id, task_type: i.task_type, task_title: i.task_title, title: i.title, assignee: nameOf(ctx.state, i.assignee_id) })),
  });
}

function execute(ctx: Context) {
  const b = activeBusiness(ctx);
  const pack = packOf(ctx);
  if (!mayRun(ctx, b)) throw new ApiFail(403, "Only the owner or the accountant can create tasks in batch.");
  const me = signedIn(ctx).id;
  const items = pack.items(ctx, b).slice(0, PER_RUN);
  const due = new Date(ctx.state.now().getTime() + 48 * HOUR).toISOString();
  const made = items.map((i) => {
    const t: CollabTask = {
      id: nextId(ctx.state, "tsk"), business_id: b.id, transaction_id: i.transaction_id, task_type: i.task_type, title: i.task_title, detail: pack.label, status: "open",
      assigned_to: i.assignee_id, created_by: me, resolved_by: null, resolution_note: null, blocks_close: false, sla_due_at: due, created_at: nowText(ctx.state), resolved_at: null,
    };
    ctx.state.collaboration.tasks.push(t);
    return t;
  });
  return ok({
    pack_key: pack.pack_key,
    created_count: made.length,
    task_ids: made.map((t) => t.id),
    detail: made.length === 0 ? "Nothing left to create: every item already has a task." : `Created ${made.length} task${made.length === 1 ? "" : "s"} from "${pack.label}".`,
  });
}

export const collabPackRoutes: Route[] = [
  { method: "GET", pattern: "/ai/workflows/collaboration-packs", handler: list },
  { method: "POST", pattern: "/ai/workflows/collaboration-packs/actions/preview", handler: preview },
  { method: "POST", pattern: "/ai/workflows/collaboration-packs/actions/execute", handler: execute },
];
