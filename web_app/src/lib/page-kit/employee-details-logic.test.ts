import { describe, expect, it } from "vitest";
import { customFieldBody, customValuesBody, customValueText, departmentChoices, detailsBody, detailsFormOf, readPayItems } from "@web/lib/page-kit/employee-details-logic";
import type { CustomField, EmployeeFile } from "@web/lib/page-kit/employee-file-types";

const file = (patch: object = {}, extra: Partial<EmployeeFile> = {}): EmployeeFile => ({
  employee: {
    employee_id: "emp-kla-002", employee_name: "Moses Okello", employee_code: "KD002", role_title: "Shop assistant", department_id: "dep-floor",
    manager_employee_id: "emp-kla-001", hire_date: "2024-06-15T00:00:00Z", confirmation_status: "probation", probation_end_at: "2026-05-27T00:00:00Z",
    is_active: true, currency: "UGX", default_amount_minor: 450_000, payment_cadence: "monthly", expected_day_of_month: 28, payment_method: "cash",
    compensation_items: [
      { label: "Night allowance", item_type: "allowance", amount_minor: 30_000, is_active: true },
      { label: "Old bonus", item_type: "allowance", amount_minor: 5_000, is_active: false },
      { label: "Uniform", item_type: "deduction", amount_minor: 10_000, is_active: true },
    ],
    national_id: "CM95011122XYZ", date_of_birth: "1996-04-02T00:00:00Z", next_of_kin_name: "Mary Akello", phone: "+256 701 552 310",
    ...patch,
  },
  departments: [{ id: "dep-floor", name: "Shop floor", is_active: true }, { id: "dep-old", name: "Deliveries", is_active: false }],
  ...extra,
});

describe("allowance and deduction lines", () => {
  it.each([
    ["Transport: 60000", [["Transport", 60_000]]],
    // split at the first colon only: the rest is the amount's text
    ["Lunch: at work: 5000", [["Lunch", 0]]],
    ["Lunch at work: 5000\nNight: 2000", [["Lunch at work", 5_000], ["Night", 2_000]]],
    // no colon: dropped
    ["Transport 60000", []],
    // a one-letter label or no amount: dropped
    ["T: 500\nAirtime:   ", []],
    // grouping commas read; text that is not an amount is kept with 0 and the form is held back
    ["Transport: 60,000", [["Transport", 60_000]]],
    ["Transport: about 5k", [["Transport", 0]]],
    ["\n  \nHousing :  120000.4 \n", [["Housing", 120_000]]],
  ])("%j", (text, want) => {
    expect(readPayItems(text, "allowance", "UGX").map((i) => [i.label, i.amount_minor])).toEqual(want);
  });

  it("reads amounts in the currency's minor units and marks each line's type", () => {
    expect(readPayItems("Airtime: 12.5", "deduction", "KES")).toEqual([{ label: "Airtime", item_type: "deduction", amount_minor: 1_250, is_active: true }]);
  });
});

describe("the edit-details body", () => {
  it("starts from the file: active pay items as lines, dates as days", () => {
    const f = detailsFormOf(file());
    expect([f.allowances, f.deductions, f.basePay, f.hireDate, f.personal.date_of_birth, f.payDay]).toEqual([
      "Night allowance: 30000", "Uniform: 10000", "450000", "2024-06-15", "1996-04-02", "28",
    ]);
  });

  it("sends every key the form holds, empties as null and personal texts trimmed", () => {
    const f = detailsFormOf(file());
    f.personal.home_address = "  Kireka  ";
    f.allowances = "Night allowance: 30000\nTransport 5000";
    expect(detailsBody(f, "UGX")).toEqual({
      full_name: "Moses Okello", employee_code: "KD002", role_title: "Shop assistant", manager_employee_id: "emp-kla-001", phone: "+256 701 552 310", email: null,
      payment_method: "cash", payment_account_label: null, notes: null, confirmation_status: "probation", probation_end_at: "2026-05-27T00:00:00Z",
      hire_date: "2024-06-15T00:00:00Z", payment_cadence: "monthly", expected_day_of_month: 28,
      compensation_items: [
        { label: "Night allowance", item_type: "allowance", amount_minor: 30_000, is_active: true },
        { label: "Uniform", item_type: "deduction", amount_minor: 10_000, is_active: true },
      ],
      department_id: "dep-floor", default_amount_minor: 450_000,
      national_id: "CM95011122XYZ", nssf_number: "", tin: "", date_of_birth: "1996-04-02T00:00:00Z", gender: "", home_address: "Kireka",
      emergency_contact_name: "", emergency_contact_relationship: "", emergency_contact_phone: "", next_of_kin_name: "Mary Akello", next_of_kin_phone: "",
      mobile_money_number: "", bank_name: "", bank_account_number: "",
    });
  });

  it.each([
    ["a typed department goes by name", { typingDepartment: true, departmentName: " Night shift " }, { department_name: "Night shift" }],
    ["no department chosen is null", { departmentId: "" }, { department_id: null }],
    ["an empty standing is probation, an empty cadence monthly", { standing: "", cadence: "" }, { confirmation_status: "probation", payment_cadence: "monthly" }],
    ["the pay day only goes for monthly pay", { cadence: "weekly", payDay: "28" }, { payment_cadence: "weekly", expected_day_of_month: null }],
    ["empty dates: null, and a birth date left out", { hireDate: "", probationEnds: "" }, { hire_date: null, probation_end_at: null }],
  ])("%s", (_, patch, want) => {
    const f = { ...detailsFormOf(file()), ...patch };
    expect(detailsBody(f, "UGX")).toMatchObject(want);
  });

  it("leaves out pay nobody typed and a birth date nobody gave", () => {
    const f = detailsFormOf(file({ default_amount_minor: null, date_of_birth: null }));
    const body = detailsBody(f, "UGX");
    expect("default_amount_minor" in body).toBe(false);
    expect("date_of_birth" in body).toBe(false);
  });

  it("offers the active departments and the current one even when retired", () => {
    expect(departmentChoices(file()).map((d) => d.name)).toEqual(["Shop floor"]);
    expect(departmentChoices(file({ department_id: "dep-old" })).map((d) => d.name)).toEqual(["Shop floor", "Deliveries"]);
  });
});

describe("extra fields", () => {
  const f = (field_type: CustomField["field_type"]): CustomField => ({ key: "k", label: "K", field_type });
  it.each([
    [f("text"), "M", "M"],
    [f("text"), "  ", "—"],
    [f("date"), "2019-05-01", "1 May 2019"],
    [f("yes_no"), "yes", "Yes"],
    [f("yes_no"), "no", "No"],
    [f("number"), undefined, "—"],
  ])("%j %j reads %s", (field, value, want) => expect(customValueText(field, value)).toBe(want));

  it("sends every field's value trimmed, and a new field's choices only for a list", () => {
    expect(customValuesBody([{ key: "uniform_size", label: "Uniform size", field_type: "choice" }, { key: "bike", label: "Bike", field_type: "yes_no" }], { uniform_size: " L " })).toEqual({
      values: { uniform_size: "L", bike: "" },
    });
    expect(customFieldBody(" Shift ", "choice", "Day, Night, , ")).toEqual({ label: "Shift", field_type: "choice", options: ["Day", "Night"] });
    expect(customFieldBody("Shift", "choice", " , ")).toEqual({ label: "Shift", field_type: "choice", options: null });
    expect(customFieldBody("Blood group", "text", "A, B")).toEqual({ label: "Blood group", field_type: "text", options: null });
  });
});
