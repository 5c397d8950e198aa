import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");
const b64 = (text: string) => Buffer.from(text, "utf8").toString("base64");

test("the bin lists each business's deleted invoice, puts it back into the invoices and refuses a second restore", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const bin = (await call(s, "GET", "/recycle-bin?page=1&per_page=30", { token })).body;
    // a deleted invoice, money entry and person
    assert.deepEqual(bin.items.map((e: any) => e.entity_type).sort(), ["employee", "invoice", "transaction"]);
    assert.equal(bin.per_page, 30);
    const entry = bin.items.find((e: any) => e.entity_type === "invoice");
    assert.equal(entry.entity_type, "invoice");
    assert.deepEqual(entry.entity_snapshot_json, { customer_name: "Kato Hardware", total_minor: 90_000, currency: "UGX", status: "unpaid" });
    assert.equal(entry.expires_at, "2026-03-21T09:00:00Z");
    const label = entry.entity_label;

    const money = (await call(s, "GET", "/recycle-bin?entity_type=transaction&page=1&per_page=30", { token })).body;
    assert.equal(money.total, 1);
    const bad = await call(s, "GET", "/recycle-bin?entity_type=car&page=1&per_page=30", { token });
    assert.equal(bad.status, 422);

    assert.equal((await call(s, "POST", `/recycle-bin/${entry.id}/restore`, { token, key: "x1" })).status, 204);
    const invoices = (await call(s, "GET", "/invoices", { token })).body;
    assert.ok(invoices.some((i: any) => `Invoice ${i.invoice_number}` === label));
    const twice = await call(s, "POST", `/recycle-bin/${entry.id}/restore`, { token, key: "x2" });
    assert.equal(twice.status, 409);
    assert.equal((await call(s, "GET", "/recycle-bin?entity_type=invoice&page=1&per_page=30", { token })).body.total, 0);
    const shown = (await call(s, "GET", "/recycle-bin?entity_type=invoice&include_restored=true&page=1&per_page=30", { token })).body;
    assert.ok(shown.items[0].restored_at);

    // in the café a new invoice took the deleted one's number meanwhile: it comes back with the next one
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafeEntry = (await call(s, "GET", "/recycle-bin?entity_type=invoice&page=1&per_page=30", { token })).body.items[0];
    const made = await call(s, "POST", "/invoices", {
      token, key: "x3", body: { customer_name: "Wanjiru", currency: "KES", status: "draft", lines: [{ name: "Tea", qty: 1, unit_price_minor: 20_000 }] },
    });
    assert.equal(`Invoice ${made.body.invoice_number}`, cafeEntry.entity_label);
    await call(s, "POST", `/recycle-bin/${cafeEntry.id}/restore`, { token, key: "x4" });
    const numbers = (await call(s, "GET", "/invoices", { token })).body.map((i: any) => i.invoice_number);
    assert.equal(new Set(numbers).size, numbers.length);
  }, { seed: { now: FIXED } }));

test("deleting an invoice puts it in the bin; retention 0 skips the bin; bad days are refused with the page's text", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/invoices", {
      token, key: "i1",
      body: { customer_name: "Walk-in Wanjala", currency: "UGX", status: "draft", lines: [{ name: "Nails", qty: 1, unit_price_minor: 5_000 }] },
    });
    assert.equal(made.status, 201, made.text);
    assert.equal((await call(s, "DELETE", `/invoices/${made.body.id}`, { token, key: "i2" })).status, 204);
    const bin = (await call(s, "GET", "/recycle-bin?entity_type=invoice&page=1&per_page=30", { token })).body;
    assert.equal(bin.total, 2);
    assert.equal(bin.items[0].entity_label, `Invoice ${made.body.invoice_number}`);
    assert.equal(bin.items[0].deleted_by_display_name, s.state.users[0]!.display_name);

    const refused = await call(s, "PATCH", "/recycle-bin/settings", { token, key: "i3", body: { retention_days: 3651 } });
    assert.equal(refused.status, 422);
    assert.equal(refused.body.detail, "Days must be a whole number from 0 to 3650.");
    await call(s, "PATCH", "/recycle-bin/settings", { token, key: "i4", body: { retention_days: 0 } });
    assert.deepEqual((await call(s, "GET", "/recycle-bin/settings", { token })).body, { retention_days: 0 });
    const other = await call(s, "POST", "/invoices", {
      token, key: "i5", body: { customer_name: "Walk-in Wanjala", currency: "UGX", status: "draft", lines: [{ name: "Nails", qty: 1, unit_price_minor: 5_000 }] },
    });
    await call(s, "DELETE", `/invoices/${other.body.id}`, { token, key: "i6" });
    assert.equal((await call(s, "GET", "/recycle-bin?entity_type=invoice&page=1&per_page=30", { token })).body.total, 2);

    const gone = bin.items[0].id;
    assert.equal((await call(s, "DELETE", `/recycle-bin/${gone}`, { token, key: "i7" })).status, 204);
    const after = (await call(s, "GET", "/recycle-bin?include_restored=true&page=1&per_page=30", { token })).body;
    assert.ok(after.items.find((e: any) => e.id === gone).permanently_deleted_at);
  }, { seed: { now: FIXED } }));

test("a QuickBooks trial balance: the preview ties, an unplaced account blocks until it has a class, then import and undo", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const file = b64(
      [
        '"Trial Balance"',
        '"As of March 31, 2026"',
        ',"Debit","Credit"',
        '"Stanbic Bank","1,500,000",',
        '"Accounts Receivable (A/R)","250,000",',
        '"Owner\'s Capital",,"1,000,000"',
        '"Sales",,"900,000"',
        '"Rent Expense","150,000",',
        '"Sundry",,"0"',
        '"TOTAL","1,900,000","1,900,000"',
      ].join("\n"),
    );
    const first = (await call(s, "POST", "/migration/quickbooks/preview", { token, key: "m1", body: { content_b64: file } })).body;
    assert.equal(first.source_total_debit_minor, 1_900_000);
    assert.equal(first.account_count, 5);
    assert.equal(first.can_proceed, true, JSON.stringify(first.blockers));
    const ar = first.mapping.find((r: any) => r.source_name === "Accounts Receivable (A/R)");
    assert.equal(ar.suggested_code, "asset_accounts_receivable_a_r");

    const odd = b64('"Account","Debit","Credit"\n"Mystery",100,\n"Sales",,100\n"TOTAL",100,100\n');
    const blocked = (await call(s, "POST", "/migration/quickbooks/preview", { token, key: "m2", body: { content_b64: odd } })).body;
    assert.equal(blocked.can_proceed, false);
    assert.deepEqual(blocked.unplaced_accounts, ["Mystery"]);
    const mapping = blocked.mapping.map((r: any) => (r.source_name === "Mystery" ? { ...r, suggested_class: "asset", needs_class: false, suggested_code: "asset_mystery" } : r));
    const fixed = (await call(s, "POST", "/migration/quickbooks/preview", { token, key: "m3", body: { content_b64: odd, mapping } })).body;
    assert.equal(fixed.can_proceed, true);
    const refused = await call(s, "POST", "/migration/quickbooks/execute", { token, key: "m4", body: { content_b64: odd, mapping: blocked.mapping, as_of: "2026-03-31" } });
    assert.equal(refused.status, 422);

    const done = (await call(s, "POST", "/migration/quickbooks/execute", { token, key: "m5", body: { content_b64: file, mapping: first.mapping, as_of: "2026-03-31" } })).body;
    assert.deepEqual([done.accounts_created, done.lines_posted, done.total_debit_minor, done.total_credit_minor], [5, 5, 1_900_000, 1_900_000]);
    assert.equal((await call(s, "POST", "/migration/quickbooks/rollback", { token, key: "m6", body: { journal_id: done.journal_id } })).status, 204);
    assert.equal((await call(s, "POST", "/migration/quickbooks/rollback", { token, key: "m7", body: { journal_id: done.journal_id } })).status, 404);
    const junk = await call(s, "POST", "/migration/quickbooks/preview", { token, key: "m8", body: { content_b64: b64("hello") } });
    assert.equal(junk.body.detail, "That is not a QuickBooks trial balance: no Debit and Credit columns.");
  }, { seed: { now: FIXED } }));

test("a deleted money entry and a deleted person go to the bin and come back from it", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cash = () => s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor;
    const listed = async (id: string) => ((await call(s, "GET", "/transactions/sheet?page_size=200", { token })).body.items as any[]).some((t) => t.id === id);
    const before = cash();
    const gone = await call(s, "POST", "/transactions/txn-kla-002/delete", { token, key: "d1", body: { reason: "Not ours" } });
    assert.equal(gone.status, 200);
    assert.equal(cash(), before + 15_000);
    const bin = (await call(s, "GET", "/recycle-bin?entity_type=transaction&page=1&per_page=30", { token })).body.items as any[];
    const mine = bin.find((e) => e.deleted_reason === "Not ours");
    assert.equal(mine.entity_label, "Money out · Boda Musa");
    assert.equal((await call(s, "POST", `/recycle-bin/${mine.id}/restore`, { token, key: "r1" })).status, 204);
    assert.equal(cash(), before);
    assert.ok(await listed("txn-kla-002"));
    assert.equal((await call(s, "POST", `/recycle-bin/${mine.id}/restore`, { token, key: "r2" })).status, 409);

    // the seeded ones: a money entry deleted two days ago and a person added twice
    assert.ok(!(await listed("txn-kla-deleted")));
    const person = ((await call(s, "GET", "/recycle-bin?entity_type=employee&page=1&per_page=30", { token })).body.items as any[])[0];
    assert.equal((await call(s, "POST", `/recycle-bin/${person.id}/restore`, { token, key: "r3" })).status, 204);
    assert.ok(s.state.staff.employees.some((e) => e.full_name === person.entity_label));
  }));
