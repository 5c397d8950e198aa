// Reconciling money locations against their statements: the workspace, logged
// statement balances and reconcile sessions. Transactions are the money
// register's entries of the account, so the figures agree with the other pages.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { businessOf, locationOf, nextId, nowText, type Business, type DemoState, type MoneyLocation } from "../state.js";
import { accountEntries } from "../state/money-register.js";
import type { ReconcileSession, StatementRecord } from "../seed-reconciliation.js";
import { activeBusiness } from "./common.js";

export interface AccountTransaction {
  id: string;
  type: "income" | "expense";
  counterparty_name: string | null;
  note: string | null;
  category_code: string | null;
  occurred_at: string;
  currency: string;
  amount_minor: number;
}

const STATEMENT_TIME = /^\d{4}-\d{2}-\d{2}T23:59:59$/;
export const IN_PROGRESS_TEXT = "A reconcile session for this account is already in progress.";
export const NOT_ZERO_TEXT = "The difference must be 0 to finish.";
export const CLOSED_TEXT = "This reconcile session is no longer open.";

// Every entry of one location in the money register.
export function accountTransactions(state: DemoState, businessId: string, locationId: string): AccountTransaction[] {
  const business = businessOf(state, businessId);
  if (!business) return [];
  return accountEntries(state, business, locationId).map((t) => ({
    id: t.id, type: t.type, counterparty_name: t.counterparty_name, note: t.note, category_code: t.category_code,
    occurred_at: t.occurred_at, currency: t.currency, amount_minor: t.amount_minor,
  }));
}

const signed = (t: AccountTransaction) => (t.type === "income" ? t.amount_minor : -t.amount_minor);

function unreconciled(state: DemoState, businessId: string, locationId: string): AccountTransaction[] {
  const done = new Set(state.reconciliation.reconciled_transaction_ids);
  return accountTransactions(state, businessId, locationId).filter((t) => !done.has(t.id));
}

function locations(state: DemoState, b: Business): MoneyLocation[] {
  return state.locations.filter((l) => l.business_id === b.id && l.type !== "receivable");
}

function accountOf(ctx: Context, b: Business, id: unknown): MoneyLocation {
  if (typeof id !== "string" || id === "") throw invalid([["body", "money_location_id"], "Field required"]);
  const loc = locationOf(ctx.state, b.id, id);
  if (!loc || loc.type === "receivable") throw notFound("Money location");
  return loc;
}

function statementTime(body: Record<string, unknown>, key: string): string {
  const v = textField(body, key) as string;
  if (!STATEMENT_TIME.test(v) || Number.isNaN(Date.parse(`${v.slice(0, 10)}T00:00:00Z`))) {
    throw invalid([["body", key], "Input should be a date and time like 2026-03-31T23:59:59"]);
  }
  return v;
}

function recordsOf(state: DemoState, b: Business, locationId: string): StatementRecord[] {
  return state.reconciliation.records
    .filter((r) => r.business_id === b.id && r.money_location_id === locationId)
    .sort((x, y) => y.created_at.localeCompare(x.created_at));
}

function inProgress(state: DemoState, b: Business, locationId: string): ReconcileSession | undefined {
  return state.reconciliation.sessions.find((s) => s.business_id === b.id && s.money_location_id === locationId && s.status === "in_progress");
}

function workspace(state: DemoState, b: Business) {
  const rows = locations(state, b).map((l) => {
    const recs = recordsOf(state, b, l.id);
    const latest = recs[0];
    const open = inProgress(state, b, l.id);
    const status = open ? "in_progress" : !latest ? "not_started" : latest.difference_minor === 0 ? "reconciled" : "out_of_balance";
    return {
      money_location_id: l.id,
      money_location_label: l.label,
      money_location_type: l.type,
      currency: l.currency,
      live_balance_minor: l.balance_minor,
      latest_statement_balance_minor: latest ? latest.statement_ending_balance_minor : null,
      latest_status: status,
      latest_difference_minor: latest ? latest.difference_minor : null,
      reconciliation_count: recs.length,
      last_reconciled_at: latest ? latest.created_at : null,
    };
  });
  const labels = new Map(locations(state, b).map((l) => [l.id, l] as const));
  const recent = state.reconciliation.records
    .filter((r) => r.business_id === b.id && labels.has(r.money_location_id))
    .sort((x, y) => y.created_at.localeCompare(x.created_at))
    .slice(0, 10)
    .map((r) => ({ id: r.id, money_location_label: labels.get(r.money_location_id)!.label, created_at: r.created_at, difference_minor: r.difference_minor, currency: labels.get(r.money_location_id)!.currency }));
  return {
    summary: {
      attention_count: rows.filter((r) => (r.latest_difference_minor ?? 0) !== 0).length,
      total_locations: rows.length,
      reconciled_count: rows.filter((r) => r.latest_status === "reconciled").length,
      not_started_count: rows.filter((r) => r.reconciliation_count === 0).length,
    },
    locations: rows,
    recent_records: recent,
  };
}

// The cleared balance: the beginning, every ticked transaction, interest in, charges out.
function sessionAnswer(state: DemoState, b: Business, s: ReconcileSession) {
  const loc = locationOf(state, b.id, s.money_location_id);
  const checked = new Set(s.checked_transaction_ids);
  const all = accountTransactions(state, b.id, s.money_location_id);
  const done = new Set(state.reconciliation.reconciled_transaction_ids);
  // An open session lists what is still unreconciled; a closed one what it ticked.
  const list = s.status === "in_progress" ? all.filter((t) => !done.has(t.id)) : all.filter((t) => checked.has(t.id));
  const cleared =
    s.beginning_balance_minor +
    all.filter((t) => checked.has(t.id)).reduce((sum, t) => sum + signed(t), 0) +
    s.interest_earned_minor -
    s.service_charge_minor;
  return {
    id: s.id,
    money_location_id: s.money_location_id,
    money_location_label: loc?.label ?? "",
    statement_date: s.statement_date,
    currency: s.currency,
    status: s.status,
    beginning_balance_minor: s.beginning_balance_minor,
    ending_balance_minor: s.ending_balance_minor,
    service_charge_minor: s.service_charge_minor,
    interest_earned_minor: s.interest_earned_minor,
    cleared_balance_minor: cleared,
    difference_minor: s.ending_balance_minor - cleared,
    checked_count: s.checked_transaction_ids.length,
    checked_transaction_ids: [...s.checked_transaction_ids],
    transactions: list,
  };
}

function sessionOf(ctx: Context, b: Business): ReconcileSession {
  const s = ctx.state.reconciliation.sessions.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!s) throw notFound("Reconciliation session");
  return s;
}

function openSessionOf(ctx: Context, b: Business): ReconcileSession {
  const s = sessionOf(ctx, b);
  if (s.status !== "in_progress") throw new ApiFail(409, CLOSED_TEXT);
  return s;
}

export const reconciliationRoutes: Route[] = [
  { method: "GET", pattern: "/reconciliation/workspace", handler: (ctx) => ok(workspace(ctx.state, activeBusiness(ctx))) },
  {
    method: "POST",
    pattern: "/reconciliation/records",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const loc = accountOf(ctx, b, body.money_location_id);
      const statement = intField(body, "statement_ending_balance_minor") as number;
      const endedAt = statementTime(body, "statement_ended_at");
      const note = textField(body, "note", { optional: true });
      const record: StatementRecord = {
        id: nextId(ctx.state, "rec"),
        business_id: b.id,
        money_location_id: loc.id,
        statement_ending_balance_minor: statement,
        statement_ended_at: endedAt,
        difference_minor: statement - loc.balance_minor,
        note: note && note.trim() !== "" ? note.trim() : null,
        created_at: nowText(ctx.state),
      };
      ctx.state.reconciliation.records.push(record);
      return ok({ id: record.id, difference_minor: record.difference_minor }, 201);
    },
  },
  {
    method: "GET",
    pattern: "/reconciliation/sessions",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const list = ctx.state.reconciliation.sessions
        .filter((s) => s.business_id === b.id)
        .sort((x, y) => y.created_at.localeCompare(x.created_at) || y.id.localeCompare(x.id))
        .map((s) => ({
          id: s.id,
          money_location_id: s.money_location_id,
          money_location_label: locationOf(ctx.state, b.id, s.money_location_id)?.label ?? "",
          statement_date: s.statement_date,
          currency: s.currency,
          ending_balance_minor: s.ending_balance_minor,
          status: s.status,
        }));
      return ok(list);
    },
  },
  {
    method: "GET",
    pattern: "/reconciliation/sessions/defaults",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const id = ctx.query.get("money_location_id");
      if (!id) throw invalid([["query", "money_location_id"], "Field required"]);
      const loc = locationOf(ctx.state, b.id, id);
      if (!loc || loc.type === "receivable") throw notFound("Money location");
      const last = ctx.state.reconciliation.sessions
        .filter((s) => s.business_id === b.id && s.money_location_id === id && s.status === "completed")
        .sort((x, y) => (y.completed_at ?? "").localeCompare(x.completed_at ?? ""))[0];
      // Without a finished statement: the books before every transaction not yet reconciled.
      const opening = loc.balance_minor - unreconciled(ctx.state, b.id, id).reduce((sum, t) => sum + signed(t), 0);
      return ok({
        currency: loc.currency,
        beginning_balance_minor: last ? last.ending_balance_minor : opening,
        beginning_balance_source: last ? "previous_statement" : "opening_balance",
        in_progress_session_id: inProgress(ctx.state, b, id)?.id ?? null,
      });
    },
  },
  {
    method: "POST",
    pattern: "/reconciliation/sessions",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const loc = accountOf(ctx, b, body.money_location_id);
      const statementDate = statementTime(body, "statement_date");
      const beginning = intField(body, "beginning_balance_minor") as number;
      const ending = intField(body, "ending_balance_minor") as number;
      const charge = intField(body, "service_charge_minor", { min: 0, optional: true }) ?? 0;
      const interest = intField(body, "interest_earned_minor", { min: 0, optional: true }) ?? 0;
      if (inProgress(ctx.state, b, loc.id)) throw new ApiFail(409, IN_PROGRESS_TEXT);
      const session: ReconcileSession = {
        id: nextId(ctx.state, "rcs"),
        business_id: b.id,
        money_location_id: loc.id,
        statement_date: statementDate,
        currency: loc.currency,
        beginning_balance_minor: beginning,
        ending_balance_minor: ending,
        service_charge_minor: charge,
        interest_earned_minor: interest,
        checked_transaction_ids: [],
        status: "in_progress",
        created_at: nowText(ctx.state),
        completed_at: null,
      };
      ctx.state.reconciliation.sessions.push(session);
      return ok(sessionAnswer(ctx.state, b, session), 201);
    },
  },
  {
    method: "GET",
    pattern: "/reconciliation/sessions/:id",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(sessionAnswer(ctx.state, b, sessionOf(ctx, b)));
    },
  },
  {
    method: "PATCH",
    pattern: "/reconciliation/sessions/:id/check",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const s = openSessionOf(ctx, b);
      const body = bodyObject(ctx);
      const id = textField(body, "transaction_id") as string;
      if (typeof body.checked !== "boolean") throw invalid([["body", "checked"], "Input should be a valid boolean"]);
      if (!unreconciled(ctx.state, b.id, s.money_location_id).some((t) => t.id === id)) throw notFound("Transaction");
      const rest = s.checked_transaction_ids.filter((x) => x !== id);
      s.checked_transaction_ids = body.checked ? [...rest, id] : rest;
      return ok(sessionAnswer(ctx.state, b, s));
    },
  },
  {
    method: "PATCH",
    pattern: "/reconciliation/sessions/:id/figures",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const s = openSessionOf(ctx, b);
      s.ending_balance_minor = intField(bodyObject(ctx), "ending_balance_minor") as number;
      return ok(sessionAnswer(ctx.state, b, s));
    },
  },
  {
    method: "POST",
    pattern: "/reconciliation/sessions/:id/complete",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const s = openSessionOf(ctx, b);
      const answer = sessionAnswer(ctx.state, b, s);
      if (answer.difference_minor !== 0) throw new ApiFail(409, NOT_ZERO_TEXT);
      const done = new Set(ctx.state.reconciliation.reconciled_transaction_ids);
      for (const id of s.checked_transaction_ids) done.add(id);
      ctx.state.reconciliation.reconciled_transaction_ids = [...done];
      s.status = "completed";
      s.completed_at = nowText(ctx.state);
      const loc = locationOf(ctx.state, b.id, s.money_location_id);
      ctx.state.reconciliation.records.push({
        id: nextId(ctx.state, "rec"),
        business_id: b.id,
        money_location_id: s.money_location_id,
        statement_ending_balance_minor: s.ending_balance_minor,
        statement_ended_at: s.statement_date,
        difference_minor: 0,
        note: null,
        created_at: s.completed_at,
      });
      return ok({ ...sessionAnswer(ctx.state, b, s), money_location_label: loc?.label ?? "" });
    },
  },
  {
    method: "POST",
    pattern: "/reconciliation/sessions/:id/cancel",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const s = openSessionOf(ctx, b);
      s.status = "cancelled";
      return ok(sessionAnswer(ctx.state, b, s));
    },
  },
];
