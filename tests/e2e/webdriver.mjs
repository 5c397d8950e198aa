// A minimal WebDriver client over plain HTTP to a WebKitWebDriver on 127.0.0.1,
// and the launch of the application under it with its own folders.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.once("error", reject);
    srv.listen(0, "127.0.0.1", () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A private home for one application: its own data, config and cache folders.
export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), "vek-e2e-"));
  for (const d of [".local/share", ".config", ".cache"]) mkdirSync(join(home, d), { recursive: true });
  return home;
}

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

async function request(base, method, path, body) {
  const res = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await res.json();
  if (!res.ok) {
    const v = json.value ?? {};
    const err = new Error(`${method} ${path}: ${v.error ?? res.status}: ${v.message ?? ""}`);
    err.webdriver = v.error;
    throw err;
  }
  return json.value;
}

// One application under one driver. `start` launches it; `stop` closes it.
export class App {
  constructor(binary, home, extraEnv = {}) {
    this.binary = binary;
    this.home = home;
    this.env = homeEnv(home, extraEnv);
    this.output = "";
  }

  async start() {
    this.port = await freePort();
    this.base = `http://127.0.0.1:${this.port}`;
    this.driver = spawn("WebKitWebDriver", [`--port=${this.port}`], { env: this.env, stdio: ["ignore", "pipe", "pipe"] });
    this.driver.stdout.on("data", (d) => (this.output += d));
    this.driver.stderr.on("data", (d) => (this.output += d));
    for (let i = 0; i < 100; i++) {
      try {
        await request(this.base, "GET", "/status");
        break;
      } catch {
        await sleep(50);
      }
    }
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
    await this.waitFor(() => this.exec("return document.readyState === 'complete' && location.href"), 10000);
    this.startMs = Date.now() - started;
    return this;
  }

  path(p) {
    return `/session/${this.session}${p}`;
  }

  get(p) {
    return request(this.base, "GET", this.path(p));
  }

  post(p, body = {}) {
    return request(this.base, "POST", this.path(p), body);
  }

  exec(script, args = []) {
    return this.post("/execute/sync", { script, args });
  }

  execAsync(script, args = []) {
    return this.post("/execute/async", { script, args });
  }

  // Calls a command through the page's bridge: {ok, text} with the JSON text
  // of the result (key order kept) or {ok: false, error}.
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

  async waitFor(fn, ms = 5000) {
    const end = Date.now() + ms;
    let last;
    while (Date.now() < end) {
      try {
        last = await fn();
        if (last) return last;
      } catch (e) {
        last = e;
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting (${last instanceof Error ? last.message : JSON.stringify(last)})`);
  }

  async stop() {
    if (this.session) {
      try {
        await request(this.base, "DELETE", `/session/${this.session}`);
      } catch {
        // The application quits with its last window; the driver may say so.
      }
      this.session = undefined;
    }
    if (this.driver && this.driver.exitCode === null) {
      const exited = new Promise((r) => this.driver.once("exit", r));
      this.driver.kill("SIGTERM");
      await Promise.race([exited, sleep(3000)]);
    }
  }
}
