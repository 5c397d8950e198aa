// The team page's thread of a transaction carrying hundreds of tasks and
// comments, in the real app: only a screenful of each is drawn, and the last
// task, reached by scrolling its list, is resolved from its own row.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const dialog = "//*[@role='dialog']";
// Scrolls a list's box to its end, as the wheel would.
const TO_END = `const box = document.querySelector(arguments[0]); box.scrollTop = box.scrollHeight;`;
const drawn = `return document.querySelectorAll(arguments[0]).length;`;

test("team page: a thread of 300 comments and a transaction's hundreds of tasks, the last task resolved from the end of its list", async () => {
  const server = await startDemoServer({ seed: { collaborationLoad: { tasks: 900, comments: 300 } } });
  try {
    const tasks = server.state.collaboration.tasks.filter((t) => t.transaction_id === "txn-kla-001");
    const last = must(tasks.at(-1), "the transaction's last task");
    const comments = server.state.collaboration.comments.filter((c) => c.transaction_id === "txn-kla-001");
    equal(tasks.length > 40 && comments.length >= 300, true, "a long thread");

    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/collaboration");
    const first = must(tasks[0], "the transaction's first task");
    await click(app, `//section[@aria-label='Waiting on you']//div[contains(@class, 'vek-co-task')][.//button[normalize-space(.)=${q(first.title)}]]${button("Thread")}`, 15000);
    const list = `${dialog}//ul[@aria-label=${q(`Tasks (${tasks.length})`)}]`;
    await find(app, list, 15000);
    await find(app, `${dialog}//ul[@aria-label=${q(`Comments & Decision Notes (${comments.length})`)}]/li`, 15000);
    const shown = await app.exec(drawn, [`[role="dialog"] ul[aria-label="Tasks (${tasks.length})"] > li`]);
    equal(shown > 0 && shown < 20, true, `a screenful of tasks drawn (${shown})`);

    await app.exec(TO_END, ['[role="dialog"] .vek-co-thread-tasklist']);
    const row = `${list}/li[.//strong[normalize-space(.)=${q(last.title)}]]`;
    await click(app, `${row}${button("Resolve")}`, 15000);
    await find(app, `${dialog}//*[@role='status'][normalize-space(.)='Task resolved.']`, 15000);
    await find(app, `${row}//*[normalize-space(.)='Resolved ✓']`, 15000);
    equal(last.status, "resolved", "resolved on the server");

    const end = comments.at(-1)?.body ?? "";
    await app.exec(`const box = document.querySelector('[role="dialog"] ul[aria-label^="Comments & Decision Notes"]').parentElement; box.scrollTop = box.scrollHeight;`);
    await find(app, `${dialog}//ul[starts-with(@aria-label, 'Comments & Decision Notes')]/li[.//p[normalize-space(.)=${q(end)}]]`, 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
