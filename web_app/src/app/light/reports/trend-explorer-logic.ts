// The trend's and the explorer's rules: figures, sorting, bars, CSV and the
// question handed to the assistant.
import { plainAmount } from "@web/lib/page-helpers";
import { money, percentOf } from "./reports-logic";
import type { ExplorerRow, TrendMonth } from "./reports-types";
import { quotedCsv } from "./reports-output";

// ---- trend ----

export const TREND_MONTHS = [6, 12, 24] as const;
export const trendPath = (n: number) => `/accounting/monthly-trend?months=${n}`;
export const trendLoading = (n: number) => `Loading ${n} months…`;
export const trendFileName = (n: number) => `trend-${n}-months.csv`;

export interface TrendFigures {
  revenue: number;
  net: number;
  netShare: string;
  best: TrendMonth | null;
  weakest: TrendMonth | null;
}

export function trendFigures(months: readonly TrendMonth[]): TrendFigures {
  const revenue = months.reduce((n, m) => n + m.revenue_minor, 0);
  const net = months.reduce((n, m) => n + m.net_income_minor, 0);
  const active = months.filter((m) => m.revenue_minor !== 0 || m.expense_minor !== 0);
  let best: TrendMonth | null = null;
  let weakest: TrendMonth | null = null;
  for (const m of active) {
    if (!best || m.net_income_minor > best.net_income_minor) best = m;
    if (!weakest || m.net_income_minor < weakest.net_income_minor) weakest = m;
  }
  return { revenue, net, netShare: percentOf(net, revenue), best, weakest };
}

export const monthShort = (m: TrendMonth) => m.month_label.split(" ")[0] ?? m.month_label;

export function trendCsv(months: readonly TrendMonth[], currency: string): string {
  const a = (x: number) => plainAmount(x, currency);
  return quotedCsv(
    ["Month", "Revenue", "Expenses", "Net income", "Net margin %", "Money in", "Money out", "Net cash"],
    months.map((m) => [
      m.month_label,
      a(m.revenue_minor),
      a(m.expense_minor),
      a(m.net_income_minor),
      m.revenue_minor === 0 ? "" : ((m.net_income_minor / m.revenue_minor) * 100).toFixed(1),
      a(m.inflow_minor),
      a(m.outflow_minor),
      a(m.net_cash_minor),
    ]),
  );
}

// ---- explorer ----

export type GroupKey = "category" | "account" | "counterparty" | "month" | "weekday" | "class";
export const GROUPS: ReadonlyArray<{ key: GroupKey; label: string }> = [
  { key: "category", label: "Category" },
  { key: "account", label: "Account" },
  { key: "counterparty", label: "Customer / supplier" },
  { key: "month", label: "Month" },
  { key: "weekday", label: "Day of the week" },
  { key: "class", label: "Class" },
];
export type SideKey = "all" | "income" | "expense";
export const SIDES: ReadonlyArray<{ key: SideKey; label: string }> = [
  { key: "all", label: "All" },
  { key: "income", label: "Money in" },
  { key: "expense", label: "Money out" },
];
export type SortKey = "biggest" | "in" | "out" | "net" | "count" | "name";
export const SORTS: ReadonlyArray<{ key: SortKey; label: string }> = [
  { key: "biggest", label: "Biggest first" },
  { key: "in", label: "Most money in" },
  { key: "out", label: "Most money out" },
  { key: "net", label: "Best net" },
  { key: "count", label: "Most entries" },
  { key: "name", label: "A–Z" },
];
export const EXPLORER = {
  adding: "Adding it up…",
  empty: "Nothing recorded in this period.",
  transfers: "Transfers between your own accounts are left out: they move money without earning or spending it.",
  unconverted: (n: number) => `${n} entries in another currency have no recorded rate, so they are not added in.`,
};

export const groupLabel = (g: GroupKey) => GROUPS.find((x) => x.key === g)?.label ?? g;
// month and weekday keep the server's (calendar) order
export const sortable = (g: GroupKey) => g !== "month" && g !== "weekday";

export function explorerPath(q: { from: string | null; to: string | null; classId: string | null; group: GroupKey; side: SideKey }): string {
  const p = new URLSearchParams();
  if (q.from) p.set("date_from", q.from);
  if (q.to) p.set("date_to", q.to);
  if (q.classId) p.set("class_id", q.classId);
  p.set("group_by", q.group);
  if (q.side !== "all") p.set("transaction_type", q.side);
  return `/reports/explorer?${p.toString()}`;
}

export function sortRows(rows: readonly ExplorerRow[], by: SortKey, group: GroupKey): ExplorerRow[] {
  if (!sortable(group)) return [...rows];
  const key: Record<SortKey, (r: ExplorerRow) => number> = {
    biggest: (r) => r.in_minor + r.out_minor,
    in: (r) => r.in_minor,
    out: (r) => r.out_minor,
    net: (r) => r.net_minor,
    count: (r) => r.count,
    name: () => 0,
  };
  if (by === "name") return [...rows].sort((a, b) => a.label.localeCompare(b.label));
  return [...rows].sort((a, b) => key[by](b) - key[by](a));
}

// Bar widths against the largest money in or out, at least 2 % when not 0.
export function barWidth(amount: number, largest: number): number {
  if (amount === 0 || largest === 0) return 0;
  return Math.max(2, (amount / largest) * 100);
}

export function explorerCsv(rows: readonly ExplorerRow[], group: GroupKey, currency: string): string {
  const a = (x: number) => plainAmount(x, currency);
  return quotedCsv(
    [groupLabel(group), "Money in", "Money out", "Net", "Entries"],
    rows.map((r) => [r.label, a(r.in_minor), a(r.out_minor), a(r.net_minor), String(r.count)]),
  );
}
export const explorerFileName = (g: GroupKey) => `explorer-${g}.csv`;

export function explorerQuestion(r: ExplorerRow, group: GroupKey, currency: string): string {
  return `Tell me about "${r.label}" (${groupLabel(group)}) in this period: money in ${currency} ${money(r.in_minor, currency)}, money out ${currency} ${money(r.out_minor, currency)}, ${r.count} entries. What stands out, and what should I do?`;
}

// ---- customers and suppliers ----

export type PartySide = "income" | "expense";
export const PARTIES = {
  income: { title: "Who you sell to", href: "/light/customers", risk: "Losing them would hurt" },
  expense: { title: "Who you buy from", href: "/light/suppliers", risk: "Depending on one supplier is a risk" },
} as const;
export const NOBODY = "Nobody named in this period. Put a name on entries (“Who”) to see them here.";
const GENERIC = new Set(["walk-in", "walk in", "walkin", "cash", "cash customer", "cash sale", "customer", "supplier", "unknown", "various", "general", "misc", "miscellaneous"]);

export const isGenericName = (label: string) => GENERIC.has(label.trim().toLowerCase());
export const sharePercent = (amount: number, total: number) => (total > 0 ? Math.round((amount / total) * 1000) / 10 : 0);

export interface PartyRow {
  key: string;
  label: string;
  amount: number;
  count: number;
  share: number;
}

export function partyRows(rows: readonly ExplorerRow[], side: PartySide, total: number): PartyRow[] {
  const amountOf = (r: ExplorerRow) => (side === "income" ? r.in_minor : r.out_minor);
  return rows
    .filter((r) => r.key !== "-" && amountOf(r) > 0)
    .sort((a, b) => amountOf(b) - amountOf(a))
    .slice(0, 15)
    .map((r) => ({ key: r.key, label: r.label, amount: amountOf(r), count: r.count, share: sharePercent(amountOf(r), total) }));
}

// One named, not generic, party with 30 % or more of the total.
export function concentrationWarning(top: PartyRow | undefined, side: PartySide): string | null {
  if (!top || top.key === "-" || isGenericName(top.label) || top.share < 30) return null;
  return `${top.label} is ${top.share}% of the total. ${PARTIES[side].risk} — worth spreading.`;
}
