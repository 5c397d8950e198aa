// Import jobs: a CSV or JSON file is read into rows, its columns matched to the
// type's fields, the rows staged and checked against the books, then written.
// The demo writes invoices and customers; the other types stop at review.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, invalid, isObject, notFound, ok, type Context, type Route } from "../http.js";
import { currencyDigits } from "../state/currency.js";
import { nowText, type Business, type DemoState, type ImportJobRecord, type StagedImportRow } from "../state.js";
import { activeBusiness } from "./common.js";

const FIELDS: Record<string, Array<{ key: string; names: string[]; required?: boolean }>> = {
  invoices: [
    { key: "customer_name", names: ["customer name", "customer", "client"], required: true },
    { key: "issued_at", names: ["issue date", "date", "issued"] },
    { key: "due_at", names: ["due date", "due"] },
    { key: "category", names: ["category"] },
    { key: "total", names: ["total amount", "total", "amount"], required: true },
    { key: "currency", names: ["currency"] },
    { key: "note", names: ["note", "notes", "description"] },
  ],
  customers: [
    { key: "name", names: ["customer name", "name"], required: true },
    { key: "phone", names: ["phone", "phone number", "mobile"] },
    { key: "email", names: ["email", "e-mail"] },
    { key: "address", names: ["address"] },
    { key: "notes", names: ["notes", "note"] },
  ],
};
const WRITTEN = new Set(["invoices", "customers"]);
const KNOWN_TYPES = new Set(["products", "transactions", "bills", "invoices", "customers", "suppliers", "employees", "money_locations", "credit"]);
const CATEGORIES = [
  { id: "cat-sales", name: "Sales" },
  { id: "cat-services", name: "Services" },
  { id: "cat-other-income", name: "Other income" },
];

// One CSV field list per line; quoted fields may hold commas, quotes and line feeds.
export function parseCsv(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = "";
  let quoted = false;
  const body = text.replace(/^\uFEFF/, "");
  for (let i = 0; i < body.length; i++) {
    const c = body[i]!;
    if (quoted) {
      if (c === '"' && body[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") {
      row.push(field);
      field = "";
    } else if (c === "\n" || c === "\r") {
      if (c === "\r" && body[i + 1] === "\n") i++;
      row.push(field);
      rows.push(row);
      row = [];
      field = "";
    } else field += c;
  }
  if (field !== "" || row.length > 0) {
    row.push(field);
    rows.push(row);
  }
  return rows.filter((r) => r.some((c) => c.trim() !== ""));
}

function readFile(filename: string, content: string): { headers: string[]; rows: string[][] } {
  const text = Buffer.from(content, "base64").toString("utf8");
  if (/\.json$/i.test(filename)) {
    let data: unknown;
    try {
      data = JSON.parse(text);
    } catch {
      throw invalid([["body", "content"], "The JSON file could not be read"]);
    }
    if (!Array.isArray(data) || !data.every(isObject)) throw invalid([["body", "content"], "Expected a list of records"]);
    const headers = [...new Set(data.flatMap((r) => Object.keys(r)))];
    return { headers, rows: data.map((r) => headers.map((h) => (r[h] === undefined || r[h] === null ? "" : String(r[h])))) };
  }
  if (!/\.csv$/i.test(filename)) throw invalid([["body", "filename"], "The demo reads CSV and JSON files."]);
  const all = parseCsv(text);
  if (all.length === 0) throw invalid([["body", "content"], "The file is empty"]);
  return { headers: all[0]!.map((h) => h.trim()), rows: all.slice(1, 2001) };
}

function guessMap(type: string, headers: string[]): Record<string, number | null> {
  const lower = headers.map((h) => h.trim().toLowerCase());
  const map: Record<string, number | null> = {};
  const taken = new Set<number>();
  for (const f of FIELDS[type] ?? []) {
    let at: number | null = null;
    for (const name of [f.key.replace(/_/g, " "), ...f.names]) {
      const i = lower.findIndex((h, j) => !taken.has(j) && h === name);
      if (i >= 0) {
        at = i;
        break;
      }
    }
    if (at !== null) taken.add(at);
    map[f.key] = at;
  }
  return map;
}

function jobRecord(j: ImportJobRecord) {
  return {
    id: j.id,
    import_type: j.import_type,
    filename: j.filename,
    column_map: j.column_map,
    row_count: j.rows.length,
    headers: j.headers,
    preview_rows: j.rows.slice(0, 20),
    status: j.status,
    created_count: j.created_count,
    updated_count: j.updated_count,
    skipped_count: j.skipped_count,
    error_count: j.error_count,
    result_rows: j.result_rows,
    created_at: j.created_at,
  };
}

function findJob(ctx: Context, b: Business): ImportJobRecord {
  const j = ctx.state.importJobs.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!j) throw notFound("Import");
  return j;
}

function minorOf(text: string, currency: string): number | null {
  const t = text.replace(/[\s,]/g, "");
  if (!/^-?\d+(\.\d+)?$/.test(t)) return null;
  const d = currencyDigits(currency);
  return Math.round(Number(t) * 10 ** d);
}

function dateOf(text: string): string | null {
  const t = text.trim();
  const m = /^(\d{4})-(\d{1,2})-(\d{1,2})/.exec(t) ?? null;
  const d = m ? new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]))) : /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/.test(t) ? (() => {
    const [dd, mm, yy] = t.split("/").map(Number);
    return new Date(Date.UTC(yy!, mm! - 1, dd!));
  })() : null;
  return d && !Number.isNaN(d.getTime()) ? d.toISOString().replace(".000Z", "+00:00") : null;
}

function categoryMatch(label: string) {
  const l = label.trim().toLowerCase();
  if (l === "") return { status: "none", matched_name: null, matched_category_id: null };
  const exact = CATEGORIES.find((c) => c.name.toLowerCase() === l);
  if (exact) return { status: "exact", matched_name: exact.name, matched_category_id: exact.id };
  const fuzzy = CATEGORIES.find((c) => c.name.toLowerCase().startsWith(l.slice(0, 4)) || l.includes(c.name.toLowerCase()));
  return fuzzy ? { status: "fuzzy", matched_name: fuzzy.name, matched_category_id: fuzzy.id } : { status: "none", matched_name: null, matched_category_id: null };
}

// Problems of one staged row as the server judges them.
function judge(type: string, n: Record<string, unknown>): StagedImportRow["issues"] {
  const issues: StagedImportRow["issues"] = [];
  if (type === "invoices") {
    if (typeof n.customer_name !== "string" || n.customer_name.trim() === "") issues.push({ field: "customer_name", level: "error", message: "Customer name is required" });
    if (typeof n.total_minor !== "number") issues.push({ field: "total", level: "error", message: "Total is not a number" });
    if (typeof n.issued_at === "string" && typeof n.due_at === "string" && n.due_at < n.issued_at) issues.push({ field: "due_at", level: "warning", message: "Due before it was issued" });
  } else if (type === "customers") {
    if (typeof n.name !== "string" || n.name.trim() === "") issues.push({ field: "name", level: "error", message: "Name is required" });
  }
  return issues;
}

function isDuplicate(state: DemoState, b: Business, type: string, n: Record<string, unknown>): boolean {
  if (type === "customers") return state.customers.some((c) => c.business_id === b.id && c.name.toLowerCase() === String(n.name ?? "").trim().toLowerCase());
  if (type === "invoices") {
    return state.invoices.some(
      (i) =>
        i.business_id === b.id &&
        i.customer_name.toLowerCase() === String(n.customer_name ?? "").trim().toLowerCase() &&
        i.lines.reduce((s, l) => s + l.line_total_minor, 0) === n.total_minor &&
        i.issued_at.slice(0, 10) === String(n.issued_at ?? "").slice(0, 10),
    );
  }
  return false;
}

function stage(state: DemoState, b: Business, j: ImportJobRecord): StagedImportRow[] {
  const cell = (row: string[], key: string) => {
    const at = j.column_map[key];
    return at === null || at === undefined ? "" : (row[at] ?? "");
  };
  return j.rows.map((row, i) => {
    const n: Record<string, unknown> = {};
    for (const f of FIELDS[j.import_type] ?? []) {
      const raw = cell(row, f.key);
      if (f.key === "total") continue;
      if (f.key === "category") n.category_label = raw;
      else if (f.key.endsWith("_at")) n[f.key] = raw.trim() === "" ? null : dateOf(raw);
      else n[f.key] = raw;
    }
    if (j.import_type === "invoices") {
      const currency = String(n.currency ?? "").trim().toUpperCase() || b.base_currency;
      n.total_minor = minorOf(cell(row, "total"), currency);
      if (n.issued_at === undefined || n.issued_at === null) n.issued_at = state.now().toISOString().replace(".000Z", "+00:00");
    }
    const category = j.import_type === "invoices" ? categoryMatch(String(n.category_label ?? "")) : null;
    return {
      row_index: i,
      normalized: n,
      action: isDuplicate(state, b, j.import_type, n) ? "skip_duplicate" : "create_new",
      issues: judge(j.import_type, n),
      category_match: category,
    };
  });
}

function analysis(j: ImportJobRecord) {
  const spaced = j.staged.filter((r) => Object.values(r.normalized).some((v) => typeof v === "string" && v !== v.replace(/\s+/g, " ").trim()));
  const errors = j.staged.filter((r) => r.issues.some((i) => i.level === "error"));
  const skipped = j.staged.filter((r) => r.action === "skip" || r.action === "skip_duplicate");
  const findings = [];
  if (spaced.length > 0) {
    findings.push({ code: "whitespace", severity: "warning", title: "Extra spaces", detail: "Some cells start or end with spaces.", affected_rows: spaced.map((r) => r.row_index), count: spaced.length, auto_fixable: true });
  }
  if (errors.length > 0) {
    findings.push({ code: "row_errors", severity: "error", title: "Rows that cannot be imported", detail: errors[0]!.issues[0]!.message, affected_rows: errors.map((r) => r.row_index), count: errors.length, auto_fixable: false });
  }
  if (skipped.length > 0) {
    findings.push({ code: "duplicates", severity: "info", title: "Already in your books", detail: "These rows match records you have and will be skipped.", affected_rows: skipped.map((r) => r.row_index), count: skipped.length, auto_fixable: false });
  }
  return {
    ready: errors.length === 0,
    importable_rows: j.staged.length - errors.length - skipped.length,
    error_rows: errors.length,
    skipped_rows: skipped.length,
    narrative: j.staged.length === 0 ? "Map your columns first; the rows are checked once they are staged." : `${j.staged.length} rows read. ${errors.length} need fixing before they can go in.`,
    narrative_source: "builtin",
    findings,
    fixable_codes: spaced.length > 0 ? ["whitespace"] : [],
  };
}

function commit(state: DemoState, b: Business, j: ImportJobRecord, skipErrors: boolean): void {
  if (!WRITTEN.has(j.import_type)) throw new ApiFail(422, "This demo writes invoices and customers only.");
  j.result_rows = [];
  j.created_count = j.updated_count = j.skipped_count = j.error_count = 0;
  for (const r of j.staged) {
    const bad = r.issues.some((i) => i.level === "error");
    if (r.action === "skip" || r.action === "skip_duplicate" || (bad && skipErrors)) {
      j.skipped_count += 1;
      j.result_rows.push({ row_index: r.row_index, status: "skipped", message: bad ? r.issues[0]!.message : "Skipped" });
      continue;
    }
    if (bad) {
      j.error_count += 1;
      j.result_rows.push({ row_index: r.row_index, status: "error", message: r.issues.find((i) => i.level === "error")!.message });
      continue;
    }
    const n = r.normalized;
    if (j.import_type === "customers") {
      const id = `cus-${randomUUID()}`;
      state.customers.push({ id, business_id: b.id, name: String(n.name).trim(), phone: typeof n.phone === "string" && n.phone.trim() ? n.phone.trim() : null, credit_balance_minor: 0, credit_limit_minor: null, is_active: true });
      j.result_rows.push({ row_index: r.row_index, status: "created", message: "Added", customer_id: id });
    } else {
      const name = String(n.customer_name).trim();
      let customer = state.customers.find((c) => c.business_id === b.id && c.name.toLowerCase() === name.toLowerCase());
      if (!customer) {
        customer = { id: `cus-${randomUUID()}`, business_id: b.id, name, phone: null, credit_balance_minor: 0, credit_limit_minor: null, is_active: true };
        state.customers.push(customer);
      }
      const counter = `invoice-${b.id}`;
      const highest = state.invoices.filter((i) => i.business_id === b.id).reduce((m, i) => Math.max(m, Number(/(\d+)$/.exec(i.invoice_number)?.[1] ?? 0)), 0);
      const seq = Math.max(highest, state.counters[counter] ?? 0) + 1;
      state.counters[counter] = seq;
      const id = `inv-${randomUUID()}`;
      const total = n.total_minor as number;
      state.invoices.push({
        id, business_id: b.id, invoice_number: `INV-${String(seq).padStart(4, "0")}`, customer_id: customer.id, customer_name: customer.name,
        currency: String(n.currency ?? "").trim().toUpperCase() || b.base_currency, issued_at: new Date(String(n.issued_at)).toISOString(),
        due_at: typeof n.due_at === "string" ? new Date(n.due_at).toISOString() : null, note: typeof n.note === "string" && n.note.trim() ? n.note.trim() : null,
        state: "issued", void_reason: null, payments: [], reminders_sent: 0,
        lines: [{ id: `ln-${randomUUID()}`, name: String(n.category_label || "Imported invoice"), description: null, qty: 1, unit_price_minor: total, line_total_minor: total, line_kind: "goods" }],
      });
      j.result_rows.push({ row_index: r.row_index, status: "created", message: "Recorded", invoice_id: id });
    }
    j.created_count += 1;
  }
  j.status = j.error_count > 0 ? "completed_with_errors" : "completed";
}

export const importRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/data-imports",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const type = ctx.query.get("import_type");
      return ok(
        ctx.state.importJobs
          .filter((j) => j.business_id === b.id && (!type || j.import_type === type) && j.status.startsWith("completed"))
          .sort((x, y) => y.created_at.localeCompare(x.created_at))
          .map((j) => ({ id: j.id, filename: j.filename, created_count: j.created_count, updated_count: j.updated_count, row_count: j.rows.length, created_at: j.created_at, status: j.status })),
      );
    },
  },
  {
    method: "POST",
    pattern: "/data-imports",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const type = typeof body.import_type === "string" ? body.import_type : "";
      if (!KNOWN_TYPES.has(type)) throw invalid([["body", "import_type"], "Unknown import type"]);
      const filename = typeof body.filename === "string" && body.filename.trim() ? body.filename.trim() : "upload.csv";
      if (typeof body.content !== "string" || body.content === "") throw invalid([["body", "content"], "Field required"]);
      const { headers, rows } = readFile(filename, body.content);
      const j: ImportJobRecord = {
        id: `imp-${randomUUID()}`, business_id: b.id, import_type: type, filename, headers, rows, column_map: guessMap(type, headers),
        default_money_location_id: null, staged: [], status: "uploaded", created_at: nowText(ctx.state),
        created_count: 0, updated_count: 0, skipped_count: 0, error_count: 0, result_rows: [],
      };
      ctx.state.importJobs.push(j);
      return ok(jobRecord(j), 201);
    },
  },
  { method: "POST", pattern: "/data-imports/:id/assist", handler: (ctx) => ok(analysis(findJob(ctx, activeBusiness(ctx)))) },
  {
    method: "POST",
    pattern: "/data-imports/:id/auto-clean",
    handler: (ctx) => {
      const j = findJob(ctx, activeBusiness(ctx));
      const codes = bodyObject(ctx).codes;
      let values = 0;
      const rows = new Set<number>();
      if (Array.isArray(codes) && codes.includes("whitespace")) {
        for (const r of j.staged) {
          for (const [k, v] of Object.entries(r.normalized)) {
            if (typeof v !== "string") continue;
            const t = v.replace(/\s+/g, " ").trim();
            if (t !== v) {
              r.normalized[k] = t;
              values += 1;
              rows.add(r.row_index);
            }
          }
        }
      }
      return ok({ analysis: analysis(j), changes: values > 0 ? { whitespace: values } : {}, changed_rows: rows.size });
    },
  },
  {
    method: "PATCH",
    pattern: "/data-imports/:id/map",
    handler: (ctx) => {
      const j = findJob(ctx, activeBusiness(ctx));
      const map = bodyObject(ctx).column_map;
      if (!isObject(map)) throw invalid([["body", "column_map"], "Expected an object"]);
      for (const [k, v] of Object.entries(map)) {
        if (v !== null && (typeof v !== "number" || v < 0 || v >= j.headers.length)) throw invalid([["body", "column_map", k], "Not a column of the file"]);
      }
      j.column_map = map as Record<string, number | null>;
      return ok(jobRecord(j));
    },
  },
  {
    method: "POST",
    pattern: "/data-imports/:id/reconcile",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const j = findJob(ctx, b);
      const body = isObject(ctx.json) ? ctx.json : {};
      j.default_money_location_id = typeof body.default_money_location_id === "string" ? body.default_money_location_id : null;
      j.staged = stage(ctx.state, b, j);
      j.status = "reconciled";
      return ok(jobRecord(j));
    },
  },
  {
    method: "GET",
    pattern: "/data-imports/:id/staged-rows",
    handler: (ctx) => {
      const j = findJob(ctx, activeBusiness(ctx));
      const page = Math.max(1, Number(ctx.query.get("page") ?? 1) || 1);
      const size = Math.max(1, Math.min(500, Number(ctx.query.get("page_size") ?? 500) || 500));
      return ok({ rows: j.staged.slice((page - 1) * size, page * size), total: j.staged.length });
    },
  },
  {
    method: "PATCH",
    pattern: "/data-imports/:id/staged-rows/:row",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const j = findJob(ctx, b);
      const r = j.staged.find((x) => String(x.row_index) === ctx.params.row);
      if (!r) throw notFound("Row");
      const body = bodyObject(ctx);
      if (isObject(body.normalized)) r.normalized = { ...r.normalized, ...body.normalized };
      if (typeof body.action === "string") {
        if (!["create_new", "update_existing", "skip", "skip_duplicate"].includes(body.action)) throw invalid([["body", "action"], "Unknown action"]);
        r.action = body.action as StagedImportRow["action"];
      }
      r.issues = judge(j.import_type, r.normalized);
      if (r.category_match) r.category_match = categoryMatch(String(r.normalized.category_label ?? ""));
      return ok(r);
    },
  },
  {
    method: "POST",
    pattern: "/data-imports/:id/resolve-category",
    handler: (ctx) => {
      const j = findJob(ctx, activeBusiness(ctx));
      const body = bodyObject(ctx);
      const source = typeof body.source_category === "string" ? body.source_category : "";
      const resolution = typeof body.resolution === "string" ? body.resolution : "";
      let target: { id: string; name: string };
      if (resolution === "create_new") {
        target = { id: `cat-${randomUUID()}`, name: source.trim() || "General" };
      } else if (resolution.startsWith("use_existing:")) {
        const found = CATEGORIES.find((c) => c.id === resolution.slice("use_existing:".length));
        if (!found) throw invalid([["body", "resolution"], "Unknown category"]);
        target = found;
      } else throw invalid([["body", "resolution"], "create_new or use_existing:{id}"]);
      for (const r of j.staged) {
        const label = String(r.normalized.category_label ?? "").trim() || "General";
        if (label === (source.trim() || "General")) {
          r.normalized.category_label = target.name;
          r.category_match = { status: "exact", matched_name: target.name, matched_category_id: target.id };
        }
      }
      return ok({ resolved: true });
    },
  },
  {
    method: "POST",
    pattern: "/data-imports/:id/import",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const j = findJob(ctx, b);
      if (j.status === "uploaded") throw new ApiFail(409, "Confirm the mapping first");
      commit(ctx.state, b, j, !(isObject(ctx.json) && ctx.json.skip_errors === false));
      return ok(jobRecord(j));
    },
  },
];
