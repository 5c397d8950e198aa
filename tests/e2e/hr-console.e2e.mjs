// End-to-end roads of the HR manage console and hiring's messages and sharing
// in the real app against the demo server: the console opened from HR home and
// a department added from its quick actions; a candidate e-mailed from the
// message dialog, and the careers page link copied.
import { assert, equal, must, quit, test } from "./support.mjs";
import { CONTROL, SHOP_NAME, appAgainst, button, choose, click, find, gone, go, keys, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const notice = (/** @type {string} */ text) => `//*[@role='status'][normalize-space(.)=${q(text)}]`;
const valueOf = (/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ xpath) =>
  app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [xpath]);

test("hr console: opened from HR home, a department is added from its quick actions", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr");
    await click(app, "//a[normalize-space(.)='Manage & settings']", 20000);
    await app.waitFor(async () => (await app.exec("return location.pathname")) === "/light/hr/manage", 10000, "the console's route");
    await find(app, "//h1[normalize-space(.)='HR — Manage']", 15000);
    const head = "//section[@aria-label='HR workspace']";
    await find(app, `${head}//*[normalize-space(.)='Active employees']`, 20000);
    // the people table is drawn from the shop's staff
    await find(app, "//table[@aria-label='Employees']//td[.//strong[normalize-space(.)='Sarah Nakato']]", 15000);

    await click(app, `${head}${button("Add department")}`);
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Create department']]";
    await find(app, dialog, 10000);
    await type(app, `${dialog}//label[normalize-space(.)='Department name *']/following-sibling::input`, "Deliveries desk");
    await click(app, `${dialog}${button("Create department")}`);
    await find(app, `${dialog}${notice("Department created.")}`, 15000);
    // the dialog closes by itself after its notice
    await gone(app, dialog, 10000);
    const made = must(server.state.staff.departments.find((d) => d.name === "Deliveries desk"), "the new department");
    assert(made.is_active, "the new department is active");
    await click(app, "//*[@role='tab'][starts-with(normalize-space(.), 'Structure')]");
    await find(app, "//table[@aria-label='Departments']//td[normalize-space(.)='Deliveries desk']", 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("hr console: a candidate is e-mailed from the message dialog, and the careers link is copied", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/recruitment/candidates/cand-kla-001");
    await find(app, "//h1[normalize-space(.)='Esther Nansubuga']", 20000);
    await click(app, button("Message"));
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Message Esther Nansubuga']]";
    await find(app, `${dialog}//select[option[normalize-space(.)='Write my own']]`, 15000);
    await choose(app, `${dialog}//label[starts-with(normalize-space(.), 'Template')]//select`, "shortlisted");
    await app.waitFor(async () => (await valueOf(app, `${dialog}//textarea`)).startsWith("Hello {first_name}"), 10000, "the template's words");
    await click(app, `${dialog}${button("Send the email")}`);
    await find(app, notice("Emailed."), 15000);
    const sent = server.state.hiring.events.filter((e) => e.candidate_id === "cand-kla-001" && e.event_type === "message");
    equal(sent.map((e) => e.title), ["Emailed: Next steps for Shop assistant"], "the e-mail on her record");
    assert(must(sent[0], "the message").detail?.startsWith("Hello Esther, good news"), "the message filled in for her");

    await go(app, "/light/people/recruitment");
    const card = "//section[@aria-label='Your careers page']";
    const link = `${card}//input[@aria-label='Your careers page']`;
    await find(app, link, 20000);
    const url = await valueOf(app, link);
    assert(url.startsWith("https://jobs.vek.africa/"), `the careers link: ${url}`);
    await click(app, `${card}${button("Copy")}`);
    await find(app, `${card}${button("Copied ✓")}`, 5000);
    // what the clipboard holds, pasted into the careers page's line
    await click(app, `${card}${button("QR code, poster & settings")}`);
    const intro = `${card}//label[starts-with(normalize-space(.), 'A line about working with you')]//input`;
    const el = await find(app, intro, 10000);
    await app.post(`/element/${el}/clear`);
    await click(app, intro);
    await keys(app, ["v"], [CONTROL]);
    await app.waitFor(async () => (await valueOf(app, intro)) !== "", 10000, "the pasted link");
    equal(await valueOf(app, intro), url, "the pasted link");
    await find(app, `${card}//img[@alt=${q(`QR code for Jobs at ${SHOP_NAME}`)}]`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
