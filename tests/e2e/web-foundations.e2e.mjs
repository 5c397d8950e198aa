// End-to-end cases of the main window's web session against the demo server:
// the page's requests to the API base travel through the native transport, and
// the bearer token stays out of the page's storage.

import { join } from "node:path";

import { CAFE_ID, startDemoServer } from "../../tools/demo-server/dist/src/index.js";
import { assert, equal, quit, test } from "./support.mjs";
import { appAgainst, call } from "./screen.mjs";

// A page's own fetch with the session's token, to the address given; the answer or the refusal.
const PAGE_FETCH = `const done = arguments[arguments.length - 1];
  (async () => {
    const session = await window.__VEK_IPC__.invoke("web_session", {});
    const res = await fetch(arguments[0], { headers: { Authorization: "Bearer " + session.token } });
    return { status: res.status, body: await res.json() };
  })().then((v) => done({ ok: true, ...v }), (e) => done({ ok: false, error: String(e) }));`;

// Everything the page keeps in local storage and the offline cache's indexed database, as text.
const PAGE_STORES = `const done = arguments[arguments.length - 1];
  (async () => {
    const local = JSON.stringify(Object.entries(localStorage));
    const databases = await indexedDB.databases();
    const stored = [];
    for (const { name } of databases) {
      const db = await new Promise((resolve, reject) => {
        const req = indexedDB.open(name);
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => reject(req.error);
      });
      for (const store of db.objectStoreNames) {
        const tx = db.transaction(store, "readonly");
        const [keys, values] = await Promise.all(
          ["getAllKeys", "getAll"].map((op) => new Promise((resolve, reject) => {
            const req = tx.objectStore(store)[op]();
            req.onsuccess = () => resolve(req.result);
            req.onerror = () => reject(req.error);
          })),
        );
        stored.push(JSON.stringify([name, store, keys, values]));
      }
      db.close();
    }
    return { local, indexed: stored.join("\\n") };
  })().then((v) => done({ ok: true, ...v }), (e) => done({ ok: false, error: String(e) }));`;

test("web session: after sign-in the page's fetch to the API base goes through the native transport, and no storage holds the token", async () => {
  const server = await startDemoServer({ seed: { activeBusiness: CAFE_ID } });
  try {
    const app = await appAgainst(server);
    await call(app, "sign_in", { ...server.credentials, serverUrl: null });
    const { token, server_url } = await call(app, "web_session");
    equal(server_url, server.url, "the web session's server");
    assert(typeof token === "string" && token.length > 20, "the web session hands out the token");

    // The sign-in reload: the main window starts again and takes the session
    // (and clears the token an older build kept in local storage).
    await app.exec("localStorage.setItem('vek_web_access_token', arguments[0])", [token]);
    // The mark tells the old page from the reloaded one: the reload starts only
    // after this call returns, and the old page already holds the API base.
    await app.exec("window.__beforeReload = true; location.reload()");
    await app.waitFor(() => app.exec("return !window.__beforeReload && document.readyState === 'complete' && window.__VEK_API_BASE__ === arguments[0]", [server.url]), 30000)
      .catch(() => {});
    equal(await app.exec("return window.__VEK_API_BASE__ ?? null"), server.url, "the page's API base");

    const got = await app.execAsync(PAGE_FETCH, [`${server.url}/auth/me?probe=page`]);
    assert(got.ok, `page fetch: ${got.error}`);
    equal([got.status, got.body.user.display_name, got.body.active_business.id], [200, "Amina Nakato", CAFE_ID], "the answer");

    // What arrived: the bearer token, and none of a browser's own headers.
    const seen = server.log.filter((e) => e.query.probe === "page");
    equal(seen.length, 1, "requests of the page's fetch");
    const headers = seen[0].headers;
    equal(headers.authorization, `Bearer ${token}`, "bearer token");
    assert(!("x-vek-platform" in headers), "the page's request carries the platform header");
    assert(server.log.some((e) => e.path === "/v1/auth/login-email" && e.headers["x-vek-platform"]), "the native client's sign-in names the platform");
    const browserHeaders = ["origin", "referer", "user-agent", "sec-fetch-mode", "sec-fetch-site"].filter((h) => h in headers);
    equal(browserHeaders, [], `browser headers among ${JSON.stringify(Object.keys(headers))}`);

    // The same fetch outside the API base is the webview's own, and shows as such.
    const own = await app.execAsync(PAGE_FETCH, [`${server.origin}/elsewhere?probe=webview`]);
    assert(own.ok, `webview fetch: ${own.error}`);
    const direct = server.log.find((e) => e.query.probe === "webview" && e.method === "GET");
    assert(direct?.headers.origin && /AppleWebKit/.test(direct.headers["user-agent"] ?? ""), `webview request: ${JSON.stringify(direct?.headers)}`);

    // Once the interface's own start has warmed its cache (a page only the
    // warm-up reads is stored), look through its storage.
    const stores = await app.waitFor(async () => {
      const s = await app.execAsync(PAGE_STORES);
      if (!s.ok) throw new Error(`storage: ${s.error}`);
      return s.indexed.includes("/hr/overview") || s.local.includes("/hr/overview") ? s : null;
    }, 30000);
    assert(!stores.local.includes(token), "local storage holds the token");
    assert(!stores.indexed.includes(token), "the indexed database holds the token");
    const legacy = await app.exec("return localStorage.getItem('vek_web_access_token')");
    equal(legacy, null, "no token under the old key");
    await quit(app);
  } finally {
    await server.close();
  }
});
