import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");

test("the directory of each business: its people, summary, departments, roles and branches", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/directory", { token })).body;
    assert.equal(shop.employees.length, 8);
    // 7 active (one leaving), Brian on probation; the leaver's pay is not in the month's cost
    assert.deepEqual(shop.summary, {
      active_count: 7, leaving_count: 1, on_probation_count: 1,
      monthly_cost_minor: [{ currency: "UGX", amount_minor: 900_000 + 450_000 + 500_000 + 480_000 + 750_000 + 400_000 }],
    });
    const moses = shop.employees.find((e: any) => e.employee_id === "emp-kla-002");
    assert.deepEqual(
      [moses.employee_name, moses.role_title, moses.department_name, moses.manager_employee_name, moses.currency, moses.branch_id],
      ["Moses Okello", "Shop assistant", "Shop floor", "Sarah Nakato", "UGX", "brn-kla-main"],
    );
    // the open branches; the closed kiosk is not offered
    assert.deepEqual(shop.branches, [{ id: "brn-kla-main", name: "Kireka shop" }, { id: "brn-kla-ntinda", name: "Ntinda shop" }]);
    assert.ok(shop.departments.some((d: any) => d.name === "Deliveries" && d.is_active === false));

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/directory", { token })).body;
    assert.equal(cafe.employees.length, 5);
    assert.deepEqual(cafe.summary.monthly_cost_minor, [{ currency: "KES", amount_minor: 17_100_000 }]);
  }, { seed: { now: FIXED } }));

test("adds a person with a new department made by name, and changes only the keys sent", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/hr/employees", {
      token, key: "e1",
      body: { full_name: " Ann Kyomuhendo ", employee_code: "A1", role_title: "cashier", phone: null, department_name: "Bakery", default_amount_minor: 500_000, currency: "UGX", payment_cadence: "monthly", hire_date: "2026-03-02T00:00:00Z" },
    });
    assert.equal(made.status, 201);
    assert.deepEqual(
      [made.body.employee_name, made.body.department_name, made.body.job_role_id, made.body.hire_date, made.body.confirmation_status],
      ["Ann Kyomuhendo", "Bakery", "rol-kla-cashier", "2026-03-02T00:00:00Z", "probation"],
    );
    const id = made.body.employee_id;
    // a known department name in another case finds it instead of making a second one
    const moved = await call(s, "PATCH", `/hr/employees/${id}`, { token, key: "e2", body: { department_name: "bakery", payment_cadence: "biweekly" } });
    assert.equal(moved.body.department_id, made.body.department_id);
    assert.equal(moved.body.payment_cadence, "biweekly");
    assert.equal(s.state.staff.departments.filter((d) => d.name === "Bakery").length, 1);
    const renamed = await call(s, "PATCH", `/hr/employees/${id}`, { token, key: "e3", body: { full_name: "Ann K.", employee_name: "Ann K.", manager_employee_id: "emp-kla-001" } });
    assert.deepEqual([renamed.body.employee_name, renamed.body.manager_employee_name, renamed.body.employee_code], ["Ann K.", "Sarah Nakato", "A1"]);
  }));

test("refuses bad people fields with the sheet's texts and changes nothing", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cases: Array<[string, string, object, number, string]> = [
      ["POST", "/hr/employees", { full_name: "A", default_amount_minor: 1 }, 422, "Please enter their name."],
      ["PATCH", "/hr/employees/emp-kla-002", { phone: "0700", payment_cadence: "fortnightly" }, 422, "Monthly, biweekly or weekly."],
      ["PATCH", "/hr/employees/emp-kla-002", { confirmation_status: "fired" }, 422, "Probation, confirmed, extended or terminated."],
      ["PATCH", "/hr/employees/emp-kla-002", { department_name: "X" }, 422, "Department name must be between 2 and 120 characters."],
      ["PATCH", "/hr/employees/emp-kla-002", { manager_employee_id: "emp-kla-002" }, 422, "Somebody cannot report to themselves."],
      ["PATCH", "/hr/employees/emp-kla-002", { default_amount_minor: 1.5 }, 422, "Pay should be a whole amount, not below zero."],
      ["PATCH", "/hr/employees/emp-nbo-001", { phone: "1" }, 404, "Employee not found."],
    ];
    for (const [method, path, body, status, detail] of cases) {
      const r = await call(s, method, path, { token, body, key: `${method}${path}${JSON.stringify(body)}` });
      assert.equal(r.status, status, `${method} ${path} ${JSON.stringify(body)}`);
      assert.equal(r.body.detail, detail);
    }
    const moses = s.state.staff.employees.find((e) => e.id === "emp-kla-002")!;
    assert.deepEqual([moses.phone, moses.payment_cadence, moses.manager_employee_id], ["+256 701 552 310", "monthly", "emp-kla-001"]);
  }));

test("the structure lists count the active people in each; retire, restore, add and rename", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/hr/structure", { token })).body;
    const floor = before.departments.find((d: any) => d.id === "dep-kla-floor");
    assert.equal(floor.headcount, 4);
    assert.equal(before.job_roles.find((r: any) => r.id === "rol-kla-assistant").headcount, 3);
    // the person who left is not listed
    assert.ok(!before.employees.some((e: any) => e.employee_id === "emp-kla-008"));

    const retired = await call(s, "PATCH", "/hr/departments/dep-kla-floor", { token, key: "d1", body: { is_active: false } });
    assert.equal(retired.body.is_active, false);
    const made = await call(s, "POST", "/hr/job-roles", { token, key: "r1", body: { title: "Driver", description: null } });
    assert.equal(made.status, 201);
    const dup = await call(s, "POST", "/hr/departments", { token, key: "d2", body: { name: "stores", description: null } });
    assert.deepEqual([dup.status, dup.body.detail], [409, 'There is already a department called "stores".']);
    const short = await call(s, "POST", "/hr/job-roles", { token, key: "r2", body: { title: " D " } });
    assert.deepEqual([short.status, short.body.detail], [422, "Role title must be between 2 and 120 characters."]);
    // a renamed role carries its new title to the people holding it
    await call(s, "PATCH", "/hr/job-roles/rol-kla-cashier", { token, key: "r3", body: { title: "Till operator", description: "" } });
    const after = (await call(s, "GET", "/hr/directory", { token })).body;
    assert.equal(after.employees.find((e: any) => e.employee_id === "emp-kla-003").role_title, "Till operator");
  }));
