import { describe, expect, it } from "vitest";
import {
  contactLine,
  createBody,
  detailsBody,
  dueLine,
  emptyState,
  fieldsOf,
  headingLine,
  openBills,
  shownSuppliers,
  supplierFigures,
  suppliersCsv,
  suppliersDocument,
  tabCounts,
  termsDays,
  type SupplierSummary,
  type WorkspaceBill,
} from "./suppliers-logic";

const sup = (patch: Partial<SupplierSummary>): SupplierSummary => ({ supplier_id: "s1", supplier_name: "Mukwano", ...patch });
const bill = (patch: Partial<WorkspaceBill>): WorkspaceBill => ({
  id: "b", bill_number: "BILL-1", supplier_name: "Mukwano", issued_at: "2026-03-01T09:00:00Z", due_at: "2026-03-31T09:00:00Z",
  status: "paid", total_minor: 1000, amount_paid_minor: 1000, balance_due_minor: 0, payments: [], ...patch,
});

describe("tabs and search", () => {
  const all = [
    sup({ supplier_name: "Mukwano", outstanding_minor: 500, overdue_bill_count: 1, contact_person: "Grace", phone: "+256772410221" }),
    sup({ supplier_id: "s2", supplier_name: "Bidco", outstanding_minor: 0, is_active: false, email: "a@bidco.example" }),
    sup({ supplier_id: null, supplier_name: "Jinja Mill", outstanding_minor: 10 }),
  ];
  it.each([
    ["owing", "", ["Mukwano", "Jinja Mill"]],
    ["overdue", "", ["Mukwano"]],
    ["active", "", ["Mukwano", "Jinja Mill"]],
    ["archived", "", ["Bidco"]],
    ["all", " GRACE ", ["Mukwano"]],
    ["all", "0772", []],
    ["all", "772410", ["Mukwano"]],
    ["all", "bidco.example", ["Bidco"]],
  ] as const)("tab %s, search %j", (tab, search, names) => {
    expect(shownSuppliers(all, tab, search).map((s) => s.supplier_name)).toEqual(names);
  });
  it("counts every supplier per tab and leaves out tabs with none", () => {
    expect(tabCounts(all)).toEqual({ owing: 2, overdue: 1, active: 2, archived: 1, all: 3 });
    expect(tabCounts([])).toEqual({});
  });
  it("the heading line and the empty states", () => {
    expect(headingLine(null, "UGX")).toBe("Who you buy from, and what you owe them.");
    expect(headingLine({ suppliers: all, outstanding_minor: 685_000 }, "UGX")).toBe("3 on your books · UGX 685,000 owed");
    expect(emptyState(" x", "owing").title).toBe("Nobody matches");
    expect(emptyState("", "owing")).toEqual({ title: "You owe nobody", detail: "Every bill on your books is paid." });
    expect(emptyState("", "all").title).toBe("No suppliers yet");
  });
});

describe("an opened supplier's figures", () => {
  const now = new Date(2026, 5, 1);
  it("a bill issued 1 March and settled on 5 and 10 March counts 9 days", () => {
    const b = bill({ issued_at: "2026-03-01T09:00:00Z", payments: [{ occurred_at: "2026-03-05T09:00:00Z" }, { occurred_at: "2026-03-10T09:00:00Z" }] });
    expect(supplierFigures([b], now).usuallyPaysIn).toBe(9);
  });
  it("sums this year's bills, skips void ones, averages only fully paid bills with payments", () => {
    const bills = [
      bill({ id: "a", total_minor: 1000, amount_paid_minor: 1000, payments: [{ occurred_at: "2026-03-05T09:00:00Z" }] }),
      bill({ id: "b", issued_at: "2026-02-01T09:00:00Z", total_minor: 500, amount_paid_minor: 200, balance_due_minor: 300, payments: [{ occurred_at: "2026-02-20T09:00:00Z" }] }),
      bill({ id: "c", issued_at: "2025-12-20T09:00:00Z", total_minor: 700, amount_paid_minor: 700, payments: [{ occurred_at: "2026-01-02T09:00:00Z" }] }),
      bill({ id: "d", status: "void", total_minor: 9999 }),
      // paid before it was issued counts 0
      bill({ id: "e", issued_at: "2026-04-10T09:00:00Z", total_minor: 100, amount_paid_minor: 100, payments: [{ occurred_at: "2026-04-08T09:00:00Z" }] }),
    ];
    expect(supplierFigures(bills, now)).toEqual({ boughtThisYear: 1600, paidThisYear: 1300, billsInAll: 4, usuallyPaysIn: Math.round((4 + 13 + 0) / 3) });
    expect(supplierFigures([bill({ balance_due_minor: 5, amount_paid_minor: 0 })], now).usuallyPaysIn).toBeNull();
  });
  it("lists open bills soonest due first", () => {
    const open = openBills([
      bill({ id: "late", due_at: "2026-05-01T00:00:00Z", balance_due_minor: 10, status: "unpaid" }),
      bill({ id: "soon", due_at: "2026-04-01T00:00:00Z", balance_due_minor: 10, status: "unpaid" }),
      bill({ id: "paid" }),
    ]);
    expect(open.map((b) => b.id)).toEqual(["soon", "late"]);
  });
});

describe("rows", () => {
  const now = new Date("2026-03-20T12:00:00Z");
  it("joins the contact line, or says there are no details", () => {
    expect(contactLine(sup({ contact_person: "Grace", phone: "+256772410221", payment_terms_days: 30, recent_activity_at: "2026-03-17T12:00:00Z" }), now)).toBe(
      "Grace · +256772410221 · 30-day terms · last 3 days ago",
    );
    expect(contactLine(sup({ payment_terms_days: 0 }), now)).toBe("No contact details yet");
  });
  it("shows what is late before what falls due this week", () => {
    expect(dueLine(sup({ overdue_minor: 210_000, due_this_week_minor: 5 }), "UGX")).toBe("UGX 210,000 late");
    expect(dueLine(sup({ due_this_week_minor: 5_000 }), "UGX")).toBe("UGX 5,000 due this week");
    expect(dueLine(sup({}), "UGX")).toBeNull();
  });
});

describe("bodies", () => {
  it.each([
    ["-5", 0],
    ["14", 14],
    ["abc", 0],
    ["", 0],
    ["7.9", 7],
  ])("terms %j are sent as %i", (text, days) => expect(termsDays(text)).toBe(days));
  it("sends empty texts as null, the name only when adding", () => {
    const f = { ...fieldsOf(null), name: " Nile ", phone: " ", email: "x@y.example", terms: "-5" };
    expect(createBody(f)).toEqual({ name: "Nile", contact_person: null, phone: null, email: "x@y.example", payment_terms_days: 0 });
    expect(detailsBody(f)).toEqual({ contact_person: null, phone: null, email: "x@y.example", payment_terms_days: 0 });
  });
});

describe("the CSV and the printed list", () => {
  const rows = [
    sup({ supplier_name: 'Say "Hi" Ltd', contact_person: "Grace", payment_terms_days: 30, bill_count: 2, total_billed_minor: 530_000, outstanding_minor: 380_000, overdue_minor: 0 }),
    sup({ supplier_id: "s2", supplier_name: "Bidco", is_active: false, outstanding_minor: 1250, overdue_minor: 1250 }),
  ];
  it("quotes every cell and gives plain amounts", () => {
    expect(suppliersCsv(rows, "KES").split("\n")).toEqual([
      '"Supplier","Contact","Phone","Email","Terms (days)","Bills","Billed in all","Owed","Late","Status"',
      '"Say ""Hi"" Ltd","Grace","","","30","2","5300.00","3800.00","0.00","Active"',
      '"Bidco","","","","0","0","0.00","12.50","12.50","Archived"',
    ]);
  });
  it("prints terms, late and the total owed", () => {
    const doc = suppliersDocument(rows, "UGX", null, new Date("2026-03-20T12:00:00Z"));
    expect(doc.title).toBe("Suppliers — 20 March 2026");
    expect(doc.facts).toEqual([{ label: "Printed", value: "20 March 2026" }, { label: "Suppliers", value: 2 }]);
    expect(doc.columns?.map((c) => c.label)).toEqual(["Supplier", "Contact", "Phone", "Terms", "Owed (UGX)", "Late (UGX)"]);
    expect(doc.rows).toEqual([
      ['Say "Hi" Ltd', "Grace", "", "30 days", "380,000", "—"],
      ["Bidco", "", "", "On receipt", "1,250", "1,250"],
    ]);
    expect(doc.totals).toEqual([{ label: "Owed to all", value: "381,250", strong: true }]);
  });
});
