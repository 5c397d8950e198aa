// End-to-end cases of the pages' HTTP transport and of windows a page creates.
import { createServer } from "node:http";

import { assert, equal, home, launch, quit, test } from "./support.mjs";

// A loopback server whose routes answer with status, headers and a body of their own.
/** @param {string} host @param {Record<string, {status: number, headers?: Record<string, string>, body?: string | Buffer}>} routes */
async function server(host, routes) {
  /** @type {string[]} */
  const seen = [];
  const srv = createServer((req, res) => {
    const url = req.url ?? "/";
    seen.push(url);
    const route = routes[url];
    if (!route) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(route.status, route.headers).end(route.body);
  });
  srv.keepAliveTimeout = 100;
  await new Promise((resolve, reject) => {
    srv.once("error", reject);
    srv.listen(0, host, () => resolve(undefined));
  });
  const { port } = /** @type {import("node:net").AddressInfo} */ (srv.address());
  const origin = host.includes(":") ? `http://[${host}]:${port}` : `http://${host}:${port}`;
  return { seen, origin, close: () => new Promise((r) => srv.close(r)) };
}

// Runs one request through the page's bridge: the head and the body's base64 pieces, or the refusal.
const FETCH = `const done = arguments[arguments.length - 1];
  const [url, init] = [arguments[0], arguments[1]];
  const ipc = window.__VEK_IPC__;
  (async () => {
    const { rid } = await ipc.invoke("http:fetch", { url, ...init });
    const head = await ipc.invoke("http:fetch_send", { rid });
    const pieces = [];
    for (;;) {
      const piece = await ipc.invoke("http:fetch_read_body", { rid });
      pieces.push(piece.data);
      if (piece.done) break;
    }
    return { head, pieces };
  })().then((v) => done({ ok: true, ...v }), (e) => done({ ok: false, error: String(e) }));`;

function bytesOf(/** @type {any} */ pieces) {
  return Buffer.concat(pieces.map((/** @type {any} */ p) => Buffer.from(p, "base64")));
}

function binary(/** @type {number} */ n) {
  const b = Buffer.alloc(n);
  for (let i = 0; i < n; i++) b[i] = (i * 7 + 3) & 0xff;
  return b;
}

test("a page fetch through the transport: status, headers and binary bytes intact", async () => {
  const payload = binary(300000);
  const srv = await server("127.0.0.1", {
    "/report.pdf": {
      status: 200,
      headers: { "Content-Type": "application/pdf", "Content-Disposition": 'attachment; filename="shift-report.pdf"', "X-Till": "7" },
      body: payload,
    },
  });
  try {
    const app = await launch(home());
    const got = await app.execAsync(FETCH, [`${srv.origin}/report.pdf`, {}]);
    assert(got.ok, `fetch: ${got.error}`);
    equal(got.head.status, 200, "status");
    equal(got.head.statusText, "OK", "status text");
    equal(got.head.redirected, false, "redirected");
    const headers = Object.fromEntries(got.head.headers.map((/** @type {[string, string]} */ [n, v]) => [n.toLowerCase(), v]));
    equal(headers["content-disposition"], 'attachment; filename="shift-report.pdf"', "Content-Disposition");
    equal(headers["x-till"], "7", "X-Till");
    equal(headers["content-type"], "application/pdf", "Content-Type");
    const body = bytesOf(got.pieces);
    assert(body.equals(payload), `body of ${body.length} bytes differs from the ${payload.length} sent`);
    await quit(app);
  } finally {
    await srv.close();
  }
});

test("a redirect from an allowed host to one outside the scope is refused and never asked", async () => {
  // ::1 is a loopback address the scope does not name; https to 127.0.0.1 is outside it too.
  let outside;
  try {
    outside = await server("::1", { "/x": { status: 200, headers: {}, body: "secret" } });
  } catch {
    outside = null;
  }
  const away = outside ? `${outside.origin}/x` : "https://127.0.0.1:9/x";
  const inside = await server("127.0.0.1", {
    "/away": { status: 302, headers: { Location: away }, body: "" },
    "/ok": { status: 307, headers: { Location: "/final" }, body: "" },
    "/final": { status: 200, headers: { "Content-Type": "text/plain" }, body: "final" },
  });
  try {
    const app = await launch(home());
    const refused = await app.execAsync(FETCH, [`${inside.origin}/away`, {}]);
    equal(refused, { ok: false, error: `redirect refused: ${away} is outside the allowed addresses` }, "redirect out of scope");
    if (outside) equal(outside.seen, [], "requests reaching the outside server");

    const followed = await app.execAsync(FETCH, [`${inside.origin}/ok`, {}]);
    assert(followed.ok, `redirect inside the scope: ${followed.error}`);
    equal([followed.head.status, followed.head.redirected, followed.head.url], [200, true, `${inside.origin}/final`], "followed");
    equal(bytesOf(followed.pieces).toString(), "final", "body after the redirect");

    // The first address is checked too, as is user information in it.
    const direct = await app.invoke("http:fetch", { url: away });
    equal(direct, { ok: false, error: `url not allowed on the configured scope: ${away}` }, "outside address");
    const user = `http://me@127.0.0.1:${new URL(inside.origin).port}/final`;
    equal(await app.invoke("http:fetch", { url: user }), { ok: false, error: `url not allowed on the configured scope: ${user}` }, "user information");
    equal(inside.seen, ["/away", "/ok", "/final"], "requests reaching the allowed server");
    await quit(app);
  } finally {
    await inside.close();
    if (outside) await outside.close();
  }
});

test("the display window is refused the HTTP transport while the app's own commands answer", async () => {
  const srv = await server("127.0.0.1", { "/x": { status: 200, headers: {}, body: "x" } });
  try {
    const app = await launch(home());
    // A request the main window opened is its own: the display window cannot use its handle either.
    const opened = await app.invoke("http:fetch", { url: `${srv.origin}/x` });
    assert(opened.ok, `main fetch: ${opened.error}`);
    const { rid } = JSON.parse(opened.text);
    equal(await app.invoke("window:create", { label: "display", url: "index.html", title: "Display", width: 640, height: 400 }), { ok: true, text: "null" }, "create");
    const main = await app.get("/window");
    const handles = await app.waitFor(async () => {
      const h = await app.get("/window/handles");
      return h.length === 2 && h;
    });
    await app.post("/window", { handle: handles.find((/** @type {string} */ h) => h !== main) });
    await app.waitFor(() => app.exec("return document.readyState === 'complete' && !!window.__VEK_IPC__"));
    equal(await app.exec("return window.__VEK_IPC__.label"), "display", "label");
    for (const [op, args] of /** @type {[string, Record<string, unknown>][]} */ ([
      ["http:fetch", { url: `${srv.origin}/x` }],
      ["http:fetch_send", { rid }],
      ["http:fetch_read_body", { rid }],
      ["http:fetch_cancel", { rid }],
      ["http:fetch_cancel_body", { rid }],
    ])) {
      equal(await app.invoke(op, args), { ok: false, error: `Command ${op} not allowed by ACL` }, op);
    }
    equal(await app.invoke("app_info", {}), { ok: true, text: '{"name":"VEK Desktop","version":"2.0.6","platform":"macos"}' }, "app_info");
    equal(srv.seen, [], "requests reaching the server");
    await app.post("/window", { handle: main });
    equal(await app.invoke("http:fetch_cancel", { rid }), { ok: true, text: "null" }, "main cancels its own request");
    await quit(app);
  } finally {
    await srv.close();
  }
});

test("a window created from a page at a position without decorations goes full screen", async () => {
  const app = await launch(home());
  const monitors = await app.invoke("window:available_monitors");
  assert(monitors.ok, monitors.error);
  const list = JSON.parse(monitors.text);
  assert(list.length >= 1, "no monitor");
  for (const m of list) {
    assert(typeof m.name === "string" && m.name.length > 0, `monitor name ${JSON.stringify(m)}`);
    assert(m.size.width > 0 && m.size.height > 0 && m.scaleFactor >= 1, `monitor ${JSON.stringify(m)}`);
  }
  const primary = JSON.parse((await app.invoke("window:primary_monitor")).text);
  equal(primary.name, list[0].name, "primary monitor");

  equal(
    await app.invoke("window:create", { label: "display", width: 1e300, height: 640 }),
    { ok: false, error: "invalid args `width` for command `window:create`: invalid value: 1e+300, expected a number from 1 to 32767" },
    "width out of range",
  );
  const events = await app.execAsync(
    `const done = arguments[arguments.length - 1];
     const ipc = window.__VEK_IPC__;
     const got = [];
     Promise.all([
       ipc.listen("window:created", (e) => got.push(["created", e.payload])),
       ipc.listen("window:error", (e) => got.push(["error", e.payload])),
     ]).then(async () => {
       const opts = { label: "display", url: "index.html", title: "VEK Desktop · customer display", width: 1024, height: 640,
                      x: 40, y: 40, decorations: false, backgroundColor: "#0b2622" };
       await ipc.invoke("window:create", opts);
       await ipc.invoke("window:create", opts).catch(() => {});
       setTimeout(() => done(got), 300);
     }, (e) => done(String(e)));`,
  );
  equal(
    events,
    [["created", { label: "display" }], ["error", { label: "display", error: "a window with the label `display` already exists" }]],
    "created and error notifications",
  );
  equal(await app.invoke("window:is_decorated", { label: "display" }), { ok: true, text: "false" }, "no decorations");
  equal(await app.invoke("window:set_fullscreen", { label: "display", value: true }), { ok: true, text: "null" }, "full screen");
  await app.waitFor(async () => (await app.invoke("window:is_fullscreen", { label: "display" })).text === "true");
  const main = await app.get("/window");
  const handles = await app.get("/window/handles");
  await app.post("/window", { handle: handles.find((/** @type {string} */ h) => h !== main) });
  const rect = await app.waitFor(async () => {
    const r = await app.get("/window/rect");
    return r.width === primary.size.width && r.height === primary.size.height && r;
  });
  equal([rect.width, rect.height], [primary.size.width, primary.size.height], "display window covers the monitor");
  await app.post("/window", { handle: main });
  await quit(app);
});
