// End-to-end cases of the desktop shell against the demo server: signing in
// through the form, picking a business, the launcher and the G keys, the dock's
// order across a restart, and the palette's assistant line.

import { assert, equal, home, launch, quit, test } from "./support.mjs";
import { CONTROL, ELEMENT, appAgainst, button, demo, find, gone, keys, signInAndPick, startDemoServer, switcher, type } from "./screen.mjs";

async function shopId() {
  return (await demo()).SHOP_ID;
}

const ESCAPE = "\uE00C";

const path = (/** @type {import("./webdriver.mjs").App} */ app) => app.exec("return location.pathname");

async function dockOrder(/** @type {import("./webdriver.mjs").App} */ app) {
  return app.exec(`return [...document.querySelectorAll("[data-dock-pin]")].map((b) => b.getAttribute("aria-label"))`);
}

test("shell: sign in through the form, pick a business, the launcher, G S reaches the till", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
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
    let app = await appAgainst(server, { home: h });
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
    const app = await appAgainst(server);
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
