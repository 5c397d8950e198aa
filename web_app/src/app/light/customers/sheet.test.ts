import { describe, expect, it } from "vitest";
import type { WriteOutcome } from "@web/lib/page-kit/write";
import {
  createPastedRows,
  csvFileName,
  customersCsv,
  figuresByCurrency,
  filterCustomers,
  formBody,
  narrowingSearch,
  gridEditBody,
  nextSort,
  readField,
  readName,
  searchable,
  sortKey,
  sheetSubtitle,
  sortCustomers,
  sortedSearchable,
  type CustomerRow,
} from "./sheet";

describe("cell rules", () => {
  it.each([
    ["name", "Al", { ok: true, value: "Al" }],
    ["name", "  A  ", { ok: false, error: "At least 2 characters" }],
    ["name", "", { ok: false, error: "At least 2 characters" }],
    ["name", "x".repeat(121), { ok: false, error: "At most 120 characters" }],
    ["phone", "x".repeat(33), { ok: false, error: "At most 32 characters" }],
    ["phone", "  ", { ok: true, value: null }],
    ["email", "amina@shop.ug", { ok: true, value: "amina@shop.ug" }],
    ["email", " amina@shop ", { ok: false, error: '"amina@shop" is not an email address' }],
    ["email", "a b@shop.ug", { ok: false, error: '"a b@shop.ug" is not an email address' }],
    ["email", "a@b@c.ug", { ok: false, error: '"a@b@c.ug" is not an email address' }],
    ["email", "", { ok: true, value: null }],
    ["email", `${"a".repeat(251)}@b.ug`, { ok: false, error: "At most 255 characters" }],
    ["tin", "1".repeat(20), { ok: true, value: "1".repeat(20) }],
    ["tin", "1".repeat(21), { ok: false, error: "At most 20 characters" }],
    ["address", "x".repeat(256), { ok: false, error: "At most 255 characters" }],
    ["notes", "x".repeat(1001), { ok: false, error: "At most 1000 characters" }],
  ] as const)("%s %j", (key, text, want) => {
    expect(key === "name" ? readName(text) : readField(key, text)).toEqual(want);
  });
});

describe("sheet", () => {
  const rows: CustomerRow[] = [
    { id: "a", name: "shop 10", phone: "0772 2", email: "x@y.ug", tin: "1000" },
    { id: "b", name: "Shop 9", phone: "0772 10", email: null, tin: null },
    { id: "c", name: "Amina", phone: null, email: "AMINA@cafe.ke", tin: "P051" },
  ];
  const names = (rs: readonly CustomerRow[]) => rs.map((r) => r.name);

  it("sorts as text with numeric collation; the same column flips, another starts ascending", () => {
    expect(names(sortCustomers(rows, { key: "name", dir: "asc" }))).toEqual(["Amina", "Shop 9", "shop 10"]);
    expect(names(sortCustomers(rows, { key: "name", dir: "desc" }))).toEqual(["shop 10", "Shop 9", "Amina"]);
    expect(names(sortCustomers(rows, { key: "phone", dir: "asc" }))).toEqual(["Amina", "shop 10", "Shop 9"]);
    expect(sortKey("Café 007")).toBe(sortKey("cafe 7"));
    // the page's rows: sorted and indexed once per kept answer and sort
    const kept = sortedSearchable(rows, { key: "name", dir: "desc" });
    expect(names(kept.map((r) => r.row))).toEqual(["shop 10", "Shop 9", "Amina"]);
    expect(sortedSearchable(rows, { key: "name", dir: "desc" })).toBe(kept);
    expect(sortedSearchable([...rows], { key: "name", dir: "desc" })).not.toBe(kept);
    expect(nextSort({ key: "name", dir: "asc" }, "name")).toEqual({ key: "name", dir: "desc" });
    expect(nextSort({ key: "name", dir: "desc" }, "phone")).toEqual({ key: "phone", dir: "asc" });
  });

  it.each([
    ["amina", ["Amina"]],
    ["0772", ["shop 10", "Shop 9"]],
    ["@Y.UG", ["shop 10"]],
    ["p05", ["Amina"]],
    ["  ", ["shop 10", "Shop 9", "Amina"]],
  ])("search %j finds %j", (q, want) => {
    expect(names(filterCustomers(searchable(rows), q))).toEqual(want);
  });

  it("narrows letter by letter to what a fresh search finds, and starts over on other rows or a shorter search", () => {
    const book = searchable(rows);
    const other = searchable([...rows].reverse());
    const search = narrowingSearch<CustomerRow>();
    const steps: Array<[typeof book, string]> = [
      [book, ""], [book, "s"], [book, "sh"], [book, "shop 1"], [book, "shop 1x"], [book, "shop"], [book, " SHOP 9 "],
      [other, "shop"], [other, "0772"], [book, "0772"], [book, "@y"], [book, ""],
    ];
    for (const [list, q] of steps) expect(names(search(list, q)), q).toEqual(names(filterCustomers(list, q)));
    // a further letter reads only the last matches
    let reads = 0;
    const counted = book.map((r) => ({ row: r.row, get text() { reads++; return r.text; } }));
    search(counted, "amina");
    reads = 0;
    expect(names(search(counted, "amina@"))).toEqual(["Amina"]);
    expect(reads).toBe(1);
  });

  it.each([
    [true, 0, "Loading…"],
    [false, 0, "Nothing to show."],
    [false, 1, "1 customer · click a cell and type · paste from Excel · N for new · / to search"],
    [false, 5000, "5000 customers · click a cell and type · paste from Excel · N for new · / to search"],
  ])("subtitle loading=%s n=%s", (loading, n, want) => {
    expect(sheetSubtitle(loading, n)).toBe(want);
  });

  it("sends the changed keys, an emptied cell as an empty text", () => {
    const changes = [
      { key: "email", before: "a@b.ug", after: "", value: null },
      { key: "name", before: "Al", after: "Ali", value: "Ali" },
    ];
    expect(gridEditBody(changes)).toEqual({ email: "", name: "Ali" });
  });

  it("sends the form's fields trimmed, empty ones as null, and nothing for a short name", () => {
    expect(formBody({ name: " Kato ", phone: " ", email: "k@x.ug ", tin: "", address: "Ntinda", notes: "" })).toEqual({
      name: "Kato", phone: null, email: "k@x.ug", tin: null, address: "Ntinda", notes: null,
    });
    expect(formBody({ name: " K ", phone: "", email: "", tin: "", address: "", notes: "" })).toBeNull();
  });
});

describe("pasted rows", () => {
  const saved: WriteOutcome<unknown> = { kind: "saved", data: {} };

  it("creates them in order; a one-letter name is reported by row and not sent", async () => {
    const sent: unknown[] = [];
    const result = await createPastedRows(
      [{ name: "Kato Traders", phone: " 0772 123456 ", email: "" }, { name: "K", phone: "0700" }, { name: " Amina ", tin: "P051" }],
      async (body) => {
        sent.push(body);
        return saved;
      },
    );
    expect(result).toEqual({ created: 2, errors: ["Row 2: name — At least 2 characters"] });
    expect(sent).toEqual([{ name: "Kato Traders", phone: "0772 123456" }, { name: "Amina", tin: "P051" }]);
  });

  it.each([
    [{ kind: "failed", error: "Name already used" } as const, { created: 0, errors: ["Kato: Name already used"] }],
    [{ kind: "failed", error: "" } as const, { created: 0, errors: ["Kato: not added"] }],
    [{ kind: "queued", notice: "saved on this device", data: null } as const, { created: 1, errors: [] }],
  ])("a request that comes back %j", async (outcome, want) => {
    expect(await createPastedRows([{ name: "Kato" }], async () => outcome)).toEqual(want);
  });
});

it("writes the CSV with quoted fields and names the file by the day", () => {
  const csv = customersCsv([
    { id: "a", name: 'Mama "G", stage', phone: "0701", email: null, tin: null, address: "Plot 4\nKampala", notes: null },
    { id: "b", name: "Kato", phone: null },
  ]);
  expect(csv).toBe('Name,Phone,Email,TIN,Address,Notes\n"Mama ""G"", stage",0701,,,"Plot 4\nKampala",\nKato,,,,,');
  expect(csvFileName(new Date(2026, 2, 7, 23, 30))).toBe("customers-2026-03-07.csv");
});

it("sums billed and still owed per currency, leaving void invoices out", () => {
  const inv = (currency: string, status: string, total: number, balance: number) =>
    ({ id: `${currency}${total}`, customer_id: "c1", currency, status, total_minor: total, balance_due_minor: balance });
  expect(figuresByCurrency([inv("UGX", "paid", 50_000, 0), inv("UGX", "overdue", 120_360, 120_360), inv("UGX", "void", 9_000, 9_000), inv("USD", "sent", 12_550, 2_550)])).toEqual([
    { currency: "UGX", billed: 170_360, owed: 120_360 },
    { currency: "USD", billed: 12_550, owed: 2_550 },
  ]);
});
