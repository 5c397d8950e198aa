// A minimal WebDriver client over plain HTTP to a WebKitWebDriver on 127.0.0.1,
// and the launch of the application under it with its own folders.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** @returns {Promise<number>} */
export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.once("error", reject);
    srv.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {import("node:net").AddressInfo} */ (srv.address());
      srv.close(() => resolve(port));
    });
  });
}

// The pause between two looks of a wait that polls; never a wait of its own.
const pause = (/** @type {number} */ ms) => new Promise((r) => setTimeout(r, ms));

// Polls `fn` until it gives a truthy value (returned) or `ms` pass (thrown).
/**
 * @template T
 * @param {() => T | Promise<T>} fn
 * @param {number} ms
 * @param {string} what
 * @returns {Promise<NonNullable<Exclude<T, false | 0 | "">>>}
 */
export async function until(fn, ms, what) {
  const end = Date.now() + ms;
  /** @type {unknown} */
  let last;
  while (Date.now() < end) {
    try {
      const got = await fn();
      if (got) return /** @type {NonNullable<Exclude<T, false | 0 | "">>} */ (got);
      last = got;
    } catch (e) {
      last = e;
    }
    await pause(50);
  }
  throw new Error(`timed out waiting for ${what} (${last instanceof Error ? last.message : JSON.stringify(last)})`);
}

// Waits for a child process of ours to exit; past `ms` it is killed and waited for.
/** @param {import("node:child_process").ChildProcess} child @param {number} ms */
export async function exitOf(child, ms) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((r) => child.once("exit", r));
  const timer = setTimeout(() => child.kill("SIGKILL"), ms);
  await exited;
  clearTimeout(timer);
}

// The processes `pid` started, from every thread's list.
/** @param {number} pid @returns {number[]} */
export function childPids(pid) {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((t) =>
      readFileSync(`/proc/${pid}/task/${t}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number),
    );
  } catch {
    return [];
  }
}

// Every process below pid (children, theirs, and so on).
/** @param {number} pid @returns {number[]} */
function descendants(pid) {
  return childPids(pid).flatMap((c) => [c, ...descendants(c)]);
}

// Whether a process runs (a zombie waiting for its parent counts as ended).
/** @param {number} pid */
export function running(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
}

/** @param {number} pid */
export function command(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "";
  }
}

// A private home for one application: its own data, config and cache folders.
export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), "vek-e2e-"));
  for (const d of [".local/share", ".config", ".cache"]) mkdirSync(join(home, d), { recursive: true });
  return home;
}

/** @param {string} home @param {Record<string, string>} [extra] @returns {NodeJS.ProcessEnv} */
export function homeEnv(home, extra = {}) {
  return {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_CACHE_HOME: join(home, ".cache"),
    NO_AT_BRIDGE: "1",
    ...extra,
  };
}

// WebDriver answers are JSON values whose shape each command knows.
/** @param {string} base @param {string} method @param {string} path @param {unknown} [body] @returns {Promise<any>} */
async function request(base, method, path, body) {
  const res = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await res.json();
  if (!res.ok) {
    const v = json.value ?? {};
    const err = /** @type {Error & {webdriver?: string}} */ (new Error(`${method} ${path}: ${v.error ?? res.status}: ${v.message ?? ""}`));
    err.webdriver = v.error;
    throw err;
  }
  return json.value;
}

// One application under one driver. `start` launches it; `stop` closes it.
export class App {
  /** @type {number | undefined} */ port;
  /** @type {string} */ base = "";
  /** @type {import("node:child_process").ChildProcess | undefined} */ driver;
  /** @type {string | undefined} */ session;
  /** @type {any} */ capabilities;
  /** @type {number | undefined} */ pid;
  /** @type {number | undefined} */ startMs;
  /** @type {string | undefined} */ mainHandle;

  /** @param {string} binary @param {string} home @param {Record<string, string>} [extraEnv] */
  constructor(binary, home, extraEnv = {}) {
    this.binary = binary;
    this.home = home;
    this.env = homeEnv(home, extraEnv);
    this.output = "";
  }

  async start() {
    this.port = await freePort();
    this.base = `http://127.0.0.1:${this.port}`;
    const driver = spawn("WebKitWebDriver", [`--port=${this.port}`], { env: this.env, stdio: ["ignore", "pipe", "pipe"] });
    this.driver = driver;
    driver.stdout.on("data", (d) => (this.output += d));
    driver.stderr.on("data", (d) => (this.output += d));
    await until(() => request(this.base, "GET", "/status").then(() => true), 5000, "the driver").catch(() => {});
    const started = Date.now();
    const session = await request(this.base, "POST", "/session", {
      capabilities: {
        alwaysMatch: {
          browserName: "vek-desktop",
          "webkitgtk:browserOptions": { binary: this.binary, args: ["--automation"] },
          timeouts: { pageLoad: 5000, script: 10000 },
        },
      },
    });
    this.session = session.sessionId;
    this.capabilities = session.capabilities;
    // The application runs as the driver's child; quitting waits for its exit.
    this.pid = childPids(driver.pid ?? 0).find((p) => command(p) === "vek_desktop");
    await this.waitFor(() => this.exec("return document.readyState === 'complete' && location.href"), 10000);
    this.startMs = Date.now() - started;
    this.mainHandle = await this.get("/window");
    return this;
  }

  /** @param {string} p */
  path(p) {
    return `/session/${this.session}${p}`;
  }

  /** @param {string} p */
  get(p) {
    return request(this.base, "GET", this.path(p));
  }

  /** @param {string} p @param {unknown} [body] */
  post(p, body = {}) {
    return request(this.base, "POST", this.path(p), body);
  }

  /** @param {string} p */
  delete(p) {
    return request(this.base, "DELETE", this.path(p));
  }

  /** @param {string} script @param {unknown[]} [args] */
  exec(script, args = []) {
    return this.post("/execute/sync", { script, args });
  }

  /** @param {string} script @param {unknown[]} [args] */
  execAsync(script, args = []) {
    return this.post("/execute/async", { script, args });
  }

  // Calls a command through the page's bridge: {ok, text} with the JSON text
  // of the result (key order kept) or {ok: false, error}.
  /** @param {string} cmd @param {Record<string, unknown>} [args] */
  invoke(cmd, args = {}) {
    return this.execAsync(
      `const done = arguments[arguments.length - 1];
       const bridge = window.__VEK_IPC__;
       if (!bridge) { done({ ok: false, error: "no bridge" }); return; }
       bridge.invoke(arguments[0], arguments[1]).then(
         (v) => done({ ok: true, text: JSON.stringify(v) }),
         (e) => done({ ok: false, error: e }));`,
      [cmd, args],
    );
  }

  /**
   * @template T
   * @param {() => T | Promise<T>} fn
   * @param {number} [ms]
   * @param {string} [what] what is awaited, named in the timeout's message
   */
  waitFor(fn, ms = 5000, what = "the page") {
    return until(fn, ms, what);
  }

  // Waits until the application's process has ended.
  /** @param {number} [ms] */
  async exited(ms = 15000) {
    const pid = this.pid;
    if (pid === undefined) throw new Error("the application's process is not known");
    await until(() => !running(pid), ms, "the application to exit");
  }

  async stop() {
    // Taken first: once the application has quitted, its web processes are no longer its children.
    const pid = this.pid;
    const tree = pid === undefined ? [] : [pid, ...descendants(pid)];
    if (this.session) {
      try {
        await request(this.base, "DELETE", `/session/${this.session}`);
      } catch {
        // The application quits with its last window; the driver may say so.
      }
      this.session = undefined;
    }
    if (this.driver && this.driver.exitCode === null) {
      this.driver.kill("SIGTERM");
      await exitOf(this.driver, 5000);
    }
    // Nothing of this case may outlive it: the next one may take the same home,
    // and its web processes write their caches into this one until they end.
    for (const signal of ["SIGTERM", "SIGKILL"]) {
      if (!tree.some(running)) break;
      for (const p of tree.filter(running)) {
        try {
          process.kill(p, signal);
        } catch {
          // Ended meanwhile.
        }
      }
      await until(() => !tree.some(running), 5000, "the application to end").catch(() => {});
    }
  }
}
