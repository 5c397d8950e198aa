import { describe, expect, it } from "vitest";
import { newEmployeeForm } from "./console-records-logic";
import { employeeCurrency, homeEmployeeBody } from "./hr-employee-logic";
import type { HrEmployee } from "./hr-logic";

const form = (patch: Partial<ReturnType<typeof newEmployeeForm>>) => ({ ...newEmployeeForm("2026-03-10"), ...patch });
const ruth = { id: "e2", full_name: "Ruth", phone: null, email: null } as unknown as HrEmployee;

describe("HR home's employee body", () => {
  it.each([
    ["no name", form({ basePay: "500000" }), null, "Please enter the person's name."],
    ["a new person without pay", form({ fullName: "Grace" }), null, "Please set a monthly pay to add them to payroll."],
    ["a new person paid nothing", form({ fullName: "Grace", basePay: "0" }), null, "Please set a monthly pay to add them to payroll."],
    ["an edit with a pay that cannot be read", form({ fullName: "Ruth", basePay: "abc" }), ruth, "Please set a monthly pay to add them to payroll."],
  ])("refuses %s", (_, f, editing, error) => {
    expect(homeEmployeeBody(f, editing, "UGX")).toEqual({ error });
  });

  it("sends the pay and the currency for a new person; an edit without pay keeps the record's pay", () => {
    const added = homeEmployeeBody(form({ fullName: " Grace ", basePay: "500000" }), null, "UGX");
    expect(added).toMatchObject({ body: { full_name: "Grace", default_amount_minor: 500000, currency: "UGX" } });
    const edited = homeEmployeeBody(form({ fullName: "Ruth" }), ruth, "UGX");
    expect("body" in edited && "default_amount_minor" in edited.body).toBe(false);
    // keys the workspace never carried are not wiped with empties
    expect("body" in edited && "national_id" in edited.body).toBe(false);
  });

  it.each([[null, "UGX"], ["", "UGX"], ["kes", "KES"]])("currency for base %s is %s", (base, code) => {
    expect(employeeCurrency(base)).toBe(code);
  });
});
