import { describe, expect, it } from "vitest";
import { missingField } from "./console-forms-logic";
import {
  ackWord,
  acknowledgeWrite,
  checklistWrite,
  consoleEmployeeBody,
  newEmployeeForm,
  recordForms,
  returnWrite,
  uploadParts,
  uploadPath,
  uploadRefusal,
  type ConsoleDocument,
} from "./console-records-logic";
import type { HrEmployee } from "./hr-logic";

const person = (id: string, full_name: string, extra: Partial<HrEmployee> = {}): HrEmployee => ({
  id, full_name, employee_code: null, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: null, manager_employee_name: null,
  phone: null, email: null, hire_date: null, probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: null, payment_account_label: null, last_paid_at: null, ...extra,
});

describe("a document's acknowledgement", () => {
  const doc = (extra: Partial<ConsoleDocument>): ConsoleDocument => ({ id: "d1", employee_id: "e1", title: "Contract", file_name: "c.pdf", document_type: "contract", ...extra });
  it.each([
    ["no signature asked", doc({ requires_acknowledgement: false }), [], "Not required"],
    ["asked, record pending", doc({ requires_acknowledgement: true }), [{ document_id: "d1", status: "pending" }], "Waiting"],
    ["asked, record acknowledged", doc({ requires_acknowledgement: true }), [{ document_id: "d1", status: "acknowledged" }], "Acknowledged"],
    ["asked, no record, document says signed", doc({ requires_acknowledgement: true, acknowledgement_status: "acknowledged" }), [], "Acknowledged"],
    ["a record for another document", doc({ requires_acknowledgement: true }), [{ document_id: "d2", status: "acknowledged" }], "Waiting"],
  ] as const)("%s → %s", (_, d, acks, word) => {
    expect(ackWord(d, acks)).toBe(word);
  });
});

describe("writes on a row", () => {
  it.each([
    [checklistWrite("ck 1", true), "PATCH", "/hr/checklist-items/ck%201", { status: "completed" }, "Checklist item completed.", "Unable to update checklist item."],
    [checklistWrite("ck1", false), "PATCH", "/hr/checklist-items/ck1", { status: "pending" }, "Checklist item reopened.", "Unable to update checklist item."],
    [acknowledgeWrite("doc/1"), "POST", "/hr/documents/doc%2F1/acknowledge", {}, "Document acknowledged.", "Unable to acknowledge document."],
    [returnWrite("ast1"), "POST", "/hr/asset-assignments/ast1/return", {}, "Asset marked as returned.", "Unable to return asset."],
  ])("%j", (w, method, path, body, done, failed) => {
    expect(w).toEqual({ method, path, body, done, failed });
  });
});

describe("the record forms' bodies", () => {
  const forms = recordForms([
    { id: "p1", name: "Medical cover", is_active: true },
    { id: "p2", name: "Old pension", is_active: false },
  ]);
  const ctx = { currency: "UGX" };

  it("offers only active plans and needs a person and a plan", () => {
    const plan = forms.enroll.fields.find((f) => f.key === "plan")!;
    expect(plan.options).toEqual([["", "Select plan"], ["p1", "Medical cover"]]);
    const start = forms.enroll.start("2026-03-10");
    expect(missingField(forms.enroll, start)).toBe("Employee");
    expect(missingField(forms.enroll, { ...start, employee_id: "e1" })).toBe("Benefit plan");
  });

  it.each([
    [
      "enrolment, defaults",
      forms.enroll,
      { employee_id: "e1", plan: "p1" },
      { employee_id: "e1", benefit_plan_id: "p1", status: "active", started_on: "2026-03-10T00:00:00Z", ended_on: null, note: null },
    ],
    [
      "enrolment, ended",
      forms.enroll,
      { employee_id: "e1", plan: "p1", status: "ended", end: "2026-06-30", note: " Left the scheme " },
      { employee_id: "e1", benefit_plan_id: "p1", status: "ended", started_on: "2026-03-10T00:00:00Z", ended_on: "2026-06-30T00:00:00Z", note: "Left the scheme" },
    ],
    [
      "review, draft without a rating or reviewer",
      forms.review,
      { employee_id: "e2" },
      { employee_id: "e2", reviewer_employee_id: null, period_start: "2026-03-10T00:00:00Z", period_end: "2026-03-10T00:00:00Z", status: "draft", overall_rating: null, strengths: null, improvement_areas: null, note: null },
    ],
    [
      "review, completed and rated",
      forms.review,
      { employee_id: "e2", reviewer: "e1", start: "2026-01-01", end: "", status: "completed", rating: "4", strengths: "Reliable", improve: "Stock counts" },
      { employee_id: "e2", reviewer_employee_id: "e1", period_start: "2026-01-01T00:00:00Z", period_end: null, status: "completed", overall_rating: 4, strengths: "Reliable", improvement_areas: "Stock counts", note: null },
    ],
    [
      "asset, defaults",
      forms.asset,
      { employee_id: "e3", label: " Dell Latitude laptop " },
      { employee_id: "e3", asset_label: "Dell Latitude laptop", asset_type: "equipment", serial_number: null, issued_on: null, due_back_on: null, note: null },
    ],
    [
      "asset, dated",
      forms.asset,
      { employee_id: "e3", label: "Radio", type: "radio", serial: "RD-77", issued: "2026-03-01", due: "2026-09-01", note: "Charger included" },
      { employee_id: "e3", asset_label: "Radio", asset_type: "radio", serial_number: "RD-77", issued_on: "2026-03-01T00:00:00Z", due_back_on: "2026-09-01T00:00:00Z", note: "Charger included" },
    ],
  ] as const)("%s", (_, spec, typed, body) => {
    expect(spec.body({ ...spec.start("2026-03-10"), ...typed }, ctx)).toEqual(body);
  });
});

describe("uploading a document", () => {
  it("sends the text parts to the person's documents", () => {
    const v = { employee_id: "e 1", title: " Signed contract ", document_type: "", note: "Original in the safe" };
    expect(uploadPath(v)).toBe("/hr/employees/e%201/documents");
    expect(uploadParts(v)).toEqual({ title: "Signed contract", document_type: "contract", note: "Original in the safe" });
  });

  it.each([
    [null, "File is required."],
    [{ name: "c.pdf", size: 20 * 1024 * 1024 }, null],
    [{ name: "scan.tif", size: 20 * 1024 * 1024 + 1 }, "scan.tif: over the 20 MB limit"],
  ])("%j → %j", (file, out) => {
    expect(uploadRefusal(file)).toBe(out);
  });
});

describe("the add/edit employee form", () => {
  const people = [
    person("e1", "Sarah Nakato", { phone: "+256 772 410 201", email: "Sarah@Shop.ug" }),
    person("e2", "Moses Okello", { phone: "+256701000111" }),
  ];
  const start = newEmployeeForm("2026-03-10");
  const named = { ...start, fullName: "Ruth Namubiru", basePay: "450000" };

  it.each([
    ["no name", { ...start, basePay: "1000" }, "Please enter the person's name."],
    ["a new person without a pay", { ...start, fullName: "Ruth" }, "Please set a monthly pay to add them to payroll."],
    ["a pay that is not an amount", { ...named, basePay: "450,00" }, "Enter the monthly pay as a plain amount."],
    ["an allowance that is not an amount", { ...named, basePay: "1000", allowances: "Transport: 2,00" }, "Type the amount in figures, like 1,500,000 or 1500.50."],
    ["a phone with other spacing", { ...named, phone: "+256772 410201" }, "Phone number already belongs to Sarah Nakato."],
    ["a phone spaced where the other is not", { ...named, phone: "+256 701 000 111" }, "Phone number already belongs to Moses Okello."],
    ["an e-mail in other case", { ...named, email: " SARAH@shop.ug " }, "Email address already belongs to Sarah Nakato."],
  ])("refuses %s before any call", (_, f, error) => {
    expect(consoleEmployeeBody(f, null, people, "UGX")).toEqual({ error });
  });

  it("sends a new person's pay in minor units with the base currency", () => {
    const out = consoleEmployeeBody({ ...named, basePay: "1,500.50", phone: "+256 700 222 333", allowances: "Transport: 200" }, null, people, "KES");
    expect(out).toMatchObject({
      body: {
        full_name: "Ruth Namubiru",
        phone: "+256 700 222 333",
        default_amount_minor: 150050,
        currency: "KES",
        hire_date: "2026-03-10T00:00:00Z",
        payment_cadence: "monthly",
        department_id: null,
        compensation_items: [{ label: "Transport", item_type: "allowance", amount_minor: 20000, is_active: true }],
      },
    });
  });

  it("lets a person keep their own phone, and an edit leaves out empty details the record never carried", () => {
    const sarah = people[0]!;
    const f = { ...start, fullName: "Sarah Nakato", phone: "+256 772 410 201", email: "" };
    const out = consoleEmployeeBody(f, sarah, people, "UGX");
    if (!("body" in out)) throw new Error(out.error);
    expect(out.body).toMatchObject({ full_name: "Sarah Nakato", phone: "+256 772 410 201", email: null, manager_employee_id: null });
    expect(out.body).not.toHaveProperty("national_id");
    expect(out.body).not.toHaveProperty("compensation_items");
    expect(out.body).not.toHaveProperty("default_amount_minor");
    expect(out.body).not.toHaveProperty("currency");
  });
});
