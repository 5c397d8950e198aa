import { afterEach, describe, expect, it } from "vitest";

import { startDemoServer, type DemoServer } from "../../../tools/demo-server/src/index.js";
import { interfaceUrl, openInterface, type OpenedInterface } from "./support/harness";
import { resolveKey } from "./support/static-server";

// A tiny stand-in for the native bridge: answers each command from the fixture
// and hears no events.
const inlineBridge = `
  window.__VEK_IPC__ = {
    label: "main",
    calls: [],
    invoke(cmd, args) {
      this.calls.push(cmd);
      const fixture = window.__VEK_FIXTURE__ || {};
      return cmd in fixture ? Promise.resolve(fixture[cmd]) : Promise.reject("Command " + cmd + " not found");
    },
    listen() {
      return Promise.resolve(() => {});
    },
  };
`;

let opened: OpenedInterface | null = null;
let demo: DemoServer | null = null;
afterEach(async () => {
  await opened?.close();
  await demo?.close();
  opened = null;
  demo = null;
});

describe("asset paths", () => {
  it.each([
    ["/", "/index.html"],
    ["/index.html/", "/index.html"],
    ["/index%2Ehtml", "/index.html"],
    ["/light/products", "/index.html"],
    ["/display", "/index.html"],
    ["/assets/App-Bz7UXIkA.js", "/assets/App-Bz7UXIkA.js"],
    ["/assets/app-bz7uxika.js", "/index.html"],
    ["/print", "/print.html"],
    ["/docs", "/docs/index.html"],
  ])("%s serves %s", (path, key) => {
    const keys = new Set(["/index.html", "/assets/App-Bz7UXIkA.js", "/print.html", "/docs/index.html"]);
    expect(resolveKey(path, (k) => keys.has(k))).toBe(key);
  });
});

describe("the built interface in Chromium", () => {
  it("renders the start page with an injected bridge and its fixture", async () => {
    opened = await openInterface({ initScripts: [inlineBridge], fixture: { session: { signed_in: false } } });
    await opened.page.getByRole("heading", { name: "Welcome back" }).waitFor();
    const session = await opened.page.evaluate(() => (window as unknown as { __VEK_IPC__: { invoke: (c: string) => Promise<unknown> } }).__VEK_IPC__.invoke("session"));
    expect(session).toEqual({ signed_in: false });
    expect(opened.errors).toEqual([]);
  });

  it("client routes load the interface; a script key in other letters is not that script", async () => {
    opened = await openInterface({ path: "/light/products" });
    // Outside the application there is no bridge to ask for the session.
    await opened.page.getByRole("heading", { name: "Not in the app window" }).waitFor();
    const script = await opened.page.evaluate(() => document.querySelector("script[type=module]")?.getAttribute("src") ?? "");
    expect(script).toMatch(/^\/assets\/index-[\w-]+\.js$/);
    const exact = await fetch(interfaceUrl() + script);
    const otherCase = await fetch(interfaceUrl() + script.toUpperCase());
    expect([exact.headers.get("content-type"), otherCase.headers.get("content-type")]).toEqual(["text/javascript", "text/html"]);
  });

  it("a page of the web build signs in to the demo server across origins", async () => {
    demo = await startDemoServer();
    opened = await openInterface();
    const { email, password } = demo.credentials;
    const answer = await opened.page.evaluate(
      async ([base, email, password]) => {
        const login = await fetch(`${base}/auth/login-email`, {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ email, password }),
        });
        const { access_token } = await login.json();
        const switched = await fetch(`${base}/businesses/active`, {
          method: "POST",
          headers: { "Content-Type": "application/json", Authorization: `Bearer ${access_token}`, "Idempotency-Key": "web-1" },
          body: JSON.stringify({ business_id: "biz-nairobi-cafe" }),
        });
        const me = await fetch(`${base}/auth/me`, { headers: { Authorization: `Bearer ${access_token}` } });
        return { status: [login.status, switched.status, me.status], business: (await me.json()).active_business.base_currency };
      },
      [demo.url, email, password] as const,
    );
    expect(answer).toEqual({ status: [200, 200, 200], business: "KES" });
    const switched = demo.log.find((e) => e.path === "/v1/businesses/active");
    expect(switched?.headers["idempotency-key"]).toBe("web-1");
    expect(switched?.headers.origin).toBe(interfaceUrl());
  });
});
