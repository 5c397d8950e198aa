// End-to-end road of the licences page in the real app against the demo
// server: a driving permit recorded for one of the shop's staff shows in
// "Needs attention" with the days it has left, then is renewed.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, setValue } from "./screen.mjs";

const DAY = 86_400_000;
const dayFromNow = (/** @type {number} */ days) => new Date(Date.now() + days * DAY).toISOString().slice(0, 10);

test("licences: a driving permit recorded for a guard shows what is left of it, then is renewed", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/licences");
    await find(app, "//ul[@aria-label='Licences and certificates']//a[normalize-space(.)='Moses Okello']", 15000);

    await click(app, button("Add licence"));
    const dialog = "//*[@role='dialog'][.//*[normalize-space(.)='Add a licence or certificate']]";
    await find(app, `${dialog}//input[@placeholder='Type a name or staff number']`, 15000);
    await setValue(app, `${dialog}//input[@placeholder='Type a name or staff number']`, "Sarah");
    await click(app, `${dialog}//li/button[starts-with(normalize-space(.), 'Sarah Nakato')]`);
    await setValue(app, `${dialog}//label[contains(., 'Kind')]/select`, "driving_permit");
    await setValue(app, `${dialog}//label[contains(., 'Number')]/input`, "UG-DP-7781");
    await setValue(app, `${dialog}//label[contains(., 'Expires on')]/input`, dayFromNow(20));
    await click(app, `${dialog}${button("Save")}`);
    await find(app, `//*[@role='status'][normalize-space(.)='Saved.']`, 15000);

    const row = "//ul[@aria-label='Licences and certificates']/li[.//p[contains(., 'UG-DP-7781')]]";
    await find(app, `${row}//*[normalize-space(.)='Expires in 20 days']`, 15000);
    const saved = must(server.state.employeeFiles.credentials.find((c) => c.number === "UG-DP-7781"), "the permit on the server");
    equal(saved.employee_id, "emp-kla-001", "whose permit");
    equal(saved.credential_type, "driving_permit", "the kind sent");

    await click(app, `${row}${button("Renew")}`);
    const renew = "//*[@role='dialog'][.//label[contains(., 'New expiry')]]";
    await setValue(app, `${renew}//label[contains(., 'New expiry')]/input`, dayFromNow(400));
    await click(app, `${renew}${button("Save")}`);
    await find(app, `//*[@role='status'][contains(., 'driving permit renewed.')]`, 15000);
    equal(saved.expires_on, `${dayFromNow(400)}T00:00:00Z`, "the new expiry on the server");
    equal(saved.issued_on, `${new Date().toISOString().slice(0, 10)}T00:00:00Z`, "issued today");
    // renewed a year out, it no longer needs attention
    await app.waitFor(async () => !(await app.exec(`return !!document.evaluate(${q(row)}, document, null, 9, null).singleNodeValue`)), 15000);
    await quit(app);
  } finally {
    await server.close();
  }
});
