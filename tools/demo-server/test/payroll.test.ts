import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");
const MARCH = { period_start: "2026-03-01T00:00:00Z", period_end: "2026-03-31T23:59:59Z", scheduled_for: "2026-03-10T12:00:00", notes: null };

test("the overview of each business: the staff sheet's active people, last month's paid run and the settings", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/payroll/overview", { token })).body;
    // the leaver is still on the payroll until she has gone; the one who left is not
    assert.equal(shop.employees.length, 7);
    const sarah = shop.employees.find((e: any) => e.id === "emp-kla-001");
    // 900,000 + 60,000 transport; 10% PAYE and 5% NSSF of gross
    assert.equal(sarah.net_pay_minor, 960_000 - 96_000 - 48_000);
    assert.equal(sarah.currency, "UGX");
    assert.equal(shop.summary.currency, "UGX");
    assert.equal(shop.summary.last_run_label, "February 2026 salaries");
    assert.equal(shop.pay_runs.length, 1);
    assert.equal(shop.pay_runs[0].status, "completed");
    assert.equal(shop.pay_runs[0].paid_people_count, shop.pay_runs[0].total_people_count);
    assert.equal(shop.settings.paye_rate_bps, 1000);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/payroll/overview", { token })).body;
    assert.equal(cafe.summary.currency, "KES");
    assert.ok(cafe.employees.every((e: any) => e.currency === "KES"));
  }, { seed: { now: FIXED } }));

test("a run is made from the chosen people, waits for approval, is sent back with a reason, and bad input is refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const refused = await call(s, "POST", "/payroll/runs", { token, key: "r0", body: { label: "March", employee_ids: [], ...MARCH } });
    assert.equal(refused.status, 422);
    assert.equal(refused.body.detail, "Choose at least one person.");
    const short = await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "M", employee_ids: ["emp-kla-001"], ...MARCH } });
    assert.equal(short.body.detail, "Give the run a name.");

    const made = await call(s, "POST", "/payroll/runs", { token, key: "r2", body: { label: "March 2026 salaries", employee_ids: ["emp-kla-001", "emp-kla-002"], ...MARCH } });
    assert.equal(made.status, 201);
    assert.equal(made.body.status, "pending_approval");
    assert.equal(made.body.total_people_count, 2);
    const id = made.body.id;
    const payNow = await call(s, "POST", `/payroll/runs/${id}/payouts/confirm`, { token, key: "p0", body: { payout_ids: [], money_location_id: "loc-kla-bank", note: null } });
    assert.equal(payNow.status, 409);
    assert.equal(payNow.body.detail, "Only an approved run can be paid.");

    const sent = await call(s, "POST", `/payroll/runs/${id}/reject`, { token, key: "r3", body: { note: "Overtime is missing" } });
    assert.equal(sent.body.status, "rejected");
    assert.equal(sent.body.rejection_note, "Overtime is missing");
    const again = await call(s, "POST", `/payroll/runs/${id}/approve`, { token, key: "r4", body: { note: null } });
    assert.equal(again.status, 409);
  }, { seed: { now: FIXED } }));

test("paying a run: payouts by each file's way, a bank or mobile-money file, confirm with an account, and the rest recorded paid", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "March 2026 salaries", employee_ids: ["emp-kla-001", "emp-kla-002", "emp-kla-003"], ...MARCH } });
    const id = made.body.id;
    await call(s, "POST", `/payroll/runs/${id}/approve`, { token, key: "r2", body: { note: null } });
    const prepared = (await call(s, "POST", `/payroll/runs/${id}/payouts/prepare`, { token, key: "r3", body: {} })).body;
    assert.equal(prepared.can_pay, true);
    const rails = Object.fromEntries(prepared.payouts.map((p: any) => [p.employee_name, p.rail]));
    assert.deepEqual(rails, { "Sarah Nakato": "momo_file", "Moses Okello": "cash", "Ruth Namubiru": "momo_file" });
    assert.deepEqual(prepared.to_pay.map((t: any) => [t.rail, t.count]), [["momo_file", 2], ["cash", 1]]);

    const file = await call(s, "GET", `/payroll/runs/${id}/payouts/file?kind=momo`, { token });
    assert.equal(file.status, 200);
    assert.match(file.headers.get("content-disposition") ?? "", /filename="momo-payments-march-2026-salaries\.csv"/);
    assert.equal(file.text.split("\n")[1], `Sarah Nakato,MTN 0772 410 201,${prepared.payouts[0].amount_minor},UGX,March 2026 salaries`);
    const none = await call(s, "GET", `/payroll/runs/${id}/payouts/file?kind=bank`, { token });
    assert.equal(none.body.detail, "Nobody in this run is paid that way.");

    const momo = prepared.payouts.filter((p: any) => p.rail === "momo_file");
    const before = s.state.locations.find((l) => l.id === "loc-kla-bank")!.balance_minor;
    const confirmed = (await call(s, "POST", `/payroll/runs/${id}/payouts/confirm`, { token, key: "r4", body: { payout_ids: momo.map((p: any) => p.id), money_location_id: "loc-kla-bank", note: null } })).body;
    assert.deepEqual(confirmed.payouts.map((p: any) => p.status), ["paid", "ready", "paid"]);
    const sum = momo.reduce((t: number, p: any) => t + p.amount_minor, 0);
    assert.equal(s.state.locations.find((l) => l.id === "loc-kla-bank")!.balance_minor, before - sum);
    let run = (await call(s, "GET", "/payroll/overview", { token })).body.pay_runs.find((r: any) => r.id === id);
    assert.equal(run.status, "partial");
    assert.equal(run.paid_people_count, 2);

    const failed = await call(s, "POST", `/payroll/payouts/${prepared.payouts[1].id}/fail`, { token, key: "r5", body: { reason: "no" } });
    assert.equal(failed.body.detail, "Say what went wrong.");

    const whole = await call(s, "POST", `/payroll/runs/${id}/pay`, { token, key: "r6", body: { money_location_id: "loc-kla-cash", note: null } });
    assert.equal(whole.body.status, "completed");
    run = (await call(s, "GET", "/payroll/overview", { token })).body.pay_runs.find((r: any) => r.id === id);
    assert.equal(run.paid_people_count, 3);

    const csv = await call(s, "GET", `/payroll/runs/${id}/payslip-export`, { token });
    assert.equal(csv.text.split("\n")[0], "name,currency,gross_minor,allowances_minor,paye_minor,pension_minor,net_minor,employer_minor");
    assert.equal(csv.text.trim().split("\n").length, 4);
  }, { seed: { now: FIXED } }));

test("a person with a bank method but no account lands on the manual rail", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const made = await call(s, "POST", "/payroll/runs", {
      token, key: "c1",
      body: { label: "March 2026 salaries", employee_ids: ["emp-nbo-002"], ...MARCH },
    });
    await call(s, "POST", `/payroll/runs/${made.body.id}/approve`, { token, key: "c2", body: { note: null } });
    const prepared = (await call(s, "POST", `/payroll/runs/${made.body.id}/payouts/prepare`, { token, key: "c3", body: {} })).body;
    assert.equal(prepared.payouts[0].rail, "manual");
    assert.equal(prepared.currency, "KES");
  }, { seed: { now: FIXED } }));

test("adding somebody puts them on the staff sheet and the payroll; the settings take basis points and refuse the rest", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const body = { full_name: "Ann Kyomuhendo", role_title: "Shop assistant", phone: "0772 123 456", default_amount_minor: 15_000, currency: "UGX", payment_cadence: "weekly", expected_day_of_month: null, payment_method: "mobile_money", pay_basis: "daily" };
    const short = await call(s, "POST", "/payroll/employees", { token, key: "a0", body: { ...body, full_name: "A" } });
    assert.equal(short.body.detail, "Give their name.");
    const made = await call(s, "POST", "/payroll/employees", { token, key: "a1", body });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.pay_basis, made.body.payment_cadence, made.body.expected_day_of_month, made.body.due_state], ["daily", "weekly", null, "planned"]);
    const dir = (await call(s, "GET", "/hr/directory", { token })).body;
    assert.ok(dir.employees.some((e: any) => e.employee_name === "Ann Kyomuhendo"));

    const settings = { tax_regime: "flat", lst_mode: "flat", paye_rate_bps: 1250, pension_employee_rate_bps: 500, pension_employer_rate_bps: 1000, local_service_tax_minor: 0, unpaid_leave_daily_divisor: 26, require_owner_approval: false };
    const saved = await call(s, "PATCH", "/payroll/settings", { token, key: "a2", body: settings });
    assert.equal(saved.body.paye_rate_bps, 1250);
    const over = await call(s, "PATCH", "/payroll/settings", { token, key: "a3", body: { ...settings, paye_rate_bps: 10_001 } });
    assert.equal(over.status, 422);
    // without the owner's approval a new run is ready to pay at once
    const run = await call(s, "POST", "/payroll/runs", { token, key: "a5", body: { label: "March", employee_ids: [made.body.id], ...MARCH } });
    assert.equal(run.body.status, "approved");
  }, { seed: { now: FIXED } }));

test("Uganda's rules are supported for the shop's UGX pay and work out each payslip; the café's country has none", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const rules = (await call(s, "GET", "/payroll/country-rules", { token })).body;
    assert.deepEqual([rules.supported, rules.country_name, rules.currency, rules.summary.length > 0], [true, "Uganda", "UGX", true]);
    const settings = { tax_regime: "country", lst_mode: "flat", paye_rate_bps: 0, pension_employee_rate_bps: 0, pension_employer_rate_bps: 0, local_service_tax_minor: 0, unpaid_leave_daily_divisor: 26, require_owner_approval: false };
    assert.equal((await call(s, "PATCH", "/payroll/settings", { token, key: "c1", body: settings })).status, 200);
    const run = await call(s, "POST", "/payroll/runs", { token, key: "c2", body: { label: "March 2026 salaries", employee_ids: ["emp-kla-001"], ...MARCH } });
    const line = s.state.payroll.runs.find((r) => r.id === run.body.id)!.lines[0]!;
    // 960,000 gross: 10,000 + 15,000 + 30% of 550,000 PAYE; NSSF 5% and 10%
    assert.deepEqual(line.statutory_items.map((x) => [x.scope, x.label, x.amount_minor]), [["employee", "PAYE", 190_000], ["employee", "NSSF", 48_000], ["employer", "NSSF", 96_000]]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.equal((await call(s, "GET", "/payroll/country-rules", { token })).body.supported, false);
    const refused = await call(s, "PATCH", "/payroll/settings", { token, key: "c3", body: settings });
    assert.equal(refused.body.detail, "There are no country rules for this business's currency yet.");
  }, { seed: { now: FIXED } }));

test("advances and loans: recorded for somebody on the payroll, paused, resumed and closed", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const seeded = (await call(s, "GET", "/payroll/overview", { token })).body.recoveries;
    assert.deepEqual(seeded.map((r: any) => [r.employee_name, r.label, r.balance_amount_minor, r.status]), [["Moses Okello", "Staff loan", 50_000, "active"]]);
    const body = { employee_id: "emp-kla-003", recovery_type: "advance", label: "Salary advance", principal_amount_minor: 100_000, installment_amount_minor: 30_000, next_deduction_on: "2026-03-10T09:00:00Z", note: null };
    const zero = await call(s, "POST", "/payroll/recoveries", { token, key: "v0", body: { ...body, installment_amount_minor: 0 } });
    assert.equal(zero.body.detail, "installment_amount_minor must be above 0.");
    const made = await call(s, "POST", "/payroll/recoveries", { token, key: "v1", body });
    assert.equal(made.status, 201);
    for (const status of ["paused", "active", "completed"]) {
      assert.equal((await call(s, "PATCH", `/payroll/recoveries/${made.body.id}`, { token, key: `v-${status}`, body: { status } })).body.status, status);
    }
    assert.equal((await call(s, "PATCH", `/payroll/recoveries/${made.body.id}`, { token, key: "v9", body: { status: "active" } })).status, 409);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/payroll/overview", { token })).body.recoveries, []);
  }, { seed: { now: FIXED } }));

test("payout files write amounts in major units with the currency's decimals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const made = await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "March 2026 wages", employee_ids: ["emp-nbo-001"], ...MARCH } });
    assert.equal(made.status, 201);
    await call(s, "POST", `/payroll/runs/${made.body.id}/approve`, { token, key: "r2", body: { note: null } });
    const prepared = (await call(s, "POST", `/payroll/runs/${made.body.id}/payouts/prepare`, { token, key: "r3", body: {} })).body;
    const payout = prepared.payouts.find((p: any) => p.rail === "momo_file");
    assert.equal(payout.currency, "KES");
    const file = await call(s, "GET", `/payroll/runs/${made.body.id}/payouts/file?kind=momo`, { token });
    const [, row] = file.text.split("\n");
    const amount = row!.split(",")[2]!;
    // KES has two decimals: 4,500,000 minor units is 45000.00
    assert.match(amount, /^\d+\.\d{2}$/);
    assert.equal(Math.round(Number(amount) * 100), payout.amount_minor);
  }, { seed: { now: FIXED } }));
