// End-to-end roads of a person's file in the real app against the demo
// server: their details edited with an extra field, a document filed on
// them, and the Job & pay tab showing their pay and taking a dated change.
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, setValue } from "./screen.mjs";

/** @typedef {import("./webdriver.mjs").App} App */

const labelled = (/** @type {string} */ label, /** @type {string} */ tag) => `//label[contains(normalize-space(.), ${q(label)})]//${tag}`;
const named = (/** @type {string} */ label) => `//*[@aria-label=${q(label)}]`;
const tab = (/** @type {string} */ name) => `//*[@role='tab'][starts-with(normalize-space(.), ${q(name)})]`;
const panel = "//*[@role='tabpanel']";
const status = (/** @type {string} */ t) => `//*[@role='status'][normalize-space(.)=${q(t)}]`;
const moreAboutThem = `${panel}//section[.//h2[normalize-space(.)='More about them']]`;

/** @param {App} app @param {string} id @param {string} name */
async function openFile(app, id, name) {
  await go(app, `/light/people/${id}`);
  await find(app, `//h1[normalize-space(.)=${q(name)}]`, 15000);
}

test("employee file extras: details edited, with an extra field added and filled in", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openFile(app, "emp-kla-001", "Sarah Nakato");
    await find(app, `${moreAboutThem}//dd[normalize-space(.)='M']`, 15000);

    await click(app, `${moreAboutThem}${button("Add a field")}`);
    await setValue(app, named("Field name"), "Blood group");
    await click(app, button("Add the field"));
    await find(app, `${moreAboutThem}//dt[normalize-space(.)='Blood group']`, 15000);
    await click(app, `${moreAboutThem}${button("Edit")}`);
    await setValue(app, `${moreAboutThem}${named("Uniform size")}`, "L");
    await setValue(app, `${moreAboutThem}${named("Blood group")}`, "O+");
    await click(app, `${moreAboutThem}${button("Save")}`);
    await find(app, `${moreAboutThem}//dd[normalize-space(.)='O+']`, 15000);
    await find(app, `${moreAboutThem}//dd[normalize-space(.)='L']`);

    await click(app, button("Edit details"));
    const form = "//form[@aria-label='Edit details']";
    await find(app, form, 10000);
    await setValue(app, `${form}${labelled("Home address", "input")}`, "Ntinda, Kampala");
    await setValue(app, `${form}${labelled("Allowances (Label: amount per line)", "textarea")}`, "Transport: 60000\nLunch: 45000");
    await setValue(app, `${form}${labelled("Pay day of month (1–31)", "input")}`, "25");
    await click(app, `${form}${button("Save")}`);
    await find(app, status("Saved."), 15000);
    await find(app, `${panel}//dd[normalize-space(.)='Ntinda, Kampala']`, 15000);
    await find(app, `${panel}//*[normalize-space(.)='Lunch (allowance) +UGX 45,000']`);
    await find(app, `${panel}//dd[normalize-space(.)='UGX 900,000 · Monthly (day 25)']`);

    const field = must(server.state.employeeJob.customFields.find((f) => f.label === "Blood group"), "the new field");
    equal(server.state.employeeJob.customValues["emp-kla-001"], { uniform_size: "L", [field.key]: "O+" }, "her extra values");
    const extras = must(server.state.employeeFiles.extras.find((x) => x.id === "emp-kla-001"), "her file");
    equal([extras.personal.home_address, extras.expected_day_of_month, extras.compensation_items.map((i) => i.label)], ["Ntinda, Kampala", 25, ["Transport", "Lunch"]], "her details");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("employee file extras: a document uploaded to the file is on file and downloads as sent", async () => {
  const server = await startDemoServer();
  const dir = mkdtempSync(join(tmpdir(), "vek-e2e-doc-"));
  const path = join(dir, "moses-contract.pdf");
  writeFileSync(path, "%PDF-1.4 Moses Okello contract");
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openFile(app, "emp-kla-002", "Moses Okello");
    await click(app, tab("Documents"));
    await find(app, `${panel}//*[normalize-space(.)='Nothing filed yet.']`, 15000);
    await setValue(app, named("Title"), "Employment contract 2026");
    await setValue(app, named("Kind of document"), "contract");
    await app.post(`/element/${await find(app, named("The file"))}/value`, { text: path });
    await click(app, `${panel}//label[contains(normalize-space(.), 'They must read and sign it')]//input`);
    await find(app, `${panel}//button[normalize-space(.)='Upload'][not(@disabled)]`, 10000);
    await click(app, button("Upload"));
    await find(app, status("Filed."), 15000);
    await find(app, `${panel}//button[normalize-space(.)='Employment contract 2026']`, 15000);
    await find(app, `${panel}//*[contains(normalize-space(.), 'Contract · ')][contains(normalize-space(.), ' · Not signed')]`);

    const doc = must(server.state.employeeJob.documents.find((d) => d.employee_id === "emp-kla-002"), "the filed document");
    equal([doc.title, doc.file_name, doc.document_type, doc.requires_acknowledgement], ["Employment contract 2026", "moses-contract.pdf", "contract", true], "the document");
    equal(Buffer.from(doc.content_b64, "base64").toString("utf8"), "%PDF-1.4 Moses Okello contract", "the bytes as sent");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("employee file extras: Job & pay shows their pay, grade and history, and takes a pay change in force today", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openFile(app, "emp-kla-001", "Sarah Nakato");
    await click(app, tab("Job & pay"));
    await find(app, `${panel}//*[normalize-space(.)='Pay: UGX 900,000 — change it with a dated change above.']`, 15000);
    await find(app, `${panel}//*[normalize-space(.)='Role: Shop assistant → Supervisor']`);
    await find(app, `${panel}//*[normalize-space(.)='Pay: UGX 700,000 → UGX 900,000']`);
    await find(app, `${labelled("Pay grade", "select")}/option[normalize-space(.)='G2 Supervisor · UGX 700,000–UGX 850,000']`, 15000);
    const grade = await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [labelled("Pay grade", "select")]);
    equal(grade, "grd-kla-002", "her grade chosen");
    await find(app, `${panel}//*[normalize-space(.)='Outside the G2 Supervisor band.']`);

    await setValue(app, labelled("What kind", "select"), "pay_change");
    await setValue(app, `${labelled("New pay (UGX)", "input")}`, "950000");
    await setValue(app, labelled("Why (kept on their file)", "input"), "Annual review");
    await click(app, button("Record the change"));
    await find(app, status("Recorded and in force."), 15000);
    await find(app, `${panel}//*[normalize-space(.)='Pay: UGX 900,000 → UGX 950,000']`, 15000);
    await find(app, `${panel}//*[normalize-space(.)='Pay: UGX 950,000 — change it with a dated change above.']`, 15000);

    const sarah = must(server.state.staff.employees.find((e) => e.id === "emp-kla-001"), "Sarah");
    equal(sarah.default_amount_minor, 950_000, "her pay in force");
    const change = must(server.state.employeeJob.changes.find((c) => c.employee_id === "emp-kla-001" && c.change_type === "pay_change"), "the change");
    equal([change.status, change.reason], ["applied", "Annual review"], "the change");
    await quit(app);
  } finally {
    await server.close();
  }
});
