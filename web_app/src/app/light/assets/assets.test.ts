import { describe, expect, it } from "vitest";
import { amountInputText } from "@web/lib/page-helpers";
import { exportCsv, importResult, importRows, mapHeader, NO_COLUMNS, parseCsv, TEMPLATE_CSV, TOO_SHORT } from "./assets-csv";
import { addBody, amountMinor, categoryChoices, categoryGroups, COST_ABOVE_ZERO, editBody, editFormOf, emptyAddForm, filterAssets, progress, type Asset } from "./assets-logic";

const asset = (over: Partial<Asset>): Asset => ({
  id: "a1", name: "Freezer", category_label: "Equipment", notes: null, acquisition_cost_minor: 240_000, salvage_value_minor: 20_000,
  useful_life_months: 60, depreciation_method: "straight_line", placed_in_service_at: "2025-11-01T00:00:00.000Z", is_active: true,
  net_book_value_minor: 200_000, accumulated_depreciation_minor: 40_000, monthly_depreciation_minor: 3_667, depreciation_progress_ratio: 0.18,
  ...over,
});

describe("amounts typed into the asset forms", () => {
  it.each([
    ["1,200", "USD", 120_000],
    ["1200.5", "USD", 120_050],
    ["85000000", "UGX", 85_000_000],
    ["1,200", "UGX", 1_200],
    ["twelve", "USD", 0],
    ["", "USD", 0],
  ])("%s in %s is %d", (text, currency, want) => expect(amountMinor(text, currency)).toBe(want));
});

describe("depreciation progress", () => {
  it.each([
    [0, 0, 2, "normal"],
    [0.5, 50, 50, "normal"],
    [0.65, 65, 65, "warning"],
    [0.9, 90, 90, "danger"],
    [1.2, 120, 100, "danger"],
  ])("ratio %d: %d%%, bar %d, %s", (ratio, percent, width, tone) => {
    expect(progress(ratio)).toEqual({ percent, width, tone, text: `${percent}% consumed` });
  });
});

describe("filters, categories and groups", () => {
  const list = [
    asset({ id: "a", name: "Freezer", category_label: "Equipment", acquisition_cost_minor: 100, accumulated_depreciation_minor: 33, monthly_depreciation_minor: 5 }),
    asset({ id: "b", name: "Boda", category_label: "Vehicles", acquisition_cost_minor: 500, accumulated_depreciation_minor: 100, monthly_depreciation_minor: 9 }),
    asset({ id: "c", name: "Old till", category_label: "Equipment", is_active: false, acquisition_cost_minor: 50, accumulated_depreciation_minor: 50, monthly_depreciation_minor: 7 }),
    asset({ id: "d", name: "Sign", category_label: "Signage", acquisition_cost_minor: 0, accumulated_depreciation_minor: 0 }),
  ];
  it("filters by status, category and name", () => {
    expect(filterAssets(list, "active", null, "").map((a) => a.id)).toEqual(["a", "b", "d"]);
    expect(filterAssets(list, "retired", null, "").map((a) => a.id)).toEqual(["c"]);
    expect(filterAssets(list, "all", "Equipment", "").map((a) => a.id)).toEqual(["a", "c"]);
    expect(filterAssets(list, "all", null, "OLD").map((a) => a.id)).toEqual(["c"]);
  });
  it("offers the usual categories and those in use, sorted, then Custom…", () => {
    const choices = categoryChoices(list);
    expect(choices.at(-1)).toBe("Custom…");
    expect(choices).toContain("Signage");
    expect(choices.slice(0, -1)).toEqual([...choices.slice(0, -1)].sort((a, b) => a.localeCompare(b)));
  });
  it("groups by category, largest cost first, monthly over active assets only, consumed 0 on no cost", () => {
    const groups = categoryGroups(list);
    expect(groups.map((g) => g.label)).toEqual(["Vehicles", "Equipment", "Signage"]);
    const eq = groups[1]!;
    expect([eq.active, eq.retired, eq.count, eq.cost, eq.monthly, eq.consumedPercent]).toEqual([1, 1, 2, 150, 5, 55]);
    expect(groups[2]!.consumedPercent).toBe(0);
  });
});

describe("the add and edit bodies", () => {
  it("sends the add form's defaults: Equipment, 36 months, the day at midnight UTC, notes null", () => {
    const f = { ...emptyAddForm(new Date(2026, 11, 17, 15)), name: " Generator ", cost: "1,200", category: "Custom…", customCategory: " ", life: "x" };
    expect(addBody(f, "USD")).toEqual({
      name: "Generator", category_label: "Equipment", acquisition_cost_minor: 120_000, salvage_value_minor: 0, useful_life_months: 36,
      depreciation_method: "straight_line", placed_in_service_at: "2026-12-17T00:00:00.000Z", notes: null,
    });
    expect(addBody({ ...f, name: "" }, "USD")).toBeNull();
    expect(addBody({ ...f, cost: "" }, "USD")).toBeNull();
    expect([addBody({ ...f, cost: "1,20" }, "KES"), addBody({ ...f, salvage: "about 5" }, "KES")]).toEqual([null, null]);
  });
  it("keeps the old category and life, refuses a blank name silently and a cost of 0 with its text", () => {
    const a = asset({ category_label: "Vehicles", useful_life_months: 48 });
    const f = editFormOf(a, "USD", amountInputText);
    expect(f.cost).toBe("2400");
    const sent = editBody({ ...f, category: "Custom…", customCategory: "", life: "", salvage: "" }, a, "USD");
    expect(sent).toMatchObject({ body: { category_label: "Vehicles", useful_life_months: 48, salvage_value_minor: 0, acquisition_cost_minor: 240_000 } });
    expect(editBody({ ...f, name: "  " }, a, "USD")).toEqual({ refused: null });
    expect(editBody({ ...f, cost: "0" }, a, "USD")).toEqual({ refused: COST_ABOVE_ZERO });
    expect(editBody({ ...f, salvage: "1,00" }, a, "KES")).toEqual({ refused: "Type the amount in figures, like 1,500,000 or 1500.50." });
  });

  it("saving unchanged keeps the day placed in service, in every time zone", () => {
    const a = asset({ placed_in_service_at: "2025-11-01T00:00:00.000Z" });
    const f = editFormOf(a, "USD", amountInputText);
    expect(f.inService).toBe("2025-11-01");
    expect(editBody(f, a, "USD")).toMatchObject({ body: { placed_in_service_at: "2025-11-01T00:00:00.000Z" } });
  });
});

describe("the register as CSV", () => {
  it("exports every asset with a byte-order mark, quoted texts, plain amounts and the method code", () => {
    const text = exportCsv([asset({ name: 'Freezer, "big"', notes: "Line one\nline two", acquisition_cost_minor: 240_050 }), asset({ is_active: false })], "USD");
    expect(text.startsWith("\uFEFFName,Category,Status,Cost,")).toBe(true);
    const rows = parseCsv(text);
    expect(rows[1]).toEqual(['Freezer, "big"', "Equipment", "active", "2400.50", "200", "60", "straight_line", "2025-11-01", "400", "2000", "36.67", "Line one\nline two"]);
    expect(rows[2]![2]).toBe("retired");
  });

  it("reads quotes, doubled quotes, CR, CRLF and drops blank rows", () => {
    expect(parseCsv('a,"b, ""c"""\r\n\r\n,,\n"d\ne",f\rg')).toEqual([["a", 'b, "c"'], ["d\ne", "f"], ["g"]]);
  });

  it("maps header names in any case; the first match wins", () => {
    expect(mapHeader(["Asset Name", "PURCHASE PRICE", "Value", "Serial"])).toEqual({ name: 0, cost: 1, notes: 3 });
  });

  it("refuses a file without rows or without the required columns before sending anything", () => {
    expect(importRows(parseCsv("Name,Cost"), "UGX", new Date())).toEqual({ refused: TOO_SHORT });
    expect(importRows(parseCsv("Name,Category\nVan,Vehicles"), "UGX", new Date())).toEqual({ refused: NO_COLUMNS });
  });

  it("turns each row into a body or its issue, numbered from the header", () => {
    const now = new Date("2026-12-17T10:00:00.000Z");
    const file = 'Asset Name,Purchase Price,Salvage,Life,Method,Date,Notes\nVan,"1,200",-5,x,Declining - Balance,2026-03-01,"Serial 4, blue"\n,100\nChair,0\nDesk,50,,,,,';
    const plan = importRows(parseCsv(file), "USD", now);
    expect("rows" in plan && plan.rows).toEqual([
      {
        row: 2,
        body: {
          name: "Van", category_label: "Equipment", acquisition_cost_minor: 120_000, salvage_value_minor: 0, useful_life_months: 36,
          depreciation_method: "declining_balance", placed_in_service_at: new Date("2026-03-01").toISOString(), notes: "Serial 4, blue",
        },
      },
      { row: 3, issue: "Row 3: missing name" },
      { row: 4, issue: "Row 4: invalid cost" },
      { row: 5, body: expect.objectContaining({ name: "Desk", depreciation_method: "straight_line", placed_in_service_at: now.toISOString(), notes: null }) },
    ]);
  });

  it("says how many came in and the first three issues, with how many more", () => {
    const issues = Array.from({ length: 10 }, (_, i) => `Row ${i + 2}: invalid cost`);
    expect(importResult(0, 10, issues)).toBe("Imported 0 of 10 assets. Issues: Row 2: invalid cost · Row 3: invalid cost · Row 4: invalid cost (+7 more)");
    expect(importResult(2, 2, [])).toBe("Imported 2 of 2 assets.");
    expect(importResult(1, 1, [])).toBe("Imported 1 of 1 asset.");
  });

  it("the template reads back through the import", () => {
    const plan = importRows(parseCsv(TEMPLATE_CSV), "UGX", new Date());
    expect("rows" in plan && plan.rows.map((r) => ("body" in r ? r.body.acquisition_cost_minor : r.issue))).toEqual([85_000_000, 2_400_000]);
  });
});
