// @vitest-environment jsdom
// The offline road over a real socket: a server on 127.0.0.1 that is stopped
// and started again, reached through the platform's own fetch.
import { afterEach, beforeEach, expect, it } from "vitest";
import { readCachedApiData } from "./cache";
import { apiRequest, drainOfflineQueue } from "./client";
import { configureApiEnv, resetApiEnv } from "./env";
import { readOfflineSyncQueue, readOfflineSyncState } from "./queue";
import { freshPage, signIn } from "./test-support";

// The few parts of Node's HTTP server used here (the interface's types do not include Node's).
interface IncomingMessage {
  method?: string;
  url?: string;
  headers: Record<string, string | string[] | undefined>;
  on(event: "data", fn: (chunk: { toString(): string }) => void): void;
  on(event: "end", fn: () => void): void;
}
interface ServerResponse {
  writeHead(status: number, headers: Record<string, string>): void;
  end(text: string): void;
}
interface Server {
  listen(port: number, host: string, fn: () => void): void;
  address(): { port: number };
  close(fn: () => void): void;
  closeAllConnections(): void;
}
const { createServer } = (await import(/* @vite-ignore */ ["node", "http"].join(":"))) as {
  createServer(fn: (req: IncomingMessage, res: ServerResponse) => void): Server;
};

interface Logged {
  method: string;
  url: string;
  key: string | undefined;
  auth: string | undefined;
  body: string;
}

let server: Server | null = null;
let port = 0;
const log: Logged[] = [];
let answer: (req: Logged) => { status: number; json: unknown } = () => ({ status: 404, json: { detail: "Not found" } });

function start(onPort = 0): Promise<void> {
  return new Promise((resolve) => {
    server = createServer((req: IncomingMessage, res: ServerResponse) => {
      let body = "";
      req.on("data", (c) => (body += c.toString()));
      req.on("end", () => {
        const entry: Logged = {
          method: req.method ?? "",
          url: req.url ?? "",
          key: req.headers["idempotency-key"] as string | undefined,
          auth: req.headers.authorization as string | undefined,
          body,
        };
        log.push(entry);
        const a = answer(entry);
        res.writeHead(a.status, { "content-type": "application/json" });
        res.end(JSON.stringify(a.json));
      });
    });
    server.listen(onPort, "127.0.0.1", () => {
      port = server!.address().port;
      resolve();
    });
  });
}

function stop(): Promise<void> {
  return new Promise((resolve) => {
    if (!server) return resolve();
    server.closeAllConnections();
    server.close(() => resolve());
    server = null;
  });
}

beforeEach(async () => {
  freshPage();
  resetApiEnv();
  configureApiEnv({ browserOnline: () => true });
  log.length = 0;
  await start();
  globalThis.__VEK_API_BASE__ = `http://127.0.0.1:${port}/v1`;
  signIn("tok");
});

afterEach(async () => {
  await stop();
  globalThis.__VEK_API_BASE__ = undefined;
});

it("keeps a write made while the server is down and sends it once, with its key, when the server is back", async () => {
  answer = (r) =>
    r.url === "/v1/products?include_inactive=false" ? { status: 200, json: [{ id: "p0", name: "Tea" }] } : { status: 404, json: { detail: "Not found" } };
  await apiRequest("/products?include_inactive=false");
  await stop();

  // no server: the read is served from the cache, the write waits with a provisional id
  expect(await apiRequest("/products?include_inactive=false")).toEqual([{ id: "p0", name: "Tea" }]);
  expect(readOfflineSyncState().isOnline).toBe(false);
  const made = await apiRequest<{ id: string }>("/products", { method: "POST", body: { name: "Sugar" } });
  expect(made.id).toMatch(/^local-prod-/);
  const [item] = readOfflineSyncQueue();

  await start(port);
  answer = (r) => (r.method === "POST" && r.url === "/v1/products" ? { status: 201, json: { id: "p7", name: "Sugar" } } : { status: 404, json: {} });
  await Promise.all([drainOfflineQueue(), drainOfflineQueue()]);
  await drainOfflineQueue();

  const posts = log.filter((l) => l.method === "POST");
  expect(posts).toHaveLength(1);
  expect(posts[0]).toMatchObject({ url: "/v1/products", key: item!.idempotencyKey, auth: "Bearer tok", body: JSON.stringify({ name: "Sugar" }) });
  expect(readOfflineSyncQueue()).toEqual([]);
  expect(readCachedApiData("tok", "/products?include_inactive=false")).toMatchObject([{ id: "p7" }, { id: "p0" }]);
});

it("stops the drain at a 401 with the sign-in text", async () => {
  await stop();
  await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "1" } });
  await start(port);
  answer = () => ({ status: 401, json: { detail: "Token expired" } });
  await drainOfflineQueue();
  expect(readOfflineSyncState().lastError).toBe("Sign in again to send what is waiting.");
  expect(readOfflineSyncQueue()).toMatchObject([{ status: "pending", lastError: "Sign in again on this device to send this." }]);
  expect(log).toHaveLength(1);
});
