// What the web API client takes from its surroundings, replaceable as a whole
// or in part: tests put in a fake transport and clock, the start code nothing
// (the page's fetch is read at call time, so the native routing of API-base
// requests that the start code installs applies).

export type FetchLike = (input: string, init: RequestInit) => Promise<Response>;

export interface ApiEnv {
  fetch: FetchLike;
  now: () => number;
  randomUUID: () => string | null;
  browserOnline: () => boolean;
  pageVisible: () => boolean;
}

function defaultEnv(): ApiEnv {
  return {
    fetch: (input, init) => globalThis.fetch(input, init),
    now: () => Date.now(),
    randomUUID: () =>
      typeof globalThis.crypto?.randomUUID === "function" ? globalThis.crypto.randomUUID() : null,
    browserOnline: () => (typeof navigator === "undefined" ? true : navigator.onLine !== false),
    pageVisible: () => (typeof document === "undefined" ? true : document.visibilityState !== "hidden"),
  };
}

export const env: ApiEnv = defaultEnv();

export function configureApiEnv(parts: Partial<ApiEnv>): void {
  Object.assign(env, parts);
}

export function resetApiEnv(): void {
  Object.assign(env, defaultEnv());
}

export function nowIso(): string {
  return new Date(env.now()).toISOString();
}

function randomHex(n: number): string {
  let s = "";
  for (let i = 0; i < n; i++) s += Math.floor(Math.random() * 16).toString(16);
  return s;
}

// A random UUID, or the time and random hex digits where there is no UUID source.
export function freshKey(prefix = "vek-"): string {
  return env.randomUUID() ?? `${prefix}${env.now()}-${randomHex(16)}`;
}

export function freshUuidOrStamp(): string {
  return env.randomUUID() ?? `${env.now()}-${randomHex(16)}`;
}

export function fireWindowEvent(name: string, detail?: unknown): void {
  if (typeof window === "undefined") return;
  window.dispatchEvent(new CustomEvent(name, { detail }));
}

export function localStore(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

export function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

export type Json = null | boolean | number | string | Json[] | { [k: string]: Json };
