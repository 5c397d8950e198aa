// Fakes shared by the tests of this folder: a scripted server behind the
// client's transport, a fresh page state, and the signed-in account.

import { configureOfflineCache, flushOfflineCache, resetOfflineCacheMemory, writeCachedApiData } from "./cache";
import { memoryCacheStore } from "./cache-store";
import { configureApiEnv, resetApiEnv } from "./env";
import { setLocalMirror } from "./mirror";
import { resetConnectivityForTests } from "./queue";
import { setWebToken } from "./web-token";

export interface SeenRequest {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

export type Reply = { status: number; json?: unknown; text?: string; contentType?: string } | "network-error" | "hang";

export class FakeServer {
  readonly seen: SeenRequest[] = [];
  // a promised reply is an answer held back until the test lets it go
  handler: (req: SeenRequest) => Reply | Promise<Reply> = () => ({ status: 404, json: { detail: "Not found" } });

  fetch = async (input: string, init: RequestInit): Promise<Response> => {
    const path = input.replace(/^\/v1/, "");
    const headers: Record<string, string> = {};
    for (const [k, v] of Object.entries((init.headers ?? {}) as Record<string, string>)) headers[k] = v;
    let body: unknown = null;
    if (typeof init.body === "string") body = JSON.parse(init.body);
    else if (init.body instanceof FormData) body = init.body;
    const req: SeenRequest = { method: init.method ?? "GET", path, headers, body };
    this.seen.push(req);
    const reply = await this.handler(req);
    if (reply === "network-error") throw new TypeError("Failed to fetch");
    if (reply === "hang") {
      return new Promise<Response>((_, reject) => {
        init.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
      });
    }
    const text = reply.text ?? (reply.json === undefined ? "" : JSON.stringify(reply.json));
    return new Response(reply.status === 204 ? null : text, {
      status: reply.status,
      statusText: reply.status >= 500 ? "Server Error" : reply.status >= 400 ? "Bad Request" : "OK",
      headers: { "content-type": reply.contentType ?? "application/json" },
    });
  };

  writes(): SeenRequest[] {
    return this.seen.filter((r) => r.method !== "GET");
  }
}

export interface Page {
  server: FakeServer;
  online: { value: boolean };
  clock: { now: number };
  store: ReturnType<typeof memoryCacheStore>;
}

// A fresh page: empty storage and memory, a fake server, a settable clock and network flag.
export function freshPage(): Page {
  localStorage.clear();
  resetOfflineCacheMemory();
  const store = memoryCacheStore();
  configureOfflineCache({ store, channel: null });
  resetConnectivityForTests();
  resetApiEnv();
  setLocalMirror(null);
  setWebToken(null);
  const server = new FakeServer();
  const online = { value: true };
  const clock = { now: Date.parse("2026-03-03T10:00:00Z") };
  let n = 0;
  configureApiEnv({
    fetch: server.fetch,
    now: () => clock.now,
    browserOnline: () => online.value,
    pageVisible: () => true,
    randomUUID: () => `00000000-0000-4000-8000-${String(++n).padStart(12, "0")}`,
  });
  return { server, online, clock, store };
}

export const ME = {
  user: { id: "u1", first_name: "Ada" },
  active_business: { id: "b1", base_currency: "UGX", country_code: "UG", membership_role: "owner" },
};

// Signs `token` in as user u1 of business `biz`, with the account answer cached.
export function signIn(token: string, biz = "b1"): void {
  setWebToken(token);
  writeCachedApiData(token, "/auth/me", { ...ME, active_business: { ...ME.active_business, id: biz } });
}

export { flushOfflineCache };
