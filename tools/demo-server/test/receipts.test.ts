import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

test("invoice payments have receipts; other money gets one on request; a void needs a reason", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = (await call(s, "GET", "/issued-receipts?view=all&page=1&page_size=50", { token })).body;
    assert.equal(list.counts.invoices, 2);
    assert.ok(list.items.every((r: any) => r.invoice_id && r.details.invoice_number));
    assert.equal((await call(s, "GET", "/issued-receipts/templates", { token })).body.templates.length, 2);

    const sources = (await call(s, "GET", "/issued-receipts/sources?q=wedding", { token })).body.sources;
    assert.equal(sources.length, 1);
    const made = await call(s, "POST", "/issued-receipts", {
      token, key: "k1", body: { mode: "existing", transaction_id: sources[0].transaction_id, customer_name: null, customer_phone: null, customer_email: null, notes: null },
    });
    assert.equal(made.status, 201);
    const again = await call(s, "GET", `/issued-receipts/sources?transaction_id=${sources[0].transaction_id}`, { token });
    assert.deepEqual(again.body.sources, []);

    const cash = s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor;
    const fresh = await call(s, "POST", "/issued-receipts", {
      token, key: "k2",
      body: { mode: "new", money_location_id: "loc-kla-cash", occurred_at: "2026-12-16T08:00:00Z", lines: [{ name: "Tailoring", qty: 2, unit_price_minor: 15_000, product_id: null }],
        customer_name: "<b>Zed</b>", customer_phone: null, customer_email: null, category_code: null, reference: null, notes: null },
    });
    assert.equal(s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor, cash + 30_000);
    const html = (await call(s, "GET", `/issued-receipts/${fresh.body.id}/html`, { token })).body.html as string;
    assert.ok(html.includes("&#60;b&#62;Zed"));
    const pdf = await call(s, "GET", `/issued-receipts/${fresh.body.id}/pdf`, { token });
    assert.ok(pdf.text.startsWith("%PDF-"));
    assert.match(pdf.headers.get("content-disposition") ?? "", /filename="KLA-R\d+\.pdf"/);

    const short = await call(s, "POST", `/issued-receipts/${fresh.body.id}/void`, { token, key: "k3", body: { reason: "no", confirm: true } });
    assert.equal(short.status, 422);
    const fixed = await call(s, "POST", `/issued-receipts/${fresh.body.id}/correction`, {
      token, key: "k4", body: { lines: [{ name: "Tailoring", qty: 1, unit_price_minor: 15_000 }], reason: "one suit, not two", confirm: true },
    });
    const old = (await call(s, "GET", `/issued-receipts/${fresh.body.id}`, { token })).body;
    assert.equal(old.status, "replaced");
    assert.equal(old.replaced_by_id, fixed.body.id);
    assert.equal(s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor, cash + 15_000);
  }));

test("the link between an entry and its receipt runs both ways: every income entry with a receipt carries its id, every receipt its entry", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const split = await call(s, "POST", "/pos/sales", {
      token, key: "p1",
      body: { lines: [{ product_id: "kla-016", qty: 2 }], money_location_id: "loc-kla-cash", payments: [{ amount_minor: 1_000, money_location_id: "loc-kla-cash" }, { amount_minor: 3_000, money_location_id: "loc-kla-momo" }] },
    });
    assert.equal(split.status, 201);
    await call(s, "POST", "/pos/sales", { token, key: "p2", body: { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-cash" } });
    const source = (await call(s, "GET", "/issued-receipts/sources?q=wedding", { token })).body.sources[0];
    await call(s, "POST", "/issued-receipts", { token, key: "r1", body: { mode: "existing", transaction_id: source.transaction_id, customer_name: null, customer_phone: null, customer_email: null, notes: null } });
    const fresh = await call(s, "POST", "/issued-receipts", {
      token, key: "r2",
      body: { mode: "new", money_location_id: "loc-kla-cash", lines: [{ name: "Tailoring", qty: 1, unit_price_minor: 15_000, product_id: null }], customer_name: "Zed", customer_phone: null, customer_email: null, category_code: null, reference: null, notes: null },
    });

    // the sheet is read before the receipts list, so no receipt of a sale has been made yet
    const sheet = (await call(s, "GET", "/transactions/sheet?transaction_type=income&page_size=200", { token })).body.items as any[];
    const receipts = (await call(s, "GET", "/issued-receipts?view=all&page=1&page_size=200", { token })).body.items as any[];
    assert.ok(receipts.every((r) => typeof r.transaction_id === "string" && r.transaction_id !== ""));
    const byId = new Map(receipts.map((r) => [r.id, r]));
    for (const t of sheet.filter((x) => x.receipt_id !== null)) {
      assert.equal(byId.get(t.receipt_id)?.transaction_id, t.id.replace(/:\d+$/, ""), t.id);
    }
    const linked = new Set(sheet.filter((x) => x.receipt_id !== null).map((x) => x.receipt_id));
    for (const r of receipts.filter((x) => x.status === "issued")) assert.ok(linked.has(r.id), r.number);
    // both parts of the split sale, the money in given a receipt, and the receipt's own sale
    const sale = split.body.transaction_id;
    assert.deepEqual(sheet.filter((t) => t.id.startsWith(sale)).map((t) => [t.money_location_id, t.amount_minor, t.receipt_id]).sort(), [
      ["loc-kla-cash", 1_000, `rc-${sale}`], ["loc-kla-momo", 3_000, `rc-${sale}`],
    ]);
    assert.equal(sheet.find((t) => t.id === source.transaction_id)?.receipt_id, receipts.find((r) => r.transaction_id === source.transaction_id)?.id);
    assert.equal(sheet.filter((t) => t.receipt_id === fresh.body.id).length, 1);
    assert.ok(sheet.some((t) => t.receipt_id === null && t.source_type === "manual"));
  }));
