// End-to-end road of a page's notice in the real app against the demo server:
// once the notice times out its line stays, unseen and without a role, so the
// figures below it do not move under the pointer.
import { equal, quit, test } from "./support.mjs";
import { ELEMENT, appAgainst, button, click, find, go, gone, setValue, signInAndPick, startDemoServer } from "./screen.mjs";

const DAY = 86_400_000;
const dayFromNow = (/** @type {number} */ days) => new Date(Date.now() + days * DAY).toISOString().slice(0, 10);

test("notice room: a licence's 'Saved.' times out and the figures below stay where they were", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/licences");
    await find(app, "//ul[@aria-label='Licences and certificates']", 15000);

    await click(app, button("Add licence"));
    const dialog = "//*[@role='dialog'][.//*[normalize-space(.)='Add a licence or certificate']]";
    await find(app, `${dialog}//input[@placeholder='Type a name or staff number']`, 15000);
    await setValue(app, `${dialog}//input[@placeholder='Type a name or staff number']`, "Sarah");
    await click(app, `${dialog}//li/button[starts-with(normalize-space(.), 'Sarah Nakato')]`);
    await setValue(app, `${dialog}//label[contains(., 'Kind')]/select`, "driving_permit");
    await setValue(app, `${dialog}//label[contains(., 'Number')]/input`, "UG-DP-5512");
    await setValue(app, `${dialog}//label[contains(., 'Expires on')]/input`, dayFromNow(20));
    await click(app, `${dialog}${button("Save")}`);
    const saved = "//p[@role='status'][normalize-space(.)='Saved.']";
    await find(app, saved, 15000);
    await gone(app, dialog, 10000);

    const tiles = await find(app, "//div[contains(@class, 'vek-pr-tiles')]");
    const top = () => app.exec("return Math.round(arguments[0].getBoundingClientRect().top)", [{ [ELEMENT]: tiles }]);
    const before = await top();
    // the notice goes after six seconds
    await gone(app, saved, 15000);
    const unseen = await find(app, "//p[@aria-hidden='true'][not(@role)][normalize-space(.)='Saved.']");
    equal(await app.exec("return getComputedStyle(arguments[0]).visibility", [{ [ELEMENT]: unseen }]), "hidden", "the line that stays");
    equal(await top(), before, "where the figures are");
    await quit(app);
  } finally {
    await server.close();
  }
});
