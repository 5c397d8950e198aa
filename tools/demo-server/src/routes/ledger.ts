// The general ledger's read of the latest entries, and the classes entries are
// filed against: their usage, the names suggested for the trade, and edits.
import { ApiFail, bodyObject, invalid, ok, type Context, type Route } from "../http.js";
import { GENERAL_SUGGESTIONS, TRADE_SUGGESTIONS, type ClassRecord } from "../seed-classes.js";
import { type TransactionRecord } from "../seed-money.js";
import { businessTransactions, isReconciled } from "../state/money-register.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import { activeBusiness } from "./common.js";

export const LEDGER_LIMIT_MAX = 500;
const NAME_MAX = 80;
const DESCRIPTION_MAX = 255;

// The feed keeps reversed entries (the ledger strikes them through); deleted
// entries and entries replaced by their split parts are not in it.
function inLedger(t: TransactionRecord): boolean {
  return !t.is_deleted && t.split_into.length === 0;
}

function readLimit(ctx: Context): number {
  const raw = ctx.query.get("limit");
  if (raw === null) return 50;
  const n = /^\d+$/.test(raw) ? Number(raw) : NaN;
  if (!Number.isSafeInteger(n) || n < 1 || n > LEDGER_LIMIT_MAX) {
    throw invalid([["query", "limit"], `Input should be between 1 and ${LEDGER_LIMIT_MAX}`]);
  }
  return n;
}

function ledgerRecord(state: DemoState, t: TransactionRecord, business: Business) {
  const { business_id: _b, split_into: _s, ...rest } = t;
  const base = t.currency === business.base_currency ? t.amount_minor : t.base_amount_minor;
  return { ...rest, base_amount_minor: base, is_reconciled: isReconciled(state, t.id) };
}

function latest(ctx: Context) {
  const business = activeBusiness(ctx);
  const limit = readLimit(ctx);
  const list = businessTransactions(ctx.state, business)
    .filter(inLedger)
    .sort((a, b) => (a.occurred_at < b.occurred_at ? 1 : a.occurred_at > b.occurred_at ? -1 : 0))
    .slice(0, limit);
  return ok(list.map((t) => ledgerRecord(ctx.state, t, business)));
}

function classesOf(ctx: Context, business: Business): ClassRecord[] {
  return ctx.state.classes.filter((c) => c.business_id === business.id);
}

const classRecord = ({ business_id: _b, ...c }: ClassRecord) => c;

function listClasses(ctx: Context) {
  const business = activeBusiness(ctx);
  const all = ctx.query.get("include_inactive") === "true";
  return ok(classesOf(ctx, business).filter((c) => all || c.is_active).map(classRecord));
}

// Entries filed against each class, with money in and out in the base currency.
function usage(ctx: Context) {
  const business = activeBusiness(ctx);
  const entries = businessTransactions(ctx.state, business).filter((t) => inLedger(t) && !t.is_nullified && t.class_id);
  return ok(
    classesOf(ctx, business).map((c) => {
      const mine = entries.filter((t) => t.class_id === c.id);
      const sum = (type: "income" | "expense") =>
        mine.filter((t) => t.type === type).reduce((n, t) => n + ((t.currency === business.base_currency ? t.amount_minor : t.base_amount_minor) ?? 0), 0);
      return { ...classRecord(c), entries: mine.length, money_in_minor: sum("income"), money_out_minor: sum("expense") };
    }),
  );
}

// The trade's names the business has not used yet.
function suggestions(ctx: Context) {
  const business = activeBusiness(ctx);
  const taken = new Set(classesOf(ctx, business).map((c) => c.name.toLowerCase()));
  const names = TRADE_SUGGESTIONS[business.business_type] ?? GENERAL_SUGGESTIONS;
  return ok(names.filter((n) => !taken.has(n.toLowerCase())));
}

function readName(body: Record<string, unknown>): string {
  const v = body.name;
  if (v === undefined || v === null) throw invalid([["body", "name"], "Field required"]);
  if (typeof v !== "string") throw invalid([["body", "name"], "Input should be a valid string"]);
  const name = v.trim();
  if (name === "") throw new ApiFail(422, "Give the class a name.");
  if (name.length > NAME_MAX) throw new ApiFail(422, `A class name can be at most ${NAME_MAX} characters.`);
  return name;
}

function readDescription(body: Record<string, unknown>): string | null {
  const v = body.description;
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([["body", "description"], "Input should be a valid string"]);
  const text = v.trim();
  if (text.length > DESCRIPTION_MAX) throw new ApiFail(422, `A description can be at most ${DESCRIPTION_MAX} characters.`);
  return text === "" ? null : text;
}

function refuseDuplicate(ctx: Context, business: Business, name: string, except: string | null): void {
  const clash = classesOf(ctx, business).some((c) => c.id !== except && c.name.toLowerCase() === name.toLowerCase());
  if (clash) throw new ApiFail(409, "A class with that name already exists.");
}

function create(ctx: Context) {
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const name = readName(body);
  refuseDuplicate(ctx, business, name, null);
  const rec: ClassRecord = {
    id: nextId(ctx.state, "cls"),
    business_id: business.id,
    name,
    description: readDescription(body),
    is_active: true,
    created_at: nowText(ctx.state),
  };
  ctx.state.classes.push(rec);
  return ok(classRecord(rec), 201);
}

function update(ctx: Context) {
  const business = activeBusiness(ctx);
  const rec = classesOf(ctx, business).find((c) => c.id === ctx.params.id);
  if (!rec) throw new ApiFail(404, "Class not found.");
  const body = bodyObject(ctx);
  if ("is_active" in body) {
    if (typeof body.is_active !== "boolean") throw invalid([["body", "is_active"], "Input should be a valid boolean"]);
    rec.is_active = body.is_active;
    return ok(classRecord(rec));
  }
  const name = readName(body);
  refuseDuplicate(ctx, business, name, rec.id);
  rec.name = name;
  rec.description = readDescription(body);
  return ok(classRecord(rec));
}

export const ledgerRoutes: Route[] = [
  { method: "GET", pattern: "/transactions", handler: latest },
  { method: "GET", pattern: "/businesses/current/classes", handler: listClasses },
  { method: "GET", pattern: "/businesses/current/classes/usage", handler: usage },
  { method: "GET", pattern: "/businesses/current/classes/suggestions", handler: suggestions },
  { method: "POST", pattern: "/businesses/current/classes", handler: create },
  { method: "PATCH", pattern: "/businesses/current/classes/:id", handler: update },
];
