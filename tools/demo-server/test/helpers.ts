// A small client for the tests: JSON in and out, with the token and key headers.
import { SHOP_ID, startDemoServer, type DemoServer, type DemoServerOptions } from "../src/index.js";

export interface Answer {
  status: number;
  body: any;
  text: string;
  headers: Headers;
}

export async function call(
  server: DemoServer,
  method: string,
  path: string,
  opts: { token?: string; body?: unknown; key?: string; headers?: Record<string, string> } = {},
): Promise<Answer> {
  const headers: Record<string, string> = { ...opts.headers };
  if (opts.token) headers.Authorization = `Bearer ${opts.token}`;
  if (opts.key) headers["Idempotency-Key"] = opts.key;
  if (opts.body !== undefined) headers["Content-Type"] = "application/json";
  const res = await fetch(server.url + path, {
    method,
    headers,
    body: opts.body === undefined ? undefined : JSON.stringify(opts.body),
  });
  const text = await res.text();
  let body: unknown = null;
  try {
    body = text ? JSON.parse(text) : null;
  } catch {
    body = null;
  }
  return { status: res.status, body, text, headers: res.headers };
}

// Signs the owner in and makes the shop the active business.
export async function signIn(server: DemoServer): Promise<string> {
  const r = await call(server, "POST", "/auth/login-email", {
    body: { device_name: "tests", email: server.credentials.email, password: server.credentials.password },
  });
  if (r.status !== 200) throw new Error(`sign-in: ${r.status} ${r.text}`);
  const token = r.body.access_token as string;
  await call(server, "POST", "/businesses/active", { token, body: { business_id: SHOP_ID } });
  return token;
}

// A server for one test, closed when the test ends.
export async function withServer<T>(fn: (s: DemoServer) => Promise<T>, opts: DemoServerOptions = {}): Promise<T> {
  const server = await startDemoServer(opts);
  try {
    return await fn(server);
  } finally {
    await server.close();
  }
}
