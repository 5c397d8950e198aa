import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { taxIn } from "../src/routes/tax.js";
import { call, signIn, withServer } from "./helpers.js";

test("the tax inside a tax-inclusive amount", () => {
  for (const [amount, rate, tax] of [[118_000, 18, 18_000], [11_600, 16, 1_600], [1_000, 18, 153], [5_000, 0, 0]] as const) {
    assert.equal(taxIn(amount, rate), tax);
  }
});

test("the workspace's figures follow from the book's entries and agree with each other", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    for (const key of ["30d", "90d", "ytd", "all"]) {
      const w = (await call(s, "GET", `/tax/workspace?range_key=${key}`, { token })).body;
      const sum = w.summary;
      assert.equal(sum.net_vat_minor, sum.output_tax_minor - sum.input_tax_minor);
      assert.equal(sum.estimated_total_due_minor, Math.max(sum.net_vat_minor, 0) + sum.withholding_minor);
      const byDirection = (d: string) => w.category_breakdown.filter((c: any) => c.direction === d).reduce((a: number, c: any) => a + c.tax_minor, 0);
      assert.equal(byDirection("income"), sum.output_tax_minor);
      assert.equal(byDirection("expense"), sum.input_tax_minor);
      assert.equal(w.currency, "UGX");
      assert.equal(w.profile.sales_tax_name, "VAT");
      assert.deepEqual(w.filing_lines.map((l: any) => l.key), ["output_tax", "input_tax", "withholding"]);
    }
    const all = (await call(s, "GET", "/tax/workspace?range_key=all", { token })).body;
    assert.ok(all.transaction_count > 10 && all.summary.output_tax_minor > 0);
    const uncovered = all.compliance_checks.find((c: any) => c.key === "uncovered_categories");
    assert.deepEqual(uncovered.uncovered_category_codes, ["operating_expense"]);
    assert.equal(all.filings_history.length, 1);
    assert.equal(all.filings_history[0].status, "filed");
    const bad = await call(s, "GET", "/tax/workspace?range_key=custom", { token });
    assert.equal(bad.status, 422);
    assert.equal(bad.body.detail, "The period must be one of 30d, 90d, ytd or all.");

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/tax/workspace?range_key=all", { token })).body;
    assert.equal(cafe.currency, "KES");
    assert.equal(cafe.profile.sales_tax_rate, 16);
    assert.deepEqual(cafe.filing_lines.map((l: any) => l.key), ["output_tax", "input_tax"]);
    assert.deepEqual(cafe.filings_history, []);
  }));

test("a return is prepared, filed and reopened; refusals for the wrong order", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ws = async () => (await call(s, "GET", "/tax/workspace?range_key=30d", { token })).body;
    assert.equal((await ws()).current_filing, null);
    const made = await call(s, "POST", "/tax/filings/prepare", { token, body: { range_key: "30d", note: null } });
    assert.equal(made.status, 201);
    assert.equal(made.body.summary.estimated_total_due_minor, (await ws()).summary.estimated_total_due_minor);
    const id = made.body.id as string;
    assert.deepEqual((await ws()).current_filing, { id, status: "prepared", filing_reference: null });
    assert.equal((await call(s, "POST", `/tax/filings/${id}/reopen`, { token, body: { note: null } })).body.detail, "Only a filed return can be reopened.");
    const filed = await call(s, "POST", `/tax/filings/${id}/file`, { token, body: { filing_reference: " URA-77 ", note: null } });
    assert.equal(filed.body.filing_reference, "URA-77");
    assert.equal((await call(s, "POST", "/tax/filings/prepare", { token, body: { range_key: "30d", note: null } })).status, 409);
    assert.equal((await call(s, "POST", `/tax/filings/${id}/file`, { token, body: { filing_reference: null, note: null } })).body.detail, "This return is already filed.");
    assert.equal((await call(s, "POST", `/tax/filings/${id}/reopen`, { token, body: { note: null } })).body.status, "reopened");
    assert.equal((await ws()).current_filing.status, "reopened");
    assert.equal((await ws()).filings_history[0].id, id);
    assert.equal((await call(s, "POST", "/tax/filings/taxf-nope/file", { token, body: {} })).status, 404);
  }));

test("the filing export is a CSV named for its period", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const r = await call(s, "GET", "/tax/filing-export?range_key=90d", { token });
    assert.equal(r.status, 200);
    assert.match(r.headers.get("content-disposition") ?? "", /tax-filing-90d\.csv/);
    const lines = r.text.trim().split("\n");
    assert.equal(lines[0], "line,label,detail,amount_minor");
    assert.ok(lines.at(-1)!.startsWith("total,Estimated total due,Last 90 days,"));
  }));
