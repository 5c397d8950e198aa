// The export files, built from the demo's own records (the ledger, the
// customers, the catalog, invoices and supplier arrangements) so the row
// counts agree with what the other pages show.
import type { Business, DemoState } from "../state.js";
import type { ExportRequest, ExportType, FilterValue } from "../seed-exports.js";
import { csvCell } from "../csv-cell.js";

export type { ExportRequest };
import { invoiceRecord } from "./invoices.js";

export interface ExportFile {
  filename: string;
  content_type: string;
  content: string;
  row_count: number;
  filters: Record<string, FilterValue>;
}

const DAYS: Record<string, number> = { "7d": 7, "30d": 30, "90d": 90 };

// The earliest time a range takes in; null for all time.
export function rangeStart(range: string, now: Date): Date | null {
  if (range === "ytd") return new Date(Date.UTC(now.getUTCFullYear(), 0, 1));
  const days = DAYS[range];
  return days === undefined ? null : new Date(now.getTime() - days * 86_400_000);
}

// The filters each type reads, in the order the history shows them.
const FILTERS: Record<ExportType, Array<keyof ExportRequest>> = {
  transactions_csv: ["review_status", "transaction_type", "money_location_id", "date_from", "date_to"],
  customers_csv: ["include_inactive"],
  products_csv: ["include_inactive"],
  invoices_csv: ["date_from", "date_to"],
  supplier_bills_csv: ["date_from", "date_to"],
  supplier_statement_csv: ["supplier_name"],
  accounting_statements_csv: ["range_key"],
  tax_filing_csv: ["range_key"],
  weekly_summary_txt: ["range_key"],
};

function usedFilters(r: ExportRequest): Record<string, FilterValue> {
  const out: Record<string, FilterValue> = {};
  for (const key of FILTERS[r.export_type]) {
    const v = r[key];
    if (v === null || v === false || v === "") continue;
    out[key] = v as FilterValue;
  }
  return out;
}

const csvField = (v: string | number | null) => csvCell(v, { quotes: /[",\n]/ });

function csv(header: string[], rows: Array<Array<string | number | null>>): string {
  return [header, ...rows].map((r) => r.map(csvField).join(",")).join("\n") + "\n";
}

const within = (time: string, from: string | null, to: string | null) =>
  (!from || Date.parse(time) >= Date.parse(from)) && (!to || Date.parse(time) <= Date.parse(to));

function ledger(state: DemoState, b: Business, r: ExportRequest, byRange: boolean) {
  const start = byRange ? rangeStart(r.range_key, state.now()) : null;
  return state.transactions.filter(
    (t) =>
      t.business_id === b.id &&
      t.split_into.length === 0 &&
      (!start || Date.parse(t.occurred_at) >= start.getTime()) &&
      (byRange || within(t.occurred_at, r.date_from, r.date_to)),
  );
}

function rowsFor(state: DemoState, b: Business, r: ExportRequest): { header: string[]; rows: Array<Array<string | number | null>> } {
  const now = state.now();
  switch (r.export_type) {
    case "transactions_csv": {
      const list = ledger(state, b, r, false).filter(
        (t) =>
          (!r.review_status || t.review_status === r.review_status) &&
          (!r.transaction_type || t.type === r.transaction_type) &&
          (!r.money_location_id || t.money_location_id === r.money_location_id),
      );
      return {
        header: ["id", "occurred_at", "type", "category", "amount_minor", "currency", "account", "counterparty", "review_status", "note"],
        rows: list.map((t) => [t.id, t.occurred_at, t.type, t.category_code, t.amount_minor, t.currency, t.money_location_id, t.counterparty_name, t.review_status, t.note]),
      };
    }
    case "customers_csv":
      return {
        header: ["id", "name", "phone", "owes_minor", "credit_limit_minor", "active"],
        rows: state.customers
          .filter((c) => c.business_id === b.id && (r.include_inactive || c.is_active))
          .map((c) => [c.id, c.name, c.phone, c.credit_balance_minor, c.credit_limit_minor, c.is_active ? "yes" : "no"]),
      };
    case "products_csv":
      return {
        header: ["id", "name", "price_minor", "currency", "stock", "barcode", "sku", "active"],
        rows: state.products
          .filter((p) => p.business_id === b.id && (r.include_inactive || p.is_active))
          .map((p) => [p.id, p.name, p.price_minor, p.currency, p.track_stock ? p.stock_qty : null, p.barcode, p.sku, p.is_active ? "yes" : "no"]),
      };
    case "invoices_csv":
      return {
        header: ["number", "customer", "issued_at", "due_at", "status", "total_minor", "paid_minor", "outstanding_minor", "currency"],
        rows: state.invoices
          .filter((i) => i.business_id === b.id && within(i.issued_at, r.date_from, r.date_to))
          .map((i) => invoiceRecord(i, now))
          .map((i) => [i.invoice_number, i.customer_name, i.issued_at, i.due_at, i.status, i.total_minor, i.amount_paid_minor, i.balance_due_minor, i.currency]),
      };
    case "supplier_bills_csv":
      return {
        header: ["supplier", "created_at", "due_at", "billed_minor", "paid_minor", "balance_minor", "currency"],
        rows: state.installments.arrangements
          .filter((a) => a.business_id === b.id && a.direction === "expense" && within(a.created_at, r.date_from, r.date_to))
          .map((a) => {
            const paid = a.payments.filter((p) => !p.is_nullified).reduce((s, p) => s + p.amount_minor, 0);
            return [a.counterparty_name, a.created_at, a.due_at, a.expected_total_minor, paid, a.expected_total_minor - paid, a.currency];
          }),
      };
    case "supplier_statement_csv": {
      const wanted = r.supplier_name?.trim().toLowerCase() ?? "";
      const lines: Array<{ at: string; supplier: string; billed: number; paid: number; currency: string }> = [];
      for (const a of state.installments.arrangements) {
        if (a.business_id !== b.id || a.direction !== "expense" || (wanted && !a.counterparty_name.toLowerCase().includes(wanted))) continue;
        lines.push({ at: a.created_at, supplier: a.counterparty_name, billed: a.expected_total_minor, paid: 0, currency: a.currency });
        for (const p of a.payments) if (!p.is_nullified) lines.push({ at: p.occurred_at, supplier: a.counterparty_name, billed: 0, paid: p.amount_minor, currency: p.currency });
      }
      lines.sort((x, y) => x.at.localeCompare(y.at));
      let running = 0;
      return {
        header: ["date", "supplier", "billed_minor", "paid_minor", "running_balance_minor", "currency"],
        rows: lines.map((l) => ((running += l.billed - l.paid), [l.at, l.supplier, l.billed, l.paid, running, l.currency])),
      };
    }
    case "accounting_statements_csv":
    case "tax_filing_csv":
    case "weekly_summary_txt": {
      const totals = new Map<string, { type: string; code: string; minor: number }>();
      for (const t of ledger(state, b, r, true)) {
        if (t.transfer_id) continue;
        const key = `${t.type}:${t.category_code}`;
        const row = totals.get(key) ?? { type: t.type, code: t.category_code, minor: 0 };
        row.minor += t.base_amount_minor ?? t.amount_minor;
        totals.set(key, row);
      }
      const rows = [...totals.values()].sort((x, y) => x.type.localeCompare(y.type) || x.code.localeCompare(y.code));
      const header = r.export_type === "tax_filing_csv" ? ["line", "category", "amount_minor", "currency"] : ["section", "category", "amount_minor", "currency"];
      return { header, rows: rows.map((x) => [x.type === "income" ? "income" : "expense", x.code, x.minor, b.base_currency]) };
    }
  }
}

function summaryText(b: Business, rows: Array<Array<string | number | null>>, range: string): string {
  const sum = (kind: string) => rows.filter((x) => x[0] === kind).reduce((s, x) => s + Number(x[2]), 0);
  const income = sum("income");
  const expense = sum("expense");
  return [`${b.name} — summary (${range})`, `Money in: ${income} ${b.base_currency}`, `Money out: ${expense} ${b.base_currency}`, `Net: ${income - expense} ${b.base_currency}`, ""].join("\n");
}

export function buildExportFile(state: DemoState, b: Business, r: ExportRequest): ExportFile {
  const { header, rows } = rowsFor(state, b, r);
  const kept = rows.slice(0, r.limit);
  const stamp = state.now().toISOString().slice(0, 10);
  const base = r.export_type.replace(/_(csv|txt)$/, "");
  if (r.export_type === "weekly_summary_txt") {
    return { filename: `${base}-${stamp}.txt`, content_type: "text/plain; charset=utf-8", content: summaryText(b, kept, r.range_key), row_count: kept.length, filters: usedFilters(r) };
  }
  return { filename: `${base}-${stamp}.csv`, content_type: "text/csv; charset=utf-8", content: csv(header, kept), row_count: kept.length, filters: usedFilters(r) };
}
