import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-12-16T09:00:00Z");

test("the shop starts with invoices whose states follow payments and due dates", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const list = (await call(s, "GET", "/invoices", { token })).body as any[];
      const byNumber = Object.fromEntries(list.map((i) => [i.invoice_number, i]));
      assert.equal(byNumber["INV-0001"].status, "overdue");
      assert.equal(byNumber["INV-0001"].total_minor, 120_360);
      assert.equal(byNumber["INV-0002"].status, "partial");
      assert.equal(byNumber["INV-0002"].balance_due_minor, 18_500);
      assert.equal(byNumber["INV-0003"].status, "paid");
      assert.equal(byNumber["INV-0004"].status, "draft");
      assert.equal(byNumber["INV-0005"].currency, "USD");
      const biz = (await call(s, "GET", "/businesses/current", { token })).body;
      assert.equal(biz.name, "Nakato General Store");
      assert.ok(biz.money_locations.every((l: any) => l.id !== "loc-kla-receivable"));
    },
    { seed: { now: () => NOW } },
  ));

test("create, pay, refuse new lines after a payment, then void and bulk-delete", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const created = await call(s, "POST", "/invoices", {
        token,
        key: "k-create",
        body: {
          customer_id: null,
          customer_name: "Bwaise Butchery",
          issued_at: "2026-12-16T00:00:00.000Z",
          due_at: "2026-12-30T00:00:00.000Z",
          note: null,
          currency: "UGX",
          status: "sent",
          lines: [
            { name: "Charcoal sack", description: null, qty: 2, unit_price_minor: 50_000, line_kind: "goods" },
            { name: "Tax (18%)", description: null, qty: 1, unit_price_minor: 18_000, line_kind: "tax" },
          ],
        },
      });
      assert.equal(created.status, 201);
      assert.equal(created.body.invoice_number, "INV-0006");
      assert.equal(created.body.total_minor, 118_000);
      assert.ok(s.state.customers.some((c) => c.name === "Bwaise Butchery" && c.id === created.body.customer_id));
      const id = created.body.id;

      const momoBefore = s.state.locations.find((l) => l.id === "loc-kla-momo")!.balance_minor;
      const pay = await call(s, "POST", `/invoices/${id}/payments`, { token, key: "k-pay", body: { money_location_id: "loc-kla-momo", amount_minor: 18_000 } });
      assert.equal(pay.status, 201);
      assert.equal(pay.body.status, "partial");
      assert.equal(s.state.locations.find((l) => l.id === "loc-kla-momo")!.balance_minor, momoBefore + 18_000);

      const relines = await call(s, "PATCH", `/invoices/${id}`, { token, key: "k-patch", body: { lines: [{ name: "x", qty: 1, unit_price_minor: 1 }] } });
      assert.equal(relines.status, 409);
      const note = await call(s, "PATCH", `/invoices/${id}`, { token, key: "k-note", body: { note: "Gate 2" } });
      assert.equal(note.body.note, "Gate 2");

      const wrongCurrency = await call(s, "POST", "/invoices/inv-kla-0005/payments", { token, key: "k-usd", body: { money_location_id: "loc-kla-cash", amount_minor: 100 } });
      assert.equal(wrongCurrency.status, 422);

      const bulk = await call(s, "POST", "/invoices/bulk-action", {
        token,
        key: "k-bulk",
        body: { invoice_ids: [id, "inv-kla-0004"], action: "delete", reason: "Entered twice" },
      });
      assert.deepEqual(bulk.body.processed_ids, ["inv-kla-0004"]);
      assert.match(bulk.body.errors[id], /void it instead/);

      const reminders = await call(s, "POST", "/invoices/reminders/dispatch", { token, key: "k-chase" });
      assert.equal(reminders.body.sent_count, 1);
      const link = await call(s, "POST", "/share-links", { token, key: "k-link", body: { scope: "invoice_payment", invoice_id: id, expires_in_hours: 336 } });
      assert.match(link.body.url, /^https:\/\//);
    },
    { seed: { now: () => NOW } },
  ));
