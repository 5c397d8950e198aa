import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-03-18T09:00:00Z");
const at = () => NOW;

test("each business sees its own people's files, and nobody else's", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const shop = (await call(s, "GET", "/hr/employees/emp-kla-002/file", { token })).body;
      assert.equal(shop.employee.employee_name, "Moses Okello");
      assert.equal(shop.employee.manager_employee_name, "Sarah Nakato");
      assert.equal(shop.employee.department_name, "Shop floor");
      assert.equal(shop.employee.next_of_kin_name, "Mary Akello");
      // a name changed on the staff sheet is the name on the file
      await call(s, "PATCH", "/hr/employees/emp-kla-001", { token, body: { full_name: "Sarah Nakato Mirembe" } });
      const boss = (await call(s, "GET", "/hr/employees/emp-kla-001/file", { token })).body.employee;
      assert.deepEqual([boss.employee_name, boss.national_id, boss.gender], ["Sarah Nakato Mirembe", "CF85012345ABCD", "Female"]);
      assert.deepEqual(shop.assets.map((a: any) => a.asset_label), ["Guard uniform", "Motorola radio"]);
      const licence = shop.credentials[0];
      assert.deepEqual([licence.type_label, licence.days_left, licence.state], ["Security guard licence", 5, "expiring"]);
      assert.equal((await call(s, "GET", "/hr/employees/emp-nbo-001/file", { token })).status, 404);
      const events = (await call(s, "GET", "/hr/employees/emp-kla-002/timeline", { token })).body.events;
      assert.deepEqual(
        events.map((e: any) => [e.kind, e.title, e.future]),
        [
          ["credential", "Security guard licence runs out", true],
          ["case", "Verbal warning: Late for the night shift", false],
          ["asset", "Guard uniform issued", false],
          ["asset", "Motorola radio issued", false],
          ["joined", "Joined", false],
        ],
      );

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/hr/employees/emp-nbo-002/file", { token })).body;
      assert.equal(cafe.employee.currency, "KES");
      assert.deepEqual([cafe.credentials[0].days_left, cafe.credentials[0].state], [-1, "expired"]);
      assert.equal((await call(s, "GET", "/hr/employees/emp-kla-002/file", { token })).status, 404);
    },
    { seed: { now: at } },
  ));

test("a letter is filled from the record, asks for what it cannot know, and is refused while blanks remain", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const preview = (p: object) => call(s, "POST", "/hr/employees/emp-kla-002/letters/preview", { token, body: p });
      const first = (await preview({ template_ref: "builtin:warning", values: {} })).body;
      assert.deepEqual(first.missing, [{ name: "warning_reason", label: "Warning reason" }, { name: "incident_date", label: "Incident date" }]);
      assert.match(first.body, /^Dear Moses,/);
      assert.match(first.body, /\{\{warning_reason\}\}/);
      const second = (await preview({ template_ref: "builtin:warning", values: { warning_reason: "sleeping on duty", incident_date: "12 March" } })).body;
      assert.deepEqual(second.missing, []);
      assert.match(second.body, /about sleeping on duty on 12 March/);

      const send = (body: string) =>
        call(s, "POST", "/hr/employees/emp-kla-002/letters", { token, body: { title: "Written warning", body, kind: "warning", requires_signature: true, template_ref: "builtin:warning", change_id: null, contract_id: null } });
      const refused = await send(first.body);
      assert.equal(refused.status, 422);
      assert.equal(refused.body.detail[0].msg, "Fill in every blank before the letter goes.");
      const issued = await send(second.body);
      assert.equal(issued.status, 201);
      assert.equal(issued.body.issued_by_name, "Amina Nakato");
      const listed = (await call(s, "GET", "/hr/letters?employee_id=emp-kla-002", { token })).body.letters;
      assert.deepEqual(listed.map((l: any) => [l.title, l.status]), [["Written warning", "issued"]]);

      const pdf = await call(s, "GET", `/hr/letters/${issued.body.id}/pdf`, { token });
      assert.equal(pdf.headers.get("content-type"), "application/pdf");
      assert.match(pdf.text, /about sleeping on duty/);
      const voided = await call(s, "POST", `/hr/letters/${issued.body.id}/void`, { token, body: { reason: "Issued to the wrong person" } });
      assert.deepEqual([voided.body.status, voided.body.void_reason], ["void", "Issued to the wrong person"]);
    },
    { seed: { now: at } },
  ));

test("an exit cannot complete while kit is out; returned kit lets it through and they have left", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const E = "/hr/employees/emp-kla-002";
      const bad = await call(s, "POST", `${E}/separation`, { token, body: { kind: "resignation", last_day: "31 March" } });
      assert.equal(bad.status, 422);
      const started = await call(s, "POST", `${E}/separation`, {
        token,
        body: { kind: "resignation", reason: "Moving to Gulu", notice_given_on: "2026-03-01T00:00:00Z", last_day: "2026-03-31T00:00:00Z", eligible_for_rehire: true },
      });
      assert.equal(started.status, 201);
      const exit = started.body;
      assert.deepEqual(exit.kit_out.map((k: any) => k.name), ["Guard uniform", "Motorola radio"]);
      assert.equal(exit.separation.kind_label, "Resignation");
      // 31 of 31 days of 450,000, less the 50,000 advance still owed
      assert.deepEqual(exit.final_pay.lines.map((l: any) => [l.key, l.kind, l.amount_minor]), [["days_worked", "earning", 450_000], ["loans", "deduction", 50_000]]);
      assert.equal((await call(s, "GET", `${E}/file`, { token })).body.employee.employment_status, "offboarding");

      const early = await call(s, "POST", `${E}/offboarding/complete`, { token, body: {} });
      assert.deepEqual([early.status, early.body.detail], [409, "They still hold kit. Everything must be returned first."]);
      for (const id of ["ast-kla-001", "ast-kla-002"]) {
        assert.equal((await call(s, "POST", `/hr/asset-assignments/${id}/return`, { token, body: { return_note: "good" } })).status, 200);
      }
      assert.equal((await call(s, "POST", "/hr/asset-assignments/ast-kla-001/return", { token, body: { return_note: null } })).status, 409);
      assert.equal((await call(s, "POST", `${E}/offboarding/complete`, { token, body: {} })).status, 200);
      const file = (await call(s, "GET", `${E}/file`, { token })).body.employee;
      assert.deepEqual([file.is_active, file.employment_status], [false, "terminated"]);
      const sheet = (await call(s, "GET", "/hr/directory", { token })).body.employees.find((e: any) => e.employee_id === "emp-kla-002");
      assert.deepEqual([sheet.is_active, sheet.employment_status], [false, "terminated"]);
      const after = (await call(s, "GET", `${E}/separation`, { token })).body;
      assert.equal(after.separation.status, "completed");
      const pay = await call(s, "PUT", `/hr/separations/${after.separation.id}/final-pay`, { token, body: { lines: [], already_paid_this_month: false } });
      assert.deepEqual([pay.status, pay.body.detail], [409, "This exit is no longer open."]);
    },
    { seed: { now: at } },
  ));

test("final pay is saved as edited, the run is made once, and a cancelled exit puts them back to work", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const E = "/hr/employees/emp-nbo-001";
      const started = (await call(s, "POST", `${E}/separation`, { token, body: { kind: "redundancy", reason: null, notice_given_on: null, last_day: "2026-03-15T00:00:00Z", eligible_for_rehire: null } })).body;
      // 6,500,000 a month: 15 of 31 days, a month's notice, 15 days for each of 2 full years
      assert.deepEqual(started.final_pay.lines.map((l: any) => l.amount_minor), [3_145_161, 6_500_000, 6_500_000]);
      assert.equal(started.final_pay.country_code, "KE");
      const id = started.separation.id;
      const lines = started.final_pay.lines.map((l: any) => ({ ...l, amount_minor: l.key === "notice_pay" ? 4_000_000 : l.amount_minor }));
      const saved = (await call(s, "PUT", `/hr/separations/${id}/final-pay`, { token, body: { lines, already_paid_this_month: true } })).body;
      assert.equal(saved.final_pay.lines[1].amount_minor, 4_000_000);
      assert.deepEqual([saved.final_pay_saved, saved.final_pay.already_paid_this_month], [true, true]);
      assert.equal((await call(s, "POST", `/hr/separations/${id}/final-pay/run`, { token, body: {} })).status, 201);
      assert.equal((await call(s, "POST", `/hr/separations/${id}/final-pay/run`, { token, body: {} })).status, 409);
      const interview = await call(s, "PUT", `/hr/separations/${id}/exit-interview`, { token, body: { reasons: ["Redundancy"], would_recommend: 4, liked: "The team", improve: "" } });
      assert.deepEqual(interview.body, { reasons: ["Redundancy"], would_recommend: 4, liked: "The team", improve: null });
      assert.equal((await call(s, "PUT", `/hr/separations/${id}/exit-interview`, { token, body: { reasons: ["Boredom"] } })).status, 422);

      assert.equal((await call(s, "POST", `${E}/offboarding/cancel`, { token })).status, 200);
      const back = (await call(s, "GET", `${E}/separation`, { token })).body;
      assert.deepEqual([back.separation.status, back.final_pay], ["cancelled", null]);
      assert.equal((await call(s, "GET", `${E}/file`, { token })).body.employee.employment_status, "active");
    },
    { seed: { now: at } },
  ));

test("licences and conduct records: an incident needs nobody, a warning needs a person", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const added = await call(s, "POST", "/hr/credentials", {
        token,
        body: { employee_id: "emp-kla-002", credential_type: "firearm_licence", number: "FL-1", issuer: "Uganda Police Force", title: null, issued_on: null, expires_on: "2026-03-26T00:00:00Z" },
      });
      assert.deepEqual([added.status, added.body.days_left, added.body.type_label], [201, 8, "Firearm licence"]);
      const renewed = await call(s, "PATCH", `/hr/credentials/${added.body.id}`, { token, body: { expires_on: "2027-03-26T00:00:00Z", issued_on: "2026-03-18T00:00:00Z", number: "FL-2" } });
      assert.deepEqual([renewed.body.state, renewed.body.number], ["valid", "FL-2"]);
      assert.equal((await call(s, "DELETE", `/hr/credentials/${added.body.id}`, { token })).status, 204);

      const record = (body: object) => call(s, "POST", "/hr/cases", { token, body: { title: "Gate left open", site_id: null, occurred_on: "2026-03-17T12:00:00Z", details: null, ...body } });
      assert.equal((await record({ kind: "incident", employee_id: null })).status, 201);
      const warning = await record({ kind: "written_warning", employee_id: null });
      assert.deepEqual([warning.status, warning.body.detail[0].msg], [422, "Say who it is about."]);
      const made = await record({ kind: "written_warning", employee_id: "emp-kla-002" });
      const closed = await call(s, "PATCH", `/hr/cases/${made.body.id}`, { token, body: { outcome: "Signed.", status: "closed" } });
      assert.deepEqual([closed.body.status, closed.body.outcome], ["closed", "Signed."]);
      // anyone on the staff sheet can be given one, file or not
      const stores = await call(s, "POST", "/hr/credentials", { token, body: { employee_id: "emp-kla-004", credential_type: "fire_safety", number: null, issuer: null, title: null, issued_on: null, expires_on: null } });
      assert.deepEqual([stores.status, stores.body.employee_name], [201, "Peter Ssali"]);

      // the joining steps Today lists are the file's checklist
      const tick = (status: string) => call(s, "PATCH", "/hr/checklist-items/ck-kla-001", { token, body: { status } });
      assert.deepEqual((await tick("completed")).body, { id: "ck-kla-001", title: "Issue a uniform", status: "completed", checklist_type: "onboarding", employee_id: "emp-kla-006", due_date: "2026-03-20" });
      assert.equal((await call(s, "GET", "/hr/overview", { token })).body.checklist_open.some((c: any) => c.id === "ck-kla-001"), false);
      assert.equal((await tick("pending")).body.status, "open");
      const steps = (await call(s, "GET", "/hr/employees/emp-kla-006/file", { token })).body.checklist;
      assert.deepEqual(steps.map((c: any) => [c.id, c.status]), [["ck-kla-001", "open"]]);
    },
    { seed: { now: at } },
  ));

test("leave recorded on the file counts its days and comes off the year's balance; a review needs a rating or strengths", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const leave = (body: object) =>
        call(s, "POST", "/hr/leave-requests", { token, body: { employee_id: "emp-kla-002", leave_type: "annual", start_on: "2026-03-20T00:00:00Z", days_requested: null, reason: null, ...body } });
      // Friday to Tuesday, the Sunday not counted
      const made = await leave({ end_on: "2026-03-24T00:00:00Z" });
      assert.deepEqual([made.status, made.body.days_requested, made.body.status], [201, 4, "pending"]);
      assert.equal((await leave({ end_on: "2026-03-19T00:00:00Z" })).body.detail[0].msg, "The leave ends before it starts.");
      // annual leave waits for the owner's answer before it counts
      assert.equal((await call(s, "POST", `/hr/leave-requests/${made.body.id}/approved`, { token, body: { response_note: null } })).status, 200);
      const balances = (await call(s, "GET", "/hr/employees/emp-kla-002/file", { token })).body.leave.balances;
      assert.deepEqual(balances.map((b: any) => [b.leave_type, b.available_days, b.annual_days]), [["annual", 17, 21], ["sick", 30, 30]]);

      const review = (body: object) => call(s, "POST", "/hr/performance-reviews", { token, body: { employee_id: "emp-kla-002", status: "completed", overall_rating: null, strengths: "", improvement_areas: null, period_end: "2026-03-18T09:00:00Z", ...body } });
      assert.equal((await review({})).status, 422);
      assert.equal((await review({ overall_rating: 4 })).status, 201);
      assert.deepEqual((await call(s, "GET", "/hr/employees/emp-kla-002/file", { token })).body.reviews.map((r: any) => r.overall_rating), [4]);
    },
    { seed: { now: at } },
  ));

test("a fixed-term contract is renewed from its end; the old one is kept as renewed", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const E = "/hr/employees/emp-nbo-001";
      const first = (await call(s, "GET", `${E}/contracts`, { token })).body;
      const old = first.contracts[0];
      assert.deepEqual([old.contract_label, old.days_left, old.status], ["Fixed term", 20, "active"]);
      const noEnd = await call(s, "POST", `${E}/contracts`, { token, body: { contract_type: "fixed_term", start_on: "2026-04-07", end_on: null, notice_days: 30, hours_per_week: 45, note: null, renew_from: old.id } });
      assert.equal(noEnd.body.detail[0].msg, "A fixed-term contract needs its end date.");
      const renewed = await call(s, "POST", `${E}/contracts`, {
        token,
        body: { contract_type: "fixed_term", start_on: "2026-04-07", end_on: "2027-04-07T00:00:00Z", notice_days: 30, hours_per_week: 45, note: null, renew_from: old.id },
      });
      assert.equal(renewed.status, 201);
      const after = (await call(s, "GET", `${E}/contracts`, { token })).body.contracts;
      assert.deepEqual(after.map((c: any) => [c.status, c.end_on]), [["active", "2027-04-07T00:00:00Z"], ["renewed", "2026-04-07T00:00:00Z"]]);
      assert.equal((await call(s, "POST", `/hr/contracts/${renewed.body.id}/end`, { token, body: { status: "ended" } })).body.status, "ended");
    },
    { seed: { now: at } },
  ));
