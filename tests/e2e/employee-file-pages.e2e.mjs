// End-to-end roads of a person's file in the real app against the demo
// server: the file opened, a letter written from a template with its blanks
// filled, and an exit completed once the two items of kit are back.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, gone, q, signInAndPick, startDemoServer, setValue } from "./screen.mjs";

/** @typedef {import("./webdriver.mjs").App} App */

const labelled = (/** @type {string} */ label, /** @type {string} */ tag) => `//label[contains(normalize-space(.), ${q(label)})]//${tag}`;
const tab = (/** @type {string} */ name) => `//*[@role='tab'][starts-with(normalize-space(.), ${q(name)})]`;
const panel = "//*[@role='tabpanel']";

/** @param {App} app @param {string} id @param {string} name */
async function openFile(app, id, name) {
  await go(app, `/light/people/${id}`);
  await find(app, `//h1[normalize-space(.)=${q(name)}]`, 15000);
}

test("employee file: a person's file opens with their job, pay, details and tabs", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openFile(app, "emp-kla-001", "Sarah Nakato");
    await find(app, "//*[contains(@class,'vek-ef-badge')][normalize-space(.)='Active']");
    await find(app, `${panel}//dd[normalize-space(.)='UGX 900,000 · Monthly (day 28)']`);
    await find(app, `${panel}//dd[normalize-space(.)='Peter Ssali (Brother)']`);
    await find(app, `${panel}//*[normalize-space(.)='Transport (allowance) +UGX 60,000']`);
    await find(app, tab("Equipment (1)"));
    await click(app, tab("Licences"));
    await find(app, `${panel}//*[normalize-space(.)='First aid certificate · RC-8812 · Uganda Red Cross']`);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("employee file: a letter from a template with its blanks filled goes for signature", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openFile(app, "emp-kla-002", "Moses Okello");
    await click(app, tab("Letters"));
    await find(app, `${panel}//*[normalize-space(.)='None yet.']`, 15000);
    await find(app, `${labelled("Start from", "select")}/option[@value='builtin:warning']`, 15000);
    await setValue(app, labelled("Start from", "select"), "builtin:warning");
    await find(app, `${panel}//*[normalize-space(.)='2 blanks still in double braces — fill them in above or edit them out.']`, 15000);
    await setValue(app, labelled("Warning reason", "input"), "sleeping on duty");
    await setValue(app, labelled("Incident date", "input"), "12 March");
    await click(app, button("Put them in"));
    await find(app, `${panel}//button[normalize-space(.)='Send for signature'][not(@disabled)]`, 15000);
    await click(app, button("Send for signature"));
    await find(app, `${panel}//*[contains(@class,'vek-ef-badge')][normalize-space(.)='Waiting for signature']`, 15000);
    await find(app, `${panel}//button[normalize-space(.)='Written warning']`);

    const letters = server.state.employeeFiles.letters.filter((l) => l.employee_id === "emp-kla-002");
    equal(letters.length, 1, "one letter issued");
    const letter = must(letters[0], "the letter");
    equal([letter.title, letter.kind, letter.requires_signature, letter.status], ["Written warning", "warning", true, "issued"], "the letter");
    equal(letter.body.includes("about sleeping on duty on 12 March"), true, "the blanks filled in");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("employee file: an exit with two kit items out completes once both are returned", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await openFile(app, "emp-kla-002", "Moses Okello");
    await click(app, button("Start exit"));
    await find(app, `${panel}//h2[normalize-space(.)='Moses Okello is leaving']`, 15000);
    const lastDay = new Date(Date.now() + 14 * 86_400_000).toISOString().slice(0, 10);
    await setValue(app, labelled("Last day", "input"), lastDay);
    await setValue(app, labelled("Why (kept on their file)", "textarea"), "Moving to Gulu");
    await click(app, button("Start the exit"));
    await find(app, `${panel}//*[normalize-space(.)='Still holds: Guard uniform']`, 15000);
    await find(app, `${panel}//*[normalize-space(.)='Still holds: Motorola radio']`);
    await find(app, "//*[contains(@class,'vek-ef-badge')][normalize-space(.)='Leaving']", 15000);

    await click(app, button("Complete exit"));
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)=\"Complete Moses Okello's exit?\"]]";
    await find(app, `${dialog}//*[normalize-space(.)='They still hold 2 items of kit. Everything must be returned first.']`, 10000);
    await click(app, `${dialog}${button("Complete exit")}`);
    await find(app, "//*[@role='alert'][normalize-space(.)='They still hold kit. Everything must be returned first.']", 15000);

    await click(app, tab("Equipment (2)"));
    for (const [label, line] of [["Guard uniform", "Guard uniform · uniform"], ["Motorola radio", "Motorola radio · radio · MR-4471"]]) {
      const returnButton = `${panel}//li[.//div[normalize-space(.)=${q(line)}]]//button[normalize-space(.)='Returned']`;
      await click(app, returnButton, 15000);
      const ret = `//*[@role='dialog'][.//h2[normalize-space(.)=${q(`${label} returned?`)}]]`;
      await find(app, ret, 10000);
      await click(app, `${ret}${button("Returned")}`);
      await find(app, `//*[@role='status'][normalize-space(.)=${q(`${label} back in.`)}]`, 15000);
      await gone(app, returnButton, 15000);
    }
    await find(app, "//*[@role='tab'][normalize-space(.)='Equipment']", 10000);

    await click(app, button("Complete exit"));
    await find(app, `${dialog}//*[normalize-space(.)='They will be marked as having left.']`, 10000);
    await click(app, `${dialog}${button("Complete exit")}`);
    await find(app, "//*[@role='status'][normalize-space(.)='Exit complete.']", 15000);
    await find(app, "//*[contains(@class,'vek-ef-badge')][normalize-space(.)='Left']", 15000);

    const person = must(server.state.staff.employees.find((p) => p.id === "emp-kla-002"), "Moses");
    equal([person.is_active, person.employment_status], [false, "terminated"], "they have left");
    const exit = must(server.state.employeeFiles.separations.find((s) => s.employee_id === "emp-kla-002"), "the exit");
    equal([exit.status, exit.reason, exit.last_day], ["completed", "Moving to Gulu", `${lastDay}T00:00:00Z`], "the exit");
    await quit(app);
  } finally {
    await server.close();
  }
});
