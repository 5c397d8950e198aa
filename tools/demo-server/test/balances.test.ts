import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const balanceOf = (s: { state: { locations: Array<{ id: string; balance_minor: number }> } }, id: string) => s.state.locations.find((l) => l.id === id)!.balance_minor;

test("movement sums the standing entries of each account in the period", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const all = (await call(s, "GET", "/transactions/movement", { token })).body as any[];
    const cash = all.find((r) => r.money_location_id === "loc-kla-cash");
    // takings 64,500 + charging 30,000 + till 98,000 + shelving 80,000 in; boda 15,000 + taxi 40,000 + banked 500,000 out;
    // two installments received (100,000 each) and one paid (600,000) through the drawer;
    // the voided boda entry counts for nothing
    assert.deepEqual([cash.in_minor, cash.out_minor, cash.count], [472_500, 1_155_000, 10]);

    const from = new Date(Date.now() - 10 * 86_400_000).toISOString();
    const recent = (await call(s, "GET", `/transactions/movement?date_from=${encodeURIComponent(from)}`, { token })).body as any[];
    assert.equal(recent.find((r) => r.money_location_id === "loc-kla-cash").out_minor, 515_000);
    const to = new Date(Date.now() - 30 * 86_400_000).toISOString();
    const old = (await call(s, "GET", `/transactions/movement?date_to=${encodeURIComponent(to)}`, { token })).body as any[];
    // the bank's two oldest entries, and installment payments from the arrangements' early months
    assert.deepEqual(old.map((r) => [r.money_location_id, r.count]), [["loc-kla-bank", 3], ["loc-kla-cash", 3], ["loc-kla-momo", 1]]);

    const bad = await call(s, "GET", "/transactions/movement?date_from=yesterday", { token });
    assert.equal(bad.status, 422);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/transactions/movement", { token })).body as any[];
    assert.deepEqual(cafe.map((r) => r.money_location_id).sort(), ["loc-nbo-bank", "loc-nbo-cash", "loc-nbo-mpesa"]);
  }));

test("one entry shows its account, what the books did and the entries related to it", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const one = (await call(s, "GET", "/transactions/txn-kla-003", { token })).body;
    assert.equal(one.money_location.label, "Stanbic Bank");
    assert.deepEqual(one.journal_entries.map((j: any) => [j.ledger_account_name, j.ledger_account_code, j.entry_side]), [
      ["Stock", "5000", "debit"],
      ["Stanbic Bank", "1020", "credit"],
    ]);
    assert.equal(one.posting_summary.posting_status, "posted");

    const leg = (await call(s, "GET", "/transactions/txn-kla-trf-out", { token })).body;
    assert.deepEqual(leg.related_transactions.map((r: any) => r.id), ["txn-kla-trf-in"]);
    const rent = (await call(s, "GET", "/transactions/txn-kla-007", { token })).body;
    assert.deepEqual(rent.related_transactions.map((r: any) => r.note), ["Shop rent"]);

    const waiting = (await call(s, "GET", "/transactions/txn-kla-011", { token })).body;
    assert.equal(waiting.alerts.length, 1);
    const voided = (await call(s, "GET", "/transactions/txn-kla-void", { token })).body;
    assert.equal(voided.posting_summary.posting_status, "reversed");
    assert.equal(voided.journal_entries.length, 4);
    assert.equal((await call(s, "GET", "/transactions/txn-none", { token })).status, 404);
  }));

test("reverse and delete need a reason, undo the entry's effect and happen once", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const momo = balanceOf(s, "loc-kla-momo");
    const cash = balanceOf(s, "loc-kla-cash");
    const short = await call(s, "POST", "/transactions/txn-kla-005/nullify", { token, body: { reason: "x" } });
    assert.deepEqual([short.status, short.body.detail], [422, "Say why in a few words."]);
    assert.equal((await call(s, "POST", "/transactions/txn-kla-005/nullify", { token, body: { reason: "Entered twice" } })).status, 200);
    // the electricity tokens (85,000 out) are back in mobile money
    assert.equal(balanceOf(s, "loc-kla-momo"), momo + 85_000);
    const again = await call(s, "POST", "/transactions/txn-kla-005/nullify", { token, body: { reason: "Entered twice" } });
    assert.deepEqual([again.status, again.body.detail], [409, "This entry has already been reversed."]);
    const shown = (await call(s, "GET", "/transactions/txn-kla-005", { token })).body.transaction;
    assert.deepEqual([shown.is_nullified, shown.nullify_reason], [true, "Entered twice"]);

    // the phone charging (30,000 into cash) leaves the books
    assert.equal((await call(s, "POST", "/transactions/txn-kla-006/delete", { token, body: { reason: "Never happened" } })).status, 200);
    assert.equal(balanceOf(s, "loc-kla-cash"), cash - 30_000);
    assert.equal((await call(s, "GET", "/transactions/txn-kla-006", { token })).status, 404);
    assert.equal((await call(s, "POST", "/transactions/txn-kla-006/nullify", { token, body: { reason: "Never happened" } })).status, 404);
    const moved = (await call(s, "GET", "/transactions/movement", { token })).body as any[];
    assert.equal(moved.find((r) => r.money_location_id === "loc-kla-cash").in_minor, 442_500);
  }));

test("the balances total each currency on its own and leave what customers owe out", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const r = (await call(s, "GET", "/businesses/balances", { token })).body;
    const want = new Map<string, number>();
    for (const l of s.state.locations.filter((x) => x.business_id === "biz-kampala-duka" && x.type !== "receivable")) want.set(l.currency, (want.get(l.currency) ?? 0) + l.balance_minor);
    assert.ok(want.size > 1);
    assert.equal(r.total_minor, undefined);
    assert.deepEqual(r.totals, [...want.entries()].map(([currency, total_minor]) => ({ currency, total_minor })));
  }, { seed: { dollarAccount: true } }));
