import assert from "node:assert/strict";
import { test } from "node:test";

import type { DemoServer } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

type Paid = Array<{ supplier: string; amount: number }>;

// What every money page says about one account and the stock expense.
async function figures(s: DemoServer, token: string, location: string) {
  const sheet = (await call(s, "GET", `/transactions/sheet?money_location_id=${location}&page_size=200`, { token })).body.items as any[];
  const movement = (await call(s, "GET", "/transactions/movement", { token })).body as any[];
  const reports = (await call(s, "GET", "/accounting/workspace?range_key=30d", { token })).body;
  return {
    billRows: sheet.filter((t) => t.source_type === "supplier_bill_payment").map((t) => [t.counterparty_name, t.type, t.amount_minor]),
    out: movement.find((m) => m.money_location_id === location)?.out_minor ?? 0,
    moneyOut: reports.cash_flow.outflow_minor as number,
    stock: (reports.profit_and_loss.expenses as any[]).find((l) => l.code === "stock")?.amount_minor ?? 0,
    balance: s.state.locations.find((l) => l.id === location)!.balance_minor,
  };
}

const WAYS: Array<[string, string, (s: DemoServer, token: string) => Promise<Paid>]> = [
  ["a bill payment", "loc-kla-cash", async (s, token) => {
    const r = await call(s, "POST", "/bills/bil-kla-002/payments", { token, key: "p1", body: { amount_minor: 5_000, money_location_id: "loc-kla-cash", withhold: false } });
    assert.equal(r.status, 201);
    return [{ supplier: r.body.bill.supplier_name, amount: 5_000 }];
  }],
  ["a payment run", "loc-kla-bank", async (s, token) => {
    const r = await call(s, "POST", "/bills/payment-run", {
      token, key: "p2", body: { money_location_id: "loc-kla-bank", items: [{ bill_id: "bil-kla-001", amount_minor: 60_000 }, { bill_id: "bil-kla-003", amount_minor: 95_000 }] },
    });
    assert.equal(r.status, 200);
    assert.equal(r.body.refused.length, 0);
    return r.body.paid.map((p: any) => ({ supplier: p.supplier_name, amount: p.amount_minor }));
  }],
];

for (const [way, location, pay] of WAYS) {
  test(`${way} is one transaction of the account paid from: the money sheet, the movement, the reports' money out and expenses see it`, () =>
    withServer(async (s) => {
      const token = await signIn(s);
      const before = await figures(s, token, location);
      const paid = await pay(s, token);
      const total = paid.reduce((n, p) => n + p.amount, 0);
      const after = await figures(s, token, location);
      assert.deepEqual(
        after.billRows.filter((r) => !before.billRows.some((b) => JSON.stringify(b) === JSON.stringify(r))).sort(),
        paid.map((p) => [p.supplier, "expense", p.amount]).sort(),
      );
      assert.equal(after.balance, before.balance - total);
      assert.equal(after.out, before.out + total);
      assert.equal(after.moneyOut, before.moneyOut + total);
      assert.equal(after.stock, before.stock + total);
    }));
}

test("with tax withheld, only what left the account is its transaction", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    s.state.bills.bills.find((b) => b.id === "bil-kla-002")!.wht_rate_pct = 6;
    const before = await figures(s, token, "loc-kla-cash");
    const r = await call(s, "POST", "/bills/bil-kla-002/payments", { token, key: "w1", body: { amount_minor: 100_000, money_location_id: "loc-kla-cash" } });
    assert.equal(r.body.payment.withholding_minor, 6_000);
    const after = await figures(s, token, "loc-kla-cash");
    assert.equal(after.balance, before.balance - 94_000);
    assert.equal(after.out, before.out + 94_000);
    const detail = (await call(s, "GET", `/transactions/${r.body.payment.id}`, { token })).body;
    assert.deepEqual([detail.transaction.amount_minor, detail.transaction.money_location_id], [94_000, "loc-kla-cash"]);
  }));
