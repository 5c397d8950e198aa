// The money register: the paged transaction sheet, edits, manual entries in a
// batch, splitting an entry over categories, transfers between the business's
// own accounts, and the categories entries are filed under.
import { randomUUID } from "node:crypto";
import { ApiFail, bodyObject, intField, invalid, isObject, notFound, ok, textField, type Context, type Route } from "../http.js";
import { currencyDigits } from "../state/currency.js";
import { locationOf, nowText, type Business, type MoneyLocation } from "../state.js";
import { TRANSFER_CATEGORY, transactionRecord, type CategoryRecord, type TransactionRecord } from "../seed-money.js";
import { businessTransactions, installmentPaymentOf, isListed, isReconciled, receiptIdOf } from "../state/money-register.js";
import { activeBusiness, formatMinor, requireRole, signedIn } from "./common.js";
import { ACCOUNT_GROUPS } from "../state/account-groups.js";

const MAX_PAGE_SIZE = 200;
export const CATEGORY_OWNER_TEXT = "Only the owner can change categories.";
export const CATEGORY_ADD_TEXT = "Only the owner or the accountant can add a category.";

// Why an entry cannot be changed here, by who wrote it.
const LOCKED_SOURCES: Record<string, string> = {
  pos: "Written by the till — change it on the sale",
  pos_sale: "Written by the till — change it on the sale",
  invoice: "Written by an invoice — change it on the invoice",
  invoice_payment: "An invoice payment — change it on the invoice",
  supplier_bill: "Written by a bill — change it on the bill",
  supplier_bill_payment: "A bill payment — change it on the bill",
  fixed_asset_depreciation: "Depreciation — change it on the asset",
  issued_receipt: "Written by a receipt — correct or void the receipt",
  installment: "An installment payment — change it on the arrangement",
  assistant: "Recorded by the assistant — undo it there",
};

function lockReason(t: TransactionRecord): string | null {
  const bySource = LOCKED_SOURCES[t.source_type];
  if (bySource) return bySource;
  if (t.category_code === TRANSFER_CATEGORY) return "A transfer leg — reverse the transfer instead";
  if (t.is_nullified || t.is_deleted) return "This entry was reversed or deleted.";
  return null;
}

function categoriesOf(ctx: Context, b: Business, type: "income" | "expense" | null): CategoryRecord[] {
  return ctx.state.categories.filter((c) => c.business_id === b.id && (type === null || c.direction === type));
}

function categoryName(ctx: Context, b: Business, code: string): string {
  if (code === TRANSFER_CATEGORY) return "Transfer";
  return ctx.state.categories.find((c) => c.business_id === b.id && c.code === code)?.name ?? code;
}

// The record as the pages read it.
function wire(ctx: Context, b: Business, t: TransactionRecord) {
  const { business_id: _b, split_into, transfer_id, ...rest } = t;
  return {
    ...rest,
    category_name: categoryName(ctx, b, t.category_code),
    is_split: split_into.length > 0,
    transfer_id,
    is_reconciled: isReconciled(ctx.state, t.id),
    receipt_id: receiptIdOf(ctx.state, b, t),
  };
}

function dayBound(ctx: Context, key: string): number | null {
  const v = ctx.query.get(key);
  if (v === null || v === "") return null;
  const t = Date.parse(v);
  if (Number.isNaN(t)) throw invalid([["query", key], "Input should be a valid datetime"]);
  return t;
}

function queryInt(ctx: Context, key: string, fallback: number, min: number, max: number): number {
  const v = ctx.query.get(key);
  if (v === null || v === "") return fallback;
  if (!/^\d+$/.test(v) || Number(v) < min || Number(v) > max) throw invalid([["query", key], `Input should be a whole number from ${min} to ${max}`]);
  return Number(v);
}

const SORTS: Record<string, (t: TransactionRecord) => string | number> = {
  occurred_at: (t) => t.occurred_at,
  category_code: (t) => t.category_code,
  amount_minor: (t) => t.amount_minor,
  counterparty_name: (t) => (t.counterparty_name ?? "").toLowerCase(),
};

function sheet(ctx: Context) {
  const b = activeBusiness(ctx);
  const page = queryInt(ctx, "page", 1, 1, 100_000);
  const pageSize = queryInt(ctx, "page_size", 100, 1, MAX_PAGE_SIZE);
  const sortKey = ctx.query.get("sort") || "occurred_at";
  const by = SORTS[sortKey];
  if (!by) throw invalid([["query", "sort"], `Cannot sort by ${sortKey}`]);
  const direction = ctx.query.get("direction") || "desc";
  if (direction !== "asc" && direction !== "desc") throw invalid([["query", "direction"], "Input should be 'asc' or 'desc'"]);
  const type = ctx.query.get("transaction_type");
  if (type !== null && type !== "" && type !== "income" && type !== "expense") {
    throw invalid([["query", "transaction_type"], "Input should be 'income' or 'expense'"]);
  }
  const from = dayBound(ctx, "date_from");
  const to = dayBound(ctx, "date_to");
  const q = (ctx.query.get("q") ?? "").trim().toLowerCase();
  const location = ctx.query.get("money_location_id");

  const inScope = businessTransactions(ctx.state, b).filter((t) => {
    if (!isListed(t)) return false;
    const at = Date.parse(t.occurred_at);
    if (from !== null && at < from) return false;
    if (to !== null && at > to) return false;
    if (location && t.money_location_id !== location) return false;
    if (q) {
      const hay = [t.note, t.counterparty_name, t.category_code, categoryName(ctx, b, t.category_code)].join("\n").toLowerCase();
      if (!hay.includes(q)) return false;
    }
    return true;
  });
  const counts = new Map<string, number>();
  for (const t of inScope) counts.set(t.currency, (counts.get(t.currency) ?? 0) + 1);
  const currencies = [...counts.entries()].sort((x, y) => y[1] - x[1] || x[0].localeCompare(y[0])).map(([currency, count]) => ({ currency, count }));
  const chosen = ctx.query.get("currency");
  const currency = chosen || (counts.has(b.base_currency) || counts.size === 0 ? b.base_currency : currencies[0]!.currency);
  const inCurrency = inScope.filter((t) => t.currency === currency);
  const typed = type ? inCurrency.filter((t) => t.type === type) : inCurrency;
  const sign = direction === "asc" ? 1 : -1;
  const sorted = [...typed].sort((x, y) => {
    const a = by(x);
    const c = by(y);
    const d = a < c ? -1 : a > c ? 1 : 0;
    return d !== 0 ? d * sign : y.occurred_at.localeCompare(x.occurred_at) || x.id.localeCompare(y.id);
  });
  const total = sorted.length;
  const totalPages = Math.max(1, Math.ceil(total / pageSize));
  const items = sorted.slice((page - 1) * pageSize, page * pageSize).map((t) => wire(ctx, b, t));
  return ok({
    items,
    total_count: total,
    page,
    total_pages: totalPages,
    page_size: pageSize,
    has_next_page: page < totalPages,
    currency,
    currencies,
    totals: {
      in_minor: typed.filter((t) => t.type === "income").reduce((s, t) => s + t.amount_minor, 0),
      out_minor: typed.filter((t) => t.type === "expense").reduce((s, t) => s + t.amount_minor, 0),
    },
    type_counts: {
      all: inCurrency.length,
      income: inCurrency.filter((t) => t.type === "income").length,
      expense: inCurrency.filter((t) => t.type === "expense").length,
    },
  });
}

function findStored(ctx: Context, b: Business): TransactionRecord {
  const id = ctx.params.id!;
  const stored = ctx.state.transactions.find((t) => t.business_id === b.id && t.id === id);
  if (stored) return stored;
  const derived = businessTransactions(ctx.state, b).find((t) => t.id === id);
  if (derived) throw new ApiFail(409, lockReason(derived) ?? "This entry cannot be changed here.");
  throw notFound("Transaction");
}

function account(ctx: Context, b: Business, id: unknown, key: Array<string | number>): MoneyLocation {
  if (typeof id !== "string" || id === "") throw invalid([key, "Field required"]);
  const loc = locationOf(ctx.state, b.id, id);
  if (!loc || loc.type === "receivable") throw invalid([key, "Unknown account"]);
  return loc;
}

function typeOf(v: unknown, key: Array<string | number>): "income" | "expense" {
  if (v !== "income" && v !== "expense") throw invalid([key, "Input should be 'income' or 'expense'"]);
  return v;
}

function timeOf(v: unknown, key: Array<string | number>, fallback: string): string {
  if (v === undefined || v === null || v === "") return fallback;
  if (typeof v !== "string" || Number.isNaN(Date.parse(v))) throw invalid([key, "Input should be a valid datetime"]);
  return new Date(v).toISOString();
}

function optionalText(v: unknown, key: Array<string | number>, max: number): string | null {
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([key, "Input should be a valid string"]);
  const t = v.trim();
  if (t.length > max) throw invalid([key, `String should have at most ${max} characters`]);
  return t === "" ? null : t;
}

function positiveAmount(v: unknown, key: Array<string | number>): number {
  if (typeof v !== "number" || !Number.isSafeInteger(v)) throw invalid([key, "Input should be a valid integer"]);
  if (v <= 0) throw invalid([key, "Input should be greater than 0"]);
  return v;
}

function activeCategory(ctx: Context, b: Business, code: unknown, type: "income" | "expense", key: Array<string | number>): string {
  if (typeof code !== "string" || code === "") throw invalid([key, "Field required"]);
  const c = ctx.state.categories.find((x) => x.business_id === b.id && x.code === code);
  if (!c || c.direction !== type) throw invalid([key, `No ${type === "income" ? "money-in" : "money-out"} category "${code}"`]);
  return code;
}

function baseAmount(b: Business, amount: number, currency: string, rate: number | null): number | null {
  if (currency === b.base_currency) return amount;
  if (rate === null) return null;
  return Math.round((amount * rate * 10 ** currencyDigits(b.base_currency)) / 10 ** currencyDigits(currency));
}

function signed(t: Pick<TransactionRecord, "type" | "amount_minor">): number {
  return t.type === "income" ? t.amount_minor : -t.amount_minor;
}

function move(ctx: Context, b: Business, locationId: string, delta: number): void {
  const loc = locationOf(ctx.state, b.id, locationId);
  if (loc) loc.balance_minor += delta;
}

function editEntry(ctx: Context) {
  const b = activeBusiness(ctx);
  const t = findStored(ctx, b);
  const locked = lockReason(t);
  if (locked) throw new ApiFail(409, locked);
  if (t.split_parent_transaction_id === null && t.review_status !== "confirmed" && t.review_status !== "corrected") {
    throw new ApiFail(409, "Waiting for review — confirm it first");
  }
  const body = bodyObject(ctx);
  const type = typeOf(body.type, ["body", "type"]);
  const amount = positiveAmount(body.amount_minor, ["body", "amount_minor"]);
  const loc = account(ctx, b, body.money_location_id, ["body", "money_location_id"]);
  const currency = textField(body, "currency");
  if (currency !== loc.currency) throw invalid([["body", "currency"], `The account is in ${loc.currency}`]);
  const category = activeCategory(ctx, b, body.category_code, type, ["body", "category_code"]);
  const note = optionalText(body.note, ["body", "note"], 255);
  const who = optionalText(body.counterparty_name, ["body", "counterparty_name"], 120);
  const when = timeOf(body.occurred_at, ["body", "occurred_at"], t.occurred_at);
  if (t.split_parent_transaction_id !== null && (amount !== t.amount_minor || loc.id !== t.money_location_id || type !== t.type)) {
    throw new ApiFail(409, "A part of a split — change the amount on the whole entry.");
  }
  move(ctx, b, t.money_location_id, -signed(t));
  Object.assign(t, {
    type,
    amount_minor: amount,
    currency,
    money_location_id: loc.id,
    category_code: category,
    note,
    counterparty_name: who,
    occurred_at: when,
    tax_treatment: body.tax_treatment === undefined ? t.tax_treatment : optionalText(body.tax_treatment, ["body", "tax_treatment"], 40),
    tax_rate_override: typeof body.tax_rate_override === "number" ? body.tax_rate_override : null,
    class_id: typeof body.class_id === "string" && body.class_id !== "" ? body.class_id : null,
    base_amount_minor: baseAmount(b, amount, currency, t.fx_rate),
    review_status: t.review_status === "confirmed" ? "corrected" : t.review_status,
  });
  move(ctx, b, t.money_location_id, signed(t));
  return ok(wire(ctx, b, t));
}

function recordBatch(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  if (!Array.isArray(body.entries) || body.entries.length === 0) throw invalid([["body", "entries"], "List should have at least 1 item"]);
  if (body.entries.length > 100) throw invalid([["body", "entries"], "List should have at most 100 items"]);
  const now = nowText(ctx.state);
  // every entry is checked before any is kept: all together, or not at all
  const made = body.entries.map((raw, i): TransactionRecord => {
    const at = (k: string) => ["body", "entries", i, k];
    if (!isObject(raw)) throw invalid([["body", "entries", i], "Expected a JSON object"]);
    const type = typeOf(raw.type, at("type"));
    const amount = positiveAmount(raw.amount_minor, at("amount_minor"));
    const loc = account(ctx, b, raw.money_location_id, at("money_location_id"));
    if (raw.currency !== loc.currency) throw invalid([at("currency"), `The account is in ${loc.currency}`]);
    const rate = raw.fx_rate === undefined || raw.fx_rate === null ? null : raw.fx_rate;
    if (rate !== null && (typeof rate !== "number" || !(rate > 0))) throw invalid([at("fx_rate"), "Input should be greater than 0"]);
    const fx = loc.currency === b.base_currency ? null : rate;
    return transactionRecord({
      id: `txn-${randomUUID()}`,
      business_id: b.id,
      type,
      category_code: activeCategory(ctx, b, raw.category_code, type, at("category_code")),
      amount_minor: amount,
      currency: loc.currency,
      money_location_id: loc.id,
      occurred_at: timeOf(raw.occurred_at, at("occurred_at"), now),
      created_at: now,
      note: optionalText(raw.note, at("note"), 255),
      counterparty_name: optionalText(raw.counterparty_name, at("counterparty_name"), 120),
      class_id: typeof raw.class_id === "string" && raw.class_id !== "" ? raw.class_id : null,
      fx_rate: fx,
      base_amount_minor: baseAmount(b, amount, loc.currency, fx),
    });
  });
  for (const t of made) {
    ctx.state.transactions.push(t);
    move(ctx, b, t.money_location_id, signed(t));
  }
  return ok({ transactions: made.map((t) => t.id) }, 201);
}

// An installment payment's entry may be split over categories: the payment
// stays on its arrangement, the parts take its place in the register.
function splittable(ctx: Context, b: Business): { t: TransactionRecord; mark: (ids: string[]) => void } {
  const payment = installmentPaymentOf(ctx.state, b, ctx.params.id!);
  const entry = payment ? businessTransactions(ctx.state, b).find((x) => x.id === payment.id) : undefined;
  if (payment && entry) {
    if (entry.is_nullified) throw new ApiFail(409, "This entry was reversed or deleted.");
    return { t: entry, mark: (ids) => { payment.split_into = ids; } };
  }
  const t = findStored(ctx, b);
  const locked = lockReason(t);
  if (locked) throw new ApiFail(409, locked);
  return { t, mark: (ids) => { t.split_into = ids; } };
}

function splitEntry(ctx: Context) {
  const b = activeBusiness(ctx);
  const { t, mark } = splittable(ctx, b);
  if (t.split_into.length > 0 || t.split_parent_transaction_id !== null) throw new ApiFail(409, "This entry is already split.");
  const body = bodyObject(ctx);
  if (!Array.isArray(body.lines) || body.lines.length < 2) throw invalid([["body", "lines"], "List should have at least 2 items"]);
  const lines = body.lines.map((raw, i) => {
    if (!isObject(raw)) throw invalid([["body", "lines", i], "Expected a JSON object"]);
    return {
      category_code: activeCategory(ctx, b, raw.category_code, t.type, ["body", "lines", i, "category_code"]),
      amount_minor: positiveAmount(raw.amount_minor, ["body", "lines", i, "amount_minor"]),
    };
  });
  const sum = lines.reduce((s, l) => s + l.amount_minor, 0);
  if (sum !== t.amount_minor) {
    throw new ApiFail(422, `The lines add up to ${formatMinor(sum, t.currency)}, but the entry is ${formatMinor(t.amount_minor, t.currency)}.`);
  }
  const parts = lines.map((l, i) =>
    transactionRecord({
      ...t,
      id: `${t.id}-part-${i + 1}`,
      category_code: l.category_code,
      amount_minor: l.amount_minor,
      base_amount_minor: baseAmount(b, l.amount_minor, t.currency, t.fx_rate),
      split_parent_transaction_id: t.id,
      split_into: [],
      created_at: nowText(ctx.state),
    }),
  );
  mark(parts.map((p) => p.id));
  ctx.state.transactions.push(...parts);
  return ok({ transaction_id: t.id, parts: parts.map((p) => wire(ctx, b, p)) });
}

function transfer(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const fromId = body.from_money_location_id;
  const toId = body.to_money_location_id;
  if (typeof fromId !== "string" || typeof toId !== "string" || fromId === "" || toId === "") throw new ApiFail(422, "Choose both accounts.");
  if (fromId === toId) throw new ApiFail(422, "Pick two different accounts.");
  const from = account(ctx, b, fromId, ["body", "from_money_location_id"]);
  const to = account(ctx, b, toId, ["body", "to_money_location_id"]);
  const amount = positiveAmount(body.amount_minor, ["body", "amount_minor"]);
  if (body.currency !== from.currency) throw invalid([["body", "currency"], `The account is in ${from.currency}`]);
  let arrived = amount;
  if (to.currency !== from.currency) {
    const got = intField(body, "to_amount_minor", { optional: true });
    if (got === null || got <= 0) throw new ApiFail(422, `Say how much arrived in ${to.currency} — we cannot guess the rate you got.`);
    if (body.to_currency !== to.currency) throw invalid([["body", "to_currency"], `The account is in ${to.currency}`]);
    arrived = got;
  }
  const when = timeOf(body.occurred_at, ["body", "occurred_at"], nowText(ctx.state));
  const note = optionalText(body.note, ["body", "note"], 255);
  const transferId = `trf-${randomUUID()}`;
  const user = signedIn(ctx);
  const leg = (loc: MoneyLocation, type: "income" | "expense", amt: number) =>
    transactionRecord({
      id: `txn-${randomUUID()}`,
      business_id: b.id,
      type,
      category_code: TRANSFER_CATEGORY,
      amount_minor: amt,
      currency: loc.currency,
      money_location_id: loc.id,
      occurred_at: when,
      created_at: nowText(ctx.state),
      note,
      counterparty_name: null,
      source_type: "transfer",
      transfer_id: transferId,
      base_amount_minor: loc.currency === b.base_currency ? amt : null,
    });
  const out = leg(from, "expense", amount);
  const into = leg(to, "income", arrived);
  // the two amounts are the rate the money changed at: the foreign leg counts at it
  const [home, away] = from.currency === b.base_currency ? [out, into] : to.currency === b.base_currency ? [into, out] : [null, null];
  if (home && away && away.amount_minor > 0) {
    away.base_amount_minor = home.amount_minor;
    away.fx_rate = (home.amount_minor / 10 ** currencyDigits(home.currency)) / (away.amount_minor / 10 ** currencyDigits(away.currency));
  }
  ctx.state.transactions.push(out, into);
  from.balance_minor -= amount;
  to.balance_minor += arrived;
  return ok({ transfer_id: transferId, transactions: [out.id, into.id], recorded_by: user.display_name }, 201);
}

function listCategories(ctx: Context) {
  const b = activeBusiness(ctx);
  const t = ctx.query.get("transaction_type");
  const type = t === "income" || t === "expense" ? t : null;
  const all = ctx.query.get("include_inactive") === "true";
  return ok(categoriesOf(ctx, b, type).filter((c) => all || c.is_active).map(categoryView));
}

// The code is the category's id.
function categoryView(c: CategoryRecord) {
  return { id: c.code, code: c.code, name: c.name, direction: c.direction, is_active: c.is_active, account_group: c.account_group ?? null };
}

// Switched on or off, renamed, or placed on a line of the profit and loss ("" clears it).
function updateCategory(ctx: Context) {
  const b = requireRole(ctx, ["owner"], CATEGORY_OWNER_TEXT);
  const c = categoriesOf(ctx, b, null).find((x) => x.code === ctx.params.id);
  if (!c) throw notFound("Category");
  const body = bodyObject(ctx);
  if ("is_active" in body) {
    if (typeof body.is_active !== "boolean") throw invalid([["body", "is_active"], "Input should be a valid boolean"]);
    c.is_active = body.is_active;
  }
  if ("name" in body) {
    const name = optionalText(body.name, ["body", "name"], 60);
    if (name === null) throw invalid([["body", "name"], "Field required"]);
    const taken = categoriesOf(ctx, b, null).find((x) => x !== c && x.name.toLowerCase() === name.toLowerCase());
    if (taken) throw new ApiFail(409, `There is already a category called "${taken.name}".`);
    c.name = name;
  }
  if ("account_group" in body) {
    const group = body.account_group;
    if (typeof group !== "string") throw invalid([["body", "account_group"], "Input should be a valid string"]);
    const known = ACCOUNT_GROUPS.find((g) => g.code === group);
    if (group !== "" && (!known || known.direction !== c.direction)) throw invalid([["body", "account_group"], "That line is not one for this category."]);
    c.account_group = group === "" ? null : group;
  }
  return ok(categoryView(c));
}

function addCategory(ctx: Context) {
  // the entry forms add categories as they go, so the bookkeeper may too
  const b = requireRole(ctx, ["owner", "accountant"], CATEGORY_ADD_TEXT);
  const body = bodyObject(ctx);
  const name = optionalText(body.name, ["body", "name"], 60);
  if (name === null) throw invalid([["body", "name"], "Field required"]);
  const direction = typeOf(body.direction, ["body", "direction"]);
  const taken = categoriesOf(ctx, b, null).find((c) => c.name.toLowerCase() === name.toLowerCase());
  if (taken) throw new ApiFail(409, `There is already a category called "${taken.name}".`);
  const asked = optionalText(body.code, ["body", "code"], 60);
  if (asked !== null && !/^[a-z0-9_]+$/.test(asked)) throw invalid([["body", "code"], "Use lower-case letters, digits and underscores."]);
  if (asked !== null && categoriesOf(ctx, b, null).some((c) => c.code === asked)) throw new ApiFail(409, `The code "${asked}" is taken.`);
  const slug = name.toLowerCase().replace(/[^a-z0-9]+/g, "_").replace(/^_|_$/g, "") || "category";
  let code = asked ?? slug;
  for (let n = 2; categoriesOf(ctx, b, null).some((c) => c.code === code); n++) code = `${slug}_${n}`;
  const made: CategoryRecord = { business_id: b.id, code, name, direction, is_active: true };
  ctx.state.categories.push(made);
  return ok(categoryView(made), 201);
}

export const moneyRoutes: Route[] = [
  { method: "GET", pattern: "/transactions/sheet", handler: sheet },
  { method: "PATCH", pattern: "/transactions/:id", handler: editEntry },
  { method: "POST", pattern: "/transactions/manual/batch", handler: recordBatch },
  { method: "POST", pattern: "/transactions/transfer", handler: transfer },
  { method: "POST", pattern: "/transactions/:id/split", handler: splitEntry },
  { method: "GET", pattern: "/categories", handler: listCategories },
  { method: "GET", pattern: "/businesses/current/categories", handler: listCategories },
  { method: "POST", pattern: "/businesses/current/categories", handler: addCategory },
  { method: "PATCH", pattern: "/businesses/current/categories/:id", handler: updateCategory },
];
