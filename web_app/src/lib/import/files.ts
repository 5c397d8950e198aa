// The files the wizard hands out: the template, the issues report and the
// import report, all written by the shared CSV writer.
import { csvField, csvText, safeCellText } from "../csv";
import { IMPORT_TYPES, type ImportType } from "./import-types";

export interface StagedRow {
  row_index: number;
  normalized: Record<string, unknown>;
  action: "create_new" | "update_existing" | "skip" | "skip_duplicate";
  issues: Array<{ field: string; level: string; message: string }>;
  product_match?: unknown;
  category_match?: { status: string; matched_name?: string | null; matched_category_id?: string | null } | null;
}

export interface ResultRow {
  row_index: number;
  status: string;
  message: string | null;
  [id: string]: unknown;
}

function sampleRows(type: ImportType, cur: string): string[][] {
  switch (type) {
    case "products":
      return [
        ["Bar soap 800g", "Household", "6500", "5200", "SOAP-800", "6009876543210", "48"],
        ["Soda 500ml", "Drinks", "2000", "1500", "SODA-500", "5449000000996", "120"],
      ];
    case "transactions":
      return [
        ["2026-03-01", "income", "150000", cur, "Sales", "Cash box", "Walk-in customers", "Daily takings"],
        ["2026-03-02", "expense", "40000", cur, "Transport", "MTN Mobile Money", "Boda rider", "Deliveries"],
      ];
    case "bills":
      return [
        ["B-1001", "Kampala Wholesalers", "2026-03-01", "2026-03-31", "Stock", "850000", cur, "Soap and sugar"],
        ["B-1002", "Umeme", "2026-03-05", "2026-03-20", "Utilities", "120000", cur, ""],
      ];
    case "invoices":
      return [
        ["Ssekandi Hardware", "2026-03-01", "2026-03-15", "Sales", "450000", cur, "Cement, 10 bags"],
        ["Nansubuga Salon", "2026-03-04", "2026-03-18", "Sales", "75000", cur, ""],
      ];
    case "customers":
      return [
        ["Mama Grace", "+256 701 234 567", "grace@example.com", "Ntinda", "Pays on Fridays"],
        ["Pastor John", "0752 456 789", "", "Kireka", ""],
      ];
    case "suppliers":
      return [
        ["Kampala Wholesalers", "Okello James", "+256 772 111 222", "orders@example.com", "Nakasero", "30", "1000123456", ""],
        ["Fresh Dairy Ltd", "Akello Ruth", "0782 333 444", "", "Jinja Road", "14", "", "Delivers Tuesdays"],
      ];
    case "employees":
      return [
        ["Nakato Sarah", "+256 700 123 456", "sarah@example.com", "2024-02-01", "Cashier", "Shop floor", "600000", "monthly", ""],
        ["Ssempa David", "0772 654 321", "", "2025-06-15", "Stock keeper", "Store", "450000", "monthly", ""],
      ];
    case "money_locations":
      return [
        ["Cash box", "cash", "", "UGX", "250000"],
        ["MTN Mobile Money", "mobile money", "MTN", "UGX", "1200000"],
        ["Stanbic current account", "bank", "Stanbic Bank", "UGX", "8500000"],
      ];
    case "credit":
      return [
        ["Mama Grace", "+256 701 234 567", "credit", "45000", cur, "2026-03-01", "Sugar and soap", "200000"],
        ["Mama Grace", "+256 701 234 567", "payment", "20000", cur, "2026-03-08", "Paid cash", ""],
      ];
  }
}

export function templateFile(type: ImportType, currency: string): { name: string; text: string; type: string } {
  return {
    name: `vek_${type}_template.csv`,
    text: "\uFEFF" + csvText(IMPORT_TYPES[type].templateHeaders, sampleRows(type, currency)),
    type: "text/csv;charset=utf-8;",
  };
}

const single = (t: string | null | undefined) => `"${safeCellText(t).replace(/"/g, "'")}"`;

export function issuesReport(type: ImportType, rows: readonly StagedRow[]): { name: string; text: string } {
  const labels = new Map(IMPORT_TYPES[type].fields.map((f) => [f.key, f.label]));
  const lines = ["row,column,level,problem"];
  for (const r of rows) {
    for (const i of r.issues) lines.push(`${r.row_index + 1},${single(labels.get(i.field) ?? i.field)},${csvField(i.level)},${single(i.message)}`);
  }
  return { name: `vek_${type}_import_issues.csv`, text: lines.join("\n") };
}

export function importReport(type: ImportType, jobId: string, rows: readonly ResultRow[]): { name: string; text: string } {
  const id = IMPORT_TYPES[type].idField;
  const lines = [`row_index,status,message,${id}`];
  for (const r of rows) lines.push(`${r.row_index},${csvField(r.status)},${single(r.message)},${csvField(typeof r[id] === "string" ? (r[id] as string) : "")}`);
  return { name: `import-report-${jobId}.csv`, text: lines.join("\n") };
}

export function rowStatus(row: Pick<StagedRow, "issues">): { text: "Error" | "Warning" | "OK"; hover: string } {
  const hover = row.issues.map((i) => i.message).join("; ");
  if (row.issues.some((i) => i.level === "error")) return { text: "Error", hover };
  return { text: row.issues.length > 0 ? "Warning" : "OK", hover };
}

export interface ReviewFigures {
  total: number;
  created: number;
  updated: number;
  skipped: number;
  duplicates: number;
  errors: number;
}

export function reviewFigures(rows: readonly StagedRow[]): ReviewFigures {
  return {
    total: rows.length,
    created: rows.filter((r) => r.action === "create_new").length,
    updated: rows.filter((r) => r.action === "update_existing").length,
    skipped: rows.filter((r) => r.action === "skip" || r.action === "skip_duplicate").length,
    duplicates: rows.filter((r) => r.action === "skip_duplicate").length,
    errors: rows.filter((r) => r.issues.some((i) => i.level === "error")).length,
  };
}

// Action choices of a row: products can update a matched product; a
// duplicate skip is offered only where the server marked it.
export function actionChoices(type: ImportType, row: Pick<StagedRow, "product_match">, serverAction: StagedRow["action"]): Array<[string, StagedRow["action"]]> {
  if (type === "products") {
    return [["Create new", "create_new"], ...(row.product_match ? [["Update existing", "update_existing"] as [string, StagedRow["action"]]] : []), ["Skip", "skip"]];
  }
  const add = ["customers", "suppliers", "employees", "money_locations", "credit"].includes(type) ? "Add" : "Record";
  return [[add, "create_new"], ...(serverAction === "skip_duplicate" ? [["Skip (duplicate)", "skip_duplicate"] as [string, StagedRow["action"]]] : []), ["Skip", "skip"]];
}

// New categories: rows whose category match is not exact, by label.
export function newCategories(rows: readonly StagedRow[]): Array<{ label: string; count: number; suggestion: { name: string; id: string } | null }> {
  const groups = new Map<string, { count: number; suggestion: { name: string; id: string } | null }>();
  for (const r of rows) {
    const m = r.category_match;
    if (!m || m.status === "exact") continue;
    const raw = r.normalized.category_label;
    const label = typeof raw === "string" && raw.trim() !== "" ? raw : "General";
    const g = groups.get(label) ?? { count: 0, suggestion: null };
    g.count += 1;
    if (m.status === "fuzzy" && m.matched_name && m.matched_category_id) g.suggestion = { name: m.matched_name, id: m.matched_category_id };
    groups.set(label, g);
  }
  return [...groups].map(([label, g]) => ({ label, ...g }));
}

export function resultSummary(type: ImportType, job: { status?: string; created_count?: number; updated_count?: number; skipped_count?: number; error_count?: number }): string {
  const c = job.created_count ?? 0;
  const s = job.skipped_count ?? 0;
  const e = job.error_count ?? 0;
  const summary = type === "products" ? `${c} created, ${job.updated_count ?? 0} updated, ${s} skipped, ${e} errors.` : `${c} ${IMPORT_TYPES[type].verb}, ${s} skipped, ${e} errors.`;
  return job.status === "completed" ? `Import complete — ${summary}` : `Import finished with issues — ${summary}`;
}

// "Rows: 1, 2, 3 and 4 more" with rows numbered from 1.
export function affectedRowsText(rows: readonly number[]): string {
  const shown = rows.slice(0, 12).map((r) => r + 1).join(", ");
  return `Rows: ${shown}${rows.length > 12 ? ` and ${rows.length - 12} more` : ""}`;
}
