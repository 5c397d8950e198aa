import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const balance = (s: { state: { locations: Array<{ id: string; balance_minor: number }> } }, id: string) =>
  s.state.locations.find((l) => l.id === id)!.balance_minor;

test("the sheet pages, sorts and filters the register of both businesses, with totals and counts of the whole selection", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const get = async (q: string) => (await call(s, "GET", `/transactions/sheet?${q}`, { token })).body;
    const all = await get("page=1&page_size=5&sort=occurred_at&direction=desc");
    assert.equal(all.currency, "UGX");
    assert.equal(all.items.length, 5);
    assert.ok(all.total_count > 20 && all.has_next_page && all.total_pages === Math.ceil(all.total_count / 5));
    assert.equal(all.type_counts.all, all.type_counts.income + all.type_counts.expense);
    const times = all.items.map((t: any) => t.occurred_at);
    assert.deepEqual(times, [...times].sort().reverse());
    // a voided entry and an entry replaced by its split parts are left out; the parts are in
    const everything = (await get("page_size=200")).items.map((t: any) => t.id);
    assert.ok(!everything.includes("txn-kla-void") && !everything.includes("txn-kla-split"));
    assert.ok(everything.includes("txn-kla-split-1"));
    // invoice and installment payments are in the register, read from their records
    assert.ok(everything.includes("inv-kla-0002-pay-1"));
    const paid = s.state.installments.arrangements.filter((a) => a.business_id === "biz-kampala-duka").flatMap((a) => a.payments).find((p) => !p.is_nullified);
    assert.ok(paid && everything.includes(paid.id), "an installment payment");

    const out = await get("page_size=200&transaction_type=expense");
    assert.ok(out.items.every((t: any) => t.type === "expense"));
    assert.equal(out.totals.in_minor, 0);
    assert.equal(out.totals.out_minor, out.items.reduce((n: number, t: any) => n + t.amount_minor, 0));

    const found = await get("q=ROLEX&page_size=200");
    assert.equal(found.total_count, 0);
    const rent = await get("q=kato&page_size=200");
    assert.equal(rent.total_count, 2);
    const byCategoryName = await get("q=electricity&page_size=200");
    assert.deepEqual(byCategoryName.items.map((t: any) => t.category_code), ["utilities"]);

    const now = Date.now();
    const week = await get(`page_size=200&date_from=${new Date(now - 7 * 86_400_000).toISOString()}&date_to=${new Date(now).toISOString()}`);
    assert.ok(week.total_count > 0 && week.total_count < (await get("page_size=200")).total_count);

    for (const [q, status] of [["sort=colour", 422], ["direction=up", 422], ["page_size=201", 422], ["page=0", 422], ["transaction_type=gift", 422], ["date_from=someday", 422]] as const) {
      assert.equal((await call(s, "GET", `/transactions/sheet?${q}`, { token })).status, status, q);
    }

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = await get("page_size=200");
    assert.equal(cafe.currency, "KES");
    assert.ok(cafe.items.length >= 10 && cafe.items.every((t: any) => t.currency === "KES"));
  }));

test("a shop with a dollar account: entries in two currencies, listed one currency at a time", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const sheet = (await call(s, "GET", "/transactions/sheet?page_size=200", { token })).body;
    assert.deepEqual(sheet.currencies.map((c: any) => c.currency), ["UGX", "USD"]);
    const usd = (await call(s, "GET", "/transactions/sheet?page_size=200&currency=USD", { token })).body;
    assert.equal(usd.total_count, 2);
    assert.equal(usd.items[0].base_amount_minor, Math.round((usd.items[0].amount_minor * 3700) / 100));
  }, { seed: { dollarAccount: true } }));

test("a batch of entries is kept whole or not at all and moves the balances", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cash = balance(s, "loc-kla-cash");
    const momo = balance(s, "loc-kla-momo");
    const entry = (over: Record<string, unknown>) => ({
      type: "income", amount_minor: 4_000, currency: "UGX", category_code: "sales", money_location_id: "loc-kla-cash",
      occurred_at: "2026-12-16T08:00:00.000Z", note: "Split payment", counterparty_name: "Okello", fx_rate: null, class_id: null, ...over,
    });
    const bad = await call(s, "POST", "/transactions/manual/batch", {
      token, key: "b1", body: { entries: [entry({}), entry({ category_code: "rent" })] },
    });
    assert.equal(bad.status, 422);
    assert.equal(bad.body.detail[0].msg, 'No money-in category "rent"');
    assert.equal(balance(s, "loc-kla-cash"), cash);

    const made = await call(s, "POST", "/transactions/manual/batch", {
      token, key: "b2", body: { entries: [entry({}), entry({ money_location_id: "loc-kla-momo", amount_minor: 6_000 }), entry({ type: "expense", category_code: "transport", amount_minor: 1_000 })] },
    });
    assert.equal(made.status, 201);
    assert.equal(made.body.transactions.length, 3);
    assert.equal(balance(s, "loc-kla-cash"), cash + 3_000);
    assert.equal(balance(s, "loc-kla-momo"), momo + 6_000);

    const [a] = made.body.transactions;
    const split = await call(s, "POST", `/transactions/${a}/split`, {
      token, key: "s1", body: { lines: [{ category_code: "sales", amount_minor: 1_333 }, { category_code: "services", amount_minor: 2_667 }] },
    });
    assert.equal(split.status, 200);
    assert.deepEqual(split.body.parts.map((p: any) => [p.category_code, p.amount_minor, p.split_parent_transaction_id]), [["sales", 1_333, a], ["services", 2_667, a]]);
    const wrong = await call(s, "POST", `/transactions/${made.body.transactions[1]}/split`, {
      token, key: "s2", body: { lines: [{ category_code: "sales", amount_minor: 1_000 }, { category_code: "services", amount_minor: 2_000 }] },
    });
    assert.deepEqual([wrong.status, wrong.body.detail], [422, "The lines add up to UGX 3,000, but the entry is UGX 6,000."]);
    const again = await call(s, "POST", `/transactions/${a}/split`, { token, key: "s3", body: { lines: [{ category_code: "sales", amount_minor: 2_000 }, { category_code: "sales", amount_minor: 2_000 }] } });
    assert.deepEqual([again.status, again.body.detail], [409, "This entry is already split."]);
  }));

test("edits: the whole record is sent; entries written elsewhere, transfer legs and waiting ones are refused with their reason", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const body = (over: Record<string, unknown> = {}) => ({
      type: "expense", amount_minor: 15_000, currency: "UGX", category_code: "transport", money_location_id: "loc-kla-cash",
      occurred_at: null, note: "Delivery to Kireka", counterparty_name: "Boda Musa", tax_treatment: null, tax_rate_override: null, class_id: null, ...over,
    });
    const edited = await call(s, "PATCH", "/transactions/txn-kla-002", { token, key: "e1", body: body() });
    assert.equal(edited.status, 200);
    assert.equal(edited.body.note, "Delivery to Kireka");
    assert.equal(edited.body.review_status, "corrected");
    const cash = balance(s, "loc-kla-cash");
    await call(s, "PATCH", "/transactions/txn-kla-002", { token, key: "e2", body: body({ amount_minor: 20_000 }) });
    assert.equal(balance(s, "loc-kla-cash"), cash - 5_000);

    const cases: Array<[string, number, string]> = [
      ["txn-kla-001", 409, "Written by the till — change it on the sale"],
      ["txn-kla-010", 409, "A bill payment — change it on the bill"],
      ["txn-kla-012", 409, "Depreciation — change it on the asset"],
      ["txn-kla-trf-out", 409, "A transfer leg — reverse the transfer instead"],
      ["txn-kla-011", 409, "Waiting for review — confirm it first"],
      ["inv-kla-0002-pay-1", 409, "An invoice payment — change it on the invoice"],
      ["txn-nowhere", 404, "Transaction not found."],
    ];
    for (const [id, status, detail] of cases) {
      const r = await call(s, "PATCH", `/transactions/${id}`, { token, key: `x-${id}`, body: body() });
      assert.deepEqual([r.status, r.body.detail], [status, detail], id);
    }
    const badCategory = await call(s, "PATCH", "/transactions/txn-kla-002", { token, key: "e3", body: body({ category_code: "sales" }) });
    assert.equal(badCategory.body.detail[0].msg, 'No money-out category "sales"');
  }));

test("transfers move money between two of the business's own accounts; different currencies need what arrived", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const base = { from_money_location_id: "loc-kla-cash", to_money_location_id: "loc-kla-usd", amount_minor: 370_000, currency: "UGX", occurred_at: "2026-12-16T08:00:00Z", note: null };
    const refusals: Array<[Record<string, unknown>, string]> = [
      [{ to_money_location_id: "" }, "Choose both accounts."],
      [{ to_money_location_id: "loc-kla-cash" }, "Pick two different accounts."],
      [{}, "Say how much arrived in USD — we cannot guess the rate you got."],
      [{ to_amount_minor: 0, to_currency: "USD" }, "Say how much arrived in USD — we cannot guess the rate you got."],
    ];
    for (const [over, detail] of refusals) {
      const r = await call(s, "POST", "/transactions/transfer", { token, key: `t-${refusals.findIndex((r) => r[0] === over)}`, body: { ...base, ...over } });
      assert.deepEqual([r.status, r.body.detail], [422, detail]);
    }
    const cash = balance(s, "loc-kla-cash");
    const usd = balance(s, "loc-kla-usd");
    const moved = await call(s, "POST", "/transactions/transfer", { token, key: "t-ok", body: { ...base, to_amount_minor: 10_000, to_currency: "USD" } });
    assert.equal(moved.status, 201);
    assert.equal(balance(s, "loc-kla-cash"), cash - 370_000);
    assert.equal(balance(s, "loc-kla-usd"), usd + 10_000);
    const legs = s.state.transactions.filter((t) => moved.body.transactions.includes(t.id));
    assert.deepEqual(legs.map((t) => [t.type, t.currency, t.amount_minor, t.category_code]), [["expense", "UGX", 370_000, "internal_transfer"], ["income", "USD", 10_000, "internal_transfer"]]);
    // the dollars count at the rate they were bought at: 3,700 a dollar
    assert.deepEqual(legs.map((t) => [t.fx_rate, t.base_amount_minor]), [[null, 370_000], [3_700, 370_000]]);
  }, { seed: { dollarAccount: true } }));

test("categories: listed per direction, a new one is added once", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = async (t: string) => (await call(s, "GET", `/businesses/current/categories?transaction_type=${t}`, { token })).body as any[];
    assert.ok((await list("expense")).some((c) => c.code === "operating_expense"));
    const made = await call(s, "POST", "/businesses/current/categories", { token, key: "c1", body: { name: "Market dues", direction: "expense" } });
    assert.deepEqual([made.status, made.body.code], [201, "market_dues"]);
    assert.ok((await list("expense")).some((c) => c.name === "Market dues"));
    assert.ok(!(await list("income")).some((c) => c.name === "Market dues"));
    const twice = await call(s, "POST", "/businesses/current/categories", { token, key: "c2", body: { name: "market dues", direction: "expense" } });
    assert.deepEqual([twice.status, twice.body.detail], [409, 'There is already a category called "Market dues".']);
  }));
