import assert from "node:assert/strict";
import { test } from "node:test";

import { SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("purchase orders: seeded for both businesses, their lines pointing at the catalog and the bill book's suppliers", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/purchase-orders", { token })).body as any[];
    assert.deepEqual(shop.map((o) => o.status).sort(), ["approved", "closed", "draft", "partially_received", "received", "sent"]);
    for (const o of [...s.state.purchaseOrders.orders]) {
      for (const l of o.lines) {
        if (l.product_id) assert.equal(s.state.products.find((p) => p.id === l.product_id)?.name, l.description, l.product_id);
      }
      if (o.supplier_id) assert.equal(s.state.bills.suppliers.find((x) => x.id === o.supplier_id)?.name, o.supplier_name);
      assert.equal(o.total_minor, o.lines.reduce((t: number, l: any) => t + l.line_total_minor, 0));
    }
    const bills = (await call(s, "GET", "/bills", { token })).body as any[];
    assert.ok(bills.every((b) => typeof b.bill_number === "string" && b.currency === "UGX"));

    await call(s, "POST", "/businesses/active", { token, key: "sw", body: { business_id: "biz-nairobi-cafe" } });
    const cafe = (await call(s, "GET", "/purchase-orders", { token })).body as any[];
    assert.equal(cafe.length, 3);
    assert.ok(cafe.every((o) => o.currency === "KES"));
    // 12.5 kg at KES 1,450.00
    assert.equal(cafe.find((o) => o.status === "sent").total_minor, 1_812_500);
  }));

test("purchase orders: write, refuse bad input, receive 3 of 5 then the rest with the stock following, bill, refuse what a step does not allow", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const bad = [
      [{ lines: [] }, "lines"],
      [{ supplier_id: "sup-nbo-001" }, "supplier_id"],
      [{ lines: [{ description: " ", quantity: 1, unit_price_minor: 0 }] }, "description"],
      [{ lines: [{ description: "Oil", quantity: 0, unit_price_minor: 0 }] }, "quantity"],
      [{ lines: [{ description: "Oil", quantity: 1, unit_price_minor: -1 }] }, "unit_price_minor"],
      [{ expected_delivery_at: "soon" }, "expected_delivery_at"],
    ] as const;
    const good = { supplier_id: "sup-kla-001", currency: "UGX", expected_delivery_at: null, note: " Urgent ", lines: [
      { description: "Cooking oil, Mukwano 1L", quantity: 5, unit_price_minor: 7_200, product_id: "kla-006" },
      { description: "Delivery", quantity: 1, unit_price_minor: 5_000 },
    ] };
    for (const [change, field] of bad) {
      const r = await call(s, "POST", "/purchase-orders", { token, key: `bad-${field}`, body: { ...good, ...change } });
      assert.equal(r.status, 422, field);
      assert.equal(r.body.detail[0].loc.at(-1), field);
    }
    const made = await call(s, "POST", "/purchase-orders", { token, key: "w1", body: good });
    assert.equal(made.status, 201);
    const po = made.body;
    assert.equal(po.po_number, "PO-0007");
    assert.equal(po.status, "draft");
    assert.equal(po.note, "Urgent");
    assert.equal(po.total_minor, 41_000);
    const [oil, delivery] = po.lines;

    const at = `/purchase-orders/${po.id}`;
    const early = await call(s, "PATCH", `${at}/status`, { token, key: "r0", body: { status: "received", quantities_received: {} } });
    assert.equal(early.status, 409);
    assert.equal(early.body.detail, "PO-0007 is draft: it cannot be marked received.");
    for (const [i, status] of ["approved", "sent"].entries()) {
      assert.equal((await call(s, "PATCH", `${at}/status`, { token, key: `st${i}`, body: { status } })).body.status, status);
    }
    assert.equal((await call(s, "PATCH", `${at}/status`, { token, key: "bogus", body: { status: "lost" } })).status, 422);
    assert.equal((await call(s, "PATCH", `${at}/status`, { token, key: "neg", body: { status: "received", quantities_received: { [oil.id]: -1 } } })).status, 422);

    const stock = () => s.state.products.find((p) => p.id === "kla-006")!.stock_qty;
    const before = stock();
    const part = await call(s, "PATCH", `${at}/status`, { token, key: "r1", body: { status: "partially_received", quantities_received: { [oil.id]: 3, [delivery.id]: 1 } } });
    assert.equal(part.body.status, "partially_received");
    assert.equal(stock(), before + 3);
    const rest = await call(s, "PATCH", `${at}/status`, { token, key: "r2", body: { status: "received", quantities_received: { [oil.id]: 5, [delivery.id]: 1 } } });
    assert.equal(rest.body.status, "received");
    assert.deepEqual(rest.body.lines.map((l: any) => l.quantity_received), [5, 1]);
    assert.equal(stock(), before + 5);

    assert.equal((await call(s, "DELETE", at, { token, key: "d1" })).status, 409);
    const bill = await call(s, "POST", `/bills/from-purchase-order/${po.id}`, { token, key: "b1", body: {} });
    assert.equal(bill.status, 201);
    assert.equal(bill.body.total_minor, 41_000);
    assert.ok(s.state.bills.bills.some((b) => b.id === bill.body.id && b.supplier_reference === "PO-0007"));
    assert.equal((await call(s, "POST", `/bills/from-purchase-order/${po.id}`, { token, key: "b2", body: {} })).body.detail, "PO-0007 already has its bill.");
    assert.equal((await call(s, "PATCH", `${at}/status`, { token, key: "c1", body: { status: "closed" } })).body.status, "closed");
    assert.equal((await call(s, "PATCH", `${at}/status`, { token, key: "c2", body: { status: "cancelled" } })).status, 409);
  }));

test("purchase orders: a draft is deleted, a received order is closed by linking a bill, a cancelled bill is refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const orders = (await call(s, "GET", "/purchase-orders", { token })).body as any[];
    const draft = orders.find((o) => o.status === "draft");
    assert.equal((await call(s, "DELETE", `/purchase-orders/${draft.id}`, { token, key: "d" })).status, 204);
    assert.equal((await call(s, "DELETE", `/purchase-orders/${draft.id}`, { token, key: "d2" })).status, 404);

    const received = orders.find((o) => o.status === "received");
    s.state.bills.bills.find((b) => b.id === "bil-kla-003")!.status = "void";
    const voided = await call(s, "POST", `/purchase-orders/${received.id}/link-bill`, { token, key: "l0", body: { bill_id: "bil-kla-003" } });
    assert.equal(voided.status, 409);
    assert.equal((await call(s, "POST", `/purchase-orders/${received.id}/link-bill`, { token, key: "l1", body: {} })).status, 422);
    const linked = await call(s, "POST", `/purchase-orders/${received.id}/link-bill`, { token, key: "l2", body: { bill_id: "bil-kla-001" } });
    assert.equal(linked.body.status, "closed");
    assert.equal(linked.body.linked_bill_id, "bil-kla-001");
    const sent = orders.find((o) => o.status === "sent");
    assert.equal((await call(s, "POST", `/purchase-orders/${sent.id}/link-bill`, { token, key: "l3", body: { bill_id: "bil-kla-001" } })).status, 409);
  }));

test("stock taken in against an order line counts as received on it, so receiving the order afterwards moves only the rest", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const stockOf = () => s.state.products.find((p) => p.id === "kla-006")!.stock_qty;
    const order = s.state.purchaseOrders.orders.find((o) => o.business_id === SHOP_ID && o.status === "sent" && o.lines.some((l) => l.product_id === "kla-006"))!;
    const line = order.lines.find((l) => l.product_id === "kla-006")!;
    const before = stockOf();
    const intake = await call(s, "POST", "/products/kla-006/stock-intake", {
      token, key: "i1", body: { qty: 3, source: "purchase_order", purchase_order_line_id: line.id, settlement: "credit", unit_cost_minor: null, money_location_id: null, supplier_name: null, occurred_at: null, due_at: null },
    });
    assert.equal(intake.status, 201);
    assert.equal(stockOf(), before + 3);
    const after = (await call(s, "GET", "/purchase-orders", { token })).body.find((o: any) => o.id === order.id);
    assert.equal(after.status, "partially_received");
    assert.equal(after.lines.find((l: any) => l.id === line.id).quantity_received, 3);
    // the receive dialog then books everything ordered: only the 2 still missing arrive
    const all = Object.fromEntries(order.lines.map((l) => [l.id, l.quantity]));
    const received = await call(s, "PATCH", `/purchase-orders/${order.id}/status`, { token, key: "r1", body: { status: "received", quantities_received: all } });
    assert.equal(received.status, 200);
    assert.equal(stockOf(), before + line.quantity);

    const wrong = await call(s, "POST", "/products/kla-008/stock-intake", {
      token, key: "i2", body: { qty: 1, source: "purchase_order", purchase_order_line_id: line.id, settlement: "credit", unit_cost_minor: null, money_location_id: null, supplier_name: null, occurred_at: null, due_at: null },
    });
    assert.deepEqual([wrong.status, wrong.body.detail], [422, "Choose the purchase order line these came in on."]);
  }));
