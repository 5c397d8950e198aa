// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  cacheOwnerKey,
  flushOfflineCache,
  listCachedApiPaths,
  loadOfflineCache,
  mutateCachedApiByPrefix,
  purgeCachedApiData,
  readCachedApiData,
  readNearestCachedApiData,
  resetOfflineCacheMemory,
  configureOfflineCache,
  subscribeToCachedApiData,
  writeCachedApiData,
  markWanted,
  wantedPaths,
  jsonLongerThan,
  readNotFound,
  removeCachedApiData,
  writeNotFound,
} from "./cache";
import { freshPage, signIn, type Page } from "./test-support";
import { sha256Hex } from "./sha256";

let page: Page;
beforeEach(() => {
  page = freshPage();
});

const lsKey = (owner: string, path: string) => `vek:api-cache:${owner}:${path}`;

describe("owner keys", () => {
  it("keys by token digest until the account answer names user and business", () => {
    writeCachedApiData("t1", "/products", [{ id: "p1" }]);
    expect(cacheOwnerKey("t1")).toBe(sha256Hex("t1"));
    signIn("t1");
    expect(cacheOwnerKey("t1")).toBe("o:u1:b1");
    // the answer written under the digest is still read through the token key
    expect(readCachedApiData("t1", "/products")).toEqual([{ id: "p1" }]);
    expect(cacheOwnerKey(null)).toBe("public");
  });

  it("moves to the new business after a switch, leaving the old answers unread", () => {
    signIn("t1", "b1");
    writeCachedApiData("t1", "/invoices", [{ id: "i-b1" }]);
    signIn("t1", "b2");
    expect(cacheOwnerKey("t1")).toBe("o:u1:b2");
    expect(readCachedApiData("t1", "/invoices")).toBeNull();
    writeCachedApiData("t1", "/invoices", [{ id: "i-b2" }]);
    signIn("t1", "b1");
    expect(readCachedApiData("t1", "/invoices")).toEqual([{ id: "i-b1" }]);
  });

  it("keeps at most 12 tokens in the owner map", () => {
    for (let i = 0; i < 14; i++) signIn(`tok${i}`);
    const map = JSON.parse(localStorage.getItem("vek:cache-owner")!) as Record<string, string>;
    expect(Object.keys(map)).toHaveLength(12);
    expect(map[sha256Hex("tok0")]).toBeUndefined();
    expect(map[sha256Hex("tok13")]).toBe("o:u1:b1");
  });
});

describe("reads", () => {
  it("serves the newest answer of the same path with another query", () => {
    signIn("t");
    writeCachedApiData("t", "/issued-receipts?view=all&page=1&page_size=50", ["a"]);
    page.clock.now += 1000;
    writeCachedApiData("t", "/issued-receipts?page_size=200", ["b"]);
    expect(readNearestCachedApiData("t", "/issued-receipts?page=3")).toEqual(["b"]);
    expect(readNearestCachedApiData("t", "/issued-receipts")).toEqual(["b"]);
    expect(readNearestCachedApiData("t", "/issued-receipts-other")).toBeNull();
  });

  it("never serves a neighbour's not-found marker as an answer", () => {
    signIn("t");
    writeNotFound("t", "/invoices?status=void", "No such view");
    page.clock.now += 1000;
    expect(readNearestCachedApiData("t", "/invoices?page=2")).toBeNull();
    expect(readNearestCachedApiData("t", "/invoices")).toBeNull();
    writeCachedApiData("t", "/invoices?page=1", [{ id: "i1" }]);
    page.clock.now += 1000;
    writeNotFound("t", "/invoices?status=gone", "No such view");
    expect(readNearestCachedApiData("t", "/invoices?page=2")).toEqual([{ id: "i1" }]);
    expect(readNotFound("t", "/invoices?status=void")).toEqual({ status: 404, detail: "No such view" });
    expect(readNotFound("t", "/invoices?page=2")).toBeNull();
  });

  it("falls back to local storage, and loads the indexed database into memory", async () => {
    signIn("t");
    writeCachedApiData("t", "/branches", [{ id: "br" }]);
    writeCachedApiData("t", "/big", "x".repeat(130_000));
    await flushOfflineCache();
    resetOfflineCacheMemory();
    configureOfflineCache({ channel: null, store: null });
    expect(readCachedApiData("t", "/branches")).toEqual([{ id: "br" }]);
    expect(readCachedApiData("t", "/big")).toBeNull();
    resetOfflineCacheMemory();
    configureOfflineCache({ channel: null, store: page.store });
    await loadOfflineCache();
    expect(readCachedApiData("t", "/big")).toHaveLength(130_000);
  });

  it("lists the owner's paths newest first", () => {
    signIn("t");
    page.clock.now += 1000;
    writeCachedApiData("t", "/a", 1);
    page.clock.now += 1000;
    writeCachedApiData("t", "/b", 2);
    expect(listCachedApiPaths("t").map((e) => e.path)).toEqual(["/b", "/a", "/auth/me"]);
  });
});

describe("local storage copy", () => {
  it("never writes an entry over 120,000 characters there", async () => {
    signIn("t");
    writeCachedApiData("t", "/big", "x".repeat(130_000));
    await flushOfflineCache();
    expect(localStorage.getItem(lsKey("o:u1:b1", "/big"))).toBeNull();
    expect(page.store.records.has(lsKey("o:u1:b1", "/big"))).toBe(true);
  });

  it("drops the oldest entries until a new one fits in 1,500,000 characters", async () => {
    signIn("t");
    for (let i = 0; i < 15; i++) {
      page.clock.now += 1000;
      writeCachedApiData("t", `/fill/${i}`, "y".repeat(99_200));
      await flushOfflineCache();
    }
    page.clock.now += 1000;
    writeCachedApiData("t", "/new", "z".repeat(50_000));
    await flushOfflineCache();
    let total = 0;
    for (let i = 0; i < localStorage.length; i++) {
      const k = localStorage.key(i)!;
      if (k.startsWith("vek:api-cache:")) total += localStorage.getItem(k)!.length;
    }
    expect(total).toBeLessThanOrEqual(1_500_000);
    expect(localStorage.getItem(lsKey("o:u1:b1", "/new"))).not.toBeNull();
    expect(localStorage.getItem(lsKey("o:u1:b1", "/fill/0"))).toBeNull();
    expect(localStorage.getItem(lsKey("o:u1:b1", "/fill/14"))).not.toBeNull();
  });

  it("clears every cached answer from local storage when a write does not fit, then writes once more", async () => {
    signIn("t");
    writeCachedApiData("t", "/old", [1]);
    await flushOfflineCache();
    const real = Storage.prototype.setItem;
    let failures = 1;
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, k: string, v: string) {
      if (k.includes("/new") && failures-- > 0) throw new DOMException("full", "QuotaExceededError");
      real.call(this, k, v);
    });
    writeCachedApiData("t", "/new", [2]);
    await flushOfflineCache();
    spy.mockRestore();
    expect(localStorage.getItem(lsKey("o:u1:b1", "/old"))).toBeNull();
    expect(localStorage.getItem(lsKey("o:u1:b1", "/new"))).not.toBeNull();
  });
});

describe("changes", () => {
  it("purges the token's answers and every business of its user", async () => {
    signIn("t", "b1");
    writeCachedApiData("t", "/x", 1);
    signIn("t", "b2");
    writeCachedApiData("t", "/x", 2);
    writeCachedApiData("other", "/x", 3);
    await flushOfflineCache();
    purgeCachedApiData("t");
    await flushOfflineCache();
    expect(readCachedApiData("t", "/x")).toBeNull();
    signIn("t", "b1");
    expect(readCachedApiData("t", "/x")).toBeNull();
    expect(readCachedApiData("other", "/x")).toBe(3);
    expect([...page.store.records.keys()].filter((k) => k.includes(":o:u1:b1:/x"))).toEqual([]);
  });

  it("a removed answer stays gone before the removal reaches local storage", async () => {
    signIn("t");
    writeCachedApiData("t", "/x", { n: 1 });
    await flushOfflineCache();
    resetOfflineCacheMemory();
    writeCachedApiData("t", "/x", { n: 2 });
    removeCachedApiData("t", "/x");
    expect(readCachedApiData("t", "/x")).toBeNull();
    await flushOfflineCache();
    expect(readCachedApiData("t", "/x")).toBeNull();
  });

  it("changes by prefix only what the change returns", () => {
    signIn("t");
    writeCachedApiData("t", "/products?a=1", [1]);
    writeCachedApiData("t", "/products/units", [2]);
    mutateCachedApiByPrefix("t", "/products", (path, data) => (path === "/products?a=1" ? [...(data as number[]), 9] : undefined));
    expect(readCachedApiData("t", "/products?a=1")).toEqual([1, 9]);
    expect(readCachedApiData("t", "/products/units")).toEqual([2]);
  });

  it("tells subscribers of the same path, whatever the query", () => {
    const heard: string[] = [];
    const stop = subscribeToCachedApiData("/invoices", () => heard.push("x"));
    writeCachedApiData(null, "/invoices?page=2", []);
    writeCachedApiData(null, "/bills", []);
    stop();
    writeCachedApiData(null, "/invoices", []);
    expect(heard).toEqual(["x"]);
  });

  it("keeps the newest 300 wanted paths without duplicates", () => {
    for (let i = 0; i < 305; i++) markWanted(`/p/${i}`);
    markWanted("/p/10");
    const list = wantedPaths();
    expect(list).toHaveLength(300);
    expect(list[list.length - 1]).toBe("/p/10");
    expect(list).not.toContain("/p/4");
  });
});

describe("size bound", () => {
  const values: unknown[] = [
    "a",
    [1, 2, 3],
    { a: "x", b: [true, null, 12345], c: undefined, d: { e: "é\n\"" } },
    Array.from({ length: 50 }, (_, i) => ({ id: `p${i}`, n: i, s: "x".repeat(i) })),
  ];
  it.each(values.map((v) => [JSON.stringify(v).slice(0, 30), v]))("never passes the real JSON length: %s", (_t, value) => {
    expect(jsonLongerThan(value, JSON.stringify(value).length)).toBe(false);
  });

  it("refuses a large list early", () => {
    const big = Array.from({ length: 20_000 }, (_, i) => ({ id: `p${i}`, name: "x".repeat(40) }));
    expect(jsonLongerThan(big, 120_000)).toBe(true);
    expect(jsonLongerThan([{ id: "p1" }], 120_000)).toBe(false);
  });
});
