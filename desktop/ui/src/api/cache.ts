// Offline cache of server answers, per signed-in user and business. Reads are
// synchronous against the parsed answers kept in memory; the indexed database,
// the other windows and local storage are brought up to date after the page's
// turn, so a write into a large list costs no serialisation on the spot.
// Answers handed out are shared with the cache: callers treat them as read-only.

import {
  broadcastCacheChannel,
  indexedDbCacheStore,
  type CacheChannel,
  type CacheEntry,
  type CacheStore,
} from "./cache-store";
import { fireWindowEvent, isRecord, localStore, nowIso } from "./env";
import { keptAnswer, pathWithoutQuery } from "./paths";
import { sha256Hex } from "./sha256";

export type { CacheEntry } from "./cache-store";

const PREFIX = "vek:api-cache:";
const BLOB_PREFIX = "vek:offline-blob:";
const OWNER_MAP_KEY = "vek:cache-owner";
const WANTED_KEY = "vek:offline-wanted";
const OWNER_MAP_MAX = 12;
const WANTED_MAX = 300;
export const ENTRY_LIMIT = 120_000;
export const TOTAL_LIMIT = 1_500_000;
export const NOT_FOUND_SUFFIX = "#not-found";

const memory = new Map<string, CacheEntry>();
const pending = new Map<string, CacheEntry | null>();
const listeners = new Set<(key: string) => void>();
const digests = new Map<string, string>();
let ownerMap: Record<string, string> | null = null;
let sizeIndex: Map<string, { len: number; updatedAt: string }> | null = null;
let sizeTotal = 0;
let flushTimer: ReturnType<typeof setTimeout> | null = null;
let loading: Promise<void> | null = null;
let store: CacheStore | null | undefined;
let channel: CacheChannel | null | undefined;

// Puts in the persistent layers (tests: in-memory stand-ins; null: none).
export function configureOfflineCache(parts: { store?: CacheStore | null; channel?: CacheChannel | null }): void {
  if (parts.store !== undefined) store = parts.store;
  if (parts.channel !== undefined) channel = parts.channel;
}

// Whether the indexed database has been read into memory, and what was
// dropped before it had (so the read does not bring it back).
let loadedAll = false;
const droppedWhileLoading = new Set<string>();

// Forgets everything held in memory; for tests that start a fresh page.
export function resetOfflineCacheMemory(): void {
  loadedAll = false;
  droppedWhileLoading.clear();
  memory.clear();
  pending.clear();
  digests.clear();
  ownerMap = null;
  sizeIndex = null;
  sizeTotal = 0;
  if (flushTimer !== null) clearTimeout(flushTimer);
  flushTimer = null;
  loading = null;
  store = undefined;
  channel = undefined;
}

function theStore(): CacheStore | null {
  if (store === undefined) store = indexedDbCacheStore();
  return store;
}

// ---- owner keys -------------------------------------------------------------

export function tokenDigest(token: string): string {
  let d = digests.get(token);
  if (d === undefined) {
    d = sha256Hex(token);
    digests.set(token, d);
  }
  return d;
}

function readOwnerMap(): Record<string, string> {
  if (ownerMap) return ownerMap;
  ownerMap = {};
  try {
    const raw = localStore()?.getItem(OWNER_MAP_KEY);
    const parsed: unknown = raw ? JSON.parse(raw) : null;
    if (isRecord(parsed)) {
      for (const [k, v] of Object.entries(parsed)) if (typeof v === "string") ownerMap[k] = v;
    }
  } catch {
    // a broken map only costs the owners of older tokens
  }
  return ownerMap;
}

function tokenKey(token: string | null): string {
  return token ? tokenDigest(token) : "public";
}

export function cacheOwnerKey(token: string | null): string {
  if (!token) return "public";
  const d = tokenDigest(token);
  return readOwnerMap()[d] ?? d;
}

// The account of a token as this page last learnt it: "{user id}:{business id or -}",
// or null while no account answer has been seen for it.
export function tokenOwner(token: string | null): string | null {
  if (!token) return null;
  const key = readOwnerMap()[tokenDigest(token)];
  return key !== undefined && key.startsWith("o:") ? key.slice(2) : null;
}

type OwnerListener = (digest: string, owner: string, first: boolean) => void;
let ownerListener: OwnerListener | null = null;

// Told each time a token's account is recorded; `first` when the token had no
// known account before and the account came from the server's own answer.
export function onCacheOwnerRecorded(fn: OwnerListener | null): void {
  ownerListener = fn;
}

function recordOwner(token: string | null, me: unknown, fromSwitch = false): void {
  if (!token || !isRecord(me) || !isRecord(me.user) || typeof me.user.id !== "string" || me.user.id === "") return;
  const biz = isRecord(me.active_business) && typeof me.active_business.id === "string" ? me.active_business.id : "";
  const owner = `o:${me.user.id}:${biz || "-"}`;
  const map = readOwnerMap();
  const d = tokenDigest(token);
  if (map[d] === owner) return;
  const first = map[d] === undefined && !fromSwitch;
  delete map[d];
  map[d] = owner;
  const keys = Object.keys(map);
  for (const k of keys.slice(0, Math.max(0, keys.length - OWNER_MAP_MAX))) delete map[k];
  try {
    localStore()?.setItem(OWNER_MAP_KEY, JSON.stringify(map));
  } catch {
    // kept in memory for this page
  }
  ownerListener?.(d, owner.slice(2), first);
}

// Records the owner of the token from the session a business switch answered.
// Pages reload at once, before a new "/auth/me" can arrive; their answers
// belong under the business just chosen, not the one left.
export function adoptCacheOwner(token: string | null, userId: string, businessId: string | null): void {
  recordOwner(token, { user: { id: userId }, active_business: businessId ? { id: businessId } : null }, true);
}

function keyOf(owner: string, path: string): string {
  return `${PREFIX}${owner}:${path}`;
}

// ---- persistence ------------------------------------------------------------

function schedulePersist(key: string, entry: CacheEntry | null): void {
  pending.set(key, entry);
  if (flushTimer === null) flushTimer = setTimeout(() => void flushOfflineCache(), 0);
}

// Writes what changed in memory through to the indexed database, the other
// windows and local storage; resolves when the writes have been started.
export async function flushOfflineCache(): Promise<void> {
  if (flushTimer !== null) clearTimeout(flushTimer);
  flushTimer = null;
  const work = [...pending.entries()];
  pending.clear();
  const db = theStore();
  const jobs: Promise<void>[] = [];
  for (const [key, entry] of work) {
    if (db) jobs.push((entry ? db.put(key, entry) : db.remove(key)).catch(() => undefined));
    try {
      channel?.post({ key, entry });
    } catch {
      // other windows catch up at their next load
    }
    if (!key.startsWith(BLOB_PREFIX)) {
      if (entry) writeLocal(key, entry);
      else removeLocal(key);
    }
  }
  await Promise.all(jobs);
}

function buildSizeIndex(ls: Storage): Map<string, { len: number; updatedAt: string }> {
  const index = new Map<string, { len: number; updatedAt: string }>();
  sizeTotal = 0;
  for (let i = 0; i < ls.length; i++) {
    const key = ls.key(i);
    if (!key || !key.startsWith(PREFIX)) continue;
    const raw = ls.getItem(key) ?? "";
    let updatedAt = "";
    try {
      const e: unknown = JSON.parse(raw);
      if (isRecord(e) && typeof e.updatedAt === "string") updatedAt = e.updatedAt;
    } catch {
      // an unreadable entry goes first
    }
    index.set(key, { len: raw.length, updatedAt });
    sizeTotal += raw.length;
  }
  return index;
}

function forgetSize(key: string): void {
  const old = sizeIndex?.get(key);
  if (old) {
    sizeTotal -= old.len;
    sizeIndex!.delete(key);
  }
}

function removeLocal(key: string): void {
  const ls = localStore();
  if (!ls) return;
  try {
    ls.removeItem(key);
  } catch {
    // ignored: the cache is an aid
  }
  forgetSize(key);
}

// True when the JSON text of `v` is certainly longer than `limit`: sums a lower
// bound of its length and stops as soon as the bound passes the limit, so a
// large list is refused without being serialised.
export function jsonLongerThan(v: unknown, limit: number): boolean {
  let total = 0;
  const stack: unknown[] = [v];
  while (stack.length > 0) {
    const x = stack.pop();
    if (typeof x === "string") total += x.length + 2;
    else if (typeof x === "number") total += 1;
    else if (typeof x === "boolean") total += 4;
    else if (x === null) total += 4;
    else if (Array.isArray(x)) {
      total += 1 + x.length; // brackets and commas: 2 + (n - 1)
      for (const e of x) stack.push(e);
    } else if (typeof x === "object" && typeof (x as { toJSON?: unknown }).toJSON !== "function") {
      total += 1; // braces and the commas between members: 2 + (n - 1)
      for (const [k, e] of Object.entries(x as Record<string, unknown>)) {
        if (e === undefined || typeof e === "function" || typeof e === "symbol") continue;
        total += k.length + 4;
        stack.push(e);
      }
    }
    if (total > limit) return true;
  }
  return false;
}

function writeLocal(key: string, entry: CacheEntry): void {
  const ls = localStore();
  if (!ls) return;
  if (jsonLongerThan(entry.data, ENTRY_LIMIT)) {
    removeLocal(key);
    return;
  }
  let text: string;
  try {
    text = JSON.stringify(entry);
  } catch {
    return;
  }
  if (text.length > ENTRY_LIMIT) {
    removeLocal(key);
    return;
  }
  try {
    sizeIndex ??= buildSizeIndex(ls);
    forgetSize(key);
    if (sizeTotal + text.length > TOTAL_LIMIT) {
      const oldest = [...sizeIndex.entries()].sort((a, b) => (a[1].updatedAt < b[1].updatedAt ? -1 : 1));
      for (const [k] of oldest) {
        if (sizeTotal + text.length <= TOTAL_LIMIT) break;
        ls.removeItem(k);
        forgetSize(k);
      }
    }
    try {
      ls.setItem(key, text);
    } catch {
      clearLocalStorageCache();
      ls.setItem(key, text);
    }
    sizeIndex ??= new Map();
    sizeIndex.set(key, { len: text.length, updatedAt: entry.updatedAt });
    sizeTotal += text.length;
  } catch {
    // a second failure leaves the other layers
  }
}

// Removes every cached answer from local storage (room for the offline queue).
export function clearLocalStorageCache(): void {
  const ls = localStore();
  if (!ls) return;
  try {
    const keys: string[] = [];
    for (let i = 0; i < ls.length; i++) {
      const k = ls.key(i);
      if (k && k.startsWith(PREFIX)) keys.push(k);
    }
    for (const k of keys) ls.removeItem(k);
  } catch {
    // ignored
  }
  sizeIndex = new Map();
  sizeTotal = 0;
}

// ---- loading and listeners ----------------------------------------------------

function notify(key: string): void {
  for (const fn of [...listeners]) {
    try {
      fn(key);
    } catch {
      // a listener's fault stays its own
    }
  }
}

// Loads the indexed database into memory once per page; later calls share it.
export function loadOfflineCache(): Promise<void> {
  loading ??= (async () => {
    if (channel === undefined) channel = broadcastCacheChannel();
    channel?.listen((msg) => {
      if (msg.entry) memory.set(msg.key, msg.entry);
      else memory.delete(msg.key);
      notify(msg.key);
    });
    const db = theStore();
    if (db) {
      try {
        const all = await db.loadAll();
        // a copy dropped while the database was read stays dropped
        for (const [key, entry] of all) if (!memory.has(key) && !droppedWhileLoading.has(key) && !pending.has(key)) memory.set(key, entry);
      } catch {
        // memory only
      }
    }
    droppedWhileLoading.clear();
    loadedAll = true;
    notify("*");
  })();
  return loading;
}

// ---- reading and writing -------------------------------------------------------

function readEntry(token: string | null, path: string): CacheEntry | null {
  const owner = cacheOwnerKey(token);
  const hit = memory.get(keyOf(owner, path)) ?? memory.get(keyOf(tokenKey(token), path));
  if (hit) return hit;
  // a copy removed but not yet removed from storage is gone already
  if (pending.has(keyOf(owner, path))) return null;
  try {
    const raw = localStore()?.getItem(keyOf(owner, path));
    if (!raw) return null;
    const e: unknown = JSON.parse(raw);
    if (isRecord(e) && typeof e.path === "string" && "data" in e) {
      const entry: CacheEntry = { path: e.path, updatedAt: String(e.updatedAt ?? ""), data: e.data };
      memory.set(keyOf(owner, path), entry);
      return entry;
    }
  } catch {
    // unreadable copies count as absent
  }
  return null;
}

export function readCachedApiData(token: string | null, path: string): unknown {
  return readEntry(token, path)?.data ?? null;
}

// ---- undoing a local change ------------------------------------------------------

interface JournalLine {
  path: string;
  before: CacheEntry | null;
}
let journal: Map<string, JournalLine> | null = null;

function journalKey(key: string, path: string): void {
  if (journal && !journal.has(key)) journal.set(key, { path, before: memory.get(key) ?? null });
}

// The cached paths `change` wrote, so they can be read again from the server.
export function cachePathsTouchedBy(change: () => void): string[] {
  const outer = journal;
  const lines = new Map<string, JournalLine>();
  journal = lines;
  try {
    change();
  } finally {
    journal = outer;
  }
  return [...new Set([...lines.values()].map((l) => l.path))];
}

// Runs `change` and returns a function that puts back every cached answer it
// wrote, except those written again since (a fresher answer is kept).
export function undoableCacheChange(change: () => void): () => void {
  const outer = journal;
  const lines = new Map<string, JournalLine>();
  journal = lines;
  try {
    change();
  } finally {
    journal = outer;
  }
  const after = new Map([...lines.keys()].map((k) => [k, memory.get(k) ?? null]));
  return () => {
    for (const [key, line] of lines) {
      if ((memory.get(key) ?? null) !== after.get(key)) continue;
      if (line.before) {
        memory.set(key, line.before);
        schedulePersist(key, line.before);
      } else {
        dropKey(key);
      }
      fireWindowEvent("vek:api-cache-written", { path: line.path });
    }
  };
}

export function writeCachedApiData(token: string | null, path: string, data: unknown): void {
  if (pathWithoutQuery(path) === "/auth/me") recordOwner(token, data);
  const key = keyOf(cacheOwnerKey(token), path);
  journalKey(key, path);
  const entry: CacheEntry = { path, updatedAt: nowIso(), data: keptAnswer(path, data) };
  memory.set(key, entry);
  schedulePersist(key, entry);
  fireWindowEvent("vek:api-cache-written", { path });
}

// The exact answer, else the newest one of the same path with any query or none.
export function readNearestCachedApiData(token: string | null, path: string): unknown {
  const exact = readEntry(token, path);
  if (exact) return exact.data;
  const base = keyOf(cacheOwnerKey(token), pathWithoutQuery(path));
  let best: CacheEntry | null = null;
  for (const [key, entry] of memory) {
    if (!key.startsWith(base)) continue;
    const rest = key.slice(base.length);
    if (rest !== "" && !rest.startsWith("?")) continue;
    // a not-found marker answers only its own path (readNotFound), never a neighbour
    if (key.endsWith(NOT_FOUND_SUFFIX)) continue;
    if (!best || entry.updatedAt > best.updatedAt) best = entry;
  }
  return best ? best.data : null;
}

function ownerEntries(token: string | null): CacheEntry[] {
  const prefix = `${PREFIX}${cacheOwnerKey(token)}:`;
  const out: CacheEntry[] = [];
  for (const [key, entry] of memory) if (key.startsWith(prefix)) out.push(entry);
  return out;
}

export function listCachedApiPaths(token: string | null): Array<{ path: string; updatedAt: string }> {
  return ownerEntries(token)
    .filter((e) => !e.path.endsWith(NOT_FOUND_SUFFIX))
    .sort((a, b) => (a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0))
    .map((e) => ({ path: e.path, updatedAt: e.updatedAt }));
}

export function cachedAt(token: string | null, path: string): string | null {
  return readEntry(token, path)?.updatedAt ?? null;
}

function dropKey(key: string): void {
  memory.delete(key);
  if (!loadedAll) droppedWhileLoading.add(key);
  schedulePersist(key, null);
}

export function removeCachedApiData(token: string | null, path: string): void {
  dropKey(keyOf(cacheOwnerKey(token), path));
  dropKey(keyOf(tokenKey(token), path));
}

// Removes the token's answers and those of every business of its user.
export function purgeCachedApiData(token: string | null): void {
  const owner = cacheOwnerKey(token);
  const prefixes = [`${PREFIX}${tokenKey(token)}:`, `${PREFIX}${owner}:`];
  if (owner.startsWith("o:")) prefixes.push(`${PREFIX}o:${owner.split(":")[1]}:`);
  const hit = (k: string) => prefixes.some((p) => k.startsWith(p));
  for (const key of [...memory.keys()]) if (hit(key)) dropKey(key);
  const ls = localStore();
  if (!ls) return;
  try {
    const keys: string[] = [];
    for (let i = 0; i < ls.length; i++) {
      const k = ls.key(i);
      if (k && hit(k)) keys.push(k);
    }
    for (const k of keys) {
      ls.removeItem(k);
      forgetSize(k);
    }
  } catch {
    // ignored
  }
}

export function mutateCachedApiData(token: string | null, path: string, change: (data: unknown) => unknown): void {
  const next = change(readCachedApiData(token, path));
  if (next !== null && next !== undefined) writeCachedApiData(token, path, next);
}

export function mutateCachedApiByPrefix(
  token: string | null,
  prefix: string,
  change: (path: string, data: unknown) => unknown,
): void {
  for (const entry of ownerEntries(token)) {
    if (!entry.path.startsWith(prefix) || entry.path.endsWith(NOT_FOUND_SUFFIX)) continue;
    const next = change(entry.path, entry.data);
    if (next !== undefined) writeCachedApiData(token, entry.path, next);
  }
}

// Calls `listener` when the answer of `path` (any query) changes in this
// window or another one; returns the function that stops it.
export function subscribeToCachedApiData(path: string, listener: () => void): () => void {
  const base = pathWithoutQuery(path);
  const onWritten = (e: Event) => {
    const d = (e as CustomEvent<{ path?: unknown }>).detail;
    if (d && typeof d.path === "string" && pathWithoutQuery(d.path) === base) listener();
  };
  const onStorage = (e: StorageEvent) => {
    if (e.key && e.key.includes(path)) listener();
  };
  const onKey = (key: string) => {
    if (key === "*" || key.includes(path)) listener();
  };
  if (typeof window !== "undefined") {
    window.addEventListener("vek:api-cache-written", onWritten);
    window.addEventListener("storage", onStorage);
  }
  listeners.add(onKey);
  return () => {
    if (typeof window !== "undefined") {
      window.removeEventListener("vek:api-cache-written", onWritten);
      window.removeEventListener("storage", onStorage);
    }
    listeners.delete(onKey);
  };
}

// ---- not-found markers and wanted paths ----------------------------------------

export function readNotFound(token: string | null, path: string): { status: number; detail: string } | null {
  const m = readCachedApiData(token, path + NOT_FOUND_SUFFIX);
  if (isRecord(m) && typeof m.detail === "string") return { status: 404, detail: m.detail };
  return null;
}

export function writeNotFound(token: string | null, path: string, detail: string): void {
  writeCachedApiData(token, path + NOT_FOUND_SUFFIX, { status: 404, detail });
}

export function clearNotFound(token: string | null, path: string): void {
  if (readEntry(token, path + NOT_FOUND_SUFFIX)) removeCachedApiData(token, path + NOT_FOUND_SUFFIX);
}

function readWanted(): string[] {
  try {
    const v: unknown = JSON.parse(localStore()?.getItem(WANTED_KEY) ?? "[]");
    return Array.isArray(v) ? v.filter((p): p is string => typeof p === "string") : [];
  } catch {
    return [];
  }
}

function writeWanted(list: string[]): void {
  try {
    localStore()?.setItem(WANTED_KEY, JSON.stringify(list));
  } catch {
    // ignored
  }
}

export function wantedPaths(): string[] {
  return readWanted();
}

export function markWanted(path: string): void {
  const list = readWanted().filter((p) => p !== path);
  list.push(path);
  writeWanted(list.slice(-WANTED_MAX));
}

export function unmarkWanted(path: string): void {
  const list = readWanted();
  if (list.includes(path)) writeWanted(list.filter((p) => p !== path));
}

// ---- stored photos of queued uploads -------------------------------------------

export interface OfflinePhoto {
  fileName: string;
  mimeType: string;
  base64: string;
  thumbDataUrl: string;
  sizeBytes: number;
}

function bytesToBase64(bytes: Uint8Array): string {
  let bin = "";
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(bin);
}

async function readBytes(file: Blob): Promise<Uint8Array> {
  if (typeof file.arrayBuffer === "function") return new Uint8Array(await file.arrayBuffer());
  return new Uint8Array(
    await new Promise<ArrayBuffer>((resolve, reject) => {
      const r = new FileReader();
      r.onload = () => resolve(r.result as ArrayBuffer);
      r.onerror = () => reject(r.error);
      r.readAsArrayBuffer(file);
    }),
  );
}

async function thumbnailOf(file: Blob): Promise<string | null> {
  try {
    if (typeof createImageBitmap !== "function" || typeof document === "undefined") return null;
    const img = await createImageBitmap(file);
    const k = Math.min(1, 256 / Math.max(img.width, img.height));
    const canvas = document.createElement("canvas");
    canvas.width = Math.max(1, Math.round(img.width * k));
    canvas.height = Math.max(1, Math.round(img.height * k));
    const ctx = canvas.getContext("2d");
    if (!ctx) return null;
    ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
    return canvas.toDataURL("image/jpeg", 0.8);
  } catch {
    return null;
  }
}

export async function storeOfflinePhoto(queueId: string, file: File): Promise<OfflinePhoto> {
  const bytes = await readBytes(file);
  const mimeType = file.type || "image/jpeg";
  const base64 = bytesToBase64(bytes);
  const photo: OfflinePhoto = {
    fileName: file.name || "product-photo.jpg",
    mimeType,
    base64,
    thumbDataUrl: (await thumbnailOf(file)) ?? `data:${mimeType};base64,${base64}`,
    sizeBytes: bytes.length,
  };
  const key = BLOB_PREFIX + queueId;
  const entry: CacheEntry = { path: key, updatedAt: nowIso(), data: photo };
  memory.set(key, entry);
  schedulePersist(key, entry);
  return photo;
}

export function readOfflinePhoto(queueId: string): OfflinePhoto | null {
  const e = memory.get(BLOB_PREFIX + queueId);
  return e && isRecord(e.data) ? (e.data as unknown as OfflinePhoto) : null;
}

export function dropOfflinePhoto(queueId: string): void {
  if (memory.has(BLOB_PREFIX + queueId)) dropKey(BLOB_PREFIX + queueId);
}

export function base64ToBlob(photo: OfflinePhoto): Blob {
  const bin = atob(photo.base64);
  const bytes = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
  return new Blob([bytes], { type: photo.mimeType });
}
