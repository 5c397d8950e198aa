import { randomBytes } from "node:crypto";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";

import { CAFE_ID, startDemoServer, type DemoServer, type LogEntry } from "../../../tools/demo-server/src/index.js";
import { bodyObject, ok, type Route } from "../../../tools/demo-server/src/http.js";
import { activeBusiness } from "../../../tools/demo-server/src/routes/common.js";
import { fakeIpcScript, type FakeHttpAnswer, type FakeHttpRequest } from "../src/platform/fake-ipc";
import type { TransportBody } from "../src/platform/http";
import type { Road, RoadAnswer } from "./fixtures/api-road/road";
import { openInterface, type OpenedInterface } from "./support/harness";
import { serveTestPage, type ServedTestPage } from "./support/test-page";

// The offline road of the web API client in Chromium: the real client, shims
// and native mirror on a test-only page, its requests carried by the fake
// bridge's HTTP transport to the demo server, which is stopped and started.

let site: ServedTestPage | null = null;
let work = "";

beforeAll(async () => {
  work = mkdtempSync(join(tmpdir(), "vek-api-road-state-"));
  site = await serveTestPage(new URL("./fixtures/api-road", import.meta.url));
});

afterAll(async () => {
  await site?.close();
  rmSync(work, { recursive: true, force: true });
});

// Customers can be added on this server (the demo only lists them).
let created = 0;
const customerRoutes: Route[] = [
  {
    method: "POST",
    pattern: "/customers",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const customer = {
        id: `cust-new-${++created}`,
        business_id: business.id,
        name: String(body.name),
        phone: typeof body.phone === "string" ? body.phone : null,
        credit_balance_minor: 0,
        credit_limit_minor: null,
        is_active: true,
      };
      ctx.state.customers.push(customer);
      return ok(customer, 201);
    },
  },
];

const servers: DemoServer[] = [];
let opened: OpenedInterface | null = null;

afterEach(async () => {
  await opened?.close();
  opened = null;
  for (const s of servers.splice(0)) await s.close().catch(() => undefined);
});

// A demo server on `port` that keeps its data in the run's state file; the same
// secret keeps an earlier token valid, as a restarted server would.
async function serve(port: number, secret: Buffer): Promise<DemoServer> {
  const s = await startDemoServer({
    port,
    secret,
    stateFile: join(work, "state.json"),
    seed: { activeBusiness: CAFE_ID },
    routes: customerRoutes,
  });
  servers.push(s);
  return s;
}

async function stop(s: DemoServer): Promise<void> {
  await s.close();
  servers.splice(servers.indexOf(s), 1);
}

async function signIn(s: DemoServer): Promise<string> {
  const res = await fetch(`${s.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(s.credentials),
  });
  return ((await res.json()) as { access_token: string }).access_token;
}

// What the native transport does with a request: sends it from outside the
// browser and hands back the answer; an unreachable server rejects the send.
async function carry(req: FakeHttpRequest): Promise<FakeHttpAnswer> {
  const body = req.body as TransportBody;
  if (body !== null && body.type !== "text") throw new Error(`unexpected ${body.type} body`);
  const res = await fetch(req.url, { method: req.method, headers: req.headers, body: body?.text });
  return { status: res.status, statusText: res.statusText, headers: [...res.headers], body: await res.text() };
}

const mirrorAnswers = {
  local_apply_mutation: null,
  local_cache_snapshot: null,
  local_remap_id: null,
  local_queue_drained: null,
  pending_money: [],
};

async function openRoad(token: string, apiUrl: string): Promise<OpenedInterface> {
  opened = await openInterface({
    site: site!.url,
    initScripts: [
      fakeIpcScript({ label: "main", answers: { web_session: { token, server_url: apiUrl }, ...mirrorAnswers } }),
      `window.__VEK_FAKE__.serveHttp((req) => window.__carry(req));`,
    ],
    exposed: { __carry: carry },
  });
  await opened.page.waitForFunction(() => window.__ROAD__ !== undefined);
  return opened;
}

function road<T>(o: OpenedInterface, fn: (r: Road) => T | Promise<T>): Promise<T> {
  return o.page.evaluate(`(${fn.toString()})(window.__ROAD__)`) as Promise<T>;
}

type Method = Parameters<Road["request"]>[1];

function request(o: OpenedInterface, path: string, method: Method = "GET", body?: unknown): Promise<RoadAnswer> {
  return o.page.evaluate(([p, m, b]) => window.__ROAD__!.request(p, m, b), [path, method, body] as const);
}

function mirrorCalls(o: OpenedInterface, cmd: string): Promise<Record<string, unknown>[]> {
  return o.page.evaluate((c) => window.__VEK_FAKE__!.callsOf(c), cmd);
}

function keyed(log: LogEntry[], key: string): LogEntry[] {
  return log.filter((e) => e.headers["idempotency-key"] === key);
}

function value(a: RoadAnswer): unknown {
  if (!a.ok) throw new Error(`${a.name}: ${a.message}`);
  return a.value;
}

type Customer = { id: string; name: string };

describe("the offline road against the demo server", () => {
  it("serves cached answers offline, sends a queued write once when the server is back, and remaps its provisional id everywhere", async () => {
    const secret = randomBytes(32);
    const first = await serve(0, secret);
    const port = Number(new URL(first.url).port);
    const token = await signIn(first);
    const o = await openRoad(token, first.url);

    // Online: the answers the page will need offline.
    const me = value(await request(o, "/auth/me")) as { active_business: { id: string } };
    expect(me.active_business.id).toBe(CAFE_ID);
    const customers = value(await request(o, "/customers")) as Customer[];
    const products = value(await request(o, "/products?include_inactive=false")) as Array<{ id: string }>;
    expect(customers.length).toBeGreaterThan(0);
    expect((await mirrorCalls(o, "local_cache_snapshot")).map((a) => a.path)).toEqual([
      "/auth/me",
      "/customers",
      "/products?include_inactive=false",
    ]);
    await road(o, (r) => r.flush());

    // The server stops; a reload reads the answers back from the device.
    await stop(first);
    await o.page.reload();
    await o.page.waitForFunction(() => window.__ROAD__ !== undefined);
    expect(value(await request(o, "/customers"))).toEqual(customers);
    expect(value(await request(o, "/products?include_inactive=false"))).toEqual(products);
    const unseen = await request(o, "/businesses/balances");
    expect(unseen).toMatchObject({ ok: false, status: 0 });

    // Offline writes: a new customer with a provisional id, and a sale to it.
    const made = value(await request(o, "/customers", "POST", { name: "Wanjiru Kamau", phone: "+254700000001" })) as Customer;
    expect(made.id).toMatch(/^local-cust-/);
    const sale = await request(o, "/pos/sales", "POST", {
      customer_id: made.id,
      money_location_id: "loc-nbo-cash",
      lines: [{ product_id: products[0]!.id, qty: 1 }],
    });
    expect(sale).toMatchObject({ ok: false, name: "OfflineQueuedError" });
    const waiting = await road(o, (r) => r.queue());
    expect(waiting.map((i) => [i.method, i.path, i.label, i.provisionalId, i.status])).toEqual([
      ["POST", "/customers", "Customer", made.id, "pending"],
      ["POST", "/pos/sales", "POS sale", null, "pending"],
    ]);
    expect((waiting[1]!.body as { customer_id: string }).customer_id).toBe(made.id);
    expect((await road(o, (r) => r.cached("/customers")) as Customer[]).map((c) => c.id)).toContain(made.id);
    expect(await mirrorCalls(o, "local_apply_mutation")).toContainEqual({
      event: expect.objectContaining({ method: "POST", path: "/customers", isOffline: true }),
    });

    // The application is closed and opened again before the server returns.
    await road(o, (r) => r.flush());
    await o.page.reload();
    await o.page.waitForFunction(() => window.__ROAD__ !== undefined);
    expect(await road(o, (r) => r.queue())).toEqual(waiting);
    expect((await road(o, (r) => r.cached("/customers")) as Customer[]).map((c) => c.id)).toContain(made.id);

    // The server is back on the same address with its data and key.
    const second = await serve(port, secret);
    second.faults.set("POST /pos/sales", { kind: "slow", ms: 3000 }, 1);
    const drained = o.page.evaluate(() => Promise.all([window.__ROAD__!.drain(), window.__ROAD__!.drain()]));

    // While the sale is on its way, the queue already names the server's customer.
    await expect.poll(() => road(o, (r) => r.queue().map((i) => i.path)), { timeout: 10_000 }).toEqual(["/pos/sales"]);
    const booked = second.state.customers.find((c) => c.name === "Wanjiru Kamau")!;
    expect(booked).toBeDefined();
    const inFlight = await road(o, (r) => r.queue());
    expect((inFlight[0]!.body as { customer_id: string }).customer_id).toBe(booked.id);
    await drained;
    await road(o, (r) => r.drain());

    // Each write reached the server once, under its own key.
    for (const item of waiting) {
      expect([keyed(first.log, item.idempotencyKey).length, keyed(second.log, item.idempotencyKey).length]).toEqual([0, 1]);
    }
    const sent = keyed(second.log, waiting[1]!.idempotencyKey)[0]!;
    expect([sent.status, (sent.json as { customer_id: string }).customer_id]).toEqual([201, booked.id]);
    expect(second.state.sales.map((s) => s.customer_id)).toEqual([booked.id]);

    // The provisional id is gone from the queue, the cached list and the native store.
    expect(await road(o, (r) => r.queue())).toEqual([]);
    const listed = (await road(o, (r) => r.cached("/customers"))) as Customer[];
    expect(listed.filter((c) => c.name === "Wanjiru Kamau").map((c) => c.id)).toEqual([booked.id]);
    expect(await mirrorCalls(o, "local_remap_id")).toEqual([
      { oldId: made.id, newId: booked.id, entity: expect.objectContaining({ id: booked.id, name: "Wanjiru Kamau" }) },
    ]);
    expect(await mirrorCalls(o, "local_queue_drained")).toHaveLength(1);
    expect(await road(o, (r) => r.state())).toMatchObject({ lastError: null, isSyncing: false });
    expect(o.errors).toEqual([]);
  });

  it("a 401 during the drain stops it and asks to sign in again; after a new sign-in the writes go", async () => {
    const first = await serve(0, randomBytes(32));
    const port = Number(new URL(first.url).port);
    const o = await openRoad(await signIn(first), first.url);
    value(await request(o, "/auth/me"));
    await stop(first);

    for (const name of ["Otieno Ouma", "Achieng Atieno"]) {
      expect(value(await request(o, "/customers", "POST", { name }))).toMatchObject({ name });
    }
    const waiting = await road(o, (r) => r.queue());

    // Started again with a new signing key: the page's token is no longer valid.
    const again = await serve(port, randomBytes(32));
    await road(o, (r) => r.drain());

    expect(again.log.map((e) => [e.method, e.path, e.status, e.headers["idempotency-key"]])).toEqual([
      ["POST", "/v1/customers", 401, waiting[0]!.idempotencyKey],
    ]);
    expect(await road(o, (r) => r.state())).toMatchObject({ lastError: "Sign in again to send what is waiting.", isSyncing: false });
    expect((await road(o, (r) => r.queue())).map((i) => [i.status, i.lastError])).toEqual([
      ["pending", "Sign in again on this device to send this."],
      ["pending", null],
    ]);
    expect(await mirrorCalls(o, "local_queue_drained")).toEqual([]);

    // A new sign-in of the same user and business: the sign-in reload hands the
    // page the new token, and the waiting writes go with it, under their own keys.
    const fresh = await signIn(again);
    await o.context.addInitScript(
      `window.__VEK_FAKE__.answer("web_session", ${JSON.stringify({ token: fresh, server_url: again.url })});`,
    );
    await o.page.reload();
    await o.page.waitForFunction(() => window.__ROAD__ !== undefined);
    value(await request(o, "/auth/me"));
    await road(o, (r) => r.drain());
    const writes = again.log.filter((e) => e.method === "POST" && e.path === "/v1/customers");
    expect(writes.map((e) => [e.status, e.headers["idempotency-key"], e.headers.authorization])).toEqual([
      [401, waiting[0]!.idempotencyKey, expect.any(String)],
      [201, waiting[0]!.idempotencyKey, `Bearer ${fresh}`],
      [201, waiting[1]!.idempotencyKey, `Bearer ${fresh}`],
    ]);
    expect(await road(o, (r) => r.queue())).toEqual([]);
    expect(await road(o, (r) => r.state())).toMatchObject({ lastError: null });
    expect(await mirrorCalls(o, "local_queue_drained")).toHaveLength(1);
    expect(o.errors).toEqual([]);
  });
});
