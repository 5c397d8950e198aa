import assert from "node:assert/strict";
import { test } from "node:test";

import { joinPhone } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// kla-016's barcode as the seed makes it.
async function barcodeOf(s: Parameters<typeof signIn>[0], token: string, id: string): Promise<string> {
  const products = (await call(s, "GET", "/products", { token })).body as any[];
  return products.find((p) => p.id === id).barcode;
}

test("a phone joins with the code, waits for approval, and its scans reach the till's poll with the matched product", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/pos/scanners", { token });
    assert.equal(made.status, 201);
    const { pairing_id: id, join_url } = made.body;
    assert.match(join_url, /^http:\/\/127\.0\.0\.1:\d+\/v1\/scan\/join\/[\w-]+$/);

    const phone = await joinPhone(join_url, { name: "Grace's phone" });
    // Not allowed yet: nothing it sends counts.
    await assert.rejects(phone.scan("123"), /403/);
    let poll = await call(s, "GET", `/pos/scanners/${id}?after=0`, { token });
    assert.deepEqual(
      poll.body.devices.map((d: any) => [d.name, d.status, d.can_sell, "token" in d]),
      [["Grace's phone", "pending", false, false]],
    );
    assert.deepEqual(poll.body.events, []);

    const approve = await call(s, "POST", `/pos/scanners/${id}/devices/${phone.deviceId}`, {
      token,
      body: { action: "approve", can_sell: true, can_stock: false },
    });
    assert.equal(approve.status, 200);
    const barcode = await barcodeOf(s, token, "kla-016");
    const first = await phone.scan(barcode, { qty: 2 });
    const second = await phone.scan("0000000000000");
    await assert.rejects(phone.scan(barcode, { mode: "stock" }), /403/);

    poll = await call(s, "GET", `/pos/scanners/${id}?after=${first}`, { token });
    assert.deepEqual(
      poll.body.events.map((e: any) => [e.seq, e.barcode, e.product?.id ?? null, e.device_name]),
      [[second, "0000000000000", null, "Grace's phone"]],
    );
    poll = await call(s, "GET", `/pos/scanners/${id}?after=0`, { token });
    assert.deepEqual(
      poll.body.events.map((e: any) => [e.kind, e.mode, e.qty, e.product?.id ?? null]),
      [
        ["scan", "sell", 2, "kla-016"],
        ["scan", "sell", 1, null],
      ],
    );

    const ticket = { items: 2, total_minor: 5000, currency: "UGX", lines: [], paused: false };
    const acked = await call(s, "POST", `/pos/scanners/${id}/acks`, {
      token,
      body: { acks: [{ seq: first, ok: true, message: "Added 2 × Sugar" }], ticket },
    });
    assert.equal(acked.status, 200);
    const view = await phone.view();
    assert.deepEqual(view.acks, [{ seq: first, ok: true, message: "Added 2 × Sugar" }]);
    assert.deepEqual(view.ticket, ticket);
  }));

test("codes expire and renew, a revoked phone is cut off, and a closed pairing answers 404", () =>
  withServer(async (s) => {
    let now = new Date("2026-12-16T08:00:00Z").getTime();
    s.state.now = () => new Date(now);
    const token = await signIn(s);
    const { pairing_id: id, join_url } = (await call(s, "POST", "/pos/scanners", { token })).body;
    const phone = await joinPhone(join_url);
    await call(s, "POST", `/pos/scanners/${id}/devices/${phone.deviceId}`, {
      token,
      body: { action: "approve", can_sell: false, can_stock: true },
    });
    assert.equal(typeof (await phone.scan("x", { mode: "stock" })), "number");

    now += 3 * 60_000;
    await assert.rejects(joinPhone(join_url), /410/);
    const renewed = await call(s, "POST", `/pos/scanners/${id}/join-code`, { token });
    assert.notEqual(renewed.body.join_url, join_url);
    await assert.rejects(joinPhone(join_url), /404/);
    await joinPhone(renewed.body.join_url);

    await call(s, "POST", `/pos/scanners/${id}/devices/${phone.deviceId}`, { token, body: { action: "revoke" } });
    await assert.rejects(phone.scan("x", { mode: "stock" }), /403/);

    const bad = await call(s, "POST", `/pos/scanners/${id}/devices/${phone.deviceId}`, { token, body: { action: "explode" } });
    assert.equal(bad.status, 422);

    assert.equal((await call(s, "POST", `/pos/scanners/${id}/close`, { token })).status, 200);
    assert.equal((await call(s, "GET", `/pos/scanners/${id}?after=0`, { token })).status, 404);
    await assert.rejects(phone.view(), /404/);
  }));

test("another user's pairing is not found", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const { pairing_id: id } = (await call(s, "POST", "/pos/scanners", { token })).body;
    s.state.users[0]!.id = "someone-else";
    const again = await signIn(s);
    assert.equal((await call(s, "GET", `/pos/scanners/${id}`, { token: again })).status, 404);
  }));

test("stock receipts add to the product's stock; new products join the catalogue; bad writes are refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const stock = async () => ((await call(s, "GET", "/products", { token })).body as any[]).find((p) => p.id === "kla-016");
    const before = (await stock()).available_qty;
    const receipt = await call(s, "POST", "/products/kla-016/stock-receipts", {
      token,
      body: { money_location_id: "loc-kla-cash", qty: 5, unit_cost_minor: null, note: "Received by phone scan (Grace)" },
    });
    assert.equal(receipt.status, 201);
    assert.equal((await stock()).available_qty, before + 5);
    const cases: Array<[string, unknown, number]> = [
      ["/products/kla-016/stock-receipts", { money_location_id: "loc-nbo-cash", qty: 1 }, 422],
      ["/products/kla-016/stock-receipts", { money_location_id: "loc-kla-cash", qty: 0 }, 422],
      ["/products/nope/stock-receipts", { money_location_id: "loc-kla-cash", qty: 1 }, 404],
    ];
    for (const [path, body, status] of cases) {
      assert.equal((await call(s, "POST", path, { token, body })).status, status, path);
    }

    const made = await call(s, "POST", "/products", {
      token,
      body: {
        name: "Chapati",
        category_label: "General",
        price_minor: 1000,
        currency: "UGX",
        barcode: "6001234567892",
        track_stock: false,
        stock_qty: 0,
        reorder_at: 0,
        sale_category_code: "sales",
      },
    });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.name, made.body.price_minor, made.body.barcode], ["Chapati", 1000, "6001234567892"]);
    const again = await call(s, "POST", "/products", { token, body: { name: "Chapati 2", price_minor: 1, barcode: "6001234567892" } });
    assert.equal(again.status, 409);
    assert.equal((await call(s, "POST", "/products", { token, body: { name: "C", price_minor: 1 } })).status, 422);
  }));

test("the phone command asks to connect, waits to be allowed, scans and prints the till's answers", () =>
  withServer(async (s) => {
    const { spawn } = await import("node:child_process");
    const token = await signIn(s);
    const { pairing_id: id, join_url } = (await call(s, "POST", "/pos/scanners", { token })).body;
    const barcode = await barcodeOf(s, token, "kla-016");
    const cli = new URL("../src/phone-cli.js", import.meta.url).pathname;
    const child = spawn(process.execPath, [cli, join_url, "--name", "Counter phone", `${barcode}x2`], { stdio: "pipe" });
    let out = "";
    child.stdout.on("data", (d) => (out += d));
    const exited = new Promise<number | null>((resolve) => child.on("exit", resolve));

    // The till's side: allow the phone, then answer its event the way the controller would.
    let phone: any;
    while (!(phone = (await call(s, "GET", `/pos/scanners/${id}`, { token })).body.devices[0])) await new Promise((r) => setTimeout(r, 50));
    assert.equal(phone.name, "Counter phone");
    await call(s, "POST", `/pos/scanners/${id}/devices/${phone.id}`, { token, body: { action: "approve", can_sell: true, can_stock: false } });
    let events: any[] = [];
    while ((events = (await call(s, "GET", `/pos/scanners/${id}?after=0`, { token })).body.events).length === 0) {
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.deepEqual([events[0].barcode, events[0].qty], [barcode, 2]);
    await call(s, "POST", `/pos/scanners/${id}/acks`, {
      token,
      body: { acks: [{ seq: events[0].seq, ok: true, message: "Added 2 × Sugar" }], ticket: null },
    });
    assert.equal(await exited, 0);
    assert.match(out, /allow it at the till/);
    assert.match(out, new RegExp(`✓ ${barcode}: Added 2 × Sugar`));
  }));
