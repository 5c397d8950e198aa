// Money records as the balances and transaction pages read them: movement per
// account over a period, one entry with what the books did, and its reversal
// and deletion. Account balances follow every change, so the pages agree.
import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import { type TransactionRecord } from "../seed-money.js";
import { businessTransactions, isListed } from "../state/money-register.js";
import { locationOf, nowText, type Business, type MoneyLocation } from "../state.js";
import { binTransaction } from "../state/recycle-bin.js";
import { activeBusiness, signedIn } from "./common.js";

// The ledger codes the demo's books post to.
const CATEGORY_CODES: Record<string, string> = {
  sales: "4000", services: "4010", other_income: "4900", stock: "5000", transport: "6100", rent: "6200", utilities: "6300",
  wages: "6400", operating_expense: "6900", internal_transfer: "1090",
};
const LOCATION_CODES: Record<string, string> = { cash: "1000", mobile_money: "1010", bank: "1020", receivable: "1200" };

function timeQuery(ctx: Context, key: string): number | null {
  const text = ctx.query.get(key);
  if (text === null || text === "") return null;
  const t = Date.parse(text);
  if (Number.isNaN(t)) throw invalid([["query", key], "Input should be a valid datetime"]);
  return t;
}

function movement(ctx: Context) {
  const b = activeBusiness(ctx);
  const from = timeQuery(ctx, "date_from");
  const to = timeQuery(ctx, "date_to");
  const by = new Map<string, { money_location_id: string; in_minor: number; out_minor: number; count: number; last_at: string | null }>();
  for (const t of businessTransactions(ctx.state, b)) {
    const at = Date.parse(t.occurred_at);
    if (!isListed(t) || (from !== null && at < from) || (to !== null && at > to)) continue;
    const row = by.get(t.money_location_id) ?? { money_location_id: t.money_location_id, in_minor: 0, out_minor: 0, count: 0, last_at: null };
    if (t.type === "income") row.in_minor += t.amount_minor;
    else row.out_minor += t.amount_minor;
    row.count += 1;
    if (row.last_at === null || t.occurred_at > row.last_at) row.last_at = t.occurred_at;
    by.set(t.money_location_id, row);
  }
  return ok([...by.values()]);
}

function categoryName(ctx: Context, b: Business, code: string): string {
  return ctx.state.categories.find((c) => c.business_id === b.id && c.code === code)?.name ?? code.replace(/_/g, " ");
}

function journal(ctx: Context, b: Business, t: TransactionRecord, loc: MoneyLocation | undefined) {
  const money = { ledger_account_name: loc?.label ?? "Unknown account", ledger_account_code: LOCATION_CODES[loc?.type ?? ""] ?? "" };
  const other = { ledger_account_name: categoryName(ctx, b, t.category_code), ledger_account_code: CATEGORY_CODES[t.category_code] ?? "" };
  const [debit, credit] = t.type === "income" ? [money, other] : [other, money];
  const line = (n: number, side: "debit" | "credit", account: typeof money) => ({
    id: `${t.id}-j${n}`, ...account, entry_side: side, currency: t.currency, amount_minor: t.amount_minor,
  });
  const lines = [line(1, "debit", debit), line(2, "credit", credit)];
  // A reversal posts the same lines on the other sides; a deleted entry leaves the books.
  if (t.is_nullified) lines.push(line(3, "debit", credit), line(4, "credit", debit));
  return lines;
}

function postingSummary(ctx: Context, b: Business, t: TransactionRecord, loc: MoneyLocation | undefined) {
  const where = loc?.label ?? "the account";
  const category = categoryName(ctx, b, t.category_code);
  if (t.is_nullified) return { posting_status: "reversed", explanation: `Posted, then reversed: ${where} and ${category} are back where they were.` };
  if (t.review_status !== "confirmed" && t.review_status !== "corrected") {
    return { posting_status: "awaiting_review", explanation: "Not in the books yet: it posts once it is confirmed." };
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

function findEntry(ctx: Context): { t: TransactionRecord; b: Business } {
  const b = activeBusiness(ctx);
  const t = businessTransactions(ctx.state, b).find((x) => x.id === ctx.params.id && !x.is_deleted);
  if (!t) throw notFound("Transaction");
  return { t, b };
}

function detail(ctx: Context) {
  const { t, b } = findEntry(ctx);
  const loc = locationOf(ctx.state, b.id, t.money_location_id);
  const all = businessTransactions(ctx.state, b).filter((o) => o.id !== t.id && !o.is_deleted);
  const who = (t.counterparty_name ?? "").trim().toLowerCase();
  // The other parts of a split, the other leg of a transfer, then others with the same counterparty.
  const related = all.filter(
    (o) =>
      (t.split_parent_transaction_id !== null && (o.id === t.split_parent_transaction_id || o.split_parent_transaction_id === t.split_parent_transaction_id)) ||
      t.split_into.includes(o.id) ||
      (t.transfer_id !== null && o.transfer_id === t.transfer_id) ||
      (who !== "" && (o.counterparty_name ?? "").trim().toLowerCase() === who),
  );
  return ok({
    transaction: t,
    money_location: loc ? { label: loc.label } : null,
    posting_summary: postingSummary(ctx, b, t, loc),
    alerts: alertsOf(t),
    journal_entries: journal(ctx, b, t, loc),
    related_transactions: related.slice(0, 10).map((o) => ({
      id: o.id, note: o.note, counterparty_name: o.counterparty_name, category_code: o.category_code, currency: o.currency, amount_minor: o.amount_minor,
    })),
  });
}

function close(ctx: Context, action: "nullify" | "delete") {
  const user = signedIn(ctx);
  const { t, b } = findEntry(ctx);
  const stored = ctx.state.transactions.find((x) => x === t);
  if (!stored) throw new ApiFail(409, "This entry belongs to a sale or an invoice — change it there.");
  if (t.is_nullified) throw new ApiFail(409, "This entry has already been reversed.");
  const r = bodyObject(ctx).reason;
  if (typeof r !== "string" || r.trim().length < 3) throw new ApiFail(422, "Say why in a few words.");
  const reason = r.trim();
  const loc = locationOf(ctx.state, b.id, t.money_location_id);
  if (loc && isListed(t)) loc.balance_minor -= t.type === "income" ? t.amount_minor : -t.amount_minor;
  const at = nowText(ctx.state);
  if (action === "nullify") Object.assign(t, { is_nullified: true, nullified_at: at, nullify_reason: reason, nullified_by: user.display_name });
  else {
    Object.assign(t, { is_deleted: true, deleted_at: at, delete_reason: reason, deleted_by: user.display_name });
    binTransaction(ctx.state, t, user.display_name, reason);
  }
  return ok({ id: t.id, status: action === "nullify" ? "nullified" : "deleted" });
}

export const balanceRoutes: Route[] = [
  { method: "GET", pattern: "/transactions/movement", handler: movement },
  { method: "GET", pattern: "/transactions/:id", handler: detail },
  // Named one by one so the other "/transactions/…/…" writes stay free.
  { method: "POST", pattern: "/transactions/:id/nullify", handler: (ctx) => close(ctx, "nullify") },
  { method: "POST", pattern: "/transactions/:id/delete", handler: (ctx) => close(ctx, "delete") },
];
