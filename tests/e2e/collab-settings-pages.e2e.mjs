// End-to-end roads of the collaboration settings and notifications pages in
// the real app against the demo server: a notification rule saved, another
// refused by the server and put back; the notifications marked read.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const shows = (/** @type {string} */ t) => `//*[normalize-space(.)=${q(t)}]`;
const rule = (/** @type {string} */ event, /** @type {string} */ role) => `//input[@type='checkbox'][@aria-label=${q(`${event} · ${role}`)}]`;

test("collaboration settings: a notification rule is saved, and one the server refuses goes back", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/collaboration/manage");
    await find(app, "//h1[normalize-space(.)='Collaboration settings']", 15000);
    await find(app, "//*[@role='tab'][normalize-space(.)='Team & Roles (2)']", 15000);
    await click(app, "//*[@role='tab'][normalize-space(.)='Notification Rules']");
    const checked = (/** @type {string} */ xpath) => app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.checked`, [xpath]);
    const book = must(server.state.collab.find((b) => b.business_id === "biz-kampala-duka"), "the shop's collaborators");
    const told = (/** @type {string} */ role) => must(book.preferences.find((p) => p.role === role), role).task_assigned;

    await find(app, rule("Task assigned", "Accountant"), 15000);
    assert(!(await checked(rule("Task assigned", "Auditor"))), "the auditor is not told of new tasks");
    await click(app, rule("Task assigned", "Accountant"));
    await find(app, "//*[@role='status'][contains(., 'Saved notification preferences.')]", 15000);
    equal(told("accountant"), false, "the accountant's flag on the server");

    // The reviewer is now the last role told about new tasks: the demo server refuses.
    await click(app, rule("Task assigned", "Reviewer"));
    await find(app, "//*[@role='alert'][contains(., 'At least one role must be told when a task is assigned.')]", 15000);
    await app.waitFor(async () => (await checked(rule("Task assigned", "Reviewer"))) === true, 10000);
    equal(told("reviewer"), true, "the reviewer's flag on the server");
    assert(!(await checked(rule("Task assigned", "Accountant"))), "the saved change stays");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("notifications: unread ones open their page, all are marked read, and a failed load says so", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    // Until cleared: the title bar's badge asks for the same list.
    server.faults.set("GET /notifications", { kind: "status", status: 503, detail: "Notifications are resting." });
    await go(app, "/light/notifications");
    await find(app, "//*[@role='alert'][contains(., 'Notifications are resting.')]", 15000);
    server.faults.clear();
    await click(app, button("Try loading your notifications again"));
    await find(app, shows("3 you have not read."), 15000);
    await find(app, `//li[.//strong[normalize-space(.)='Invoice overdue']]//a[normalize-space(.)='Open'][@href='/light/invoices']`);

    await click(app, button("Mark all read"));
    await find(app, shows("You are up to date."), 15000);
    await find(app, shows("Nothing unread"));
    const book = must(server.state.collab.find((b) => b.business_id === "biz-kampala-duka"), "the shop's notifications");
    assert(book.notifications.every((n) => n.read_at !== null), "all read on the server");
    await click(app, "//*[@role='tab'][normalize-space(.)='Everything']");
    await find(app, `//li[.//strong[normalize-space(.)='Documents requested']]//a[@href='/light/documents']`, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
