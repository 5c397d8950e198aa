// End-to-end roads of the HR manage console's records in the real app against
// the demo server: an asset issued from the console and returned from its row;
// a checklist item added and marked done; the employee form refusing a phone
// another person has.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, gone, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

/** @typedef {import("./webdriver.mjs").App} App */

const notice = (/** @type {string} */ text) => `//*[@role='status'][normalize-space(.)=${q(text)}]`;
const dialogOf = (/** @type {string} */ title) => `//*[@role='dialog'][.//h2[normalize-space(.)=${q(title)}]]`;
const input = (/** @type {string} */ label, tag = "input") => `//label[normalize-space(.)=${q(label)}]/following-sibling::${tag}`;
const forms = "//*[@role='group'][@aria-label='Record forms']";

// Sets a select's or a date field's value as choosing would, so the page's state sees it.
/** @param {App} app @param {string} xpath @param {string} value */
async function choose(app, xpath, value) {
  await find(app, xpath, 10000);
  await app.exec(
    `const el = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;
     const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
     Object.getOwnPropertyDescriptor(proto, "value").set.call(el, arguments[1]);
     el.dispatchEvent(new Event("input", { bubbles: true }));
     el.dispatchEvent(new Event("change", { bubbles: true }));`,
    [xpath, value],
  );
}

// Opens a row's "⋯" menu in a table and picks one of its items.
/** @param {App} app @param {string} table @param {string} rowText @param {string} item */
async function rowAction(app, table, rowText, item) {
  const row = `//table[@aria-label=${q(table)}]//tr[td[normalize-space(.)=${q(rowText)}]]`;
  await click(app, `${row}${button("Actions for this row")}`, 15000);
  await click(app, `//*[@role='menu']//*[@role='menuitem'][normalize-space(.)=${q(item)}]`, 10000);
}

test("hr console b: an asset is issued from the console and returned; a checklist item is added and marked done", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr/operations");
    await find(app, "//h1[normalize-space(.)='HR — Manage']", 20000);
    await find(app, `${forms}${button("Issue asset to employee")}`, 20000);

    await click(app, `${forms}${button("Issue asset to employee")}`);
    const issue = dialogOf("Issue asset to employee");
    await find(app, issue, 10000);
    await choose(app, `${issue}${input("Employee *", "select")}`, "emp-kla-002");
    await type(app, `${issue}${input("Asset label *")}`, "Dell Latitude laptop");
    await type(app, `${issue}${input("Serial / tag")}`, "DL-0042");
    await click(app, `${issue}${button("Issue asset")}`);
    await find(app, `${issue}${notice("Asset issued to employee.")}`, 15000);
    await gone(app, issue, 10000);
    const asset = must(server.state.employeeFiles.assets.find((a) => a.serial_number === "DL-0042"), "the issued asset");
    equal([asset.employee_id, asset.asset_label, asset.asset_type, asset.status], ["emp-kla-002", "Dell Latitude laptop", "equipment", "issued"], "the asset on the books");

    await rowAction(app, "Assets and accountability", "Dell Latitude laptop", "Return");
    await find(app, notice("Asset marked as returned."), 15000);
    equal(asset.status, "returned", "the asset back in");
    await find(app, "//table[@aria-label='Assets and accountability']//tr[td[normalize-space(.)='Dell Latitude laptop']]/td[normalize-space(.)='Returned']", 15000);

    await click(app, `${forms}${button("Add checklist item")}`);
    const add = dialogOf("Add checklist item");
    await find(app, add, 10000);
    await choose(app, `${add}${input("Employee *", "select")}`, "emp-kla-002");
    await type(app, `${add}${input("Task title *")}`, "Set up till login");
    await choose(app, `${add}${input("Due date")}`, "2030-01-15");
    await click(app, `${add}//button[@type='submit']`);
    await find(app, `${add}${notice("Checklist item created.")}`, 15000);
    await gone(app, add, 10000);
    const step = must(server.state.peopleToday.checklist.find((c) => c.title === "Set up till login"), "the new checklist item");
    equal([step.employee_id, step.checklist_type, step.due_date, step.status], ["emp-kla-002", "onboarding", "2030-01-15", "open"], "the item on the books");

    await rowAction(app, "Checklists", "Set up till login", "Mark done");
    await find(app, notice("Checklist item completed."), 15000);
    equal(step.status, "completed", "the item done");
    await find(app, "//table[@aria-label='Checklists']//tr[td[normalize-space(.)='Set up till login']]/td[normalize-space(.)='Done']", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("hr console b: the employee form refuses a phone another person has, spaced differently, before any call", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr/manage");
    const head = "//section[@aria-label='HR workspace']";
    await find(app, `${head}${button("Add employee")}`, 20000);
    await click(app, `${head}${button("Add employee")}`);
    const dialog = dialogOf("Add employee");
    await find(app, `${dialog}//p[starts-with(normalize-space(.), 'Code preview: KD')]`, 10000);
    const before = server.state.staff.employees.length;
    await type(app, `${dialog}//label[normalize-space(.)='Full name *']//input`, "Agnes Nabirye");
    await type(app, `${dialog}//label[normalize-space(.)='Phone']//input`, "+256772 410201");
    await type(app, `${dialog}//label[starts-with(normalize-space(.), 'Base pay')]//input`, "450000");
    await click(app, `${dialog}${button("Create employee")}`);
    await find(app, `${dialog}//*[@role='alert'][normalize-space(.)='Phone number already belongs to Sarah Nakato.']`, 10000);
    equal(server.state.staff.employees.length, before, "nobody added");
    assert(!server.state.staff.employees.some((e) => e.full_name === "Agnes Nabirye"), "Agnes is not on the books");

    // with her own number she is added
    await type(app, `${dialog}//label[normalize-space(.)='Phone']//input`, "+256 700 555 123", { clear: true });
    await click(app, `${dialog}${button("Create employee")}`);
    await find(app, `${dialog}${notice("Employee created in HR. Payroll will now pick them up automatically.")}`, 15000);
    const agnes = must(server.state.staff.employees.find((e) => e.full_name === "Agnes Nabirye"), "Agnes on the books");
    equal([agnes.phone, agnes.default_amount_minor, agnes.currency], ["+256 700 555 123", 450000, "UGX"], "her phone and pay");
    await gone(app, dialog, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
