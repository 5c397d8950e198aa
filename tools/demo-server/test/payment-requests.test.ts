import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

test("a mobile-money request on the shop's channel is paid at the first status read, and a paid one cannot be cancelled", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ch = await call(s, "GET", "/pos/payment-channels", { token });
    assert.equal(ch.status, 200);
    assert.equal(ch.body.configured, true);
    const [channel] = ch.body.channels;
    assert.equal(channel.money_location_id, "loc-kla-momo");

    const refused = await call(s, "POST", "/pos/payment-requests", { token, body: { amount_minor: 4000, correspondent: channel.correspondent, payer_phone: "0772 12" } });
    assert.equal(refused.status, 422);

    const made = await call(s, "POST", "/pos/payment-requests", {
      token,
      body: { amount_minor: 4000, correspondent: channel.correspondent, payer_phone: "0772 123456" },
    });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.status, made.body.payer_phone_masked, made.body.correspondent_label], ["requested", "077****456", "MTN Mobile Money"]);

    const ref = encodeURIComponent(made.body.payment_ref);
    const read = await call(s, "GET", `/pos/payment-requests/${ref}`, { token });
    assert.equal(read.body.status, "paid");
    const cancel = await call(s, "POST", `/pos/payment-requests/${ref}/cancel`, { token });
    assert.equal(cancel.status, 409);
    assert.equal((await call(s, "GET", "/pos/payment-requests/payreq-9999", { token })).status, 404);
  }));

test("a cancelled request stays cancelled", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const [channel] = (await call(s, "GET", "/pos/payment-channels", { token })).body.channels;
    const made = await call(s, "POST", "/pos/payment-requests", {
      token,
      body: { amount_minor: 4000, correspondent: channel.correspondent, payer_phone: "0772 123456" },
    });
    const ref = encodeURIComponent(made.body.payment_ref);
    assert.equal((await call(s, "POST", `/pos/payment-requests/${ref}/cancel`, { token })).body.status, "cancelled");
    assert.equal((await call(s, "GET", `/pos/payment-requests/${ref}`, { token })).body.status, "cancelled");
  }));
