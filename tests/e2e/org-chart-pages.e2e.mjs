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
    await find(app, row("Peter Ssali"), 20000);
    await click(app, `${row("Peter Ssali")}${button("Switch on")}`);
    await find(app, notice("Login details texted +256 782 660 417."), 15000);
    const peter = () => must(server.state.org.access.find((a) => a.employee_id === "emp-kla-004"), "Peter Ssali's access");
    equal(peter().status, "pending_invite", "Peter's access");

    await click(app, `${row("Peter Ssali")}${button("Permissions")}`);
    await find(app, "//*[normalize-space(.)='Saved level: Self-Service']", 10000);
    await click(app, button("Apply & Save: Cashier"));
    await find(app, notice("Saved permissions for Peter Ssali. Access level: Cashier."), 15000);
    equal(peter().grants, { hr_self_service: ["view"], payroll_self_service: ["view"], pos: ["sell", "view"] }, "Peter's grants");
    // The table says the same after the reload.
    await click(app, "//*[@role='tab'][starts-with(normalize-space(.), 'Everyone')]");
    await find(app, `${row("Peter Ssali")}//*[normalize-space(.)='Cashier']`, 10000);
    await find(app, `${row("Peter Ssali")}//*[normalize-space(.)='The Till (POS)']`, 10000);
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
    const person = "//*[@role='listitem'][@aria-label='Joan Atim']";
    await find(app, person, 20000);
    await find(app, "//*[normalize-space(.)='3 departments · 5 roles · 1 nobody has placed']", 10000);
    await click(app, `${person}${button("Reports to")}`);
    await click(app, "//*[@role='menu']//*[@role='menuitem'][normalize-space(.)='Sarah Nakato']");
    await find(app, notice("Joan Atim now reports to Sarah Nakato."), 15000);
    equal(must(server.state.staff.employees.find((e) => e.id === "emp-kla-005"), "Joan").manager_employee_id, "emp-kla-001", "Joan's manager");
    // Drawn under Sarah after the reload: indented one step.
    await app.waitFor(async () => (await app.exec(`return document.evaluate(${q(person)}, document, null, 9, null).singleNodeValue?.style.paddingLeft`)) === "32px", 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
