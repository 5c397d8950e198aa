import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("the workspace shows each account's latest statement and what needs looking at, for both businesses", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/reconciliation/workspace", { token })).body;
    assert.deepEqual(shop.summary, { attention_count: 1, total_locations: 3, reconciled_count: 1, not_started_count: 1 });
    const bank = shop.locations.find((l: any) => l.money_location_id === "loc-kla-bank");
    assert.equal(bank.latest_difference_minor, -2_500);
    assert.equal(bank.latest_statement_balance_minor, 2_447_500);
    assert.ok(!shop.locations.some((l: any) => l.money_location_type === "receivable"));
    assert.equal(shop.recent_records[0].money_location_label, "Stanbic Bank");

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/reconciliation/workspace", { token })).body;
    assert.equal(cafe.summary.total_locations, 3);
    assert.equal(cafe.locations.find((l: any) => l.money_location_id === "loc-nbo-bank").latest_difference_minor, 150_000);
    assert.ok(cafe.locations.every((l: any) => l.currency === "KES"));
  }));

test("a logged statement balance is written down against the books and refuses bad input", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cash = s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor;
    const made = await call(s, "POST", "/reconciliation/records", {
      token, key: "r1", body: { money_location_id: "loc-kla-cash", statement_ending_balance_minor: cash + 1_000, statement_ended_at: "2026-12-15T23:59:59", note: null },
    });
    assert.equal(made.status, 201);
    assert.equal(made.body.difference_minor, 1_000);
    const ws = (await call(s, "GET", "/reconciliation/workspace", { token })).body;
    const row = ws.locations.find((l: any) => l.money_location_id === "loc-kla-cash");
    assert.equal(row.reconciliation_count, 1);
    assert.equal(row.latest_status, "out_of_balance");

    const refusals: Array<[unknown, number, string]> = [
      [{ money_location_id: "loc-nope", statement_ending_balance_minor: 1, statement_ended_at: "2026-12-15T23:59:59", note: null }, 404, "Money location not found."],
      [{ money_location_id: "loc-kla-receivable", statement_ending_balance_minor: 1, statement_ended_at: "2026-12-15T23:59:59", note: null }, 404, "Money location not found."],
      [{ money_location_id: "loc-kla-cash", statement_ending_balance_minor: 1.5, statement_ended_at: "2026-12-15T23:59:59", note: null }, 422, "Input should be a valid integer"],
      [{ money_location_id: "loc-kla-cash", statement_ending_balance_minor: 1, statement_ended_at: "2026-12-15", note: null }, 422, "Input should be a date and time like 2026-03-31T23:59:59"],
    ];
    for (const [i, [body, status, text]] of refusals.entries()) {
      const r = await call(s, "POST", "/reconciliation/records", { token, key: `bad${i}`, body });
      assert.equal(r.status, status);
      assert.ok(JSON.stringify(r.body.detail).includes(text), JSON.stringify(r.body));
    }
  }));

test("a session lists the account's register entries, ticks them to a zero difference, and finishing marks them reconciled on the ledger and the money sheet", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const sheetOf = async () => (await call(s, "GET", "/transactions/sheet?money_location_id=loc-kla-momo&page_size=200", { token })).body.items as any[];
    const ledger = async () => (await call(s, "GET", "/transactions?limit=500", { token })).body as any[];
    // the entries up to the last matching statement were ticked then
    const before = await sheetOf();
    const open = before.filter((t) => !t.is_reconciled);
    assert.ok(before.some((t) => t.is_reconciled) && open.length >= 6);
    const defaults = (await call(s, "GET", "/reconciliation/sessions/defaults?money_location_id=loc-kla-momo", { token })).body;
    assert.deepEqual(defaults, { currency: "UGX", beginning_balance_minor: 153_000, beginning_balance_source: "previous_statement", in_progress_session_id: null });
    const net = open.reduce((n, t) => n + (t.type === "income" ? t.amount_minor : -t.amount_minor), 0);
    const started = await call(s, "POST", "/reconciliation/sessions", {
      token, key: "s1",
      body: { money_location_id: "loc-kla-momo", statement_date: "2026-12-15T23:59:59", beginning_balance_minor: 153_000, ending_balance_minor: 153_000 + net, service_charge_minor: 0, interest_earned_minor: 0 },
    });
    assert.equal(started.status, 201);
    const session = started.body;
    assert.equal(session.difference_minor, net);
    // every unreconciled entry of the account, money out included
    assert.deepEqual(session.transactions.map((t: any) => t.id).sort(), open.map((t) => t.id).sort());

    const again = await call(s, "POST", "/reconciliation/sessions", {
      token, key: "s2",
      body: { money_location_id: "loc-kla-momo", statement_date: "2026-12-15T23:59:59", beginning_balance_minor: 0, ending_balance_minor: 0, service_charge_minor: 0, interest_earned_minor: 0 },
    });
    assert.equal(again.status, 409);
    assert.equal(again.body.detail, "A reconcile session for this account is already in progress.");
    assert.equal((await call(s, "GET", "/reconciliation/sessions/defaults?money_location_id=loc-kla-momo", { token })).body.in_progress_session_id, session.id);

    const early = await call(s, "POST", `/reconciliation/sessions/${session.id}/complete`, { token, key: "c0" });
    assert.equal(early.status, 409);
    assert.equal(early.body.detail, "The difference must be 0 to finish.");

    let answer: any = null;
    for (const [i, t] of session.transactions.entries()) {
      answer = (await call(s, "PATCH", `/reconciliation/sessions/${session.id}/check`, { token, key: `t${i}`, body: { transaction_id: t.id, checked: true } })).body;
    }
    assert.equal(answer.difference_minor, 0);
    assert.equal(answer.checked_count, open.length);
    const left = session.transactions[0].id;
    const unticked = (await call(s, "PATCH", `/reconciliation/sessions/${session.id}/check`, { token, key: "u1", body: { transaction_id: left, checked: false } })).body;
    assert.equal(unticked.checked_count, open.length - 1);
    assert.notEqual(unticked.difference_minor, 0);
    const moved = (await call(s, "PATCH", `/reconciliation/sessions/${session.id}/figures`, { token, key: "f1", body: { ending_balance_minor: unticked.cleared_balance_minor } })).body;
    assert.equal(moved.difference_minor, 0);
    const unknown = await call(s, "PATCH", `/reconciliation/sessions/${session.id}/check`, { token, key: "x1", body: { transaction_id: "txn-none", checked: true } });
    assert.equal(unknown.status, 404);

    // nothing is marked until the session is finished
    const openIds = new Set(open.map((t) => t.id));
    assert.ok((await ledger()).filter((t) => openIds.has(t.id)).every((t) => !t.is_reconciled));
    const done = await call(s, "POST", `/reconciliation/sessions/${session.id}/complete`, { token, key: "c1" });
    assert.equal(done.status, 200);
    assert.equal(done.body.status, "completed");
    assert.equal(done.body.difference_minor, 0);
    // the ticked entries carry the mark on both pages; the unticked one does not
    const ticked = new Set(open.map((t) => t.id).filter((id) => id !== left));
    const marks = (list: any[]) => Object.fromEntries(list.filter((t) => ticked.has(t.id) || t.id === left).map((t) => [t.id, t.is_reconciled]));
    const want = Object.fromEntries(open.map((t) => [t.id, t.id !== left]));
    assert.deepEqual(marks(await sheetOf()), want);
    assert.deepEqual(marks(await ledger()), want);

    const next = (await call(s, "GET", "/reconciliation/sessions/defaults?money_location_id=loc-kla-momo", { token })).body;
    assert.equal(next.beginning_balance_minor, moved.ending_balance_minor);
    const fresh = await call(s, "POST", "/reconciliation/sessions", {
      token, key: "s3",
      body: { money_location_id: "loc-kla-momo", statement_date: "2026-12-16T23:59:59", beginning_balance_minor: 0, ending_balance_minor: 0, service_charge_minor: 0, interest_earned_minor: 0 },
    });
    // the ticked transactions are reconciled for good; the unticked one is still open
    assert.deepEqual(fresh.body.transactions.map((t: any) => t.id), [left]);
    const cancelled = await call(s, "POST", `/reconciliation/sessions/${fresh.body.id}/cancel`, { token, key: "k1" });
    assert.equal(cancelled.body.status, "cancelled");
    const closed = await call(s, "PATCH", `/reconciliation/sessions/${fresh.body.id}/figures`, { token, key: "f2", body: { ending_balance_minor: 5 } });
    assert.equal(closed.status, 409);
    const past = (await call(s, "GET", "/reconciliation/sessions", { token })).body;
    assert.deepEqual(past.slice(0, 2).map((p: any) => p.status).sort(), ["cancelled", "completed"]);

    const ws = (await call(s, "GET", "/reconciliation/workspace", { token })).body;
    assert.equal(ws.locations.find((l: any) => l.money_location_id === "loc-kla-momo").latest_status, "reconciled");
  }));

test("a session's charges and interest move the cleared balance", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const r = (await call(s, "POST", "/reconciliation/sessions", {
      token, key: "s1",
      body: { money_location_id: "loc-kla-cash", statement_date: "2026-12-15T23:59:59", beginning_balance_minor: 10_000, ending_balance_minor: 10_000, service_charge_minor: 1_500, interest_earned_minor: 500 },
    })).body;
    assert.equal(r.cleared_balance_minor, 9_000);
    assert.equal(r.difference_minor, 1_000);
    const bad = await call(s, "POST", "/reconciliation/sessions", {
      token, key: "s2",
      body: { money_location_id: "loc-kla-bank", statement_date: "2026-12-15T23:59:59", beginning_balance_minor: 0, ending_balance_minor: 0, service_charge_minor: -1, interest_earned_minor: 0 },
    });
    assert.equal(bad.status, 422);
    assert.equal((await call(s, "GET", "/reconciliation/sessions/rcs-none", { token })).status, 404);
  }));
