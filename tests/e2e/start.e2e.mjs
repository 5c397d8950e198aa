// End-to-end cases of start-up, the bridge's origin rule, windows and the shortcut.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";

import { assert, dataDir, equal, home, launch, lines, logText, loopback, quit, test } from "./support.mjs";

test("fresh start: signed out, main window at its configured size, minimum and without decorations", async () => {
  const h = home();
  const app = await launch(h);
  const session = await app.invoke("session");
  assert(session.ok, `session: ${session.error}`);
  equal(JSON.parse(session.text).signed_in, false, "signed_in");
  const rect = await app.get("/window/rect");
  equal([rect.width, rect.height], [1366, 820], "window size");
  equal(await app.exec("return window.__VEK_IPC__.label"), "main", "label");
  const title = await app.get("/title");
  equal(title, "VEK Desktop", "page title");
  const decorated = await app.invoke("window:is_decorated");
  equal(decorated, { ok: true, text: "false" }, "decorated");
  // The driver answers with the window's rect once the resize is done.
  const small = await app.post("/window/rect", { width: 800, height: 500 });
  assert(small.width >= 1100 && small.height >= 680, `shrunk below the minimum: ${small.width}x${small.height}`);
  assert(!logText(h).includes("restore"), "a first start logs nothing about restoring");
  await quit(app);
});

test("app_info answers the exact object; an unknown name is not found", async () => {
  const app = await launch(home());
  equal(await app.invoke("app_info", {}), { ok: true, text: '{"name":"VEK Desktop","version":"2.0.6","platform":"macos"}' }, "app_info");
  equal(await app.invoke("nope", {}), { ok: false, error: "Command nope not found" }, "nope");
  equal(await app.invoke("app_info ", {}), { ok: false, error: "Command app_info  not found" }, "trailing blank");
  // Services the table does not grant are refused before they run.
  equal(await app.invoke("global-shortcut:register", { shortcut: "Ctrl+A" }), { ok: false, error: "Command global-shortcut:register not allowed by ACL" }, "acl");
  await quit(app);
});

test("a long run of large answers keeps the window: 100 reads of a 1 MB file", async () => {
  // Each answer is as big as a large shop's catalog; answers built outside the
  // message's own script context ended the application within a few of them.
  const h = home();
  mkdirSync(dataDir(h), { recursive: true });
  const path = join(dataDir(h), "big.txt");
  writeFileSync(path, "x".repeat(1 << 20));
  const app = await launch(h);
  // 100 MB through the bridge: on a loaded two-core machine that is more than
  // the driver's usual ten seconds for a script.
  await app.post("/timeouts", { script: 60000 });
  const got = await app.execAsync(
    `const done = arguments[arguments.length - 1];
     (async () => {
       const sizes = new Set();
       for (let i = 0; i < 100; i++) sizes.add((await window.__VEK_IPC__.invoke("fs:read_text_file", { path: arguments[0] })).length);
       done([...sizes]);
     })().catch((e) => done(String(e)));`,
    [path],
  );
  equal(got, [1 << 20], "every answer whole");
  equal(await app.exec("return 1 + 1"), 2, "the window answers after the run");
  await quit(app);
});

test("pages from another origin cannot load or invoke anything", async () => {
  const server = await loopback({
    "/page.html": { type: "text/html", text: "<!doctype html><title>outside</title><p>outside</p>" },
  });
  try {
    const app = await launch(home());
    const before = await app.exec("return location.href");
    // The driver's navigation returns once the attempt is decided.
    await app.post("/url", { url: `${server.origin}/page.html` }).catch(() => {});
    equal(await app.exec("return location.origin"), "vek://localhost", "origin after navigation attempt");
    assert(before.startsWith("vek://localhost/"), `start page ${before}`);

    // An empty page is not the application's either: its calls are refused, the app's own commands included.
    await app.post("/url", { url: "about:blank" }).catch(() => {});
    await app.waitFor(async () => (await app.exec("return location.href")) === "about:blank");
    const refused = await app.execAsync(
      `const done = arguments[arguments.length - 1];
       const b = window.__VEK_IPC__;
       if (!b) { done("no bridge"); return; }
       b.invoke("app_info", {}).then((r) => done({ answered: r }), (e) => done({ refused: e }));`,
    );
    equal(refused, { refused: "Command app_info not allowed: the page is not one of the application's own" }, "about:blank call");
    // Checked after a later navigation has finished, so a late request would show.
    equal(server.seen, [], "requests reaching the outside server");
    await quit(app);
  } finally {
    await server.close();
  }
});

// Many calls at once with large answers, then one answer that comes after a
// quiet spell of more than ten seconds (when WebKit lets its own script context
// go), then many more: every call is answered and the window stays up.
test("calls keep their answers through a run of large ones and after a quiet spell", async () => {
  const body = "0123456789abcdef".repeat(1 << 16);
  const server = createServer((req, res) => {
    const delay = req.url === "/slow" ? 12000 : 0;
    setTimeout(() => res.writeHead(200, { "Content-Type": "text/plain" }).end(req.url === "/slow" ? "late" : body), delay);
  });
  server.keepAliveTimeout = 100;
  await new Promise((r) => server.listen(0, "127.0.0.1", () => r(undefined)));
  const origin = `http://127.0.0.1:${/** @type {import("node:net").AddressInfo} */ (server.address()).port}`;
  try {
    const app = await launch(home());
    // One page-side run: for `ms`, rounds of several calls at once, one of them reading a 1 MiB body.
    const run = (/** @type {number} */ ms) =>
      app.execAsync(
        `const [origin, ms, done] = arguments;
         const b = window.__VEK_IPC__;
         const read = async () => {
           const { rid } = await b.invoke("http:fetch", { url: origin + "/big", method: "GET", headers: [], body: null });
           await b.invoke("http:fetch_send", { rid });
           let length = 0;
           for (;;) {
             const piece = await b.invoke("http:fetch_read_body", { rid });
             if (piece.data) length += atob(piece.data).length;
             if (piece.done) return length;
           }
         };
         (async () => {
           const began = Date.now();
           let rounds = 0;
           while (Date.now() - began < ms) {
             const [length, info] = await Promise.all([read(), b.invoke("app_info"), b.invoke("session"), b.invoke("filing_status")]);
             if (length !== ${body.length} || info.name !== "VEK Desktop") throw new Error("answer " + length + " " + JSON.stringify(info));
             rounds++;
           }
           return rounds;
         })().then(done, (e) => done("failed: " + (e && e.message ? e.message : e)));`,
        [origin, ms],
      );
    const first = await run(4000);
    assert(typeof first === "number" && first > 0, `first run: ${first}`);
    await app.exec(
      `window.__late = window.__VEK_IPC__.invoke("http:fetch", { url: arguments[0] + "/slow", method: "GET", headers: [], body: null })
         .then(({ rid }) => window.__VEK_IPC__.invoke("http:fetch_send", { rid })).then((head) => head.status, (e) => "failed: " + e);`,
      [origin],
    );
    // The late answer comes after the driver's usual script time: wait on it longer.
    await app.post("/timeouts", { script: 30000 });
    equal(await app.execAsync("window.__late.then(arguments[0])"), 200, "the late answer");
    await app.post("/timeouts", { script: 10000 });
    const second = await run(4000);
    assert(typeof second === "number" && second > 0, `second run: ${second}`);
    await quit(app);
  } finally {
    server.close();
  }
});

test("the policy refuses inline and outside scripts; the embedded module runs", async () => {
  const server = await loopback({ "/x.js": { type: "text/javascript", text: "window.__outsideRan = true;" } });
  try {
    const app = await launch(home());
    const rendered = await app.waitFor(() => app.exec("return document.getElementById('root').childElementCount > 0"));
    assert(rendered, "the embedded module rendered nothing");
    const result = await app.execAsync(
      `const done = arguments[arguments.length - 1];
       const violations = [];
       document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));
       const inline = document.createElement("script");
       inline.textContent = "window.__inlineRan = true;";
       document.body.appendChild(inline);
       const outside = document.createElement("script");
       outside.src = arguments[0] + "/x.js";
       // Done once the outside script is refused and both refusals are reported.
       let refused = false;
       const finish = () => done({ inline: !!window.__inlineRan, outside: !!window.__outsideRan, violations });
       document.addEventListener("securitypolicyviolation", () => refused && violations.length >= 2 && finish());
       outside.onerror = () => { refused = true; if (violations.length >= 2) finish(); };
       outside.onload = finish;
       document.body.appendChild(outside);`,
      [server.origin],
    );
    equal(result.inline, false, "inline script ran");
    equal(result.outside, false, "outside script ran");
    assert(result.violations.length >= 2, `violations ${JSON.stringify(result.violations)}`);
    equal(server.seen, [], "requests for the outside script");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("a display window may only listen, close and go full screen; every app command answers it", async () => {
  const app = await launch(home());
  equal(
    await app.invoke("window:create", { label: "display", url: "index.html", title: "Display", width: 800, height: 600 }),
    { ok: true, text: "null" },
    "create the display window",
  );
  equal(await app.invoke("window:create", { label: "outside", url: "http://127.0.0.1:9/" }), { ok: false, error: "windows show the application's own pages only" }, "outside page");
  const main = await app.get("/window");
  const handles = await app.waitFor(async () => {
    const h = await app.get("/window/handles");
    return h.length === 2 && h;
  });
  await app.post("/window", { handle: handles.find((/** @type {string} */ h) => h !== main) });
  await app.waitFor(() => app.exec("return document.readyState === 'complete' && !!window.__VEK_IPC__"));
  equal(await app.exec("return window.__VEK_IPC__.label"), "display", "label");
  equal(await app.invoke("app_info", {}), { ok: true, text: '{"name":"VEK Desktop","version":"2.0.6","platform":"macos"}' }, "app_info from display");
  for (const [op, args] of /** @type {[string, Record<string, unknown>][]} */ ([
    ["http:fetch", { url: "https://api.example.test/v1" }],
    ["dialog:open", {}],
    ["window:create", { label: "x" }],
    ["event:emit", { event: "e" }],
    ["window:set_title", { value: "t" }],
  ])) {
    equal(await app.invoke(op, args), { ok: false, error: `Command ${op} not allowed by ACL` }, op);
  }
  // Sent to the window before its page listens for it: the latest is kept and
  // handed over when the page does.
  const display = handles.find((/** @type {string} */ h) => h !== main);
  await app.post("/window", { handle: main });
  for (const n of [-2, -1]) {
    equal(await app.invoke("event:emit_to", { target: "display", event: "e2e:early", payload: { n } }), { ok: true, text: "null" }, "early emit_to");
  }
  await app.post("/window", { handle: display });
  const early = await app.execAsync(
    `const done = arguments[arguments.length - 1];
     const got = [];
     window.__VEK_IPC__.listen("e2e:early", (e) => got.push(e.payload)).then(() => setTimeout(() => done(got), 0), (e) => done(String(e)));`,
  );
  equal(early, [{ n: -1 }], "the latest early event, once");
  const listening = await app.execAsync(
    `const done = arguments[arguments.length - 1];
     window.__got = [];
     window.__VEK_IPC__.listen("display:state", (e) => window.__got.push(e.payload)).then(() => done(true), (e) => done(e));`,
  );
  equal(listening, true, "listen");
  await app.post("/window", { handle: main });
  equal(await app.invoke("event:emit_to", { target: "display", event: "display:state", payload: { n: 1 } }), { ok: true, text: "null" }, "emit_to");
  equal(await app.invoke("event:emit_to", { target: "main", event: "display:state", payload: { n: 2 } }), { ok: true, text: "null" }, "emit_to main");
  await app.post("/window", { handle: display });
  await app.waitFor(() => app.exec("return window.__got.length > 0"));
  equal(await app.exec("return window.__got"), [{ n: 1 }], "events the display received");
  await app.post("/window", { handle: main });
  equal(await app.invoke("window:close", { label: "display" }), { ok: true, text: "null" }, "close display");
  await app.waitFor(async () => (await app.get("/window/handles")).length === 1);
  await quit(app);
});

test("local storage and IndexedDB survive a restart", async () => {
  const h = home();
  let app = await launch(h);
  const written = await app.execAsync(
    `const done = arguments[arguments.length - 1];
     localStorage.setItem("vek.e2e", "kept");
     const open = indexedDB.open("vek-e2e", 1);
     open.onupgradeneeded = () => open.result.createObjectStore("s");
     open.onerror = () => done("open failed");
     open.onsuccess = () => {
       const tx = open.result.transaction("s", "readwrite");
       tx.objectStore("s").put("stored", "k");
       tx.oncomplete = () => { open.result.close(); done("ok"); };
       tx.onerror = () => done("put failed");
     };`,
  );
  equal(written, "ok", "write");
  await quit(app);

  app = await launch(h);
  const read = await app.execAsync(
    `const done = arguments[arguments.length - 1];
     const ls = localStorage.getItem("vek.e2e");
     const open = indexedDB.open("vek-e2e", 1);
     open.onerror = () => done({ ls, idb: "open failed" });
     open.onsuccess = () => {
       const names = open.result.objectStoreNames;
       if (!names.contains("s")) { done({ ls, idb: "no store" }); return; }
       const get = open.result.transaction("s").objectStore("s").get("k");
       get.onsuccess = () => done({ ls, idb: get.result ?? null });
       get.onerror = () => done({ ls, idb: "get failed" });
     };`,
  );
  equal([read.ls, read.idb], ["kept", "stored"], "local storage and IndexedDB after restart");
  await quit(app);
});

test("the quick-capture shortcut emits vek:global-wendari once per press", async () => {
  const app = await launch(home());
  await app.execAsync(
    `const done = arguments[arguments.length - 1];
     window.__hits = [];
     window.__VEK_IPC__.listen("vek:global-wendari", (e) => window.__hits.push(e.payload)).then(() => done(true), (e) => done(e));`,
  );
  // A second press is the further round: its event comes after any duplicate of the first.
  execFileSync("xdotool", ["key", "ctrl+shift+space"]);
  await app.waitFor(async () => (await app.exec("return window.__hits")).length >= 1);
  execFileSync("xdotool", ["key", "ctrl+shift+space"]);
  await app.waitFor(async () => (await app.exec("return window.__hits")).length >= 2);
  equal(await app.exec("return window.__hits"), [null, null], "events after two presses");
  await quit(app);
});

test("a taken shortcut: one warning line, and the second application still starts", async () => {
  const first = await launch(home());
  const h = home();
  const second = await launch(h);
  equal(await second.invoke("app_info", {}), { ok: true, text: '{"name":"VEK Desktop","version":"2.0.6","platform":"macos"}' }, "app_info");
  const warnings = lines(logText(h), "global quick-capture shortcut unavailable: ");
  equal(warnings.length, 1, "warning lines");
  assert(warnings[0].includes("[warning]") && warnings[0].includes("[vek_desktop_lib]"), warnings[0]);
  // Standard output and error carry the same one line and nothing else about it.
  equal(lines(second.output, "shortcut unavailable").length, 1, "lines on the console");
  equal(lines(second.output, "Binding").length, 0, "keybinder's own warning");
  await quit(second);
  await quit(first);
});

test("an unavailable keyring at start: one error line and a signed-out application", async () => {
  const h = home();
  mkdirSync(dataDir(h), { recursive: true });
  writeFileSync(join(dataDir(h), "config.json"), JSON.stringify({ server_url: "https://api.example.test/v1", user_id: "u-1" }, null, 2));
  // No session bus at all: the keyring cannot be asked.
  const app = await launch(h, { DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/bus" });
  const errors = lines(logText(h), "couldn't restore the last session: ");
  equal(errors.length, 1, "error lines");
  assert(errors[0].includes("[error]") && errors[0].includes("[vek_desktop_lib]"), errors[0]);
  const session = await app.invoke("session");
  assert(session.ok, `session: ${session.error}`);
  equal(JSON.parse(session.text).signed_in, false, "signed_in");
  equal((await app.invoke("app_info", {})).ok, true, "app answers");
  await quit(app);
});
