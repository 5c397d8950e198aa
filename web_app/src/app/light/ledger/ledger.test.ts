import { describe, expect, it } from "vitest";
import {
  accountFlows,
  baseAmount,
  barPercent,
  buildContacts,
  categoryLines,
  contactSummary,
  csvFileName,
  detailFacts,
  emptyFeedText,
  entryMarks,
  entryTitle,
  feedRows,
  figures,
  filterFeed,
  fxNote,
  incomeExpenseSplit,
  inPeriod,
  inShare,
  kindOf,
  ledgerCsv,
  locationLabel,
  moneyCell,
  netCardNote,
  pageOf,
  posting,
  rangeText,
  rowMenu,
  showContacts,
} from "./ledger-logic";
import type { LedgerTxn } from "./ledger-types";

let n = 0;
function txn(p: Partial<LedgerTxn>): LedgerTxn {
  n += 1;
  return {
    id: `t${String(n).padStart(3, "0")}-0000-aaaa`,
    type: "income",
    category_code: "sales",
    amount_minor: 1000,
    currency: "UGX",
    money_location_id: "cash",
    note: null,
    counterparty_name: null,
    review_status: "confirmed",
    source_type: "manual",
    occurred_at: "2026-03-01T10:00:00Z",
    ...p,
  };
}

describe("base amounts and the period's figures", () => {
  it.each([
    ["base currency", txn({ amount_minor: 5000 }), 5000],
    ["foreign with a recorded rate", txn({ currency: "USD", amount_minor: 1000, base_amount_minor: 37_000 }), 37_000],
    ["foreign without a rate", txn({ currency: "USD", amount_minor: 1000, base_amount_minor: null }), null],
    ["no currency counts as base", txn({ currency: null, amount_minor: 700 }), 700],
  ])("%s", (_, t, want) => expect(baseAmount(t, "UGX")).toBe(want));

  it("a USD entry without a rate is listed but adds nothing, and the note counts it", () => {
    const list = [
      txn({ amount_minor: 50_000 }),
      txn({ type: "expense", category_code: "rent", amount_minor: 20_000, occurred_at: "2026-03-02T10:00:00Z" }),
      txn({ currency: "USD", amount_minor: 2500, base_amount_minor: null, occurred_at: "2026-03-03T10:00:00Z" }),
    ];
    const f = figures(list, "UGX");
    expect(f).toEqual({ income: 50_000, expense: 20_000, net: 30_000, margin: 60, incomeCount: 2, expenseCount: 1 });
    const rows = feedRows(list, "UGX");
    expect(rows.map((r) => [r.t.amount_minor, r.balance])).toEqual([
      [2500, 30_000],
      [20_000, 30_000],
      [50_000, 50_000],
    ]);
    expect(fxNote(list, "UGX")).toBe(
      "Totals and the running balance are in UGX. USD entries count at the rate recorded on their day; 1 with no recorded rate are listed but not added in.",
    );
  });

  it("the note lists each other currency once, and is absent without them", () => {
    const list = [txn({ currency: "USD", base_amount_minor: 3700 }), txn({ currency: "KES", base_amount_minor: 29 }), txn({ currency: "USD", base_amount_minor: 3700 })];
    expect(fxNote(list, "UGX")).toBe("Totals and the running balance are in UGX. USD, KES entries count at the rate recorded on their day.");
    expect(fxNote([txn({})], "UGX")).toBeNull();
  });

  it("a reversed entry keeps its place but the balance does not move on it", () => {
    const list = [
      txn({ amount_minor: 10_000, occurred_at: "2026-03-01T10:00:00Z" }),
      txn({ amount_minor: 4000, is_nullified: true, nullify_reason: "Typed twice", occurred_at: "2026-03-02T10:00:00Z" }),
      txn({ type: "expense", amount_minor: 3000, occurred_at: "2026-03-03T10:00:00Z" }),
    ];
    expect(feedRows(list, "UGX").map((r) => r.balance)).toEqual([7000, 10_000, 10_000]);
    expect(figures(list, "UGX").income).toBe(10_000);
    expect(detailFacts(list[1]!, "UGX")).toContainEqual(["Nullified", "Typed twice"]);
    expect(detailFacts({ ...list[1]!, nullify_reason: null }, "UGX")).toContainEqual(["Nullified", "Yes"]);
  });

  it.each([
    [0, 0, 0, "No money in yet"],
    [0, 5000, 0, "No money in yet"],
    [10_000, 2500, 75, "Margin 75%"],
    [3000, 4000, -33, "Margin -33%"],
  ])("income %i expense %i → margin %i (%s)", (income, expense, margin, note) => {
    const list = [txn({ amount_minor: income }), txn({ type: "expense", amount_minor: expense })].filter((t) => t.amount_minor > 0);
    const f = figures(list, "UGX");
    expect(f.margin).toBe(margin);
    expect(netCardNote(f)).toBe(note);
  });

  it("keeps entries not older than the period's days", () => {
    const now = new Date("2026-03-31T12:00:00Z");
    const list = [txn({ occurred_at: "2026-03-24T12:00:00Z" }), txn({ occurred_at: "2026-03-24T11:59:59Z" }), txn({ occurred_at: "2025-01-01T00:00:00Z" })];
    expect(inPeriod(list, "7", now)).toHaveLength(1);
    expect(inPeriod(list, "30", now)).toHaveLength(2);
    expect(inPeriod(list, "all", now)).toHaveLength(3);
  });
});

describe("the feed", () => {
  it.each([
    [{ note: "  Rent for March " }, "Rent for March"],
    [{ counterparty_name: "Kato" }, "Kato"],
    [{ category_code: "cost_of_sales", type: "expense" as const }, "Cost Of Sales Expense"],
  ])("title of %o", (p, want) => expect(entryTitle(txn(p))).toBe(want));

  it.each([
    [{ source_type: "invoice" }, ["Invoice"]],
    [{ source_type: "pos", review_status: "pending", is_reconciled: true }, ["POS", "Waiting for review", "Reconciled"]],
    [{ source_type: "sms", receipt_attachments: [{}] }, ["SMS", "· receipt attached"]],
    [{ source_type: "pending_local" }, ["Not sent yet"]],
    [{ source_type: "bank_feed" }, ["Manual"]],
    [{ source_type: "invoice_payment" }, ["Invoice"]],
    [{ source_type: "pos_sale" }, ["POS"]],
    [{ source_type: "possible_duplicate" }, ["Manual"]],
    [{ source_type: "invoice_refund" }, ["Manual"]],
    [{ source_type: "pos_return" }, ["Manual"]],
    [{ source_type: "sms_import" }, ["Manual"]],
  ])("marks of %o", (p, want) => expect(entryMarks(txn(p))).toEqual(want));

  it("filters by type, account and search on title, counterparty or category in words", () => {
    const list = [
      txn({ note: "Soap", money_location_id: "cash" }),
      txn({ counterparty_name: "Kato Traders", type: "expense", money_location_id: "bank" }),
      txn({ category_code: "cost_of_sales", type: "expense", money_location_id: "cash" }),
    ];
    expect(filterFeed(list, { type: "expense", account: null, search: "" })).toHaveLength(2);
    expect(filterFeed(list, { type: "all", account: "cash", search: "" })).toHaveLength(2);
    expect(filterFeed(list, { type: "all", account: null, search: "kato" })).toHaveLength(1);
    expect(filterFeed(list, { type: "all", account: null, search: "OF SALES" })).toHaveLength(1);
    expect(emptyFeedText(" milk ")).toBe('Nothing matches "milk".');
    expect(emptyFeedText("")).toBe("Nothing recorded in this period.");
  });

  it("pages of 50 with the shown range", () => {
    const rows = Array.from({ length: 120 }, (_, i) => i);
    expect(pageOf(rows, 3)).toHaveLength(20);
    expect(rangeText(1, 120)).toBe("1–50 of 120");
    expect(rangeText(3, 120)).toBe("101–120 of 120");
  });

  it("posts money in to the location's debit and money out to the category's", () => {
    const names = new Map([["mtn", "MTN MoMo · MTN"]]);
    expect(posting(txn({ amount_minor: 15_000, money_location_id: "mtn" }), names, "UGX")).toEqual([
      { account: "MTN MoMo · MTN", debit: "UGX 15,000", credit: "" },
      { account: "Sales", debit: "", credit: "UGX 15,000" },
    ]);
    expect(posting(txn({ type: "expense", category_code: "rent", amount_minor: 1250, currency: "USD", money_location_id: "mtn" }), names, "UGX")).toEqual([
      { account: "Rent", debit: "USD 12.50", credit: "" },
      { account: "MTN MoMo · MTN", debit: "", credit: "USD 12.50" },
    ]);
    expect(locationLabel({ label: "Cash drawer", provider_name: null })).toBe("Cash drawer");
  });

  it("shows a foreign entry's base amount, or that it has no rate", () => {
    expect(detailFacts(txn({ currency: "USD", base_amount_minor: 37_000 }), "UGX")).toContainEqual(["In UGX", "UGX 37,000"]);
    expect(detailFacts(txn({ currency: "USD", base_amount_minor: null }), "UGX")).toContainEqual(["In UGX", "No recorded rate"]);
    expect(detailFacts(txn({ source_type: "pending_local", receipt_attachments: [{}, {}] }), "UGX")).toEqual(
      expect.arrayContaining([
        ["Source", "This device — not sent yet"],
        ["Evidence", "2 receipts"],
      ]),
    );
    expect(moneyCell(150_000, "UGX", "UGX")).toBe("150,000");
    expect(moneyCell(1250, "USD", "UGX")).toBe("USD 12.50");
  });

  it.each([
    ["live", {}, ["Open entry", "Show details", "Edit…", "Reverse…", "Delete…", "Copy amount", "Copy reference"]],
    ["reversed", { is_nullified: true }, ["Open entry", "Show details", "Copy amount", "Copy reference"]],
    ["queued", { source_type: "pending_local" }, ["Show details", "Copy amount", "Copy reference"]],
  ])("row menu of a %s entry", (_, p, labels) => {
    const menu = rowMenu(txn(p), false, { go: () => {}, toggle: () => {}, copy: () => {} });
    expect(menu.flatMap((m) => (m.kind === "item" ? [m.label] : []))).toEqual(labels);
  });

  it("row menu actions go to the transaction page with `do`, and copy the amount and reference", () => {
    const went: string[] = [];
    const copied: string[] = [];
    const t = txn({ id: "abcdef123456", amount_minor: 1250, currency: "USD" });
    const menu = rowMenu(t, true, { go: (p) => went.push(p), toggle: () => {}, copy: (x) => copied.push(x) });
    for (const m of menu) if (m.kind === "item" && m.label !== "Hide details") m.onSelect();
    expect(went).toEqual(["/light/transactions/abcdef123456", "/light/transactions/abcdef123456?do=edit", "/light/transactions/abcdef123456?do=reverse", "/light/transactions/abcdef123456?do=delete"]);
    expect(copied).toEqual(["USD 12.50", "abcdef12"]);
  });
});

describe("contacts", () => {
  it.each([
    [5000, 0, "customer"],
    [0, 0, "customer"],
    [0, 300, "supplier"],
    [10, 300, "mixed"],
  ])("in %i out %i is a %s", (i, o, kind) => expect(kindOf(i, o)).toBe(kind));

  it("groups by trimmed name, adds base amounts only, and counts months, reviews and receipts", () => {
    const list = [
      txn({ counterparty_name: " Kato ", amount_minor: 10_000, occurred_at: "2026-01-05T00:00:00Z", receipt_attachments: [{}] }),
      txn({ counterparty_name: "Kato", currency: "USD", amount_minor: 100, base_amount_minor: 3700, occurred_at: "2026-02-05T00:00:00Z", review_status: "pending" }),
      txn({ counterparty_name: "Kato", type: "expense", amount_minor: 2000, occurred_at: "2026-02-07T00:00:00Z" }),
      txn({ counterparty_name: "Kato", currency: "USD", amount_minor: 999, base_amount_minor: null, occurred_at: "2026-02-08T00:00:00Z" }),
      txn({ counterparty_name: "", type: "expense", amount_minor: 500 }),
    ];
    const contacts = buildContacts(list, "UGX");
    const kato = contacts.find((c) => c.name === "Kato")!;
    expect(kato).toMatchObject({ kind: "mixed", count: 4, totalIn: 13_700, totalOut: 2000, activeMonths: 2, confirmed: 3, pending: 1, withReceipt: 1, lastActivity: "2026-02-08T00:00:00Z", currency: "UGX" });
    expect(contacts.find((c) => c.name === "(Unknown)")?.kind).toBe("supplier");
    expect(contactSummary(contacts)).toMatchObject({ customers: 0, suppliers: 1, mixed: 1 });
  });

  it("filters customers and suppliers (mixed in both), sorts and searches names", () => {
    const list = [
      txn({ counterparty_name: "Amina", amount_minor: 100, occurred_at: "2026-03-05T00:00:00Z" }),
      txn({ counterparty_name: "Bosco", type: "expense", amount_minor: 9000 }),
      txn({ counterparty_name: "Chebet", amount_minor: 50 }),
      txn({ counterparty_name: "Chebet", type: "expense", amount_minor: 50 }),
    ];
    const all = buildContacts(list, "UGX");
    expect(showContacts(all, "customers", "name", "").map((c) => c.name)).toEqual(["Amina", "Chebet"]);
    expect(showContacts(all, "suppliers", "name", "").map((c) => c.name)).toEqual(["Bosco", "Chebet"]);
    expect(showContacts(all, "all", "volume", "").map((c) => c.name)).toEqual(["Bosco", "Amina", "Chebet"]);
    expect(showContacts(all, "all", "count", "")[0]!.name).toBe("Chebet");
    expect(showContacts(all, "all", "recent", "")[0]!.name).toBe("Amina");
    expect(showContacts(all, "all", "volume", "BOS").map((c) => c.name)).toEqual(["Bosco"]);
  });
});

describe("profit and loss, and accounts", () => {
  it("category lines in the base currency, largest first, reversed entries left out", () => {
    const list = [
      txn({ category_code: "sales", amount_minor: 30_000 }),
      txn({ category_code: "sales", currency: "USD", amount_minor: 100, base_amount_minor: 3700 }),
      txn({ category_code: "services", amount_minor: 60_000 }),
      txn({ category_code: "services", amount_minor: 5000, is_nullified: true }),
      txn({ category_code: "rent", type: "expense", amount_minor: 20_000 }),
    ];
    expect(categoryLines(list, "UGX")).toEqual([
      { code: "services", direction: "income", total: 60_000, count: 1, currency: "UGX" },
      { code: "sales", direction: "income", total: 33_700, count: 2, currency: "UGX" },
      { code: "rent", direction: "expense", total: 20_000, count: 1, currency: "UGX" },
    ]);
    expect(barPercent(33_700, 60_000)).toBe(56);
    expect(barPercent(5, 0)).toBe(0);
  });

  it.each([
    [0, 0, 0, 0],
    [75, 25, 75, 25],
    [2, 1, 67, 33],
  ])("income %i and expense %i split %i%% / %i%%", (i, e, pi, pe) => expect(incomeExpenseSplit(i, e)).toEqual({ income: pi, expense: pe }));

  it("flows per account in its own currency, ordered by in + out", () => {
    const locations = [
      { id: "cash", label: "Cash drawer", currency: "UGX", type: "cash", balance_minor: 90_000 },
      { id: "usd", label: "Dollar account", currency: "USD", type: "bank", provider_name: "Stanbic", balance_minor: 50_000 },
    ];
    const list = [
      txn({ money_location_id: "cash", amount_minor: 10_000 }),
      txn({ money_location_id: "cash", type: "expense", amount_minor: 4000 }),
      txn({ money_location_id: "usd", currency: "USD", amount_minor: 1000, base_amount_minor: 37_000 }),
      txn({ money_location_id: "usd", currency: "USD", amount_minor: 1000, is_nullified: true }),
    ];
    const flows = accountFlows(list, locations, "UGX");
    expect(flows.map((f) => [f.label, f.inMinor, f.outMinor, f.count, f.balance])).toEqual([
      ["Dollar account · Stanbic", 1000, 0, 2, 50_000],
      ["Cash drawer", 10_000, 4000, 2, 90_000],
    ]);
    expect(inShare(10_000, 4000)).toBe(71);
    expect(inShare(0, 0)).toBe(50);
  });
});

describe("CSV", () => {
  it("quotes every field, writes signed major-unit amounts and guards formula-like text", () => {
    const names = new Map([["cash", "Cash drawer"]]);
    const text = ledgerCsv(
      [
        txn({ note: 'Said "thanks", paid', amount_minor: 150_000, occurred_at: "2026-03-04T23:30:00+03:00", receipt_attachments: [{}] }),
        txn({ type: "expense", category_code: "cost_of_sales", currency: "USD", amount_minor: 1250, money_location_id: "gone", source_type: "pos", review_status: "pending" }),
        txn({ type: "expense", currency: "USD", amount_minor: 1200 }),
        txn({ type: "expense", currency: "USD", amount_minor: 500, note: "@SUM(A1:A9)" }),
      ],
      names,
      "UGX",
    );
    expect(text.split("\n")).toEqual([
      '"Date","Description","Source","Type","Category","Location","Amount","Currency","Review","Receipt"',
      '"2026-03-04","Said ""thanks"", paid","manual","income","Sales","Cash drawer","+150000","UGX","confirmed","Yes"',
      '"2026-03-01","Cost Of Sales Expense","pos","expense","Cost Of Sales","gone","-12.50","USD","pending","No"',
      '"2026-03-01","Sales Expense","manual","expense","Sales","Cash drawer","-12","USD","confirmed","No"',
      '"2026-03-01","\'@SUM(A1:A9)","manual","expense","Sales","Cash drawer","-5","USD","confirmed","No"',
    ]);
    expect(csvFileName(new Date("2026-03-04T12:00:00Z"))).toBe("ledger_2026-03-04.csv");
  });
});
