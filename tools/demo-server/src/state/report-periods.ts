// The periods the reports read: a range key (or two dates) and the period it
// is compared with, and the entries of a business that count in them.
import { ApiFail, invalid, type Context } from "../http.js";
import { TRANSFER_CATEGORY, type TransactionRecord } from "../seed-money.js";
import { businessTransactions, isListed } from "./money-register.js";
import type { Business, DemoState } from "../state.js";

const DAY = 86_400_000;
export const RANGE_KEYS = ["1d", "7d", "30d", "90d", "ytd", "all", "custom"] as const;
export const COMPARE_KEYS = ["previous_period", "same_period_last_year"] as const;
const RANGE_LABELS: Record<string, string> = {
  "1d": "Today",
  "7d": "Last 7 days",
  "30d": "Last 30 days",
  "90d": "Last 90 days",
  ytd: "This year",
  all: "All time",
};
const COMPARE_LABELS: Record<string, string> = { previous_period: "Prior period", same_period_last_year: "Same period last year" };
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

export interface Period {
  // [start, end) in milliseconds
  start: number;
  end: number;
  prevStart: number;
  prevEnd: number;
  range_key: string;
  compare_to: string;
  range_label: string;
  comparison_label: string;
}

export const dayText = (ms: number) => new Date(ms).toISOString().slice(0, 10);
export const shortDate = (ms: number) => {
  const d = new Date(ms);
  return `${d.getUTCDate()} ${MONTHS[d.getUTCMonth()]} ${d.getUTCFullYear()}`;
};

// A "YYYY-MM-DD" query value as the midnight it starts, or a 422 naming it.
export function readDay(ctx: Context, key: string): number | null {
  const raw = ctx.query.get(key);
  if (raw === null || raw === "") return null;
  const ms = /^\d{4}-\d{2}-\d{2}$/.test(raw) ? Date.parse(`${raw}T00:00:00Z`) : NaN;
  if (!Number.isFinite(ms) || dayText(ms) !== raw) throw invalid([["query", key], "Input should be a valid date"]);
  return ms;
}

function minusYear(ms: number): number {
  const d = new Date(ms);
  d.setUTCFullYear(d.getUTCFullYear() - 1);
  return d.getTime();
}

export function readPeriod(ctx: Context, entries: readonly Counted[]): Period {
  const range_key = ctx.query.get("range_key") ?? "30d";
  if (!(RANGE_KEYS as readonly string[]).includes(range_key)) throw invalid([["query", "range_key"], `Input should be ${RANGE_KEYS.map((k) => `'${k}'`).join(", ")}`]);
  const compare_to = ctx.query.get("compare_to") ?? "previous_period";
  if (!(COMPARE_KEYS as readonly string[]).includes(compare_to)) throw invalid([["query", "compare_to"], "Input should be 'previous_period' or 'same_period_last_year'"]);
  const now = ctx.state.now().getTime();
  const today = Math.floor(now / DAY) * DAY;
  let start: number;
  let end = today + DAY;
  let range_label = RANGE_LABELS[range_key] ?? "";
  if (range_key === "custom") {
    const from = readDay(ctx, "from_date");
    const to = readDay(ctx, "to_date");
    if (from === null || to === null) throw new ApiFail(422, "A custom range needs both a start and an end date.");
    if (to < from) throw new ApiFail(422, "The end date is before the start date.");
    start = from;
    end = to + DAY;
    range_label = `${shortDate(from)} – ${shortDate(to)}`;
  } else if (range_key === "ytd") {
    start = Date.UTC(new Date(now).getUTCFullYear(), 0, 1);
  } else if (range_key === "all") {
    const first = entries.reduce((m, c) => Math.min(m, c.at), today);
    start = Math.floor(first / DAY) * DAY;
  } else {
    start = today - (Number(range_key.slice(0, -1)) - 1) * DAY;
  }
  const length = end - start;
  const [prevStart, prevEnd] = compare_to === "previous_period" ? [start - length, start] : [minusYear(start), minusYear(end)];
  return { start, end, prevStart, prevEnd, range_key, compare_to, range_label, comparison_label: COMPARE_LABELS[compare_to] ?? "" };
}

// The entries the statements count: standing, with a base-currency amount.
export interface Counted {
  t: TransactionRecord;
  at: number;
  base: number;
}

export function countedEntries(state: DemoState, business: Business, classId: string | null = null): { counted: Counted[]; unconverted: number } {
  const counted: Counted[] = [];
  let unconverted = 0;
  for (const t of businessTransactions(state, business)) {
    if (!isListed(t) || (classId !== null && t.class_id !== classId)) continue;
    const base = t.currency === business.base_currency ? t.amount_minor : t.base_amount_minor;
    if (base === null) {
      unconverted++;
      continue;
    }
    counted.push({ t, at: Date.parse(t.occurred_at), base });
  }
  return { counted, unconverted };
}

export const isTransfer = (t: TransactionRecord) => t.category_code === TRANSFER_CATEGORY || t.transfer_id !== null;
export const within = (c: Counted, from: number, to: number) => c.at >= from && c.at < to;
