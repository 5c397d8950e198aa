// End-to-end roads of the bill page, the suppliers page and the supplier
// statement in the real app against the demo server.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const cells = (/** @type {import("./webdriver.mjs").App} */ app) =>
  app.exec(`return [...document.querySelectorAll("table tbody tr")].map((r) => [...r.children].slice(1).map((c) => c.textContent))`);

test("bills pages: a supplier's statement opened from the suppliers page", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/suppliers");
    await find(app, "//ul[@aria-label='Suppliers']//strong[normalize-space(.)='Bidco']", 15000);
    await find(app, "//*[normalize-space(text())='UGX 210,000 late']");
    await click(app, "//ul[@aria-label='Suppliers']//button[.//strong[normalize-space(.)='Bidco']]");
    await click(app, "//li[.//strong[normalize-space(.)='Bidco']]//button[normalize-space(.)='Statement']");
    await app.waitFor(async () => (await app.exec("return location.pathname + location.search")) === "/light/bills/statement?supplier=Bidco", 10000);
    await find(app, "//h1[normalize-space(.)='Bidco']", 15000);
    await find(app, "//*[normalize-space(text())='UGX 210,000 owed · 1 open bill · 1 late']", 15000);
    await find(app, "//table//td[normalize-space(.)='Bill · their invoice BD-8841']", 15000);
    equal(await cells(app), [
      ["Bill · their invoice BD-8841", "BILL-0002", "UGX 210,000", "UGX 210,000"],
      ["Voided · Same as BD-8841", "BILL-0005", "-UGX 64,000", "UGX 0"],
      ["Bill · their invoice BD-8790", "BILL-0005", "UGX 64,000", "UGX 64,000"],
    ], "the statement's lines, newest first");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("bills pages: the bill page of a seeded bill takes a credit note and prints", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/bills/bil-kla-001");
    await find(app, "//h1[normalize-space(.)='Mukwano Industries']", 15000);
    await find(app, "//*[normalize-space(text())='still owed of UGX 380,000']");
    await click(app, button("Credit note"));
    await type(app, "//form[@aria-label='Supplier credit note']//label[contains(., 'Amount (UGX)')]//input", "10000");
    await type(app, "//form[@aria-label='Supplier credit note']//label[contains(., 'What it is for')]//input", "Two cartons short");
    await click(app, "//form[@aria-label='Supplier credit note']//button[normalize-space(.)='Record credit']");
    await find(app, "//*[@role='status'][normalize-space(.)='Credit note recorded.']", 15000);
    await find(app, "//header//strong[normalize-space(.)='UGX 370,000']", 15000);
    const bill = must(server.state.bills.bills.find((b) => b.id === "bil-kla-001"), "bill bil-kla-001");
    equal(bill.credited_minor, 10_000, "credited on the server");
    await find(app, "//section[@aria-label='Credit notes']//*[contains(., 'Two cartons short')]", 15000);

    await click(app, button("Print / PDF"));
    await app.waitFor(async () => (await app.get("/window/handles")).length === 2, 30000);
    const job = await app.invoke("get_print_job");
    assert(job.ok, `print job: ${job.error}`);
    const html = JSON.parse(job.text).html;
    assert(html.includes("Supplier bill") && html.includes("BILL-0001 — Mukwano Industries"), "the printed bill");
    assert(html.includes("Credited") && html.includes("370,000"), "the credit on paper");
    await app.invoke("window:close", { label: "print" });
    await quit(app);
  } finally {
    await server.close();
  }
});
