// End-to-end people roads in the real app against the demo server: somebody
// added from HR home's own dialog, a job ad drafted by "Write it for me" that
// opens the role, two candidates turned down of whom one is already on the
// staff, the rest of a part-paid run recorded as paid, and the only entry of
// the recycle bin's last page put back.
import { equal, must, quit, test } from "./support.mjs";
import { SHOP_NAME, appAgainst, button, choose, click, find, go, gone, ownerOnShop, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const SHOP = "biz-kampala-duka";
const notice = (/** @type {string} */ text) => `//*[@role='status'][normalize-space(.)=${q(text)}]`;
const dialogOf = (/** @type {string} */ title) => `//*[@role='dialog'][.//h2[normalize-space(.)=${q(title)}]]`;
const labelled = (/** @type {string} */ label, tag = "input") => `//label[starts-with(normalize-space(.), ${q(label)})]//${tag}`;
const valueOf = (/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ xpath) =>
  app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [xpath]);

test("people roads: an employee added from HR home's dialog is in its people list", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr");
    await click(app, button("+ Add employee"), 20000);
    const dialog = dialogOf("Add employee");
    await type(app, `${dialog}${labelled("Full name *")}`, "Grace Achieng");
    await type(app, `${dialog}${labelled("Base pay (UGX)")}`, "520,000");
    await click(app, `${dialog}${button("Save")}`);
    await find(app, notice("Employee added — payroll will pick them up automatically."), 15000);
    await gone(app, dialog);
    const grace = must(server.state.staff.employees.find((e) => e.business_id === SHOP && e.full_name === "Grace Achieng"), "Grace on the books");
    equal([grace.default_amount_minor, grace.currency, grace.employment_status], [520000, "UGX", "active"], "her pay and standing");

    await click(app, "//*[@role='tab'][normalize-space(.)='People']");
    await find(app, "//button[contains(@class, 'vek-hr-person')][.//strong[normalize-space(.)='Grace Achieng']]", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("people roads: a job ad written by Write it for me opens the new role", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/recruitment/roles/new");
    await type(app, "//input[@placeholder='Marketing agent']", "Boda rider", { clear: true });
    await type(app, "//textarea[@aria-label='Let Wendari write the ad']", "Deliveries around Ntinda.");
    await click(app, button("Write it for me"));
    await find(app, notice("A first draft — read it and change anything before you publish."), 15000);
    const about = labelled("About the role", "textarea");
    const drafted = `${SHOP_NAME} is looking for a Boda rider. Deliveries around Ntinda.`;
    equal(await valueOf(app, about), drafted, "the drafted about");
    const duties = String(await valueOf(app, labelled("What they will do", "textarea")));
    equal(duties.split("\n")[0], "Do the day-to-day work of a Boda rider", "the drafted duties");

    await click(app, button("Open the role"));
    const role = await app.waitFor(() => server.state.hiring.openings.find((o) => o.business_id === SHOP && o.title === "Boda rider"), 15000, "the saved role");
    equal(role.description, drafted, "the role's about as drafted");
    await app.waitFor(async () => (await app.exec("return location.pathname")) === `/light/people/recruitment/roles/${role.id}`, 15000, "the new role's page");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("people roads: two turned down at once, one already on the staff: one named, one refused with the reason", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const send = await ownerOnShop(server);
    await send("POST", "/hr/candidates/cand-kla-002/hire", { default_amount_minor: 400_000, hire_date: new Date().toISOString().slice(0, 10) });
    await go(app, "/light/people/recruitment");
    // the numbers and the careers card's link come in above the tabs and move them: the tab is pressed once they are in
    await find(app, "//*[@role='group'][@aria-label='Hiring numbers']", 20000);
    await find(app, "//section[@aria-label='Your careers page']//input[@aria-label='Your careers page']", 20000);
    await click(app, "//*[@role='tab'][normalize-space(.)='Candidates']");
    await find(app, "//*[@role='tab'][@aria-selected='true'][normalize-space(.)='Candidates']");
    for (const name of ["Esther Nansubuga", "Isaac Mukasa"]) await click(app, `//input[@type='checkbox'][@aria-label=${q(`Choose ${name}`)}]`, 15000);
    await click(app, `//*[@role='toolbar'][@aria-label='2 chosen']${button("Not this time")}`);
    const dialog = dialogOf("Not this time — Esther Nansubuga, Isaac Mukasa");
    // they are let know by e-mail, as the dialog offers (Esther gave an address, Isaac did not); the
    // message's fields come in with the templates and move the dialog, so the reason is chosen after
    await find(app, `${dialog}//textarea`, 10000);
    await click(app, `${dialog}${button("Role filled")}`);
    await find(app, `${dialog}//button[@aria-pressed='true'][normalize-space(.)='Role filled']`);
    await click(app, `${dialog}${button("Confirm")}`);
    await find(app, notice("Esther Nansubuga: not this time. 1 not (Isaac Mukasa is already on your staff.)"), 15000);
    const stage = (/** @type {string} */ id) => must(server.state.hiring.candidates.find((c) => c.id === id), id).stage;
    equal([stage("cand-kla-001"), stage("cand-kla-002")], ["rejected", "hired"], "Esther turned down, Isaac still hired");
    const told = (/** @type {string} */ id) => server.state.hiring.events.filter((e) => e.candidate_id === id && e.event_type === "message").map((e) => e.title);
    const esther = told("cand-kla-001");
    equal([esther.length, esther.every((t) => t.startsWith("Emailed: ")), told("cand-kla-002").length], [1, true, 0], "the e-mail on Esther's record only");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("people roads: the rest of a part-paid run recorded as paid, the unpaid total shown", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const send = await ownerOnShop(server);
    const now = new Date();
    const first = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), 1));
    const last = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + 1, 0));
    const label = "Casuals, part paid";
    const run = await send("POST", "/payroll/runs", {
      label, period_start: first.toISOString(), period_end: last.toISOString(), scheduled_for: last.toISOString(), employee_ids: ["emp-kla-002", "emp-kla-003"],
    });
    await send("POST", `/payroll/runs/${run.id}/approve`, {});
    const { payouts } = await send("POST", `/payroll/runs/${run.id}/payouts/prepare`, {});
    const paid = must(payouts.find((/** @type {any} */ p) => p.employee_id === "emp-kla-002"), "the first payout");
    const rest = payouts.filter((/** @type {any} */ p) => p !== paid).reduce((/** @type {number} */ t, /** @type {any} */ p) => t + p.amount_minor, 0);
    await send("POST", `/payroll/runs/${run.id}/payouts/confirm`, { payout_ids: [paid.id], money_location_id: "loc-kla-bank" });
    const bank = must(server.state.locations.find((l) => l.id === "loc-kla-bank"), "the bank account");
    const before = bank.balance_minor;

    await go(app, "/light/payroll");
    const card = `//section[@aria-label='Runs on the go']//li[.//strong[normalize-space(.)=${q(label)}]]`;
    await click(app, `${card}${button("Pay the rest (1)")}`, 20000);
    await click(app, button("Record the whole run as paid"), 15000);
    const whole = dialogOf(`Pay ${label}`);
    await find(app, `${whole}//p[normalize-space(.)=${q(`UGX ${rest.toLocaleString("en-US")} to 1 person. This records the money leaving your books.`)}]`, 10000);
    await choose(app, `${whole}//select`, "loc-kla-bank");
    await click(app, `${whole}${button("Pay it")}`);
    await find(app, notice(`${label} recorded as paid.`), 15000);
    const after = must(server.state.payroll.runs.find((r) => r.id === run.id), "the run");
    equal(after.status, "completed", "the run is paid");
    equal(before - bank.balance_minor, rest, "only what was unpaid left the bank");
    await gone(app, card, 15000);
    await click(app, button("What you have paid"));
    await find(app, `//ul[contains(@class,'vek-pr-done')]//span[starts-with(normalize-space(.), ${q(`${label} · 2/2 paid`)})]`, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("people roads: the only entry of the bin's last page put back, the page before it shows", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    const send = await ownerOnShop(server);
    // 31 in the bin: a second page with one entry
    const { total } = await send("GET", "/recycle-bin?page=1&per_page=30");
    for (let i = total; i < 31; i++) {
      const made = await send("POST", "/invoices", { customer_name: `Walk-in ${i}`, currency: "UGX", status: "draft", lines: [{ name: "Nails", qty: 1, unit_price_minor: 5_000 }] });
      await send("DELETE", `/invoices/${made.id}`);
    }
    const { items } = await send("GET", "/recycle-bin?page=2&per_page=30");
    equal(items.length, 1, "entries on the last page");
    const entry = items[0];

    await go(app, "/light/settings/recycle-bin");
    const deleted = "//section[@aria-label='Deleted items']";
    await find(app, `${deleted}//li`, 20000);
    await click(app, `//nav[@aria-label='Pages']${button("Next")}`);
    await find(app, `//nav[@aria-label='Pages']//span[normalize-space(.)='Page 2 of 2']`, 10000);
    const item = `${deleted}//li[.//strong[normalize-space(.)=${q(entry.entity_label)}]]`;
    await click(app, `${item}${button("Put back")}`, 15000);
    await find(app, notice(`${entry.entity_label} is back where it was.`), 15000);
    // back on the first page: all 30 left, no pager and no empty line
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: `${deleted}//li` })).length === 30, 15000, "the first page's 30 entries");
    await gone(app, "//nav[@aria-label='Pages']");
    await gone(app, "//*[normalize-space(.)='Nothing has been deleted.']");
    equal(Boolean(must(server.state.recycleBin.entries.find((e) => e.id === entry.id), "the entry").restored_at), true, "the entry is put back");
    await quit(app);
  } finally {
    await server.close();
  }
});
