import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-03-18T09:00:00Z");
const at = () => NOW;
const E = "/hr/employees/emp-kla-002";

test("dated changes: one in force at once, one scheduled and cancelled, a backdated pay rise owes back pay once", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const first = (await call(s, "GET", "/hr/employees/emp-kla-001/changes", { token })).body;
      assert.deepEqual(first.change_types.map((t: any) => t.value), ["promotion", "pay_change", "transfer", "confirmation"]);
      assert.deepEqual(first.changes.map((c: any) => [c.change_label, c.status, c.fields.map((f: any) => [f.label, f.before, f.after])]), [
        ["Promotion", "applied", [["Role", { id: "rol-kla-assistant", name: "Shop assistant" }, { id: "rol-kla-supervisor", name: "Supervisor" }], ["Pay", 700_000, 900_000]]],
      ]);
      assert.equal(first.current.default_amount_minor, 900_000);

      const send = (body: object) => call(s, "POST", `${E}/changes`, { token, body });
      const nothing = await send({ change_type: "promotion", effective_on: "2026-03-18T00:00:00Z", changes: {}, reason: "Annual review" });
      assert.deepEqual([nothing.status, nothing.body.detail], [422, "Say what changes — a new title, role, department, manager, branch or pay."]);

      // dated into last month's run, which paid the old rate
      const rise = await send({ change_type: "pay_change", effective_on: "2026-01-17T00:00:00Z", changes: { default_amount_minor: 500_000 }, reason: null });
      assert.equal(rise.status, 201);
      assert.equal(rise.body.status, "applied");
      assert.deepEqual(rise.body.back_pay, { amount_minor: 50_000, currency: "UGX", runs: 1 });
      assert.equal((await call(s, "GET", `${E}/file`, { token })).body.employee.default_amount_minor, 500_000);
      const added = await call(s, "POST", `/payroll/back-pay/${rise.body.id}`, { token, body: {} });
      assert.deepEqual([added.status, added.body.amount_minor], [200, 50_000]);
      const waiting = (await call(s, "GET", "/payroll/adjustments", { token })).body.filter((a: any) => a.employee_id === "emp-kla-002");
      assert.deepEqual(waiting.map((a: any) => [a.kind, a.label, a.amount_minor]), [["addition", "Back pay: Pay change", 50_000]]);
      const again = await call(s, "POST", `/payroll/back-pay/${rise.body.id}`, { token, body: {} });
      assert.deepEqual([again.status, again.body.detail], [409, "That back pay is already on their next pay run."]);

      const events = (await call(s, "GET", `${E}/timeline`, { token })).body.events;
      assert.deepEqual(events.filter((e: any) => e.kind === "change").map((e: any) => [e.title, e.at]), [["Pay change", "2026-01-17T00:00:00Z"]]);

      const later = await send({ change_type: "transfer", effective_on: "2026-04-01", changes: { department_id: "dep-kla-stores", branch_id: "brn-kla-ntinda" }, reason: "New branch" });
      assert.deepEqual([later.body.status, later.body.back_pay.amount_minor], ["scheduled", 0]);
      assert.equal((await call(s, "GET", `${E}/file`, { token })).body.employee.department_name, "Shop floor");
      const cancelled = await call(s, "POST", `/hr/employment-changes/${later.body.id}/cancel`, { token, body: {} });
      assert.equal(cancelled.body.status, "cancelled");
      const twice = await call(s, "POST", `/hr/employment-changes/${later.body.id}/cancel`, { token, body: {} });
      assert.equal(twice.status, 409);

      const retired = await send({ change_type: "transfer", effective_on: "2026-03-18", changes: { department_id: "dep-kla-delivery" }, reason: null });
      assert.deepEqual([retired.status, retired.body.detail], [422, "That department does not exist."]);
      const confirm = await send({ change_type: "confirmation", effective_on: "2026-03-18T00:00:00Z", changes: { confirmation_status: "confirmed" }, reason: null });
      assert.equal(confirm.body.fields[0].after, "confirmed");

      assert.equal((await call(s, "GET", "/hr/employees/emp-kla-001/file", { token })).body.employee.pay_grade_id, "grd-kla-002");
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/hr/employees/emp-nbo-002/changes", { token })).body;
      assert.deepEqual(cafe.changes.map((c: any) => c.change_label), ["Pay change"]);
      assert.equal((await call(s, "GET", "/hr/employees/emp-nbo-002/file", { token })).body.employee.pay_grade_id, "grd-nbo-001");
      assert.equal((await call(s, "GET", `${E}/changes`, { token })).status, 404);
    },
    { seed: { now: at } },
  ));

test("edit details: the file's own fields are saved with the sheet's, and a refusal changes nothing", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const body = {
        full_name: "Moses Okello", expected_day_of_month: 25, payment_method: "bank", payment_account_label: "Stanbic 9030",
        compensation_items: [{ label: "Night allowance", item_type: "allowance", amount_minor: 30_000 }, { label: "Uniform", item_type: "deduction", amount_minor: 0 }],
        national_id: "CM95011122XYZ", date_of_birth: "1996-04-02T00:00:00Z", gender: "Male", home_address: " Kireka ", bank_name: "Stanbic", next_of_kin_phone: "",
        probation_end_at: null, pay_basis: "daily", pay_grade_id: "grd-kla-002",
      };
      const saved = await call(s, "PATCH", E, { token, body });
      assert.equal(saved.status, 200);
      const e = (await call(s, "GET", `${E}/file`, { token })).body.employee;
      assert.deepEqual(
        [e.expected_day_of_month, e.payment_method, e.national_id, e.date_of_birth, e.home_address, e.bank_name, e.next_of_kin_phone, e.pay_basis, e.pay_grade_id],
        [25, "bank", "CM95011122XYZ", "1996-04-02T00:00:00Z", "Kireka", "Stanbic", null, "daily", "grd-kla-002"],
      );
      assert.deepEqual(e.compensation_items.map((i: any) => [i.label, i.amount_minor, i.is_active]), [["Night allowance", 30_000, true], ["Uniform", 0, true]]);

      const bad = await call(s, "PATCH", E, { token, body: { full_name: "Moses O", gender: "M", expected_day_of_month: 32 } });
      assert.deepEqual([bad.status, bad.body.detail], [422, "Pay day should be a day of the month, 1 to 31."]);
      const kept = (await call(s, "GET", `${E}/file`, { token })).body.employee;
      assert.deepEqual([kept.employee_name, kept.gender], ["Moses Okello", "Male"]);
      const grade = await call(s, "PATCH", E, { token, body: { pay_basis: "salary", pay_grade_id: "grd-nbo-001" } });
      assert.deepEqual([grade.status, grade.body.detail], [422, "That pay grade does not exist."]);
      // the payroll's grade list counts them in their new grade
      const counts = async () => (await call(s, "GET", "/payroll/grades", { token })).body.grades.map((g: any) => [g.id, g.people_count]);
      assert.deepEqual(await counts(), [["grd-kla-001", 1], ["grd-kla-002", 2]]);
      await call(s, "PATCH", E, { token, body: { pay_basis: "salary", pay_grade_id: "" } });
      assert.equal((await call(s, "GET", `${E}/file`, { token })).body.employee.pay_grade_id, null);
      assert.deepEqual(await counts(), [["grd-kla-001", 1], ["grd-kla-002", 1]]);
    },
    { seed: { now: at } },
  ));

test("extra fields: added once for everybody, values checked against their kind", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const file = async () => (await call(s, "GET", `${E}/file`, { token })).body;
      assert.deepEqual((await file()).custom_fields.map((f: any) => [f.key, f.field_type, f.options]), [["uniform_size", "choice", ["S", "M", "L", "XL"]]]);
      const add = (body: object) => call(s, "POST", "/hr/custom-fields", { token, body });
      assert.equal((await add({ label: " ", field_type: "text", options: null })).body.detail[0].msg, "Give the field a name.");
      assert.equal((await add({ label: "Shift", field_type: "choice", options: [] })).body.detail[0].msg, "Give the choices, separated by commas.");
      assert.equal((await add({ label: "uniform size", field_type: "text", options: null })).status, 409);
      const made = await add({ label: "Started driving", field_type: "date", options: null });
      assert.deepEqual([made.status, made.body.key], [201, "started_driving"]);
      await add({ label: "Has a bike", field_type: "yes_no", options: null });

      const put = (values: object) => call(s, "PUT", `${E}/custom-values`, { token, body: { values } });
      assert.deepEqual((await put({ uniform_size: "XXL" })).body.detail, "Uniform size: choose one of S, M, L, XL.");
      assert.deepEqual((await put({ started_driving: "last year" })).body.detail, "Started driving should be a date.");
      assert.deepEqual((await put({ uniform_size: "L", started_driving: "2019-05-01", has_a_bike: "yes" })).body.values, { uniform_size: "L", started_driving: "2019-05-01", has_a_bike: "yes" });
      await put({ has_a_bike: "" });
      assert.deepEqual((await file()).custom_values, { uniform_size: "L", started_driving: "2019-05-01" });
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/hr/employees/emp-nbo-001/file", { token })).body;
      assert.deepEqual(cafe.custom_values, { food_handler_card: "yes", blood_group: "O+" });
      assert.equal(cafe.custom_fields.length, 2);
    },
    { seed: { now: at } },
  ));

test("a document uploaded to a file is listed and downloads as sent; bad uploads are refused", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const upload = (fields: Record<string, string>, file?: [string, string]) => {
        const form = new FormData();
        for (const [k, v] of Object.entries(fields)) form.append(k, v);
        if (file) form.append("file", new Blob([file[1]], { type: "application/pdf" }), file[0]);
        return fetch(`${s.url}${E}/documents`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
      };
      const noFile = await upload({ title: "Contract", document_type: "contract", requires_acknowledgement: "false" });
      assert.deepEqual([noFile.status, ((await noFile.json()) as any).detail], [422, 'Attach the file in the form field "file".']);
      const noTitle = await upload({ title: "C", document_type: "contract", requires_acknowledgement: "false" }, ["c.pdf", "x"]);
      assert.equal(((await noTitle.json()) as any).detail[0].msg, "Give the document a title.");
      const filed = await upload({ title: "Employment contract 2026", document_type: "contract", requires_acknowledgement: "true" }, ["contract.pdf", "%PDF-1.4 signed"]);
      assert.equal(filed.status, 201);
      const doc = (await filed.json()) as any;
      const listed = (await call(s, "GET", `${E}/file`, { token })).body.documents;
      assert.deepEqual(listed.map((d: any) => [d.title, d.file_name, d.document_type, d.requires_acknowledgement, d.acknowledgement_status]), [
        ["Employment contract 2026", "contract.pdf", "contract", true, "pending"],
      ]);
      const got = await call(s, "GET", `/hr/documents/${doc.id}/download`, { token });
      assert.equal(got.text, "%PDF-1.4 signed");
      assert.match(got.headers.get("content-disposition") ?? "", /contract\.pdf/);
      const filedEvents = (await call(s, "GET", `${E}/timeline`, { token })).body.events;
      assert.deepEqual(filedEvents.filter((e: any) => e.kind === "document").map((e: any) => e.title), ["Employment contract 2026"]);
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      assert.equal((await call(s, "GET", `/hr/documents/${doc.id}/download`, { token })).status, 404);
      const cafe = (await call(s, "GET", "/hr/employees/emp-nbo-001/file", { token })).body.documents;
      assert.deepEqual(cafe.map((d: any) => d.title), ["Food handler certificate"]);
    },
    { seed: { now: at } },
  ));
