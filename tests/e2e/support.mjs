// Shared helpers of the end-to-end suites: fresh homes, launching the real
// executable, loopback servers and comparisons.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { App, childPids, command, exitOf, freshHome, running, until } from "./webdriver.mjs";

export { App, childPids, command, exitOf, running, until };

export const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
export const binary = join(root, "build/bin/vek_desktop");
export const bundleId = (() => {
  const cache = readFileSync(join(root, "build/CMakeCache.txt"), "utf8");
  const found = /^VEK_BUNDLE_ID:STRING=(.*)$/m.exec(cache);
  if (!found) throw new Error("build/CMakeCache.txt names no VEK_BUNDLE_ID");
  return found[1];
})();

/** @type {string[]} */
export const homes = [];
/** @type {App[]} */
export const apps = [];
export function home() {
  const h = freshHome();
  homes.push(h);
  return h;
}
/** @param {string} h @param {Record<string, string>} [env] */
export async function launch(h, env = {}) {
  const app = new App(binary, h, env);
  apps.push(app);
  return app.start();
}
/** @param {string} h */
export function dataDir(h) {
  return join(h, ".local/share", bundleId);
}
/** @param {string} h */
export function logText(h) {
  const dir = join(dataDir(h), "logs");
  if (!existsSync(dir)) return "";
  return readdirSync(dir)
    .map((f) => readFileSync(join(dir, f), "utf8"))
    .join("");
}
/** @param {string} text @param {string} needle */
export function lines(text, needle) {
  return text.split("\n").filter((l) => l.includes(needle));
}
/** @param {unknown} cond @param {string} message @returns {asserts cond} */
export function assert(cond, message) {
  if (!cond) throw new Error(message);
}
// `v` when it is there; a thrown error naming `what` when it is not.
/**
 * @template T
 * @param {T} v @param {string} what
 * @returns {NonNullable<T>}
 */
export function must(v, what) {
  if (v === undefined || v === null) throw new Error(`${what} is missing`);
  return v;
}
// JSON with object keys sorted, so objects compare by content.
/** @param {unknown} v @returns {string} */
export function canonical(v) {
  if (Array.isArray(v)) return `[${v.map(canonical).join(",")}]`;
  if (v && typeof v === "object") {
    return `{${Object.keys(v).sort().map((k) => `${JSON.stringify(k)}:${canonical(/** @type {Record<string, unknown>} */ (v)[k])}`).join(",")}}`;
  }
  return JSON.stringify(v);
}
/** @param {unknown} got @param {unknown} want @param {string} what */
export function equal(got, want, what) {
  const g = canonical(got);
  const w = canonical(want);
  if (g !== w) throw new Error(`${what}: got ${g}, want ${w}`);
}

// A loopback server that records what it was asked for.
/** @param {Record<string, {type: string, text: string}>} routes */
export async function loopback(routes) {
  /** @type {string[]} */
  const seen = [];
  const srv = createServer((req, res) => {
    const url = req.url ?? "/";
    seen.push(url);
    const body = routes[url.split("?")[0] ?? ""];
    if (body === undefined) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": body.type, "Access-Control-Allow-Origin": "*" }).end(body.text);
  });
  srv.keepAliveTimeout = 100;
  await new Promise((r) => srv.listen(0, "127.0.0.1", () => r(undefined)));
  const { port } = /** @type {import("node:net").AddressInfo} */ (srv.address());
  return { seen, origin: `http://127.0.0.1:${port}`, close: () => new Promise((r) => srv.close(r)) };
}

// Closes the application's windows, the main one last and from its own page,
// so it quits as a user would make it, and waits for its process to end. A page
// that may not call the application (one navigated away) is closed by the driver.
/** @param {App} app */
export async function quit(app) {
  /** @type {string[]} */
  const handles = await app.get("/window/handles").catch(() => []);
  for (const handle of handles.filter((h) => h !== app.mainHandle)) {
    await app.post("/window", { handle });
    await app.delete("/window").catch(() => {});
  }
  await app.post("/window", { handle: app.mainHandle }).catch(() => {});
  const closed = await app.invoke("window:close", {}).catch((/** @type {Error} */ e) => ({ ok: false, error: e.message }));
  if (!closed.ok) await app.delete("/window").catch(() => {});
  await app.exited();
  await app.stop();
}

/** @type {{name: string, fn: () => Promise<void>}[]} */
const registered = [];
// Registers one end-to-end case; main.mjs runs them in file order.
/** @param {string} name @param {() => Promise<void>} fn */
export function test(name, fn) {
  registered.push({ name, fn });
}
export function allTests() {
  return registered;
}
