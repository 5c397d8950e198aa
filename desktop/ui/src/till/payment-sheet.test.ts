import { describe, expect, it } from "vitest";
import {
  accountChoice,
  accountTexts,
  addPart,
  cashAllowsCharge,
  cashDue,
  cashGiven,
  changeToGiveText,
  checkSplit,
  fillRest,
  noteSuggestions,
  removePart,
  roundingText,
  singleCashChoice,
  singleDue,
  splitAllowsCharge,
  splitCashPartAmount,
  splitChoice,
  splitStatusTexts,
  startSplit,
  type SplitPart,
} from "./payment-sheet";
import { account, formats } from "./test-fixtures";

const { formatAmount, parseAmount } = formats;

describe("cashDue", () => {
  it.each([
    [12340, 50, 12350],
    [12340, 0, 12340],
    [12340, 1, 12340],
    [1230, 50, 1250],
    [1220, 50, 1200],
    [1225, 50, 1250],
    [-1230, 50, -1250],
    [12340, 100, 12300],
  ])("%i with step %i is %i", (total, step, due) => {
    expect(cashDue(total, step)).toBe(due);
  });

  it("rounds only cash accounts", () => {
    expect([singleDue(account("c", "cash"), 12340, 50), singleDue(account("m", "mobile_money"), 12340, 50)]).toEqual([12350, 12340]);
  });

  it("shows the rounding with its sign", () => {
    expect(roundingText(12340, 12350, "UGX", formatAmount)).toBe("(+10)");
    expect(roundingText(1220, 1200, "UGX", formatAmount)).toBe("(−20)");
    expect(roundingText(1200, 1200, "UGX", formatAmount)).toBeNull();
  });
});

describe("noteSuggestions", () => {
  it.each([
    ["12,350 UGX", 12350, 0, [13000, 15000, 20000]],
    ["7.40 USD", 740, 2, [1000, 2000, 5000]],
    ["60,000 UGX", 60000, 0, [100000]],
    // Not "none": 150,000 is seven and a half 20,000 notes, the rule rounds up
    // to eight, and a customer paying in 20,000s does hand over 160,000.
    ["150,000 UGX", 150000, 0, [160000]],
    ["200,000 UGX is covered by every note", 200000, 0, []],
    ["an exact note is not above the due", 5000, 0, [10000, 20000, 50000]],
    ["duplicates once", 2, 2, [500, 1000, 2000]],
  ])("%s", (_, due, decimals, notes) => {
    expect(noteSuggestions(due, decimals)).toEqual(notes);
  });
});

describe("cash handed over", () => {
  it.each([
    ["", { kind: "empty" }, "—", true],
    ["12,000", { kind: "short", amount: 350 }, "Short 350", false],
    ["12350", { kind: "change", amount: 0 }, "0", true],
    ["20,000", { kind: "change", amount: 7650 }, "7,650", true],
    ["12k", { kind: "unreadable" }, "—", false],
  ])("%s", (text, state, shown, allowed) => {
    const s = cashGiven(text, 12350, "UGX", parseAmount);
    expect(s).toEqual(state);
    expect(changeToGiveText(s, "UGX", formatAmount)).toBe(shown);
    expect(cashAllowsCharge(s)).toBe(allowed);
  });

  it("tenders the cash given, or nothing when the field is empty", () => {
    const cash = account("cash", "cash");
    expect(singleCashChoice(cash, "20,000", "UGX", parseAmount)).toEqual({
      location: "cash",
      tendered: 20000,
      payments: null,
      onAccount: false,
      paymentRef: null,
    });
    expect(singleCashChoice(cash, " ", "UGX", parseAmount).tendered).toBeNull();
  });
});

const cash = account("cash", "cash", "Cash");
const momo = account("momo", "mobile_money", "MTN MoMo");
const bank = account("bank", "bank", "Bank");
const accounts = [momo, cash, bank];

function parts(...p: [string, string][]): SplitPart[] {
  return p.map(([accountId, text]) => ({ accountId, text }));
}

describe("split checks", () => {
  it("6,000 cash and 4,000 mobile money of 10,000 with 7,000 given", () => {
    const ps = parts(["cash", "6,000"], ["momo", "4000"]);
    const check = checkSplit(ps, 10000, accounts, "UGX", parseAmount);
    expect(check).toMatchObject({ remaining: 0, repeats: false, ok: true, cashIndex: 0 });
    expect(splitStatusTexts(check, "UGX", formatAmount)).toEqual(["The parts add up."]);
    const given = cashGiven("7,000", splitCashPartAmount(check), "UGX", parseAmount);
    expect(given).toEqual({ kind: "change", amount: 1000 });
    expect(splitAllowsCharge(check, given)).toBe(true);
    expect(splitChoice(ps, check, "7,000", "UGX", parseAmount)).toEqual({
      location: "cash",
      tendered: 7000,
      payments: [
        { money_location_id: "cash", amount_minor: 6000 },
        { money_location_id: "momo", amount_minor: 4000 },
      ],
      onAccount: false,
      paymentRef: null,
    });
  });

  it.each([
    ["same account twice", parts(["cash", "6000"], ["cash", "4000"]), ["The parts add up.", "Each part goes to a different account."]],
    ["still to place", parts(["cash", "6000"], ["momo", ""]), ["UGX 4,000 still to place"]],
    ["too much", parts(["cash", "6000"], ["momo", "5000"]), ["UGX 1,000 too much"]],
    ["a zero part", parts(["cash", "10000"], ["momo", "0"]), ["The parts add up."]],
    ["an unreadable part counts nothing", parts(["cash", "10000"], ["momo", "abc"]), ["The parts add up."]],
  ])("%s cannot be charged", (_, ps, texts) => {
    const check = checkSplit(ps, 10000, accounts, "UGX", parseAmount);
    expect(check.ok).toBe(false);
    expect(splitStatusTexts(check, "UGX", formatAmount)).toEqual(texts);
  });

  it("short cash for the cash part blocks the charge", () => {
    const check = checkSplit(parts(["momo", "4000"], ["cash", "6000"]), 10000, accounts, "UGX", parseAmount);
    const given = cashGiven("5,000", splitCashPartAmount(check), "UGX", parseAmount);
    expect(given).toEqual({ kind: "short", amount: 1000 });
    expect(splitAllowsCharge(check, given)).toBe(false);
  });

  it("without a cash part goes to the first part's account and tenders nothing", () => {
    const ps = parts(["bank", "4000"], ["momo", "6000"]);
    const check = checkSplit(ps, 10000, accounts, "UGX", parseAmount);
    expect(splitChoice(ps, check, "9,000", "UGX", parseAmount)).toMatchObject({ location: "bank", tendered: null });
  });
});

describe("split parts", () => {
  it("starts on the first two accounts and adds the first unused one", () => {
    const start = startSplit(accounts);
    expect(start.map((p) => p.accountId)).toEqual(["momo", "cash"]);
    const three = addPart(start, accounts);
    expect(three.map((p) => p.accountId)).toEqual(["momo", "cash", "bank"]);
    expect(addPart(three, accounts).map((p) => p.accountId)).toEqual(["momo", "cash", "bank", "momo"]);
  });

  it("keeps between 2 and 6 parts", () => {
    let ps = startSplit(accounts);
    for (let i = 0; i < 6; i++) ps = addPart(ps, accounts);
    expect(ps).toHaveLength(6);
    expect(removePart(startSplit(accounts), 0)).toHaveLength(2);
    expect(removePart(ps, 1)).toHaveLength(5);
  });

  it.each([
    ["the first blank part", parts(["cash", "6000"], ["momo", ""]), 1, "4000"],
    ["an unreadable part", parts(["cash", "x"], ["momo", "3000"]), 0, "7000"],
    ["else the last part grows", parts(["cash", "6000"], ["momo", "1000"]), 1, "4000"],
  ])("fill the rest: %s", (_, ps, index, text) => {
    const check = checkSplit(ps, 10000, accounts, "UGX", parseAmount);
    expect(fillRest(ps, check, 0)[index]!.text).toBe(text);
  });

  it("fills two-decimal currencies with a readable amount", () => {
    const ps = parts(["cash", "40.00"], ["momo", ""]);
    const check = checkSplit(ps, 10000, accounts, "USD", parseAmount);
    const filled = fillRest(ps, check, 2);
    expect(filled[1]!.text).toBe("60.00");
    expect(checkSplit(filled, 10000, accounts, "USD", parseAmount).ok).toBe(true);
  });
});

describe("on account", () => {
  it("says what the customer owes and whose name the button carries", () => {
    expect(accountTexts({ name: "Aisha Nakato", owes: 5000 }, 12340, "UGX", formatAmount)).toEqual({
      lead: "Aisha Nakato takes this now and pays later.",
      owes: "Already owes UGX 5,000. ",
      after: "After this sale: UGX 17,340.",
      button: "Put UGX 12,340 on Aisha",
    });
    expect(accountTexts(null, 100, "UGX", formatAmount).button).toBe("Put UGX 100 on account");
  });

  it("books into the first cash account, else the first", () => {
    expect(accountChoice(accounts)).toEqual({ location: "cash", tendered: null, payments: null, onAccount: true, paymentRef: null });
    expect(accountChoice([momo, bank])!.location).toBe("momo");
    expect(accountChoice([])).toBeNull();
  });
});
