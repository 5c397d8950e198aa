import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

const line = (over: Record<string, unknown> = {}) => ({ description: "Soap", qty: 1, unit_price_minor: 118_000, category_code: "stock", vat_rate_pct: 18, ...over });
const bill = (over: Record<string, unknown> = {}) => ({
  supplier_name: "Mukwano Industries", confirm_duplicate: false, supplier_reference: null, issued_at: "2026-12-17T12:00:00Z",
  due_at: "2027-01-16T12:00:00Z", tax_inclusive: true, wht_rate_pct: null, note: null, lines: [line()], ...over,
});

test("bills workspace: both businesses, with figures, repeats and supplier summaries", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/bills/workspace", { token })).body;
    assert.equal(shop.currency, "UGX");
    assert.equal(shop.bills.length, 5);
    assert.equal(shop.unpaid_count, 3);
    assert.equal(shop.overdue_count, 2);
    assert.equal(shop.outstanding_minor, 380_000 + 210_000 + 95_000);
    assert.equal(shop.overdue_minor, 210_000 + 95_000);
    assert.equal(shop.bills.find((b: any) => b.id === "bil-kla-005").status, "void");
    assert.equal(shop.repeats[0].cadence_label, "Every month");
    const mukwano = shop.suppliers.find((x: any) => x.supplier_name === "Mukwano Industries");
    assert.deepEqual([mukwano.supplier_id, mukwano.bill_count, mukwano.outstanding_minor, mukwano.overdue_bill_count], ["sup-kla-001", 2, 380_000, 0]);
    assert.equal(shop.bills[0].supplier.name !== undefined, true);

    await call(s, "POST", "/businesses/active", { token, key: "sw", body: { business_id: "biz-nairobi-cafe" } });
    const cafe = (await call(s, "GET", "/bills/workspace", { token })).body;
    assert.equal(cafe.currency, "KES");
    assert.equal(cafe.bills.length, 2);
    assert.equal(cafe.repeats.find((r: any) => r.status === "paused").pause_reason, "Moved to another provider");
  }));

test("bills: record with VAT either way, duplicates, refusals, edit and the invoice file", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const inclusive = await call(s, "POST", "/bills", { token, key: "b1", body: bill({ supplier_reference: "MI-1" }) });
    assert.equal(inclusive.status, 201);
    assert.deepEqual([inclusive.body.subtotal_minor, inclusive.body.vat_minor, inclusive.body.total_minor], [100_000, 18_000, 118_000]);
    assert.equal(inclusive.body.supplier_id, "sup-kla-001");
    const before = await call(s, "POST", "/bills", { token, key: "b2", body: bill({ tax_inclusive: false, lines: [line({ unit_price_minor: 118 })] }) });
    assert.deepEqual([before.body.subtotal_minor, before.body.vat_minor, before.body.total_minor], [118, 21, 139]);

    const dup = await call(s, "POST", "/bills", { token, key: "b3", body: bill({ supplier_reference: "mi-1" }) });
    assert.equal(dup.status, 409);
    assert.match(dup.body.detail, /already entered as BILL-0006/);
    assert.equal((await call(s, "POST", "/bills", { token, key: "b4", body: bill({ supplier_reference: "mi-1", confirm_duplicate: true }) })).status, 201);

    const refusals: Array<[Record<string, unknown>, string]> = [
      [{ supplier_name: "  " }, "Say who the bill is from."],
      [{ lines: [] }, "Add at least one line with an amount."],
      [{ lines: [line({ category_code: "nonsense" })] }, "Unknown expense category."],
      [{ lines: [line({ vat_rate_pct: 16 })] }, "VAT is 0% or 18%."],
      [{ wht_rate_pct: 5 }, "Withholding is 6%."],
    ];
    for (const [change, msg] of refusals) {
      const r = await call(s, "POST", "/bills", { token, key: `bad-${msg}`, body: bill(change) });
      assert.equal(r.status, 422, msg);
      assert.equal(r.body.detail[0].msg, msg);
    }

    const id = inclusive.body.id;
    const edited = await call(s, "PATCH", `/bills/${id}`, { token, key: "e1", body: { ...bill({ lines: [line({ unit_price_minor: 59_000 })] }), reason: "Half the order" } });
    assert.equal(edited.status, 200);
    assert.equal(edited.body.total_minor, 59_000);
    assert.equal(edited.body.history.at(-1).reason, "Half the order");

    const form = new FormData();
    form.append("file", new Blob(["%PDF-1.4"], { type: "application/pdf" }), "invoice.pdf");
    const up = await fetch(`${s.url}/bills/${id}/document`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
    assert.equal(up.status, 200);
    assert.equal(((await up.json()) as any).document_file_name, "invoice.pdf");
    const txt = new FormData();
    txt.append("file", new Blob(["hi"], { type: "text/plain" }), "x.txt");
    assert.equal((await fetch(`${s.url}/bills/${id}/document`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: txt })).status, 415);
  }));

test("bills: paying with withholding, schedules, payment runs, approvals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = (await call(s, "POST", "/bills", { token, key: "w1", body: bill({ wht_rate_pct: 6, lines: [line({ unit_price_minor: 1_180 })] }) })).body;
    const cash = () => s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor;
    const start = cash();
    const wrongAccount = await call(s, "POST", `/bills/${made.id}/payments`, { token, key: "p0", body: { money_location_id: "", amount_minor: 1_180, occurred_at: null, note: null } });
    assert.equal(wrongAccount.status, 422);
    const tooMuch = await call(s, "POST", `/bills/${made.id}/payments`, { token, key: "p1", body: { money_location_id: "loc-kla-cash", amount_minor: 5_000, occurred_at: null, note: null } });
    assert.deepEqual([tooMuch.status, tooMuch.body.detail], [409, "That is more than is owed on this bill."]);
    const paid = await call(s, "POST", `/bills/${made.id}/payments`, { token, key: "p2", body: { money_location_id: "loc-kla-cash", amount_minor: 1_180, occurred_at: "2026-12-17T09:00:00Z", note: null } });
    assert.equal(paid.status, 201);
    assert.equal(paid.body.payment.withholding_minor, 60);
    assert.deepEqual([paid.body.bill.balance_due_minor, paid.body.bill.status], [0, "paid"]);
    assert.equal(cash(), start - 1_120);

    // with the box unticked the supplier gets the whole amount
    const whole = (await call(s, "POST", "/bills", { token, key: "w2", body: bill({ wht_rate_pct: 6, supplier_reference: "W-2", lines: [line({ unit_price_minor: 1_180 })] }) })).body;
    const unheld = await call(s, "POST", `/bills/${whole.id}/payments`, { token, key: "p3", body: { money_location_id: "loc-kla-cash", amount_minor: 1_180, occurred_at: null, note: null, withhold: false } });
    assert.deepEqual([unheld.status, unheld.body.payment.withholding_minor, unheld.body.bill.status], [201, 0, "paid"]);
    assert.equal(cash(), start - 1_120 - 1_180);

    const ws = (await call(s, "GET", "/bills/workspace", { token })).body;
    const bidco = ws.bills.find((b: any) => b.id === "bil-kla-002");
    const sched = await call(s, "POST", `/bills/${bidco.id}/payment-schedules`, { token, key: "s1", body: { money_location_id: "loc-kla-bank", amount_minor: 10_000, scheduled_for: "2026-12-20T09:00:00Z", note: null } });
    assert.equal(sched.status, 201);
    const voidBlocked = await call(s, "POST", `/bills/${bidco.id}/void`, { token, key: "v0", body: { reason: "Wrong supplier" } });
    assert.deepEqual([voidBlocked.status, voidBlocked.body.detail], [409, "A payment is scheduled for this bill. Cancel the scheduled payment first."]);
    assert.equal((await call(s, "POST", `/bills/payment-schedules/${sched.body.id}/run`, { token, key: "s2", body: {} })).status, 200);
    assert.equal((await call(s, "POST", `/bills/payment-schedules/${sched.body.id}/cancel`, { token, key: "s3", body: {} })).status, 409);

    const big = (await call(s, "POST", "/bills", { token, key: "big", body: bill({ lines: [line({ unit_price_minor: 6_000_000 })] }) })).body;
    assert.equal(big.approval_status, "pending_owner");
    const run = await call(s, "POST", "/bills/payment-run", {
      token, key: "r1", body: { money_location_id: "loc-kla-bank", occurred_at: "2026-12-17T12:00:00Z", items: [{ bill_id: "bil-kla-003", amount_minor: 95_000 }, { bill_id: big.id, amount_minor: 1_000 }] },
    });
    assert.equal(run.status, 200);
    assert.equal(run.body.total_paid_minor, 95_000);
    assert.deepEqual(run.body.refused.map((r: any) => r.reason), ["This bill is waiting for approval. Approve it before paying."]);
    assert.equal(run.body.bank_csv, '"Beneficiary","Amount","Currency","Reference"\n"Kakira Sugar depot","95000","UGX","BILL-0003"');

    assert.equal((await call(s, "POST", `/bills/${big.id}/reject`, { token, key: "j0", body: { note: "x" } })).status, 422);
    assert.equal((await call(s, "POST", `/bills/${big.id}/approve`, { token, key: "a1", body: {} })).body.approval_status, "approved");
    const second = (await call(s, "POST", "/bills", { token, key: "big2", body: bill({ lines: [line({ unit_price_minor: 12_000_000 })] }) })).body;
    assert.equal(second.approval_status, "pending_second");
    assert.equal((await call(s, "POST", `/bills/${second.id}/approve`, { token, key: "a2", body: {} })).status, 409);
  }));

test("bills: cancel and bring back, repeats", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    assert.equal((await call(s, "POST", "/bills/bil-kla-001/void", { token, key: "v0", body: { reason: "no" } })).status, 422);
    const voided = await call(s, "POST", "/bills/bil-kla-001/void", { token, key: "v1", body: { reason: "Plan cancelled" } });
    assert.deepEqual([voided.body.status, voided.body.void_reason, voided.body.balance_due_minor], ["void", "Plan cancelled", 0]);
    const paidOne = await call(s, "POST", "/bills/bil-kla-004/void", { token, key: "v2", body: { reason: "Plan cancelled" } });
    assert.deepEqual([paidOne.status, paidOne.body.detail], [409, "Something was paid on this bill; record a supplier credit note instead."]);
    const back = await call(s, "POST", "/bills/bil-kla-001/restore", { token, key: "r1", body: { reason: null } });
    assert.deepEqual([back.body.status, back.body.balance_due_minor], ["unpaid", 380_000]);

    const repeat = await call(s, "POST", "/bills/bil-kla-001/repeat", { token, key: "rp", body: { cadence: "quarterly", next_issue_at: null } });
    assert.equal(repeat.status, 201);
    assert.equal(repeat.body.cadence_label, "Every 3 months");
    assert.ok(repeat.body.next_issue_at >= "2026-12-17");
    assert.equal((await call(s, "POST", "/bills/bil-kla-001/repeat", { token, key: "rp2", body: { cadence: "weekly", next_issue_at: null } })).status, 409);
    const rid = repeat.body.id;
    assert.equal((await call(s, "POST", `/bills/repeats/${rid}/pause`, { token, key: "ps", body: { reason: null } })).body.status, "paused");
    assert.equal((await call(s, "POST", `/bills/repeats/${rid}/resume`, { token, key: "rs0", body: { next_issue_at: "2020-01-01T09:00:00Z" } })).status, 422);
    assert.equal((await call(s, "POST", `/bills/repeats/${rid}/resume`, { token, key: "rs", body: { next_issue_at: "2027-02-01T09:00:00Z" } })).body.next_issue_at, "2027-02-01T09:00:00.000Z");
    assert.equal((await call(s, "POST", `/bills/repeats/${rid}/skip`, { token, key: "sk", body: {} })).body.next_issue_at, "2027-05-01T09:00:00.000Z");
    assert.equal((await call(s, "PATCH", `/bills/repeats/${rid}`, { token, key: "ch", body: { amount_minor: 400_000 } })).body.amount_minor, 400_000);
  }));
