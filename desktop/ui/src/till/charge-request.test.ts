import { describe, expect, it } from "vitest";
import { ChargeRunner, chargeArgs, chargeRequest, confirmLabel } from "./charge-request";
import { accountChoice, singleCashChoice, singleOtherChoice, splitChoice, checkSplit } from "./payment-sheet";
import type { ChargeRequest, LocalSale } from "./records";
import { account, formats, product, sale } from "./test-fixtures";
import { EMPTY_TICKET, type Ticket } from "./ticket";

const lines = [{ product_id: "soap", qty: 2, unit_price_minor: null, note: null }];
const cash = account("cash", "cash");
const momo = account("momo", "mobile_money");

describe("chargeRequest", () => {
  it.each([
    [
      "walk-in cash with tender",
      singleCashChoice(cash, "20,000", "UGX", formats.parseAmount),
      null,
      { money_location_id: "cash", customer_id: null, customer_name: null, tendered_minor: 20000, payments: null, on_account: false, payment_ref: null },
    ],
    [
      "paid phone request for a typed name",
      singleOtherChoice(momo, "pr_123"),
      { id: null, name: "Okello", phone: "0772000000", owes: 0 },
      { money_location_id: "momo", customer_id: null, customer_name: "Okello", tendered_minor: null, payments: null, on_account: false, payment_ref: "pr_123" },
    ],
    [
      "on account for a customer on the books",
      accountChoice([momo, cash])!,
      { id: "c-9", name: "Aisha", phone: null, owes: 100 },
      { money_location_id: "cash", customer_id: "c-9", customer_name: "Aisha", tendered_minor: null, payments: null, on_account: true, payment_ref: null },
    ],
  ])("%s", (_, choice, customer, expected) => {
    expect(chargeArgs(chargeRequest(lines, choice, customer))).toEqual({ request: { lines, ...expected } });
  });

  it("carries the split's parts in order", () => {
    const parts = [
      { accountId: "momo", text: "4000" },
      { accountId: "cash", text: "6000" },
    ];
    const check = checkSplit(parts, 10000, [cash, momo], "UGX", formats.parseAmount);
    const request = chargeRequest(lines, splitChoice(parts, check, "", "UGX", formats.parseAmount), null);
    expect(request).toMatchObject({
      money_location_id: "cash",
      tendered_minor: null,
      payments: [
        { money_location_id: "momo", amount_minor: 4000 },
        { money_location_id: "cash", amount_minor: 6000 },
      ],
      on_account: false,
    });
    // Every key is present so the native reader never sees an absent flag as null.
    expect(Object.keys(request)).toEqual([
      "lines",
      "money_location_id",
      "customer_id",
      "customer_name",
      "tendered_minor",
      "payments",
      "on_account",
      "payment_ref",
    ]);
  });
});

describe("ChargeRunner", () => {
  const request = chargeRequest(lines, singleOtherChoice(momo), null);
  const soap = product({ id: "soap", name: "Soap" });
  const ticket: Ticket = { discountPct: 0, lines: [{ key: "a", product: soap, qty: 2, price: null, note: null, by: null }] };

  it("records one sale for a ticket however often it is submitted while the charge runs", async () => {
    const sent: ChargeRequest[] = [];
    let finish: (s: LocalSale) => void = () => undefined;
    const runner = new ChargeRunner((r) => {
      sent.push(r);
      return new Promise((resolve) => (finish = resolve));
    });
    const settled: string[] = [];
    const first = runner.submit(ticket, request, (o) => {
      settled.push(o.kind);
      // The guard still holds while the till takes the charged lines off.
      expect(runner.charging).toBe(ticket);
    });
    expect(runner.charging).toBe(ticket);
    // A second sheet, a repeated "paid", another Enter: each is turned away.
    expect(await runner.submit(ticket, request)).toEqual({ kind: "ignored" });
    expect(await runner.submit({ ...ticket }, request)).toEqual({ kind: "ignored" });
    finish(sale());
    expect(await first).toEqual({ kind: "charged", sale: sale(), charged: ticket });
    expect(settled).toEqual(["charged"]);
    expect(runner.charging).toBeNull();
    expect(sent).toHaveLength(1);
    expect(await runner.submit(EMPTY_TICKET, request)).toEqual({ kind: "ignored" });
  });

  it("shows the native text and allows another try after a refusal", async () => {
    let calls = 0;
    const runner = new ChargeRunner(async () => {
      calls++;
      if (calls === 1) throw "The customer handed over less than the total.";
      return sale();
    });
    expect(await runner.submit(ticket, request)).toEqual({ kind: "failed", error: "The customer handed over less than the total." });
    expect(runner.charging).toBeNull();
    expect(confirmLabel("recording", "Charge UGX 2,000")).toBe("Recording…");
    expect(confirmLabel("idle", "Charge UGX 2,000")).toBe("Charge UGX 2,000");
    expect((await runner.submit(ticket, request)).kind).toBe("charged");
    expect(calls).toBe(2);
  });
});
