import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// The states `scripts/run` seeds so each page can show them (docs/demo-server.md lists where).
test("the scripts/run seed reaches every state: dollars, two branches' stock, the café's second branch, and each business's shares, schedules, threads and rules", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const get = async (path: string) => {
      const r = await call(s, "GET", path, { token });
      assert.equal(r.status, 200, path);
      return r.body;
    };
    const balances = await get("/businesses/balances");
    assert.deepEqual(balances.totals.map((t: any) => t.currency), ["UGX", "USD"]);
    const ledger = (await get("/transactions?limit=500")) as any[];
    assert.deepEqual(ledger.filter((t) => t.transfer_id === "trf-kla-fx01").map((t) => [t.currency, t.base_amount_minor]).sort(), [["UGX", 370_000], ["USD", 370_000]]);
    const products = (await get("/products")) as any[];
    assert.ok(products.some((p) => new Set((p.location_stocks as any[]).filter((l) => l.qty > 0).map((l) => l.branch_id)).size > 1));
    // the till takes shillings only, so the dollar account is no tender
    const sale = await call(s, "POST", "/pos/sales", { token, body: { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-usd" } });
    assert.deepEqual([sale.status, sale.body.detail[0].msg], [422, "Dollar account keeps USD, not UGX"]);

    for (const business of [SHOP_ID, CAFE_ID]) {
      await call(s, "POST", "/businesses/active", { token, body: { business_id: business } });
      assert.ok((await get("/external-threads")).length > 0, business);
      assert.ok((await get("/accounting/report-shares")).length > 0, business);
      assert.ok((await get("/exports/schedules")).length > 0, business);
      assert.ok((await get("/collaborators/auto-routing-rules")).rules.length > 0, business);
      // each business's receipts page has a receipt to show
      assert.ok((await get("/issued-receipts?view=all&page=1&page_size=50")).items.length > 0, business);
      const bin = (await get("/recycle-bin?page=1&per_page=30")).items as any[];
      assert.deepEqual([...new Set(bin.map((e) => e.entity_type))].sort(), ["employee", "invoice", "transaction"], business);
    }
    const branches = await get("/branches");
    assert.equal(branches.items.filter((b: any) => b.is_active).length, 2);
    assert.deepEqual(((await get("/stock-transfers")) as any[]).map((t) => t.reference), ["TRF-0001"]);
    const today = await get("/hr/overview");
    assert.deepEqual(today.letters_waiting.map((l: any) => l.title), ["Employment contract"]);
  }, { seed: { showcase: true } }));
