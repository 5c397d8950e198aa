import { describe, expect, it } from "vitest";
import { cellText, cellValue, rowCurrency } from "./cells";
import { cleanRow, cleanSummary } from "./cleanup";
import { actionChoices, affectedRowsText, importReport, issuesReport, newCategories, resultSummary, reviewFigures, rowStatus, templateFile, type StagedRow } from "./files";
import { canOpen } from "./import-types";

describe("clean-up rules", () => {
  it.each([
    [{ name: "  MAMA   GRACE  " }, { name: "Mama Grace" }, ["Extra spaces removed", "Casing fixed"]],
    [{ customer_name: "ssekandi hardware (kla)" }, { customer_name: "Ssekandi Hardware (Kla)" }, ["Casing fixed"]],
    [{ name: "AB" }, { name: "AB" }, []],
    [{ name: "McDonald's" }, { name: "McDonald's" }, []],
    [{ note: "ALL CAPS NOTE" }, { note: "ALL CAPS NOTE" }, []],
    [{ barcode: "6291041500213.0" }, { barcode: "6291041500213" }, ["Excel “.0” artifact removed"]],
    [{ sku: "12.5" }, { sku: "12.5" }, []],
    [{ phone: "+256 (701) 234-567" }, { phone: "+256701234567" }, ["Phone formatting cleaned"]],
    [{ phone: "call me" }, { phone: "call me" }, []],
    [{ email: "Grace@Example.COM" }, { email: "grace@example.com" }, ["Email lowercased"]],
    [{ currency: "ugx" }, { currency: "UGX" }, ["Currency code uppercased"]],
    [{ currency: " " }, { currency: "KES" }, ["Extra spaces removed", "Blank currency → KES"]],
    [{ currency: null, amount_minor: 5 }, { currency: "KES", amount_minor: 5 }, ["Blank currency → KES"]],
  ])("%j", (row, want, fixes) => {
    const r = cleanRow(row, "KES");
    expect(r.normalized).toEqual(want);
    expect(r.fixes).toEqual(fixes);
  });

  it("sums fixes across rows", () => {
    const rows = [cleanRow({ name: "JOHN DOE " }, "UGX"), cleanRow({ name: "Ok" }, "UGX"), cleanRow({ name: "jane doe" }, "UGX")];
    expect(cleanSummary(rows)).toBe("Cleaned 2 rows: Extra spaces removed (1) · Casing fixed (2)");
    expect(cleanSummary([cleanRow({ name: "Fine" }, "UGX")])).toBe("Nothing to clean — your data is already tidy. ✨");
  });
});

describe("opening the importer", () => {
  it.each([
    ["products", false, true],
    ["customers", false, true],
    ["credit", false, true],
    ["bills", false, false],
    ["invoices", false, false],
    ["invoices", true, true],
  ] as const)("%s with balances read %s → %s", (type, read, ok) => expect(canOpen(type, read)).toBe(ok));
});

describe("cells convert between minor units and typed text", () => {
  it.each([
    ["total_minor", 450_000, "UGX", "450000"],
    ["total_minor", 1250, "USD", "12.50"],
    ["amount_minor", null, "USD", ""],
    ["issued_at", "2026-03-01T00:00:00+00:00", "UGX", "2026-03-01"],
  ])("%s %j in %s shows %j", (key, value, cur, text) => expect(cellText(key, value, cur)).toBe(text));
  it.each([
    ["total_minor", "12.5", "USD", 1250],
    ["total_minor", "", "USD", null],
    ["total_minor", "1,500", "UGX", 1500],
    ["total_minor", "1,50", "UGX", null],
    ["due_at", "2026-03-31", "UGX", "2026-03-31T00:00:00+00:00"],
    ["payment_terms_days", "thirty", "UGX", 0],
    ["payment_terms_days", "30", "UGX", 30],
    ["note", "", "UGX", null],
    ["customer_name", "", "UGX", ""],
  ])("%s %j in %s reads %j", (key, text, cur, value) => expect(cellValue(key, text, cur)).toBe(value));
  it("uses the row's currency, else the wizard's", () => {
    expect(rowCurrency({ currency: "USD" }, "UGX")).toBe("USD");
    expect(rowCurrency({ currency: "" }, "UGX")).toBe("UGX");
  });
});

const staged = (over: Partial<StagedRow>): StagedRow => ({ row_index: 0, normalized: {}, action: "create_new", issues: [], ...over });

describe("review", () => {
  const rows = [
    staged({ row_index: 0, issues: [{ field: "total", level: "error", message: 'Total "abc" is not a number' }] }),
    staged({ row_index: 1, action: "skip_duplicate", issues: [{ field: "due_at", level: "warning", message: "Due before issue" }] }),
    staged({ row_index: 2, action: "update_existing", normalized: { category_label: "Drinks" }, category_match: { status: "fuzzy", matched_name: "Beverages", matched_category_id: "cat-1" } }),
    staged({ row_index: 3, normalized: { category_label: "" }, category_match: { status: "none" } }),
  ];
  it("counts figures and states", () => {
    expect(reviewFigures(rows)).toEqual({ total: 4, created: 2, updated: 1, skipped: 1, duplicates: 1, errors: 1 });
    expect(rowStatus(rows[0]!)).toEqual({ text: "Error", hover: 'Total "abc" is not a number' });
    expect(rowStatus(rows[1]!).text).toBe("Warning");
    expect(rowStatus(rows[2]!).text).toBe("OK");
  });
  it("groups new categories with their suggestion", () => {
    expect(newCategories(rows)).toEqual([
      { label: "Drinks", count: 1, suggestion: { name: "Beverages", id: "cat-1" } },
      { label: "General", count: 1, suggestion: null },
    ]);
  });
  it("offers a duplicate skip only where the server marked it", () => {
    expect(actionChoices("customers", {}, "skip_duplicate").map((c) => c[0])).toEqual(["Add", "Skip (duplicate)", "Skip"]);
    expect(actionChoices("invoices", {}, "create_new").map((c) => c[0])).toEqual(["Record", "Skip"]);
    expect(actionChoices("products", { product_match: { id: "p" } }, "create_new").map((c) => c[0])).toEqual(["Create new", "Update existing", "Skip"]);
    expect(actionChoices("products", {}, "create_new").map((c) => c[0])).toEqual(["Create new", "Skip"]);
  });
  it("words the result", () => {
    expect(resultSummary("invoices", { status: "completed", created_count: 3, skipped_count: 1, error_count: 0 })).toBe("Import complete — 3 recorded, 1 skipped, 0 errors.");
    expect(resultSummary("products", { status: "partial", created_count: 1, updated_count: 2, skipped_count: 0, error_count: 1 })).toBe(
      "Import finished with issues — 1 created, 2 updated, 0 skipped, 1 errors.",
    );
    expect(affectedRowsText([...Array(14).keys()])).toBe("Rows: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 2 more");
  });
});

describe("files", () => {
  it("writes the template with a byte-order mark and the wizard's currency", () => {
    const t = templateFile("invoices", "KES");
    expect(t.name).toBe("vek_invoices_template.csv");
    expect(t.text.startsWith("\uFEFFCustomer Name,Date,Due Date,Category,Total,Currency,Note\n")).toBe(true);
    expect(t.text).toContain(",KES,");
    expect(templateFile("invoices", "KES").text).toContain('"Cement, 10 bags"');
  });
  it("writes the issues and import reports with single quotes inside messages", () => {
    const issues = issuesReport("invoices", [staged({ row_index: 4, issues: [{ field: "total", level: "error", message: 'Total "abc" is not a number' }] })]);
    expect(issues).toEqual({ name: "vek_invoices_import_issues.csv", text: "row,column,level,problem\n5,\"Total amount\",error,\"Total 'abc' is not a number\"" });
    const report = importReport("invoices", "job-1", [
      { row_index: 0, status: "created", message: "ok", invoice_id: "inv-9" },
      { row_index: 1, status: "error", message: 'Bad "date"' },
    ]);
    expect(report.text).toBe("row_index,status,message,invoice_id\n0,created,\"ok\",inv-9\n1,error,\"Bad 'date'\",");
  });
});
