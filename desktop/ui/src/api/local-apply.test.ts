// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { readCachedApiData, writeCachedApiData } from "./cache";
import { applyLocalMutation, type ApplyOptions } from "./local-apply";
import { nativeMirror, setLocalMirror } from "./mirror";
import { freshPage, signIn } from "./test-support";

const T = "tok";
const NOW = "2026-03-03T10:00:00.000Z";
const LOCAL = (kind: string) => expect.stringMatching(new RegExp(`^local-${kind}-[0-9a-f-]{36}$`));

const tracked = {
  id: "p1",
  name: "Tea",
  track_stock: true,
  stock_qty: 5,
  reserved_qty: 0,
  available_qty: 5,
  is_active: true,
  location_stocks: [{ money_location_id: "cash", money_location_label: "Till", qty: 5, reserved_qty: 0, available_qty: 5, branch_id: null }],
};
const balances = {
  locations: [
    { id: "debt", type: "receivable", label: "Debtors" },
    { id: "cash", type: "cash", label: "Till", branch_id: "br1" },
    { id: "shop", type: "cash", label: "Shop", branch_id: "br2" },
  ],
};
const units = [
  { id: "u1", name: "Piece", abbreviation: "pc", is_default: true, is_active: true },
  { id: "u2", name: "Tray", abbreviation: "tr", is_default: false, is_active: true },
];

interface Row {
  name: string;
  method: string;
  path: string;
  body?: unknown;
  opts?: ApplyOptions;
  before: Record<string, unknown>;
  after: Record<string, unknown>;
  result?: unknown;
}

const rows: Row[] = [
  {
    name: "a new product goes first in every product list, stocked at the first non-receivable place",
    method: "POST",
    path: "/products",
    body: { name: " Sugar ", price_minor: 1500, track_stock: true, stock_qty: 4, category_name: " Dry " },
    before: { "/products?include_inactive=false": [tracked], "/products": { items: [tracked] }, "/businesses/balances": balances },
    after: {
      "/products?include_inactive=false": [
        {
          id: LOCAL("prod"),
          name: "Sugar",
          category_label: "Dry",
          unit: "each",
          unit_scale: 1,
          currency: "UGX",
          stock_qty: 4,
          available_qty: 4,
          sale_category_code: "sales",
          is_active: true,
          created_at: NOW,
          location_stocks: [{ money_location_id: "cash", money_location_label: "Till", qty: 4, branch_id: "br1" }],
        },
        tracked,
      ],
      "/products": { items: [{ name: "Sugar" }, tracked] },
    },
  },
  {
    name: "a new active product with no list cached starts both lists",
    method: "POST",
    path: "/products",
    body: { name: "" },
    before: {},
    after: {
      "/products?include_inactive=false": [{ name: "Unnamed product", category_label: "General", stock_qty: 0, location_stocks: [] }],
      "/products": [{ name: "Unnamed product" }],
    },
  },
  {
    name: "an edit merges into the cached product and moves the first place by the stock difference",
    method: "PATCH",
    path: "/products/p1?x=1",
    body: { price_minor: 2000, stock_qty: 8, name: " Green tea " },
    before: { "/products?include_inactive=false": [tracked] },
    after: {
      "/products?include_inactive=false": [
        { id: "p1", name: "Green tea", price_minor: 2000, stock_qty: 8, available_qty: 8, updated_at: NOW, location_stocks: [{ qty: 8, available_qty: 8 }] },
      ],
    },
  },
  {
    name: "stock tracking turned off zeroes stock",
    method: "PUT",
    path: "/products/p1",
    body: { track_stock: false },
    before: { "/products": [tracked] },
    after: { "/products": [{ id: "p1", track_stock: false, stock_qty: 0, available_qty: 0 }] },
  },
  {
    name: "a removal drops the product from active lists and marks it inactive elsewhere",
    method: "DELETE",
    path: "/products/p1",
    before: { "/products?include_inactive=false": [tracked, { id: "p2" }], "/products": [tracked] },
    after: { "/products?include_inactive=false": [{ id: "p2" }], "/products": [{ id: "p1", is_active: false }] },
  },
  {
    name: "a photo upload shows its thumbnail",
    method: "POST",
    path: "/products/p1/image",
    opts: { imageOverride: { thumbDataUrl: "data:image/jpeg;base64,AA", sizeBytes: 12 } },
    before: { "/products": [{ ...tracked, image_url: "old" }] },
    after: {
      "/products": [
        { image_url: "data:image/jpeg;base64,AA", image_thumb_url: "data:image/jpeg;base64,AA", image_full_url: "data:image/jpeg;base64,AA", image_size_bytes: 12 },
      ],
    },
  },
  {
    name: "a photo removal clears the image fields",
    method: "DELETE",
    path: "/products/p1/image",
    before: { "/products": [{ ...tracked, image_url: "u", image_thumb_url: "t", image_full_url: "f", image_size_bytes: 9 }] },
    after: { "/products": [{ image_url: null, image_thumb_url: null, image_full_url: null, image_size_bytes: null }] },
  },
  {
    name: "a stock adjustment moves stock at its place, never below 0",
    method: "POST",
    path: "/products/p1/stock-adjustments",
    body: { delta_qty: -7, money_location_id: "cash" },
    before: { "/products": [tracked] },
    after: { "/products": [{ stock_qty: 0, available_qty: 0, location_stocks: [{ qty: 0, available_qty: 0 }] }] },
  },
  {
    name: "a stock intake keeps the local product though the server answered, and returns the server's answer",
    method: "POST",
    path: "/products/p1/stock-intake",
    body: { qty: 4, unit_cost_minor: 900, money_location_id: "shop" },
    opts: { serverResult: { intake_id: "in1" } },
    before: { "/products": [tracked] },
    after: {
      "/products": [
        { stock_qty: 9, cost_price_minor: 900, location_stocks: [{ qty: 5 }, { money_location_id: "shop", money_location_label: "Stock", qty: 4 }] },
      ],
    },
    result: { intake_id: "in1" },
  },
  {
    name: "a stock transfer moves the quantity between places, adding the destination with its label",
    method: "POST",
    path: "/products/p1/stock-transfers",
    body: { from_money_location_id: "cash", to_money_location_id: "shop", qty: 2 },
    before: { "/products": [tracked], "/businesses/balances": balances },
    after: {
      "/products": [
        { stock_qty: 5, location_stocks: [{ money_location_id: "cash", qty: 3 }, { money_location_id: "shop", money_location_label: "Shop", qty: 2, branch_id: "br2" }] },
      ],
    },
  },
  {
    name: "a new category goes last with the next sort order",
    method: "POST",
    path: "/products/categories",
    body: { name: " " },
    before: { "/products/categories": [{ id: "c1" }, { id: "c2" }] },
    after: { "/products/categories": [{ id: "c1" }, { id: "c2" }, { id: LOCAL("cat"), name: "Category", icon_emoji: "📦", sort_order: 2, is_active: true, is_default: false }] },
  },
  {
    name: "the default category is the only default",
    method: "POST",
    path: "/products/categories/default",
    body: { category_id: "c2" },
    before: { "/products/categories": [{ id: "c1", is_default: true }, { id: "c2", is_default: false }] },
    after: { "/products/categories": [{ id: "c1", is_default: false }, { id: "c2", is_default: true }] },
  },
  {
    name: "a category edit takes name, icon and active flag",
    method: "PATCH",
    path: "/products/categories/c1",
    body: { name: " Drinks ", icon_emoji: "🥤", sort_order: 99 },
    before: { "/products/categories": [{ id: "c1", name: "Old", sort_order: 0 }] },
    after: { "/products/categories": [{ id: "c1", name: "Drinks", icon_emoji: "🥤", sort_order: 0 }] },
  },
  {
    name: "a category removal takes it out",
    method: "DELETE",
    path: "/products/categories/c1",
    before: { "/products/categories": [{ id: "c1" }, { id: "c2" }] },
    after: { "/products/categories": [{ id: "c2" }] },
  },
  {
    name: "a new unit goes last",
    method: "POST",
    path: "/products/units",
    body: { name: " Sack " },
    before: { "/products/units": units },
    after: { "/products/units": [units[0], units[1], { id: LOCAL("unit"), name: "Sack", abbreviation: "ea", sort_order: 2, is_default: false, is_active: true }] },
  },
  {
    name: "seeding adds the missing default units by name, ignoring case",
    method: "POST",
    path: "/products/units/seed-defaults",
    before: { "/products/units": [{ id: "u1", name: "piece" }] },
    after: {
      "/products/units": [
        { id: "u1" },
        { name: "Kilogram", abbreviation: "kg", is_default: false, is_active: true },
        { name: "Litre", abbreviation: "L" },
        { name: "Box" },
        { name: "Crate" },
        { name: "Pack", abbreviation: "pack" },
      ],
    },
  },
  {
    name: "making a unit the default clears the others before the server answers",
    method: "PATCH",
    path: "/products/units/u2",
    body: { is_default: true },
    before: { "/products/units": units },
    after: { "/products/units": [{ id: "u1", is_default: false }, { id: "u2", is_default: true }] },
  },
  {
    name: "a unit removal makes it inactive and not default",
    method: "DELETE",
    path: "/products/units/u1",
    before: { "/products/units": units },
    after: { "/products/units": [{ id: "u1", is_active: false, is_default: false }, units[1]] },
  },
  {
    name: "a new customer goes first in the customer lists",
    method: "POST",
    path: "/customers",
    body: { name: " Jo ", tin: "  ", phone: "0700" },
    before: { "/customers": [{ id: "c0" }] },
    after: { "/customers": [{ id: LOCAL("cust"), business_id: "b1", name: "Jo", phone: "0700", tin: null, is_active: true }, { id: "c0" }] },
  },
  {
    name: "a customer edit replaces the fields present, blanks become null",
    method: "PATCH",
    path: "/customers/c1",
    body: { phone: " ", email: " a@b.c " },
    before: { "/customers": [{ id: "c1", name: "Jo", phone: "0700", notes: "n" }] },
    after: { "/customers": [{ id: "c1", name: "Jo", phone: null, email: "a@b.c", notes: "n", updated_at: NOW }] },
  },
  {
    name: "a customer removal marks it inactive",
    method: "DELETE",
    path: "/customers/c1",
    before: { "/customers": [{ id: "c1", is_active: true }], "/customers?include_inactive=false": [{ id: "c1" }] },
    after: { "/customers": [{ id: "c1", is_active: false }], "/customers?include_inactive=false": [] },
  },
  {
    name: "a new supplier joins the list and gets a fresh summary in the bills workspace",
    method: "POST",
    path: "/bills/suppliers",
    body: { name: "Acme", payment_terms_days: -3 },
    before: { "/bills/suppliers": [], "/bills/workspace": { suppliers: [{ supplier_id: "s0", supplier_name: "Old" }] } },
    after: {
      "/bills/suppliers": [{ id: LOCAL("sup"), name: "Acme", payment_terms_days: 0, is_active: true }],
      "/bills/workspace": {
        suppliers: [
          { supplier_name: "Acme", bill_count: 0, outstanding_minor: 0, recent_activity_at: NOW, concentration_share_bps: 0, attention_level: "normal" },
          { supplier_id: "s0" },
        ],
      },
    },
  },
  {
    name: "a supplier edit renames its summary",
    method: "PATCH",
    path: "/bills/suppliers/s1",
    body: { name: " Acme Ltd ", phone: "0711" },
    before: { "/bills/suppliers": [{ id: "s1", name: "Acme" }], "/bills/workspace": { suppliers: [{ supplier_id: "s1", supplier_name: "Acme", bill_count: 3 }] } },
    after: {
      "/bills/suppliers": [{ id: "s1", name: "Acme Ltd", phone: "0711" }],
      "/bills/workspace": { suppliers: [{ supplier_id: "s1", supplier_name: "Acme Ltd", phone: "0711", bill_count: 3 }] },
    },
  },
  {
    name: "archiving a supplier the kept list lacks keeps its summary's name",
    method: "PATCH",
    path: "/bills/suppliers/s2",
    body: { is_active: false },
    before: { "/bills/workspace": { suppliers: [{ supplier_id: "s2", supplier_name: "Bidco", phone: "0711", bill_count: 1 }] } },
    after: { "/bills/workspace": { suppliers: [{ supplier_id: "s2", supplier_name: "Bidco", phone: "0711", bill_count: 1, is_active: false }] } },
  },
  {
    name: "a new invoice is a draft whose lines carry provisional ids and exact totals",
    method: "POST",
    path: "/invoices",
    body: { customer_id: "c1", lines: [{ qty: 2, unit_price_minor: 1500 }, { name: "Fix", qty: "1.5", unit_price_minor: 333 }] },
    before: { "/invoices": [], "/invoices?status=sent": { items: [] }, "/customers": [{ id: "c1", name: "Jo" }] },
    after: {
      "/invoices": [
        {
          id: LOCAL("inv"),
          invoice_number: "DRAFT-100000",
          customer_name: "Jo",
          status: "sent",
          currency: "UGX",
          total_minor: 3500,
          balance_due_minor: 3500,
          lines: [
            { id: LOCAL("invline-0"), name: "Item", qty: 2, line_total_minor: 3000, line_kind: "goods" },
            { id: LOCAL("invline-1"), name: "Fix", qty: 1.5, line_total_minor: 500 },
          ],
        },
      ],
      "/invoices?status=sent": { items: [{ invoice_number: "DRAFT-100000" }] },
    },
  },
  {
    name: "an invoice edit takes due date, note and status",
    method: "PATCH",
    path: "/invoices/i1",
    body: { status: "void", total_minor: 1 },
    before: { "/invoices": [{ id: "i1", status: "sent", total_minor: 500 }] },
    after: { "/invoices": [{ id: "i1", status: "void", total_minor: 500 }] },
  },
  {
    name: "an invoice removal takes it out of every invoice list",
    method: "DELETE",
    path: "/invoices/i1",
    before: { "/invoices": [{ id: "i1" }], "/invoices?page=2": { items: [{ id: "i1" }, { id: "i2" }] } },
    after: { "/invoices": [], "/invoices?page=2": { items: [{ id: "i2" }] } },
  },
  {
    name: "a new bill written offline owes the total the form worked out, and waits for the server's approval",
    method: "POST",
    path: "/bills",
    body: { supplier_name: "Acme", lines: [{ description: "Oil", qty: 1, unit_price_minor: 4_237, vat_rate_pct: 18 }] },
    opts: { local: { total_minor: 5000 } },
    before: { "/bills": [], "/bills/workspace": { outstanding_minor: 1000, bills: [] } },
    after: {
      "/bills": [{ id: LOCAL("bill"), bill_number: "BILL-100000", status: "unpaid", total_minor: 5000, amount_paid_minor: 0, balance_due_minor: 5000, expense_category_code: "inventory", approval_status: null, approved_at: null }],
      "/bills/workspace": { outstanding_minor: 6000, bills: [{ bill_number: "BILL-100000" }] },
    },
  },
  {
    name: "a bill removal takes it out of the list and the workspace",
    method: "DELETE",
    path: "/bills/b1",
    before: { "/bills": [{ id: "b1" }], "/bills/workspace": { bills: [{ id: "b1" }, { id: "b2" }] } },
    after: { "/bills": [], "/bills/workspace": { bills: [{ id: "b2" }] } },
  },
  {
    name: "a new purchase order is a draft carrying the body",
    method: "POST",
    path: "/purchase-orders",
    body: { supplier_id: "s1", note: "n" },
    before: { "/purchase-orders": [] },
    after: { "/purchase-orders": [{ id: LOCAL("po"), po_number: "PO-100000", status: "draft", supplier_id: "s1", note: "n", lines: [] }] },
  },
  {
    name: "a purchase order edit merges the body",
    method: "PATCH",
    path: "/purchase-orders/po1",
    body: { status: "sent" },
    before: { "/purchase-orders": [{ id: "po1", status: "draft" }] },
    after: { "/purchase-orders": [{ id: "po1", status: "sent", updated_at: NOW }] },
  },
  {
    name: "a transaction edit reaches every cached transactions answer and caches the server's record",
    method: "PATCH",
    path: "/transactions/t1",
    body: { note: "fixed" },
    opts: { serverResult: { id: "t1", note: "fixed", amount_minor: 5 } },
    before: { "/transactions?limit=50": [{ id: "t1", note: "x" }], "/transactions?limit=500": { items: [{ id: "t1" }] } },
    after: {
      "/transactions?limit=50": [{ id: "t1", note: "fixed", amount_minor: 5 }],
      "/transactions?limit=500": { items: [{ id: "t1", amount_minor: 5 }] },
      "/transactions/t1": { id: "t1", note: "fixed" },
    },
  },
  {
    name: "a new employee goes into the directory",
    method: "POST",
    path: "/hr/employees",
    body: { name: "Sam" },
    before: { "/hr/directory": { employees: [{ employee_id: "e0" }] } },
    after: {
      "/hr/directory": {
        employees: [{ employee_id: LOCAL("emp"), full_name: "Sam", is_active: true, employment_status: "active", confirmation_status: "confirmed" }, { employee_id: "e0" }],
      },
    },
  },
  {
    name: "an employee edit merges into the directory row",
    method: "PATCH",
    path: "/hr/employees/e0",
    body: { job_title: "Cook" },
    before: { "/hr/directory": { employees: [{ employee_id: "e0", full_name: "Al" }] } },
    after: { "/hr/directory": { employees: [{ employee_id: "e0", full_name: "Al", job_title: "Cook" }] } },
  },
  {
    name: "the dashboard preference is the body",
    method: "PUT",
    path: "/dashboard-light/preference",
    body: { layout: "compact" },
    before: {},
    after: { "/dashboard-light/preference": { layout: "compact" } },
  },
  {
    name: "a business edit merges into the cached business",
    method: "PATCH",
    path: "/businesses/current",
    body: { name: "New name" },
    before: { "/businesses/current": { id: "b1", name: "Old", country_code: "UG" } },
    after: { "/businesses/current": { id: "b1", name: "New name", country_code: "UG" } },
  },
];

beforeEach(() => {
  freshPage();
  signIn(T);
});

describe("local application rules", () => {
  it.each(rows.map((r) => [r.name, r] as const))("%s", (_name, row) => {
    for (const [path, data] of Object.entries(row.before)) writeCachedApiData(T, path, data);
    const out = applyLocalMutation(T, row.method, row.path, row.body, row.opts);
    expect(out.handled).toBe(true);
    for (const [path, expected] of Object.entries(row.after)) {
      expect(readCachedApiData(T, path), path).toMatchObject(expected as object);
      if (Array.isArray(expected)) expect(readCachedApiData(T, path)).toHaveLength(expected.length);
    }
    if (row.result !== undefined) expect(out.result).toEqual(row.result);
  });

  it("answers any other POST with a record of kind rec and changes no cached answer", () => {
    writeCachedApiData(T, "/notes", [{ id: "n0" }]);
    const out = applyLocalMutation(T, "POST", "/notes", { text: "x" });
    expect(out).toMatchObject({ handled: false, result: { id: LOCAL("rec"), text: "x" }, provisionalId: LOCAL("rec") });
    expect(readCachedApiData(T, "/notes")).toEqual([{ id: "n0" }]);
  });

  it("uses the server's answer instead of a built record", () => {
    writeCachedApiData(T, "/products", []);
    const out = applyLocalMutation(T, "POST", "/products", { name: "x" }, { serverResult: { id: "p9", name: "X" } });
    expect(out).toEqual({ handled: true, result: { id: "p9", name: "X" }, provisionalId: null });
    expect(readCachedApiData(T, "/products")).toEqual([{ id: "p9", name: "X" }]);
  });
});

describe("native mirror of local changes", () => {
  it("sends method, path, body, result and the offline flag, never the token", async () => {
    const invoke = vi.fn(async () => null);
    setLocalMirror(nativeMirror(invoke));
    const heard = vi.fn();
    window.addEventListener("vek:workspace-changed", heard);
    applyLocalMutation(T, "POST", "/customers", { name: "Jo" }, { isOffline: true });
    window.removeEventListener("vek:workspace-changed", heard);
    expect(heard).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledTimes(1);
    const [cmd, args] = invoke.mock.calls[0] as unknown as [string, { event: Record<string, unknown> }];
    expect(cmd).toBe("local_apply_mutation");
    expect(Object.keys(args.event).sort()).toEqual(["body", "isOffline", "method", "path", "result"]);
    expect(args.event).toMatchObject({ method: "POST", path: "/customers", isOffline: true, result: { name: "Jo" } });
    expect(JSON.stringify(args)).not.toContain(T);
  });

  it("logs a failing mirror call and leaves the page's change in place", async () => {
    const err = vi.spyOn(console, "error").mockImplementation(() => undefined);
    setLocalMirror(nativeMirror(async () => Promise.reject("no business")));
    writeCachedApiData(T, "/customers", []);
    applyLocalMutation(T, "POST", "/customers", { name: "Jo" });
    await new Promise((r) => setTimeout(r, 0));
    expect(err).toHaveBeenCalledWith("localApplyMutation:", "no business");
    expect(readCachedApiData(T, "/customers")).toHaveLength(1);
    err.mockRestore();
  });
});
