import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

test("the home figures follow the shop's records: bank, counts, overdue invoices and a till sale", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const before = (await call(s, "GET", "/dashboard-light", { token })).body;
      assert.equal(before.currency, "UGX");
      assert.equal(before.bank.total_minor, 2_820_000);
      assert.equal(before.counts.customers, 4);
      assert.deepEqual(before.to_chase.map((c: any) => c.invoice_number), ["INV-0001"]);
      assert.equal(before.needs_you[0].key, "overdue_invoices");
      assert.equal(before.today.in_minor, 0);

      await call(s, "POST", "/pos/sales", {
        token,
        key: "k-sale",
        body: { client_ref: "k-sale", customer_id: null, customer_name: null, lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-cash", occurred_at: "2026-12-16T08:00:00.000Z" },
      });
      const after = (await call(s, "GET", "/dashboard-light", { token })).body;
      assert.ok(after.today.in_minor > 0);
      assert.equal(after.recent[0].source, "pos");

      const brief = (await call(s, "GET", "/ai/control-center", { token })).body;
      assert.match(brief.summary.headline, /late invoices/);
      const today = (await call(s, "GET", "/morning-briefing/today", { token })).body.briefing;
      assert.equal(today.opened_at, null);
      await call(s, "POST", `/morning-briefing/${today.id}/open`, { token, key: "k-open" });
      assert.notEqual((await call(s, "GET", "/morning-briefing/today", { token })).body.briefing.opened_at, null);
      assert.equal((await call(s, "GET", "/morning-briefing/history?limit=8", { token })).body.items.length, 8);
    },
    { seed: { now: () => new Date("2026-12-16T09:00:00Z") } },
  ));
