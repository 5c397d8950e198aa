import assert from "node:assert/strict";
import { test } from "node:test";

import { parseCsv } from "../src/routes/imports.js";
import { call, signIn, withServer } from "./helpers.js";

const CSV = 'Customer Name,Date,Due Date,Category,Total,Currency,Note\n  Bwaise Butchery ,2026-12-01,2026-12-15,Sales,"120,000",UGX,"Goats, two"\nNo Total Ltd,2026-12-02,,Sales,abc,UGX,\nSsekandi Hardware,2026-12-03,,Sale,5000,UGX,\n';

test("reads quoted CSV fields with commas, quotes and line feeds", () => {
  assert.deepEqual(parseCsv('a,b\n"x,y","say ""hi""\nthere"\n'), [["a", "b"], ["x,y", 'say "hi"\nthere']]);
});

test("an invoices import goes through upload, mapping, review and import", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const up = await call(s, "POST", "/data-imports", { token, key: "i1", body: { filename: "old.csv", content: Buffer.from(CSV).toString("base64"), import_type: "invoices" } });
    assert.equal(up.status, 201);
    assert.equal(up.body.row_count, 3);
    assert.equal(up.body.column_map.customer_name, 0);
    assert.equal(up.body.column_map.total, 4);
    const id = up.body.id;
    await call(s, "PATCH", `/data-imports/${id}/map`, { token, key: "i2", body: { column_map: up.body.column_map } });
    await call(s, "POST", `/data-imports/${id}/reconcile`, { token, key: "i3", body: { default_money_location_id: null } });
    const rows = (await call(s, "GET", `/data-imports/${id}/staged-rows?page=1&page_size=500`, { token })).body.rows;
    assert.equal(rows[0].normalized.total_minor, 120_000);
    assert.equal(rows[1].issues[0].level, "error");
    assert.equal(rows[2].category_match.status, "fuzzy");
    const check = (await call(s, "POST", `/data-imports/${id}/assist`, { token, key: "i4" })).body;
    assert.deepEqual(check.fixable_codes, ["whitespace"]);
    const cleaned = (await call(s, "POST", `/data-imports/${id}/auto-clean`, { token, key: "i5", body: { codes: ["whitespace"] } })).body;
    assert.equal(cleaned.changed_rows, 1);
    await call(s, "POST", `/data-imports/${id}/resolve-category`, { token, key: "i6", body: { source_category: "Sale", resolution: "use_existing:cat-sales" } });
    const before = s.state.invoices.length;
    const done = (await call(s, "POST", `/data-imports/${id}/import`, { token, key: "i7", body: { skip_errors: false } })).body;
    assert.equal(done.created_count, 2);
    assert.equal(done.error_count, 1);
    assert.equal(done.status, "completed_with_errors");
    assert.equal(s.state.invoices.length, before + 2);
    assert.ok(s.state.invoices.some((i) => i.customer_name === "Bwaise Butchery" && i.note === "Goats, two"));
    const recent = (await call(s, "GET", "/data-imports?import_type=invoices&_r=1", { token })).body;
    assert.equal(recent[0].id, id);
  }));
