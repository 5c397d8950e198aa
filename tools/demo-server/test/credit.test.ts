import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-12-16T09:00:00Z");
const seed = { seed: { now: () => NOW } };

test("both businesses start with a credit book whose entries explain each balance", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/customers/credit", { token })).body as any[];
    const by = Object.fromEntries(shop.map((a) => [a.customer_name, a]));
    assert.deepEqual(
      [by["Mama Grace (boda stage)"].balance_minor, by["Ssekandi Hardware"].days_outstanding, by["Pastor John"].balance_minor, by["Nansubuga Salon"].days_outstanding],
      [45_000, 45, 0, 70],
    );
    assert.equal(by["Mama Grace (boda stage)"].days_outstanding, 12);
    assert.equal(by["Pastor John"].days_outstanding, 0);
    assert.equal(by["Ssekandi Hardware"].total_paid_minor, 30_000);
    assert.equal(by["Ssekandi Hardware"].currency, "UGX");
    assert.deepEqual([by["Ssekandi Hardware"].email, by["Mama Grace (boda stage)"].notes], ["accounts@ssekandihardware.co.ug", "Pays on Fridays."]);

    const ledger = (await call(s, "GET", "/customers/cus-kla-001/credit", { token })).body;
    assert.deepEqual(
      ledger.entries.map((e: any) => [e.entry_type, e.amount_minor, e.running_balance_minor, e.balance_delta_minor]),
      [["payment", 15_000, 45_000, -15_000], ["credit", 60_000, 60_000, 60_000]],
    );

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/customers/credit", { token })).body as any[];
    const kilimani = cafe.find((a) => a.customer_name === "Kilimani Co-working");
    assert.deepEqual([kilimani.currency, kilimani.balance_minor, kilimani.total_adjusted_minor, kilimani.days_outstanding], ["KES", 1_280_000, 220_000, 35]);
  }, seed));

test("a payment into an account moves the balance and the account; edits and removals undo what they replace", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const momo = () => s.state.locations.find((l) => l.id === "loc-kla-momo")!.balance_minor;
    const before = momo();
    const paid = await call(s, "POST", "/customers/cus-kla-002/credit", {
      token, key: "k1",
      body: { entry_type: "payment", amount_minor: 50_000, currency: "UGX", description: "MoMo", reference: null, occurred_at: "2026-12-16T12:00:00.000Z", money_location_id: "loc-kla-momo", adjustment_direction: null },
    });
    assert.equal(paid.status, 201);
    assert.deepEqual([paid.body.balance_minor, paid.body.reference, paid.body.occurred_at], [70_000, null, "2026-12-16T12:00:00.000Z"]);
    assert.equal(momo(), before + 50_000);

    const edited = await call(s, "PATCH", `/customers/cus-kla-002/credit/${paid.body.id}`, {
      token, key: "k2", body: { entry_type: "payment", amount_minor: 20_000, description: "MoMo", reference: "MP1", occurred_at: "2026-12-16T12:00:00.000Z" },
    });
    assert.equal(edited.body.balance_minor, 100_000);
    assert.equal(momo(), before + 20_000);

    const up = await call(s, "POST", "/customers/cus-kla-003/credit", { token, key: "k3", body: { entry_type: "adjustment", amount_minor: 5_000, currency: "UGX", adjustment_direction: "increase" } });
    assert.equal(up.body.balance_minor, 5_000);
    const flip = await call(s, "PATCH", `/customers/cus-kla-003/credit/${up.body.id}`, { token, key: "k4", body: { entry_type: "adjustment", amount_minor: 5_000, description: "Correction", reference: null, occurred_at: null } });
    assert.equal(flip.body.balance_minor, -5_000);
    const kept = await call(s, "PATCH", `/customers/cus-kla-003/credit/${up.body.id}`, { token, key: "k5", body: { entry_type: "adjustment", amount_minor: 5_000, description: "[+] Correction", reference: null, occurred_at: null } });
    assert.equal(kept.body.balance_minor, 5_000);

    assert.equal((await call(s, "DELETE", `/customers/cus-kla-002/credit/${paid.body.id}`, { token, key: "k6" })).status, 204);
    assert.equal(momo(), before);
    assert.equal(s.state.customers.find((c) => c.id === "cus-kla-002")!.credit_balance_minor, 120_000);
  }, seed));

test("limits are set and cleared, and bad entries are refused with the server's reasons", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const set = await call(s, "PATCH", "/customers/cus-kla-004/credit-limit", { token, key: "l1", body: { credit_limit_minor: 10_000 } });
    assert.deepEqual([set.body.credit_limit_minor, set.body.is_over_limit], [10_000, true]);
    const cleared = await call(s, "PATCH", "/customers/cus-kla-004/credit-limit", { token, key: "l2", body: { credit_limit_minor: null } });
    assert.deepEqual([cleared.body.credit_limit_minor, cleared.body.is_over_limit], [null, false]);
    assert.equal((await call(s, "PATCH", "/customers/cus-kla-004/credit-limit", { token, key: "l3", body: { credit_limit_minor: 0 } })).status, 422);

    const post = (body: object, key: string) => call(s, "POST", "/customers/cus-kla-001/credit", { token, key, body });
    const refusals: Array<[object, number, string]> = [
      [{ entry_type: "loan", amount_minor: 100 }, 422, "entry_type"],
      [{ entry_type: "credit", amount_minor: 0 }, 422, "greater than or equal to 1"],
      [{ entry_type: "credit", amount_minor: 100, currency: "KES" }, 422, "This credit book is kept in UGX."],
      [{ entry_type: "payment", amount_minor: 100, money_location_id: "loc-kla-receivable" }, 422, "Choose one of your accounts for this payment."],
      [{ entry_type: "payment", amount_minor: 100, money_location_id: "loc-nbo-cash" }, 422, "Choose one of your accounts for this payment."],
    ];
    for (const [i, [body, status, text]] of refusals.entries()) {
      const r = await post(body, `bad-${i}`);
      assert.equal(r.status, status, JSON.stringify(body));
      assert.ok(r.text.includes(text), r.text);
    }
    assert.equal((await call(s, "GET", "/customers/cus-nbo-001/credit", { token })).status, 404);
  }, seed));
