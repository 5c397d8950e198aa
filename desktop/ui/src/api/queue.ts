// The offline queue of writes waiting to be sent, its sync state, and the
// device's connectivity mark. Queue items never hold the bearer token: they
// keep the owner (user and business) they were made under, and are sent with
// the token of the signed-in session of that same owner.

import { clearLocalStorageCache, onCacheOwnerRecorded, tokenDigest, tokenOwner } from "./cache";
import { env, fireWindowEvent, isRecord, localStore, nowIso } from "./env";
import { TEXT_OUT_OF_ROOM } from "./errors";
import type { HttpMethod } from "./paths";

export const QUEUE_KEY = "vek:offline-sync-queue";
export const STATE_KEY = "vek:offline-sync-state";
const DOWN_MS = 15_000;

export interface OfflineQueueItem {
  id: string;
  label: string;
  path: string;
  method: Exclude<HttpMethod, "GET">;
  body: unknown;
  idempotencyKey: string;
  createdAt: string;
  status: "pending" | "failed";
  attemptCount: number;
  lastError: string | null;
  provisionalId: string | null;
  blobKey: string | null;
  // "{user id}:{business id or -}", null when the account was not known yet
  owner: string | null;
  // digest of the session's token, kept only while the owner is not known
  tokenDigest: string | null;
}

export interface OfflineSyncState {
  isOnline: boolean;
  isSyncing: boolean;
  pendingCount: number;
  failedCount: number;
  lastSyncAt: string | null;
  lastError: string | null;
}

// ---- owners -----------------------------------------------------------------------

// "{user id}:{business id or -}" of the token: from its cached account answer,
// or from the business switch that answered last (which is known before the
// pages read the account again).
export function sessionOwner(token: string | null): string | null {
  return tokenOwner(token);
}

// Whether an item belongs to the session of `token` (so it may be sent with it).
// An item made before its account was known goes only with its own token, and
// only while that token's account is still unknown: once known, the item has
// been given that account, or (a business switch came first) its business
// cannot be told and it is never sent under a guess.
export function itemBelongsTo(item: OfflineQueueItem, token: string | null): boolean {
  if (!token) return false;
  if (item.owner !== null) return item.owner === sessionOwner(token);
  return item.tokenDigest !== null && item.tokenDigest === tokenDigest(token) && sessionOwner(token) === null;
}

// When the server first names the account of a token, the items queued under
// that token meanwhile take it, once; from then on any later token of the same
// user and business sends them.
function adoptOwner(digest: string, owner: string, first: boolean): void {
  if (!first) return;
  const items = readOfflineSyncQueue();
  if (!items.some((i) => i.owner === null && i.tokenDigest === digest)) return;
  writeOfflineSyncQueue(items.map((i) => (i.owner === null && i.tokenDigest === digest ? { ...i, owner, tokenDigest: null } : i)));
}
onCacheOwnerRecorded(adoptOwner);

// ---- queue store --------------------------------------------------------------------

let parsedRaw: string | null = null;
let parsedItems: OfflineQueueItem[] = [];

function normalise(v: unknown): OfflineQueueItem | null {
  if (!isRecord(v) || typeof v.id !== "string" || typeof v.path !== "string" || typeof v.method !== "string") return null;
  const str = (x: unknown) => (typeof x === "string" ? x : null);
  return {
    id: v.id,
    label: str(v.label) ?? "Change",
    path: v.path,
    method: v.method as OfflineQueueItem["method"],
    body: v.body ?? null,
    idempotencyKey: str(v.idempotencyKey) ?? v.id.replace(/^queue-/, ""),
    createdAt: str(v.createdAt) ?? "",
    status: v.status === "failed" ? "failed" : "pending",
    attemptCount: typeof v.attemptCount === "number" ? v.attemptCount : 0,
    lastError: str(v.lastError),
    provisionalId: str(v.provisionalId),
    blobKey: str(v.blobKey),
    owner: str(v.owner),
    tokenDigest: str(v.tokenDigest),
  };
}

// Oldest first. The parsed copy is reused while the stored text is unchanged.
export function readOfflineSyncQueue(): OfflineQueueItem[] {
  let raw: string | null = null;
  try {
    raw = localStore()?.getItem(QUEUE_KEY) ?? null;
  } catch {
    raw = null;
  }
  if (raw === parsedRaw) return parsedItems;
  let items: OfflineQueueItem[] = [];
  try {
    const v: unknown = raw ? JSON.parse(raw) : [];
    if (Array.isArray(v)) items = v.map(normalise).filter((x): x is OfflineQueueItem => x !== null);
  } catch {
    items = [];
  }
  parsedRaw = raw;
  parsedItems = items;
  return items;
}

// Writes the whole queue; without room, cached answers leave local storage
// first, and if that is not enough the out-of-room error reaches the caller.
export function writeOfflineSyncQueue(items: OfflineQueueItem[]): void {
  const ls = localStore();
  const text = JSON.stringify(items);
  if (ls) {
    try {
      ls.setItem(QUEUE_KEY, text);
    } catch {
      clearLocalStorageCache();
      try {
        ls.setItem(QUEUE_KEY, text);
      } catch {
        throw new Error(TEXT_OUT_OF_ROOM);
      }
    }
  }
  parsedRaw = ls ? text : null;
  parsedItems = items;
  patchOfflineSyncState({
    pendingCount: items.filter((i) => i.status === "pending").length,
    failedCount: items.filter((i) => i.status === "failed").length,
  });
}

export function enqueueOfflineSyncItem(item: OfflineQueueItem): void {
  writeOfflineSyncQueue([...readOfflineSyncQueue(), item]);
}

export function updateOfflineSyncItem(id: string, change: (item: OfflineQueueItem) => OfflineQueueItem): void {
  const items = readOfflineSyncQueue();
  if (!items.some((i) => i.id === id)) return;
  writeOfflineSyncQueue(items.map((i) => (i.id === id ? change(i) : i)));
}

export function removeOfflineSyncItem(id: string): void {
  const items = readOfflineSyncQueue();
  if (!items.some((i) => i.id === id)) return;
  writeOfflineSyncQueue(items.filter((i) => i.id !== id));
}

// ---- sync state ------------------------------------------------------------------------

function defaultState(): OfflineSyncState {
  const q = readOfflineSyncQueue();
  return {
    isOnline: env.browserOnline(),
    isSyncing: false,
    pendingCount: q.filter((i) => i.status === "pending").length,
    failedCount: q.filter((i) => i.status === "failed").length,
    lastSyncAt: null,
    lastError: null,
  };
}

export function readOfflineSyncState(): OfflineSyncState {
  let raw: string | null = null;
  try {
    raw = localStore()?.getItem(STATE_KEY) ?? null;
  } catch {
    raw = null;
  }
  if (!raw) return defaultState();
  try {
    const v: unknown = JSON.parse(raw);
    if (!isRecord(v)) return defaultState();
    return {
      isOnline: typeof v.isOnline === "boolean" ? v.isOnline : true,
      isSyncing: v.isSyncing === true,
      pendingCount: typeof v.pendingCount === "number" ? v.pendingCount : 0,
      failedCount: typeof v.failedCount === "number" ? v.failedCount : 0,
      lastSyncAt: typeof v.lastSyncAt === "string" ? v.lastSyncAt : null,
      lastError: typeof v.lastError === "string" ? v.lastError : null,
    };
  } catch {
    return defaultState();
  }
}

export function writeOfflineSyncState(state: OfflineSyncState): void {
  try {
    localStore()?.setItem(STATE_KEY, JSON.stringify(state));
  } catch {
    // the state is shown, never relied on
  }
  fireWindowEvent("vek:offline-sync-state-changed", state);
}

export function patchOfflineSyncState(patch: Partial<OfflineSyncState>): OfflineSyncState {
  const next = { ...readOfflineSyncState(), ...patch };
  writeOfflineSyncState(next);
  return next;
}

// Hears this window's state changes and other windows' queue or state writes.
export function subscribeToOfflineSyncState(listener: (state: OfflineSyncState) => void): () => void {
  if (typeof window === "undefined") return () => undefined;
  const onLocal = () => listener(readOfflineSyncState());
  const onStorage = (e: StorageEvent) => {
    if (e.key === QUEUE_KEY || e.key === STATE_KEY) listener(readOfflineSyncState());
  };
  window.addEventListener("vek:offline-sync-state-changed", onLocal);
  window.addEventListener("storage", onStorage);
  return () => {
    window.removeEventListener("vek:offline-sync-state-changed", onLocal);
    window.removeEventListener("storage", onStorage);
  };
}

// ---- connectivity -----------------------------------------------------------------------

let downUntil = 0;
let markedDown = false;

export function isDeviceOffline(): boolean {
  return !env.browserOnline() || env.now() < downUntil;
}

export function markConnectionDown(): void {
  const wasUp = !markedDown;
  downUntil = env.now() + DOWN_MS;
  markedDown = true;
  patchOfflineSyncState({ isOnline: false });
  if (wasUp) fireWindowEvent("vek:network-down");
}

export function markConnectionUp(): void {
  if (!markedDown) return;
  downUntil = 0;
  markedDown = false;
  patchOfflineSyncState({ isOnline: true });
  fireWindowEvent("vek:network-up");
}

export function connectionMarkedDown(): boolean {
  return markedDown;
}

// The browser's "online" ends the quiet period after a failed request at once.
if (typeof window !== "undefined") {
  window.addEventListener("online", () => {
    downUntil = 0;
  });
}

export function resetConnectivityForTests(): void {
  downUntil = 0;
  markedDown = false;
  parsedRaw = null;
  parsedItems = [];
}

export function newQueueItemBase(): Pick<OfflineQueueItem, "createdAt" | "status" | "attemptCount" | "lastError"> {
  return { createdAt: nowIso(), status: "pending", attemptCount: 0, lastError: null };
}
