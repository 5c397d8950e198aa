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
  return /^VEK_BUNDLE_ID:STRING=(.*)$/m.exec(cache)[1];
})();

export const homes = [];
export const apps = [];
export function home() {
  const h = freshHome();
  homes.push(h);
  return h;
}
export async function launch(h, env = {}) {
  const app = new App(binary, h, env);
  apps.push(app);
  return app.start();
}
export function dataDir(h) {
  return join(h, ".local/share", bundleId);
}
export function logText(h) {
  const dir = join(dataDir(h), "logs");
  if (!existsSync(dir)) return "";
  return readdirSync(dir)
    .map((f) => readFileSync(join(dir, f), "utf8"))
    .join("");
}
export function lines(text, needle) {
  return text.split("\n").filter((l) => l.includes(needle));
}
export function assert(cond, message) {
  if (!cond) throw new Error(message);
}
// JSON with object keys sorted, so objects compare by content.
export function canonical(v) {
  if (Array.isArray(v)) return `[${v.map(canonical).join(",")}]`;
  if (v && typeof v === "object") {
    return `{${Object.keys(v).sort().map((k) => `${JSON.stringify(k)}:${canonical(v[k])}`).join(",")}}`;
  }
  return JSON.stringify(v);
}
export function equal(got, want, what) {
  const g = canonical(got);
  const w = canonical(want);
  if (g !== w) throw new Error(`${what}: got ${g}, want ${w}`);
}

// A loopback server that records what it was asked for.
export async function loopback(routes) {
  const seen = [];
  const srv = createServer((req, res) => {
    seen.push(req.url);
    const body = routes[req.url.split("?")[0]];
    if (body === undefined) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": body.type, "Access-Control-Allow-Origin": "*" }).end(body.text);
  });
  srv.keepAliveTimeout = 100;
  await new Promise((r) => srv.listen(0, "127.0.0.1", r));
  return { seen, origin: `http://127.0.0.1:${srv.address().port}`, close: () => new Promise((r) => srv.close(r)) };
}

// Closes the application's windows, the main one last and from its own page,
// so it quits as a user would make it, and waits for its process to end. A page
// that may not call the application (one navigated away) is closed by the driver.
export async function quit(app) {
  const handles = await app.get("/window/handles").catch(() => []);
  for (const handle of handles.filter((h) => h !== app.mainHandle)) {
    await app.post("/window", { handle });
    await app.delete("/window").catch(() => {});
  }
  await app.post("/window", { handle: app.mainHandle }).catch(() => {});
  const closed = await app.invoke("window:close", {}).catch((e) => ({ ok: false, error: e.message }));
  if (!closed.ok) await app.delete("/window").catch(() => {});
  await app.exited();
  await app.stop();
}

const registered = [];
// Registers one end-to-end case; main.mjs runs them in file order.
export function test(name, fn) {
  registered.push({ name, fn });
}
export function allTests() {
  return registered;
}
