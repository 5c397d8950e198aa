// End-to-end roads of the catalogue set-up and branch pages in the real app
// against the demo server: stock moved between branches and received short.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, type } from "./screen.mjs";

const FANTA = "Soda, Fanta Orange 500ml";

test("branches: a transfer drafted, sent and received short, which needs a note before it is taken", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/branches/transfers");
    await find(app, "//h2[normalize-space(.)='On the road']", 15000);
    const total = () => must(server.state.products.find((p) => p.id === "kla-017"), "the Fanta").stock_qty;
    const before = total();

    await click(app, button("New transfer"));
    const form = "//form[@aria-label='New transfer']";
    await click(app, `${form}//label[normalize-space(.)='To']/following-sibling::select/option[normalize-space(.)='Ntinda shop']`);
    await click(app, `${form}//select[@aria-label='Choose a product 1']/option[normalize-space(.)=${q(FANTA)}]`);
    await type(app, `${form}//input[@aria-label='Qty 1']`, "10");
    await click(app, `${form}//button[normalize-space(.)='Save as draft']`);
    await find(app, "//*[@role='status'][normalize-space(.)='Transfer drafted. Send it when the goods actually leave.']", 15000);
    const card = "//li[@data-transfer][.//strong[normalize-space(.)='TRF-0004']]";
    await find(app, `${card}//*[normalize-space(.)=${q(`${FANTA} · 10 sent`)}]`, 15000);

    await click(app, `${card}//button[normalize-space(.)='Send']`);
    await find(app, "//*[@role='status'][normalize-space(.)='TRF-0004 sent. The stock has left Kireka shop.']", 15000);
    await find(app, `//section[@aria-label='On the road']//li[normalize-space(.)=${q(`${FANTA} · 10`)}]`, 15000);

    await click(app, `${card}//button[normalize-space(.)='Receive']`);
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Receiving TRF-0004']]";
    await find(app, dialog, 15000);
    await type(app, `${dialog}//label[contains(., 'Count')]//input`, "9");
    const why = `${dialog}//label[contains(., 'What happened to the difference?')]//input`;
    await find(app, why);
    const receiveDisabled = () =>
      app.exec(`return document.evaluate(${q(`${dialog}//button[@type='submit']`)}, document, null, 9, null).singleNodeValue?.disabled ?? true`);
    assert(await receiveDisabled(), "Receive waits for a note when the count is short");
    await type(app, why, "One crate fell off the boda");
    await app.waitFor(async () => !(await receiveDisabled()), 5000);
    await click(app, `${dialog}//button[@type='submit']`);
    await find(app, "//*[@role='status'][normalize-space(.)='TRF-0004 received.']", 15000);
    await find(app, `${card}//*[normalize-space(.)='9 arrived — One crate fell off the boda']`, 15000);

    const t = must(server.state.transfers.transfers.find((x) => x.reference === "TRF-0004"), "TRF-0004");
    equal(t.status, "received", "the transfer's state");
    equal(t.lines.map((l) => [l.qty_sent, l.qty_received, l.variance_note]), [[10, 9, "One crate fell off the boda"]], "what was counted");
    const ntinda = server.state.transfers.stock.find((s) => s.branch_id === "brn-kla-ntinda" && s.product_id === "kla-017");
    equal(ntinda?.qty, 9, "Ntinda holds what arrived");
    equal(total(), before - 1, "the bottle that never arrived is gone from the business's stock");
    await quit(app);
  } finally {
    await server.close();
  }
});
