// End-to-end cases of the platform services pages call: who may call what,
// the updater against a loopback manifest, and launch at login.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { assert, binary, bundleId, dataDir, equal, home, launch, quit, test } from "./support.mjs";

// Opens a window with `label` from the main page and makes it the driver's current window.
async function openWindow(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ label) {
  const main = await app.get("/window");
  equal(await app.invoke("window:create", { label, url: "index.html", title: label, width: 640, height: 480 }), { ok: true, text: "null" }, `create ${label}`);
  const handles = await app.waitFor(async () => {
    const h = await app.get("/window/handles");
    return h.length === 2 && h;
  });
  await app.post("/window", { handle: handles.find((/** @type {string} */ h) => h !== main) });
  await app.waitFor(() => app.exec("return document.readyState === 'complete' && !!window.__VEK_IPC__"));
  equal(await app.exec("return window.__VEK_IPC__.label"), label, "label");
  return main;
}

// The icon sizes the X window titled `title` carries.
function iconSizes(/** @type {string} */ title) {
  const ids = execFileSync("xdotool", ["search", "--name", `^${title}$`], { encoding: "utf8" }).trim().split("\n");
  const props = execFileSync("xprop", ["-id", ids[ids.length - 1], "_NET_WM_ICON"], { encoding: "utf8" });
  return [...props.matchAll(/Icon \((\d+) x (\d+)\)/g)].map((m) => `${m[1]}x${m[2]}`);
}

const refused = (/** @type {any} */ op) => ({ ok: false, error: `Command ${op} not allowed by ACL` });

test("windows carry the icon; the display window is refused dialogs; the print window is refused the file system", async () => {
  const h = home();
  const app = await launch(h);
  // The main window may read its own folders and nothing else.
  equal(await app.invoke("fs:exists", { path: dataDir(h) }), { ok: true, text: "true" }, "main reads its data folder");
  equal(await app.invoke("fs:exists", { path: "/etc/passwd" }), { ok: false, error: "path not allowed on the configured scope: /etc/passwd" }, "outside the scope");

  let main = await openWindow(app, "display");
  // Every window carries the application icon (X takes the sizes that fit one property).
  for (const title of ["VEK Desktop", "display"]) {
    const sizes = iconSizes(title);
    assert(sizes.includes("32x32") && sizes.includes("128x128"), `${title} window icon sizes: ${sizes}`);
  }
  for (const [op, args] of /** @type {[string, Record<string, unknown>][]} */ ([
    ["dialog:open", {}],
    ["dialog:save", { defaultPath: "x.sql" }],
    ["dialog:message", { message: "hi" }],
    ["fs:exists", { path: dataDir(h) }],
    ["shell:open", { path: "https://corvessa.com/" }],
  ])) {
    equal(await app.invoke(op, args), refused(op), `display ${op}`);
  }
  equal((await app.invoke("app_info", {})).ok, true, "app command from display");
  await app.post("/window", { handle: main });
  equal(await app.invoke("window:close", { label: "display" }), { ok: true, text: "null" }, "close display");
  await app.waitFor(async () => (await app.get("/window/handles")).length === 1);

  main = await openWindow(app, "print");
  for (const [op, args] of /** @type {[string, Record<string, unknown>][]} */ ([
    ["fs:exists", { path: dataDir(h) }],
    ["fs:read_text_file", { path: join(dataDir(h), "config.json") }],
    ["fs:read_dir", { path: dataDir(h) }],
    ["fs:mkdir", { path: join(dataDir(h), "x") }],
    ["shell:open", { path: "https://corvessa.com/" }],
    ["notification:notify", { title: "t" }],
    ["updater:check", {}],
    ["autostart:enable", {}],
    ["process:restart", {}],
  ])) {
    equal(await app.invoke(op, args), refused(op), `print ${op}`);
  }
  assert(!existsSync(join(dataDir(h), "x")), "the refused mkdir made nothing");
  await app.post("/window", { handle: main });
  equal(await app.invoke("window:close", { label: "print" }), { ok: true, text: "null" }, "close print");
  await app.waitFor(async () => (await app.get("/window/handles")).length === 1);
  await quit(app);
});

test("an update with a bad signature installs nothing and says signature", async () => {
  // Signed with a key made here, not the application's built-in key.
  const keys = mkdtempSync(join(tmpdir(), "vek-e2e-keys-"));
  const pkg = Buffer.concat([Buffer.from("not the real program "), Buffer.alloc(300 * 1024, 7)]);
  writeFileSync(join(keys, "pkg"), pkg);
  execFileSync("minisign", ["-G", "-f", "-W", "-p", join(keys, "k.pub"), "-s", join(keys, "k.sec")], { stdio: "ignore" });
  execFileSync("minisign", ["-S", "-s", join(keys, "k.sec"), "-m", join(keys, "pkg"), "-x", join(keys, "pkg.minisig")], { stdio: "ignore" });
  const signature = readFileSync(join(keys, "pkg.minisig")).toString("base64");
  rmSync(keys, { recursive: true, force: true });

  /** @type {(string | undefined)[]} */
  /** @type {(string | undefined)[]} */
  const seen = [];
  const port = () => /** @type {import("node:net").AddressInfo} */ (srv.address()).port;
  const srv = createServer((req, res) => {
    seen.push(req.url);
    if (req.url === "/downloads/desktop/update.json") {
      const origin = `http://127.0.0.1:${port()}`;
      /** @type {{version: string, notes: string, pub_date: string, platforms: Record<string, {url: string, signature: string}>}} */
      const manifest = { version: "9.9.9", notes: "Everything", pub_date: "2026-12-01T10:00:00Z", platforms: {} };
      for (const p of ["linux-x86_64", "linux-x86_64-deb"]) manifest.platforms[p] = { url: `${origin}/pkg`, signature };
      res.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(manifest));
    } else if (req.url === "/pkg") {
      res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": pkg.length }).end(pkg);
    } else {
      res.writeHead(404).end();
    }
  });
  srv.keepAliveTimeout = 100;
  await new Promise((r) => srv.listen(0, "127.0.0.1", () => r(undefined)));
  const digest = () => createHash("sha256").update(readFileSync(binary)).digest("hex");
  const before = { digest: digest(), mtime: statSync(binary).mtimeMs };
  try {
    const app = await launch(home(), { VEK_UPDATER_ENDPOINT: `http://127.0.0.1:${port()}/downloads/desktop/update.json` });
    const listening = await app.execAsync(
      `const done = arguments[arguments.length - 1];
       window.__progress = [];
       window.__VEK_IPC__.listen("updater:progress", (e) => window.__progress.push(e.payload)).then(() => done(true), (e) => done(String(e)));`,
    );
    equal(listening, true, "listen for progress");
    const found = await app.invoke("updater:check", {});
    equal(found, { ok: true, text: '{"version":"9.9.9","currentVersion":"2.0.6","date":"2026-12-01T10:00:00Z","body":"Everything"}' }, "check");
    const installed = await app.invoke("updater:download_and_install", {});
    assert(!installed.ok && /signature/i.test(installed.error), `download and install: ${JSON.stringify(installed)}`);
    equal(await app.invoke("updater:install", {}), { ok: false, error: "no downloaded update to install" }, "nothing held to install");
    const progress = await app.waitFor(async () => {
      const p = await app.exec("return window.__progress");
      return p.length > 0 && p[p.length - 1].event === "Finished" && p;
    });
    equal(progress[0], { event: "Started", data: { contentLength: pkg.length } }, "started");
    const received = progress.filter((/** @type {any} */ p) => p.event === "Progress").reduce((/** @type {number} */ n, /** @type {any} */ p) => n + p.data.chunkLength, 0);
    equal(received, pkg.length, "bytes reported");
    equal(seen, ["/downloads/desktop/update.json", "/pkg"], "requests");
    await quit(app);
  } finally {
    await new Promise((r) => srv.close(r));
  }
  equal({ digest: digest(), mtime: statSync(binary).mtimeMs }, before, "the executable is untouched");
});

test("launch at login writes and removes the autostart entry", async () => {
  const h = home();
  const app = await launch(h);
  const entry = join(h, ".config/autostart", `${bundleId}.desktop`);
  equal(await app.invoke("autostart:is_enabled", {}), { ok: true, text: "false" }, "off at first");
  equal(await app.invoke("autostart:enable", {}), { ok: true, text: "null" }, "enable");
  assert(existsSync(entry), `no entry at ${entry}`);
  const text = readFileSync(entry, "utf8");
  assert(text.includes(`Exec="${binary}"\n`), `Exec line: ${text}`);
  assert(text.includes("Name=VEK Desktop\n"), `Name line: ${text}`);
  const icon = /^Icon=(.*)$/m.exec(text)?.[1];
  assert(icon && readFileSync(icon).subarray(1, 4).toString() === "PNG", `Icon line: ${text}`);
  equal(await app.invoke("autostart:is_enabled", {}), { ok: true, text: "true" }, "on");
  equal(await app.invoke("autostart:disable", {}), { ok: true, text: "null" }, "disable");
  assert(!existsSync(entry), "entry left behind");
  equal(await app.invoke("autostart:is_enabled", {}), { ok: true, text: "false" }, "off again");
  await quit(app);
});
