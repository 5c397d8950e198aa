// The API base and bearer token the pages use, handed over by the native side.
import { setWebToken } from "../api/web-token";
import { API_BASE_ENV_KEY, DEFAULT_API_BASE, PUBLIC_SITE_URL, defaultServerDomain } from "./settings";

declare global {
  interface Window {
    __VEK_API_BASE__?: string;
  }
}

// Written by an older build; the token now lives in memory only.
const LEGACY_TOKEN_KEY = "vek_web_access_token";

// The API base in force now ("" before any installation).
export function apiBase(): string {
  return typeof window !== "undefined" ? (window.__VEK_API_BASE__ ?? "") : "";
}

// Sets the API base (without one trailing "/") and the in-memory token.
export function applyWebSession(serverUrl: string | null | undefined, token: string | null | undefined): void {
  const base = (serverUrl ?? "").replace(/\/$/, "");
  window.__VEK_API_BASE__ = base;
  // The shared pages read their API base from a process-environment object.
  const holder = window as unknown as { process?: { env?: Record<string, string | undefined> } };
  if (!holder.process) holder.process = { env: {} };
  if (!holder.process.env) holder.process.env = {};
  holder.process.env[API_BASE_ENV_KEY] = base;
  setWebToken(token ? token : null);
  try {
    window.localStorage.removeItem(LEGACY_TOKEN_KEY);
  } catch {
    // Storage may be unavailable; nothing of ours is in it then.
  }
}

// Where a page opens in the browser: the public web site for the maker's own
// servers, else the origin of the server in use.
export function siteOrigin(): string {
  const base = apiBase() || DEFAULT_API_BASE;
  if (base.includes(defaultServerDomain())) return PUBLIC_SITE_URL;
  try {
    return new URL(base).origin;
  } catch {
    return PUBLIC_SITE_URL;
  }
}
