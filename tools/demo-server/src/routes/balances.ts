// Money records as the balances and transaction pages read them: movement per
// account over a period, an account's entries page by page, one entry with
// what the books did, and its edit, reversal and deletion. Account balances
// follow every change, so the pages agree with each other.
import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import { CATEGORY_LEDGER, LOCATION_CODES, effectOf, transactionOf, type TransactionRecord } from "../seed-balances.js";
import { locationOf, nowText, type MoneyLocation } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";

function timeQuery(ctx: Context, key: string): number | null {
  const text = ctx.query.get(key);
  if (text === null || text === "") return null;
  const t = Date.parse(text);
  if (Number.isNaN(t)) throw invalid([["query", key], "Input should be a valid datetime"]);
  return t;
}

function intQuery(ctx: Context, key: string, fallback: number, max: number): number {
  const text = ctx.query.get(key);
  if (text === null || text === "") return fallback;
  const n = Number(text);
  if (!Number.isInteger(n) || n < 1) throw invalid([["query", key], "Input should be greater than or equal to 1"]);
  if (n > max) throw invalid([["query", key], `Input should be less than or equal to ${max}`]);
  return n;
}

function inPeriod(ctx: Context): (t: TransactionRecord) => boolean {
  const from = timeQuery(ctx, "date_from");
  const to = timeQuery(ctx, "date_to");
  return (t) => {
    const at = Date.parse(t.occurred_at);
    return (from === null || at >= from) && (to === null || at <= to);
  };
}

// Entries that stand: neither reversed nor deleted.
function standing(ctx: Context, businessId: string): TransactionRecord[] {
  return ctx.state.transactions.filter((t) => t.business_id === businessId && !t.is_deleted && !t.is_nullified);
}

const SORTS: Record<string, (t: TransactionRecord) => string | number> = {
  date: (t) => t.occurred_at,
  occurred_at: (t) => t.occurred_at,
  category: (t) => t.category_code,
  amount: (t) => t.amount_minor,
};

function sheet(ctx: Context) {
  const b = activeBusiness(ctx);
  const page = intQuery(ctx, "page", 1, 100_000);
  const pageSize = intQuery(ctx, "page_size", 100, 200);
  const type = ctx.query.get("transaction_type");
  if (type !== null && type !== "" && type !== "income" && type !== "expense") {
    throw invalid([["query", "transaction_type"], "Input should be 'income' or 'expense'"]);
  }
  const location = ctx.query.get("money_location_id");
  if (location && !locationOf(ctx.state, b.id, location)) throw notFound("Money location");
  const q = (ctx.query.get("q") ?? "").trim().toLowerCase();
  const within = inPeriod(ctx);
  const all = ctx.state.transactions.filter((t) => t.business_id === b.id && !t.is_deleted && within(t) && (!location || t.money_location_id === location));
  const currencies = [...new Set(all.map((t) => t.currency))].sort().map((c) => ({ currency: c, count: all.filter((t) => t.currency === c).length }));
  const currency = ctx.query.get("currency") || (location ? locationOf(ctx.state, b.id, location)!.currency : b.base_currency);
  const matching = all.filter(
    (t) => t.currency === currency && (!q || [t.note, t.counterparty_name, t.category_code].some((v) => (v ?? "").toLowerCase().includes(q))),
  );
  const typed = type ? matching.filter((t) => t.type === type) : matching;
  const key = SORTS[ctx.query.get("sort") ?? "date"] ?? SORTS.date!;
  const dir = ctx.query.get("direction") === "asc" ? 1 : -1;
  const sorted = [...typed].sort((a, b2) => {
    const x = key(a);
    const y = key(b2);
    return (x < y ? -1 : x > y ? 1 : 0) * dir || (a.id < b2.id ? 1 : -1);
  });
  const counted = typed.filter((t) => !t.is_nullified);
  const sum = (kind: string) => counted.filter((t) => t.type === kind).reduce((s, t) => s + t.amount_minor, 0);
  const totalPages = Math.max(1, Math.ceil(sorted.length / pageSize));
  return ok({
    items: sorted.slice((page - 1) * pageSize, page * pageSize),
    total_count: sorted.length,
    page,
    page_size: pageSize,
    total_pages: totalPages,
    has_next_page: page < totalPages,
    currency,
    currencies,
    totals: { in_minor: sum("income"), out_minor: sum("expense") },
    type_counts: { all: matching.length, income: matching.filter((t) => t.type === "income").length, expense: matching.filter((t) => t.type === "expense").length },
  });
}

function findEntry(ctx: Context): { t: TransactionRecord; businessId: string } {
  const b = activeBusiness(ctx);
  const t = transactionOf(ctx.state, b.id, ctx.params.id ?? "");
  if (!t) throw notFound("Transaction");
  return { t, businessId: b.id };
}

function ledgerOfCategory(code: string) {
  return CATEGORY_LEDGER[code] ?? { name: code.replace(/_/g, " "), code: "—" };
}

function journal(t: TransactionRecord, loc: MoneyLocation | undefined) {
  const money = { ledger_account_name: loc?.label ?? "Unknown account", ledger_account_code: LOCATION_CODES[loc?.type ?? ""] ?? "—" };
  const category = ledgerOfCategory(t.category_code);
  const other = { ledger_account_name: category.name, ledger_account_code: category.code };
  const [debit, credit] = t.type === "income" ? [money, other] : [other, money];
  const lines = [
    { id: `${t.id}-j1`, ...debit, entry_side: "debit", currency: t.currency, amount_minor: t.amount_minor },
    { id: `${t.id}-j2`, ...credit, entry_side: "credit", currency: t.currency, amount_minor: t.amount_minor },
  ];
  if (!t.is_nullified) return lines;
  // A reversal posts the same lines on the other sides.
  return [
    ...lines,
    { id: `${t.id}-j3`, ...credit, entry_side: "debit", currency: t.currency, amount_minor: t.amount_minor },
    { id: `${t.id}-j4`, ...debit, entry_side: "credit", currency: t.currency, amount_minor: t.amount_minor },
  ];
}

function postingSummary(t: TransactionRecord, loc: MoneyLocation | undefined) {
  const where = loc?.label ?? "the account";
  const category = ledgerOfCategory(t.category_code).name;
  if (t.is_nullified) return { posting_status: "reversed", explanation: `Posted, then reversed: ${where} and ${category} are back where they were.` };
  if (t.review_status !== "confirmed" && t.review_status !== "corrected") {
    return { posting_status: "pending", explanation: "Not in the books yet: it posts once it is confirmed." };
  }
  return t.type === "income"
    ? { posting_status: "posted", explanation: `Money in: ${where} goes up and ${category} counts as income.` }
    : { posting_status: "posted", explanation: `Money out: ${where} goes down and ${category} counts as an expense.` };
}

function alertsOf(t: TransactionRecord) {
  const out: Array<{ id: string; message: string }> = [];
  if (t.review_status !== "confirmed" && t.review_status !== "corrected") out.push({ id: `${t.id}-review`, message: "Waiting for review: confirm it to post it to the books." });
  if (t.type === "expense" && !t.is_nullified && t.receipt_attachments.length === 0 && !t.counterparty_name) {
    out.push({ id: `${t.id}-who`, message: "Money out with no one named and no receipt attached." });
  }
  return out;
}

function detail(ctx: Context) {
  const { t, businessId } = findEntry(ctx);
  const loc = locationOf(ctx.state, businessId, t.money_location_id);
  const who = (t.counterparty_name ?? "").trim().toLowerCase();
  const related = who
    ? ctx.state.transactions.filter((o) => o.business_id === businessId && o.id !== t.id && !o.is_deleted && (o.counterparty_name ?? "").trim().toLowerCase() === who)
    : [];
  return ok({
    transaction: t,
    money_location: loc ? { label: loc.label } : null,
    posting_summary: postingSummary(t, loc),
    alerts: alertsOf(t),
    journal_entries: journal(t, loc),
    related_transactions: related.slice(0, 10).map((o) => ({
      id: o.id, note: o.note, counterparty_name: o.counterparty_name, category_code: o.category_code, currency: o.currency, amount_minor: o.amount_minor,
    })),
  });
}

function refuseClosed(t: TransactionRecord): void {
  if (t.is_nullified) throw new ApiFail(409, "This entry has been reversed and can no longer be changed.");
}

function textOrNull(body: Record<string, unknown>, key: string, max: number): string | null {
  const v = body[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  const text = v.trim();
  if (text.length > max) throw invalid([["body", key], `String should have at most ${max} characters`]);
  return text === "" ? null : text;
}

function edit(ctx: Context) {
  const { t, businessId } = findEntry(ctx);
  refuseClosed(t);
  const body = bodyObject(ctx);
  const type = body.type;
  if (type !== "income" && type !== "expense") throw invalid([["body", "type"], "Input should be 'income' or 'expense'"]);
  const amount = body.amount_minor;
  if (typeof amount !== "number" || !Number.isSafeInteger(amount)) throw invalid([["body", "amount_minor"], "Input should be a valid integer"]);
  if (amount <= 0) throw new ApiFail(422, "Amount must be greater than zero.");
  const currency = typeof body.currency === "string" ? body.currency.trim().toUpperCase() : "";
  if (!/^[A-Z]{3,5}$/.test(currency)) throw invalid([["body", "currency"], "Input should be a currency code"]);
  const code = body.category_code;
  const category = typeof code === "string" ? CATEGORY_LEDGER[code] : undefined;
  if (!category || category.type !== type) throw new ApiFail(422, "That category does not fit this kind of entry.");
  const locId = body.money_location_id;
  const loc = typeof locId === "string" ? locationOf(ctx.state, businessId, locId) : undefined;
  if (!loc || loc.type === "receivable") throw new ApiFail(422, "Unknown account.");
  if (loc.currency !== currency) throw new ApiFail(422, `${loc.label} holds ${loc.currency}, not ${currency}.`);
  const when = body.occurred_at;
  if (typeof when !== "string" || Number.isNaN(Date.parse(when))) throw invalid([["body", "occurred_at"], "Input should be a valid datetime"]);
  const note = textOrNull(body, "note", 255);
  const who = textOrNull(body, "counterparty_name", 120);

  const oldLoc = locationOf(ctx.state, businessId, t.money_location_id);
  if (oldLoc) oldLoc.balance_minor -= effectOf(t);
  Object.assign(t, {
    type, amount_minor: amount, currency, category_code: code as string, money_location_id: loc.id, occurred_at: when, note, counterparty_name: who,
    tax_treatment: body.tax_treatment ?? t.tax_treatment, tax_rate_override: body.tax_rate_override ?? t.tax_rate_override, class_id: body.class_id ?? t.class_id,
    review_status: "corrected",
  });
  loc.balance_minor += effectOf(t);
  return ok(t);
}

function reasonOf(ctx: Context): string {
  const r = bodyObject(ctx).reason;
  if (typeof r !== "string" || r.trim().length < 3) throw new ApiFail(422, "Say why in a few words.");
  return r.trim();
}

function close(ctx: Context, action: "nullify" | "delete") {
  const user = signedIn(ctx);
  const { t, businessId } = findEntry(ctx);
  refuseClosed(t);
  const reason = reasonOf(ctx);
  const loc = locationOf(ctx.state, businessId, t.money_location_id);
  if (loc) loc.balance_minor -= effectOf(t);
  const at = nowText(ctx.state);
  if (action === "nullify") Object.assign(t, { is_nullified: true, nullified_at: at, nullified_reason: reason, nullified_by: user.display_name });
  else Object.assign(t, { is_deleted: true, deleted_at: at, deleted_reason: reason, deleted_by: user.display_name });
  return ok({ id: t.id, status: action === "nullify" ? "nullified" : "deleted" });
}

export const balanceRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/transactions/movement",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const within = inPeriod(ctx);
      const by = new Map<string, { money_location_id: string; in_minor: number; out_minor: number; count: number; last_at: string | null }>();
      for (const t of standing(ctx, b.id).filter(within)) {
        const row = by.get(t.money_location_id) ?? { money_location_id: t.money_location_id, in_minor: 0, out_minor: 0, count: 0, last_at: null };
        if (t.type === "income") row.in_minor += t.amount_minor;
        else row.out_minor += t.amount_minor;
        row.count += 1;
        if (row.last_at === null || t.occurred_at > row.last_at) row.last_at = t.occurred_at;
        by.set(t.money_location_id, row);
      }
      return ok([...by.values()]);
    },
  },
  { method: "GET", pattern: "/transactions/sheet", handler: sheet },
  { method: "GET", pattern: "/transactions/:id", handler: detail },
  { method: "PATCH", pattern: "/transactions/:id", handler: edit },
  // Named one by one so the other "/transactions/…/…" writes stay free.
  { method: "POST", pattern: "/transactions/:id/nullify", handler: (ctx) => close(ctx, "nullify") },
  { method: "POST", pattern: "/transactions/:id/delete", handler: (ctx) => close(ctx, "delete") },
];
