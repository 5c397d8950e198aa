import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, type DemoServer } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const productOf = async (s: DemoServer, token: string, id: string) =>
  ((await call(s, "GET", "/products?include_inactive=false", { token })).body as any[]).find((p) => p.id === id);

test("both businesses list products with kind, cost, reorder level, lots flag and stock by place in a branch", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const eggs = await productOf(s, token, "kla-011");
    assert.equal(eggs.kind, "goods");
    assert.equal(eggs.category_label, "Groceries");
    assert.equal(eggs.stock_qty, 9);
    assert.deepEqual(
      eggs.location_stocks.map((l: any) => [l.money_location_id, l.branch_id, l.qty]),
      [["loc-kla-cash", "brn-kla-main", 5], ["loc-kla-bank", null, 4]],
    );
    assert.equal((await productOf(s, token, "kla-010")).track_batches, true);
    assert.equal((await productOf(s, token, "kla-038")).kind, "service");
    const balances = await call(s, "GET", "/businesses/balances", { token });
    assert.equal(balances.body.locations.find((l: any) => l.id === "loc-kla-cash").branch_id, "brn-kla-main");

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const beans = await productOf(s, token, "nbo-019");
    assert.deepEqual([beans.currency, beans.unit_scale, beans.track_batches], ["KES", 1000, true]);
    const lots = await call(s, "GET", "/products/nbo-019/batches", { token });
    assert.deepEqual([lots.body.stock_qty, lots.body.untracked_qty, lots.body.lots[0].qty], [8250, 5750, 2500]);
  }));

test("a stock correction names its place when there are two; a move keeps the count and refuses above what is free", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const unnamed = await call(s, "POST", "/products/kla-011/stock-adjustments", { token, body: { delta_qty: 3, reason: "correction", note: "x" } });
    assert.equal(unnamed.status, 409);
    const named = await call(s, "POST", "/products/kla-011/stock-adjustments", {
      token,
      body: { delta_qty: -1, reason: "correction", note: "Counted in the products sheet", money_location_id: "loc-kla-bank" },
    });
    assert.equal(named.status, 201);
    assert.equal(named.body.id, "kla-011");
    assert.equal(named.body.stock_qty, 8);

    const tooMany = await call(s, "POST", "/products/kla-007/stock-transfers", {
      token,
      body: { from_money_location_id: "loc-kla-bank", to_money_location_id: "loc-kla-cash", qty: 3, note: "Moved between locations" },
    });
    assert.deepEqual([tooMany.status, tooMany.body.detail], [409, "Only 2 available there."]);
    const moved = await call(s, "POST", "/products/kla-007/stock-transfers", {
      token,
      body: { from_money_location_id: "loc-kla-bank", to_money_location_id: "loc-kla-cash", qty: 2, note: "Moved between locations" },
    });
    assert.equal(moved.status, 201);
    assert.deepEqual(moved.body.location_stocks.map((l: any) => l.qty), [6, 1]);
    assert.equal(moved.body.stock_qty, 7);
  }));

test("a delivery is checked as the page checks it and adds to the count; a new product with stock keeps its source", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cases: Array<[Record<string, unknown>, string]> = [
      [{ source: "paid", unit_cost_minor: 0, money_location_id: "loc-kla-cash" }, "Enter what each one cost you — that is what the books record."],
      [{ source: "paid", unit_cost_minor: 900 }, "Choose the account you paid from."],
      [{ source: "credit", unit_cost_minor: 900 }, "Say which supplier you owe."],
      [{ source: "purchase_order" }, "Choose the purchase order line these came in on."],
    ];
    for (const [source, detail] of cases) {
      const r = await call(s, "POST", "/products/kla-016/stock-intake", { token, body: { qty: 5, ...source } });
      assert.deepEqual([r.status, r.body.detail], [422, detail]);
    }
    const before = (await productOf(s, token, "kla-016")).stock_qty;
    const r = await call(s, "POST", "/products/kla-016/stock-intake", {
      token,
      body: { qty: 12, source: "paid", unit_cost_minor: 1400, money_location_id: "loc-kla-momo", supplier_name: "Crown Beverages", occurred_at: null },
    });
    assert.equal(r.status, 201);
    assert.equal(r.body.stock_qty, before + 12);

    const made = await call(s, "POST", "/products", {
      token,
      body: { name: "Paracetamol 500mg", category_label: "Pharmacy", kind: "goods", unit: "each", unit_scale: 1, price_minor: 500, currency: "UGX", track_stock: true, stock_qty: 10, reorder_at: 2, cost_price_minor: null, stock_source: { source: "opening", unit_cost_minor: null, money_location_id: null, supplier_name: null, occurred_at: null } },
    });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.stock_qty, made.body.category_label, made.body.reorder_at], [10, "Pharmacy", 2]);
    assert.equal(s.state.stock.entries.at(-1)!.detail.source, "opening");
    const pasted = await call(s, "POST", "/products", { token, body: { name: "Nails 2 inch", category_label: "General", price_minor: 12500, currency: "UGX" } });
    assert.deepEqual([pasted.body.price_minor, pasted.body.track_stock, pasted.body.kind], [12500, false, "goods"]);
  }));

test("lots: the summary, receiving shelf stock into a lot, writing off and the lot's history", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const summary = await call(s, "GET", "/products/batch-summary", { token });
    const milk = summary.body.products.find((p: any) => p.product_id === "kla-010");
    assert.equal(milk.expired_qty, 2);
    assert.ok(milk.earliest_expiry);

    const onOff = await call(s, "PATCH", "/products/kla-010", { token, body: { track_batches: false } });
    assert.equal(onOff.status, 409);
    await call(s, "PATCH", "/products/kla-012", { token, body: { track_batches: true } });
    const tooMuch = await call(s, "POST", "/products/kla-012/batches", { token, body: { qty: 15, batch_no: null, expiry_date: null, cost_price_minor: null, opening: true } });
    assert.deepEqual([tooMuch.status, tooMuch.body.detail], [409, "Only 14 is on the shelf without a lot."]);
    const shelf = await call(s, "POST", "/products/kla-012/batches", { token, body: { qty: 14, batch_no: "HL-1", expiry_date: null, cost_price_minor: 3200, opening: true } });
    assert.equal(shelf.status, 201);
    assert.equal(shelf.body.id, "kla-012");
    assert.equal(shelf.body.stock_qty, 14);

    const lotId = shelf.body.lot.id as string;
    const off = await call(s, "POST", `/batches/${lotId}/write-off`, { token, body: { qty: 4, reason: "wastage" } });
    assert.equal(off.status, 201);
    assert.equal(off.body.qty, 10);
    const trace = await call(s, "GET", `/batches/${lotId}/trace`, { token });
    assert.deepEqual(trace.body.movements.map((m: any) => [m.reason, m.delta_qty]), [["restock", 14], ["wastage", -4]]);
    assert.equal((await productOf(s, token, "kla-012")).stock_qty, 10);
  }));

test("a product photo is stored, served without a token at its thumbnail address, and removed", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const form = new FormData();
    form.append("file", new Blob([Buffer.from([0x89, 0x50, 0x4e, 0x47])], { type: "image/png" }), "eggs.png");
    const up = await fetch(`${s.url}/products/kla-011/image`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
    const product = (await up.json()) as any;
    assert.equal(up.status, 200);
    assert.match(product.image_thumb_url, /^\/products\/kla-011\/image\?v=1$/);
    const img = await fetch(`${s.url}${product.image_thumb_url}`);
    assert.equal(img.headers.get("content-type"), "image/png");
    const text = new FormData();
    text.append("file", new Blob(["hello"], { type: "text/plain" }), "notes.txt");
    assert.equal((await fetch(`${s.url}/products/kla-011/image`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: text })).status, 415);
    const gone = await call(s, "DELETE", "/products/kla-011/image", { token });
    assert.equal(gone.body.image_thumb_url, null);
  }));
