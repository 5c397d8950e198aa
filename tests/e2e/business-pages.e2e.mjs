// End-to-end roads through the business pages in the real app against the demo
// server: home's figures, an invoice made, printed, exported and paid.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { assert, equal, home, quit, test } from "./support.mjs";
import { ELEMENT, appAgainst, button, click, filesUnder, find, labelled, openPinned, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

// Sets a select's value as a user's choice does (React reads the change event).
async function choose(/** @type {import("./webdriver.mjs").App} */ app, /** @type {string} */ xpath, /** @type {string} */ value) {
  const el = await find(app, xpath);
  await app.exec(
    `const s = arguments[0]; s.value = arguments[1]; s.dispatchEvent(new Event("change", { bubbles: true }));`,
    [{ [ELEMENT]: el }, value],
  );
}

async function bodyText(/** @type {import("./webdriver.mjs").App} */ app) {
  return app.exec("return document.body.innerText");
}

test("business: home shows the shop's seeded figures", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await find(app, "//*[normalize-space(.)='UGX 2.8M']", 15000);
    await find(app, "//*[starts-with(normalize-space(.), 'Ssekandi Hardware · UGX 120.4K · ')]");
    await find(app, button("Remind on WhatsApp"));
    await quit(app);
  } finally {
    await server.close();
  }
});

test("business: an invoice with a tax line, exported, printed escaped with a QR, paid", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    await find(app, "//*[@role='tab'][starts-with(normalize-space(.), 'Overdue')]", 15000);

    await click(app, button("New invoice"));
    await type(app, "//input[@placeholder='Search, or type a new name']", "<script>x</script>");
    await type(app, labelled("Item"), "Charcoal sack");
    const qty = await find(app, labelled("Qty 1"));
    await app.post(`/element/${qty}/clear`);
    await type(app, labelled("Qty 1"), "2");
    await type(app, labelled("Unit price 1"), "50000");
    await choose(app, "//select[@aria-label='Tax']", "18");
    await click(app, button("Save invoice"));
    await find(app, "//*[normalize-space(.)='INV-0006 created.']", 15000);
    const inv = server.state.invoices.find((i) => i.invoice_number === "INV-0006");
    assert(inv, "INV-0006 on the server");
    equal(
      inv.lines.map((l) => [l.name, l.line_total_minor, l.line_kind]),
      [
        ["Charcoal sack", 100000, "goods"],
        ["Tax (18%)", 18000, "tax"],
      ],
      "lines sent",
    );

    // The list as CSV, filed under Invoices in the documents tree.
    await click(app, button("Export CSV"));
    const csvName = `invoices-UGX-${new Date().toISOString().slice(0, 10)}.csv`;
    const filed = await app.waitFor(() => filesUnder(h).find((f) => f.endsWith(csvName)), 10000);
    assert(filed.split("/").includes("Invoices"), `filed under Invoices: ${filed}`);
    const csv = readFileSync(filed, "utf8");
    equal(csv.split("\n")[0], "Invoice,Customer,Issued,Due,Currency,Total,Paid,Balance,Status", "CSV header");
    assert(csv.includes("INV-0006,<script>x</script>,"), "the new invoice's row");
    assert(csv.includes(",UGX,118000,0,118000,sent"), "its amounts");

    // Print: one preview, its page escapes the customer's name and holds the QR.
    // Ctrl Enter opens the chosen row.
    await click(app, `//*[@role='gridcell'][normalize-space(.)='INV-0006']`);
    await app.post("/actions", {
      actions: [
        {
          type: "key",
          id: "keyboard",
          actions: [
            { type: "keyDown", value: "\uE009" },
            { type: "keyDown", value: "\uE007" },
            { type: "keyUp", value: "\uE007" },
            { type: "keyUp", value: "\uE009" },
          ],
        },
      ],
    });
    const panel = `//aside[@aria-label='Invoice INV-0006']`;
    await find(app, panel);
    await click(app, `${panel}//button[normalize-space(.)='Print']`);
    // The print window opens; its job is read through the app's state.
    await app.waitFor(async () => (await app.get("/window/handles")).length === 2, 10000);
    const job = await app.invoke("get_print_job");
    assert(job.ok, `print job: ${job.error}`);
    const html = JSON.parse(job.text).html;
    assert(html.includes("&lt;script&gt;x&lt;/script&gt;"), "the customer's name escaped");
    assert(!html.includes("<script>x</script>"), "no raw script in the printable");
    assert(/<svg [^>]*viewBox/.test(html), "an SVG QR");
    await app.invoke("window:close", { label: "print" });
    await app.waitFor(async () => (await app.get("/window/handles")).length === 1, 5000);

    // A payment against it.
    await click(app, `${panel}//button[normalize-space(.)='Record payment']`);
    const amount = await find(app, "//label[contains(., 'How much')]//input");
    await app.post(`/element/${amount}/clear`);
    await app.post(`/element/${amount}/value`, { text: "18000" });
    await app.waitFor(async () => !(await app.exec(`return document.evaluate(${q(button("Record it"))}, document, null, 9, null).singleNodeValue?.disabled ?? true`)), 5000);
    await click(app, button("Record it"));
    await app.waitFor(() => inv.payments.length === 1, 10000);
    equal(inv.payments.map((p) => p.amount_minor), [18000], "payment booked");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("business: a receipt issued for a new payment", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await app.exec(`window.history.pushState(null, "", "/light/receipts"); window.dispatchEvent(new PopStateEvent("popstate"));`);
    await find(app, "//*[@role='tab'][starts-with(normalize-space(.), 'Invoices')]", 15000);
    await click(app, button("New receipt"));
    await find(app, "//option[normalize-space(.)='Cash drawer']", 10000);
    await type(app, labelled("What for 1"), "Tailoring");
    const qty = await find(app, labelled("Qty 1"));
    await app.post(`/element/${qty}/clear`);
    await type(app, labelled("Qty 1"), "2");
    await type(app, labelled("Price 1"), "15 000");
    await type(app, "//label[contains(., 'Customer')]//input | //input[@aria-label='Customer']", "Okello");
    await click(app, button("Record UGX 30,000 and issue"));
    await app.waitFor(() => server.state.receipts.some((r) => r.customer_name === "Okello" && r.total_minor === 30000), 10000);
    await find(app, "//aside[starts-with(@aria-label, 'Receipt KLA-R')]", 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("business: invoices imported through the wizard's four steps", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await openPinned(app, "/light/invoices");
    await find(app, "//*[@role='tab'][starts-with(normalize-space(.), 'Overdue')]", 15000);
    const file = join(h, "old-invoices.csv");
    writeFileSync(file, "Customer Name,Date,Due Date,Category,Total,Currency,Note\nBwaise Butchery,2026-12-01,2026-12-15,Sales,120000,UGX,Goats\n");

    await click(app, button("Import"));
    const dialog = "//*[@role='dialog' and @aria-label='Import customer invoices']";
    await find(app, dialog);
    await app.post(`/element/${await find(app, `${dialog}//input[@type='file']`)}/value`, { text: file });
    await find(app, `${dialog}//*[normalize-space(.)='old-invoices.csv']`);
    await click(app, `${dialog}${button("Upload & detect columns")}`);
    await find(app, `${dialog}//*[normalize-space(.)='1 rows detected. We pre-filled the mapping below — adjust if needed.']`, 10000);
    await click(app, `${dialog}${button("Confirm mapping & review")}`);
    await click(app, `${dialog}${button("Continue to import")}`);
    await click(app, `${dialog}${button("Import now")}`);
    await find(app, `${dialog}//*[normalize-space(.)='Import complete — 1 recorded, 0 skipped, 0 errors.']`, 10000);
    assert(server.state.invoices.some((i) => i.customer_name === "Bwaise Butchery"), "the imported invoice on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});
