// The HTTP side of the demo: CORS, bearer tokens, idempotent writes, the
// request log and scripted faults around the route modules' handlers.
import { randomBytes } from "node:crypto";
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

import { Faults } from "./faults.js";
import { ApiFail, type Context, type Json, type Part, type Reply, type Route } from "./http.js";
import { parseMultipart } from "./multipart.js";
import { buildShape, loadState, saveState } from "./persist.js";
import { allRoutes } from "./routes/index.js";
import { seedState, type SeedOptions } from "./seed.js";
import type { DemoState } from "./state.js";
import { tokenUser } from "./tokens.js";

export const BASE_PATH = "/v1";
const MAX_BODY = 16 * 1024 * 1024;

export interface LogEntry {
  at: string;
  method: string;
  path: string;
  query: Record<string, string>;
  headers: Record<string, string>;
  json?: unknown;
  parts?: Part[];
  status?: number;
  // True when an idempotent replay answered instead of the handler.
  replayed?: boolean;
}

export interface DemoServerOptions {
  // 0 (the default) picks a free port.
  port?: number;
  host?: string;
  seed?: SeedOptions;
  // Signs the bearer tokens; a random one per process when absent.
  secret?: Buffer;
  // Extra route modules (for later features or tests), matched after the built-in ones.
  routes?: Route[];
  // Keeps the data in this file between runs (read at start, rewritten after each write).
  stateFile?: string;
}

export interface DemoServer {
  // Base URL of the API, e.g. http://127.0.0.1:41234/v1
  url: string;
  origin: string;
  close: () => Promise<void>;
  log: LogEntry[];
  faults: Faults;
  state: DemoState;
  credentials: { email: string; password: string };
  secret: Buffer;
}

interface Stored {
  method: string;
  path: string;
  reply: Reply;
}

interface Compiled {
  route: Route;
  segments: string[];
}

function compile(routes: Route[]): Compiled[] {
  return routes.map((route) => ({ route, segments: route.pattern.split("/").slice(1) }));
}

function decodeSegment(segment: string): string | null {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

function match(compiled: Compiled[], method: string, path: string) {
  const segments = path.split("/").slice(1);
  let pathMatched = false;
  for (const c of compiled) {
    if (c.segments.length !== segments.length) continue;
    const params: Record<string, string> = {};
    let ok = true;
    for (let i = 0; i < segments.length && ok; i++) {
      const want = c.segments[i]!;
      const got = segments[i]!;
      if (want.startsWith(":")) {
        const value = decodeSegment(got);
        if (value === null || value === "") ok = false;
        else params[want.slice(1)] = value;
      } else if (want !== got) ok = false;
    }
    if (!ok) continue;
    pathMatched = true;
    if (c.route.method === method) return { route: c.route, params, pathMatched };
  }
  return { route: null, params: {}, pathMatched };
}

function readBody(req: IncomingMessage): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    req.on("data", (c: Buffer) => {
      size += c.length;
      if (size > MAX_BODY) {
        reject(new ApiFail(413, "Request body too large."));
        req.destroy();
        return;
      }
      chunks.push(c);
    });
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

function headerRecord(req: IncomingMessage): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [k, v] of Object.entries(req.headers)) {
    if (v !== undefined) out[k] = Array.isArray(v) ? v.join(", ") : v;
  }
  return out;
}

const CORS = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, POST, PUT, PATCH, DELETE, OPTIONS",
  "Access-Control-Allow-Headers": "Authorization, Content-Type, Idempotency-Key, X-VEK-Platform, X-VEK-Install",
  "Access-Control-Max-Age": "600",
  "Access-Control-Expose-Headers": "Content-Disposition",
};

function send(res: ServerResponse, reply: Reply, extra: Record<string, string> = {}): void {
  if (res.destroyed) return;
  const headers: Record<string, string> = { ...CORS, ...extra };
  if (reply.raw) {
    headers["Content-Type"] = reply.raw.contentType;
    if (reply.raw.filename) headers["Content-Disposition"] = `attachment; filename="${reply.raw.filename.replace(/[^\w.-]/g, "_")}"`;
    res.writeHead(reply.status, headers).end(reply.raw.text);
  } else if (reply.status === 204 || reply.body === undefined) {
    res.writeHead(reply.status, headers).end();
  } else {
    headers["Content-Type"] = "application/json";
    res.writeHead(reply.status, headers).end(JSON.stringify(reply.body));
  }
}

function failReply(status: number, detail: Json | undefined): Reply {
  return { status, body: detail === undefined ? {} : { detail } };
}

export async function startDemoServer(opts: DemoServerOptions = {}): Promise<DemoServer> {
  const state = seedState(opts.seed);
  const secret = opts.secret ?? randomBytes(32);
  const faults = new Faults();
  const log: LogEntry[] = [];
  const compiled = compile([...allRoutes(secret), ...(opts.routes ?? [])]);
  const replays = new Map<string, Stored>();
  const shape = opts.stateFile ? buildShape() : null;
  if (opts.stateFile && shape) loadState(opts.stateFile, state, replays, shape);
  const timers = new Set<NodeJS.Timeout>();

  const delay = (ms: number) =>
    new Promise<void>((resolve) => {
      const t = setTimeout(() => {
        timers.delete(t);
        resolve();
      }, ms);
      timers.add(t);
    });

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const method = (req.method ?? "GET").toUpperCase();
    const url = new URL(req.url ?? "/", "http://demo.invalid");
    if (method === "OPTIONS") {
      // A preflight may ask for headers beyond the usual ones; the demo allows what is asked.
      const asked = req.headers["access-control-request-headers"];
      send(res, { status: 204 }, typeof asked === "string" && asked !== "" ? { "Access-Control-Allow-Headers": asked } : {});
      return;
    }
    const headers = headerRecord(req);
    const entry: LogEntry = {
      at: state.now().toISOString(),
      method,
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      headers,
    };
    log.push(entry);
    const answer = (reply: Reply, extra: Record<string, string> = {}) => {
      entry.status = reply.status;
      send(res, reply, extra);
    };

    let raw: Buffer;
    try {
      raw = await readBody(req);
    } catch (e) {
      if (e instanceof ApiFail) answer(failReply(e.status, e.detail));
      return;
    }
    const type = (headers["content-type"] ?? "").toLowerCase();
    let json: unknown = undefined;
    let parts: Part[] | null = null;
    let badJson = false;
    if (type.startsWith("multipart/form-data")) {
      parts = parseMultipart(raw, headers["content-type"] ?? "");
      // the log keeps no file bytes and no password
      entry.parts = parts.map(({ bytes: _b, ...p }) => (/password/i.test(p.name) ? { ...p, text: null } : p));
    } else if (raw.length > 0) {
      try {
        json = JSON.parse(raw.toString("utf8"));
        entry.json = json;
      } catch {
        badJson = true;
        entry.json = raw.toString("utf8");
      }
    }

    const inside = url.pathname.startsWith(`${BASE_PATH}/`) ? url.pathname.slice(BASE_PATH.length) : null;
    const found = inside === null ? { route: null, params: {}, pathMatched: false } : match(compiled, method, inside);
    const fault = faults.take(method, found.route?.pattern ?? null, inside ?? url.pathname);
    if (fault) {
      if (fault.kind === "down") {
        entry.status = 0;
        req.socket.destroy();
        return;
      }
      if (fault.kind === "slow") {
        await delay(fault.ms);
        if (res.destroyed || req.socket.destroyed) return;
      } else if (fault.kind === "status") {
        answer(failReply(fault.status, fault.detail));
        return;
      } else {
        answer({ status: fault.status, raw: { contentType: fault.contentType ?? "text/plain", text: fault.body } });
        return;
      }
    }

    if (!found.route || inside === null) {
      answer(found.pathMatched ? failReply(405, "Method Not Allowed") : failReply(404, "Not Found"));
      return;
    }
    if (badJson) {
      answer(failReply(422, [{ loc: ["body"], msg: "JSON decode error", type: "json_invalid" }]));
      return;
    }

    let user = null;
    if (!found.route.public) {
      const auth = headers["authorization"] ?? "";
      const m = /^Bearer (.+)$/.exec(auth);
      if (!m) {
        answer(failReply(401, "Not authenticated"));
        return;
      }
      const id = tokenUser(secret, m[1]!);
      user = id === null ? undefined : state.users.find((u) => u.id === id);
      if (!user) {
        answer(failReply(401, "Could not validate credentials"));
        return;
      }
    }

    // A write sent again with its key gets the first answer, never a second booking.
    const key = headers["idempotency-key"];
    const replayKey = method !== "GET" && key && user ? `${user.id}\n${key}` : null;
    if (replayKey) {
      const stored = replays.get(replayKey);
      if (stored) {
        if (stored.method !== method || stored.path !== inside) {
          answer(failReply(409, "This Idempotency-Key was already used for a different request."));
          return;
        }
        entry.replayed = true;
        answer(stored.reply, { "Idempotent-Replayed": "true" });
        return;
      }
    }

    const ctx: Context = {
      method,
      path: inside,
      params: found.params,
      query: url.searchParams,
      headers,
      json,
      parts,
      user,
      state,
    };
    let reply: Reply;
    try {
      reply = found.route.handler(ctx);
    } catch (e) {
      if (e instanceof ApiFail) reply = failReply(e.status, e.detail);
      else {
        process.stderr.write(`demo-server: ${method} ${inside}: ${e instanceof Error ? e.stack : String(e)}\n`);
        reply = failReply(500, "Internal Server Error");
      }
    }
    // Refusals of the token or the role may pass once the user signs in again, so they are not kept.
    if (replayKey && reply.status < 500 && reply.status !== 401 && reply.status !== 403) {
      replays.set(replayKey, { method, path: inside, reply });
    }
    if (opts.stateFile && shape && method !== "GET" && reply.status < 300) {
      saveState(opts.stateFile, state, replays, shape);
    }
    answer(reply);
  }

  const server: Server = createServer((req, res) => {
    handle(req, res).catch((e: unknown) => {
      process.stderr.write(`demo-server: ${e instanceof Error ? e.stack : String(e)}\n`);
      if (!res.headersSent) send(res, failReply(500, "Internal Server Error"));
    });
  });
  server.keepAliveTimeout = 1000;
  const host = opts.host ?? "127.0.0.1";
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(opts.port ?? 0, host, () => resolve());
  });
  const { port } = server.address() as AddressInfo;
  const origin = `http://${host.includes(":") ? `[${host}]` : host}:${port}`;
  const owner = state.users[0]!;

  return {
    url: `${origin}${BASE_PATH}`,
    origin,
    log,
    faults,
    state,
    secret,
    credentials: { email: owner.email, password: owner.password },
    close: () =>
      new Promise<void>((resolve) => {
        for (const t of timers) clearTimeout(t);
        timers.clear();
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}
