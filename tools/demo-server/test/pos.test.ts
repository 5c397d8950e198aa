import assert from "node:assert/strict";
import { test } from "node:test";

import type { DemoServer } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const sale = {
  client_ref: "dsk-1",
  customer_id: null,
  customer_name: null,
  lines: [{ product_id: "kla-016", qty: 2 }],
  money_location_id: "loc-kla-cash",
  occurred_at: "2026-12-16T08:00:00.000Z",
};

test("one idempotency key books one sale and replays its first answer; another key books another", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const stockOf = async () =>
      ((await call(s, "GET", "/products", { token })).body as any[]).find((p) => p.id === "kla-016").available_qty;
    const before = await stockOf();

    const first = await call(s, "POST", "/pos/sales", { token, key: "dsk-1", body: sale });
    const again = await call(s, "POST", "/pos/sales", { token, key: "dsk-1", body: sale });
    assert.equal(first.status, 201);
    assert.equal(again.status, 201);
    assert.equal(again.text, first.text);
    assert.equal(again.headers.get("idempotent-replayed"), "true");
    assert.equal(s.state.sales.length, 1);
    assert.equal(await stockOf(), before - 2);

    const second = await call(s, "POST", "/pos/sales", { token, key: "dsk-2", body: { ...sale, client_ref: "dsk-2" } });
    assert.notEqual(second.body.transaction_id, first.body.transaction_id);
    assert.notEqual(second.body.receipt_number, first.body.receipt_number);
    assert.equal(s.state.sales.length, 2);

    // The key belongs to its first request; a refusal is kept and replayed like a success.
    const reused = await call(s, "POST", "/pos/shifts/open", { token, key: "dsk-1", body: {} });
    assert.equal(reused.status, 409);
    const bad = { ...sale, lines: [] };
    const refused = await call(s, "POST", "/pos/sales", { token, key: "dsk-3", body: bad });
    const refusedAgain = await call(s, "POST", "/pos/sales", { token, key: "dsk-3", body: bad });
    assert.deepEqual([refused.status, refusedAgain.text], [422, refused.text]);
  }));

test("sale answers: receipt number, fiscal data, cash rounding and the refusals of a bad sale", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    // 1234 g of loose sugar at 4,800 a kilo is 5,923; the cash drawer rounds to 50.
    const weighed = await call(s, "POST", "/pos/sales", {
      token,
      body: { lines: [{ product_id: "kla-001", qty: 1234 }], money_location_id: "loc-kla-cash" },
    });
    assert.equal(weighed.status, 201);
    assert.deepEqual([weighed.body.total_minor, weighed.body.rounding_minor], [5923, -23]);
    assert.match(weighed.body.receipt_number, /^KLA-\d{6}$/);
    assert.equal(typeof weighed.body.fiscal.fiscal_number, "string");

    const momo = await call(s, "POST", "/pos/sales", {
      token,
      body: { lines: [{ product_id: "kla-001", qty: 1234 }], money_location_id: "loc-kla-momo" },
    });
    assert.equal(momo.body.rounding_minor, 0);

    const onAccount = await call(s, "POST", "/pos/sales", {
      token,
      body: { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-cash", on_account: true, customer_id: "cus-kla-003" },
    });
    assert.equal(onAccount.status, 201);
    assert.equal(s.state.customers.find((c) => c.id === "cus-kla-003")!.credit_balance_minor, 2000);

    const refusals: Array<[string, object, string]> = [
      ["no lines", { lines: [], money_location_id: "loc-kla-cash" }, "A sale needs at least one line"],
      ["unknown product", { lines: [{ product_id: "nope", qty: 1 }], money_location_id: "loc-kla-cash" }, "Unknown product nope"],
      ["zero quantity", { lines: [{ product_id: "kla-016", qty: 0 }], money_location_id: "loc-kla-cash" }, "Quantity must be a whole number of at least 1"],
      ["receivable as tender", { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-receivable" }, "Customers owe can't take a payment"],
      [
        "split short",
        {
          lines: [{ product_id: "kla-016", qty: 1 }],
          money_location_id: "loc-kla-cash",
          payments: [
            { amount_minor: 1000, money_location_id: "loc-kla-cash" },
            { amount_minor: 999, money_location_id: "loc-kla-momo" },
          ],
        },
        "The payments add up to UGX 1,999, but the sale is UGX 2,000",
      ],
    ];
    for (const [name, body, msg] of refusals) {
      const r = await call(s, "POST", "/pos/sales", { token, body });
      assert.equal(r.status, 422, name);
      assert.equal(r.body.detail[0].msg, msg, name);
      assert.ok(Array.isArray(r.body.detail[0].loc), name);
    }
  }));

test("a return restocks and refunds once; a second return and an unknown sale are refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cash = () => s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor;
    const before = cash();
    const sold = await call(s, "POST", "/pos/sales", {
      token,
      body: { lines: [{ product_id: "kla-008", qty: 2 }], money_location_id: "loc-kla-cash" },
    });
    assert.equal(s.state.products.find((p) => p.id === "kla-008")!.stock_qty, 0);
    const path = `/pos/sales/${sold.body.transaction_id}/return`;
    const back = await call(s, "POST", path, { token, body: { reason: "Expired" } });
    assert.deepEqual([back.status, back.body.return_reason, back.body.refund_minor], [200, "Expired", 18000]);
    assert.equal(s.state.products.find((p) => p.id === "kla-008")!.stock_qty, 2);
    assert.equal(cash(), before);
    assert.deepEqual(
      [(await call(s, "POST", path, { token, body: { reason: "Again" } })).body.detail],
      ["This sale was already returned."],
    );
    assert.equal((await call(s, "POST", "/pos/sales/txn-nope/return", { token, body: { reason: "x" } })).status, 404);
  }));

test("shift: sales and drawer movements move the expected cash; close, report and open again", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ws = async () => (await call(s, "GET", "/pos/workspace", { token })).body;
    const shift = (await ws()).active_shift;
    assert.equal(shift.running_expected_cash_minor, 50_000);

    await call(s, "POST", "/pos/sales", { token, body: { lines: [{ product_id: "kla-016", qty: 3 }], money_location_id: "loc-kla-cash" } });
    await call(s, "POST", "/pos/sales", { token, body: { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-momo" } });
    const payout = await call(s, "POST", `/pos/shifts/${shift.id}/cash-movements`, {
      token,
      body: { kind: "payout", amount_minor: 1500, reason: "Boda" },
    });
    assert.equal(payout.status, 201);
    const open = (await ws()).active_shift;
    assert.deepEqual(
      [open.running_expected_cash_minor, open.sales_count, open.payouts_total_minor, open.cash_movements[0].reason],
      [50_000 + 6000 - 1500, 2, 1500, "Boda"],
    );

    const x = (await call(s, "GET", `/pos/shifts/${shift.id}/report`, { token })).body;
    assert.equal(x.kind, "X");
    assert.equal(Object.keys(x).length, 21);

    const closed = await call(s, "POST", `/pos/shifts/${shift.id}/close`, {
      token,
      body: { counted_cash_minor: 55_000, variance_reason: null },
    });
    assert.deepEqual([closed.body.variance_minor, closed.body.variance_reason], [500, "unknown"]);
    const z = (await call(s, "GET", `/pos/shifts/${shift.id}/report`, { token })).body;
    assert.deepEqual([z.kind, z.expected_cash_minor, z.counted_cash_minor], ["Z", 54_500, 55_000]);
    assert.deepEqual(
      z.by_tender.map((t: { label: string; count: number }) => [t.label, t.count]),
      [["Cash drawer", 1], ["MTN Mobile Money", 1]],
    );
    const after = await ws();
    assert.equal(after.active_shift, null);
    assert.equal(after.recent_closed_shifts[0].variance_minor, 500);

    const late = await call(s, "POST", `/pos/shifts/${shift.id}/cash-movements`, { token, body: { kind: "drop", amount_minor: 1 } });
    assert.deepEqual([late.status, late.body.detail], [409, "This shift is closed."]);
    const reopened = await call(s, "POST", "/pos/shifts/open", { token, body: { money_location_id: "loc-kla-cash", opening_float_minor: 0 } });
    assert.equal(reopened.status, 201);
    const twice = await call(s, "POST", "/pos/shifts/open", { token, body: { money_location_id: "loc-kla-cash", opening_float_minor: 0 } });
    assert.equal(twice.status, 409);
  }));

test("extra generated products join the shop's catalog with distinct barcodes; the default seed has none", async () => {
  const listed = (s: DemoServer) =>
    signIn(s).then(async (token) => (await call(s, "GET", "/products", { token })).body as Array<{ id: string; barcode: string; currency: string }>);
  const plain = await withServer(listed);
  assert.equal(plain.filter((p) => p.id.startsWith("kla-gen-")).length, 0);
  const big = await withServer(listed, { seed: { extraProducts: 500 } });
  const gen = big.filter((p) => p.id.startsWith("kla-gen-"));
  assert.equal(gen.length, 500);
  assert.equal(new Set(big.map((p) => p.barcode)).size, big.length, "every barcode is its own");
  assert.ok(gen.every((p) => p.currency === "UGX"));
});
