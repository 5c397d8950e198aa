// End-to-end cases of the desktop shell against the demo server: signing in
// through the form, picking a business, the launcher and the G keys, the dock's
// order across a restart, and the palette's assistant line.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { assert, dataDir, equal, home, launch, quit, sleep, test } from "./support.mjs";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// Loaded when a case runs, so the other suites still load where the demo server is not built.
const DEMO = "../../tools/demo-server/dist/src/index.js";
async function startDemoServer() {
  return (await import(DEMO)).startDemoServer();
}
async function shopId() {
  return (await import(DEMO)).SHOP_ID;
}

async function appAgainst(h, server) {
  mkdirSync(dataDir(h), { recursive: true });
  writeFileSync(join(dataDir(h), "config.json"), JSON.stringify({ server_url: server.url, user_id: null }, null, 2));
  return launch(h);
}

// The first element an XPath names, waiting for it to appear.
async function find(app, xpath, ms = 10000) {
  try {
    return await app.waitFor(async () => {
      const els = await app.post("/elements", { using: "xpath", value: xpath });
      return els.length > 0 ? els[0][ELEMENT] : null;
    }, ms);
  } catch (e) {
    const shown = await app.exec("return document.body.innerText").catch(() => "");
    throw new Error(`${xpath} not found (${e.message}); the window shows: ${shown.slice(0, 400)}`);
  }
}

async function gone(app, xpath, ms = 5000) {
  await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: xpath })).length === 0, ms);
}

const button = (name) => `//button[normalize-space(.)=${JSON.stringify(name)} or @aria-label=${JSON.stringify(name)}]`;
const switcher = (name) => `//button[contains(@class, 'vek-switcher')][.//span[normalize-space(.)=${JSON.stringify(name)}]]`;
const field = (label) => `//label[span[normalize-space(.)=${JSON.stringify(label)}]]//input`;

async function click(app, xpath) {
  await app.post(`/element/${await find(app, xpath)}/click`);
}

async function type(app, xpath, text) {
  await app.post(`/element/${await find(app, xpath)}/value`, { text });
}

// Key presses as a user makes them, with optional held modifiers.
async function keys(app, list, held = []) {
  const actions = [];
  for (const k of held) actions.push({ type: "keyDown", value: k });
  for (const k of list) actions.push({ type: "keyDown", value: k }, { type: "keyUp", value: k });
  for (const k of held.reverse()) actions.push({ type: "keyUp", value: k });
  await app.post("/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
}

const CONTROL = "\uE009";
const ESCAPE = "\uE00C";

const path = (app) => app.exec("return location.pathname");

async function dockOrder(app) {
  return app.exec(`return [...document.querySelectorAll("[data-dock-pin]")].map((b) => b.getAttribute("aria-label"))`);
}

async function signInAndPick(app, server) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, field("Email"), server.credentials.email);
  await type(app, field("Password"), server.credentials.password);
  await click(app, button("Sign in"));
  await click(app, switcher("Pick a business"));
  await click(app, "//*[@role='dialog']//button[.//span[normalize-space(.)='Nakato General Store']]");
  await find(app, switcher("Nakato General Store"), 15000);
  assert(!(await app.exec("return document.body.innerText")).includes(server.credentials.password), "the password left the page");
}

test("shell: sign in through the form, pick a business, the launcher, G S reaches the till", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(home(), server);
    await signInAndPick(app, server);
    equal(JSON.parse((await app.invoke("session")).text).business.id, await shopId(), "business picked");

    await keys(app, ["\\"]);
    await find(app, "//*[@role='dialog' and @aria-label='All apps']");
    await keys(app, [ESCAPE]);
    await gone(app, "//*[@role='dialog' and @aria-label='All apps']");

    await keys(app, ["g", "s"]);
    await app.waitFor(async () => (await path(app)) === "/till", 5000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("shell: the dock reorders by drag and keeps the order after a restart", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    let app = await appAgainst(h, server);
    await signInAndPick(app, server);
    equal((await dockOrder(app)).slice(0, 3), ["Till", "Today's brief", "Invoices"], "default pins");

    const reports = await find(app, "//button[@data-dock-pin='/light/reports']");
    const brief = await find(app, "//button[@data-dock-pin='/light/brief']");
    await app.post("/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [
            { type: "pointerMove", origin: { [ELEMENT]: reports }, x: 0, y: 0 },
            { type: "pointerDown", button: 0 },
            { type: "pointerMove", origin: "pointer", x: -20, y: 0, duration: 50 },
            { type: "pointerMove", origin: { [ELEMENT]: brief }, x: 0, y: 0, duration: 100 },
            { type: "pointerUp", button: 0 },
          ],
        },
      ],
    });
    await app.waitFor(async () => (await dockOrder(app))[1] === "Reports", 5000);
    const order = await dockOrder(app);
    equal(order.slice(0, 3), ["Till", "Reports", "Today's brief"], "dropped before the brief");
    await quit(app);
    await app.stop();
    await sleep(500);

    app = await launch(h);
    await find(app, switcher("Nakato General Store"), 15000);
    equal(await dockOrder(app), order, "the order after a restart");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("shell: Ctrl K opens the palette; Tell Wendari only for three words", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(home(), server);
    await signInAndPick(app, server);
    await keys(app, ["k"], [CONTROL]);
    const input = "//*[@role='dialog' and @aria-label='Search']//input";
    await type(app, input, "who owes");
    await find(app, "//p[normalize-space(.)='Nothing matches “who owes”.']");
    const none = await app.post("/elements", { using: "xpath", value: "//*[@role='option'][contains(., 'Tell Wendari')]" });
    equal(none.length, 0, "two words: no assistant line");
    await type(app, input, " me");
    const first = await find(app, "(//*[@role='option'])[1]");
    const text = await app.get(`/element/${first}/text`);
    assert(text.includes("Tell Wendari: “who owes me”"), `first entry: ${text}`);
    await quit(app);
  } finally {
    await server.close();
  }
});
