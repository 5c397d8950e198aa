import { describe, expect, it } from "vitest";
import { formatDateTime } from "../shared/formats";
import { localSale, saleLine } from "../shared/test-support";
import type { LocalSale } from "../start/native-types";
import {
  countLine,
  emptyText,
  fiscalText,
  givenText,
  INITIAL_SORT,
  itemsText,
  matchesSearch,
  nextSort,
  provisionalNote,
  receiptColumns,
  receiptNumber,
  reprintArgs,
  returnArgs,
  returnButton,
  returnedText,
  rowTone,
  saleStatus,
  sortSales,
  totalFooter,
} from "./receipts";

function sale(over: Partial<LocalSale> = {}): LocalSale {
  return localSale({
    client_ref: "ref-1",
    provisional_no: "P-0012",
    money_location_label: "Cash drawer",
    total_minor: 4500,
    lines: [
      saleLine({ name: "Sugar 1kg", qty: 2, line_total_minor: 3000 }),
      saleLine({ name: "Tomatoes", qty: 1500, unit: "kg", unit_scale: 1000, line_total_minor: 1500 }),
    ],
    created_at: "2026-01-05T10:00:00Z",
    ...over,
  });
}

describe("status", () => {
  it.each([
    [{ status: "synced", error: null }, "synced", "In the books", null],
    [{ status: "queued", error: null }, "queued", "Waiting to sync", null],
    [{ status: "failed", error: "Stock went below zero" }, "failed", "Refused", "Stock went below zero"],
    [{ status: "sending", error: "x" }, "queued", "Waiting to sync", "x"],
    [{ status: "synced", returned_at: "2026-01-06T09:00:00Z", return_reason: "Wrong size" }, "returned", "Returned", "Wrong size"],
    [{ status: "failed", returned_at: "2026-01-06T09:00:00Z", return_reason: null }, "returned", "Returned", null],
  ] as const)("%j", (over, key, label, tooltip) => {
    expect(saleStatus(sale(over))).toEqual({ key, label, tooltip });
  });

  it("shows the books number once there is one", () => {
    expect(receiptNumber(sale())).toBe("P-0012");
    expect(receiptNumber(sale({ receipt_no: "RCT-0091" }))).toBe("RCT-0091");
  });

  it.each([
    ["failed", "#fbeae7"],
    ["queued", "#fdf4e0"],
    ["synced", null],
  ])("tints %s rows", (status, tone) => expect(rowTone({ status })).toBe(tone));
});

describe("search", () => {
  const sales = [
    sale({ client_ref: "a" }),
    sale({ client_ref: "b", provisional_no: "P-0013", receipt_no: "RCT-77", customer_name: "Amina Nakato", lines: [saleLine({ name: "Bread", qty: 1, line_total_minor: 100 })] }),
    sale({ client_ref: "c", provisional_no: "P-0014", lines: [saleLine({ name: "Brown bread", qty: 1, line_total_minor: 100 })] }),
  ];
  it.each([
    ["p-0012", ["a"]],
    ["  RCT-77 ", ["b"]],
    ["nakato", ["b"]],
    ["bread", ["b", "c"]],
    ["", ["a", "b", "c"]],
    ["milk", []],
  ])("%j finds %j", (q, refs) => expect(sales.filter((s) => matchesSearch(s, q)).map((s) => s.client_ref)).toEqual(refs));

  it.each([
    [1, "1 sale on this computer. Click a row number or press Ctrl+Enter to open one. Copy any block with Ctrl+C."],
    [2, "2 sales on this computer. Click a row number or press Ctrl+Enter to open one. Copy any block with Ctrl+C."],
  ])("count line %i", (n, text) => expect(countLine(n)).toBe(text));

  it("says why the list is empty", () => {
    expect(emptyText(0)).toBe("No sales on this till yet.");
    expect(emptyText(4)).toBe("Nothing matches.");
  });
});

describe("grid", () => {
  it("writes the cells of a sale", () => {
    const s = sale({ customer_name: null });
    const cols = receiptColumns([s]);
    expect(cols.map((c) => [c.key, c.label, c.width, Boolean(c.sortable)])).toEqual([
      ["when", "When", 170, true],
      ["receipt", "Receipt", 130, true],
      ["customer", "Customer", 180, true],
      ["items", "Items", 260, false],
      ["account", "Paid into", 150, true],
      ["status", "Status", 140, true],
      ["total", "Total (UGX)", 140, true],
    ]);
    expect(cols.every((c) => !c.parse)).toBe(true);
    expect(cols.map((c) => c.text(s))).toEqual([
      formatDateTime(s.created_at),
      "P-0012",
      "Walk-in",
      "2 × Sugar 1kg, 1.5 kg Tomatoes",
      "Cash drawer",
      "Waiting to sync",
      "4,500",
    ]);
    expect(itemsText(s)).toBe("2 × Sugar 1kg, 1.5 kg Tomatoes");
    expect(totalFooter([s, sale({ total_minor: 500 })])).toBe("UGX 5,000");
  });

  it("marks mixed currencies on every amount and drops the footer", () => {
    const list = [sale(), sale({ currency: "KES", total_minor: 125050 })];
    const total = receiptColumns(list).find((c) => c.key === "total")!;
    expect(total.label).toBe("Total");
    expect(list.map((s) => total.text(s))).toEqual(["UGX 4,500", "KES 1,250.50"]);
    expect(totalFooter(list)).toBeNull();
  });

  it("starts newest first and flips only a descending column", () => {
    expect(INITIAL_SORT).toEqual({ key: "when", dir: "desc" });
    expect(nextSort({ key: "when", dir: "desc" }, "when")).toEqual({ key: "when", dir: "asc" });
    expect(nextSort({ key: "when", dir: "asc" }, "when")).toEqual({ key: "when", dir: "desc" });
    expect(nextSort({ key: "when", dir: "asc" }, "total")).toEqual({ key: "total", dir: "desc" });
  });

  it("sorts by the sort values and keeps equal ones in their order", () => {
    const list = [
      sale({ client_ref: "a", customer_name: "bob", total_minor: 200, created_at: "2026-01-05T10:00:00Z" }),
      sale({ client_ref: "b", customer_name: "Alice", total_minor: 100, created_at: "2026-01-05T11:00:00Z" }),
      sale({ client_ref: "c", customer_name: null, total_minor: 200, created_at: "2026-01-05T09:00:00Z" }),
      sale({ client_ref: "d", customer_name: "Bob", total_minor: 100, created_at: "2026-01-05T12:00:00Z" }),
    ];
    const refs = (key: string, dir: "asc" | "desc") => sortSales(list, { key, dir }).map((s) => s.client_ref).join("");
    expect(refs("when", "desc")).toBe("dbac");
    expect(refs("total", "desc")).toBe("acbd");
    expect(refs("total", "asc")).toBe("bdac");
    expect(refs("customer", "asc")).toBe("cbad");
  });
});

describe("detail panel", () => {
  it.each([
    [{}, null],
    [{ tendered_minor: 5000, change_minor: 500 }, "Given 5,000 · change 500"],
    [{ tendered_minor: 4500, change_minor: null }, "Given 4,500 · change 0"],
  ])("given %j", (over, text) => expect(givenText(sale(over))).toBe(text));

  it.each([
    [null, null],
    [{ fiscal_number: "" }, null],
    [{ fiscal_number: "FD-123", verification_code: "x" }, "FDN FD-123"],
  ])("fiscal %j", (fiscal, text) => expect(fiscalText({ fiscal })).toBe(text));

  it("explains the till's own number until the books number comes", () => {
    expect(provisionalNote(sale())).toBe("P-0012 is this till's own number. The books number replaces it when the sale syncs, and a reprint carries it.");
    expect(provisionalNote(sale({ receipt_no: "RCT-1" }))).toBeNull();
  });

  it("returns only a synced sale, with a trimmed reason", () => {
    expect(returnButton(sale())).toEqual({ disabled: true, title: "It can be returned once it has synced" });
    expect(returnButton(sale({ transaction_id: "tx-9" }))).toEqual({ disabled: false, title: "Put the goods back and reverse the money" });
    expect(returnArgs(sale(), "  wrong size ")).toEqual({ clientRef: "ref-1", reason: "wrong size" });
  });

  it("says when and why a sale was returned", () => {
    const at = "2026-01-06T09:00:00Z";
    expect(returnedText(sale())).toBeNull();
    expect(returnedText(sale({ returned_at: at, return_reason: "Faulty" }))).toBe(`Returned ${formatDateTime(at)}: Faulty.`);
    expect(returnedText(sale({ returned_at: at }))).toBe(`Returned ${formatDateTime(at)}.`);
  });

  it("reprints without opening the drawer", () => {
    const now = new Date("2026-01-05T15:03:00Z");
    expect(reprintArgs(sale(), now)).toEqual({ clientRef: "ref-1", printedAt: formatDateTime(now), openDrawer: false });
  });
});
