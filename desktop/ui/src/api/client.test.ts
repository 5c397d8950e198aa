// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { adoptCacheOwner, flushOfflineCache, readCachedApiData, writeCachedApiData, writeNotFound } from "./cache";
import { apiRequest, apiWrite, drainOfflineQueue, isQueuedOrOffline } from "./client";
import { ApiRequestError, OfflineDuplicateError, OfflineQueuedError } from "./errors";
import { nativeMirror, setLocalMirror } from "./mirror";
import { QUEUE_KEY, readOfflineSyncQueue, readOfflineSyncState } from "./queue";
import { freshPage, signIn, type Page, type Reply, type SeenRequest } from "./test-support";
import { setWebToken } from "./web-token";

let page: Page;
beforeEach(() => {
  page = freshPage();
  signIn("tok");
});
afterEach(() => {
  vi.useRealTimers();
});

const pending = () => readOfflineSyncQueue().filter((i) => i.status === "pending");
const route = (table: Record<string, Reply | ((r: SeenRequest) => Reply)>) => {
  page.server.handler = (req) => {
    const hit = table[`${req.method} ${req.path}`];
    if (hit === undefined) return { status: 404, json: { detail: "Not found" } };
    return typeof hit === "function" ? hit(req) : hit;
  };
};

describe("requests", () => {
  it("sends the bearer, a JSON body and an idempotency key on writes only", async () => {
    route({ "GET /customers": { status: 200, json: [] }, "POST /notes": { status: 200, json: { id: "n1" } } });
    await apiRequest("/customers");
    await apiRequest("/notes", { method: "POST", body: { a: 1 } });
    const [get, post] = page.server.seen;
    expect(get!.headers).toEqual({ Authorization: "Bearer tok" });
    expect(post!.headers).toMatchObject({ Authorization: "Bearer tok", "Content-Type": "application/json" });
    expect(post!.headers["Idempotency-Key"]).toMatch(/^[0-9a-f-]{36}$/);
  });

  it("hands every cached read to the native mirror, as laid over with the queue", async () => {
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    writeCachedApiData("tok", "/customers", []);
    page.online.value = false;
    const c = await apiRequest<{ id: string }>("/customers", { method: "POST", body: { name: "Jo" } });
    page.online.value = true;
    route({ "GET /customers": { status: 200, json: [{ id: "c1", name: "Al" }] } });
    await apiRequest("/customers");
    await new Promise((r) => setTimeout(r, 0));
    const snap = invoke.mock.calls.find((call) => call[0] === "local_cache_snapshot");
    expect(snap![1]).toEqual({ path: "/customers", data: [expect.objectContaining({ id: c.id, name: "Jo" }), { id: "c1", name: "Al" }] });
  });

  it("returns nothing for 204 and the server's detail for an error", async () => {
    route({
      "DELETE /notes/1": { status: 204 },
      "POST /notes": { status: 409, json: { detail: [{ loc: ["body", "text"], msg: "too long" }] } },
    });
    expect(await apiRequest("/notes/1", { method: "DELETE" })).toBeUndefined();
    await expect(apiRequest("/notes", { method: "POST", body: {} })).rejects.toMatchObject({
      message: "body > text: too long",
      status: 409,
    });
  });

  it("caches a read and serves it when the browser is offline; a miss is remembered as wanted", async () => {
    route({ "GET /customers?include_inactive=false": { status: 200, json: [{ id: "c1" }] } });
    await apiRequest("/customers?include_inactive=false");
    page.online.value = false;
    const misses: unknown[] = [];
    const onMiss = (e: Event) => misses.push((e as CustomEvent).detail);
    window.addEventListener("vek:offline-miss", onMiss);
    expect(await apiRequest("/customers?x=2")).toEqual([{ id: "c1" }]);
    await expect(apiRequest("/bills")).rejects.toMatchObject({
      message: "You are offline and this has not been opened on this device yet. It will load when you are back online.",
      status: 0,
    });
    window.removeEventListener("vek:offline-miss", onMiss);
    expect(misses).toEqual([{ path: "/bills" }]);
    expect(JSON.parse(localStorage.getItem("vek:offline-wanted")!)).toEqual(["/bills"]);
    expect(page.server.seen).toHaveLength(1);
  });

  it("answers a timed-out read from the newest cached answer of the path, else says there is no connection", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    writeCachedApiData("tok", "/issued-receipts?page_size=200", ["older"]);
    page.clock.now += 1000;
    writeCachedApiData("tok", "/issued-receipts?view=all", ["newer"]);
    page.server.handler = () => "hang";
    const read = apiRequest("/issued-receipts?page=9");
    await vi.advanceTimersByTimeAsync(8_000);
    expect(await read).toEqual(["newer"]);
    page.clock.now += 20_000;
    const miss = apiRequest("/bills").catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(8_000);
    expect(await miss).toMatchObject({ message: "No connection right now, and this has not been opened on this device yet.", status: 0 });
  });

  it("treats the 15 seconds after a failed request as offline, unless the browser says online", async () => {
    page.server.handler = () => "network-error";
    await expect(apiRequest("/notes", { method: "POST", body: {}, token: null })).rejects.toThrow("Failed to fetch");
    expect(readOfflineSyncState().isOnline).toBe(false);
    page.server.handler = () => ({ status: 200, json: [] });
    page.clock.now += 14_000;
    await expect(apiRequest("/aisle/x", { method: "POST", body: {} })).rejects.toThrow("Failed to fetch: device is offline.");
    expect(page.server.seen).toHaveLength(1);
    window.dispatchEvent(new Event("online"));
    await apiRequest("/branches");
    expect(page.server.seen).toHaveLength(2);
    expect(readOfflineSyncState().isOnline).toBe(true);
  });

  it("uses the cached not-found marker offline", async () => {
    writeNotFound("tok", "/bills/b9", "Bill not found");
    page.online.value = false;
    await expect(apiRequest("/bills/b9")).rejects.toMatchObject({ message: "Bill not found", status: 404 });
  });

  it("drops the cached answer of a read refused with 403", async () => {
    writeCachedApiData("tok", "/payroll/overview", { x: 1 });
    route({ "GET /payroll/overview": { status: 403, json: { detail: "No access" } } });
    await expect(apiRequest("/payroll/overview")).rejects.toMatchObject({ status: 403 });
    expect(readCachedApiData("tok", "/payroll/overview")).toBeNull();
  });

  it("queues a queueable write answered 503 and passes the detail on for one that is not", async () => {
    route({ "POST /customers": { status: 503, json: { detail: "busy" } }, "POST /auth/refresh": { status: 503, json: { detail: "busy" } } });
    const made = await apiRequest<{ id: string }>("/customers", { method: "POST", body: { name: "Jo" } });
    expect(made.id).toMatch(/^local-cust-/);
    await expect(apiRequest("/auth/refresh", { method: "POST", body: {} })).rejects.toMatchObject({ message: "busy", status: 503 });
    expect(pending().map((i) => i.path)).toEqual(["/customers"]);
  });
});

describe("offline queue", () => {
  beforeEach(() => {
    page.online.value = false;
  });

  it("never answers a till sale with a local record: it waits, named POS sale", async () => {
    signIn("s3cr3t-bearer");
    const err = await apiRequest("/pos/sales", { method: "POST", body: { lines: [] } }).catch((e: unknown) => e);
    expect(err).toBeInstanceOf(OfflineQueuedError);
    expect((err as Error).message).toBe("POS sale saved on this device — it will send itself when you are back online.");
    expect(pending()).toHaveLength(1);
    expect(pending()[0]).toMatchObject({ label: "POS sale", id: `queue-${pending()[0]!.idempotencyKey}`, owner: "u1:b1" });
    expect(localStorage.getItem(QUEUE_KEY)).not.toContain("s3cr3t-bearer");
  });

  it("fails a never-queued write offline, even when its first segment only starts with the word", async () => {
    await expect(apiRequest("/aisles/1", { method: "POST", body: {} })).rejects.toThrow(new TypeError("Failed to fetch: device is offline."));
    expect(pending()).toHaveLength(0);
  });

  it("keeps one item for the same edit within 10 minutes, and a second after", async () => {
    writeCachedApiData("tok", "/customers", [{ id: "c1", name: "Jo" }]);
    await apiRequest("/customers/c1", { method: "PATCH", body: { name: "Jo B" } });
    expect(await apiRequest("/customers/c1", { method: "PATCH", body: { name: "Jo B" } })).toMatchObject({ name: "Jo B" });
    expect(pending()).toHaveLength(1);
    page.clock.now += 10 * 60_000 + 1;
    await apiRequest("/customers/c1", { method: "PATCH", body: { name: "Jo B" } });
    expect(pending()).toHaveLength(2);
  });

  it("removes every queued write of a customer made offline when it is deleted unsent", async () => {
    writeCachedApiData("tok", "/customers", []);
    const c = await apiRequest<{ id: string }>("/customers", { method: "POST", body: { name: "Jo" } });
    await apiRequest(`/customers/${c.id}`, { method: "PATCH", body: { phone: "0700" } });
    await apiRequest(`/customers/${c.id}`, { method: "DELETE" });
    expect(readOfflineSyncQueue()).toEqual([]);
    expect(readCachedApiData("tok", "/customers")).toMatchObject([{ id: c.id, is_active: false }]);
  });

  it("tells the caller when there is no room left for the queue", async () => {
    const real = Storage.prototype.setItem;
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, k: string, v: string) {
      if (k === QUEUE_KEY) throw new DOMException("full", "QuotaExceededError");
      real.call(this, k, v);
    });
    await expect(apiRequest("/pos/sales", { method: "POST", body: {} })).rejects.toThrow(
      "This device has run out of room to keep unsent work. Connect to the internet to send what is waiting, then try again.",
    );
    spy.mockRestore();
  });

  it("lets a page take over a kept write", async () => {
    const err = await apiRequest("/transactions/manual", { method: "POST", body: { amount_minor: 5 } }).catch((e: unknown) => e);
    expect(isQueuedOrOffline(err)).toBe(true);
    expect(readOfflineSyncQueue()).toEqual([]);
    expect(isQueuedOrOffline(new ApiRequestError("x", 409))).toBe(true); // the browser is offline
    page.online.value = true;
    expect(isQueuedOrOffline(new ApiRequestError("x", 409))).toBe(false);
  });
});

describe("a second identical payment offline", () => {
  beforeEach(() => {
    page.online.value = false;
  });

  it("is told it is already waiting, answered with the first record, and counted once", async () => {
    writeCachedApiData("tok", "/customers/credit", [{ customer_id: "c1", balance_minor: 10_000, total_paid_minor: 0, entry_count: 1 }]);
    const pay = { entry_type: "payment", amount_minor: 2_000, note: "cash" };
    const first = await apiRequest<{ id: string }>("/customers/c1/credit", { method: "POST", body: pay });
    const again = await apiRequest("/customers/c1/credit", { method: "POST", body: pay }).catch((e: unknown) => e);
    expect(again).toBeInstanceOf(OfflineDuplicateError);
    expect(again).toMatchObject({
      queued: true,
      duplicate: true,
      message: "The same entry is already waiting on this computer. Change the note to record a second one.",
      itemId: pending()[0]!.id,
      result: first,
    });
    expect(pending()).toHaveLength(1);
    // a page that takes kept writes over must not lose the first call's item
    expect(isQueuedOrOffline(again)).toBe(true);
    expect(pending()).toHaveLength(1);
    expect(await apiRequest("/customers/credit")).toMatchObject([{ balance_minor: 8_000, total_paid_minor: 2_000, entry_count: 2 }]);

    // a changed note is a second entry
    await apiRequest("/customers/c1/credit", { method: "POST", body: { ...pay, note: "cash, second" } });
    expect(pending()).toHaveLength(2);
  });

  it("is a queued write outcome with the first record for the page kit", async () => {
    const pay = { entry_type: "payment", amount_minor: 3_000, note: "mobile" };
    const first = await apiWrite<{ id: string }>("/customers/c1/credit", { method: "POST", body: pay });
    const again = await apiWrite<{ id: string }>("/customers/c1/credit", { method: "POST", body: pay });
    expect(first.queued).toBe(true);
    expect(again).toEqual({
      queued: true,
      notice: "The same entry is already waiting on this computer. Change the note to record a second one.",
      data: first.data,
    });
    expect(pending()).toHaveLength(1);
  });

  it("answers a repeated till sale as already waiting too", async () => {
    await apiRequest("/pos/sales", { method: "POST", body: { lines: [{ qty: 1 }] } }).catch(() => undefined);
    const again = await apiRequest("/pos/sales", { method: "POST", body: { lines: [{ qty: 1 }] } }).catch((e: unknown) => e);
    expect(again).toBeInstanceOf(OfflineDuplicateError);
    expect(pending()).toHaveLength(1);
  });
});

describe("private writes", () => {
  it.each([
    ["POST", "/auth/change-password", { current_password: "old-pw-1", new_password: "new-pw-2" }, "new-pw-2"],
    ["PUT", "/payroll/payout-providers/airtel", { environment: "sandbox", values: { api_secret: "wallet-secret-3" } }, "wallet-secret-3"],
    ["PUT", "/hr/employees/e1/kiosk-pin", { pin: "4711" }, "4711"],
  ] as const)("%s %s reaches neither the cached lists nor the native store", async (method, path, body, secret) => {
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    route({ [`${method} ${path}`]: { status: 204 } });
    await apiRequest(path, { method, body });
    page.online.value = false;
    await expect(apiRequest(path, { method, body })).rejects.toThrow(new TypeError("Failed to fetch: device is offline."));
    await new Promise((r) => setTimeout(r, 0));
    expect(invoke).not.toHaveBeenCalled();
    expect(readOfflineSyncQueue()).toEqual([]);
    for (let i = 0; i < localStorage.length; i++) expect(localStorage.getItem(localStorage.key(i)!)).not.toContain(secret);
  });

  it("keeps the kiosk link the server answers with out of the native store", async () => {
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    route({ "POST /hr/kiosks": { status: 200, json: { id: "k1", path: "/kiosk/one-time-link" } } });
    expect(await apiRequest("/hr/kiosks", { method: "POST", body: { name: "Gate", require_photo: true } })).toEqual({
      id: "k1",
      path: "/kiosk/one-time-link",
    });
    await new Promise((r) => setTimeout(r, 0));
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe("bearer links", () => {
  // everything kept on this computer: web storage, the cache's database, the native store
  const kept = async (invoke: ReturnType<typeof vi.fn>) => {
    await new Promise((r) => setTimeout(r, 0));
    await flushOfflineCache();
    const storage = Array.from({ length: localStorage.length }, (_, i) => localStorage.getItem(localStorage.key(i)!));
    return JSON.stringify([storage, [...page.store.records.values()], invoke.mock.calls]);
  };

  it.each([
    ["POST", "/payroll/runs/r1/payslip-links", { links: [{ line_id: "l1", url: "https://pay.example/p/s3cr3t-1" }] }],
    ["POST", "/share-links", { url: "https://pay.example/s/s3cr3t-2", expires_at: "2026-03-17" }],
    ["POST", "/accounting/report-shares", { id: "s1", url: "https://pay.example/r/s3cr3t-3", label: null }],
    ["POST", "/issued-receipts/r1/share", { url: "https://pay.example/rc/s3cr3t-4" }],
    ["POST", "/external-threads", { id: "t1", guest_token: "s3cr3t-5", status: "open" }],
  ] as const)("%s %s: the page gets the link; nothing keeps it", async (method, path, answer) => {
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    route({ [`${method} ${path}`]: { status: 200, json: answer } });
    expect(await apiWrite(path, { method, body: {}, queue: false })).toEqual({ queued: false, notice: null, data: answer });
    expect(await kept(invoke)).not.toContain("s3cr3t");
  });

  it("drops links and secret values from read answers before they are cached or mirrored", async () => {
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    const answers = {
      "/external-threads": [{ id: "t1", guest_token: "s3cr3t-1", external_participant_name: "Grace" }],
      "/accounting/report-shares": [{ id: "s1", url: "https://x/r/s3cr3t-2", label: "March" }],
      "/issued-receipts/r1/html": { html: "<p>Receipt</p>", share_url: "https://x/rc/s3cr3t-3", template_id: null },
      "/payroll/payout-providers": { providers: [{ provider: "mtn", fields: [{ key: "api_key", secret: true, is_set: true, value: "s3cr3t-4" }] }] },
    };
    route(Object.fromEntries(Object.entries(answers).map(([p, json]) => [`GET ${p}`, { status: 200, json }])));
    for (const [path, answer] of Object.entries(answers)) expect(await apiRequest(path)).toEqual(answer);
    expect(await kept(invoke)).not.toContain("s3cr3t");
    expect(readCachedApiData("tok", "/external-threads")).toEqual([{ id: "t1", external_participant_name: "Grace" }]);
    expect(invoke.mock.calls.filter((c) => c[0] === "local_cache_snapshot").map((c) => c[1].path)).toEqual(Object.keys(answers));
  });
});

describe("a refused edit", () => {
  it("is shown at once and taken back from the cached lists when the server refuses it", async () => {
    writeCachedApiData("tok", "/customers", [{ id: "c1", name: "Jo", phone: "0700" }]);
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    let shownWhileSending: unknown = null;
    route({
      "PATCH /customers/c1": () => {
        shownWhileSending = readCachedApiData("tok", "/customers");
        return { status: 422, json: { detail: "That phone number is taken." } };
      },
    });
    await expect(apiRequest("/customers/c1", { method: "PATCH", body: { phone: "0711" } })).rejects.toMatchObject({
      message: "That phone number is taken.",
      status: 422,
    });
    expect(shownWhileSending).toMatchObject([{ id: "c1", phone: "0711" }]);
    expect(readCachedApiData("tok", "/customers")).toEqual([{ id: "c1", name: "Jo", phone: "0700" }]);
    await new Promise((r) => setTimeout(r, 0));
    expect(invoke.mock.calls.filter((c) => c[0] === "local_apply_mutation")).toEqual([]);
  });

  it("keeps an answer that arrived meanwhile", async () => {
    writeCachedApiData("tok", "/customers", [{ id: "c1", name: "Jo" }]);
    route({
      "PATCH /customers/c1": () => {
        writeCachedApiData("tok", "/customers", [{ id: "c1", name: "Jo" }, { id: "c2", name: "Al" }]);
        return { status: 409, json: { detail: "changed" } };
      },
    });
    await apiRequest("/customers/c1", { method: "PATCH", body: { name: "Jon" } }).catch(() => undefined);
    expect(readCachedApiData("tok", "/customers")).toEqual([{ id: "c1", name: "Jo" }, { id: "c2", name: "Al" }]);
  });
});

describe("an edit made offline and refused when the queue is sent", () => {
  it("leaves the cached list as the server has it: the refused edit gone, the accepted one kept", async () => {
    writeCachedApiData("tok", "/customers", [{ id: "c1", name: "Jo", phone: "0700" }, { id: "c2", name: "Al", phone: "0722" }]);
    page.online.value = false;
    await apiWrite("/customers/c1", { method: "PATCH", body: { phone: "0711" } });
    await apiWrite("/customers/c2", { method: "PATCH", body: { phone: "0733" } });
    expect(readCachedApiData("tok", "/customers")).toMatchObject([{ id: "c1", phone: "0711" }, { id: "c2", phone: "0733" }]);
    page.online.value = true;
    route({
      "PATCH /customers/c1": { status: 422, json: { detail: "That phone number is taken." } },
      "PATCH /customers/c2": { status: 200, json: { id: "c2", name: "Al", phone: "0733" } },
      "GET /customers": { status: 200, json: [{ id: "c1", name: "Jo", phone: "0700" }, { id: "c2", name: "Al", phone: "0733" }] },
    });
    await drainOfflineQueue();
    expect(readOfflineSyncQueue().map((i) => [i.path, i.status])).toEqual([["/customers/c1", "failed"]]);
    expect(readCachedApiData("tok", "/customers")).toMatchObject([{ id: "c1", name: "Jo", phone: "0700" }, { id: "c2", phone: "0733" }]);
  });
});

describe("drain", () => {
  it("sends a product made offline exactly once with its key, and swaps its id everywhere", async () => {
    const invoke = vi.fn(async (_cmd: string, _args: Record<string, unknown>) => null);
    setLocalMirror(nativeMirror(invoke));
    writeCachedApiData("tok", "/products?include_inactive=false", [{ id: "p0", name: "Old" }]);
    writeCachedApiData("tok", "/products", { items: [{ id: "p0" }] });
    page.online.value = false;
    const p = await apiRequest<{ id: string }>("/products", { method: "POST", body: { name: " Tea " } });
    expect(p.id).toMatch(/^local-prod-[0-9a-f-]{36}$/);
    expect(readCachedApiData("tok", "/products?include_inactive=false")).toMatchObject([{ id: p.id, name: "Tea" }, { id: "p0" }]);
    // a later write refers to the unsent record, so it waits behind it even online
    page.online.value = true;
    await apiRequest("/products/p0/stock-adjustments", { method: "POST", body: { source_id: p.id, delta_qty: 1 } });
    expect(page.server.seen).toHaveLength(0);
    const [first, second] = pending();

    route({
      "POST /products": { status: 201, json: { id: "p9", name: "Tea" } },
      "POST /products/p0/stock-adjustments": { status: 200, json: { id: "p0", stock_qty: 1 } },
    });
    await Promise.all([drainOfflineQueue(), drainOfflineQueue()]);
    await drainOfflineQueue();

    const writes = page.server.writes();
    expect(writes.map((w) => w.path)).toEqual(["/products", "/products/p0/stock-adjustments"]);
    expect(writes[0]!.headers["Idempotency-Key"]).toBe(first!.idempotencyKey);
    expect(writes[1]!.headers["Idempotency-Key"]).toBe(second!.idempotencyKey);
    expect(writes[1]!.body).toEqual({ source_id: "p9", delta_qty: 1 });
    expect(readOfflineSyncQueue()).toEqual([]);
    expect(JSON.stringify(readCachedApiData("tok", "/products?include_inactive=false"))).not.toContain("local-prod");
    expect(readCachedApiData("tok", "/products?include_inactive=false")).toMatchObject([{ id: "p9", name: "Tea" }, { id: "p0" }]);
    await new Promise((r) => setTimeout(r, 0));
    const cmds = invoke.mock.calls.map((c) => c[0]);
    expect(invoke).toHaveBeenCalledWith("local_remap_id", { oldId: p.id, newId: "p9", entity: { id: "p9", name: "Tea" } });
    expect(cmds[cmds.length - 1]).toBe("local_queue_drained");
    expect(readOfflineSyncState()).toMatchObject({ isSyncing: false, pendingCount: 0, lastError: null });
  });

  it("marks a refused item failed and goes on; a server error stops with the item still waiting", async () => {
    page.online.value = false;
    for (const n of ["a", "b", "c"]) await apiRequest(`/notes/${n}`, { method: "PATCH", body: { n } });
    page.online.value = true;
    route({
      "PATCH /notes/a": { status: 409, json: { detail: "Already closed" } },
      "PATCH /notes/b": { status: 500, json: {} },
      "PATCH /notes/c": { status: 200, json: {} },
    });
    await drainOfflineQueue();
    const q = readOfflineSyncQueue();
    expect(q.map((i) => [i.path, i.status, i.attemptCount])).toEqual([
      ["/notes/a", "failed", 1],
      ["/notes/b", "pending", 1],
      ["/notes/c", "pending", 0],
    ]);
    expect(q[0]!.lastError).toBe("Already closed");
    expect(readOfflineSyncState().lastError).toBe("Change is waiting for the server.");
  });

  it("stops at a 401 and asks for a new sign-in; a new token of the same account sends it", async () => {
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "1" } });
    page.online.value = true;
    route({ "PATCH /customers/c1": (r) => (r.headers.Authorization === "Bearer tok2" ? { status: 200, json: { id: "c1" } } : { status: 401, json: { detail: "expired" } }) });
    await drainOfflineQueue();
    expect(readOfflineSyncState().lastError).toBe("Sign in again to send what is waiting.");
    expect(pending()[0]!.lastError).toBe("Sign in again on this device to send this.");
    signIn("tok2");
    await drainOfflineQueue();
    expect(readOfflineSyncQueue()).toEqual([]);
  });

  it("re-reads the token when it changed while the item was on its way", async () => {
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "1" } });
    page.online.value = true;
    writeCachedApiData("tok2", "/auth/me", { user: { id: "u1" }, active_business: { id: "b1" } });
    route({
      "PATCH /customers/c1": (r) => {
        if (r.headers.Authorization === "Bearer tok") {
          setWebToken("tok2");
          return { status: 401, json: { detail: "expired" } };
        }
        return { status: 200, json: { id: "c1" } };
      },
    });
    await drainOfflineQueue();
    expect(page.server.writes().map((w) => w.headers.Authorization)).toEqual(["Bearer tok", "Bearer tok2"]);
    expect(readOfflineSyncQueue()).toEqual([]);
  });

  it("sends only the items of the signed-in user and business", async () => {
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "b1" } });
    signIn("tok", "b2");
    await apiRequest("/customers/c2", { method: "PATCH", body: { phone: "b2" } });
    page.online.value = true;
    route({ "PATCH /customers/c1": { status: 200, json: {} }, "PATCH /customers/c2": { status: 200, json: {} } });
    await drainOfflineQueue();
    expect(page.server.writes().map((w) => w.path)).toEqual(["/customers/c2"]);
    expect(pending().map((i) => [i.path, i.owner])).toEqual([["/customers/c1", "u1:b1"]]);
    signIn("tok", "b1");
    await drainOfflineQueue();
    expect(readOfflineSyncQueue()).toEqual([]);
  });

  it("sends a queued photo as form data with only the bearer; a lost photo is refused on the spot", async () => {
    writeCachedApiData("tok", "/products", [{ id: "p1", image_thumb_url: null }]);
    page.online.value = false;
    const form = () => {
      const f = new FormData();
      f.append("file", new File([new Uint8Array([7, 8])], "shelf.png", { type: "image/png" }));
      return f;
    };
    await apiRequest("/products/p1/image", { method: "POST", body: form() });
    await apiRequest("/products/p1/image", { method: "POST", body: form() });
    expect(pending()).toHaveLength(1);
    expect(readCachedApiData("tok", "/products")).toMatchObject([{ image_thumb_url: "data:image/png;base64,Bwg=" }]);
    page.online.value = true;
    route({ "POST /products/p1/image": { status: 200, json: { id: "p1", image_thumb_url: "https://cdn/x.png" } } });
    await drainOfflineQueue();
    const [sent] = page.server.writes();
    expect(sent!.headers).toEqual({ Authorization: "Bearer tok" });
    const file = (sent!.body as FormData).get("file") as File;
    expect(file.name).toBe("shelf.png");
    expect([...new Uint8Array(await file.arrayBuffer())]).toEqual([7, 8]);
    expect(readCachedApiData("tok", "/products")).toMatchObject([{ image_thumb_url: "https://cdn/x.png" }]);

    localStorage.setItem(
      QUEUE_KEY,
      JSON.stringify([{ id: "queue-gone", label: "Product photo", path: "/products/p1/image", method: "POST", body: {}, status: "pending", blobKey: "vek:offline-blob:queue-gone", owner: "u1:b1" }]),
    );
    await drainOfflineQueue();
    expect(readOfflineSyncQueue()[0]).toMatchObject({ status: "failed", lastError: "Queued image file is missing on this device." });
    expect(readOfflineSyncState().lastError).toBe("Product photo needs attention: Queued image file is missing on this device.");
  });

  it("ties a write made before the account was known to its session's token, never to another", async () => {
    setWebToken("early");
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "1" } });
    expect(pending()[0]).toMatchObject({ owner: null, tokenDigest: expect.stringMatching(/^[0-9a-f]{64}$/) });
    page.online.value = true;
    route({ "PATCH /customers/c1": { status: 200, json: {} } });
    signIn("someone-else");
    await drainOfflineQueue();
    expect(page.server.writes()).toEqual([]);
    setWebToken("early");
    await drainOfflineQueue();
    expect(page.server.writes().map((w) => w.headers.Authorization)).toEqual(["Bearer early"]);
  });

  it("gives a write made before the account was known that account, so a new sign-in sends it", async () => {
    setWebToken("early");
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "1" } });
    expect(pending()[0]).toMatchObject({ owner: null });
    // the account answer arrives for the token the item was made under
    writeCachedApiData("early", "/auth/me", { user: { id: "u1" }, active_business: { id: "b1" } });
    expect(pending()[0]).toMatchObject({ owner: "u1:b1", tokenDigest: null });
    page.online.value = true;
    route({ "PATCH /customers/c1": (r) => (r.headers.Authorization === "Bearer fresh" ? { status: 200, json: { id: "c1" } } : { status: 401, json: { detail: "expired" } }) });
    await drainOfflineQueue();
    expect(pending()[0]!.lastError).toBe("Sign in again on this device to send this.");
    // "Sign in again": a new token of the same user and business
    signIn("fresh");
    await drainOfflineQueue();
    expect(readOfflineSyncQueue()).toEqual([]);
    expect(page.server.writes().map((w) => w.headers.Authorization)).toEqual(["Bearer early", "Bearer fresh"]);
  });

  it("files a write made right after a business switch under the business chosen", async () => {
    page.online.value = false;
    // the switch names the new business before any account answer of it is cached
    adoptCacheOwner("tok", "u1", "b2");
    await apiRequest("/customers/c9", { method: "PATCH", body: { phone: "b2" } });
    expect(pending()[0]).toMatchObject({ owner: "u1:b2" });
    page.online.value = true;
    route({ "PATCH /customers/c9": { status: 200, json: {} } });
    signIn("tok", "b1");
    await drainOfflineQueue();
    expect(page.server.writes()).toEqual([]);
    signIn("tok", "b2");
    await drainOfflineQueue();
    expect(page.server.writes().map((w) => w.path)).toEqual(["/customers/c9"]);
  });

  it("never sends a write of an unknown account once a switch named the token's business", async () => {
    setWebToken("early");
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "1" } });
    adoptCacheOwner("early", "u1", "b2");
    page.online.value = true;
    route({ "PATCH /customers/c1": { status: 200, json: {} } });
    await drainOfflineQueue();
    expect(page.server.writes()).toEqual([]);
    expect(pending()).toHaveLength(1);
  });

  it("stops when the connection drops during the run", async () => {
    page.online.value = false;
    await apiRequest("/notes/a", { method: "PATCH", body: {} });
    page.online.value = true;
    page.server.handler = () => "network-error";
    await drainOfflineQueue();
    expect(readOfflineSyncState().lastError).toBe("Change will retry when connection is stable.");
    expect(pending()).toHaveLength(1);
  });
});
