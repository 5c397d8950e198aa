// Threads with customers, suppliers and auditors outside the business: each
// has a guest link, evidence items and messages, and can be closed and
// reopened. The guest's own side of the link is not part of the demo.
import { ApiFail, bodyObject, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { guestToken, type ExternalThread } from "../seed-external.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";

export const THREAD_TYPES = ["customer_issue", "supplier_issue", "audit_evidence", "general"];
export const PARTICIPANT_ROLES = ["customer", "supplier", "auditor", "external"];
export const CLOSED_TEXT = "This thread is closed. Reopen it first.";

function threadOf(ctx: Context): ExternalThread {
  const b = activeBusiness(ctx);
  const t = ctx.state.external.threads.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!t) throw notFound("External thread");
  return t;
}

function openThread(ctx: Context): ExternalThread {
  const t = threadOf(ctx);
  if (t.status !== "open") throw new ApiFail(409, CLOSED_TEXT);
  return t;
}

const summary = ({ business_id: _b, messages, evidence, ...t }: ExternalThread) => ({ ...t, message_count: messages.length, evidence_count: evidence.length });
const detail = ({ business_id: _b, ...t }: ExternalThread) => t;

function required(body: Record<string, unknown>, key: string, min: number): string {
  const v = (textField(body, key) ?? "").trim();
  if (v.length < min) throw invalid([["body", key], `String should have at least ${min} characters`]);
  return v;
}

function optional(body: Record<string, unknown>, key: string): string | null {
  const v = (textField(body, key, { optional: true }) ?? "").trim();
  return v === "" ? null : v;
}

function oneOf(body: Record<string, unknown>, key: string, allowed: string[]): string {
  const v = textField(body, key);
  if (!allowed.includes(v!)) throw invalid([["body", key], `Input should be ${allowed.map((a) => `'${a}'`).join(", ")}`]);
  return v!;
}

function create(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const days = body.expires_in_days ?? 30;
  if (typeof days !== "number" || !Number.isSafeInteger(days) || days < 1 || days > 365) throw invalid([["body", "expires_in_days"], "Input should be between 1 and 365"]);
  const now = nowText(ctx.state);
  const t: ExternalThread = {
    id: nextId(ctx.state, "ext"),
    business_id: b.id,
    title: required(body, "title", 3),
    description: optional(body, "description"),
    thread_type: oneOf(body, "thread_type", THREAD_TYPES),
    status: "open",
    external_participant_name: required(body, "external_participant_name", 2),
    external_participant_email: optional(body, "external_participant_email"),
    external_participant_role: oneOf(body, "external_participant_role", PARTICIPANT_ROLES),
    guest_token: guestToken(),
    expires_at: new Date(Date.parse(now) + days * 86_400_000).toISOString(),
    created_at: now,
    messages: [],
    evidence: [],
  };
  ctx.state.external.threads.push(t);
  return ok(detail(t), 201);
}

function setStatus(status: ExternalThread["status"]) {
  return (ctx: Context) => {
    const t = threadOf(ctx);
    t.status = status;
    return ok(detail(t));
  };
}

export const externalThreadRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/external-threads",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const rows = ctx.state.external.threads.filter((t) => t.business_id === b.id).sort((x, y) => y.created_at.localeCompare(x.created_at));
      return ok(rows.map(summary));
    },
  },
  { method: "POST", pattern: "/external-threads", handler: create },
  { method: "GET", pattern: "/external-threads/:id", handler: (ctx) => ok(detail(threadOf(ctx))) },
  {
    method: "POST",
    pattern: "/external-threads/:id/messages",
    handler: (ctx) => {
      const me = signedIn(ctx);
      const t = openThread(ctx);
      const body = bodyObject(ctx);
      const m = { id: nextId(ctx.state, "exm"), sender_name: me.display_name, sender_type: "team" as const, body: required(body, "body", 1), message_type: "comment", created_at: nowText(ctx.state) };
      t.messages.push(m);
      return ok(m, 201);
    },
  },
  {
    method: "POST",
    pattern: "/external-threads/:id/evidence",
    handler: (ctx) => {
      const t = openThread(ctx);
      const body = bodyObject(ctx);
      const e = { id: nextId(ctx.state, "exe"), label: required(body, "label", 1), description: optional(body, "description"), evidence_type: "note", created_at: nowText(ctx.state) };
      t.evidence.push(e);
      return ok(e, 201);
    },
  },
  { method: "POST", pattern: "/external-threads/:id/close", handler: setStatus("closed") },
  { method: "POST", pattern: "/external-threads/:id/reopen", handler: setStatus("open") },
];
