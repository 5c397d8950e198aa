import { describe, expect, it } from "vitest";
import { buildDocumentHtml } from "@ui/printable/document";
import { csvText } from "@web/lib/csv";
import { ALL_DATES, customRange, presetRange } from "@web/lib/date-range";
import {
  accountSheetPath,
  accountsOf,
  balanceRows,
  balancesDocument,
  csvFileName,
  CSV_HEADER,
  csvRows,
  currencyTotals,
  entriesText,
  entryAmount,
  entryLine,
  entryTitle,
  movedText,
  movementPath,
  periodText,
  printOrder,
  rangeQuery,
  subtitle,
  type BalanceLocation,
} from "./balances-logic";

const till: BalanceLocation = { id: "a", label: "Till", type: "cash", currency: "UGX", balance_minor: 50_000 };
const momo: BalanceLocation = { id: "b", label: "MTN \"MoMo\", main", type: "mobile_money", currency: "UGX", balance_minor: -5_000 };
const dollars: BalanceLocation = { id: "c", label: "Dollar account", type: "bank", currency: "USD", balance_minor: 12_345 };
const moved = [{ money_location_id: "a", in_minor: 70_000, out_minor: 20_000, count: 3, last_at: "2026-12-15T09:00:00Z" }];

describe("totals per currency", () => {
  it("adds balances within a currency only, sorted by code", () => {
    expect(currencyTotals([dollars, till, momo])).toEqual([
      { currency: "UGX", label: "In UGX", total_minor: 45_000 },
      { currency: "USD", label: "In USD", total_minor: 12_345 },
    ]);
    expect(currencyTotals([])).toEqual([]);
  });

  it("lists every location the answer gives, what customers owe too", () => {
    const owed = { id: "r", label: "Customers owe", type: "receivable", currency: "UGX", balance_minor: 9 };
    expect(accountsOf({ locations: [till, owed] }).map((l) => l.id)).toEqual(["a", "r"]);
    expect(accountsOf(null)).toEqual([]);
  });
});

it.each([
  [null, "Loading…"],
  [[till], "1 account · click one to see what moved"],
  [[till, momo], "2 accounts · click one to see what moved"],
])("subtitle %#", (accounts, text) => expect(subtitle(accounts)).toBe(text));

it.each([
  [presetRange(7), "7 days"],
  [presetRange(30), "30 days"],
  [presetRange(90), "90 days"],
  [ALL_DATES, "All"],
  [customRange("2026-12-01", "2026-12-10"), "2026-12-01 to 2026-12-10"],
  [customRange("2026-12-01", null), "from 2026-12-01"],
  [customRange(null, "2026-12-10"), "up to 2026-12-10"],
])("the range %# is named %s", (range, text) => expect(periodText(range)).toBe(text));

describe("paths", () => {
  it("sends the range's local start and end of day, only when set", () => {
    const start = new Date(2026, 11, 1, 0, 0, 0, 0).toISOString();
    const end = new Date(2026, 11, 10, 23, 59, 59, 999).toISOString();
    expect(rangeQuery(customRange("2026-12-01", "2026-12-10"))).toEqual([["date_from", start], ["date_to", end]]);
    expect(movementPath(ALL_DATES)).toBe("/transactions/movement");
    expect(movementPath(customRange(null, "2026-12-10"))).toBe(`/transactions/movement?date_to=${encodeURIComponent(end)}`);
    expect(accountSheetPath(till, 2, customRange("2026-12-01", null))).toBe(
      `/transactions/sheet?money_location_id=a&currency=UGX&page=2&page_size=50&date_from=${encodeURIComponent(start)}`,
    );
  });
});

describe("the table, the CSV and the printout", () => {
  const rows = balanceRows([till, momo, dollars], moved);

  it("shows a dash where nothing moved", () => {
    expect([movedText(rows[0]!.movement?.in_minor, "UGX"), movedText(rows[1]!.movement?.in_minor, "UGX")]).toEqual(["70,000", "—"]);
  });

  it("writes major units with the currency's decimals, quoted where needed", () => {
    expect(csvText(CSV_HEADER, csvRows(rows))).toBe(
      [
        "Account,Type,Currency,Balance,In,Out,Entries",
        "Till,Cash,UGX,50000,70000,20000,3",
        '"MTN ""MoMo"", main",Mobile Money,UGX,-5000,0,0,0',
        "Dollar account,Bank,USD,123.45,0.00,0.00,0",
      ].join("\n"),
    );
    expect(csvFileName(new Date(2026, 11, 16, 10))).toBe("balances-2026-12-16.csv");
  });

  it("prints rows by currency then label, one strong total per currency and the per-currency footer", () => {
    const extra: BalanceLocation = { id: "d", label: "Bank", type: "bank", currency: "UGX", balance_minor: 0 };
    expect(printOrder(balanceRows([dollars, till, extra], null)).map((r) => r.label)).toEqual(["Bank", "Till", "Dollar account"]);
    const doc = balancesDocument(rows, presetRange(30), { name: "Nakato <Store>" }, new Date(2026, 11, 16, 10));
    expect([doc.title, doc.heading, doc.number]).toEqual(["Balances 2026-12-16", "Balances", "As at 16 December 2026"]);
    expect(doc.facts).toEqual([{ label: "Movement for", value: "30 days" }]);
    expect(doc.columns?.map((c) => `${c.label}${c.align === "right" ? ">" : ""}`)).toEqual(["Account", "Type", "Currency", "Money in>", "Money out>", "Balance>"]);
    expect(doc.totals).toEqual([
      { label: "Total UGX", value: "UGX 45,000", strong: true },
      { label: "Total USD", value: "USD 123.45", strong: true },
    ]);
    const html = buildDocumentHtml(doc);
    expect(html.match(/<tr class="strong">/g)).toHaveLength(2);
    expect(html).toContain("Nakato &lt;Store&gt;");
    expect(html).toContain("Totals are per currency; balances in different currencies are never added together.");
    expect(balancesDocument(rows, ALL_DATES, null, new Date()).business.name).toBe("");
  });
});

describe("the account panel", () => {
  const entry = { type: "expense" as const, amount_minor: 15_000, currency: "UGX", note: null, counterparty_name: "Boda Musa", category_code: "transport", occurred_at: "2026-12-15T09:00:00Z" };
  it.each([
    [{ note: "Delivery", counterparty_name: "Boda Musa", category_code: "transport" }, "Delivery"],
    [{ note: " ", counterparty_name: "Boda Musa", category_code: "transport" }, "Boda Musa"],
    [{ note: null, counterparty_name: null, category_code: "operating_expense" }, "Operating Expense"],
  ])("names an entry %#", (e, text) => expect(entryTitle(e)).toBe(text));

  it("writes money out with a minus sign and counts entries", () => {
    expect(entryAmount(entry)).toBe("−UGX 15,000");
    expect(entryAmount({ ...entry, type: "income" })).toBe("UGX 15,000");
    expect(entryLine(entry)).toBe("15 Dec 26 · Transport");
    expect([entriesText(1), entriesText(0), entriesText(7)]).toEqual(["1 entry", "0 entries", "7 entries"]);
  });
});
