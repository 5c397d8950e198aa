// End-to-end cases against the demo server: the newcomer's road from sign-in
// to a pulled catalog, a till sale pushed once, and the server's refusals as
// the application words them.

import { SHOP_ID, startDemoServer } from "../../tools/demo-server/dist/src/index.js";
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, call } from "./screen.mjs";

// Signs in with the demo owner, picks the shop and waits for its catalog.
async function openShop(/** @type {import("./webdriver.mjs").App} */ app, /** @type {import("../../tools/demo-server/dist/src/index.js").DemoServer} */ server) {
  const view = await call(app, "sign_in", { ...server.credentials, serverUrl: null });
  await call(app, "switch_business", { businessId: SHOP_ID });
  await app.waitFor(async () => (await call(app, "products")).length > 0, 15000);
  return view;
}

test("demo: sign in with the printed owner, pick the UGX shop, and the catalog is pulled", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    equal((await call(app, "session")).server_url, server.url, "the sign-in form's server");

    const wrong = await app.invoke("sign_in", { email: server.credentials.email, password: "guess", serverUrl: null });
    equal(wrong, { ok: false, error: "Incorrect email or password." }, "wrong password");

    const view = await call(app, "sign_in", { ...server.credentials, serverUrl: null });
    equal([view.signed_in, view.user.display_name, view.business], [true, "Amina Nakato", null], "signed in, no business yet");
    const list = await call(app, "businesses");
    equal(list.map((/** @type {any} */ b) => [b.name, b.base_currency]), [["Nakato General Store", "UGX"], ["Kahawa Corner Café", "KES"]], "businesses");

    const picked = await call(app, "switch_business", { businessId: SHOP_ID });
    equal([picked.business.id, picked.business.base_currency], [SHOP_ID, "UGX"], "active business");
    await app.waitFor(async () => (await call(app, "session")).catalog_ready, 15000);

    const products = await call(app, "products");
    const seeded = server.state.products.filter((p) => p.business_id === SHOP_ID && p.is_active);
    equal(products.map((/** @type {any} */ p) => p.id).sort(), seeded.map((p) => p.id).sort(), "pulled products");
    const sugar = products.find((/** @type {any} */ p) => p.id === "kla-001");
    equal([sugar.unit, sugar.unit_scale, sugar.currency, sugar.barcode], ["kg", 1000, "UGX", seeded[0].barcode], "weighed item");
    equal((await call(app, "money_locations")).map((/** @type {{type: string}} */ l) => l.type), ["cash", "mobile_money", "bank"], "tenders, no receivable");
    assert((await call(app, "customers")).some((/** @type {any} */ c) => c.credit_balance_minor > 0), "customers with credit");
    await app.waitFor(async () => (await call(app, "cash_rounding")) === 50, 5000);

    // What the server saw: the sign-in without a token, the pull with it and the client's identity.
    const login = must(server.log.find((e) => e.path === "/v1/auth/login-email" && e.status === 200), "the sign-in request");
    equal([/** @type {{device_name?: string}} */ (login.json).device_name, login.headers.authorization], ["VEK Desktop", undefined], "sign-in request");
    const pull = must(server.log.find((e) => e.path === "/v1/products"), "the pull");
    assert(pull.headers.authorization?.startsWith("Bearer vek-demo."), "pull carries the token");
    assert(/^[a-z]+-[a-z0-9_]+$/.test(pull.headers["x-vek-platform"]), `platform ${pull.headers["x-vek-platform"]}`);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("demo: a refused sale push shows the server's words; retried, it is booked once; a drawer movement goes up; the sale is returned", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await openShop(app, server);
    server.faults.set("POST /pos/sales", {
      kind: "status",
      status: 422,
      detail: [
        { loc: ["body", "lines", 0, "qty"], msg: "Value error, Value error, Not that many in stock", type: "value_error" },
        { loc: ["body"], type: "missing" },
        { loc: ["body", "money_location_id"], msg: "Drawer is closed", type: "value_error" },
      ],
    });
    const sale = await call(app, "charge", {
      request: { lines: [{ product_id: "kla-016", qty: 2 }], money_location_id: "loc-kla-cash", tendered_minor: 5000 },
    });
    // The charge wakes the sync thread, which pushes the sale and meets the refusal.
    await app.waitFor(async () => (await call(app, "outbox_pending"))[0]?.status === "failed", 15000);
    const pending = await call(app, "outbox_pending");
    equal(pending.map((/** @type {any} */ p) => [p.client_ref, p.status, p.error]), [[sale.client_ref, "failed", "Not that many in stock; Drawer is closed"]], "failed row");

    server.faults.clear();
    equal(await call(app, "outbox_retry", { clientRef: sale.client_ref }), true, "retry");
    await app.waitFor(async () => (await call(app, "sale", { clientRef: sale.client_ref })).transaction_id, 15000);
    const synced = await call(app, "sale", { clientRef: sale.client_ref });
    const booked = server.state.sales;
    equal(booked.length, 1, "sales on the server");
    equal([synced.status, synced.receipt_no, synced.transaction_id], ["synced", booked[0].receipt_number, booked[0].transaction_id], "synced sale");
    assert(typeof synced.fiscal?.fiscal_number === "string", "fiscal data copied");
    const keys = server.log.filter((e) => e.path === "/v1/pos/sales").map((e) => e.headers["idempotency-key"]);
    equal(keys, [sale.client_ref, sale.client_ref], "both sends carry the sale's key");

    // A drawer movement queued on the open shift goes up with the next sync.
    const shift = server.state.shifts[0];
    await call(app, "outbox_enqueue", {
      kind: "cash_movement",
      path: `/pos/shifts/${shift.id}/cash-movements`,
      payload: { kind: "payout", amount_minor: 1500, reason: "Boda" },
    });
    await app.waitFor(() => shift.cash_movements.length === 1, 15000);
    equal([shift.cash_movements[0].kind, shift.cash_movements[0].amount_minor], ["payout", 1500], "drawer movement");

    const back = await call(app, "sale_return", { clientRef: sale.client_ref, reason: "  Wrong soda  " });
    equal(back.return_reason, "Wrong soda", "returned");
    equal(booked[0].return_reason, "Wrong soda", "returned on the server");
    const again = await app.invoke("sale_return", { clientRef: sale.client_ref, reason: "again" });
    equal(again, { ok: false, error: "This sale was already returned." }, "second return");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("demo: each scripted fault reaches the application as its text", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await call(app, "sign_in", { ...server.credentials, serverUrl: null });
    const long = `<html><body>${"Bad gateway. ".repeat(30)}</body></html>`;
    /** @type {[import("../../tools/demo-server/dist/src/index.js").Fault & {status: number, detail?: unknown, body?: string}, string][]} */
    const cases = [
      [{ kind: "status", status: 401, detail: "Your session has expired." }, "Your session has expired."],
      [{ kind: "status", status: 403, detail: "Only the owner can do that." }, "Only the owner can do that."],
      [{ kind: "status", status: 409, detail: [{ loc: ["body", "x"], msg: "Value error, Taken" }, "a bare text", { msg: "Second" }] }, "Taken; Second"],
      [{ kind: "status", status: 422, detail: [] }, "The server said no (HTTP 422)."],
      [{ kind: "status", status: 422, detail: { code: 7 } }, "The server said no (HTTP 422)."],
      [{ kind: "status", status: 404 }, "The server said no (HTTP 404)."],
      [{ kind: "raw", status: 500, body: "upstream exploded\n" }, "upstream exploded"],
      [{ kind: "raw", status: 502, body: long, contentType: "text/html" }, "The server said no (HTTP 502)."],
    ];
    for (const [fault, text] of cases) {
      server.faults.set("GET /businesses", fault);
      equal(await app.invoke("businesses"), { ok: false, error: text }, `${fault.status} ${JSON.stringify(fault.detail ?? fault.body)}`);
    }
    server.faults.set("GET /businesses", { kind: "down" });
    const down = await app.invoke("businesses");
    assert(!down.ok && down.error.startsWith("can't reach the server: "), `down: ${JSON.stringify(down)}`);
    server.faults.clear();
    equal((await call(app, "businesses")).length, 2, "answers again");
    await quit(app);
  } finally {
    await server.close();
  }
});
