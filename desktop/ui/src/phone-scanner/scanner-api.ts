// The server calls of phones-as-scanners: straight to the API base with the
// bearer token, no offline queue (a scan only means something while both ends
// are online). A failed answer raises the client's
// `ApiRequestError` with its `detail` text and status (0: no answer).
import { apiBase } from "../api/client";
import { env } from "../api/env";
import { ApiRequestError, detailText } from "../api/errors";
import { getWebToken } from "../api/web-token";
import type { ServerClock } from "./server-clock";

export type ScannerRequest = (method: "GET" | "POST", path: string, body?: unknown) => Promise<unknown>;

export interface ScannerRequestParts {
  base: () => string;
  token: () => string | null;
  fetch: (input: string, init: RequestInit) => Promise<Response>;
  // Hears each answer's Date header.
  clock?: ServerClock;
}

export function scannerRequest(parts: ScannerRequestParts): ScannerRequest {
  return async (method, path, body) => {
    const headers: Record<string, string> = { Accept: "application/json" };
    const token = parts.token();
    if (token) headers.Authorization = `Bearer ${token}`;
    if (body !== undefined) headers["Content-Type"] = "application/json";
    let res: Response;
    try {
      res = await parts.fetch(parts.base() + path, {
        method,
        headers,
        body: body === undefined ? undefined : JSON.stringify(body),
      });
    } catch (e) {
      throw new ApiRequestError(e instanceof Error ? e.message : String(e), 0);
    }
    parts.clock?.heard(res.headers.get("Date"));
    const text = await res.text().catch(() => "");
    let json: unknown = null;
    try {
      json = text ? JSON.parse(text) : null;
    } catch {
      json = null;
    }
    if (!res.ok) {
      const detail = typeof json === "object" && json !== null && "detail" in json ? (json as { detail: unknown }).detail : undefined;
      const message = detail === undefined || detail === null ? "" : detailText(detail);
      throw new ApiRequestError(message || `HTTP ${res.status}`, res.status);
    }
    return json;
  };
}

// The main window's calls: its API base, its in-memory token, its fetch.
export function defaultScannerRequest(clock?: ServerClock): ScannerRequest {
  return scannerRequest({ base: apiBase, token: getWebToken, fetch: (input, init) => env.fetch(input, init), clock });
}

export function errorText(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

export function errorStatus(e: unknown): number {
  return e instanceof ApiRequestError ? e.status : 0;
}
