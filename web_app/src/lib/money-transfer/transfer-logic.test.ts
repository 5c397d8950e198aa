import { describe, expect, it } from "vitest";
import { movedText, overBalanceText, transferBody, type Account } from "./transfer-logic";

describe("transfer", () => {
  const ugx: Account = { id: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 50_000 };
  const bank: Account = { id: "bank", label: "Stanbic Bank", currency: "UGX", balance_minor: 2_450_000 };
  const usd: Account = { id: "usd", label: "Dollar account", currency: "USD", balance_minor: 85_000 };
  const t = (over: object) => ({ from: ugx, to: bank, amountText: "20000", arrivedText: "", occurredAt: "2026-12-16T08:00:00.000Z", noteText: "", ...over });

  it.each([
    [{ to: undefined }, "Choose both accounts."],
    [{ to: ugx }, "Pick two different accounts."],
    [{ amountText: "0" }, "Enter an amount greater than zero."],
    [{ occurredAt: null }, "Choose a valid date and time."],
    [{ to: usd }, "Say how much arrived in USD — we cannot guess the rate you got."],
    [{ to: usd, arrivedText: "0.00" }, "Say how much arrived in USD — we cannot guess the rate you got."],
  ])("refuses %j", (over, want) => expect(transferBody(t(over))).toEqual({ ok: false, error: want }));

  it("sends what arrived for different currencies, and says what moved", () => {
    const r = transferBody(t({ to: usd, amountText: "370,000", arrivedText: "100", noteText: " float " }));
    expect(r).toEqual({ ok: true, body: {
      from_money_location_id: "cash", to_money_location_id: "usd", amount_minor: 370_000, currency: "UGX", occurred_at: "2026-12-16T08:00:00.000Z",
      note: "float", to_amount_minor: 10_000, to_currency: "USD",
    } });
    if (r.ok) expect(movedText(r.body, ugx, usd)).toBe("Moved 370,000 UGX from Cash drawer to Dollar account.");
    expect(overBalanceText(ugx, 370_000)).toBe("That is more than Cash drawer shows (UGX 50,000).");
    expect(overBalanceText(ugx, 50_000)).toBeNull();
  });
});
