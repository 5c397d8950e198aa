import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("scripted faults: each status and detail form, raw bodies, a dropped connection, a late answer, a count", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const detailForms: Array<[number, unknown]> = [
      [401, "Session expired"],
      [403, "Only the owner can do that."],
      [409, [{ loc: ["body", "lines", 0, "qty"], msg: "Value error, too many" }, "plain item", { msg: "just a message" }]],
      [422, { code: 7 }],
    ];
    for (const [status, detail] of detailForms) {
      s.faults.set("GET /businesses", { kind: "status", status, detail: detail as never });
      const r = await call(s, "GET", "/businesses", { token });
      assert.deepEqual([r.status, r.body], [status, { detail }]);
    }

    s.faults.set("POST /pos/shifts/:id/close", { kind: "raw", status: 502, body: "<html>Bad Gateway</html>", contentType: "text/html" });
    const raw = await call(s, "POST", "/pos/shifts/shf-kla-0001/close", { token, body: { counted_cash_minor: 1 } });
    assert.deepEqual([raw.status, raw.text, raw.headers.get("content-type")], [502, "<html>Bad Gateway</html>", "text/html"]);
    assert.equal(s.state.shifts[0]!.closed_at, null, "a faulted request never reaches its handler");

    s.faults.set("/auth/me", { kind: "down" });
    await assert.rejects(call(s, "GET", "/auth/me", { token }));

    s.faults.clear();
    s.faults.set("GET /pos/workspace", { kind: "slow", ms: 300 });
    const started = Date.now();
    const slow = await call(s, "GET", "/pos/workspace", { token });
    assert.equal(slow.status, 200);
    assert.ok(Date.now() - started >= 290, "answered late");

    s.faults.clear();
    s.faults.set("GET /products", { kind: "status", status: 503, detail: "Maintenance" }, 1);
    assert.equal((await call(s, "GET", "/products", { token })).status, 503);
    assert.equal((await call(s, "GET", "/products", { token })).status, 200);
  }));

test("CORS preflight, unknown paths and methods, unreadable JSON", () =>
  withServer(async (s) => {
    const pre = await fetch(`${s.url}/pos/sales`, {
      method: "OPTIONS",
      headers: { Origin: "http://localhost:1420", "Access-Control-Request-Headers": "authorization,idempotency-key" },
    });
    assert.equal(pre.status, 204);
    assert.equal(pre.headers.get("access-control-allow-origin"), "*");
    assert.equal(pre.headers.get("access-control-allow-headers"), "authorization,idempotency-key");
    const plain = await fetch(`${s.url}/pos/sales`, { method: "OPTIONS" });
    assert.match(plain.headers.get("access-control-allow-headers") ?? "", /Idempotency-Key/);

    const token = await signIn(s);
    assert.deepEqual(
      [
        (await call(s, "GET", "/nope", { token })).status,
        (await call(s, "DELETE", "/products", { token })).status,
        (await call(s, "GET", "/pos/shifts/%E0%A4%A/report", { token })).status,
      ],
      [404, 405, 404],
    );
    const res = await fetch(`${s.url}/pos/sales`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: "{not json",
    });
    assert.equal(res.status, 422);
  }));

test("the request log keeps method, path, query, headers, JSON bodies and multipart parts", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    await call(s, "GET", "/products?include_inactive=false&page=2", { token, headers: { "X-VEK-Platform": "linux-x86_64" } });
    const form = new FormData();
    form.append("note", "front");
    form.append("file", new Blob([new Uint8Array([1, 2, 3, 4])], { type: "image/png" }), "photo.png");
    await fetch(`${s.url}/products/kla-001/image`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });

    const [login, , products, upload] = s.log;
    assert.deepEqual(login!.json, { device_name: "tests", email: s.credentials.email, password: s.credentials.password });
    assert.deepEqual([products!.method, products!.path, products!.query], ["GET", "/v1/products", { include_inactive: "false", page: "2" }]);
    assert.equal(products!.headers["x-vek-platform"], "linux-x86_64");
    assert.equal(products!.status, 200);
    assert.deepEqual(
      upload!.parts!.map((p) => [p.name, p.filename, p.contentType, p.size, p.text]),
      [
        ["note", null, null, 5, "front"],
        ["file", "photo.png", "image/png", 4, null],
      ],
    );
  }));

test("run as a program it prints its base URL and answers there; a bad argument is refused", async () => {
  const dir = join(dirname(fileURLToPath(import.meta.url)), "../..");
  const child = spawn(process.execPath, [dir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  try {
    const url = await new Promise<string>((resolve, reject) => {
      child.stdout.once("data", (d: Buffer) => resolve(d.toString().trim()));
      child.once("exit", (code) => reject(new Error(`exited ${code}`)));
    });
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/v1$/);
    assert.equal((await fetch(`${url}/auth/me`)).status, 401);
  } finally {
    child.kill("SIGTERM");
  }
  const bad = spawn(process.execPath, [dir, "--port", "x"], { stdio: "ignore" });
  assert.equal(await new Promise((r) => bad.once("exit", r)), 2);
});

test("with a state file a restarted demo keeps the active business, the sales and the first answers of keys", async () => {
  const dir = mkdtempSync(join(tmpdir(), "demo-state-"));
  const stateFile = join(dir, "state.json");
  const secret = Buffer.alloc(32, 3);
  try {
    const body = { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-cash" };
    const { token, first } = await withServer(
      async (s) => {
        const token = await signIn(s);
        const first = await call(s, "POST", "/pos/sales", { token, key: "dsk-kept", body });
        return { token, first };
      },
      { secret, stateFile },
    );
    await withServer(
      async (s) => {
        assert.equal((await call(s, "GET", "/auth/me", { token })).body.active_business.id, SHOP_ID);
        const again = await call(s, "POST", "/pos/sales", { token, key: "dsk-kept", body });
        assert.equal(again.text, first.text);
        assert.equal(s.state.sales.length, 1);
        assert.equal(s.state.products.find((p) => p.id === "kla-016")!.stock_qty, 47);
      },
      { secret, stateFile },
    );

    // Data of another build (or a damaged file) is not read: the demo starts from its seed.
    writeFileSync(stateFile, JSON.stringify({ shape: "another build", state: {}, replays: [] }));
    await withServer(async (s) => assert.equal(s.state.sales.length, 0), { secret, stateFile });
    writeFileSync(stateFile, "{");
    await withServer(async (s) => assert.equal(s.state.sales.length, 0), { secret, stateFile });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
