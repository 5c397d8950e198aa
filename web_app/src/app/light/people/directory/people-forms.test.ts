import { describe, expect, it } from "vitest";
import { addBody, addStart, drawerFacts, quickEditBody, quickEditStart, roleLine } from "./people-forms";
import { readDirectory, type StaffRow } from "./staff-sheet";

const sarah: StaffRow = {
  employee_id: "e1", employee_name: "Sarah Nakato", role_title: "Supervisor", department_id: "d1", department_name: "Shop floor",
  phone: "0772", mobile_money_number: " 0772 ", currency: "UGX", default_amount_minor: 900_000, payment_cadence: "Monthly",
  confirmation_status: "confirmed", branch_id: "b1", hire_date: "2023-01-02T00:00:00Z", last_paid_at: null, is_active: true,
};

describe("quick edit", () => {
  it("sends every field, the pay only when typed, a typed department by name", () => {
    const v = quickEditStart(sarah, 2);
    expect(quickEditBody(v, "UGX")).toEqual({
      body: { full_name: "Sarah Nakato", role_title: "Supervisor", manager_employee_id: null, phone: "0772", mobile_money_number: "0772", confirmation_status: "confirmed", department_id: "d1" },
    });
    const typed = { ...v, role: " ", pay: "950000", department: { typed: true, id: "d1", text: " Bakery " } };
    expect(quickEditBody(typed, "UGX")).toMatchObject({ body: { role_title: null, department_name: "Bakery", default_amount_minor: 950_000 } });
    expect(quickEditBody({ ...v, department: { typed: false, id: "", text: "" } }, "UGX")).toMatchObject({ body: { department_id: null } });
    expect(quickEditBody({ ...v, name: " S " }, "UGX")).toEqual({ error: "Please enter their name." });
    expect(quickEditBody({ ...v, pay: "1,500,000" }, "KES")).toMatchObject({ body: { default_amount_minor: 150_000_000 } });
    expect(quickEditBody({ ...v, pay: "1,50" }, "KES")).toEqual({ error: "Type the amount in figures, like 1,500,000 or 1500.50." });
  });

  it("starts with the typed department when no department is active", () => {
    expect(quickEditStart(sarah, 0).department.typed).toBe(true);
  });
});

describe("add somebody", () => {
  it("needs a name and a pay, and sends the start date at noon without a zone", () => {
    const start = addStart(new Date("2026-03-10T23:30:00Z"), 1);
    expect(start.started).toBe("2026-03-10");
    expect(addBody({ ...start, name: "Ann" }, "UGX")).toBeNull();
    expect(addBody({ ...start, name: "A", pay: "1" }, "UGX")).toBeNull();
    expect(addBody({ ...start, name: " Ann ", pay: "450000", role: "Cashier", department: { typed: true, id: "", text: "Bakery" } }, "UGX")).toEqual({
      full_name: "Ann", role_title: "Cashier", phone: null, department_id: null, department_name: "Bakery", manager_employee_id: null,
      default_amount_minor: 450_000, currency: "UGX", payment_cadence: "monthly", hire_date: "2026-03-10T12:00:00",
    });
    expect(addBody({ ...start, name: "Ann", pay: "1500.5", started: "" }, "KES")).toMatchObject({ default_amount_minor: 150_050, hire_date: null, department_id: null, department_name: null });
  });
});

describe("the drawer", () => {
  it("lists the facts with dashes for what is missing and Never for an unpaid person", () => {
    const d = readDirectory({ branches: [{ id: "b1", name: "Kireka shop" }] });
    expect(roleLine(sarah)).toBe("Supervisor · Shop floor");
    expect(roleLine({ ...sarah, role_title: null, department_name: null })).toBe("No role set");
    expect(Object.fromEntries(drawerFacts(sarah, d))).toMatchObject({
      Code: "—", "Works at": "Kireka shop", Started: "2023-01-02", Pay: "UGX 900,000 monthly", "Last paid": "Never", Email: "—",
    });
    expect(Object.fromEntries(drawerFacts({ ...sarah, confirmation_status: "extended" }, d)).Standing).toBe("Extended probation");
  });
});
