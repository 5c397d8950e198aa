// Accounting practices and the owner: access requests approved (whole or
// narrowed) or declined, access removed, the trail of those changes, and the
// documents a practice asked for.
import { ApiFail, bodyObject, invalid, isObject, ok, textField, type Context, type Route } from "../http.js";
import type { AccessRequestRecord, CollaborationBook } from "../seed-collaboration.js";
import { nextId, nowText, type DemoState } from "../state.js";
import { signedIn } from "./common.js";

const book = (ctx: Context): CollaborationBook => ctx.state.collaboration;

// A business the caller belongs to, or a 404 that says nothing about others.
function ownBusiness(ctx: Context, id: unknown): string {
  const user = signedIn(ctx);
  if (typeof id !== "string" || user.memberships[id] === undefined) throw new ApiFail(404, "Business not found.");
  return id;
}

function record(state: DemoState, business: string, summary: string, actor: string) {
  state.collaboration.accessEvents.push({ id: nextId(state, "aev"), business_id: business, summary, actor, created_at: state.now().toISOString() });
}

function pending(ctx: Context): AccessRequestRecord {
  signedIn(ctx);
  const r = book(ctx).accessRequests.find((x) => x.id === ctx.params.id);
  if (!r) throw new ApiFail(404, "Access request not found.");
  if (r.status !== "pending") throw new ApiFail(409, "That request has already been answered.");
  return r;
}

// The narrowed scope: each entry one of the asked modules, with actions it asked for.
function readScope(r: AccessRequestRecord, raw: unknown): Array<{ module_key: string; actions: string[] }> | null {
  if (raw === undefined || raw === null) return null;
  if (!Array.isArray(raw) || raw.length === 0) throw invalid([["body", "scope"], "Scope needs at least one area"]);
  return raw.map((entry, i) => {
    if (!isObject(entry) || typeof entry.module_key !== "string" || !Array.isArray(entry.actions)) throw invalid([["body", "scope", i], "Expected {module_key, actions}"]);
    const asked = r.requested_scope[entry.module_key];
    const actions = entry.actions.filter((a): a is string => typeof a === "string");
    if (!asked || actions.some((a) => !asked.includes(a))) throw new ApiFail(422, "You can only grant what the practice asked for.");
    return { module_key: entry.module_key, actions };
  });
}

function approve(ctx: Context) {
  const user = signedIn(ctx);
  const r = pending(ctx);
  const body = bodyObject(ctx);
  const business = ownBusiness(ctx, body.business_id ?? r.business_id);
  if (user.memberships[business] !== "owner") throw new ApiFail(403, "Only the owner can grant access to the books.");
  const scope = readScope(r, body.scope);
  const granted = scope ?? Object.entries(r.requested_scope).map(([module_key, actions]) => ({ module_key, actions }));
  const client = {
    id: nextId(ctx.state, "pcl"), business_id: business, practice_name: r.practice_name, engagement_type: "Bookkeeping",
    modules: granted.map((g) => g.module_key), scope: granted, request_id: r.id, active: true,
  };
  book(ctx).practiceClients.push(client);
  r.status = "approved";
  record(ctx.state, business, `${r.practice_name} was granted access (${client.modules.join(", ")}).`, user.display_name);
  return ok({ practice_client_id: client.id });
}

function reject(ctx: Context) {
  const r = pending(ctx);
  r.status = "rejected";
  return ok({ id: r.id, status: r.status });
}

// Removing access made from a request puts the request back, so the owner can review it again.
function removeAccess(ctx: Context) {
  const user = signedIn(ctx);
  const c = book(ctx).practiceClients.find((x) => x.id === ctx.params.id && x.active && user.memberships[x.business_id] !== undefined);
  if (!c) throw new ApiFail(404, "Practice access not found.");
  if (user.memberships[c.business_id] !== "owner") throw new ApiFail(403, "Only the owner can remove an accountant's access.");
  c.active = false;
  const r = book(ctx).accessRequests.find((x) => x.id === c.request_id);
  if (r) r.status = "pending";
  record(ctx.state, c.business_id, `${c.practice_name}'s access was removed.`, user.display_name);
  return ok({ id: c.id, active: false });
}

function incoming(ctx: Context) {
  signedIn(ctx);
  return ok(book(ctx).accessRequests.filter((r) => r.status === "pending").map(({ status: _s, ...r }) => r));
}

function managing(ctx: Context) {
  const business = ownBusiness(ctx, ctx.query.get("business_id"));
  return ok(
    book(ctx)
      .practiceClients.filter((c) => c.business_id === business && c.active)
      .map((c) => ({ practice_client_id: c.id, practice_name: c.practice_name, engagement_type: c.engagement_type, modules: c.modules })),
  );
}

function activity(ctx: Context) {
  const business = ownBusiness(ctx, ctx.params.id);
  return ok(
    book(ctx)
      .accessEvents.filter((e) => e.business_id === business)
      .sort((a, b) => b.created_at.localeCompare(a.created_at))
      .map(({ business_id: _b, ...e }) => e),
  );
}

function documentRequests(ctx: Context) {
  const business = ownBusiness(ctx, ctx.params.id);
  return ok(book(ctx).documentRequests.filter((d) => d.business_id === business).map(({ business_id: _b, response_note: _n, ...d }) => d));
}

function respond(ctx: Context) {
  const user = signedIn(ctx);
  const d = book(ctx).documentRequests.find((x) => x.id === ctx.params.id && user.memberships[x.business_id] !== undefined);
  if (!d) throw new ApiFail(404, "Document request not found.");
  const note = (textField(bodyObject(ctx), "note", { optional: true }) ?? "").trim();
  if (d.status !== "open") throw new ApiFail(409, "That request has already been answered.");
  d.status = "answered";
  d.response_note = note || null;
  return ok({ id: d.id, status: d.status, responded_at: nowText(ctx.state) });
}

export const practiceRoutes: Route[] = [
  { method: "GET", pattern: "/practice/incoming-requests", handler: incoming },
  { method: "POST", pattern: "/practice/incoming-requests/:id/approve", handler: approve },
  { method: "POST", pattern: "/practice/incoming-requests/:id/reject", handler: reject },
  { method: "DELETE", pattern: "/practice/clients/:id/access", handler: removeAccess },
  { method: "GET", pattern: "/practice/managing", handler: managing },
  { method: "GET", pattern: "/practice/businesses/:id/activity", handler: activity },
  { method: "GET", pattern: "/practice/businesses/:id/document-requests", handler: documentRequests },
  { method: "POST", pattern: "/practice/document-requests/:id/respond", handler: respond },
];
