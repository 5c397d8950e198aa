import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const balanceOf = (s: { state: { locations: Array<{ id: string; balance_minor: number }> } }, id: string) => s.state.locations.find((l) => l.id === id)!.balance_minor;

test("movement sums what stood in the period per account; reversed entries count for nothing", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const all = (await call(s, "GET", "/transactions/movement", { token })).body as any[];
    const cash = all.find((r) => r.money_location_id === "loc-kla-cash");
    // counter sales 185,000 + shelving 80,000 + counter sales 64,000 in; boda 15,000 out (the fuel entry is reversed)
    assert.deepEqual([cash.in_minor, cash.out_minor, cash.count], [329_000, 15_000, 4]);
    const from = new Date(Date.now() - 36 * 3600_000).toISOString();
    const recent = (await call(s, "GET", `/transactions/movement?date_from=${encodeURIComponent(from)}`, { token })).body as any[];
    assert.deepEqual(recent.find((r) => r.money_location_id === "loc-kla-cash").in_minor, 185_000);
    assert.equal(recent.find((r) => r.money_location_id === "loc-kla-bank").out_minor, 420_000);
    const bad = await call(s, "GET", "/transactions/movement?date_from=yesterday", { token });
    assert.equal(bad.status, 422);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/transactions/movement", { token })).body as any[];
    assert.deepEqual(cafe.map((r) => r.money_location_id).sort(), ["loc-nbo-bank", "loc-nbo-cash", "loc-nbo-mpesa"]);
  }));

test("an account's sheet pages by 50 with its totals, in the account's currency", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const page = (await call(s, "GET", "/transactions/sheet?money_location_id=loc-kla-cash&currency=UGX&page=1&page_size=50", { token })).body;
    assert.equal(page.total_count, 5);
    assert.deepEqual(page.totals, { in_minor: 329_000, out_minor: 15_000 });
    assert.equal(page.items[0].id, "txn-kla-0001");
    assert.equal((await call(s, "GET", "/transactions/sheet?money_location_id=loc-nope", { token })).status, 404);
    assert.equal((await call(s, "GET", "/transactions/sheet?page_size=500", { token })).status, 422);
    assert.equal((await call(s, "GET", "/transactions/sheet?transaction_type=gift", { token })).status, 422);
  }));

test("one entry shows its journal and related entries; edits move the balances; a reversed entry refuses changes", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const one = (await call(s, "GET", "/transactions/txn-kla-0003", { token })).body;
    assert.equal(one.money_location.label, "Stanbic Bank");
    assert.deepEqual(one.journal_entries.map((j: any) => [j.ledger_account_name, j.entry_side]), [["Stock purchases", "debit"], ["Stanbic Bank", "credit"]]);
    assert.deepEqual(one.related_transactions.map((r: any) => r.id), ["txn-kla-0010"]);
    assert.equal(one.posting_summary.posting_status, "posted");

    const bank = balanceOf(s, "loc-kla-bank");
    const cash = balanceOf(s, "loc-kla-cash");
    const body = { ...one.transaction, amount_minor: 400_000, money_location_id: "loc-kla-cash" };
    const saved = await call(s, "PATCH", "/transactions/txn-kla-0003", { token, key: "e1", body });
    assert.equal(saved.status, 200);
    assert.equal(balanceOf(s, "loc-kla-bank"), bank + 420_000);
    assert.equal(balanceOf(s, "loc-kla-cash"), cash - 400_000);

    for (const [patch, detail] of [
      [{ amount_minor: 0 }, "Amount must be greater than zero."],
      [{ category_code: "sales" }, "That category does not fit this kind of entry."],
      [{ money_location_id: "loc-kla-receivable" }, "Unknown account."],
    ] as const) {
      const r = await call(s, "PATCH", "/transactions/txn-kla-0003", { token, body: { ...body, ...patch } });
      assert.deepEqual([r.status, r.body.detail], [422, detail]);
    }

    const reversed = await call(s, "PATCH", "/transactions/txn-kla-0009", { token, body: { ...body } });
    assert.equal(reversed.status, 409);
    const again = await call(s, "POST", "/transactions/txn-kla-0009/nullify", { token, body: { reason: "twice over" } });
    assert.equal(again.status, 409);
  }));

test("reverse and delete need a reason and undo the entry's effect", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const momo = balanceOf(s, "loc-kla-momo");
    const short = await call(s, "POST", "/transactions/txn-kla-0002/nullify", { token, body: { reason: "x" } });
    assert.deepEqual([short.status, short.body.detail], [422, "Say why in a few words."]);
    assert.equal((await call(s, "POST", "/transactions/txn-kla-0002/nullify", { token, body: { reason: "Entered twice" } })).status, 200);
    assert.equal(balanceOf(s, "loc-kla-momo"), momo - 135_000);
    const shown = (await call(s, "GET", "/transactions/txn-kla-0002", { token })).body;
    assert.equal(shown.transaction.is_nullified, true);
    assert.equal(shown.journal_entries.length, 4);

    assert.equal((await call(s, "POST", "/transactions/txn-kla-0007/delete", { token, body: { reason: "Never happened" } })).status, 200);
    assert.equal(balanceOf(s, "loc-kla-momo"), momo - 135_000 + 96_000);
    assert.equal((await call(s, "GET", "/transactions/txn-kla-0007", { token })).status, 404);
  }));
