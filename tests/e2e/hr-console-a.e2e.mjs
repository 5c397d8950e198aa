// End-to-end roads of the HR console's operations and policies views in the
// real app against the demo server: a comment posted on a leave request's
// thread, and the leave calendar moved to the next month.
import { assert, equal, must, quit, test } from "./support.mjs";
import { ENTER, appAgainst, button, click, find, gone, go, keys, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const monthTitle = (/** @type {Date} */ d) => new Intl.DateTimeFormat("en-US", { month: "long", year: "numeric", timeZone: "UTC" }).format(d);

test("hr console a: a leave request's thread opens from the operations view and takes a comment", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr/operations");
    const queue = "//section[@aria-label='Leave queue']";
    // Ruth's request is the shop's one waiting
    const row = `${queue}//li[@aria-label='Ruth Namubiru · Annual leave']`;
    await click(app, `${row}${button("Discuss")}`, 20000);
    await find(app, `${row}//*[normalize-space(.)='No comments yet.']`, 15000);
    await type(app, `${row}//input[@placeholder='Add a comment…']`, "Who covers the till that week?");
    await keys(app, [ENTER]);
    await find(app, `${row}//ul[contains(@class, 'vek-hrc-comments')]//p[normalize-space(.)='Who covers the till that week?']`, 15000);
    await gone(app, `${row}//*[normalize-space(.)='No comments yet.']`);
    const thread = must(
      server.state.collaboration.approvalThreads.find((t) => t.module_type === "hr_leave" && t.record_id === "lv-kla-001"),
      "the leave request's thread",
    );
    equal(thread.comments.map((c) => c.body), ["Who covers the till that week?"], "the comment kept on the thread");
    await click(app, `${row}${button("Close thread")}`);
    await gone(app, `${row}//ul[contains(@class, 'vek-hrc-comments')]`);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("hr console a: the leave calendar shows this month and moves to the next", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr/policies");
    const cal = "//section[@aria-label='Leave calendar']";
    const now = new Date();
    const thisMonth = monthTitle(now);
    const nextMonth = monthTitle(new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + 1, 1)));
    await find(app, `${cal}//strong[normalize-space(.)=${q(thisMonth)}]`, 20000);
    // today's cell counts the shop's shifts, leave and attendance
    const todayCell = `${cal}//td[@aria-label=${q(now.toISOString().slice(0, 10))}]`;
    const count = await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.textContent`, [`${todayCell}//div[contains(@class, 'vek-hrc-cal-day')]/small`]);
    assert(/^\d+ items?$|^Open$/.test(count), `today's count: ${count}`);
    await click(app, `${cal}${button("Next")}`);
    await find(app, `${cal}//strong[normalize-space(.)=${q(nextMonth)}]`, 10000);
    await find(app, `${cal}//table[@aria-label=${q(nextMonth)}]`, 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
