import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// A self-signed device certificate and its key, encrypted with this password.
const KEYSTORE = readFileSync(new URL("../../test/fixtures/efris-device.pem", import.meta.url));
const PASSWORD = "demo-keystore";

async function upload(url: string, token: string, file: Buffer | null, password: string) {
  const form = new FormData();
  if (file) form.append("file", new Blob([file]), "device.pem");
  form.append("password", password);
  const res = await fetch(`${url}/efris/key`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
  return { status: res.status, body: (await res.json()) as any };
}

test("the shop's EFRIS link: on, a key missing, the queue and readiness from its records", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const st = (await call(s, "GET", "/efris/status", { token })).body;
    assert.equal(st.enabled, true);
    assert.equal(st.ready, false);
    assert.deepEqual(st.missing, ["device key"]);
    assert.equal(st.fields.tin, "1000023516");
    assert.equal(st.key, null);
    assert.ok(st.tax_categories.some((c: any) => c.code === "standard"));
    const steps = (await call(s, "GET", "/efris/readiness", { token })).body.steps as any[];
    assert.deepEqual(steps.map((x) => [x.key, x.done]), [["enabled", true], ["identity", true], ["device_key", false], ["goods_registered", false], ["connection", false]]);
    const q = (await call(s, "GET", "/efris/queue", { token })).body;
    assert.deepEqual(q.summary, { outstanding: 2, submitted: 2, blocked: 1 });
    assert.deepEqual(q.items.map((i: any) => [i.source_type, i.status]), [["pos_sale", "failed"], ["invoice", "blocked"]]);
    assert.equal(q.items[1].reference, "INV-0003");

    // without a key, the test stops at the key exchange and retrying cannot submit
    const checks = (await call(s, "POST", "/efris/check", { token })).body.checks as any[];
    assert.deepEqual(checks.map((c) => c.ok), [true, true, false]);
    assert.equal(checks[0].interface, "—");
    assert.equal((await call(s, "GET", "/efris/status", { token })).body.last_check.detail, "Key exchange: No device key is stored.");
    assert.deepEqual((await call(s, "POST", "/efris/queue/retry", { token })).body, { tried: 1, submitted: 0 });
    assert.equal((await call(s, "POST", "/efris/goods/register", { token })).status, 409);
  }));

test("a keystore is stored only when it opens, and the password is never logged", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const refusals: Array<[Buffer | null, string, string]> = [
      [null, PASSWORD, "Choose a keystore file."],
      [KEYSTORE, "wrong", "The password does not open this keystore."],
      [KEYSTORE, "", "This keystore needs its password."],
      [Buffer.from("PK\u0003\u0004 not a keystore"), "", "This is not a keystore the demo can read. Export it as PEM with the certificate and the key."],
    ];
    for (const [file, password, detail] of refusals) {
      const r = await upload(s.url, token, file, password);
      assert.equal(r.status, 422);
      assert.equal(r.body.detail, detail);
    }
    assert.equal((await call(s, "GET", "/efris/status", { token })).body.key, null);

    const r = await upload(s.url, token, KEYSTORE, PASSWORD);
    assert.equal(r.status, 200);
    assert.deepEqual(r.body.warnings, []);
    const st = (await call(s, "GET", "/efris/status", { token })).body;
    assert.equal(st.ready, true);
    assert.match(st.key.thumbprint_sha1, /^([0-9A-F]{2}:){19}[0-9A-F]{2}$/);
    assert.equal(st.key.thumbprint_sha1_compact, st.key.thumbprint_sha1.replace(/:/g, ""));
    assert.equal(st.key.certificate_type_portal, "Self Signed");
    assert.equal(st.key.key_algorithm, "RSA");
    assert.equal(st.key.key_bits, 2048);
    assert.equal(st.key.subject_cn, "VEK demo till 1000023516_02");
    assert.equal(st.key.expired, false);
    assert.ok(st.key.days_remaining > 3000);
    assert.match(st.key.valid_to_portal, /^\d{2}\/\d{2}\/\d{4}$/);
    assert.ok(!JSON.stringify(s.log).includes(PASSWORD));

    // with the key in, registration, retry and the test all go through
    assert.deepEqual((await call(s, "POST", "/efris/goods/register", { token })).body.errors, []);
    assert.equal((await call(s, "POST", "/efris/goods/register", { token })).body.sent, 0);
    assert.deepEqual((await call(s, "POST", "/efris/queue/retry", { token })).body, { tried: 1, submitted: 1 });
    assert.ok(((await call(s, "POST", "/efris/check", { token })).body.checks as any[]).every((c) => c.ok));
    const steps = (await call(s, "GET", "/efris/readiness", { token })).body.steps as any[];
    assert.ok(steps.every((x) => x.done));
  }));

test("settings: trimmed identity, empty clears, bad values refused; the till pause; the café starts off", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const put = (body: unknown) => call(s, "PUT", "/efris/settings", { token, body });
    const saved = (await put({ tin: " 1000023516 ", longitude: "", taxpayer_id: "  7 " })).body;
    assert.equal(saved.fields.longitude, "");
    assert.equal(saved.fields.taxpayer_id, "7");
    for (const [body, detail] of [
      [{ tin: "12-34" }, "A TIN is ten digits."],
      [{ device_no: "1000023516" }, "A device number looks like 1000000000_02."],
      [{ latitude: "north" }, "The latitude must be a number."],
      [{ api_url: "http://plain" }, "The API URL must start with https://."],
      [{ default_tax_category: "luxury" }, "Unknown tax category."],
    ] as const) {
      const r = await put(body);
      assert.equal(r.status, 422);
      assert.equal(r.body.detail, detail);
    }
    assert.equal((await put({ prices_include_tax: false, default_tax_category: "zero" })).body.default_tax_category, "zero");
    const paused = (await call(s, "POST", "/efris/pos/pause", { token, body: { paused: true } })).body;
    assert.equal(paused.paused, true);
    assert.equal((await call(s, "GET", "/efris/status", { token })).body.pos_paused_at, paused.pos_paused_at);
    await call(s, "POST", "/efris/pos/pause", { token, body: { paused: false } });
    assert.equal((await call(s, "GET", "/efris/status", { token })).body.pos_paused_at, null);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/efris/status", { token })).body;
    assert.equal(cafe.enabled, false);
    assert.deepEqual(cafe.missing, ["TIN", "device number", "device key"]);
    assert.equal((await call(s, "GET", "/efris/queue", { token })).status, 409);
    assert.equal((await call(s, "POST", "/efris/check", { token })).body.detail, "Switch EFRIS on first.");
    assert.equal((await put({ enabled: true })).body.enabled, true);
    assert.deepEqual((await call(s, "GET", "/efris/queue", { token })).body.summary, { outstanding: 0, submitted: 0, blocked: 0 });
  }));
