// Driving the application's screens in end-to-end cases: the application
// against a demo server, finding and using elements as a user does, and the
// steps most roads share (signing in and picking the shop).
import { existsSync, mkdirSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";

import { dataDir, home, launch } from "./support.mjs";

/** @typedef {import("./webdriver.mjs").App} App */
/** @typedef {import("../../tools/demo-server/dist/src/index.js").DemoServer} DemoServer */
/** @typedef {import("../../tools/demo-server/dist/src/index.js").DemoServerOptions} DemoServerOptions */

export const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
export const ENTER = "\uE007";
export const CONTROL = "\uE009";
export const SHOP_NAME = "Nakato General Store";

// Loaded when a case runs, so the other suites still load where the demo server is not built.
const DEMO = "../../tools/demo-server/dist/src/index.js";
/** @returns {Promise<typeof import("../../tools/demo-server/dist/src/index.js")>} */
export const demo = () => import(DEMO);
/** @param {DemoServerOptions} [options] */
export async function startDemoServer(options) {
  return (await demo()).startDemoServer(options);
}

// The application in a fresh home (or `home` given) whose config.json names
// `server`, as scripts/run starts it.
/** @param {DemoServer} server @param {{home?: string, env?: Record<string, string>}} [opts] */
export async function appAgainst(server, { home: h = home(), env = {} } = {}) {
  mkdirSync(dataDir(h), { recursive: true });
  writeFileSync(join(dataDir(h), "config.json"), JSON.stringify({ server_url: server.url, user_id: null }, null, 2));
  return launch(h, env);
}

// An application command through the page's bridge; its JSON answer, or a thrown refusal.
/** @param {App} app @param {string} cmd @param {Record<string, unknown>} [args] @returns {Promise<any>} */
export async function call(app, cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  if (!r.ok) throw new Error(`${cmd}: ${r.error}`);
  return JSON.parse(r.text);
}

// The demo owner's token on the shop, for what a road sets up through the
// server's API: a call that answers with its JSON, or throws on a refusal.
/** @param {DemoServer} server @param {string} [business] */
export async function ownerOnShop(server, business = "biz-kampala-duka") {
  const login = await fetch(`${server.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ device_name: "e2e", email: server.credentials.email, password: server.credentials.password }),
  }).then((r) => r.json());
  const headers = { Authorization: `Bearer ${login.access_token}`, "Content-Type": "application/json" };
  await fetch(`${server.url}/businesses/active`, { method: "POST", headers, body: JSON.stringify({ business_id: business }) });
  /** @param {string} method @param {string} path @param {unknown} [body] @returns {Promise<any>} */
  return async (method, path, body) => {
    const r = await fetch(`${server.url}${path}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
    if (!r.ok) throw new Error(`${method} ${path}: ${r.status}`);
    return r.status === 204 ? null : r.json();
  };
}

// Waits until the native outbox is empty, then runs one more sync round to its
// end: a write that would go up twice has reached the server by then.
/** @param {App} app @param {number} [ms] */
export async function outboxSettled(app, ms = 30000) {
  await app.waitFor(async () => (await call(app, "outbox_pending")).length === 0, ms, "an empty outbox");
  await call(app, "sync_now");
}

// A script that reads the pages' offline queue of the window it runs in.
export const QUEUE = "return JSON.parse(localStorage.getItem('vek:offline-sync-queue') ?? '[]')";

// A text as an XPath string literal.
export const q = (/** @type {string} */ s) => JSON.stringify(s);
export const button = (/** @type {string} */ name) => `//button[normalize-space(.)=${q(name)} or @aria-label=${q(name)}]`;
export const switcher = (/** @type {string} */ name) => `//button[contains(@class, 'vek-switcher')][.//span[normalize-space(.)=${q(name)}]]`;
export const field = (/** @type {string} */ label) => `//label[span[normalize-space(.)=${q(label)}]]//input`;
export const labelled = (/** @type {string} */ label) => `//*[@aria-label=${q(label)}]`;
export const text = (/** @type {string} */ t) => `//*[normalize-space(text())=${q(t)}]`;

// The first element `xpath` finds within `ms`; the failure says what the window shows.
/** @param {App} app @param {string} xpath @param {number} [ms] @returns {Promise<string>} */
export async function find(app, xpath, ms = 10000) {
  try {
    return await app.waitFor(async () => {
      /** @type {Record<string, string>[]} */
      const els = await app.post("/elements", { using: "xpath", value: xpath });
      return els[0]?.[ELEMENT] ?? null;
    }, ms);
  } catch (/** @type {any} */ e) {
    /** @type {string} */
    const shown = await app.exec("return document.body.innerText").catch(() => "");
    throw new Error(`${xpath} not found (${e.message}); the window shows: ${shown.slice(0, 600)}`);
  }
}

// Waits until `xpath` finds nothing.
/** @param {App} app @param {string} xpath @param {number} [ms] */
export async function gone(app, xpath, ms = 5000) {
  await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: xpath })).length === 0, ms, `${xpath} to go`);
}

// Brought into the middle of the view first (the pages scroll inside the
// frame's main area); a refused click names what lies on top.
/** @param {App} app @param {string} xpath @param {number} [ms] how long to wait for it */
export async function click(app, xpath, ms) {
  const el = await find(app, xpath, ms);
  // An option is reached through its list.
  const aim = () => app.exec("(arguments[0].closest('select') ?? arguments[0]).scrollIntoView({ block: 'center' })", [{ [ELEMENT]: el }]);
  await aim();
  try {
    await app.post(`/element/${el}/click`);
  } catch (/** @type {any} */ e) {
    if (!/intercepted/.test(e.message)) throw new Error(`${xpath}: ${e.message}; ${await overIt(app, el)}`);
    // The page moved between aiming and the click (an answer drawn above the
    // element): aim again, as a person would, once it has stopped moving.
    await app.waitFor(() => app.execAsync(STILL, [{ [ELEMENT]: el }]), 5000);
    await aim();
    try {
      await app.post(`/element/${el}/click`);
    } catch (/** @type {any} */ again) {
      throw new Error(`${xpath}: ${again.message}; ${await overIt(app, el)} (first try: ${e.message.slice(0, 80)})`);
    }
  }
}

// Whether the element keeps its place over two animation frames.
const STILL = `const done = arguments[arguments.length - 1];
const at = () => JSON.stringify(arguments[0].getBoundingClientRect());
const a = at();
requestAnimationFrame(() => requestAnimationFrame(() => done(at() === a)));`;

/** @param {App} app @param {string} el */
async function overIt(app, el) {
  return app
    .exec(
      `const r = arguments[0].getBoundingClientRect(); const top = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
       const m = document.querySelector('.vek-main');
       return "on top: " + (top ? top.outerHTML.slice(0, 200) : "nothing") + "; at " + Math.round(r.y) + " of " + innerHeight + (m ? ", scrolled " + m.scrollTop + " of " + (m.scrollHeight - m.clientHeight) : "");`,
      [{ [ELEMENT]: el }],
    )
    .catch(() => "on top: unknown");
}

// Types into the element, after clearing it when asked.
/** @param {App} app @param {string} xpath @param {string} value @param {{clear?: boolean}} [opts] */
export async function type(app, xpath, value, { clear = false } = {}) {
  const el = await find(app, xpath);
  if (clear) await app.post(`/element/${el}/clear`);
  if (value !== "") await app.post(`/element/${el}/value`, { text: value });
}

// Sets a field, list or text area as typing or choosing does: through the
// element's own value setter (the one React tracks), then the input and change
// events. For values a keyboard cannot type quickly or at all (dates, options).
/** @param {App} app @param {string} xpath @param {string} value */
export async function setValue(app, xpath, value) {
  const el = await find(app, xpath);
  await app.exec(
    `const el = arguments[0];
     const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
     Object.getOwnPropertyDescriptor(proto, "value").set.call(el, arguments[1]);
     el.dispatchEvent(new Event("input", { bubbles: true }));
     el.dispatchEvent(new Event("change", { bubbles: true }));`,
    [{ [ELEMENT]: el }, value],
  );
}

// Picks an option of a list by its value once the option is there (options
// often arrive from the server), as a person choosing it would.
/** @param {App} app @param {string} select @param {string} value */
export async function choose(app, select, value) {
  await find(app, `${select}/option[@value=${q(value)}]`);
  await setValue(app, select, value);
}

// Presses each key of `list` in turn while the keys of `held` are down.
/** @param {App} app @param {string[]} list @param {string[]} [held] */
export async function keys(app, list, held = []) {
  /** @type {{type: string, value: string}[]} */
  const actions = [];
  for (const k of held) actions.push({ type: "keyDown", value: k });
  for (const k of list) actions.push({ type: "keyDown", value: k }, { type: "keyUp", value: k });
  for (const k of [...held].reverse()) actions.push({ type: "keyUp", value: k });
  await app.post("/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
}

// Moves the page's router, as a link inside the application would.
/** @param {App} app @param {string} path */
export async function go(app, path) {
  await app.exec(`history.pushState(null, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`, [path]);
  await app.waitFor(async () => (await app.exec("return location.pathname")) === path, 5000, `the route ${path}`);
}

// Waits until the page has taken its hand-off key from the address: `key` gone
// from the query, or with no key named, the query empty.
/** @param {App} app @param {string} [key] @param {number} [ms] */
export async function keyLeftAddress(app, key, ms = 5000) {
  const left = key === undefined ? "return location.search === ''" : "return !new URLSearchParams(location.search).has(arguments[0])";
  await app.waitFor(async () => (await app.exec(left, key === undefined ? [] : [key])) === true, ms, key === undefined ? "the key to be gone from the address" : `${key} to be gone from the address`);
}

// Opens a page through its pin in the dock, as a user does.
/** @param {App} app @param {string} href */
export async function openPinned(app, href) {
  await click(app, `//button[@data-dock-pin=${q(href)}]`);
  await app.waitFor(async () => (await app.exec("return location.pathname")) === href, 5000, `the route ${href}`);
}

// Signs in through the form with the demo owner and picks the shop.
/** @param {App} app @param {DemoServer} server */
export async function signInAndPick(app, server) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, field("Email"), server.credentials.email);
  await type(app, field("Password"), server.credentials.password);
  await click(app, button("Sign in"));
  await click(app, switcher("Pick a business"));
  await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(SHOP_NAME)}]]`);
  await find(app, switcher(SHOP_NAME), 15000);
}

// Every file below a folder, with its path.
/** @param {string} dir @returns {string[]} */
export function filesUnder(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    return statSync(p).isDirectory() ? filesUnder(p) : [p];
  });
}

// A receipt printer on the loopback interface: every byte it is sent, and each
// connection's bytes as one job once the connection closes.
export async function loopbackPrinter() {
  /** @type {Buffer[]} */
  const chunks = [];
  /** @type {Buffer[]} */
  const jobs = [];
  const srv = createServer((socket) => {
    /** @type {Buffer[]} */
    const job = [];
    socket.on("data", (d) => {
      chunks.push(d);
      job.push(d);
    });
    socket.on("close", () => jobs.push(Buffer.concat(job)));
    socket.on("error", () => {});
  });
  await new Promise((r) => srv.listen(0, "127.0.0.1", () => r(undefined)));
  const { port } = /** @type {import("node:net").AddressInfo} */ (srv.address());
  return {
    port,
    target: { kind: "network", host: "127.0.0.1", port },
    jobs,
    bytes: () => Buffer.concat(chunks),
    close: () => new Promise((r) => srv.close(r)),
  };
}
