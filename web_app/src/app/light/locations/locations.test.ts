import { describe, expect, it } from "vitest";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import {
  baseLine, categoryBody, categoryCode, createBody, emptyCreateForm, figures, fixedKindText, kindLine, mayRemove, outcomeText,
  preselectedTarget, removeBody, removeButton, saveBody, tickText, type MoneyRail, type RemovalPlan,
} from "./locations-logic";

const rail = (over: Partial<MoneyRail>): MoneyRail => ({
  id: "l1", label: "Cash drawer", type: "cash", provider_name: null, currency: "UGX", balance_minor: 50_000, balance_in_base_minor: 50_000, is_active: true,
  health: { status_label: "Active", transaction_count: 3, total_in_minor: 0, total_out_minor: 0, last_activity_at: "2026-12-16T09:00:00Z", days_since_activity: 1, top_category_code: "sales" },
  ...over,
});

const plan = (over: Partial<RemovalPlan>): RemovalPlan => ({
  needs_transfer: true, balance_minor: 2_500, location: { currency: "UGX" }, outcome: "archive", history_count: 4, history: { pos_sale: 3, transfer: 1 },
  blockers: [], can_proceed: true,
  targets: [{ id: "t1", label: "Dollar account", currency: "USD", same_currency: false }, { id: "t2", label: "Bank", currency: "UGX", same_currency: true }],
  ...over,
});

describe("figures and cells", () => {
  it("adds base amounts, or the own amount when none, and counts dormant and inactive", () => {
    const list = [rail({}), rail({ id: "l2", currency: "USD", balance_minor: 1_000, balance_in_base_minor: null, is_active: false, health: { ...rail({}).health, status_label: "Dormant" } })];
    expect(figures(list, "UGX")).toEqual([
      { label: "Live balance", value: formatMoneyMinor(51_000, "UGX"), note: "All accounts, in UGX" },
      { label: "Accounts", value: "2", note: null },
      { label: "Dormant", value: "1", note: "No activity for a while" },
      { label: "Inactive", value: "1", note: "Switched off" },
    ]);
    expect(figures([rail({})], "UGX").map((f) => f.note)).toEqual([null, null, "All in use", "None"]);
  });
  it("writes the kind with provider and currency, and the base amount for another currency", () => {
    expect(kindLine(rail({ type: "mobile_money", provider_name: "MTN" }))).toBe("Mobile wallet · MTN · UGX");
    expect(baseLine(rail({ currency: "USD", balance_in_base_minor: 370_000 }), "UGX", true)).toBe(`≈ ${formatMoneyMinor(370_000, "UGX")} (est.)`);
    expect(baseLine(rail({ currency: "USD", balance_in_base_minor: 370_000 }), "UGX", false)).toBe(`≈ ${formatMoneyMinor(370_000, "UGX")}`);
    expect(baseLine(rail({}), "UGX", true)).toBeNull();
  });
});

describe("create and edit bodies", () => {
  it("creates in USD with a zero balance when the currency is empty and no start is set", () => {
    expect(createBody({ ...emptyCreateForm(), label: " Till 2 ", start: "500" })).toEqual({ label: "Till 2", type: "cash", provider_name: null, currency: "USD", starting_balance_minor: 0 });
    expect(createBody({ ...emptyCreateForm(), label: "Float", currency: "kes", withStart: true, start: "1250.5" })).toMatchObject({ currency: "KES", starting_balance_minor: 125_050 });
    expect(createBody({ ...emptyCreateForm(), label: "Float", currency: "UGX", withStart: true, start: "" })).toMatchObject({ starting_balance_minor: 0 });
    expect(createBody(emptyCreateForm())).toBeNull();
    expect(createBody({ ...emptyCreateForm(), label: "Float", currency: "KES", withStart: true, start: "2,500.50" })).toMatchObject({ starting_balance_minor: 250_050 });
    expect(createBody({ ...emptyCreateForm(), label: "Float", currency: "KES", withStart: true, start: "2,50" })).toBeNull();
  });
  it("keeps the old label when emptied and sends the kind only when it may change and did", () => {
    expect(saveBody(rail({}), " ", "", "bank")).toEqual({ label: "Cash drawer", provider_name: null });
    expect(saveBody(rail({ health: { ...rail({}).health, transaction_count: 0 } }), "Till", "Stanbic", "bank")).toEqual({ label: "Till", provider_name: "Stanbic", type: "bank" });
  });
  it("says the kind is fixed in the singular and plural", () => {
    expect(fixedKindText("Cash box", 1)).toMatch(/^Cash box — fixed now that 1 transaction has been posted here\./);
    expect(fixedKindText("Cash box", 4)).toMatch(/^Cash box — fixed now that 4 transactions have been posted here\./);
  });
});

describe("the removal dialog", () => {
  it("pre-selects the first target in the same currency, else the first", () => {
    expect(preselectedTarget(plan({}))).toBe("t2");
    expect(preselectedTarget(plan({ targets: [plan({}).targets[0]!] }))).toBe("t1");
    expect(preselectedTarget(plan({ targets: [] }))).toBeNull();
  });
  it.each([
    [{ needs_transfer: true, outcome: "archive" }, "Move the money and archive", "I understand 2,500 UGX will be moved, and this location will be archived."],
    [{ needs_transfer: true, outcome: "delete" }, "Move the money and remove", "I understand 2,500 UGX will be moved, and this location will be archived."],
    [{ needs_transfer: false, outcome: "delete", history_count: 0 }, "Delete permanently", "I understand this location will be deleted permanently."],
    [{ needs_transfer: false, outcome: "archive" }, "Archive this location", "I understand this location will be archived."],
  ])("%j: %s", (over, label, tick) => {
    const p = plan(over);
    expect(removeButton(p)).toBe(label);
    expect(tickText(p, "2,500 UGX")).toBe(tick);
  });
  it("words the archive with and without history", () => {
    expect(outcomeText(plan({}))).toMatch(/^Archived, not deleted\. 4 records in your books still refer to it, and/);
    expect(outcomeText(plan({ history_count: 1 }))).toMatch(/^Archived, not deleted\. 1 record in your books still refers to it, and/);
    expect(outcomeText(plan({ history_count: 0 }))).toMatch(/^Archived, not deleted\. Moving the balance records a transfer against it, and/);
    expect(outcomeText(plan({ needs_transfer: false, outcome: "delete", history_count: 0 }))).toMatch(/^Deleted for good\./);
  });
  it("needs the plan's leave, the tick and, with money to move, a target", () => {
    expect(mayRemove(plan({}), true, "t2")).toBe(true);
    expect(mayRemove(plan({}), false, "t2")).toBe(false);
    expect(mayRemove(plan({ targets: [] }), true, null)).toBe(false);
    expect(mayRemove(plan({ can_proceed: false }), true, "t2")).toBe(false);
    expect(mayRemove(plan({ needs_transfer: false }), true, null)).toBe(true);
    expect(removeBody(plan({}), "t2")).toEqual({ transfer_to_location_id: "t2" });
    expect(removeBody(plan({ needs_transfer: false }), "t2")).toEqual({});
  });
});

describe("categories", () => {
  it.each([
    ["Rent & Utilities", "rent___utilities"],
    ["Staff Costs 2", "staff_costs_2"],
    ["already_ok", "already_ok"],
  ])("code %s → %s", (typed, want) => expect(categoryCode(typed)).toBe(want));
  it("leaves an empty code out and refuses a blank name", () => {
    expect(categoryBody("Rent", "expense", "")).toEqual({ name: "Rent", direction: "expense" });
    expect(categoryBody("Rent", "expense", "My Rent")).toEqual({ name: "Rent", direction: "expense", code: "my_rent" });
    expect(categoryBody(" ", "income", "")).toBeNull();
  });
});
