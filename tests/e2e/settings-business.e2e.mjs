// End-to-end roads of the business settings pages in the real app against the
// demo server: the business's contact details changed with only the contact
// write sent, and a sidebar of just the essentials saved for this person.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const shows = (/** @type {string} */ t) => `//*[normalize-space(.)=${q(t)}]`;
const inCard = (/** @type {string} */ card, /** @type {string} */ label) => `//section[@aria-label=${q(card)}]//label[span[normalize-space(.)=${q(label)}]]//input`;

test("business settings: changing the contact details sends only the contact update", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/settings/business");
    await find(app, "//h1[normalize-space(.)='The business']", 15000);
    await find(app, `${inCard("How people reach you", "Phone")}[@value='+256 414 123 456']`, 15000);
    await type(app, inCard("How people reach you", "Phone"), "+256 700 555 123", { clear: true });
    await type(app, inCard("How people reach you", "WhatsApp number"), "+256 772 000 111");
    await find(app, shows("You have unsaved changes."));
    await click(app, button("Save changes"));
    await find(app, "//*[@role='status'][normalize-space(.)='Saved. New invoices and receipts will carry this.']", 15000);

    const writes = server.log.filter((e) => e.method !== "GET" && e.path.includes("/businesses/current/"));
    equal(writes.map((e) => [e.method, e.path.replace(/^\/v1/, ""), e.status]), [["PATCH", "/businesses/current/contact", 200]], "the writes sent");
    const profile = must(server.state.businessProfiles.profiles["biz-kampala-duka"], "the shop's profile");
    equal([profile.phone, profile.whatsapp_number, profile.tin], ["+256 700 555 123", "+256 772 000 111", "1000234567"], "the shop's contact on the server");
    assert(server.state.businesses.find((b) => b.id === "biz-kampala-duka")?.name === "Nakato General Store", "the name is untouched");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("sidebar settings: just the essentials saved for this person and carried by the account", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/settings/sidebar");
    await find(app, "//h2[normalize-space(.)='In your sidebar (30)']", 15000);
    await click(app, button("Just the essentials"));
    await find(app, shows("9 of 30 pages showing."));
    await click(app, button("Save my sidebar"));
    await find(app, "//*[@role='status'][normalize-space(.)='Your sidebar has 9 pages.']", 15000);
    // the always-shown brief stays with the essentials
    const essentials = ["/light", "/light/brief", "/light/sell", "/light/money", "/light/invoices", "/light/products", "/light/customers", "/light/reports", "/light/settings"];
    const user = must(server.state.users.find((u) => u.email === server.credentials.email), "the owner");
    equal(server.state.businessProfiles.lightNav[user.id], essentials, "the saved sidebar");
    await find(app, button("Back to default"));
    await find(app, button("+ Bills"));
    await quit(app);
  } finally {
    await server.close();
  }
});
