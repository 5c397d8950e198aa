import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const job = (over: Record<string, unknown> = {}) => ({
  export_type: "transactions_csv",
  range_key: "30d",
  review_status: null,
  transaction_type: null,
  money_location_id: null,
  supplier_name: null,
  date_from: null,
  date_to: null,
  include_inactive: false,
  limit: 250,
  ...over,
});

test("export history is seeded for both businesses, newest first, with the filters each job used", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/exports/jobs", { token })).body as any[];
    assert.deepEqual(shop.map((j) => [j.export_type, j.status]), [["invoices_csv", "failed"], ["transactions_csv", "completed"], ["customers_csv", "completed"]]);
    assert.deepEqual(shop[1].filters, { transaction_type: "income" });
    assert.equal(shop[2].row_count, s.state.customers.filter((c) => c.business_id !== CAFE_ID).length);
    assert.equal(shop[0].row_count, null);
    assert.ok(!("content" in shop[0]));
    const schedules = (await call(s, "GET", "/exports/schedules", { token })).body as any[];
    assert.equal(schedules[0].label, "Monday summary");

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/exports/jobs", { token })).body as any[];
    assert.deepEqual(cafe.map((j) => [j.export_type, j.filters]), [["products_csv", { include_inactive: true }]]);
    assert.deepEqual((await call(s, "GET", "/exports/schedules", { token })).body, []);
  }));

test("a prepared job counts the ledger rows its filters take in and downloads them under its file name", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/exports/jobs", { token, body: job({ transaction_type: "expense", limit: 50 }) });
    assert.equal(made.status, 201);
    const expenses = s.state.transactions.filter((t) => t.business_id !== CAFE_ID && t.type === "expense" && t.split_into.length === 0).length;
    assert.equal(made.body.row_count, Math.min(50, expenses));
    assert.equal(made.body.status, "completed");
    const file = await call(s, "GET", `/exports/jobs/${made.body.id}/download`, { token });
    assert.equal(file.status, 200);
    assert.match(file.headers.get("content-disposition") ?? "", new RegExp(made.body.filename));
    assert.equal(file.text.trim().split("\n").length, made.body.row_count + 1);

    const failed = (await call(s, "GET", "/exports/jobs", { token })).body.find((j: any) => j.status === "failed");
    const refused = await call(s, "GET", `/exports/jobs/${failed.id}/download`, { token });
    assert.deepEqual([refused.status, refused.body.detail], [409, "This export is not ready yet."]);
  }));

test("bad export bodies are refused naming the field", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cases: Array<[Record<string, unknown>, number, string]> = [
      [job({ export_type: "payroll_csv" }), 422, "export_type"],
      [job({ range_key: "custom" }), 422, "range_key"],
      [job({ limit: 0 }), 422, "limit"],
      [job({ review_status: "maybe" }), 422, "review_status"],
      [job({ date_from: "2026-03-10T00:00:00.000Z", date_to: "2026-03-01T00:00:00.000Z" }), 422, "date_to"],
    ];
    for (const [body, status, field] of cases) {
      const r = await call(s, "POST", "/exports/jobs", { token, body });
      assert.equal(r.status, status, field);
      assert.deepEqual(r.body.detail[0].loc, ["body", field]);
    }
    assert.equal((await call(s, "POST", "/exports/jobs", { token, body: job({ money_location_id: "loc-nbo-cash" }) })).body.detail, "Money location not found.");
  }));

test("schedules are saved, paused, resumed and run into a new job; share links take the four expiry choices", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/exports/schedules", {
      token,
      body: { ...job({ export_type: "customers_csv" }), label: "  Friday customers ", cadence: "daily", delivery_channel: "in_app", recipient_email: null },
    });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.label, made.body.cadence, made.body.recipient_email, made.body.is_active], ["Friday customers", "daily", null, true]);
    const paused = await call(s, "POST", `/exports/schedules/${made.body.id}/toggle?is_active=false`, { token });
    assert.equal(paused.body.is_active, false);
    assert.equal((await call(s, "POST", `/exports/schedules/${made.body.id}/toggle?is_active=maybe`, { token })).status, 422);
    const before = (await call(s, "GET", "/exports/jobs", { token })).body.length;
    const ran = await call(s, "POST", `/exports/schedules/${made.body.id}/run`, { token });
    assert.equal(ran.body.export_type, "customers_csv");
    assert.equal((await call(s, "GET", "/exports/jobs", { token })).body.length, before + 1);

    const email = await call(s, "POST", "/exports/schedules", { token, body: { ...job(), label: "x", cadence: "weekly", delivery_channel: "email", recipient_email: "not-an-address" } });
    assert.equal(email.status, 422);
    assert.equal((await call(s, "POST", "/exports/schedules", { token, body: { ...job(), label: "x", cadence: "yearly", delivery_channel: "in_app" } })).status, 422);

    const link = await call(s, "POST", "/share-links", { token, body: { scope: "weekly_summary", expires_in_hours: 24 } });
    assert.equal(link.status, 201);
    assert.match(link.body.url, /^https:\/\/share\.demo\.vek\.test\/w\/[0-9a-f]{24}$/);
    assert.equal((await call(s, "POST", "/share-links", { token, body: { scope: "weekly_summary", expires_in_hours: 2 } })).status, 422);
  }));

test("an exported file writes formula-like text as text and figures as they are", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const c = s.state.customers.find((x) => x.business_id !== CAFE_ID && x.is_active)!;
    Object.assign(c, { name: "=1+1", phone: "+256 701 234 567" });
    const made = await call(s, "POST", "/exports/jobs", { token, body: job({ export_type: "customers_csv" }) });
    const file = await call(s, "GET", `/exports/jobs/${made.body.id}/download`, { token });
    const row = file.text.split("\n").find((l) => l.startsWith(`${c.id},`));
    assert.equal(row, `${c.id},'=1+1,'+256 701 234 567,${c.credit_balance_minor},${c.credit_limit_minor},yes`);
  }));
