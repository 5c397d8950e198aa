// End-to-end roads of the org chart and staff-app access pages in the real
// app against the demo server: staff-app access granted with a preset, and a
// person moved under a manager with the chart's menu.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const row = (/** @type {string} */ name) => `//tr[@aria-label=${q(name)}]`;
const notice = (/** @type {string} */ text) => `//*[@role='status'][normalize-space(.)=${q(text)}]`;

test("org chart pages: staff-app access switched on and granted with a preset", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/access");
    await find(app, row("Joseph Okello"), 20000);
    await click(app, `${row("Joseph Okello")}${button("Switch on")}`);
    await find(app, notice("Login details texted +256 752 600 118."), 15000);
    const joseph = () => must(server.state.org.people.find((p) => p.id === "emp-kla-004"), "Joseph Okello");
    equal(joseph().status, "pending_invite", "Joseph's access");

    await click(app, `${row("Joseph Okello")}${button("Permissions")}`);
    await find(app, "//*[normalize-space(.)='Saved level: Self-Service']", 10000);
    await click(app, button("Apply & Save: Cashier"));
    await find(app, notice("Saved permissions for Joseph Okello. Access level: Cashier."), 15000);
    equal(joseph().grants, { hr_self_service: ["view"], payroll_self_service: ["view"], pos: ["sell", "view"] }, "Joseph's grants");
    // The table says the same after the reload.
    await click(app, "//*[@role='tab'][starts-with(normalize-space(.), 'Everyone')]");
    await find(app, `${row("Joseph Okello")}//*[normalize-space(.)='Cashier']`, 10000);
    await find(app, `${row("Joseph Okello")}//*[normalize-space(.)='The Till (POS)']`, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("org chart pages: a person moved under a manager with the chart's menu", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/structure");
    const person = "//*[@role='listitem'][@aria-label='Joseph Okello']";
    await find(app, person, 20000);
    await find(app, "//*[normalize-space(.)='3 departments · 4 roles · 1 nobody has placed']", 10000);
    await click(app, `${person}${button("Reports to")}`);
    await click(app, "//*[@role='menu']//*[@role='menuitem'][normalize-space(.)='Grace Namubiru']");
    await find(app, notice("Joseph Okello now reports to Grace Namubiru."), 15000);
    equal(must(server.state.org.people.find((p) => p.id === "emp-kla-004"), "Joseph").manager_employee_id, "emp-kla-001", "Joseph's manager");
    // Drawn under Grace after the reload: indented one step.
    await app.waitFor(async () => (await app.exec(`return document.evaluate(${q(person)}, document, null, 9, null).singleNodeValue?.style.paddingLeft`)) === "32px", 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
