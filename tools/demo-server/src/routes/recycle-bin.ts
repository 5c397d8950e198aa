// The recycle bin (what was deleted, how long it is kept, putting it back)
// and moving a QuickBooks trial balance across as one opening entry. Only the
// owner opens the bin.
import { ApiFail, bodyObject, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { currencyDigits } from "../state/currency.js";
import type { BinEntry } from "../seed-recycle-bin.js";
import { retentionOf } from "../state/recycle-bin.js";
import { nextId, type Business, type DemoState } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";

const refuse = (message: string, status = 422) => new ApiFail(status, message);

function owner(ctx: Context): Business {
  const b = activeBusiness(ctx);
  if (signedIn(ctx).memberships[b.id] !== "owner") throw refuse("Only the owner can open the recycle bin.", 403);
  return b;
}

// Entries past their expiry are removed for good when the bin is next read.
function sweep(state: DemoState, businessId: string): void {
  const now = state.now().getTime();
  for (const e of state.recycleBin.entries) {
    if (e.business_id !== businessId || e.restored_at || e.permanently_deleted_at || !e.expires_at) continue;
    if (Date.parse(e.expires_at) <= now) removeForGood(state, e);
  }
}

function removeForGood(state: DemoState, e: BinEntry): void {
  e.permanently_deleted_at = state.now().toISOString();
  e.invoice = null;
  e.transaction_id = null;
  e.employee = null;
}

const ENTITY_TYPES = new Set(["transaction", "invoice", "employee"]);

function list(ctx: Context) {
  const b = owner(ctx);
  sweep(ctx.state, b.id);
  const type = ctx.query.get("entity_type");
  if (type !== null && !ENTITY_TYPES.has(type)) throw refuse("entity_type must be transaction, invoice or employee.");
  const withRestored = ctx.query.get("include_restored") === "true";
  const page = Number(ctx.query.get("page") ?? "1");
  const perPage = Number(ctx.query.get("per_page") ?? "30");
  if (!Number.isInteger(page) || page < 1) throw refuse("page must be a whole number from 1.");
  if (!Number.isInteger(perPage) || perPage < 1 || perPage > 100) throw refuse("per_page must be a whole number from 1 to 100.");
  const all = ctx.state.recycleBin.entries
    .filter((e) => e.business_id === b.id && (type === null || e.entity_type === type))
    .filter((e) => withRestored || (!e.restored_at && !e.permanently_deleted_at))
    .sort((x, y) => y.deleted_at.localeCompare(x.deleted_at));
  const items = all.slice((page - 1) * perPage, page * perPage).map(({ business_id: _b, invoice: _i, transaction_id: _t, employee: _e, ...e }) => e);
  return ok({ items, total: all.length, per_page: perPage });
}

function findEntry(ctx: Context): BinEntry {
  const b = owner(ctx);
  const e = ctx.state.recycleBin.entries.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!e) throw notFound("Recycle bin entry");
  if (e.restored_at) throw refuse("That is already back where it was.", 409);
  if (e.permanently_deleted_at) throw refuse("That was deleted for good and cannot be put back.", 409);
  return e;
}

// A deleted money entry comes back into the register and its account.
function restoreTransaction(ctx: Context, e: BinEntry, id: string) {
  const t = ctx.state.transactions.find((x) => x.business_id === e.business_id && x.id === id);
  if (!t || !t.is_deleted) throw refuse("That entry is already in the books.", 409);
  Object.assign(t, { is_deleted: false, deleted_at: null, delete_reason: null, deleted_by: null });
  const loc = ctx.state.locations.find((l) => l.business_id === e.business_id && l.id === t.money_location_id);
  if (loc && !t.is_nullified && t.split_into.length === 0) loc.balance_minor += t.type === "income" ? t.amount_minor : -t.amount_minor;
}

function restore(ctx: Context) {
  const e = findEntry(ctx);
  if (e.transaction_id) {
    restoreTransaction(ctx, e, e.transaction_id);
    e.transaction_id = null;
    e.restored_at = ctx.state.now().toISOString();
    return noContent();
  }
  if (e.employee) {
    const person = e.employee;
    if (ctx.state.staff.employees.some((x) => x.id === person.id)) throw refuse("That person is already on the books.", 409);
    ctx.state.staff.employees.push(person);
    e.employee = null;
    e.restored_at = ctx.state.now().toISOString();
    return noContent();
  }
  if (!e.invoice) throw refuse("That cannot be put back.", 409);
  const inv = e.invoice;
  if (ctx.state.invoices.some((i) => i.id === inv.id)) throw refuse("That invoice is already in the books.", 409);
  if (ctx.state.invoices.some((i) => i.business_id === inv.business_id && i.invoice_number === inv.invoice_number)) {
    const counter = `invoice-${inv.business_id}`;
    const highest = ctx.state.invoices
      .filter((i) => i.business_id === inv.business_id)
      .reduce((m, i) => Math.max(m, Number(/(\d+)$/.exec(i.invoice_number)?.[1] ?? 0)), 0);
    const seq = Math.max(highest, ctx.state.counters[counter] ?? 0) + 1;
    ctx.state.counters[counter] = seq;
    inv.invoice_number = `INV-${String(seq).padStart(4, "0")}`;
  }
  ctx.state.invoices.push(inv);
  e.invoice = null;
  e.restored_at = ctx.state.now().toISOString();
  return noContent();
}

// ---- QuickBooks trial balance ----

type Kind = "asset" | "liability" | "equity" | "income" | "expense";
const KINDS: readonly Kind[] = ["asset", "liability", "equity", "income", "expense"];
const GUESS: Array<[RegExp, Kind]> = [
  [/payable|loan|overdraft|accrued|vat|tax/i, "liability"],
  [/bank|cash|receivable|inventory|stock|deposit|equipment|vehicle|furniture/i, "asset"],
  [/equity|capital|retained|drawings/i, "equity"],
  [/sales|income|revenue|interest received/i, "income"],
  [/expense|cost|rent|wages|salar|fuel|utilit|repair|insurance/i, "expense"],
];

interface Row {
  source_name: string;
  suggested_class: Kind | null;
  needs_class: boolean;
  suggested_code: string;
  debit_minor: number;
  credit_minor: number;
}

function csvRows(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i]!;
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') (field += '"'), i++;
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") row.push(field), (field = "");
    else if (c === "\n" || c === "\r") {
      if (c === "\r" && text[i + 1] === "\n") i++;
      row.push(field);
      rows.push(row);
      row = [];
      field = "";
    } else field += c;
  }
  if (field !== "" || row.length > 0) row.push(field), rows.push(row);
  return rows.filter((r) => r.some((f) => f.trim() !== ""));
}

// "1,234.50" in a currency with `decimals` places → minor units; empty → 0.
export function amountMinor(text: string, decimals: number): number | null {
  let t = text.trim().replace(/,/g, "");
  if (t === "") return 0;
  let sign = 1;
  if (/^\(.*\)$/.test(t)) (sign = -1), (t = t.slice(1, -1));
  if (t.startsWith("-")) (sign = -sign), (t = t.slice(1));
  const m = /^(\d+)(?:\.(\d+))?$/.exec(t);
  if (!m) return null;
  const frac = (m[2] ?? "").padEnd(decimals, "0");
  if (frac.length > decimals && /[1-9]/.test(frac.slice(decimals))) return null;
  return sign * (Number(m[1]) * 10 ** decimals + Number(frac.slice(0, decimals) || "0"));
}

export function slugOf(name: string): string {
  return name.toLowerCase().replace(/[^a-z0-9]+/g, "_").replace(/^_/, "").replace(/_$/, "").slice(0, 40);
}

interface Parsed {
  rows: Row[];
  sourceDebit: number;
  sourceCredit: number;
  blockers: string[];
}

function parse(b64: unknown, decimals: number): Parsed {
  if (typeof b64 !== "string" || b64 === "" || !/^[A-Za-z0-9+/]*={0,2}$/.test(b64)) throw refuse("content_b64 must be the file in Base64.");
  const text = Buffer.from(b64, "base64").toString("utf8").replace(/^\uFEFF/, "");
  const rows = csvRows(text);
  const head = rows.findIndex((r) => r.some((f) => /debit/i.test(f)) && r.some((f) => /credit/i.test(f)));
  if (head < 0) throw refuse("That is not a QuickBooks trial balance: no Debit and Credit columns.");
  const debitAt = rows[head]!.findIndex((f) => /debit/i.test(f));
  const creditAt = rows[head]!.findIndex((f) => /credit/i.test(f));
  const nameAt = Math.max(0, rows[head]!.findIndex((f) => /account/i.test(f)));
  const out: Row[] = [];
  const blockers: string[] = [];
  let sourceDebit: number | null = null;
  let sourceCredit: number | null = null;
  for (const r of rows.slice(head + 1)) {
    const name = (r[nameAt] || r.find((f) => f.trim() !== "") || "").trim();
    const debit = amountMinor(r[debitAt] ?? "", decimals);
    const credit = amountMinor(r[creditAt] ?? "", decimals);
    if (debit === null || credit === null) {
      blockers.push(`The amounts for ${name || "a row"} could not be read.`);
      continue;
    }
    if (/^total$/i.test(name)) {
      sourceDebit = debit;
      sourceCredit = credit;
      continue;
    }
    if (name === "" || (debit === 0 && credit === 0)) continue;
    const kind = GUESS.find(([re]) => re.test(name))?.[1] ?? null;
    out.push({ source_name: name, suggested_class: kind, needs_class: kind === null, suggested_code: kind ? `${kind}_${slugOf(name)}` : "", debit_minor: debit, credit_minor: credit });
  }
  const sum = (k: "debit_minor" | "credit_minor") => out.reduce((t, r) => t + r[k], 0);
  if (sourceDebit === null || sourceCredit === null) blockers.push("The file has no TOTAL row to check against.");
  return { rows: out, sourceDebit: sourceDebit ?? sum("debit_minor"), sourceCredit: sourceCredit ?? sum("credit_minor"), blockers };
}

function withMapping(p: Parsed, mapping: unknown): Row[] {
  if (mapping === undefined) return p.rows;
  if (!Array.isArray(mapping)) throw refuse("mapping must be a list.");
  return p.rows.map((r) => {
    const m = mapping.find((x) => typeof x === "object" && x !== null && (x as { source_name?: unknown }).source_name === r.source_name) as Partial<Row> | undefined;
    const kind = m?.suggested_class;
    if (!m || !kind || !KINDS.includes(kind)) return r;
    const code = typeof m.suggested_code === "string" && m.suggested_code !== "" ? m.suggested_code : `${kind}_${slugOf(r.source_name)}`;
    return { ...r, suggested_class: kind, needs_class: false, suggested_code: code };
  });
}

function preview(ctx: Context, b: Business) {
  const body = bodyObject(ctx);
  const decimals = currencyDigits(b.base_currency);
  const p = parse(body.content_b64, decimals);
  const mapping = withMapping(p, body.mapping);
  const placed = mapping.filter((r) => r.suggested_class !== null);
  const unplaced = mapping.filter((r) => r.suggested_class === null);
  const resultingDebit = placed.reduce((t, r) => t + r.debit_minor, 0);
  const resultingCredit = placed.reduce((t, r) => t + r.credit_minor, 0);
  const blockers = [...p.blockers];
  if (unplaced.length > 0) blockers.push(`${unplaced.length} ${unplaced.length === 1 ? "account needs" : "accounts need"} a category before anything is imported.`);
  if (p.sourceDebit !== p.sourceCredit) blockers.push("The file's debits and credits do not match, so it is not a complete trial balance.");
  else if (resultingDebit !== p.sourceDebit || resultingCredit !== p.sourceCredit) blockers.push("What we would import does not add up to the file's totals.");
  return {
    can_proceed: blockers.length === 0,
    source_total_debit_minor: p.sourceDebit,
    source_total_credit_minor: p.sourceCredit,
    resulting_total_debit_minor: resultingDebit,
    resulting_total_credit_minor: resultingCredit,
    blockers,
    account_count: mapping.length,
    unplaced_accounts: unplaced.map((r) => r.source_name),
    mapping,
  };
}

export const recycleBinRoutes: Route[] = [
  { method: "GET", pattern: "/recycle-bin", handler: list },
  { method: "GET", pattern: "/recycle-bin/settings", handler: (ctx) => ok({ retention_days: retentionOf(ctx.state, owner(ctx).id) }) },
  {
    method: "PATCH",
    pattern: "/recycle-bin/settings",
    handler: (ctx) => {
      const b = owner(ctx);
      const days = bodyObject(ctx).retention_days;
      if (typeof days !== "number" || !Number.isInteger(days) || days < 0 || days > 3650) throw refuse("Days must be a whole number from 0 to 3650.");
      const row = ctx.state.recycleBin.retention.find((r) => r.business_id === b.id);
      if (row) row.retention_days = days;
      else ctx.state.recycleBin.retention.push({ business_id: b.id, retention_days: days });
      return ok({ retention_days: days });
    },
  },
  { method: "POST", pattern: "/recycle-bin/:id/restore", handler: restore },
  {
    method: "DELETE",
    pattern: "/recycle-bin/:id",
    handler: (ctx) => {
      removeForGood(ctx.state, findEntry(ctx));
      return noContent();
    },
  },
  { method: "POST", pattern: "/migration/quickbooks/preview", handler: (ctx) => ok(preview(ctx, activeBusiness(ctx))) },
  {
    method: "POST",
    pattern: "/migration/quickbooks/execute",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const asOf = bodyObject(ctx).as_of;
      if (typeof asOf !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(asOf)) throw refuse("as_of must be a date (YYYY-MM-DD).");
      const p = preview(ctx, b);
      if (!p.can_proceed) throw refuse(p.blockers[0] ?? "These balances do not tie.");
      const journal = {
        id: nextId(ctx.state, "mig"), business_id: b.id, as_of: asOf, accounts: p.mapping.map((r) => r.suggested_code),
        lines: p.mapping.length, total_debit_minor: p.resulting_total_debit_minor, total_credit_minor: p.resulting_total_credit_minor,
      };
      ctx.state.recycleBin.migrations.push(journal);
      return ok({ journal_id: journal.id, accounts_created: new Set(journal.accounts).size, lines_posted: journal.lines, total_debit_minor: journal.total_debit_minor, total_credit_minor: journal.total_credit_minor });
    },
  },
  {
    method: "POST",
    pattern: "/migration/quickbooks/rollback",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const id = bodyObject(ctx).journal_id;
      const books = ctx.state.recycleBin;
      const before = books.migrations.length;
      books.migrations = books.migrations.filter((m) => !(m.business_id === b.id && m.id === id));
      if (books.migrations.length === before) throw notFound("Migration");
      return noContent();
    },
  },
];
