// End-to-end road of the referral partner page in the real app against the
// demo server: the partner copies the referral link of their first active link.
import { assert, equal, must, quit, test } from "./support.mjs";
import { CONTROL, appAgainst, button, click, find, go, keys, signInAndPick, startDemoServer } from "./screen.mjs";

test("referral page: the partner copies the referral link and it is on the clipboard", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/referrals");
    await find(app, "//h1[normalize-space(.)='Refer & earn']", 15000);
    const input = "//input[@aria-label='Referral link']";
    await find(app, input, 15000);
    const partner = must(server.state.affiliates[0], "the seeded partner");
    const first = must(partner.links.find((l) => l.is_active), "an active link");
    const url = await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [input]);
    assert(url.endsWith(`${first.destination_path}${first.destination_path.includes("?") ? "&" : "?"}ref=${first.code}`), `the link of ${first.code}: ${url}`);

    await click(app, button("Copy link"));
    await find(app, "//*[@role='status'][normalize-space(.)='Link copied.']", 10000);

    // What the clipboard holds, pasted into the message box.
    const box = "//textarea[@aria-label='Message']";
    const el = await find(app, box);
    await app.post(`/element/${el}/clear`);
    await click(app, box);
    await keys(app, ["v"], [CONTROL]);
    await app.waitFor(async () => (await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [box])) !== "", 10000);
    equal(await app.exec(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`, [box]), url, "the pasted link");
    await quit(app);
  } finally {
    await server.close();
  }
});
