// The bills list's rules with the numbers the page is built to: due texts and
// tabs over a table of days, sorting, search, the monthly repeat sum, tiles,
// the CSV, the printed list and cancelling several bills.
import { describe, expect, it } from "vitest";
import { buildDocumentHtml } from "@ui/printable/document";
import type { Bill, BillRepeat, BillsWorkspace } from "./bill-form/bill-types";
import { billIdOfPath, billListDocument, billsCsv, cancelBills, cancelledError, cancelledNotice, csvFileName, daysToDue, dueText, headingLine, inTab, menuLabel, keptTabCounts, repeatingMonthly, searchable, searchBills, sortBills, tabCounts, tabSorted, tileFigures, visibleBills } from "./bills-logic";
import { TABS } from "./bills-texts";

const NOW = new Date(2026, 11, 17, 15, 0);
const dayAt = (days: number, hour = 9) => new Date(2026, 11, 17 + days, hour).toISOString();

function bill(id: string, over: Partial<Bill> = {}): Bill {
  return {
    id, bill_number: `BILL-${id}`, supplier_id: null, supplier_name: `Supplier ${id}`, supplier_reference: null, issued_at: dayAt(-10), due_at: dayAt(5),
    status: "unpaid", approval_status: "none", total_minor: 10_000, subtotal_minor: 10_000, vat_minor: 0, amount_paid_minor: 0, balance_due_minor: 10_000,
    credited_minor: 0, withheld_minor: 0, wht_rate_pct: null, expense_category_code: "stock", note: null, repeat_id: null, voided_at: null, void_reason: null,
    payments: [], payment_schedules: [], lines: [], currency: "UGX", ...over,
  };
}

function repeat(id: string, over: Partial<BillRepeat> = {}): BillRepeat {
  return {
    id, supplier_name: "MTN", status: "active", currency: "UGX", amount_minor: 1_000, cadence: "weekly", cadence_label: "Every week", next_issue_at: dayAt(3),
    terms_days: 0, note: null, last_error: null, last_bill_id: null, paused_at: null, pause_reason: null, ...over,
  };
}

describe("due text and tabs over days", () => {
  it.each([
    [-2, "2 days late", { due: true, overdue: true, week: false }],
    [-1, "1 day late", { due: true, overdue: true, week: false }],
    [0, "Due today", { due: true, overdue: false, week: true }],
    [1, "Due in 1 day", { due: true, overdue: false, week: true }],
    [7, "Due in 7 days", { due: true, overdue: false, week: true }],
    [8, "Due 25 Dec", { due: true, overdue: false, week: false }],
  ])("due in %i days", (days, text, tabs) => {
    const b = bill("a", { due_at: dayAt(days, days === 0 ? 23 : 1) });
    expect(daysToDue(b.due_at, NOW)).toBe(days);
    expect(dueText(b, NOW, "en-GB")).toBe(text);
    expect({ due: inTab(b, "due", NOW), overdue: inTab(b, "overdue", NOW), week: inTab(b, "week", NOW) }).toEqual(tabs);
  });

  it("a paid bill reads Paid; approvals, paid and cancelled tabs", () => {
    const paid = bill("p", { balance_due_minor: 0, amount_paid_minor: 10_000, due_at: dayAt(-3) });
    expect(dueText(paid, NOW)).toBe("Paid");
    const second = bill("s", { approval_status: "pending_second" });
    const voided = bill("v", { status: "void", approval_status: "pending_owner", balance_due_minor: 0 });
    expect([inTab(paid, "paid", NOW), inTab(paid, "due", NOW), inTab(second, "approval", NOW), inTab(voided, "approval", NOW), inTab(voided, "cancelled", NOW), inTab(voided, "paid", NOW)]).toEqual([true, false, true, false, true, false]);
  });

  it("counts run over every bill, only above 0, the repeats tab counts repeats", () => {
    const ws: BillsWorkspace = { bills: [bill("a", { due_at: dayAt(0) }), bill("b", { due_at: dayAt(-1) }), bill("c", { status: "void", balance_due_minor: 0 })], repeats: [repeat("r")], suppliers: [] };
    expect(tabCounts(ws, NOW)).toEqual({ due: 2, overdue: 1, week: 1, repeating: 1, cancelled: 1, all: 3 });
  });

  it("the one-pass counts agree with each tab's own rule over every kind of bill", () => {
    const bills = [
      ...[-3, -1, 0, 7, 8, 30].map((d) => bill(`d${d}`, { due_at: dayAt(d, d === 0 ? 23 : 1) })),
      bill("d7", { due_at: dayAt(7, 23) }),
      bill("w", { approval_status: "pending_owner", due_at: dayAt(-2) }),
      bill("w0", { approval_status: "pending_second", balance_due_minor: 0 }),
      bill("p", { balance_due_minor: 0, amount_paid_minor: 10_000, due_at: dayAt(-9) }),
      bill("v", { status: "void", approval_status: "pending_owner", balance_due_minor: 5_000, due_at: dayAt(-2) }),
    ];
    const ws: BillsWorkspace = { bills, repeats: [], suppliers: [] };
    const want: Record<string, number> = {};
    for (const t of TABS) {
      const n = bills.filter((b) => inTab(b, t.key, NOW)).length;
      if (n > 0) want[t.key] = n;
    }
    expect(tabCounts(ws, NOW)).toEqual(want);
    expect(want).toEqual({ due: 8, overdue: 3, week: 3, approval: 2, paid: 2, cancelled: 1, all: 11 });
  });
});

describe("sort and search", () => {
  const bills = [
    bill("1", { supplier_name: "Bidco", due_at: dayAt(3), issued_at: dayAt(-1), balance_due_minor: 5_000 }),
    bill("2", { supplier_name: "azam", due_at: dayAt(-4), issued_at: dayAt(-30), balance_due_minor: 0, amount_paid_minor: 90_000, total_minor: 90_000, note: "Flour" }),
    bill("3", { supplier_name: "Bidco", due_at: dayAt(1), issued_at: dayAt(-5), balance_due_minor: 20_000 }),
  ];
  it.each([
    ["due", ["3", "1", "2"]],
    ["biggest", ["2", "3", "1"]],
    ["supplier", ["2", "3", "1"]],
    ["newest", ["1", "3", "2"]],
  ] as const)("%s", (sort, want) => {
    expect(sortBills(bills, sort, NOW).map((b) => b.id)).toEqual(want);
  });

  it("a tab's sorted bills and the counts are kept per answer, tab, sort and day", () => {
    const sorted = tabSorted(bills, "all", "supplier", NOW);
    expect(sorted.map((b) => b.id)).toEqual(visibleBills(bills, "all", "", "supplier", NOW).map((b) => b.id));
    expect(tabSorted(bills, "all", "supplier", new Date(2026, 11, 17, 23, 59))).toBe(sorted);
    expect(tabSorted(bills, "all", "supplier", new Date(2026, 11, 18, 0, 1))).not.toBe(sorted);
    expect(tabSorted(bills, "all", "due", NOW)).not.toBe(sorted);
    expect(tabSorted([...bills], "all", "supplier", NOW)).not.toBe(sorted);
    const ws: BillsWorkspace = { bills, repeats: [], suppliers: [] };
    expect(keptTabCounts(ws, NOW)).toBe(keptTabCounts(ws, new Date(2026, 11, 17, 8)));
    // a day on, bill 3 is due tomorrow rather than in a day's time: both still this week
    expect(keptTabCounts(ws, new Date(2026, 11, 19, 8))).toEqual(tabCounts(ws, new Date(2026, 11, 19, 8)));
  });

  it("keeps the list's order between equal bills", () => {
    const same = ["x", "y", "z"].map((id) => bill(id, { supplier_name: "Bidco", due_at: dayAt(2), issued_at: dayAt(-2) }));
    for (const sort of ["due", "biggest", "supplier", "newest"] as const) expect(sortBills(same, sort, NOW).map((b) => b.id)).toEqual(["x", "y", "z"]);
  });

  it("searches supplier, number, note and category, trimmed and lower-cased", () => {
    expect(visibleBills(bills, "all", " FLOUR ", "due", NOW).map((b) => b.id)).toEqual(["2"]);
    expect(visibleBills(bills, "all", "bill-3", "due", NOW).map((b) => b.id)).toEqual(["3"]);
    expect(visibleBills(bills, "due", "bidco", "due", NOW).map((b) => b.id)).toEqual(["3", "1"]);
    // the page's search over texts made once finds the same bills in the same order
    const sorted = sortBills(bills, "due", NOW);
    for (const q of [" FLOUR ", "bill-3", "bidco", "STOCK", "", "nothing"]) {
      expect(searchBills(searchable(sorted), q).map((b) => b.id)).toEqual(visibleBills(bills, "all", q, "due", NOW).map((b) => b.id));
    }
  });
});

describe("tiles and heading", () => {
  it("a repeat of 1,000 a week counts 4,333 a month; a paused one or another currency nothing", () => {
    const repeats = [repeat("w"), repeat("m", { cadence: "monthly", amount_minor: 50_000 }), repeat("y", { cadence: "yearly", amount_minor: 120_000 }), repeat("p", { status: "paused" }), repeat("u", { currency: "USD" })];
    expect(repeatingMonthly(repeats, "UGX")).toBe(4_333 + 50_000 + 10_000);
  });

  it("missing figures show 0; the heading line waits for the workspace", () => {
    const ws: BillsWorkspace = { bills: [], repeats: [repeat("w")], suppliers: [], outstanding_minor: 9, unpaid_count: 3, overdue_count: 1 };
    expect(tileFigures(ws, "UGX")).toEqual([9, 0, 0, 0, 4_333]);
    expect(tileFigures(null, "UGX")).toEqual([0, 0, 0, 0, 0]);
    expect([headingLine(null), headingLine(ws)]).toEqual(["What you owe your suppliers.", "3 unpaid · 1 late"]);
  });
});

describe("the CSV and the printed list", () => {
  const bills = [
    bill("1", { supplier_name: 'Kampala "Best" Foods', supplier_reference: "KB-1", issued_at: "2026-12-01T12:00:00Z", due_at: "2026-12-31T12:00:00Z", repeat_id: "r1", note: "Rice, 2 bags" }),
    bill("2", { status: "void", void_reason: "Entered twice", balance_due_minor: 0, repeat_id: "gone", issued_at: "2026-11-02T12:00:00Z", due_at: "2026-11-30T12:00:00Z" }),
    bill("3", { status: "part_paid", amount_paid_minor: 4_000, balance_due_minor: 6_000, expense_category_code: null, issued_at: "2026-11-02T12:00:00Z", due_at: "2026-11-30T12:00:00Z" }),
  ];
  it("every cell quoted, inner quotes doubled, cancelled with its reason, repeats by label or yes", () => {
    expect(billsCsv(bills, [repeat("r1", { cadence_label: "Every month" })], "UGX").split("\n")).toEqual([
      '"Bill","Supplier","Their number","Issued","Due","Status","Total","Paid","Owed","Category","Repeats","Note"',
      '"BILL-1","Kampala ""Best"" Foods","KB-1","2026-12-01","2026-12-31","unpaid","10000","0","10000","stock","Every month","Rice, 2 bags"',
      '"BILL-2","Supplier 2","","2026-11-02","2026-11-30","Cancelled: Entered twice","10000","0","0","stock","yes",""',
      '"BILL-3","Supplier 3","","2026-11-02","2026-11-30","part_paid","10000","4000","6000","","",""',
    ]);
    expect(billsCsv(bills.slice(0, 1), [], "KES").split("\n")[1]).toContain('"100","0","100"');
    expect(csvFileName("overdue", new Date("2026-12-17T23:30:00Z"))).toBe("bills-overdue-2026-12-17.csv");
  });

  it("the printed list: heading, facts, right-aligned amounts, status words, owed on the bills not cancelled, all escaped", () => {
    const doc = billListDocument(bills, "all", "KES", { name: "<Cafe>" }, NOW);
    expect(doc.heading).toBe("Bills — All");
    expect(doc.title).toBe("Bills — All — 17 December 2026");
    expect(doc.facts).toEqual([{ label: "Printed", value: "17 December 2026" }, { label: "Bills", value: 3 }]);
    expect(doc.columns!.slice(5)).toEqual([{ label: "Total (KES)", align: "right" }, { label: "Owed (KES)", align: "right" }]);
    expect(doc.rows!.map((r) => r[4])).toEqual(["Unpaid", "Cancelled", "Part paid"]);
    expect(doc.rows![0]!.slice(2)).toEqual(["1 December 2026", "31 December 2026", "Unpaid", "100.00", "100.00"]);
    expect(doc.totals).toEqual([{ label: "Owed on these", value: "160.00", strong: true }]);
    const html = buildDocumentHtml(doc);
    expect(html).toContain("Kampala &quot;Best&quot; Foods");
    expect(html).toContain("&lt;Cafe&gt;");
    expect(billListDocument([bill("x", { due_at: dayAt(-1) }), bill("y", { balance_due_minor: 0 })], "due", "UGX", null, NOW).rows!.map((r) => r[4])).toEqual(["Late", "Paid"]);
  });
});

describe("cancelling several bills", () => {
  it("one call each in order; the refused listed by number, a bare refusal as 'refused'", async () => {
    const seen: string[] = [];
    const answers: Record<string, { ok: true } | { ok: false; error: string | null }> = {
      a: { ok: true }, b: { ok: false, error: "A payment is scheduled for this bill." }, c: { ok: true }, d: { ok: false, error: null },
    };
    const outcome = await cancelBills(["a", "b", "c", "d"].map((id) => bill(id)), async (b) => {
      seen.push(b.id);
      return answers[b.id]!;
    });
    expect(seen).toEqual(["a", "b", "c", "d"]);
    expect(cancelledNotice(outcome)).toBe("2 bills cancelled. What they put in your books was reversed; they are kept under Cancelled.");
    expect(cancelledError(outcome)).toBe("BILL-b: A payment is scheduled for this bill. · BILL-d: refused");
    expect(cancelledNotice({ done: 1, failures: [] })).toMatch(/^1 bill cancelled\./);
    expect(cancelledNotice({ done: 0, failures: ["x"] })).toBeNull();
  });

  it("menu labels are cut to 48 characters; queued paths name their bill", () => {
    expect(menuLabel("All bills from " + "x".repeat(40))).toHaveLength(48);
    expect(menuLabel("All bills from Bidco")).toBe("All bills from Bidco");
    expect([billIdOfPath("/bills/b1/void"), billIdOfPath("/bills/workspace"), billIdOfPath("/bills/repeats/r1/pause")]).toEqual(["b1", null, null]);
  });
});
