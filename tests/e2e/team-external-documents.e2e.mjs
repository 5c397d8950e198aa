// End-to-end roads of the team page's external links and documents tabs in the
// real app against the demo server: an external thread created, evidence and
// a message added; a document shared with the accountant; the states of both
// tabs at the standard window size.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const dialog = "//*[@role='dialog']";
const status = (/** @type {string} */ t) => `//*[@role='status'][contains(normalize-space(.), ${t.includes('"') ? `'${t}'` : q(t)})]`;
const tab = (/** @type {string} */ name) => `//button[@role='tab'][normalize-space(.)=${q(name)}]`;

test("team external and documents: a guest thread with evidence and a message, and a document shared", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/collaboration");
    await click(app, "//button[@role='tab'][normalize-space(.)='External links']", 15000);
    await find(app, "//*[normalize-space(.)='Guest: Grace Nakato (Supplier) · 1 message · 1 evidence item']", 15000);

    await click(app, `(${button("+ Create external thread")})[1]`);
    await type(app, `${dialog}//input[@placeholder='e.g. Balance on March statement']`, "Invoice INV-0042 query");
    await type(app, `${dialog}//input[@placeholder='e.g. Grace Nakato']`, "Juma Otieno");
    await click(app, `${dialog}//select/option[@value='customer_issue']`);
    await click(app, `${dialog}${button("Create & get guest link")}`);
    await find(app, status('Created external thread "Invoice INV-0042 query".'), 15000);
    const made = must(server.state.external.threads.find((t) => t.title === "Invoice INV-0042 query"), "the new thread");
    equal([made.thread_type, made.external_participant_name, made.external_participant_role], ["customer_issue", "Juma Otieno", "customer"], "the thread as sent");

    await find(app, `${dialog}//code[contains(., ${q(`/external/${made.guest_token}`)})]`, 15000);
    await type(app, `${dialog}//input[@aria-label='Evidence label (e.g. Invoice INV-0042)']`, "Invoice INV-0042");
    await type(app, `${dialog}//input[@aria-label='Details or reference…']`, "Sent on 2 May");
    await click(app, `${dialog}${button("+ Add evidence")}`);
    await find(app, `${dialog}//h3[normalize-space(.)='Evidence & Shared Records (1)']`, 15000);
    await type(app, `${dialog}//textarea[@aria-label='Write a message to the guest…']`, "Please confirm the amount.");
    await click(app, `${dialog}${button("Send")}`);
    await find(app, `${dialog}//h3[normalize-space(.)='Messages (1)']`, 15000);
    equal([made.evidence.map((e) => e.label), made.messages.map((m) => m.body)], [["Invoice INV-0042"], ["Please confirm the amount."]], "the evidence and message on the server");
    await click(app, `${dialog}${button("Close thread")}`);
    await find(app, `${dialog}//*[normalize-space(.)='External thread closed.']`, 15000);
    equal(made.status, "closed", "the thread closed");
    await click(app, `${dialog}${button("Done")}`);

    await click(app, tab("Documents"));
    await find(app, "//li[@aria-label='March bank statement']//*[normalize-space(.)='Waiting']", 15000);
    const lease = "//ul[@aria-label='Your documents']/li[.//button[normalize-space(.)='Shop lease']]";
    await click(app, `${lease}${button("Share")}`, 15000);
    await find(app, status("Shop lease shared with your accountant."), 15000);
    await find(app, `${lease}${button("Shared ✓")}`, 15000);
    const doc = must(server.state.documents.documents.find((d) => d.title === "Shop lease"), "the lease");
    equal(doc.shared_with_practice, true, "the lease shared on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});
