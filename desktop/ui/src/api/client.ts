// The one request function of the web pages, and the drain that sends the
// offline queue when the connection returns.

import {
  clearNotFound,
  dropOfflinePhoto,
  loadOfflineCache,
  markWanted,
  readNearestCachedApiData,
  readNotFound,
  readOfflinePhoto,
  base64ToBlob,
  removeCachedApiData,
  storeOfflinePhoto,
  tokenDigest,
  undoableCacheChange,
  cachePathsTouchedBy,
  writeCachedApiData,
  writeNotFound,
} from "./cache";
import { env, fireWindowEvent, freshKey, isRecord, nowIso } from "./env";
import {
  ApiRequestError,
  OfflineDuplicateError,
  OfflineQueuedError,
  queuedNotice,
  TEXT_CHOOSE_IMAGE,
  TEXT_DEVICE_OFFLINE,
  TEXT_NO_CONNECTION_NOT_OPENED,
  TEXT_OFFLINE_NOT_OPENED,
  TEXT_TIMED_OUT,
} from "./errors";
import { detailOf, errorMessageOf } from "./errors";
import { applyLocalMutation } from "./local-apply";
import { mirrorQueueDrained, mirrorSnapshot } from "./mirror";
import { overlayPendingMoney, overlayPendingQueue } from "./overlay";
import {
  isDeferredOnly,
  isProductPhotoPath,
  isQueueable,
  pathWithoutQuery,
  writeLabel,
  writeRules,
  type HttpMethod,
} from "./paths";
import {
  itemBelongsTo,
  isDeviceOffline,
  connectionMarkedDown,
  markConnectionDown,
  markConnectionUp,
  newQueueItemBase,
  patchOfflineSyncState,
  readOfflineSyncQueue,
  removeOfflineSyncItem,
  sessionOwner,
  updateOfflineSyncItem,
  writeOfflineSyncQueue,
  type OfflineQueueItem,
} from "./queue";
import { discardProvisionalRecord, remapProvisionalId } from "./remap";
import { isProvisionalId, makeProvisionalId } from "./records";
import { getWebToken } from "./web-token";

export const GET_TIMEOUT_MS = 8_000;
export const WRITE_TIMEOUT_MS = 12_000;
const DEDUPE_MS = 10 * 60_000;

declare global {
  var __VEK_API_BASE__: string | undefined;
}

// The base the pages' requests go to, as the start code set it from the native
// session ("/v1" outside the desktop). Read at each call, so the order in which
// the start code imports this module does not matter.
export function apiBase(): string {
  const base = globalThis.__VEK_API_BASE__;
  return typeof base === "string" ? base : "/v1";
}

export interface ApiRequestOptions {
  method?: HttpMethod;
  body?: unknown;
  // the bearer token; absent: the session's token; null: none
  token?: string | null;
  // false: never kept for later, for writes whose answer the page shows;
  // offline they fail as any other write that may not wait. It can only take
  // the queue away from what the paths' own rules allow.
  queue?: boolean;
  // what the page worked out from the body it sends (a bill's total), for the
  // record that stands in for a create while it waits on this computer
  local?: Record<string, unknown>;
}

// A write's answer and whether it only waits on this device.
export interface WriteAnswer<T> {
  queued: boolean;
  // the client's "saved on this device" text when queued
  notice: string | null;
  // the server's answer, or the provisional local record of a queued write
  data: T | null;
}

const CREATE_KINDS: Record<string, string> = {
  "/products": "prod",
  "/products/categories": "cat",
  "/products/units": "unit",
  "/customers": "cust",
  "/bills/suppliers": "sup",
  "/invoices": "inv",
  "/bills": "bill",
  "/purchase-orders": "po",
  "/hr/employees": "emp",
};

function isFormData(body: unknown): body is FormData {
  return typeof FormData !== "undefined" && body instanceof FormData;
}

function refersToLocal(v: unknown): boolean {
  if (typeof v === "string") return v.startsWith("local-");
  if (Array.isArray(v)) return v.some(refersToLocal);
  if (isRecord(v)) return Object.entries(v).some(([k, x]) => k.startsWith("local-") || refersToLocal(x));
  return false;
}

function sameJson(a: unknown, b: unknown): boolean {
  return JSON.stringify(a ?? null) === JSON.stringify(b ?? null);
}

async function readJson(res: Response): Promise<unknown> {
  let text = "";
  try {
    text = await res.text();
  } catch {
    return null;
  }
  if (text === "") return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

// ---- enqueueing --------------------------------------------------------------------------

interface EnqueueExtras {
  key: string;
  provisionalId?: string | null;
  blobKey?: string | null;
  skipDuplicateCheck?: boolean;
  label?: string;
}

export function enqueueWrite(
  token: string | null,
  method: Exclude<HttpMethod, "GET">,
  path: string,
  body: unknown,
  extras: EnqueueExtras,
): OfflineQueueItem {
  return enqueueOrMerge(token, method, path, body, extras).item;
}

// The local record each queued write answered with, by queue id, for this page's
// life: a repeated write is answered with it instead of a second record.
const localResults = new Map<string, unknown>();

function enqueueOrMerge(
  token: string | null,
  method: Exclude<HttpMethod, "GET">,
  path: string,
  body: unknown,
  extras: EnqueueExtras,
): { item: OfflineQueueItem; merged: boolean } {
  const label = extras.label ?? writeLabel(method, path);
  const owner = sessionOwner(token);
  const digest = owner === null && token ? tokenDigest(token) : null;
  let queue = readOfflineSyncQueue();
  if (isProductPhotoPath(path)) {
    const stale = queue.filter((i) => i.path === path && i.status === "pending");
    for (const i of stale) if (i.blobKey) dropOfflinePhoto(i.id);
    queue = queue.filter((i) => !stale.includes(i));
  } else if (!extras.skipDuplicateCheck) {
    const cutoff = env.now() - DEDUPE_MS;
    const same = queue.find(
      (i) =>
        i.status === "pending" &&
        i.path === path &&
        i.method === method &&
        i.owner === owner &&
        i.tokenDigest === digest &&
        Date.parse(i.createdAt) > cutoff &&
        sameJson(i.body, body),
    );
    if (same) return { item: same, merged: true };
  }
  const item: OfflineQueueItem = {
    id: `queue-${extras.key}`,
    label,
    path,
    method,
    body: body ?? null,
    idempotencyKey: extras.key,
    ...newQueueItemBase(),
    provisionalId: extras.provisionalId ?? null,
    blobKey: extras.blobKey ?? null,
    owner,
    tokenDigest: digest,
  };
  writeOfflineSyncQueue([...queue, item]);
  patchOfflineSyncState({ isOnline: env.browserOnline(), lastError: null });
  fireWindowEvent("vek:offline-queued", { label });
  fireWindowEvent("vek:workspace-changed");
  return { item, merged: false };
}

async function keepForLater(
  token: string | null,
  method: Exclude<HttpMethod, "GET">,
  path: string,
  body: unknown,
  key: string,
  local?: Record<string, unknown>,
): Promise<unknown> {
  if (isDeferredOnly(path)) {
    const { item, merged } = enqueueOrMerge(token, method, path, body, { key });
    if (merged && method === "POST") throw new OfflineDuplicateError(item.label, item.id, null);
    throw new OfflineQueuedError(item.label, item.id);
  }
  const bare = pathWithoutQuery(path);
  const last = bare.split("/").pop() ?? "";
  if (
    method === "DELETE" &&
    isProvisionalId(last) &&
    readOfflineSyncQueue().some((i) => i.provisionalId === last && i.status === "pending")
  ) {
    discardProvisionalRecord(last);
    return applyLocalMutation(token, method, path, body, { isOffline: true }).result;
  }
  if (isFormData(body)) {
    const file = body.get("file");
    if (!(typeof File !== "undefined" && file instanceof File)) throw new ApiRequestError(TEXT_CHOOSE_IMAGE, 400);
    const id = `queue-${key}`;
    const photo = await storeOfflinePhoto(id, file);
    enqueueWrite(
      token,
      method,
      path,
      { fileName: photo.fileName, mimeType: photo.mimeType, sizeBytes: photo.sizeBytes },
      { key, blobKey: `vek:offline-blob:${id}` },
    );
    return applyLocalMutation(token, method, path, null, {
      isOffline: true,
      imageOverride: { thumbDataUrl: photo.thumbDataUrl, sizeBytes: photo.sizeBytes },
    }).result;
  }
  const kind = method === "POST" ? CREATE_KINDS[bare] : undefined;
  const provisionalId = kind ? makeProvisionalId(kind) : null;
  const { item, merged } = enqueueOrMerge(token, method, path, body, { key, provisionalId });
  // A second identical POST is one record waiting, not two: applying it again
  // would list a payment twice that reaches the server once. A repeated edit or
  // removal changes nothing more and is answered as the first was.
  if (merged && method === "POST") {
    throw new OfflineDuplicateError(item.label, item.id, localResults.get(item.id) ?? null);
  }
  let result: unknown = null;
  const touched = cachePathsTouchedBy(() => {
    result = applyLocalMutation(token, method, path, body, {
      provisionalId: item.provisionalId ?? provisionalId,
      isOffline: true,
      local,
    }).result;
  });
  // an edit the server refuses when the queue is sent must not stay in the
  // cached lists: those are read again once the queue has gone
  if (method === "PATCH" || method === "PUT") offlineEditPaths.set(item.id, [...new Set([...(offlineEditPaths.get(item.id) ?? []), ...touched])]);
  localResults.set(item.id, result);
  return result;
}

const offlineEditPaths = new Map<string, string[]>();

// ---- reading offline -------------------------------------------------------------------------

const NOTHING = Symbol("nothing");

async function offlineRead(token: string | null, path: string): Promise<unknown> {
  await loadOfflineCache();
  const data = readNearestCachedApiData(token, path);
  if (data !== null && data !== undefined) return overlayPendingMoney(token, path, data);
  const nf = readNotFound(token, path);
  if (nf) throw new ApiRequestError(nf.detail, 404);
  return NOTHING;
}

function missed(path: string, text: string): never {
  markWanted(path);
  fireWindowEvent("vek:offline-miss", { path });
  throw new ApiRequestError(text, 0);
}

// ---- the request function -------------------------------------------------------------------------

export async function apiRequest<T = unknown>(path: string, options: ApiRequestOptions = {}): Promise<T> {
  return (await request(path, options, null)) as T;
}

// A write that tells the caller whether it reached the server or waits here.
export async function apiWrite<T = unknown>(path: string, options: ApiRequestOptions): Promise<WriteAnswer<T>> {
  const seen = { queued: false };
  try {
    const data = (await request(path, options, seen)) as T;
    const label = writeLabel(options.method ?? "POST", path);
    return seen.queued ? { queued: true, notice: queuedNotice(label), data: data ?? null } : { queued: false, notice: null, data };
  } catch (e) {
    // a write already waiting answers with the first call's local record, so a
    // page never shows it twice
    if (e instanceof OfflineDuplicateError) return { queued: true, notice: e.message, data: (e.result ?? null) as T | null };
    if (e instanceof OfflineQueuedError) return { queued: true, notice: e.message, data: null };
    throw e;
  }
}

async function request(path: string, options: ApiRequestOptions, seen: { queued: boolean } | null): Promise<unknown> {
  const method = (options.method ?? "GET").toUpperCase() as HttpMethod;
  const token = options.token === undefined ? getWebToken() : options.token;
  const body = options.body;
  const form = isFormData(body);
  const key = freshKey();
  const headers: Record<string, string> = {};
  if (body !== undefined && body !== null && !form) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = `Bearer ${token}`;
  if (method !== "GET" && !form) headers["Idempotency-Key"] = key;

  const write = method !== "GET" ? (method as Exclude<HttpMethod, "GET">) : null;
  const queueable = isQueueable(method, path, !!token, form, form ? undefined : body, { neverQueue: options.queue === false });
  const rules = writeRules(path, form ? undefined : body);
  const queueOfflineWrite: typeof keepForLater = (...args) => {
    if (seen) seen.queued = true;
    return keepForLater(...args);
  };

  if (write && token && queueable && (path.includes("/local-") || (!form && refersToLocal(body)))) {
    return queueOfflineWrite(token, write, path, body, key, options.local);
  }

  if (isDeviceOffline()) {
    if (!write) {
      const cached = await offlineRead(token, path);
      if (cached !== NOTHING) return cached;
      missed(path, TEXT_OFFLINE_NOT_OPENED);
    }
    if (queueable) return queueOfflineWrite(token, write, path, body, key, options.local);
    throw new TypeError(TEXT_DEVICE_OFFLINE);
  }

  const appliesLocally = !!token && !isDeferredOnly(path) && rules.applyLocally;
  // An edit shows in the cached lists before it is sent; refused, it is taken back.
  let undoShown: (() => void) | null = null;
  if ((method === "PATCH" || method === "PUT") && token && !form && !isDeferredOnly(path) && queueable) {
    undoShown = undoableCacheChange(() => applyLocalMutation(token, method, path, body, { isOffline: false, mirror: false }));
  }

  const ctrl = new AbortController();
  const timer = setTimeout(() => ctrl.abort(), write ? WRITE_TIMEOUT_MS : GET_TIMEOUT_MS);
  let res: Response;
  try {
    res = await env.fetch(apiBase() + path, {
      method,
      headers,
      body: form ? body : body === undefined || body === null ? undefined : JSON.stringify(body),
      signal: ctrl.signal,
    });
  } catch (err) {
    clearTimeout(timer);
    markConnectionDown();
    if (!write) {
      const cached = await offlineRead(token, path);
      if (cached !== NOTHING) return cached;
      missed(path, TEXT_NO_CONNECTION_NOT_OPENED);
    }
    if (queueable) return queueOfflineWrite(token, write, path, body, key, options.local);
    if (ctrl.signal.aborted) throw new TypeError(TEXT_TIMED_OUT);
    throw err;
  }
  clearTimeout(timer);
  if (connectionMarkedDown()) markConnectionUp();

  if (!res.ok) {
    const temporary = res.status === 502 || res.status === 503 || res.status === 504;
    if (!write && res.status === 403) removeCachedApiData(token, path);
    if (!write && temporary) {
      const cached = await offlineRead(token, path).catch(() => NOTHING);
      if (cached !== NOTHING) return cached;
    }
    if (write && temporary && queueable) return queueOfflineWrite(token, write, path, body, key, options.local);
    let text = "";
    try {
      text = await res.text();
    } catch {
      text = "";
    }
    const message = errorMessageOf(text, res.statusText);
    if (!write && res.status === 404) writeNotFound(token, path, message);
    if (undoShown) {
      undoShown();
      fireWindowEvent("vek:workspace-changed");
    }
    throw new ApiRequestError(message, res.status, detailOf(text));
  }

  if (res.status === 204) {
    if (write && appliesLocally) applyLocalMutation(token, write, path, body, { isOffline: false });
    return undefined;
  }
  const answer = await readJson(res);
  if (!write) {
    if (answer === null) return null;
    const overlaid = overlayPendingQueue(token, path, answer);
    writeCachedApiData(token, path, overlaid);
    mirrorSnapshot(token, path, overlaid);
    clearNotFound(token, path);
    return overlayPendingMoney(token, path, overlaid);
  }
  if (appliesLocally) applyLocalMutation(token, write, path, body, { serverResult: answer, isOffline: false });
  return answer;
}

// True for a write kept for later (its queue item is removed so the caller can
// keep a richer record of its own), or when the device has no network.
export function isQueuedOrOffline(error: unknown): boolean {
  if (error instanceof OfflineDuplicateError) return true; // the waiting item is the first call's
  if (error instanceof OfflineQueuedError) {
    removeOfflineSyncItem(error.itemId);
    return true;
  }
  if (!env.browserOnline()) return true;
  return error instanceof TypeError && /^Failed to fetch/.test(error.message);
}

// ---- the drain ------------------------------------------------------------------------------------

let draining: Promise<void> | null = null;

// Sends the waiting writes of the signed-in user and business, oldest first;
// concurrent callers share one run.
export function drainOfflineQueue(): Promise<void> {
  draining ??= drainOnce().finally(() => {
    draining = null;
  });
  return draining;
}

type SendOutcome = { kind: "ok"; answer: unknown } | { kind: "status"; status: number; text: string } | { kind: "none" };

async function sendItem(item: OfflineQueueItem, token: string): Promise<SendOutcome> {
  const headers: Record<string, string> = { Authorization: `Bearer ${token}` };
  let body: BodyInit | undefined;
  if (item.blobKey) {
    const photo = readOfflinePhoto(item.id);
    if (!photo) return { kind: "status", status: 422, text: "Queued image file is missing on this device." };
    const form = new FormData();
    form.append("file", base64ToBlob(photo), photo.fileName);
    body = form;
  } else {
    headers["Content-Type"] = "application/json";
    headers["Idempotency-Key"] = item.idempotencyKey;
    body = item.method === "DELETE" && item.body === null ? undefined : JSON.stringify(item.body);
  }
  let res: Response;
  try {
    res = await env.fetch(apiBase() + item.path, { method: item.method, headers, body });
  } catch {
    return { kind: "none" };
  }
  if (res.ok) return { kind: "ok", answer: res.status === 204 ? null : await readJson(res) };
  let text = "";
  try {
    const raw = await res.text();
    const parsed: unknown = JSON.parse(raw);
    if (isRecord(parsed) && typeof parsed.detail === "string" && parsed.detail.trim() !== "") text = parsed.detail;
  } catch {
    text = "";
  }
  return { kind: "status", status: res.status, text: text || res.statusText || "Sync failed" };
}

function accepted(item: OfflineQueueItem, token: string, answer: unknown): void {
  offlineEditPaths.delete(item.id);
  dropOfflinePhoto(item.id);
  removeOfflineSyncItem(item.id);
  if (item.provisionalId && isRecord(answer) && typeof answer.id === "string") {
    remapProvisionalId(token, item.provisionalId, answer.id, answer);
  } else if (answer !== null && answer !== undefined) {
    applyLocalMutation(token, item.method, item.path, item.body, { serverResult: answer, isOffline: false });
  }
  fireWindowEvent("vek:workspace-changed");
}

function ownPending(token: string | null): OfflineQueueItem[] {
  return readOfflineSyncQueue().filter((i) => i.status === "pending" && itemBelongsTo(i, token));
}

async function drainOnce(): Promise<void> {
  if (!env.browserOnline()) {
    patchOfflineSyncState({ isOnline: false, isSyncing: false });
    return;
  }
  await loadOfflineCache();
  const startToken = getWebToken();
  if (ownPending(startToken).length === 0) {
    patchOfflineSyncState({ isOnline: env.browserOnline(), isSyncing: false, lastError: null });
    return;
  }
  patchOfflineSyncState({ isOnline: true, isSyncing: true, lastError: null });
  const tried = new Set<string>();
  const reread = new Set<string>();
  for (;;) {
    const token = getWebToken();
    const item = ownPending(token).find((i) => !tried.has(i.id));
    if (!item || !token) break;
    tried.add(item.id);
    updateOfflineSyncItem(item.id, (i) => ({ ...i, attemptCount: i.attemptCount + 1 }));
    let out = await sendItem(item, token);
    if (out.kind === "status" && out.status === 401) {
      const now = getWebToken();
      if (now && now !== token && item.owner !== null && sessionOwner(now) === item.owner) {
        out = await sendItem(item, now);
        if (out.kind === "ok") {
          accepted(item, now, out.answer);
          continue;
        }
      }
      if (out.kind === "status" && out.status === 401) {
        updateOfflineSyncItem(item.id, (i) => ({ ...i, lastError: "Sign in again on this device to send this." }));
        patchOfflineSyncState({ lastError: "Sign in again to send what is waiting." });
        break;
      }
    }
    if (out.kind === "ok") {
      accepted(item, token, out.answer);
      continue;
    }
    if (out.kind === "none") {
      patchOfflineSyncState({ isOnline: env.browserOnline(), lastError: `${item.label} will retry when connection is stable.` });
      break;
    }
    if (out.status >= 400 && out.status < 500) {
      const text = out.text;
      updateOfflineSyncItem(item.id, (i) => ({ ...i, status: "failed", lastError: text }));
      patchOfflineSyncState({ lastError: `${item.label} needs attention: ${text}` });
      for (const p of offlineEditPaths.get(item.id) ?? []) reread.add(p);
      offlineEditPaths.delete(item.id);
      continue;
    }
    patchOfflineSyncState({ lastError: `${item.label} is waiting for the server.` });
    break;
  }
  if (ownPending(getWebToken()).length === 0) mirrorQueueDrained();
  // the server's own copy replaces what a refused edit changed here
  for (const p of reread) await request(p, {}, null).catch(() => undefined);
  if (reread.size > 0) fireWindowEvent("vek:workspace-changed");
  patchOfflineSyncState({ isOnline: env.browserOnline(), isSyncing: false, lastSyncAt: nowIso() });
}

// Sets a refused write back to waiting (the list's "Try again") and drains.
export async function retryOfflineSyncItem(id: string): Promise<void> {
  updateOfflineSyncItem(id, (i) => ({ ...i, status: "pending", lastError: null }));
  await drainOfflineQueue();
}

export function discardConfirmText(label: string): string {
  return `Discard "${label}"? It will not be recorded.`;
}

// Removes a waiting write for good (after the user confirmed).
export function discardOfflineSyncItem(id: string): void {
  const item = readOfflineSyncQueue().find((i) => i.id === id);
  if (!item) return;
  if (item.blobKey) dropOfflinePhoto(item.id);
  writeOfflineSyncQueue(readOfflineSyncQueue().filter((i) => i.id !== id));
}
