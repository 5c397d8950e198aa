// End-to-end roads of the page kit in the demo café (KES, two decimals): a
// stored limit saved unchanged, a salary typed with grouping commas, a
// customers sheet holding a formula-like name, and two writes made offline —
// one refused, one waiting.
import { readFileSync } from "node:fs";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { QUEUE, appAgainst, button, click, field, filesUnder, find, go, q, setValue, startDemoServer, switcher, type } from "./screen.mjs";

const CAFE = "Kahawa Corner Café";
const CAFE_ID = "biz-nairobi-cafe";
const status = (/** @type {string} */ t) => `//*[@role='status'][normalize-space(.)=${q(t)}]`;
const OFFLINE = "You are offline. This needs a connection — try again when you are back online.";

// Signs in with the demo owner and picks the café.
/** @param {import("./webdriver.mjs").App} app @param {import("./screen.mjs").DemoServer} server */
async function signInToCafe(app, server) {
  await find(app, "//h1[normalize-space(.)='Welcome back']", 15000);
  await type(app, field("Email"), server.credentials.email);
  await type(app, field("Password"), server.credentials.password);
  await click(app, button("Sign in"));
  await click(app, switcher("Pick a business"));
  await click(app, `//*[@role='dialog']//button[.//span[normalize-space(.)=${q(CAFE)}]]`);
  await find(app, switcher(CAFE), 15000);
}

test("kit roads: a KES credit limit saved unchanged stays the same limit", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    const wanjiru = () => must(server.state.customers.find((c) => c.id === "cus-nbo-001"), "Wanjiru");
    const limit = wanjiru().credit_limit_minor;
    await go(app, "/light/credit");
    const name = "Wanjiru (office order)";
    await click(app, `//*[@role='group'][@aria-label=${q(name)}]//button[@aria-expanded]`, 15000);
    const panel = `//*[@role='region'][@aria-label=${q(name)}]`;
    await click(app, `${panel}${button("Change")}`, 15000);
    const input = `${panel}//input[@aria-label='Credit limit']`;
    equal(await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [input]), "10000", "the field shows the limit in shillings");
    await click(app, `${panel}${button("Save")}`);
    await find(app, `${panel}${button("Change")}`, 15000);
    equal(wanjiru().credit_limit_minor, limit, "the limit on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("kit roads: a salary typed as 1,500,000 is sent as KES 1,500,000.00", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    const id = "emp-nbo-001";
    const person = must(server.state.staff.employees.find((e) => e.id === id), "the café's first employee");
    await go(app, `/light/people/${id}`);
    await find(app, `//h1[normalize-space(.)=${q(person.full_name)}]`, 15000);
    await click(app, button("Edit details"), 15000);
    const form = "//form[@aria-label='Edit details']";
    await setValue(app, `${form}//input[@aria-label='Base pay (KES)']`, "1,500,000");
    await click(app, `${form}${button("Save")}`);
    await find(app, status("Saved."), 15000);
    equal(must(server.state.staff.employees.find((e) => e.id === id), "her record").default_amount_minor, 150_000_000, "the pay on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("kit roads: the customers sheet exports a name like =1+1 as text", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    const seedCustomer = must(server.state.customers.find((c) => c.business_id === CAFE_ID), "a café customer");
    server.state.customers.push({ ...seedCustomer, id: "cus-nbo-formula", name: "=1+1", phone: null, credit_balance_minor: 0, credit_limit_minor: null });
    await signInToCafe(app, server);
    await go(app, "/light/customers");
    await find(app, "//*[@role='gridcell'][normalize-space(.)='=1+1']", 15000);
    await click(app, button("Export CSV"));
    const filed = await app.waitFor(() => filesUnder(h).find((f) => /customers-\d{4}-\d{2}-\d{2}\.csv$/.test(f)), 10000);
    const lines = readFileSync(filed, "utf8").split("\n");
    const row = must(lines.find((l) => l.includes("1+1")), "the customer's row");
    assert(row.startsWith("'=1+1,"), `the name written as text: ${row}`);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("kit roads: a bill edited offline is refused with the offline text and nothing waits", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    await go(app, "/light/bills/bil-nbo-002");
    await find(app, "//h1[normalize-space(.)='Brookside']", 15000);
    await click(app, button("Edit"), 15000);
    const save = "//button[starts-with(normalize-space(.), 'Save — KES')]";
    await find(app, save, 15000);
    await server.close();
    await click(app, save);
    await find(app, `//*[normalize-space(.)=${q(OFFLINE)}]`, 15000);
    equal(await app.exec(QUEUE), [], "writes waiting on this computer");
    await quit(app);
  } finally {
    await server.close(); // a closed server closes again quietly
  }
});

test("kit roads: notifications saved offline show the waiting notice, not Saved.", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInToCafe(app, server);
    await go(app, "/light/settings/notifications");
    const box = "//input[@type='checkbox'][@aria-label='An invoice is paid by email']";
    await find(app, box, 15000);
    await server.close();
    await click(app, box);
    await click(app, button("Save changes"));
    await find(app, status("Change saved on this device — it will send itself when you are back online."), 15000);
    assert(!(await app.exec("return document.body.innerText")).includes("Saved."), "no Saved. while the change waits");
    equal((await app.exec(QUEUE)).map((/** @type {any} */ i) => [i.method, i.path]), [["PATCH", "/notifications/preferences"]], "the waiting write");
    await quit(app);
  } finally {
    await server.close();
  }
});
