import { describe, expect, it } from "vitest";
import {
  pageAfterAnswer,
  badgeText,
  choiceMarked,
  daysValid,
  deletedLine,
  effectiveDays,
  emptyText,
  expiryText,
  fieldForDays,
  listPath,
  pageCount,
  savedNotice,
  snapshotLine,
} from "./bin-logic";

const NOW = new Date("2026-03-10T09:00:00Z");
const inHours = (h: number) => new Date(NOW.getTime() + h * 3_600_000).toISOString();

describe("retention", () => {
  it.each([
    ["", 14, 14],
    ["12.7", 14, 12],
    [" 60 ", 14, 60],
    ["3651", 14, 3651],
    ["abc", 14, null],
    ["-3", 14, null],
  ])("field %j with %i chosen gives %j days", (field, chosen, days) => expect(effectiveDays(field, chosen)).toBe(days));

  it.each([[0, true], [3650, true], [3651, false], [null, false]])("%j days valid: %s", (days, ok) => expect(daysValid(days)).toBe(ok));

  it("the saved notice for deleting at once and for keeping", () => {
    expect(savedNotice(0)).toBe("Saved. From now on, deleting something removes it at once.");
    expect(savedNotice(12)).toBe("Saved. Deleted things are kept for 12 days.");
  });

  it("a choice is marked only while the field is empty; a listed value empties the field", () => {
    expect(choiceMarked("30", 14, 30)).toBe(false);
    expect(choiceMarked("", 30, 30)).toBe(true);
    expect([fieldForDays(30), fieldForDays(0), fieldForDays(60)]).toEqual(["", "", "60"]);
  });
});

describe("an entry's expiry", () => {
  it.each([
    [null, "Kept until you remove it", false],
    [inHours(36), "Goes for good in 2 days", true],
    [inHours(-5), "Goes for good today", true],
    [inHours(0), "Goes for good today", true],
    [inHours(20), "Goes for good tomorrow", true],
    [inHours(72), "Goes for good in 3 days", true],
    [inHours(73), "Goes for good in 4 days", false],
  ])("expiry %j → %s (urgent %s)", (at, text, urgent) => expect(expiryText(at, NOW)).toEqual({ text, urgent }));
});

describe("an entry's lines", () => {
  it.each([
    ["transaction", { type: "income", amount_minor: 45_000, currency: "UGX", occurred_at: "2026-03-08T10:30:00Z" }, /^Money in · UGX 45,000 · Mar 8, /],
    ["transaction", { type: "expense", amount_minor: "x", currency: "UGX" }, /^Money out$/],
    ["invoice", { customer_name: "Kato Hardware", total_minor: 90_000, currency: "UGX", status: "partly_paid" }, /^Kato Hardware · UGX 90,000 · Partly Paid$/],
  ])("%s snapshot", (type, snapshot, line) => expect(snapshotLine({ entity_type: type, entity_snapshot_json: snapshot })).toMatch(line));

  it("other types, or none, have no snapshot line; their badge is the words for the code", () => {
    expect(snapshotLine({ entity_type: "purchase_order", entity_snapshot_json: { total_minor: 5 } })).toBeNull();
    expect(snapshotLine({ entity_type: "invoice", entity_snapshot_json: null })).toBeNull();
    expect([badgeText("purchase_order"), badgeText("employee"), badgeText("invoice")]).toEqual(["Purchase Order", "Person", "Invoice"]);
  });

  it("who deleted it and why, when known", () => {
    const e = { deleted_at: "2026-03-08T10:30:00Z", deleted_by_display_name: "Amina", deleted_reason: "Wrong customer" };
    expect(deletedLine(e)).toMatch(/^Deleted Mar 8, .* by Amina — “Wrong customer”$/);
    expect(deletedLine({ ...e, deleted_by_display_name: null, deleted_reason: null })).toMatch(/^Deleted Mar 8, [^—]*$/);
  });
});

describe("the list", () => {
  it.each([
    ["", false, 1, "/recycle-bin?page=1&per_page=30"],
    ["invoice", false, 1, "/recycle-bin?entity_type=invoice&page=1&per_page=30"],
    ["employee", true, 3, "/recycle-bin?entity_type=employee&include_restored=true&page=3&per_page=30"],
    ["", true, 2, "/recycle-bin?include_restored=true&page=2&per_page=30"],
  ] as const)("filter %j restored %s page %i asks %s", (filter, restored, page, path) => expect(listPath(filter, restored, page)).toBe(path));

  it.each([[0, 30, 1], [30, 30, 1], [31, 30, 2], [31, undefined, 2], [31, 0, 2], [95, 10, 10]])("%i entries by %j make %i pages", (total, per, n) =>
    expect(pageCount(total, per)).toBe(n));

  it("the empty texts name the filter", () => {
    expect([emptyText(""), emptyText("invoice"), emptyText("transaction"), emptyText("employee")]).toEqual([
      "Nothing has been deleted.",
      "No deleted invoices.",
      "No deleted transactions.",
      "No deleted people.",
    ]);
  });
});

describe("the page after an answer", () => {
  const list = (items: number, total: number) => ({ items: Array.from({ length: items }, () => ({}) as never), total, per_page: 30 });
  it.each([
    [3, list(0, 61), null],
    [3, list(0, 60), 2],
    [2, list(0, 0), 1],
    [2, list(1, 31), null],
    [1, list(0, 0), null],
    [2, null, null],
  ])("page %i with %j goes to %j", (page, data, to) => {
    expect(pageAfterAnswer(page, data)).toBe(to);
  });
});
