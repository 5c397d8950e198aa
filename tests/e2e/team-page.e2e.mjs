// End-to-end roads of the team and collaboration page in the real app against
// the demo server: an accountant invited and a practice's access narrowed
// through the review; a transaction flagged, commented on and resolved; the
// page's empty, error and offline states.
import { assert, equal, must, quit, test } from "./support.mjs";
import { ELEMENT, QUEUE, appAgainst, button, click, find, go, gone, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const PAGE = "/light/collaboration";
const shows = (/** @type {string} */ t) => `//*[normalize-space(.)=${q(t)}]`;
const dialog = "//*[@role='dialog']";
// A text with double quotes in it goes into XPath between single ones.
const lit = (/** @type {string} */ t) => (t.includes('"') ? `'${t}'` : q(t));
const status = (/** @type {string} */ t) => `//*[@role='status'][contains(normalize-space(.), ${lit(t)})]`;
const queue = (/** @type {string} */ name) => `//section[@aria-label=${q(name)}]`;
const taskRow = (/** @type {string} */ name, /** @type {string} */ title) => `${queue(name)}//div[contains(@class, 'vek-co-task')][.//button[normalize-space(.)=${q(title)}]]`;

test("team page: an accountant is invited and a practice's access is narrowed through the review", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, PAGE);
    await find(app, queue("Needs owner approval"), 15000);

    await click(app, button("+ Invite teammate"));
    await type(app, `${dialog}//input[@placeholder='accountant@example.com']`, "peter@okello.test");
    await click(app, `${dialog}${button("Send invitation")}`);
    await find(app, status("Invitation sent to peter@okello.test as Accountant."), 15000);
    const sent = must(server.state.collaboration.invites.find((i) => i.email === "peter@okello.test"), "the invitation");
    equal([sent.role, sent.business_id, sent.status], ["accountant", "biz-kampala-duka", "pending"], "an accountant invited to the shop");

    await click(app, "//button[@role='tab'][starts-with(normalize-space(.), 'Team · ')]");
    await find(app, `//ul[@aria-label='Pending Invitations']//*[normalize-space(.)='peter@okello.test']`, 15000);

    await click(app, button("Accountants"));
    await find(app, shows("Kampala Ledger Partners has asked for access to your books. They addressed it to owner@demo.vek.test — check that is the person you dealt with."), 15000);
    await click(app, button("See what they are asking for"));
    await find(app, "//p[@role='note'][strong[normalize-space(.)='Worth a second look.']]");
    await click(app, "//ul[contains(@class, 'vek-co-scope')]/li[.//strong[normalize-space(.)='Transactions']]//input[@type='checkbox']");
    await gone(app, "//p[@role='note']");
    await click(app, button("Continue"));
    await click(app, "//select/option[normalize-space(.)='Nakato General Store']");
    await find(app, shows("Kampala Ledger Partners will get access to Nakato General Store."));
    await find(app, "//p[starts-with(normalize-space(.), 'You have narrowed this to 3 of 4 areas.')]");
    await click(app, button("Grant access"));
    await find(app, shows("Kampala Ledger Partners now has access to Nakato General Store."), 15000);
    const granted = must(server.state.collaboration.practiceClients.find((c) => c.practice_name === "Kampala Ledger Partners" && c.active), "the grant");
    equal([...granted.modules].sort(), ["documents", "journals", "reports"], "the narrowed areas, transactions left out");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("team page: a flagged transaction is commented on in its thread and resolved", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, PAGE);
    await find(app, queue("Needs owner approval"), 15000);
    await find(app, `${taskRow("Blocking month-end close", "Attach the Mukwano invoice")}//*[normalize-space(.)='SLA overdue']`);

    await click(app, button("+ Flag transaction"));
    await find(app, `${dialog}//select/option[contains(., 'UGX')]`, 15000);
    await type(app, `${dialog}//input[@placeholder='e.g. Attach supplier EFRIS tax invoice for this payment']`, "Photograph the receipt");
    await click(app, `${dialog}${button("Create task")}`);
    await find(app, status('Created task "Photograph the receipt".'), 15000);
    const flagged = must(server.state.collaboration.tasks.find((t) => t.title === "Photograph the receipt"), "the flagged task");

    await click(app, `${taskRow("Unassigned follow-up", "Photograph the receipt")}${button("Thread")}`, 15000);
    await find(app, `${dialog}//h3[normalize-space(.)='Tasks (1)']`, 15000);
    await type(app, `${dialog}//textarea[@aria-label='Write a comment or accounting decision…']`, "It is in the office drawer.");
    await click(app, `${dialog}${button("Comment")}`);
    await find(app, `${dialog}${shows("Comment added.")}`, 15000);
    await find(app, `${dialog}//h3[normalize-space(.)='Comments & Decision Notes (1)']`, 15000);
    equal(server.state.collaboration.comments.filter((c) => c.transaction_id === flagged.transaction_id && c.body === "It is in the office drawer.").length, 1, "the comment reached the server once");
    await click(app, `${dialog}${button("Close")}`);

    await click(app, `${taskRow("Unassigned follow-up", "Photograph the receipt")}${button("Resolve")}`);
    await type(app, `${dialog}//textarea`, "Receipt attached and verified");
    await click(app, `${dialog}${button("Resolve task")}`);
    await find(app, status('Resolved "Photograph the receipt".'), 15000);
    equal([flagged.status, flagged.resolution_note], ["resolved", "Receipt attached and verified"], "resolved with its note");
    await gone(app, taskRow("Unassigned follow-up", "Photograph the receipt"), 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("team page: a failed load, offline from the kept copy, and no tasks each say so", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    server.faults.set("GET /collaborators/workspace", { kind: "status", status: 400, detail: "The queues could not be read." }, 1);
    await go(app, PAGE);
    await find(app, "//*[@role='alert'][contains(., 'The queues could not be read.')]", 15000);
    await click(app, button("Try loading your collaboration queues again"));
    await find(app, queue("Needs owner approval"), 15000);

    // Offline: the kept queues, a comment waits on this computer, an invitation is refused.
    server.faults.set("GET /collaborators/workspace", { kind: "down" });
    server.faults.set("/transactions/txn-kla-011/comments", { kind: "down" });
    server.faults.set("/collaborators/invite", { kind: "down" });
    await go(app, "/light");
    await go(app, PAGE);
    await find(app, queue("Needs owner approval"), 15000);
    await click(app, `${taskRow("Needs owner approval", "Confirm the MTN commission is income")}${button("Comment")}`);
    await type(app, "//input[@aria-label='Write a comment or answer for your team…']", "Yes, it is income.");
    await click(app, button("Post"));
    await find(app, status("saved on this device"), 15000);
    await click(app, button("+ Invite teammate"));
    await type(app, `${dialog}//input[@placeholder='accountant@example.com']`, "later@books.test");
    await click(app, `${dialog}${button("Send invitation")}`);
    const refusal = await find(app, `${dialog}//*[@role='alert']`, 30000);
    equal(await app.exec("return arguments[0].textContent", [{ [ELEMENT]: refusal }]), "You are offline. This needs a connection — try again when you are back online.", "the invitation refused offline");
    await click(app, `${dialog}${button("Cancel")}`);

    server.faults.clear();
    await app.waitFor(async () => (await app.exec(QUEUE)).length === 0, 60000);
    equal(server.state.collaboration.comments.filter((c) => c.body === "Yes, it is income.").length, 1, "the waiting comment reached the server once");
    assert(!server.state.collaboration.invites.some((i) => i.email === "later@books.test"), "the refused invitation never went");

    server.state.collaboration.tasks = server.state.collaboration.tasks.filter((t) => t.business_id !== "biz-kampala-duka");
    await go(app, "/light");
    await go(app, PAGE);
    await find(app, shows("No one is waiting on you right now"), 15000);
    await find(app, shows("When a teammate flags a transaction, requests a receipt, or asks for owner approval, it appears here."));
    await quit(app);
  } finally {
    await server.close();
  }
});
