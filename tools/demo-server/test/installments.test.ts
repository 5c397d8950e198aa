import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";
import { SHOP_ID } from "../src/index.js";

test("installments: seeded for both businesses, with statuses and reversed payments left out of the figures", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/installments", { token })).body as any[];
    assert.deepEqual(shop.map((a) => a.status).sort(), ["active", "active", "closed", "completed", "overdue"]);
    const grace = shop.find((a) => a.counterparty_name.startsWith("Mama Grace"));
    assert.equal(grace.paid_minor, 100_000);
    assert.equal(grace.payment_count, 1);
    assert.equal(grace.remaining_minor, 200_000);
    assert.equal(grace.payments.length, 2);
    assert.ok(grace.payments.some((p: any) => p.is_nullified));
    const one = (await call(s, "GET", `/installments/${grace.id}`, { token })).body;
    assert.equal(one.id, grace.id);
    assert.equal((await call(s, "GET", "/installments/nope", { token })).status, 404);

    await call(s, "POST", "/businesses/active", { token, key: "sw", body: { business_id: "biz-nairobi-cafe" } });
    const cafe = (await call(s, "GET", "/installments", { token })).body as any[];
    assert.equal(cafe.length, 2);
    assert.ok(cafe.every((a) => a.currency === "KES"));
    assert.ok((await call(s, "GET", "/bills/suppliers", { token })).body.some((x: any) => x.name === "Dormans Coffee"));
  }));

test("installments: create, deposit booked into the account, edit, close, reopen, e-mail", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const bad = [
      [{ direction: "sideways" }, "direction"],
      [{ counterparty_name: " " }, "counterparty_name"],
      [{ expected_total_minor: 0 }, "expected_total_minor"],
      [{ category_code: "nonsense" }, "category_code"],
      [{ class_id: "cls-kla-old" }, "class_id"],
    ] as const;
    const good = { direction: "income", counterparty_name: "Okello", category_code: "sales", expected_total_minor: 600_000, currency: "UGX", due_at: null, class_id: "cls-kla-shop", note: null };
    for (const [change, field] of bad) {
      const r = await call(s, "POST", "/installments", { token, key: `bad-${field}`, body: { ...good, ...change } });
      assert.equal(r.status, 422, field);
      assert.equal(r.body.detail[0].loc[1], field);
    }
    const made = await call(s, "POST", "/installments", { token, key: "make", body: good });
    assert.equal(made.status, 201);
    const id = made.body.id as string;

    const bank = () => s.state.locations.find((l) => l.id === "loc-kla-bank")!.balance_minor;
    const before = bank();
    const noAccount = await call(s, "POST", `/installments/${id}/payments`, { token, key: "p0", body: { amount_minor: 1, money_location_id: "loc-kla-receivable", occurred_at: null, note: null } });
    assert.equal(noAccount.status, 422);
    const paid = await call(s, "POST", `/installments/${id}/payments`, {
      token, key: "p1", body: { amount_minor: 200_000, money_location_id: "loc-kla-bank", occurred_at: "2026-12-16T09:00:00.000Z", note: "Deposit" },
    });
    assert.equal(paid.status, 201);
    assert.match(paid.body.recorded_payment_id, /^txn-/);
    assert.equal(bank(), before + 200_000);

    const edited = await call(s, "PATCH", `/installments/${id}`, {
      token, key: "e1", body: { counterparty_name: "Okello Catering", expected_total_minor: 500_000, due_at: "2027-01-10T09:00:00.000Z", clear_due_at: false, note: "Chairs" },
    });
    assert.equal(edited.body.remaining_minor, 300_000);
    assert.equal(edited.body.due_at, "2027-01-10T09:00:00.000Z");
    const cleared = await call(s, "PATCH", `/installments/${id}`, { token, key: "e2", body: { counterparty_name: "Okello Catering", expected_total_minor: 500_000, due_at: null, clear_due_at: true, note: null } });
    assert.equal(cleared.body.due_at, null);
    assert.equal(cleared.body.note, null);

    const closed = await call(s, "POST", `/installments/${id}/close`, { token, key: "c1", body: { reason: "Written off" } });
    assert.equal(closed.body.status, "closed");
    assert.equal(closed.body.closed_reason, "Written off");
    assert.equal((await call(s, "POST", `/installments/${id}/payments`, { token, key: "p2", body: { amount_minor: 1, money_location_id: "loc-kla-bank" } })).status, 409);
    assert.equal((await call(s, "POST", `/installments/${id}/close`, { token, key: "c2", body: { reason: "" } })).status, 409);
    assert.equal((await call(s, "POST", `/installments/${id}/reopen`, { token, key: "r1", body: {} })).body.status, "active");

    assert.equal((await call(s, "POST", `/installments/${id}/share/email`, { token, key: "m1", body: { to_email: "nobody" } })).status, 422);
    assert.equal((await call(s, "POST", `/installments/${id}/share/email`, { token, key: "m2", body: { to_email: "okello@example.com" } })).body.sent_to, "okello@example.com");
  }));

test("a category added from the installments form joins the business's list for its direction", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/businesses/current/categories", { token, key: "k1", body: { name: "Fridge sales", direction: "income" } });
    assert.equal(made.status, 201);
    assert.equal(made.body.code, "fridge_sales");
    const income = (await call(s, "GET", "/businesses/current/categories?transaction_type=income", { token })).body as any[];
    assert.ok(income.some((c) => c.code === "fridge_sales"));
    const expense = (await call(s, "GET", "/businesses/current/categories?transaction_type=expense", { token })).body as any[];
    assert.ok(!expense.some((c) => c.code === "fridge_sales"));
    assert.equal((await call(s, "POST", "/businesses/current/categories", { token, key: "k2", body: { name: "Fridge sales", direction: "income" } })).status, 409);
    assert.equal((await call(s, "POST", "/businesses/current/categories", { token, key: "k3", body: { name: "  ", direction: "income" } })).status, 422);
  }));

test("an installment payment's entry is split over categories on the money page; the arrangement keeps the payment", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const arrangement = s.state.installments.arrangements.find((a) => a.business_id === SHOP_ID && a.payments.some((p) => !p.is_nullified))!;
    const payment = arrangement.payments.find((p) => !p.is_nullified)!;
    const other = s.state.categories.find((c) => c.business_id === SHOP_ID && c.direction === arrangement.direction && c.code !== arrangement.category_code && c.is_active)!;
    const paidBefore = (await call(s, "GET", `/installments/${arrangement.id}`, { token })).body.paid_minor;
    const lines = [{ category_code: arrangement.category_code, amount_minor: payment.amount_minor - 1_000 }, { category_code: other.code, amount_minor: 1_000 }];
    const split = await call(s, "POST", `/transactions/${payment.id}/split`, { token, key: "s1", body: { lines } });
    assert.equal(split.status, 200);
    assert.deepEqual(split.body.parts.map((p: any) => [p.category_code, p.amount_minor, p.split_parent_transaction_id]), lines.map((l) => [l.category_code, l.amount_minor, payment.id]));
    const sheet = (await call(s, "GET", "/transactions/sheet?page_size=200", { token })).body.items as any[];
    assert.ok(!sheet.some((t) => t.id === payment.id));
    assert.equal(sheet.filter((t) => t.split_parent_transaction_id === payment.id).length, 2);
    const again = await call(s, "POST", `/transactions/${payment.id}/split`, { token, key: "s2", body: { lines } });
    assert.deepEqual([again.status, again.body.detail], [409, "This entry is already split."]);
    assert.equal((await call(s, "GET", `/installments/${arrangement.id}`, { token })).body.paid_minor, paidBefore);
  }));
