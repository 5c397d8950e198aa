import { describe, expect, it } from "vitest";
import {
  canStart,
  figureText,
  logDifferenceText,
  outByText,
  promptedEnding,
  recentTexts,
  recordBody,
  sessionCurrency,
  sortLocations,
  splitTransactions,
  startBody,
  startUnread,
  statementText,
  statusText,
  subtitleText,
  transactionTitle,
  withTick,
} from "./reconciliation-logic";
import type { ReconLocation, Session, SessionTransaction } from "./reconciliation-types";

const NOW = new Date("2026-12-16T12:00:00Z");

function loc(label: string, over: Partial<ReconLocation> = {}): ReconLocation {
  return {
    money_location_id: `loc-${label}`,
    money_location_label: label,
    money_location_type: "bank",
    currency: "UGX",
    live_balance_minor: 100_000,
    latest_statement_balance_minor: null,
    latest_status: "not_started",
    latest_difference_minor: null,
    reconciliation_count: 0,
    last_reconciled_at: null,
    ...over,
  };
}

describe("the accounts' order", () => {
  it.each([
    ["an account out by −2,500 comes before those that agree or were never checked", [
      loc("Airtel Money", { latest_difference_minor: 0, latest_status: "reconciled", reconciliation_count: 1 }),
      loc("Cash drawer"),
      loc("Stanbic Bank", { latest_difference_minor: -2_500, reconciliation_count: 1 }),
    ], ["Stanbic Bank", "Airtel Money", "Cash drawer"]],
    ["two accounts that are out keep label order, as do the rest", [
      loc("Zeta", { latest_difference_minor: 10 }),
      loc("Beta"),
      loc("Alpha", { latest_difference_minor: -10 }),
      loc("Aardvark", { latest_difference_minor: 0 }),
    ], ["Alpha", "Zeta", "Aardvark", "Beta"]],
  ])("%s", (_, list, labels) => {
    expect(sortLocations(list).map((l) => l.money_location_label)).toEqual(labels);
  });
});

describe("an account's status", () => {
  const threeDays = "2026-12-13T12:00:00Z";
  it.each<[string, Partial<ReconLocation>, string]>([
    ["out by the absolute difference", { latest_difference_minor: -2_500, latest_status: "out_of_balance", reconciliation_count: 1 }, "Out by UGX 2,500"],
    ["out by, last checked", { latest_difference_minor: 2_500, latest_status: "out_of_balance", reconciliation_count: 1, last_reconciled_at: threeDays }, "Out by UGX 2,500 · last checked 3 days ago"],
    ["agrees", { latest_difference_minor: 0, latest_status: "reconciled", reconciliation_count: 2, last_reconciled_at: threeDays }, "Agrees with the statement · last checked 3 days ago"],
    ["never checked", {}, "Never checked"],
    ["another status in words", { latest_difference_minor: null, latest_status: "in_progress", reconciliation_count: 1 }, "In Progress"],
    ["no status at all reads not started", { latest_status: null, reconciliation_count: 1 }, "Not Started"],
    ["KES cents", { currency: "KES", latest_difference_minor: 150_050, reconciliation_count: 1 }, "Out by KES 1,500.50"],
  ])("%s", (_, over, text) => {
    expect(statusText(loc("A", over), NOW)).toBe(text);
  });

  it.each([
    [-2_500, "UGX", false, "Out by UGX 2,500"],
    [2_500, "UGX", true, "out by UGX 2,500"],
    [-150_000, "KES", false, "Out by KES 1,500"],
  ])("out by %i %s", (diff, cur, lower, text) => {
    expect(outByText(diff, cur, lower)).toBe(text);
  });

  it("shows the statement's balance or the books", () => {
    expect(statementText(loc("A", { latest_statement_balance_minor: 2_447_500 }))).toBe("statement UGX 2,447,500");
    expect(statementText(loc("A"))).toBe("your books");
  });

  it("recent records read agreed or out by", () => {
    const r = { id: "r", money_location_label: "Stanbic Bank", created_at: "2026-12-16T11:00:00Z", currency: "UGX" };
    expect(recentTexts({ ...r, difference_minor: -2_500 }, NOW)).toEqual(["Stanbic Bank · 1 hour ago", "out by UGX 2,500"]);
    expect(recentTexts({ ...r, difference_minor: 0 }, NOW)).toEqual(["Stanbic Bank · 1 hour ago", "agreed"]);
  });
});

describe("the subtitle", () => {
  it.each([
    [null, "Does what the bank says match what your books say."],
    [{ attention_count: 1, total_locations: 3, reconciled_count: 1, not_started_count: 1 }, "1 of 3 need looking at."],
    [{ attention_count: 0, total_locations: 3, reconciled_count: 3, not_started_count: 0 }, "All 3 accounts agree with their statements."],
  ])("%j", (summary, text) => {
    expect(subtitleText(summary)).toBe(text);
  });
});

describe("the log dialog", () => {
  it.each([
    ["", null],
    ["447500", "That is a difference of UGX 2,500. Recording it does not change your books — it writes down what the statement said."],
    ["447,500", "That is a difference of UGX 2,500. Recording it does not change your books — it writes down what the statement said."],
    ["447,50", "Type the amount in figures, like 1,500,000 or 1500.50."],
  ])("typed %j", (typed, text) => {
    expect(logDifferenceText(typed, 450_000, "UGX")).toBe(text);
  });

  it("sends the typed balance at the end of the chosen day, and no empty note", () => {
    expect(recordBody("loc-b", "12.5", "KES", "2026-12-15", "  ")).toEqual({
      money_location_id: "loc-b", statement_ending_balance_minor: 1_250, statement_ended_at: "2026-12-15T23:59:59", note: null,
    });
    expect(recordBody("loc-b", "", "UGX", "2026-12-15", " branch ").note).toBe("branch");
  });
});

describe("the start form", () => {
  it("reads every figure with grouping commas, empty as 0; a figure that does not read holds the start back", () => {
    expect(startBody("loc-m", { day: "2026-12-15", beginning: "153000", ending: "320,000", charge: "", interest: "1,000" }, "UGX")).toEqual({
      money_location_id: "loc-m", statement_date: "2026-12-15T23:59:59", beginning_balance_minor: 153_000, ending_balance_minor: 320_000,
      service_charge_minor: 0, interest_earned_minor: 1_000,
    });
    expect([startUnread({ beginning: "", ending: "3,200.50", charge: "", interest: "" }, "KES"), startUnread({ beginning: "", ending: "5", charge: "1,0", interest: "" }, "KES")]).toEqual([false, true]);
    expect(canStart({ busy: false, hasAccount: true, ending: "5", inProgress: false, unread: true })).toBe(false);
  });

  it.each([
    [{ busy: false, hasAccount: true, ending: "5", inProgress: false }, true],
    [{ busy: true, hasAccount: true, ending: "5", inProgress: false }, false],
    [{ busy: false, hasAccount: false, ending: "5", inProgress: false }, false],
    [{ busy: false, hasAccount: true, ending: " ", inProgress: false }, false],
    [{ busy: false, hasAccount: true, ending: "5", inProgress: true }, false],
  ])("start allowed for %j: %s", (o, allowed) => {
    expect(canStart(o)).toBe(allowed);
  });
});

describe("the session", () => {
  const t = (id: string, type: string, over: Partial<SessionTransaction> = {}): SessionTransaction => ({
    id, type, counterparty_name: null, note: null, category_code: "bank_charges", occurred_at: "2026-12-15T10:00:00Z", currency: "UGX", amount_minor: 1_000, ...over,
  });

  it("splits deposits (income) from checks and payments (everything else)", () => {
    const { payments, deposits } = splitTransactions([t("a", "income"), t("b", "expense"), t("c", "transfer")]);
    expect(payments.map((x) => x.id)).toEqual(["b", "c"]);
    expect(deposits.map((x) => x.id)).toEqual(["a"]);
  });

  it.each([
    [{ counterparty_name: "Okello Catering", note: "Soda" }, "Okello Catering"],
    [{ note: "Sold old shelving" }, "Sold old shelving"],
    [{}, "Bank Charges"],
  ])("a row's title %j", (over, title) => {
    expect(transactionTitle(t("x", "income", over))).toBe(title);
  });

  it.each([
    [-2_500, "UGX", "−UGX 2,500"],
    [0, "UGX", "UGX 0"],
    [1_250, "KES", "KES 12.50"],
  ])("figure %i %s", (minor, cur, text) => {
    expect(figureText(minor, cur)).toBe(text);
  });

  it("takes the session's currency, else the account's, else USD", () => {
    expect(sessionCurrency({ currency: "KES" }, "UGX")).toBe("KES");
    expect(sessionCurrency({ currency: null }, "UGX")).toBe("UGX");
    expect(sessionCurrency(null, "")).toBe("USD");
  });

  it("a tick or untick shows at once in the ids and the count", () => {
    const s = { checked_transaction_ids: ["a", "b"], checked_count: 2 } as Session;
    expect(withTick(s, "b", false)).toMatchObject({ checked_transaction_ids: ["a"], checked_count: 1 });
    expect(withTick(s, "c", true)).toMatchObject({ checked_transaction_ids: ["a", "b", "c"], checked_count: 3 });
  });

  it.each([
    [null, null],
    ["  ", null],
    ["320000", 320_000],
    ["320,000", 320_000],
    ["320,00", null],
  ])("the prompt's answer %j", (answer, minor) => {
    expect(promptedEnding(answer, "UGX")).toBe(minor);
  });
});
