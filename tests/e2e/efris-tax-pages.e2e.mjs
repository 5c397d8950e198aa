// End-to-end roads of the EFRIS and tax pages in the real app against the
// demo server: a device key uploaded with its password, and a tax return
// prepared and recorded as filed.
import { join } from "node:path";

import { assert, equal, must, quit, root, test } from "./support.mjs";
import { QUEUE, appAgainst, button, click, find, go, labelled, q, signInAndPick, startDemoServer } from "./screen.mjs";

// A self-signed device certificate with its key, encrypted with this password.
const KEYSTORE = join(root, "tools/demo-server/test/fixtures/efris-device.pem");
const PASSWORD = "demo-keystore";
const SHOP_ID = "biz-kampala-duka";

test("efris: an EFRIS device key uploaded with its password is read and shown, the password kept nowhere", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/efris");
    await find(app, "//section[@aria-label='Status']//strong[normalize-space(.)='On, not finished']", 15000);
    await find(app, "//*[normalize-space(.)='Nothing is sent yet. Still needed: device key.']");

    const section = "//section[@aria-label='Device key']";
    await app.post(`/element/${await find(app, `${section}//input[@type='file']`)}/value`, { text: KEYSTORE });
    const password = await find(app, `${section}${labelled("Keystore password, if it has one")}`);
    equal(await app.exec("return arguments[0].getAttribute('autocomplete')", [{ "element-6066-11e4-a52e-4f735466cecf": password }]), "new-password", "no autofill");
    await app.post(`/element/${password}/value`, { text: PASSWORD });
    await click(app, `${section}${button("Read and store")}`);
    await find(app, "//*[@role='status'][normalize-space(.)='Key stored. Copy the thumbprint below into the URA portal.']", 15000);

    const link = must(server.state.efris.find((l) => l.business_id === SHOP_ID), "the shop's EFRIS link");
    const key = must(link.key, "the stored key");
    await find(app, `${section}//code[normalize-space(.)=${q(key.thumbprint_sha1_compact)}]`);
    await find(app, `${section}//*[normalize-space(.)='RSA 2048-bit · common name VEK demo till 1000023516_02 · expires in ${Math.floor((Date.parse(key.valid_to) - Date.now()) / 86_400_000)} days']`);
    await find(app, "//section[@aria-label='Status']//strong[normalize-space(.)='On and enrolled']", 15000);
    equal(await app.exec("return arguments[0].value", [{ "element-6066-11e4-a52e-4f735466cecf": password }]), "", "the password box cleared");

    // the password went in the one request and stayed nowhere else
    const upload = must(server.log.find((e) => e.path.endsWith("/efris/key")), "the upload request");
    assert((upload.parts ?? []).some((p) => p.name === "file" && p.filename === "efris-device.pem"), "the keystore was sent");
    assert(!JSON.stringify(server.log).includes(PASSWORD), "the password is not in the demo's log");
    equal(await app.exec(QUEUE), [], "nothing queued");
    assert(!(await app.exec("return JSON.stringify({ ...localStorage })")).includes(PASSWORD), "the password is not in local storage");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("efris: the tax page prepares this period's return and records it as filed", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/tax");
    const section = "//section[@aria-label=\"This period's return\"]";
    await find(app, `${section}//*[starts-with(normalize-space(.), 'Not prepared yet.')]`, 15000);
    await click(app, `${section}${button("Prepare it")}`);
    await find(app, "//*[@role='status'][normalize-space(.)='Prepared. The figures are frozen for this period.']", 15000);
    await click(app, `${section}${button("Mark as filed")}`);
    const dialog = "//*[@role='dialog']";
    await app.post(`/element/${await find(app, `${dialog}//label[contains(., 'Their reference')]//input`)}/value`, { text: " URA-RTN-0912 " });
    await click(app, `${dialog}${button("It is filed")}`);
    await find(app, `${section}//*[normalize-space(.)='Filed · URA-RTN-0912']`, 15000);
    const filed = server.state.tax.filings.filter((f) => f.business_id === SHOP_ID && f.range_key === "30d");
    equal(filed.map((f) => [f.status, f.filing_reference]), [["filed", "URA-RTN-0912"]], "the return on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});
