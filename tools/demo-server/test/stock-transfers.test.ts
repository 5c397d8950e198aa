import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const at = async (s: any, token: string, branch: string) =>
  (await call(s, "GET", "/branches/stats?days=30", { token })).body.find((r: any) => r.branch_id === branch).stock_units;

test("the seeded transfers: received with a note, one late on the road, one draft", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = (await call(s, "GET", "/stock-transfers", { token })).body;
    assert.deepEqual(list.map((t: any) => [t.reference, t.status, t.is_overdue]), [["TRF-0003", "draft", false], ["TRF-0002", "sent", true], ["TRF-0001", "received", false]]);
    assert.deepEqual(list[2].lines[0], { product_id: "kla-016", product_name: "Soda, Coca-Cola 500ml", qty_sent: 24, qty_received: 23, variance_note: "One bottle broke on the boda" });
    const road = (await call(s, "GET", "/stock-transfers/in-transit", { token })).body;
    assert.deepEqual(road.map((r: any) => [r.product_name, r.qty]), [["Salt, Kensalt 1kg", 10], ["Exercise book, 96 pages", 20]]);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/stock-transfers", { token })).body, []);
  }));

test("draft, send, receive short with a note: stock moves and the shortfall is gone", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const total = () => s.state.products.find((p) => p.id === "kla-017")!.stock_qty;
    const mainBefore = await at(s, token, "brn-kla-main");
    const made = await call(s, "POST", "/stock-transfers", {
      token, key: "t1", body: { from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-ntinda", lines: [{ product_id: "kla-017", qty: 10 }], note: null },
    });
    assert.deepEqual([made.status, made.body.reference, made.body.status], [201, "TRF-0004", "draft"]);
    assert.equal(await at(s, token, "brn-kla-main"), mainBefore);
    await call(s, "POST", `/stock-transfers/${made.body.id}/send`, { token, key: "t2", body: {} });
    assert.equal(await at(s, token, "brn-kla-main"), mainBefore - 10);
    const noNote = await call(s, "POST", `/stock-transfers/${made.body.id}/receive`, { token, key: "t3", body: { lines: [{ product_id: "kla-017", qty_received: 9, variance_note: null }] } });
    assert.deepEqual([noNote.status, noNote.body.detail], [422, "Say what happened to the difference in Soda, Fanta Orange 500ml."]);
    const before = total();
    const got = await call(s, "POST", `/stock-transfers/${made.body.id}/receive`, { token, key: "t4", body: { lines: [{ product_id: "kla-017", qty_received: 9, variance_note: "One fell off" }] } });
    assert.deepEqual([got.body.status, got.body.lines[0].qty_received, got.body.lines[0].variance_note], ["received", 9, "One fell off"]);
    assert.equal(total(), before - 1);
    assert.equal(await at(s, token, "brn-kla-ntinda"), 35 + 9);
  }));

test("refusals: same branch, nothing to move, too little at the source; cancelling a sent one returns its stock", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const post = (key: string, body: unknown) => call(s, "POST", "/stock-transfers", { token, key, body });
    const cases: Array<[unknown, string]> = [
      [{ from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-main", lines: [{ product_id: "kla-017", qty: 1 }], note: null }, "The stock has to go to a different branch."],
      [{ from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-ntinda", lines: [], note: null }, "Add at least one product to move."],
      [{ from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-ntinda", lines: [{ product_id: "kla-017", qty: 0 }], note: null }, "Give a quantity above 0 for Soda, Fanta Orange 500ml."],
      [{ from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-ntinda", lines: [{ product_id: "kla-013", qty: 1 }], note: null }, "Chapati is not stock-tracked, so there is nothing to move."],
      [{ from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-bweyo", lines: [{ product_id: "kla-017", qty: 1 }], note: null }, "Bweyogerere kiosk is closed."],
    ];
    for (const [i, [body, detail]] of cases.entries()) {
      const r = await post(`r${i}`, body);
      assert.deepEqual([r.status, r.body.detail], [422, detail]);
    }
    const big = await post("big", { from_branch_id: "brn-kla-ntinda", to_branch_id: "brn-kla-main", lines: [{ product_id: "kla-016", qty: 30 }], note: null });
    const refused = await call(s, "POST", `/stock-transfers/${big.body.id}/send`, { token, key: "big-send", body: {} });
    assert.deepEqual([refused.status, refused.body.detail], [422, "Only 23 of Soda, Coca-Cola 500ml at Ntinda shop."]);
    const ntinda = await at(s, token, "brn-kla-ntinda");
    const small = await post("small", { from_branch_id: "brn-kla-ntinda", to_branch_id: "brn-kla-main", lines: [{ product_id: "kla-016", qty: 3 }], note: "back" });
    await call(s, "POST", `/stock-transfers/${small.body.id}/send`, { token, key: "small-send", body: {} });
    assert.equal(await at(s, token, "brn-kla-ntinda"), ntinda - 3);
    const noReason = await call(s, "POST", `/stock-transfers/${small.body.id}/cancel`, { token, key: "c0", body: { reason: " " } });
    assert.equal(noReason.body.detail, "Say why the transfer is being cancelled.");
    const cancelled = await call(s, "POST", `/stock-transfers/${small.body.id}/cancel`, { token, key: "c1", body: { reason: "Order changed" } });
    assert.deepEqual([cancelled.body.status, cancelled.body.cancelled_reason], ["cancelled", "Order changed"]);
    assert.equal(await at(s, token, "brn-kla-ntinda"), ntinda);
  }));
