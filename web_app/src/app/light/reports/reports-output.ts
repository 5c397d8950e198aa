// What leaves the page: the statements as a printable document, the
// statements CSV, and the texts of the share dialog.
import type { PrintableDocument, DocTable } from "@ui/printable/document";
import { csvText } from "@web/lib/csv";
import { plainAmount } from "@web/lib/page-helpers";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import {
  balanceRows,
  cashFlowRows,
  changeCell,
  changeCellText,
  changePercentText,
  headingOf,
  money,
  netLabel,
  percentOf,
  pnlParts,
  pnlRows,
  UNCLASSIFIED,
  withCode,
  type RangeChoice,
  type CompareKey,
  type Row,
} from "./reports-logic";
import type { ReportShare, StatementLine, Workspace } from "./reports-types";
import { dateFormat } from "@ui/shared/intl-format";
import { utcToday } from "@web/lib/page-kit/days";

export type Statement = "pnl" | "balance" | "cash" | "all";
export const STATEMENT_HEADINGS: Record<Statement, string> = {
  pnl: "Profit and loss",
  balance: "Balance sheet",
  cash: "Cash flow",
  all: "Financial statements",
};

export const PREPARING = "Preparing statements…";
export const PRINT_FAILED = "The statements could not be printed.";
export const PRINTED_BY = "Corvessa";

// ---- CSV ----

// Every field quoted, as accountants' tools read it.
export function quotedCsv(header: readonly string[], rows: readonly (readonly string[])[]): string {
  return csvText(header, rows, "all");
}

export const statementsFileName = (rangeLabel: string) => `statements-${rangeLabel.trim().replace(/\s+/g, "-").toLowerCase()}.csv`;

function rowsCsv(statement: string, rows: readonly Row[], currency: string): string[][] {
  const out: string[][] = [];
  let section = "";
  for (const r of rows) {
    if (r.kind === "section") section = r.label;
    else if (r.kind === "line") {
      const l = r.line;
      out.push([statement, section, l.name, plainAmount(l.amount_minor, currency), plainAmount(l.previous_amount_minor, currency), plainAmount(l.amount_minor - l.previous_amount_minor, currency)]);
    } else if (r.kind === "total") {
      out.push([statement, section, r.label, plainAmount(r.amount, currency), plainAmount(r.previous, currency), plainAmount(r.amount - r.previous, currency)]);
    }
  }
  return out;
}

export function statementsCsv(ws: Workspace): string {
  const c = ws.currency;
  const rows = [
    ...rowsCsv("Profit and loss", pnlRows(ws.profit_and_loss), c),
    ...rowsCsv("Balance sheet", balanceRows(ws.balance_sheet), c),
    ...rowsCsv("Cash flow", cashFlowRows(ws.cash_flow), c),
    ...ws.cash_flow.by_location.map((l) => ["Cash by account", l.money_location_label, "Net", plainAmount(l.net_minor, c), "", ""]),
  ];
  return quotedCsv(["Statement", "Section", "Line", "This period", ws.comparison_label, "Change"], rows);
}

// ---- printing ----

function change(now: number, prev: number, currency: string, goodUp: boolean): string {
  return changeCellText(changeCell(now, prev, currency, goodUp));
}

const lineName = (l: StatementLine) => (headingOf(l) === UNCLASSIFIED ? l.name : `${l.name} · ${headingOf(l)}`);

function pnlTables(ws: Workspace): DocTable[] {
  const pl = ws.profit_and_loss;
  const c = ws.currency;
  const rev = pl.total_revenue_minor;
  const columns = [
    { label: "Account" },
    { label: "This period", align: "right" as const },
    { label: "% of revenue", align: "right" as const },
    { label: ws.comparison_label, align: "right" as const },
    { label: "Change", align: "right" as const },
  ];
  const p = pnlParts(pl);
  const table = (label: string, lines: StatementLine[], totalLabel: string, goodUp: boolean): DocTable => {
    const now = lines.reduce((n, l) => n + l.amount_minor, 0);
    const prev = lines.reduce((n, l) => n + l.previous_amount_minor, 0);
    return {
      label,
      columns,
      rows: lines.map((l) => [lineName(l), money(l.amount_minor, c), percentOf(l.amount_minor, rev), money(l.previous_amount_minor, c), change(l.amount_minor, l.previous_amount_minor, c, goodUp)]),
      total: [totalLabel, money(now, c), percentOf(now, rev), money(prev, c), change(now, prev, c, goodUp)],
    };
  };
  const withCos = p.cos.length > 0;
  return [
    table("Revenue", pl.revenue, "Total revenue", true),
    ...(withCos ? [table("Cost of sales", p.cos, "Total cost of sales", false)] : []),
    table(withCos ? "Operating expenses" : "Expenses", p.operating, withCos ? "Total operating expenses" : "Total expenses", false),
  ];
}

function balanceTables(ws: Workspace): DocTable[] {
  const c = ws.currency;
  const bs = ws.balance_sheet;
  const columns = [{ label: "Account" }, { label: "Balance", align: "right" as const }, { label: ws.comparison_label, align: "right" as const }, { label: "Change", align: "right" as const }];
  const table = (label: string, lines: StatementLine[], total: number, goodUp: boolean): DocTable => {
    const prev = lines.reduce((n, l) => n + l.previous_amount_minor, 0);
    return {
      label,
      columns,
      rows: lines.map((l) => [l.name, money(l.amount_minor, c), money(l.previous_amount_minor, c), change(l.amount_minor, l.previous_amount_minor, c, goodUp)]),
      total: [`Total ${label.toLowerCase()}`, money(total, c), money(prev, c), change(total, prev, c, goodUp)],
    };
  };
  return [table("Assets", bs.assets, bs.total_assets_minor, true), table("Liabilities", bs.liabilities, bs.total_liabilities_minor, false), table("Equity", bs.equity, bs.total_equity_minor, true)];
}

function cashTables(ws: Workspace): DocTable[] {
  const c = ws.currency;
  const cf = ws.cash_flow;
  const columns = [{ label: "Category" }, { label: "This period", align: "right" as const }, { label: ws.comparison_label, align: "right" as const }];
  const side = (label: string, d: "in" | "out", total: number): DocTable => ({
    label,
    columns,
    rows: cf.by_category.filter((x) => x.direction === d).map((x) => [x.name, money(x.amount_minor, c), money(x.previous_amount_minor, c)]),
    total: [`Total ${label.toLowerCase()}`, money(total, c), money(cf.by_category.filter((x) => x.direction === d).reduce((n, x) => n + x.previous_amount_minor, 0), c)],
  });
  const sumOf = (k: "inflow_minor" | "outflow_minor" | "net_minor") => cf.by_location.reduce((n, l) => n + l[k], 0);
  return [
    side("Money in", "in", cf.inflow_minor),
    side("Money out", "out", cf.outflow_minor),
    {
      label: "By account",
      columns: [{ label: "Account" }, { label: "In", align: "right" }, { label: "Out", align: "right" }, { label: "Net", align: "right" }],
      rows: cf.by_location.map((l) => [l.money_location_label, money(l.inflow_minor, c), money(l.outflow_minor, c), money(l.net_minor, c)]),
      total: ["All accounts", money(sumOf("inflow_minor"), c), money(sumOf("outflow_minor"), c), money(sumOf("net_minor"), c)],
    },
  ];
}

export function statementsDocument(which: Statement, ws: Workspace, business: BusinessRecord | null, now: Date): PrintableDocument {
  const heading = STATEMENT_HEADINGS[which];
  const c = ws.currency;
  const pl = ws.profit_and_loss;
  const printed = utcToday(now);
  const showsBalance = which === "balance" || which === "all";
  const tables = [
    ...(which === "pnl" || which === "all" ? pnlTables(ws) : []),
    ...(showsBalance ? balanceTables(ws) : []),
    ...(which === "cash" || which === "all" ? cashTables(ws) : []),
  ];
  let totals: NonNullable<PrintableDocument["totals"]>;
  if (which === "balance") {
    totals = [
      { label: "Total assets", value: withCode(ws.balance_sheet.total_assets_minor, c) },
      { label: "Total liabilities and equity", value: withCode(ws.balance_sheet.total_liabilities_minor + ws.balance_sheet.total_equity_minor, c), strong: true },
    ];
  } else if (which === "cash") {
    totals = [
      { label: "Money in", value: withCode(ws.cash_flow.inflow_minor, c) },
      { label: "Money out", value: withCode(ws.cash_flow.outflow_minor, c) },
      { label: "Net cash movement", value: withCode(ws.cash_flow.net_minor, c), strong: true },
    ];
  } else {
    totals = [
      ...(pl.gross_profit_minor !== null
        ? [{ label: "Gross profit", value: `${withCode(pl.gross_profit_minor, c)} · ${percentOf(pl.gross_profit_minor, pl.total_revenue_minor)} margin` }]
        : []),
      { label: netLabel(pl.net_income_minor), value: withCode(Math.abs(pl.net_income_minor), c), strong: true },
    ];
  }
  return {
    title: `${heading} ${ws.range_label}`,
    heading,
    number: ws.range_label,
    facts: [
      { label: "Compared with", value: ws.comparison_label },
      { label: "Currency", value: c },
      ...(showsBalance ? [{ label: "As at", value: ws.period_end }] : []),
      { label: "Printed", value: printed },
    ],
    tables,
    totals,
    signatures: ["Prepared by", "Approved by"],
    footer: `Generated ${printed} with ${PRINTED_BY}.`,
    business: { name: business?.name ?? "", phone: business?.phone ?? null, vat_number: business?.vat_number ?? business?.tin ?? null, branding: business?.branding ?? null },
  };
}

// ---- sharing ----

export const SHARE = {
  title: "Share statements",
  linkHeading: "Send a read-only link",
  linkIntro:
    "For a bank, an investor or your accountant. They see your profit and loss, balance sheet and cash flow with your business name on it — no login, nothing they can change. The figures stay as they are today.",
  notAllowed: "Only the business owner or the accountant can send statement links. You can still share the numbers below.",
  worksFor: "Link works for",
  note: "Note (optional)",
  notePlaceholder: "e.g. For the loan application at Stanbic",
  create: "Create link",
  creating: "Creating…",
  createFailed: "Could not create the link.",
  copyLink: "Copy link",
  copied: "Copied",
  headlineHeading: "Send the headline numbers",
  copy: "Copy",
  copyBlocked: "Copying was blocked by the browser — select the text and copy it instead.",
  linksHeading: "Links you have shared",
  none: "None yet.",
  withdraw: "Withdraw",
  withdrawAsk: "Stop this link working?",
  keep: "Keep",
  withdrawFailed: "Could not withdraw the link.",
};
export const SHARE_DAYS = [7, 30, 90] as const;
export const NOTE_MAX = 280;
export const DEFAULT_BUSINESS = "Our business";

export function shareBody(r: RangeChoice, compare: CompareKey, days: number, note: string) {
  const complete = r.key !== "custom" || (r.from !== "" && r.to !== "");
  const custom = r.key === "custom" && complete;
  return {
    range_key: complete ? r.key : "30d",
    from_date: custom ? r.from : null,
    to_date: custom ? r.to : null,
    compare_to: compare,
    expires_in_days: days,
    note: note.trim() === "" ? null : note.trim(),
  };
}

export const shortDay = (iso: string) => {
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? iso : dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(d);
};

export const linkReady = (s: ReportShare) => `Link ready — works until ${shortDay(s.expires_at)}`;

export function linkMessage(business: string, range: string, s: ReportShare): string {
  return `${business} — financial statements for ${range}.\n\nOpen them here (read-only): ${s.url}\n\nThe link works until ${shortDay(s.expires_at)}.`;
}
export const linkSubject = (business: string, range: string) => `${business} — financial statements, ${range}`;
export const headlineSubject = (business: string, range: string) => `${business} — results, ${range}`;

export function headlineText(ws: Workspace, business: string): string {
  const pl = ws.profit_and_loss;
  const c = ws.currency;
  const net = pl.net_income_minor;
  const lines = [`*${business} — ${ws.range_label}*`, `Revenue: ${withCode(pl.total_revenue_minor, c)}`];
  if (pl.gross_profit_minor !== null) lines.push(`Gross profit: ${withCode(pl.gross_profit_minor, c)}`);
  lines.push(`Expenses: ${withCode(pl.total_expense_minor, c)}`);
  lines.push(`${netLabel(net)}: ${withCode(Math.abs(net), c)}${pl.total_revenue_minor !== 0 ? ` (${percentOf(net, pl.total_revenue_minor)} margin)` : ""}`);
  lines.push(`Money in ${withCode(ws.cash_flow.inflow_minor, c)} · money out ${withCode(ws.cash_flow.outflow_minor, c)}`);
  const p = ws.comparison_summary.net_income.change_percent;
  if (p !== null && Number.isFinite(p)) lines.push(`Net profit vs ${ws.comparison_label.toLowerCase()}: ${changePercentText(p)}`);
  lines.push("", "Prepared with Corvessa");
  return lines.join("\n");
}

export const withoutStars = (text: string) => text.replace(/\*/g, "");

export function shareLine(s: ReportShare): { title: string; detail: string } {
  const opened = s.view_count > 0 ? `opened ${s.view_count} ${s.view_count === 1 ? "time" : "times"}` : "not opened yet";
  const state = s.is_expired ? "expired" : `until ${shortDay(s.expires_at)}`;
  return { title: s.range_label || s.label || "", detail: `Shared ${shortDay(s.created_at)} · ${opened} · ${state}${s.note ? ` · ${s.note}` : ""}` };
}
