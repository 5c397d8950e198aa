// The tax workspace of the active business: VAT and withholding over a period
// worked out from the book's entries, the checks before filing, and the
// period's return (prepare, mark filed, reopen), with its CSV.
import { ApiFail, bodyObject, ok, type Context, type Route } from "../http.js";
import { TRANSFER_CATEGORY, type TransactionRecord } from "../seed-money.js";
import { businessTransactions } from "../state/money-register.js";
import type { TaxFiling, TaxProfile, Treatment } from "../seed-tax.js";
import { nextId, nowText, type Business } from "../state.js";
import { activeBusiness } from "./common.js";
import { csvCell } from "../csv-cell.js";

const DAY = 86_400_000;
export const RANGE_KEYS = ["30d", "90d", "ytd", "all"] as const;
type RangeKey = (typeof RANGE_KEYS)[number];
const RANGE_LABELS: Record<RangeKey, string> = { "30d": "Last 30 days", "90d": "Last 90 days", ytd: "This year", all: "All time" };
const BAD_RANGE = "The period must be one of 30d, 90d, ytd or all.";

function rangeKey(v: unknown): RangeKey {
  if (typeof v === "string" && (RANGE_KEYS as readonly string[]).includes(v)) return v as RangeKey;
  throw new ApiFail(422, BAD_RANGE);
}

function since(key: RangeKey, now: Date): number {
  if (key === "30d") return now.getTime() - 30 * DAY;
  if (key === "90d") return now.getTime() - 90 * DAY;
  if (key === "ytd") return Date.UTC(now.getUTCFullYear(), 0, 1);
  return -Infinity;
}

const inBook = (t: TransactionRecord) => !t.is_nullified && !t.is_deleted && t.split_into.length === 0 && t.category_code !== TRANSFER_CATEGORY;

function baseAmount(t: TransactionRecord, business: Business): number | null {
  return t.currency === business.base_currency ? t.amount_minor : t.base_amount_minor;
}

// The tax inside a tax-inclusive amount, rounded to the unit.
export function taxIn(amount: number, rate: number): number {
  return rate <= 0 ? 0 : Math.round((amount * rate) / (100 + rate));
}

interface Work {
  business: Business;
  profile: TaxProfile;
  key: RangeKey;
  entries: TransactionRecord[];
}

function workOf(ctx: Context, key: RangeKey): Work {
  const business = activeBusiness(ctx);
  const profile = ctx.state.tax.profiles[business.id] ?? {
    sales_tax_name: "Tax", sales_tax_rate: 0, withholding_enabled: false, withholding_rate: 0, filing_frequency: "monthly",
  };
  const from = since(key, ctx.state.now());
  const entries = businessTransactions(ctx.state, business).filter((t) => inBook(t) && Date.parse(t.occurred_at) >= from);
  return { business, profile, key, entries };
}

function figures(ctx: Context, w: Work) {
  const treatments: Record<string, Treatment> = ctx.state.tax.treatments[w.business.id] ?? {};
  const name = w.profile.sales_tax_name;
  let output = 0, input = 0, withheld = 0, sales = 0, purchases = 0;
  const breakdown = new Map<string, { category_code: string; direction: string; treatment: string; effective_rate: number; tax_minor: number }>();
  const uncovered = new Set<string>();
  let uncoveredCount = 0, uncoveredAmount = 0, reviewCount = 0, reviewAmount = 0, noRate = 0;
  for (const t of w.entries) {
    const amount = baseAmount(t, w.business);
    if (amount === null) {
      noRate += 1;
      continue;
    }
    if (t.review_status !== "confirmed" && t.review_status !== "corrected") {
      reviewCount += 1;
      reviewAmount += amount;
    }
    const how = treatments[t.category_code];
    if (!how) {
      uncovered.add(t.category_code);
      uncoveredCount += 1;
      uncoveredAmount += amount;
      continue;
    }
    const tax = how.treatment === "standard" ? taxIn(amount, how.rate) : 0;
    if (t.type === "income") {
      output += tax;
      sales += 1;
    } else {
      input += tax;
      purchases += 1;
      if (w.profile.withholding_enabled && how.treatment === "standard") withheld += Math.round(((amount - tax) * w.profile.withholding_rate) / 100);
    }
    const k = `${t.category_code}:${t.type}`;
    const row = breakdown.get(k) ?? { category_code: t.category_code, direction: t.type, treatment: how.treatment, effective_rate: how.rate, tax_minor: 0 };
    row.tax_minor += tax;
    breakdown.set(k, row);
  }
  const net = output - input;
  const summary = {
    output_tax_minor: output,
    input_tax_minor: input,
    net_vat_minor: net,
    withholding_minor: withheld,
    estimated_total_due_minor: Math.max(net, 0) + withheld,
  };
  const lines = [
    { key: "output_tax", label: `${name} on sales`, detail: `${sales} sales entries`, amount_minor: output },
    { key: "input_tax", label: `${name} you can claim back`, detail: `${purchases} purchases`, amount_minor: -input },
    ...(w.profile.withholding_enabled
      ? [{ key: "withholding", label: "Withholding tax", detail: `${w.profile.withholding_rate}% of standard-rated purchases`, amount_minor: withheld }]
      : []),
  ];
  const status = (n: number) => (n > 0 ? "attention" : "ok");
  const checks = [
    {
      key: "uncovered_categories", label: "Categories with no tax treatment", detail: "Their entries are left out of these figures",
      status: status(uncoveredCount), count: uncoveredCount, amount_minor: uncoveredAmount, uncovered_category_codes: [...uncovered].sort(),
    },
    {
      key: "needs_review", label: "Entries waiting for review", detail: "Confirm them so the figures hold",
      status: status(reviewCount), count: reviewCount, amount_minor: reviewAmount, uncovered_category_codes: [],
    },
    {
      key: "no_rate", label: "Foreign-currency entries without a rate", detail: `They cannot be counted in ${w.business.base_currency}`,
      status: status(noRate), count: noRate, amount_minor: null, uncovered_category_codes: [],
    },
  ];
  return { summary, lines, checks, breakdown: [...breakdown.values()] };
}

function filingsOf(ctx: Context, business: Business): TaxFiling[] {
  return ctx.state.tax.filings.filter((f) => f.business_id === business.id);
}

function currentFiling(ctx: Context, business: Business, key: string): TaxFiling | null {
  return filingsOf(ctx, business).filter((f) => f.range_key === key).at(-1) ?? null;
}

// Monthly returns are due on the 15th of the next month.
function dueAt(now: Date): string {
  return new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + 1, 15, 20, 59, 59)).toISOString();
}

const filingRecord = (f: TaxFiling) => ({
  id: f.id, range_label: f.range_label, status: f.status, filing_reference: f.filing_reference, currency: f.currency, summary: f.summary,
});

function workspace(ctx: Context) {
  const w = workOf(ctx, rangeKey(ctx.query.get("range_key")));
  const f = figures(ctx, w);
  const current = currentFiling(ctx, w.business, w.key);
  return ok({
    currency: w.business.base_currency,
    range_label: RANGE_LABELS[w.key],
    transaction_count: w.entries.length,
    filing_due_at: dueAt(ctx.state.now()),
    profile: w.profile,
    summary: f.summary,
    filing_lines: f.lines,
    compliance_checks: f.checks,
    current_filing: current ? { id: current.id, status: current.status, filing_reference: current.filing_reference } : null,
    category_breakdown: f.breakdown,
    filings_history: filingsOf(ctx, w.business).slice().reverse().map(filingRecord),
  });
}

function note(body: Record<string, unknown>): string | null {
  const v = body.note;
  if (v !== undefined && v !== null && typeof v !== "string") throw new ApiFail(422, "The note must be text.");
  return typeof v === "string" && v.trim() ? v.trim() : null;
}

function prepare(ctx: Context) {
  const body = bodyObject(ctx);
  const w = workOf(ctx, rangeKey(body.range_key));
  const given = note(body);
  const current = currentFiling(ctx, w.business, w.key);
  if (current?.status === "filed") throw new ApiFail(409, "This period's return is already filed. Reopen it first.");
  const summary = { estimated_total_due_minor: figures(ctx, w).summary.estimated_total_due_minor };
  if (current) {
    current.status = "prepared";
    current.summary = summary;
    return ok(filingRecord(current));
  }
  const made: TaxFiling = {
    id: nextId(ctx.state, "taxf"), business_id: w.business.id, range_key: w.key, range_label: RANGE_LABELS[w.key], status: "prepared",
    filing_reference: null, note: given, currency: w.business.base_currency, summary, created_at: nowText(ctx.state),
  };
  ctx.state.tax.filings.push(made);
  return ok(filingRecord(made), 201);
}

function filingOf(ctx: Context): TaxFiling {
  const business = activeBusiness(ctx);
  const f = filingsOf(ctx, business).find((x) => x.id === ctx.params.id);
  if (!f) throw new ApiFail(404, "Filing not found.");
  return f;
}

function markFiled(ctx: Context) {
  const f = filingOf(ctx);
  const body = bodyObject(ctx);
  const ref = body.filing_reference;
  if (ref !== undefined && ref !== null && typeof ref !== "string") throw new ApiFail(422, "The reference must be text.");
  if (f.status === "filed") throw new ApiFail(409, "This return is already filed.");
  f.status = "filed";
  f.filing_reference = typeof ref === "string" && ref.trim() ? ref.trim() : null;
  f.note = note(body) ?? f.note;
  return ok(filingRecord(f));
}

function reopen(ctx: Context) {
  const f = filingOf(ctx);
  note(bodyObject(ctx));
  if (f.status !== "filed") throw new ApiFail(409, "Only a filed return can be reopened.");
  f.status = "reopened";
  return ok(filingRecord(f));
}

function exportCsv(ctx: Context) {
  const key = rangeKey(ctx.query.get("range_key"));
  const w = workOf(ctx, key);
  const f = figures(ctx, w);
  const cell = (v: string) => csvCell(v, { quotes: /[",\n]/ });
  const rows = [
    "line,label,detail,amount_minor",
    ...f.lines.map((l) => [l.key, l.label, l.detail, String(l.amount_minor)].map(cell).join(",")),
    ["total", "Estimated total due", RANGE_LABELS[key], String(f.summary.estimated_total_due_minor)].map(cell).join(","),
  ];
  return { status: 200, raw: { contentType: "text/csv; charset=utf-8", text: `${rows.join("\n")}\n`, filename: `tax-filing-${key}.csv` } };
}

export const taxRoutes: Route[] = [
  { method: "GET", pattern: "/tax/workspace", handler: workspace },
  { method: "GET", pattern: "/tax/filing-export", handler: exportCsv },
  { method: "POST", pattern: "/tax/filings/prepare", handler: prepare },
  { method: "POST", pattern: "/tax/filings/:id/file", handler: markFiled },
  { method: "POST", pattern: "/tax/filings/:id/reopen", handler: reopen },
];
