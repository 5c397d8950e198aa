import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");
const MARCH = { period_start: "2026-03-01T00:00:00Z", period_end: "2026-03-31T23:59:59Z" };
const RUN = { ...MARCH, scheduled_for: "2026-03-10T12:00:00", notes: null };

const slipOf = (line: any) => line.compensation_snapshot.map((c: any) => `${c.item_type}:${c.label}:${c.amount_minor}`);

test("a requested advance approved leaves the account, is taken from the next run and comes off its balance once paid", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const asked = (await call(s, "GET", "/payroll/advances", { token })).body;
    const ruth = asked.find((a: any) => a.id === "adv-kla-001");
    assert.equal(ruth.status, "requested");
    assert.equal(ruth.employee_name, "Ruth Namubiru");

    const noNote = await call(s, "POST", "/payroll/advances/adv-kla-001/decide", { token, key: "a0", body: { approve: false, note: "no" } });
    assert.equal(noNote.body.detail, "Give them a reason.");
    const badMonths = await call(s, "POST", "/payroll/advances/adv-kla-001/decide", { token, key: "a1", body: { approve: true, amount_minor: 100_000, months: 5, money_location_id: "loc-kla-bank", note: null } });
    assert.equal(badMonths.body.detail, "months must be 1, 2, 3, 4, 6, 9 or 12.");

    const bank = () => s.state.locations.find((l) => l.id === "loc-kla-bank")!.balance_minor;
    const before = bank();
    const paid = await call(s, "POST", "/payroll/advances/adv-kla-001/decide", { token, key: "a2", body: { approve: true, amount_minor: 100_000, months: 3, money_location_id: "loc-kla-bank", note: null } });
    assert.equal(paid.status, 200);
    assert.equal(paid.body.status, "approved");
    assert.equal(bank(), before - 100_000);
    const again = await call(s, "POST", "/payroll/advances/adv-kla-001/decide", { token, key: "a3", body: { approve: false, note: "too late" } });
    assert.equal(again.status, 409);

    const recovery = (await call(s, "GET", "/payroll/overview", { token })).body.recoveries.find((r: any) => r.id === paid.body.recovery_id);
    // 100,000 over 3 months: 33,334 a run, rounded up
    assert.deepEqual([recovery.label, recovery.installment_amount_minor, recovery.balance_amount_minor], ["Salary advance", 33_334, 100_000]);

    const run = (await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "March 2026 salaries", employee_ids: ["emp-kla-003"], ...RUN } })).body;
    const line = run.lines[0];
    assert.deepEqual(slipOf(line), ["deduction:Salary advance:33334"]);
    // 500,000 gross, 15% taken, then the instalment
    assert.equal(line.net_amount_minor, 500_000 - 75_000 - 33_334);
    assert.equal(line.recovery_takes, undefined, "what the line pays back stays on the server");

    await call(s, "POST", `/payroll/runs/${run.id}/approve`, { token, key: "r2", body: { note: null } });
    await call(s, "POST", `/payroll/runs/${run.id}/pay`, { token, key: "r3", body: { money_location_id: "loc-kla-bank", note: null } });
    const after = (await call(s, "GET", "/payroll/overview", { token })).body.recoveries.find((r: any) => r.id === paid.body.recovery_id);
    assert.equal(after.balance_amount_minor, 100_000 - 33_334);
  }, { seed: { now: FIXED } }));

test("the month's extras and one-offs reach the next run's payslip; a one-off is used once and can be taken off before", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const bad = await call(s, "POST", "/payroll/inputs", { token, key: "i0", body: { employee_id: "emp-kla-001", ...MARCH, overtime_amount_minor: -5 } });
    assert.equal(bad.body.detail, "overtime_amount_minor must be a whole amount, 0 or more.");
    const saved = await call(s, "POST", "/payroll/inputs", {
      token, key: "i1",
      body: { employee_id: "emp-kla-001", ...MARCH, overtime_amount_minor: 30_000, bonus_amount_minor: 0, deduction_amount_minor: 12_000, unpaid_leave_days: 3, note: "Lost radio" },
    });
    assert.equal(saved.status, 201);

    const waiting = (await call(s, "GET", "/payroll/adjustments?v=1", { token })).body;
    assert.deepEqual(waiting.map((a: any) => [a.employee_name, a.label, a.kind]), [["Peter Ssali", "Arrears for last month", "addition"]]);
    const short = await call(s, "POST", "/payroll/adjustments", { token, key: "j0", body: { employee_id: "emp-kla-001", kind: "addition", label: "A", amount_minor: 1 } });
    assert.equal(short.body.detail, "Say what it is.");
    const one = (await call(s, "POST", "/payroll/adjustments", { token, key: "j1", body: { employee_id: "emp-kla-001", kind: "deduction", label: "Shortage", amount_minor: 5_000 } })).body;
    const other = (await call(s, "POST", "/payroll/adjustments", { token, key: "j2", body: { employee_id: "emp-kla-001", kind: "addition", label: "Refund", amount_minor: 7_000 } })).body;
    assert.equal((await call(s, "POST", `/payroll/adjustments/${other.id}/cancel`, { token, key: "j3", body: {} })).body.status, "cancelled");

    const run = (await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "March", employee_ids: ["emp-kla-001"], ...RUN } })).body;
    // 900,000 less three days of thirty; the file's transport allowance
    assert.deepEqual(slipOf(run.lines[0]), ["allowance:Transport:60000", "allowance:Overtime:30000", "deduction:Lost radio:12000", "deduction:Shortage:5000"]);
    assert.equal(run.lines[0].gross_amount_minor, 810_000 + 60_000 + 30_000);
    const left = (await call(s, "GET", "/payroll/adjustments?v=2", { token })).body;
    assert.ok(!left.some((a: any) => a.id === one.id), "a one-off is used by one run");
    assert.equal((await call(s, "POST", `/payroll/adjustments/${one.id}/cancel`, { token, key: "j4", body: {} })).status, 409);
  }, { seed: { now: FIXED } }));

test("a run's payslip links, statutory files, comparison with the last run and costing", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const rules = (await call(s, "GET", "/payroll/country-rules", { token })).body;
    assert.deepEqual(rules.returns.map((r: any) => r.key), ["paye", "nssf"]);
    await call(s, "POST", "/payroll/inputs", { token, key: "i1", body: { employee_id: "emp-kla-002", ...MARCH, overtime_amount_minor: 45_000, unpaid_leave_days: 0 } });
    const run = (await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "March", employee_ids: ["emp-kla-001", "emp-kla-002"], ...RUN } })).body;

    const links = (await call(s, "POST", `/payroll/runs/${run.id}/payslip-links`, { token, key: "l1", body: {} })).body.links;
    assert.equal(links[0].phone, "256772410201");
    assert.match(links[0].whatsapp_url, /^https:\/\/wa\.me\/256772410201\?text=/);

    const paye = await call(s, "GET", `/payroll/runs/${run.id}/statutory/paye`, { token });
    assert.equal(paye.text.split("\n")[0], "period,name,tin,gross_minor,paye_minor");
    assert.equal(paye.text.trim().split("\n").length, 3);
    assert.equal((await call(s, "GET", `/payroll/runs/${run.id}/statutory/p10`, { token })).status, 404);

    const v = (await call(s, "GET", `/payroll/runs/${run.id}/variance`, { token })).body;
    assert.ok(v.sentences.some((t: string) => /people fewer than February 2026 salaries\./.test(t)), v.sentences.join(" | "));
    assert.ok(v.previous_cost_minor > v.cost_minor);
    const moses = v.movers.find((m: any) => m.employee_name === "Moses Okello");
    // 45,000 overtime less 15%, and his loan's 25,000 instalment: 13,250 more on 382,500
    assert.deepEqual([moses.now_minor - moses.before_minor, moses.change_pct, moses.why], [13_250, 3.5, "overtime, staff loan"]);

    const c = (await call(s, "GET", `/payroll/runs/${run.id}/costing`, { token })).body;
    assert.equal(c.cost_minor, v.cost_minor);
    assert.deepEqual(c.departments.map((d: any) => [d.name, d.people]), [["Shop floor", 2]]);
    assert.equal(c.departments[0].cost_minor, c.departments[0].gross_minor + c.departments[0].employer_minor);
  }, { seed: { now: FIXED } }));

test("pay grades count their people and show who is paid outside the band; bad grades are refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const g = (await call(s, "GET", "/payroll/grades", { token })).body;
    assert.deepEqual(g.grades.map((x: any) => [x.name, x.people_count]), [["G1 Assistant", 2], ["G2 Supervisor", 1]]);
    assert.deepEqual(g.outside, [{ employee_id: "emp-kla-001", employee_name: "Sarah Nakato", grade_name: "G2 Supervisor", pay_minor: 900_000, side: "above", limit_minor: 850_000 }]);
    const upside = await call(s, "POST", "/payroll/grades", { token, key: "g0", body: { name: "G3", currency: "UGX", min_minor: 900_000, max_minor: 800_000 } });
    assert.equal(upside.body.detail, "The highest pay must be at least the lowest.");
    const made = await call(s, "POST", "/payroll/grades", { token, key: "g1", body: { name: "G3", currency: "UGX", min_minor: 800_000, max_minor: 1_000_000 } });
    assert.equal(made.status, 201);
    assert.equal((await call(s, "POST", "/payroll/grades", { token, key: "g2", body: { name: "g3", currency: "UGX", min_minor: 1, max_minor: 2 } })).status, 409);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/payroll/grades", { token })).body.grades.map((x: any) => x.currency), ["KES"]);
  }, { seed: { now: FIXED } }));

test("payout wallets: secrets kept as set and never answered, a check before switching on, a live one paying its network's numbers; owners only", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const first = (await call(s, "GET", "/payroll/payout-providers", { token })).body;
    assert.deepEqual(first.networks, ["mtn_momo", "airtel_money"]);
    const on = await call(s, "PUT", "/payroll/payout-providers/mtn_momo", { token, body: { environment: "sandbox", values: {}, money_location_id: null, enabled: true } });
    assert.equal(on.body.detail, "Check the connection before switching it on.");
    const saved = await call(s, "PUT", "/payroll/payout-providers/mtn_momo", {
      token, body: { environment: "sandbox", values: { api_user: "vek-user", api_key: "k-123", subscription_key: "s-456" }, money_location_id: "loc-kla-momo" },
    });
    assert.ok(!saved.text.includes("k-123") && !saved.text.includes("s-456"), "the keys never come back");
    assert.deepEqual(saved.body.fields.map((f: any) => [f.key, f.is_set, f.value]), [["api_user", true, "vek-user"], ["api_key", true, null], ["subscription_key", true, null]]);
    assert.ok(!JSON.stringify(s.state.payroll.extras).includes("k-123"), "nor are they kept in the demo's state");
    const checked = (await call(s, "POST", "/payroll/payout-providers/mtn_momo/check", { token, body: {} })).body;
    assert.equal(checked.connected, true);
    // an untouched secret sent as nothing keeps what was saved
    const enabled = (await call(s, "PUT", "/payroll/payout-providers/mtn_momo", { token, body: { environment: "sandbox", values: { api_key: "" }, money_location_id: "loc-kla-momo", enabled: true } })).body;
    assert.deepEqual([enabled.enabled, enabled.connected, enabled.fields[1].is_set], [true, true, true]);
    const run = (await call(s, "POST", "/payroll/runs", { token, key: "r1", body: { label: "March", employee_ids: ["emp-kla-001"], ...RUN } })).body;
    await call(s, "POST", `/payroll/runs/${run.id}/approve`, { token, key: "r2", body: { note: null } });
    const prepared = (await call(s, "POST", `/payroll/runs/${run.id}/payouts/prepare`, { token, key: "r3", body: {} })).body;
    assert.deepEqual(prepared.live_providers, ["mtn_momo"]);
    // Sarah's MTN number goes from the wallet; the money leaves it once it arrived
    assert.deepEqual(prepared.payouts.map((p: any) => [p.employee_name, p.rail, p.status]), [["Sarah Nakato", "mtn_momo", "ready"]]);
    const sent = (await call(s, "POST", `/payroll/runs/${run.id}/payouts/send`, { token, key: "r4", body: {} })).body;
    assert.equal(sent.payouts[0].status, "sent");
    const wallet = () => s.state.locations.find((l) => l.id === "loc-kla-momo")!.balance_minor;
    const before = wallet();
    const arrived = (await call(s, "POST", `/payroll/runs/${run.id}/payouts/refresh`, { token, key: "r5", body: {} })).body;
    assert.equal(arrived.payouts[0].status, "paid");
    assert.equal(wallet(), before - arrived.payouts[0].amount_minor);
    assert.equal((await call(s, "POST", `/payroll/runs/${run.id}/payouts/send`, { token, key: "r6", body: {} })).status, 409);

    s.state.users[0]!.memberships[SHOP_ID] = "accountant";
    const refused = await call(s, "GET", "/payroll/payout-providers", { token });
    assert.equal(refused.status, 403);
    assert.match(refused.body.detail, /permission/);
  }, { seed: { now: FIXED } }));

test("in the café, MTN MoMo is not offered and the statutory files are Kenya's", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/payroll/payout-providers", { token })).body.networks, ["airtel_money"]);
    const put = await call(s, "PUT", "/payroll/payout-providers/mtn_momo", { token, body: { environment: "sandbox", values: {}, money_location_id: null } });
    assert.equal(put.status, 409);
    assert.deepEqual((await call(s, "GET", "/payroll/country-rules", { token })).body.returns[0], { key: "paye", title: "PAYE return (KRA P10)" });
    assert.equal((await call(s, "GET", "/payroll/advances", { token })).body[0].employee_name, "Mwangi Njoroge");
  }, { seed: { now: FIXED } }));
