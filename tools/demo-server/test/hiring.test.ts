import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");
const cv = (bytes: number, name = "cv.pdf") => ({ name, data_url: `data:application/pdf;base64,${Buffer.alloc(bytes, 65).toString("base64")}` });

test("hiring lists each business's roles with their pipeline counts, and its candidates", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/hiring", { token })).body;
    assert.deepEqual(shop.roles.map((r: any) => [r.title, r.applicants, r.days_open, r.url !== null]), [["Shop assistant", 5, 12, true], ["Boda delivery rider", 1, 5, false]]);
    assert.deepEqual(shop.roles[0].stage_counts, { applied: 2, screening: 1, interview: 1, offer: 1, hired: 0, rejected: 0 });
    assert.deepEqual(shop.past_roles.map((r: any) => r.title), ["Cashier"]);
    assert.deepEqual([shop.candidate_count, shop.pool_count, shop.careers.enabled], [7, 1, true]);
    const list = (await call(s, "GET", "/hr/hiring/candidates?role_id=job-kla-001&stage=applied", { token })).body;
    assert.deepEqual(list.items.map((c: any) => [c.full_name, c.knockout]), [["Esther Nansubuga", []], ["Isaac Mukasa", ["Can you work Saturdays?"]]]);
    assert.deepEqual((await call(s, "GET", "/hr/hiring/candidates?pool=true", { token })).body.items.map((c: any) => c.full_name), ["Rose Nakimuli"]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/hiring", { token })).body;
    assert.deepEqual(cafe.roles.map((r: any) => [r.title, r.currency]), [["Barista", "KES"]]);
    assert.equal((await call(s, "GET", "/hr/hiring/candidates/cand-kla-001", { token })).status, 404);
  }, { seed: { now: FIXED } }));

test("a CV of exactly 5,000,000 bytes is taken and one byte more is refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const body = (file: unknown) => ({ full_name: "Agnes Birungi", phone: "+256 700 111 222", email: null, job_opening_id: "job-kla-001", source: "walk_in", referred_by_employee_id: null, expected_pay_minor: null, note: null, cv: file });
    const big = await call(s, "POST", "/hr/hiring/candidates", { token, key: "c1", body: body(cv(5_000_001)) });
    assert.deepEqual([big.status, big.body.detail], [422, "That file is larger than 5 MB"]);
    const fits = await call(s, "POST", "/hr/hiring/candidates", { token, key: "c2", body: body(cv(5_000_000)) });
    assert.equal(fits.status, 201);
    const file = await call(s, "GET", `/hr/candidates/${fits.body.id}/cv`, { token });
    assert.equal(file.text.length, 5_000_000);
    const short = await call(s, "POST", "/hr/hiring/candidates", { token, key: "c3", body: { ...body(null), full_name: "A" } });
    assert.deepEqual([short.status, short.body.detail], [422, "Give their name — at least 2 characters."]);
  }, { seed: { now: FIXED } }));

test("moves go along the pipeline; hired only through hiring, which adds a person with the joining steps", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const moved = await call(s, "POST", "/hr/hiring/candidates/cand-kla-001/move", { token, key: "m1", body: { stage: "screening" } });
    assert.equal(moved.body.stage, "screening");
    const toHired = await call(s, "POST", "/hr/hiring/candidates/cand-kla-001/move", { token, key: "m2", body: { stage: "hired" } });
    assert.equal(toHired.status, 409);
    const noReason = await call(s, "POST", "/hr/hiring/candidates/cand-kla-002/move", { token, key: "m3", body: { stage: "rejected", reason: "no" } });
    assert.deepEqual([noReason.status, noReason.body.detail], [422, "Give a reason — at least 3 characters."]);
    const many = await call(s, "POST", "/hr/hiring/bulk", {
      token, key: "b1", body: { ids: ["cand-kla-001", "cand-kla-002", "cand-kla-003", "cand-kla-007", "nobody"], action: "move", stage: "interview" },
    });
    assert.deepEqual(many.body, { done: 4, failed: [{ id: "nobody", reason: "Candidate not found." }] });
    const tagged = await call(s, "POST", "/hr/hiring/bulk", { token, key: "b2", body: { ids: ["cand-kla-001"], action: "tag", tag: " Night " } });
    assert.equal(tagged.body.done, 1);
    assert.deepEqual((await call(s, "GET", "/hr/hiring/candidates?tag=night", { token })).body.items.map((c: any) => c.id), ["cand-kla-001"]);
    const note = "x".repeat(160);
    assert.equal((await call(s, "POST", "/hr/candidates/cand-kla-001/events", { token, key: "n1", body: { event_type: "note", title: note, detail: `${note}yyyy` } })).status, 201);

    const hired = await call(s, "POST", "/hr/candidates/cand-kla-005/hire", {
      token, key: "h1", body: { default_amount_minor: 430_000, currency: "UGX", hire_date: "2026-03-16T08:00:00", payment_cadence: "monthly", apply_template: true },
    });
    assert.equal(hired.status, 201);
    const dir = (await call(s, "GET", "/hr/directory", { token })).body;
    const person = dir.employees.find((e: any) => e.employee_id === hired.body.employee_id);
    assert.deepEqual([person.employee_name, person.role_title, person.department_name, person.default_amount_minor, person.hire_date], ["Patience Nabirye", "Shop assistant", "Shop floor", 430_000, "2026-03-16T00:00:00Z"]);
    const detail = (await call(s, "GET", "/hr/hiring/candidates/cand-kla-005", { token })).body.candidate;
    assert.deepEqual([detail.stage, detail.employee_id], ["hired", hired.body.employee_id]);
    const ws = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.deepEqual(ws.checklist_items.filter((c: any) => c.employee_id === hired.body.employee_id).map((c: any) => c.title), ["Sign the contract", "Copy of their ID", "How they are paid", "Show them round"]);
    const again = await call(s, "POST", "/hr/candidates/cand-kla-005/hire", { token, key: "h2", body: { default_amount_minor: 1, hire_date: "2026-03-16T08:00:00" } });
    assert.deepEqual([again.status, again.body.detail], [409, "Patience Nabirye is already on your staff."]);
  }, { seed: { now: FIXED } }));

test("the HR workspace counts the business's people and what waits, and approving leave clears it", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ws = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(ws.summary.active_employee_count, 7);
    assert.deepEqual([ws.summary.pending_leave_request_count, ws.summary.pending_attendance_correction_count, ws.summary.pending_shift_swap_count], [1, 1, 1]);
    assert.equal(ws.employees.find((e: any) => e.id === "emp-kla-008").employment_status, "offboarded");
    assert.equal((await call(s, "POST", "/hr/leave-requests/lv-kla-001/approved", { token, key: "a1", body: { response_note: "Approved" } })).status, 200);
    assert.equal((await call(s, "GET", "/hr/workspace", { token })).body.summary.pending_leave_request_count, 0);
    const step = await call(s, "POST", "/hr/checklist-items", { token, key: "k1", body: { employee_id: "emp-kla-006", checklist_type: "onboarding", title: "Issue a name badge", due_at: null, note: null } });
    assert.deepEqual([step.status, step.body.status], [201, "pending"]);
    const noTitle = await call(s, "POST", "/hr/checklist-items", { token, key: "k2", body: { employee_id: "emp-kla-006", checklist_type: "onboarding", title: " " } });
    assert.deepEqual([noTitle.status, noTitle.body.detail], [422, "Give the task a title."]);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.deepEqual([cafe.summary.active_employee_count, cafe.summary.pending_leave_request_count], [5, 1]);
  }, { seed: { now: FIXED } }));

test("a role is written with at most ten questions, and its status and careers-page switch change", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const q = (i: number) => ({ text: `Question ${i}?`, kind: "yes_no", options: [], knockout: null, required: true });
    const eleven = await call(s, "POST", "/hr/roles", { token, key: "r1", body: { title: "Night guard", questions: Array.from({ length: 11 }, (_, i) => q(i)) } });
    assert.deepEqual([eleven.status, eleven.body.detail], [422, "At most 10 questions."]);
    const short = await call(s, "POST", "/hr/roles", { token, key: "r2", body: { title: "N" } });
    assert.deepEqual([short.status, short.body.detail], [422, "Give the role a title — at least 2 characters."]);
    const made = await call(s, "POST", "/hr/roles", {
      token, key: "r3", body: { title: "Night guard", status: "open", openings_count: 2, salary_min_minor: 300_000, salary_max_minor: 350_000, is_public: true, questions: Array.from({ length: 10 }, (_, i) => q(i)) },
    });
    assert.deepEqual([made.status, made.body.title, made.body.currency, made.body.questions.length, made.body.applicants], [201, "Night guard", "UGX", 10, 0]);
    const off = await call(s, "PATCH", `/hr/roles/${made.body.id}`, { token, key: "r4", body: { is_public: false, status: "on_hold" } });
    assert.deepEqual([off.body.is_public, off.body.status, off.body.url], [false, "on_hold", null]);
    const bad = await call(s, "PATCH", `/hr/roles/${made.body.id}`, { token, key: "r5", body: { salary_min_minor: 5, salary_max_minor: 4 } });
    assert.deepEqual([bad.status, bad.body.detail], [422, "The pay to is below the pay from."]);
  }, { seed: { now: FIXED } }));

test("joining and leaving: who is settling in and leaving, a checklist written, and given to somebody", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const first = (await call(s, "GET", "/hr/onboarding", { token })).body;
    assert.deepEqual(first.summary, { joining_count: 1, leaving_count: 1, using_defaults: true });
    assert.deepEqual([first.joining[0].employee_name, first.joining[0].done_count, first.joining[0].total_count], ["Brian Wasswa", 0, 1]);
    assert.deepEqual(first.leaving.map((p: any) => p.employee_name), ["Amina Auma"]);
    const none = await call(s, "POST", "/hr/checklist-templates", { token, key: "t0", body: { template_id: null, name: "Shop floor", applies_to: "onboarding", job_role_id: null, items: [{ title: " ", due_days_after_start: 1 }] } });
    assert.deepEqual([none.status, none.body.detail], [422, "Give it at least one step."]);
    const saved = await call(s, "POST", "/hr/checklist-templates", {
      token, key: "t1", body: { template_id: null, name: "Shop floor", applies_to: "onboarding", job_role_id: "rol-kla-assistant", items: [{ title: "Till training", due_days_after_start: 2 }, { title: "Uniform", due_days_after_start: null }] },
    });
    assert.equal(saved.status, 201);
    const given = await call(s, "POST", "/hr/employees/emp-kla-002/apply-checklist", { token, key: "g1", body: { applies_to: "onboarding" } });
    assert.deepEqual(given.body, { employee_id: "emp-kla-002", added: 2 });
    const leaving = await call(s, "POST", "/hr/employees/emp-kla-002/apply-checklist", { token, key: "g2", body: { applies_to: "offboarding" } });
    assert.deepEqual([leaving.status, leaving.body.detail], [422, "Write a leaving checklist first."]);
    const after = (await call(s, "GET", "/hr/onboarding", { token })).body;
    assert.deepEqual(after.summary, { joining_count: 2, leaving_count: 1, using_defaults: false });
    const moses = after.joining.find((p: any) => p.employee_id === "emp-kla-002");
    assert.deepEqual(moses.steps.map((x: any) => x.title), ["Till training", "Uniform"]);
  }, { seed: { now: FIXED } }));

test("a job ad's first draft is built from the title and notes; the ad keeps its branch and hiring manager", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const short = await call(s, "POST", "/hr/roles/draft", { token, body: { title: "A", notes: "" } });
    assert.deepEqual([short.status, short.body.detail], [422, "Give the role a title — at least 2 characters."]);
    const draft = (await call(s, "POST", "/hr/roles/draft", { token, body: { title: "Boda rider", notes: "Deliveries around Ntinda." } })).body;
    assert.match(draft.description, /Boda rider\. Deliveries around Ntinda\.$/);
    for (const k of ["responsibilities", "requirements", "benefits"]) assert.ok(draft[k].split("\n").length >= 2, k);
    assert.equal(draft.questions.length, 1);
    const role = (await call(s, "GET", "/hr/roles/job-kla-001", { token })).body;
    const branch = role.options.branches[0].id;
    const person = role.options.people[0].id;
    const saved = await call(s, "PATCH", "/hr/roles/job-kla-001", { token, body: { branch_id: branch, hiring_manager_employee_id: person } });
    assert.equal(saved.status, 200);
    const again = (await call(s, "GET", "/hr/roles/job-kla-001", { token })).body;
    assert.deepEqual([again.branch_id, again.hiring_manager_employee_id], [branch, person]);
    const bad = await call(s, "PATCH", "/hr/roles/job-kla-001", { token, body: { branch_id: "nope" } });
    assert.deepEqual([bad.status, bad.body.detail], [422, "That branch does not exist."]);
  }, { seed: { now: FIXED } }));
