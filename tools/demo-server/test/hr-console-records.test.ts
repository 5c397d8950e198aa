import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");

test("a document uploaded from the console shows in the workspace, is acknowledged once, and stays in its business", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/hr/workspace", { token })).body;
    const upload = (fields: Record<string, string>) => {
      const form = new FormData();
      for (const [k, v] of Object.entries(fields)) form.append(k, v);
      form.append("file", new Blob(["%PDF-1.4 handbook"], { type: "application/pdf" }), "handbook.pdf");
      return fetch(`${s.url}/hr/employees/emp-kla-002/documents`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
    };
    // the console types the kind in and sends a note
    const typed = await upload({ title: "Staff handbook", document_type: "handbook", note: "Read before the first shift", requires_acknowledgement: "true" });
    assert.equal(typed.status, 201);
    const doc = (await typed.json()) as any;
    const noKind = await upload({ title: "Staff handbook", document_type: " " });
    assert.deepEqual([noKind.status, ((await noKind.json()) as any).detail[0].msg], [422, "Say what kind of document it is."]);

    const after = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(after.summary.document_count, before.summary.document_count + 1);
    assert.equal(after.summary.document_count, after.documents.length);
    const listed = after.documents.find((d: any) => d.id === doc.id);
    assert.deepEqual([listed.employee_name, listed.document_type, listed.note], ["Moses Okello", "handbook", "Read before the first shift"]);
    assert.deepEqual(after.document_acknowledgements.find((a: any) => a.document_id === doc.id), { document_id: doc.id, employee_id: "emp-kla-002", status: "pending" });

    const acked = await call(s, "POST", `/hr/documents/${doc.id}/acknowledge`, { token, body: {} });
    assert.deepEqual([acked.status, acked.body.status], [200, "acknowledged"]);
    const twice = await call(s, "POST", `/hr/documents/${doc.id}/acknowledge`, { token, body: {} });
    assert.deepEqual([twice.status, twice.body.detail], [409, "This document is already acknowledged."]);
    const ws = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(ws.document_acknowledgements.find((a: any) => a.document_id === doc.id).status, "acknowledged");

    const plain = await upload({ title: "Payslip copy", document_type: "payslip" });
    const plainDoc = (await plain.json()) as any;
    const notNeeded = await call(s, "POST", `/hr/documents/${plainDoc.id}/acknowledge`, { token, body: {} });
    assert.deepEqual([notNeeded.status, notNeeded.body.detail], [409, "This document does not need acknowledging."]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.equal((await call(s, "POST", `/hr/documents/${doc.id}/acknowledge`, { token, body: {} })).status, 404);
    const cafe = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.ok(cafe.documents.every((d: any) => d.id !== doc.id));
  }, { seed: { now: FIXED } }));

test("an asset issued from the console with its own kind and day is listed out, then returned", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const issued = await call(s, "POST", "/hr/asset-assignments", {
      token,
      body: { employee_id: "emp-kla-002", asset_label: "Dell Latitude laptop", asset_type: "equipment", serial_number: "DL-0042", issued_on: "2026-03-02T00:00:00Z", due_back_on: null, note: "With charger" },
    });
    assert.deepEqual([issued.status, issued.body.asset_type, issued.body.issued_on, issued.body.issue_note], [201, "equipment", "2026-03-02T00:00:00Z", "With charger"]);
    const noKind = await call(s, "POST", "/hr/asset-assignments", { token, body: { employee_id: "emp-kla-002", asset_label: "Radio", asset_type: "" } });
    assert.deepEqual([noKind.status, noKind.body.detail[0].msg], [422, "Say what kind of asset it is."]);
    const out = (await call(s, "GET", "/hr/workspace", { token })).body.asset_assignments.find((a: any) => a.id === issued.body.id);
    assert.deepEqual([out.employee_name, out.serial_number, out.status, out.issued_on], ["Moses Okello", "DL-0042", "issued", "2026-03-02T00:00:00Z"]);
    assert.equal((await call(s, "POST", `/hr/asset-assignments/${issued.body.id}/return`, { token, body: {} })).status, 200);
    const back = (await call(s, "GET", "/hr/workspace", { token })).body.asset_assignments.find((a: any) => a.id === issued.body.id);
    assert.equal(back.status, "returned");
    assert.equal((await call(s, "POST", `/hr/asset-assignments/${issued.body.id}/return`, { token, body: {} })).status, 409);
  }, { seed: { now: FIXED } }));

test("plans, enrolments and reviews from the console keep their status and show in the workspace's counts", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(before.benefit_plans.length > 0, true);
    assert.equal(before.summary.active_benefit_enrollment_count, before.benefit_enrollments.filter((e: any) => e.status === "active").length);

    const plan = await call(s, "POST", "/hr/benefit-plans", {
      token,
      body: { name: "Airtime bundle", benefit_type: "airtime", provider_name: null, currency: "UGX", employer_contribution_minor: 20000, employee_contribution_minor: 0, coverage_notes: null, is_active: true },
    });
    assert.equal(plan.status, 201);
    const paused = await call(s, "POST", "/hr/benefit-enrollments", {
      token,
      body: { employee_id: "emp-kla-002", benefit_plan_id: plan.body.id, status: "paused", started_on: "2026-03-10T00:00:00Z", ended_on: null, note: "Back in April" },
    });
    assert.deepEqual([paused.status, paused.body.status, paused.body.note], [201, "paused", "Back in April"]);
    const active = await call(s, "POST", "/hr/benefit-enrollments", { token, body: { employee_id: "emp-kla-003", benefit_plan_id: plan.body.id, status: "active", started_on: "2026-03-10T00:00:00Z" } });
    assert.equal(active.status, 201);
    const badStatus = await call(s, "POST", "/hr/benefit-enrollments", { token, body: { employee_id: "emp-kla-001", benefit_plan_id: plan.body.id, status: "frozen" } });
    assert.equal(badStatus.status, 422);
    const ws = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(ws.summary.active_benefit_enrollment_count, before.summary.active_benefit_enrollment_count + 1);
    assert.deepEqual(ws.benefit_enrollments.filter((e: any) => e.benefit_plan_id === plan.body.id).map((e: any) => [e.employee_name, e.benefit_plan_name, e.status]), [
      ["Moses Okello", "Airtime bundle", "paused"],
      [ws.employees.find((e: any) => e.id === "emp-kla-003").full_name, "Airtime bundle", "active"],
    ]);

    const draft = await call(s, "POST", "/hr/performance-reviews", {
      token,
      body: { employee_id: "emp-kla-002", reviewer_employee_id: "emp-kla-001", period_start: "2026-01-01T00:00:00Z", period_end: "2026-03-10T00:00:00Z", status: "draft", overall_rating: null, strengths: null, improvement_areas: null, note: null },
    });
    assert.deepEqual([draft.status, draft.body.status, draft.body.reviewer_employee_id], [201, "draft", "emp-kla-001"]);
    const emptyDone = await call(s, "POST", "/hr/performance-reviews", { token, body: { employee_id: "emp-kla-002", status: "completed", overall_rating: null, strengths: null } });
    assert.deepEqual([emptyDone.status, emptyDone.body.detail[0].msg], [422, "Give a rating or say what they do well."]);
    const done = await call(s, "POST", "/hr/performance-reviews", { token, body: { employee_id: "emp-kla-002", status: "completed", overall_rating: 4 } });
    assert.equal(done.status, 201);
    const after = (await call(s, "GET", "/hr/workspace", { token })).body;
    assert.equal(after.summary.completed_review_count, before.summary.completed_review_count + 1);
  }, { seed: { now: FIXED } }));
