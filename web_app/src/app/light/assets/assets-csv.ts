// The register as CSV: the export, the template, and the import's reading of
// a file into the rows it sends.
import { csvField } from "@web/lib/csv";
import { amountInputText } from "@web/lib/page-helpers";
import { amountMinor, type Asset } from "./assets-logic";
import { dayOf } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

const BOM = "\uFEFF";
export const CSV_MEDIA_TYPE = "text/csv;charset=utf-8;";

const EXPORT_HEADER = "Name,Category,Status,Cost,Salvage,Useful Life Months,Method,In Service Date,Accumulated Depreciation,Net Book Value,Monthly Expense,Notes";

// Quoted only when it holds a quote, comma or line feed; formula-like text guarded.
const cell = (text: string | null | undefined) => csvField(text);

export function exportCsv(assets: readonly Asset[], currency: string): string {
  const money = (minor: number) => amountInputText(minor, currency);
  const lines = assets.map((a) => {
    return [
      cell(a.name),
      cell(a.category_label),
      a.is_active ? "active" : "retired",
      money(a.acquisition_cost_minor),
      money(a.salvage_value_minor),
      String(a.useful_life_months),
      a.depreciation_method,
      dayOf(a.placed_in_service_at),
      money(a.accumulated_depreciation_minor),
      money(a.net_book_value_minor),
      money(a.monthly_depreciation_minor),
      cell(a.notes),
    ].join(",");
  });
  return BOM + [EXPORT_HEADER, ...lines].join("\n");
}

export const exportFileName = (now: Date) => `vek-asset-register-${now.getTime()}.csv`;

export const TEMPLATE_FILE = "vek_assets_template.csv";
export const TEMPLATE_CSV =
  BOM +
  [
    "Name,Category,Cost,Salvage,Useful Life Months,Method,In Service Date,Notes",
    "Toyota Hilux,Vehicles,85000000,5000000,60,straight_line,2025-06-01,Delivery truck",
    "HP Laptop,Computers & Tech,2400000,0,36,straight_line,2026-01-15,Front desk",
  ].join("\n");

// Comma-separated rows with quoted fields; a row ends at LF, CR or CRLF
// outside quotes; rows with nothing but blanks are dropped.
export function parseCsv(text: string): string[][] {
  const src = text.startsWith(BOM) ? text.slice(1) : text;
  const rows: string[][] = [];
  let row: string[] = [];
  let field = "";
  let quoted = false;
  const endRow = () => {
    row.push(field);
    if (row.some((f) => f.trim() !== "")) rows.push(row);
    row = [];
    field = "";
  };
  for (let i = 0; i < src.length; i++) {
    const c = src[i];
    if (quoted) {
      if (c === '"') {
        if (src[i + 1] === '"') {
          field += '"';
          i++;
        } else quoted = false;
      } else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") {
      row.push(field);
      field = "";
    } else if (c === "\n") endRow();
    else if (c === "\r") {
      if (src[i + 1] === "\n") i++;
      endRow();
    } else field += c;
  }
  if (field !== "" || row.length > 0) endRow();
  return rows;
}

const COLUMNS = {
  name: ["name", "asset", "asset name", "item"],
  category: ["category", "type", "asset category"],
  cost: ["cost", "acquisition cost", "purchase price", "price", "value"],
  salvage: ["salvage", "salvage value", "residual", "residual value"],
  life: ["useful life months", "useful life", "life months", "life", "months"],
  method: ["method", "depreciation method"],
  date: ["in service date", "placed in service", "purchase date", "date", "in service"],
  notes: ["notes", "note", "description", "serial"],
} as const;
type Column = keyof typeof COLUMNS;
export type ColumnMap = Partial<Record<Column, number>>;

// The first header cell carrying one of a column's names wins.
export function mapHeader(header: readonly string[]): ColumnMap {
  const cells = header.map((h) => h.trim().toLowerCase());
  const map: ColumnMap = {};
  for (const col of Object.keys(COLUMNS) as Column[]) {
    const at = cells.findIndex((c) => (COLUMNS[col] as readonly string[]).includes(c));
    if (at >= 0) map[col] = at;
  }
  return map;
}

export const TOO_SHORT = "The file needs a header row plus at least one asset row.";
export const NO_COLUMNS =
  "Couldn't find the required columns — the file needs at least a Name and a Cost column. Download the template to see the expected format.";

export type ImportRow = { row: number; body: Record<string, unknown> } | { row: number; issue: string };

// What each data row of the file becomes: a body to send, or its issue.
// Row numbers count the header as row 1.
export function importRows(rows: readonly string[][], currency: string, now: Date): { refused: string } | { rows: ImportRow[] } {
  if (rows.length < 2) return { refused: TOO_SHORT };
  const map = mapHeader(rows[0]!);
  if (map.name === undefined || map.cost === undefined) return { refused: NO_COLUMNS };
  const at = (r: readonly string[], col: Column) => (map[col] === undefined ? "" : (r[map[col]!] ?? "").trim());
  return {
    rows: rows.slice(1).map((r, i): ImportRow => {
      const row = i + 2;
      const name = at(r, "name");
      if (name === "") return { row, issue: `Row ${row}: missing name` };
      const cost = amountMinor(at(r, "cost"), currency);
      if (cost <= 0) return { row, issue: `Row ${row}: invalid cost` };
      const life = at(r, "life");
      const method = at(r, "method").toLowerCase().replace(/[\s-]+/g, "_");
      const when = at(r, "date") === "" ? null : new Date(at(r, "date"));
      return {
        row,
        body: {
          name,
          category_label: at(r, "category") || "Equipment",
          acquisition_cost_minor: cost,
          salvage_value_minor: Math.max(0, amountMinor(at(r, "salvage"), currency)),
          useful_life_months: /^\d+$/.test(life) ? Number(life) : 36,
          depreciation_method: method || "straight_line",
          placed_in_service_at: when && !Number.isNaN(when.getTime()) ? when.toISOString() : now.toISOString(),
          notes: at(r, "notes") || null,
        },
      };
    }),
  };
}

export const importingText = (done: number, total: number) => `Importing ${done}/${total}…`;

export function importResult(imported: number, total: number, issues: readonly string[]): string {
  let text = `Imported ${imported} of ${plural(total, "asset")}.`;
  if (issues.length > 0) {
    text += ` Issues: ${issues.slice(0, 3).join(" · ")}`;
    if (issues.length > 3) text += ` (+${issues.length - 3} more)`;
  }
  return text;
}

