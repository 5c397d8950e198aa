import { readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, it, type ExpectStatic } from "vitest";

import { CAFE_ID, startDemoServer, type DemoServer } from "../../../tools/demo-server/src/index.js";
import { fakeIpcScript, type FakeHttpAnswer, type FakeHttpRequest } from "../src/platform/fake-ipc";
import type { TransportBody } from "../src/platform/http";
import { signedInSession } from "../src/shared/test-session";
import type { SessionView } from "../src/start/native-types";
import { axeViolations, expectNoViolations } from "./support/axe";
import { openInterface, type OpenedInterface } from "./support/harness";

// Every screen of the built interface under axe-core's WCAG 2.1 A/AA rules, in
// Chromium: the sign-in screen, the till, the customer display and every
// business page signed in to the demo café (KES).

const PAGES = fileURLToPath(new URL("../../../web_app/src/app/light", import.meta.url));

// The routes of the business pages without a record in their path.
function pageRoutes(dir: string): string[] {
  const found: string[] = [];
  for (const name of readdirSync(dir)) {
    const full = join(dir, name);
    if (statSync(full).isDirectory()) {
      if (!name.startsWith("[")) found.push(...pageRoutes(full));
    } else if (name === "page.tsx") {
      const rel = relative(PAGES, dir);
      found.push(rel === "" ? "/light" : `/light/${rel}`);
    }
  }
  return found.sort();
}

let demo: DemoServer;
let token = "";

beforeAll(async () => {
  demo = await startDemoServer({ seed: { activeBusiness: CAFE_ID } });
  const res = await fetch(`${demo.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(demo.credentials),
  });
  token = ((await res.json()) as { access_token: string }).access_token;
});

afterAll(async () => {
  await demo?.close();
});

// The native transport: sends the page's request from outside the browser,
// counting those on their way.
async function carry(req: FakeHttpRequest, counter: { inFlight: number }): Promise<FakeHttpAnswer> {
  counter.inFlight++;
  try {
    const body = req.body as TransportBody;
    if (body !== null && body.type !== "text") throw new Error(`unexpected ${body.type} body`);
    const res = await fetch(req.url, { method: req.method, headers: req.headers, body: body?.text });
    return { status: res.status, statusText: res.statusText, headers: [...res.headers], body: await res.text() };
  } finally {
    counter.inFlight--;
  }
}

function session(): SessionView {
  return signedInSession({
    server_url: demo.url,
    user: { id: "u1", email: "owner@cafe.test", display_name: "Owner" },
    business: { id: CAFE_ID, name: "Café", base_currency: "KES", country_code: "KE", membership_role: "owner" },
    last_sync_at: new Date().toISOString(),
  });
}

interface SignedInPage extends OpenedInterface {
  requests: { inFlight: number };
}

async function openSignedIn(path: string): Promise<SignedInPage> {
  const requests = { inFlight: 0 };
  const opened = await openInterface({
    path,
    initScripts: [
      fakeIpcScript({ label: "main", answers: { session: session(), web_session: { token, server_url: demo.url } } }),
      `window.__VEK_FAKE__.serveHttp((req) => window.__carry(req));`,
    ],
    exposed: { __carry: (req: FakeHttpRequest) => carry(req, requests) },
  });
  return { ...opened, requests };
}

// Settled: the page has drawn its heading and no request is on its way.
async function settled(o: SignedInPage, expect: ExpectStatic): Promise<void> {
  await o.page.locator("h1").first().waitFor();
  await expect.poll(() => o.requests.inFlight, { interval: 50, timeout: 15_000 }).toBe(0);
  await o.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Pages are opened two at a time: each is its own browser context.
describe.concurrent("business pages under axe-core", () => {
  it.for(pageRoutes(PAGES))("%s has no WCAG 2.1 A/AA violation", async (route, { expect }) => {
    const o = await openSignedIn(route);
    try {
      await settled(o, expect);
      // A page that failed to load is checked in a state nobody meant: say so.
      const alerts = await o.page.locator("[role=alert]").allInnerTexts();
      expect(alerts.join(" | "), `the page shows: ${alerts.join(" | ")}`).not.toMatch(/Try again|could not|couldn.t/i);
      expectNoViolations(await axeViolations(o.page), expect);
    } finally {
      await o.close();
    }
  });
});

// The credit book has the most page actions; in a 1,366-pixel window they give
// up their names (kept as accessible names) before the window buttons leave the bar.
it("a page with many actions keeps the window buttons in the title bar", async ({ expect }) => {
  const o = await openSignedIn("/light/credit");
  try {
    await o.page.setViewportSize({ width: 1366, height: 820 });
    await settled(o, expect);
    const close = await o.page.getByRole("button", { name: "Close" }).boundingBox();
    expect(close && close.x + close.width).toBeLessThanOrEqual(1366);
    const actions = o.page.locator("#vek-page-actions .vek-page-action");
    const names = await actions.evaluateAll((els) => els.map((e) => e.getAttribute("aria-label")));
    expect(names).toContain("Give credit");
    expect(names).toContain("Import");
    for (const box of await actions.evaluateAll((els) => els.map((e) => e.getBoundingClientRect().right))) {
      expect(box).toBeLessThanOrEqual(await o.page.evaluate(() => document.querySelector("#vek-page-actions")!.getBoundingClientRect().right + 1));
    }
  } finally {
    await o.close();
  }
});
