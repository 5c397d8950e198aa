import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("suppliers: add, change, archive and restore, in each business's own book", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/bills/suppliers", { token, key: "s1", body: { name: " Nile Breweries ", contact_person: "", phone: "+256772000111", email: null, payment_terms_days: 21 } });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.name, made.body.contact_person, made.body.payment_terms_days, made.body.is_active], ["Nile Breweries", null, 21, true]);
    const again = await call(s, "POST", "/bills/suppliers", { token, key: "s2", body: { name: "nile breweries" } });
    assert.equal(again.status, 409);
    assert.equal(again.body.detail, "Nile Breweries is already one of your suppliers.");

    const id = made.body.id;
    const changed = await call(s, "PATCH", `/bills/suppliers/${id}`, { token, key: "s3", body: { contact_person: "Akello", email: "a@nile.example", payment_terms_days: 0 } });
    assert.deepEqual([changed.body.contact_person, changed.body.email, changed.body.payment_terms_days], ["Akello", "a@nile.example", 0]);
    assert.equal((await call(s, "PATCH", `/bills/suppliers/${id}`, { token, key: "s4", body: { is_active: false } })).body.is_active, false);
    assert.equal((await call(s, "PATCH", `/bills/suppliers/${id}`, { token, key: "s5", body: { is_active: true } })).body.is_active, true);

    for (const [body, status] of [[{ name: "  " }, 422], [{ name: "X", payment_terms_days: -1 }, 422], [{ name: "Y", email: "nope" }, 422]] as const) {
      assert.equal((await call(s, "POST", "/bills/suppliers", { token, body })).status, status);
    }
    assert.equal((await call(s, "PATCH", "/bills/suppliers/sup-nbo-001", { token, body: { is_active: false } })).status, 404);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.equal((await call(s, "PATCH", "/bills/suppliers/sup-nbo-001", { token, body: { payment_terms_days: 14 } })).body.payment_terms_days, 14);
  }));

test("a bill reads with its supplier and what is owed; credit notes are bounded by the balance", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const bill = (await call(s, "GET", "/bills/bil-kla-002", { token })).body;
    assert.deepEqual([bill.bill_number, bill.balance_due_minor, bill.supplier.name, bill.supplier.contact_person], ["BILL-0002", 210_000, "Bidco", "Ronald Ssali"]);
    assert.equal(bill.business_id, undefined);
    assert.equal((await call(s, "GET", "/bills/bil-nbo-001", { token })).status, 404);

    const over = await call(s, "POST", "/bills/bil-kla-002/credit-notes", { token, body: { amount_minor: 210_001, reason: "Returned", supplier_reference: null } });
    assert.equal(over.status, 409);
    assert.equal(over.body.detail, "The credit is more than is still owed on this bill.");
    assert.equal((await call(s, "POST", "/bills/bil-kla-002/credit-notes", { token, body: { amount_minor: 5, reason: "ab" } })).status, 422);
    const whole = await call(s, "POST", "/bills/bil-kla-002/credit-notes", { token, key: "c1", body: { amount_minor: 210_000, reason: "Goods returned", supplier_reference: "CN-9" } });
    assert.equal(whole.status, 201);
    assert.equal(whole.body.balance_due_minor, 0);
    const notes = (await call(s, "GET", "/bills/bil-kla-002/credit-notes", { token })).body.credit_notes;
    assert.deepEqual(notes.map((n: any) => [n.reason, n.supplier_reference, n.amount_minor]), [["Goods returned", "CN-9", 210_000]]);
  }));

test("the statement runs the balance oldest first; the ageing buckets by lateness with totals per currency and a CSV", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const st = (await call(s, "GET", `/bills/supplier-statement?supplier_name=${encodeURIComponent("Mukwano Industries")}`, { token })).body;
    assert.deepEqual(st.lines.map((l: any) => [l.entry_type, l.amount_minor, l.running_balance_minor]), [
      ["bill", 150_000, 150_000], ["payment", -150_000, 0], ["bill", 380_000, 380_000],
    ]);
    assert.deepEqual([st.outstanding_minor, st.open_bill_count, st.overdue_bill_count, st.currency], [380_000, 1, 0, "UGX"]);
    assert.equal((await call(s, "GET", "/bills/supplier-statement?supplier_name=Nobody", { token })).status, 404);
    assert.equal((await call(s, "GET", "/bills/supplier-statement", { token })).status, 422);

    const ageing = (await call(s, "GET", "/bills/ageing", { token })).body;
    assert.deepEqual(ageing.buckets.map((b: any) => b.key), ["current", "d30", "d60", "d90", "d90plus"]);
    assert.deepEqual(ageing.suppliers.map((r: any) => [r.supplier_name, r.bills, r.oldest_days_late, r.current, r.d30, r.d60]), [
      ["Kakira Sugar depot", 1, 45, 0, 0, 95_000], ["Bidco", 1, 12, 0, 210_000, 0], ["Mukwano Industries", 1, 0, 380_000, 0, 0],
    ]);
    assert.deepEqual(ageing.totals, [{ currency: "UGX", total: 685_000, current: 380_000, d30: 210_000, d60: 95_000, d90: 0, d90plus: 0 }]);
    const csv = await call(s, "GET", "/bills/ageing.csv", { token });
    assert.match(csv.headers.get("content-type") ?? "", /text\/csv/);
    assert.match(csv.text, /^Supplier,Currency,Bills,Oldest days late,Not yet due,/);
    assert.match(csv.text, /Bidco,UGX,1,12,0,"210,000",0,0,0,"210,000"/);
  }));

test("their invoice: attached as a file, copied to Documents in the Bills folder and back from a library document", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const form = new FormData();
    form.append("file", new Blob(["%PDF-1.4 inv"], { type: "application/pdf" }), "mi-55102.pdf");
    const up = await fetch(`${s.url}/bills/bil-kla-001/document`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
    assert.equal(up.status, 200);
    const file = await call(s, "GET", "/bills/bil-kla-001/document", { token });
    assert.equal(file.text, "%PDF-1.4 inv");
    const filed = await call(s, "POST", "/bills/bil-kla-001/document/to-library", { token, body: {} });
    assert.equal(filed.body.folder, "Bills");
    const back = await call(s, "POST", "/bills/bil-kla-002/document/from-library", { token, body: { document_id: filed.body.document_id } });
    assert.deepEqual([back.body.has_document, back.body.document_file_name], [true, "mi-55102.pdf"]);
    assert.equal((await call(s, "GET", "/bills/bil-kla-003/document", { token })).status, 404);
    const bad = new FormData();
    bad.append("file", new Blob(["x"], { type: "text/plain" }), "notes.txt");
    const refused = await fetch(`${s.url}/bills/bil-kla-003/document`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: bad });
    assert.equal(refused.status, 415);
  }));

test("details added for a name found only on bills: the bills join the new supplier in the workspace", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const bill = s.state.bills.bills.find((b) => b.id === "bil-kla-003")!;
    Object.assign(bill, { supplier_id: null, supplier_name: "Jinja Maize Mill" });
    const before = (await call(s, "GET", "/bills/workspace", { token })).body.suppliers;
    assert.equal(before.find((x: any) => x.supplier_name === "Jinja Maize Mill").supplier_id, null);
    const made = await call(s, "POST", "/bills/suppliers", { token, body: { name: "Jinja Maize Mill", contact_person: null, phone: "0772000111", email: null, payment_terms_days: 0 } });
    assert.equal(made.status, 201);
    const after = (await call(s, "GET", "/bills/workspace", { token })).body.suppliers;
    const row = after.find((x: any) => x.supplier_name === "Jinja Maize Mill");
    assert.deepEqual([row.supplier_id, row.phone, row.outstanding_minor], [made.body.id, "0772000111", 95_000]);
  }));
