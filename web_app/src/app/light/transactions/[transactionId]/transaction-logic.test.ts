import { describe, expect, it } from "vitest";
import {
  closedText,
  doAction,
  editBody,
  editProblem,
  facts,
  formFrom,
  headLine,
  idFromPath,
  journalRows,
  localInputTime,
  sentTime,
  signedAmount,
  sourceText,
  switchType,
  titleOf,
  type Transaction,
  type TransactionAnswer,
} from "./transaction-logic";

const tx: Transaction = {
  id: "t1", type: "expense", category_code: "stock", class_id: "cls-1", amount_minor: 420_000, currency: "UGX", money_location_id: "bank",
  note: "Cooking oil", counterparty_name: "Mukwano", tax_treatment: "exempt", tax_rate_override: null, review_status: "needs_review",
  source_type: "supplier_bill_payment", occurred_at: "2026-12-14T07:00:42.123Z", receipt_attachments: ["a", "b"],
};

describe("the head and the facts", () => {
  it("names the entry, its direction and time, with a minus before money out", () => {
    expect(headLine(tx)).toMatch(/^Stock · money out · 14 December 2026/);
    expect(signedAmount(tx)).toBe("−UGX 420,000");
    expect(signedAmount({ ...tx, type: "income", currency: "USD", amount_minor: 2_500 })).toBe("USD 25.00");
  });

  it.each([
    [{ note: "Cooking oil" }, "Cooking oil"],
    [{ note: "", counterparty_name: "Mukwano" }, "Mukwano"],
    [{ note: null, counterparty_name: null }, "Stock"],
  ])("titles %j", (patch, text) => expect(titleOf({ ...tx, ...patch })).toBe(text));

  it.each([
    [{}, null],
    [{ is_nullified: true, nullify_reason: "Entered twice" }, "Reversed — Entered twice"],
    [{ is_nullified: true }, "Reversed"],
    [{ is_deleted: true, delete_reason: "Never happened" }, "Deleted — Never happened"],
  ])("closed %j", (patch, text) => expect(closedText({ ...tx, ...patch })).toBe(text));

  it("lists the facts, with a dash for what is missing", () => {
    const answer: TransactionAnswer = {
      transaction: tx, money_location: { label: "Stanbic Bank" }, posting_summary: { posting_status: "awaiting_review", explanation: null },
      alerts: [], journal_entries: [], related_transactions: [],
    };
    expect(facts(answer)).toEqual([
      ["Account", "Stanbic Bank"], ["Who", "Mukwano"], ["Where it came from", "Bill"], ["Status", "Needs Review"], ["Posting", "Awaiting Review"], ["Receipts", "2"],
    ]);
    const bare = facts({ ...answer, transaction: { ...tx, counterparty_name: null, receipt_attachments: null }, money_location: null, posting_summary: null });
    expect(bare.map(([, v]) => v)).toEqual(["—", "—", "Bill", "Needs Review", "—", "0"]);
  });

  it.each([
    ["manual", "Recorded"], ["pos_sale", "Till"], ["detected", "Imported"], ["qbo_migration", "QuickBooks"], ["bank_feed", "Bank Feed"], [null, "—"],
  ])("source %s reads %s", (source, text) => expect(sourceText(source)).toBe(text));

  it("puts each journal line on its side with a dash on the other", () => {
    expect(journalRows([
      { id: "j1", ledger_account_name: "Stock", ledger_account_code: "5000", entry_side: "debit", currency: "UGX", amount_minor: 420_000 },
      { id: "j2", ledger_account_name: "Stanbic Bank", ledger_account_code: "", entry_side: "credit", currency: "UGX", amount_minor: 420_000 },
    ])).toEqual([
      { id: "j1", account: "Stock (5000)", debit: "420,000", credit: "—" },
      { id: "j2", account: "Stanbic Bank", debit: "—", credit: "420,000" },
    ]);
  });
});

it.each([
  ["edit", {}, "edit"],
  ["reverse", {}, "reverse"],
  ["delete", {}, "delete"],
  ["edit", { is_nullified: true }, null],
  ["delete", { is_deleted: true }, null],
  ["print", {}, null],
  [null, {}, null],
] as const)("do=%s on %j opens %s", (value, patch, what) => expect(doAction(value, { ...tx, ...patch })).toBe(what));

it("reads the id from the address", () => {
  expect(idFromPath("/light/transactions/txn%20one")).toBe("txn one");
  expect(idFromPath("/light/money")).toBe("");
});

describe("the edit dialog", () => {
  const form = formFrom(tx);

  it("is filled in major units and local time", () => {
    expect(form.amount).toBe("420000");
    expect(formFrom({ ...tx, currency: "USD", amount_minor: 1_250 }).amount).toBe("12.50");
    const at = new Date("2026-12-14T07:00:42.123Z");
    expect(form.when).toBe(localInputTime(tx.occurred_at));
    expect(form.when).toBe(`2026-12-${String(at.getDate()).padStart(2, "0")}T${String(at.getHours()).padStart(2, "0")}:00`);
  });

  it.each([
    [{ amount: "0" }, "Amount must be greater than zero."],
    [{ amount: "-5" }, "Amount must be greater than zero."],
    [{ amount: "1,50" }, "Amount must be greater than zero."],
    [{ categoryCode: "" }, "Please select a category."],
    [{ locationId: "" }, "Please select an account."],
    [{}, null],
  ])("checks %j", (patch, problem) => expect(editProblem({ ...form, ...patch })).toBe(problem));

  it("keeps the stored time unless the field was changed", () => {
    expect(sentTime(tx, form.when)).toBe("2026-12-14T07:00:42.123Z");
    expect(sentTime(tx, "")).toBe("2026-12-14T07:00:42.123Z");
    expect(sentTime(tx, "2026-12-15T10:30")).toBe(new Date(2026, 11, 15, 10, 30).toISOString());
  });

  it("switching type keeps a category the new type has, else takes its first", () => {
    const income = [{ code: "sales", name: "Sales" }, { code: "services", name: "Services" }];
    expect(switchType(form, "income", income)).toMatchObject({ type: "income", categoryCode: "sales" });
    expect(switchType({ ...form, categoryCode: "services" }, "income", income).categoryCode).toBe("services");
  });

  it("sends every field, the stored tax and class, and blanks as null", () => {
    expect(editBody(tx, { ...form, amount: "400000", who: "  ", note: " Oil " })).toEqual({
      type: "expense", amount_minor: 400_000, currency: "UGX", category_code: "stock", money_location_id: "bank", occurred_at: "2026-12-14T07:00:42.123Z",
      counterparty_name: null, note: "Oil", tax_treatment: "exempt", tax_rate_override: null, class_id: "cls-1",
    });
  });
});
