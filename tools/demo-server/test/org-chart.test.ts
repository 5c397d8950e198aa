import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

let n = 0;
const key = () => `org-${++n}`;

test("org chart: seeded for both businesses, with the summary counted from the records", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/structure", { token })).body;
    assert.deepEqual(shop.summary, { department_count: 3, role_count: 5, unassigned_count: 1 });
    const moses = shop.employees.find((e: any) => e.employee_name === "Moses Okello");
    assert.deepEqual(moses, {
      employee_id: "emp-kla-002", employee_name: "Moses Okello", role_title: "Shop assistant", department_id: "dep-kla-floor",
      department_name: "Shop floor", job_role_id: "rol-kla-assistant", manager_employee_id: "emp-kla-001",
    });
    // Retired departments and roles are listed for the structure pages but not counted.
    assert.equal(shop.departments.length, 4);
    await call(s, "POST", "/businesses/active", { token, key: key(), body: { business_id: "biz-nairobi-cafe" } });
    const cafe = (await call(s, "GET", "/hr/structure", { token })).body;
    assert.deepEqual(cafe.summary, { department_count: 3, role_count: 4, unassigned_count: 0 });
    assert.ok(cafe.employees.every((e: any) => e.employee_id.startsWith("emp-nbo-")));
  }));

test("org chart: moves between managers, departments and roles, and the refusals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const patch = (id: string, body: unknown) => call(s, "PATCH", `/hr/employees/${id}`, { token, key: key(), body });
    const refusals: Array<[string, unknown, number, string]> = [
      ["emp-kla-002", { manager_employee_id: "emp-kla-002" }, 422, "Somebody cannot report to themselves."],
      ["emp-kla-001", { manager_employee_id: "emp-kla-002" }, 422, "Moses Okello already reports to Sarah Nakato, so Sarah Nakato cannot report to them."],
      ["emp-kla-002", { manager_employee_id: "emp-nbo-001" }, 422, "That manager is not on the books."],
      ["emp-kla-002", { department_id: "dep-nbo-kitchen" }, 422, "That department does not exist."],
      ["emp-kla-002", { job_role_id: "nope" }, 422, "That role does not exist."],
      ["emp-nbo-001", { department_id: null }, 404, "Employee not found."],
    ];
    for (const [id, body, status, detail] of refusals) {
      const r = await patch(id, body);
      assert.equal(r.status, status, JSON.stringify(body));
      assert.equal(r.body.detail, detail);
    }
    assert.equal((await patch("emp-kla-005", { manager_employee_id: "emp-kla-001" })).body.manager_employee_id, "emp-kla-001");
    assert.equal((await patch("emp-kla-005", { department_id: null })).body.department_name, null);
    const role = (await patch("emp-kla-005", { job_role_id: "rol-kla-cashier", role_title: "Cashier" })).body;
    assert.equal(role.role_title, "Cashier");
    const cleared = (await patch("emp-kla-005", { job_role_id: null, role_title: null })).body;
    assert.deepEqual([cleared.job_role_id, cleared.role_title], [null, null]);
    const summary = (await call(s, "GET", "/hr/structure", { token })).body.summary;
    assert.equal(summary.unassigned_count, 2);
  }));

test("org chart: departments and roles are added and edited; short and repeated names are refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const short = await call(s, "POST", "/hr/departments", { token, key: key(), body: { name: " K ", description: null } });
    assert.equal(short.status, 422);
    assert.equal(short.body.detail, "Department name must be between 2 and 120 characters.");
    const twice = await call(s, "POST", "/hr/departments", { token, key: key(), body: { name: "stores", description: null } });
    assert.deepEqual([twice.status, twice.body.detail], [409, 'There is already a department called "stores".']);
    const made = await call(s, "POST", "/hr/departments", { token, key: key(), body: { name: "Kitchen", description: "  " } });
    assert.equal(made.status, 201);
    assert.equal(made.body.description, null);
    const edited = await call(s, "PATCH", `/hr/departments/${made.body.id}`, { token, key: key(), body: { name: "Back kitchen", description: "Behind" } });
    assert.deepEqual([edited.body.name, edited.body.description], ["Back kitchen", "Behind"]);
    const role = await call(s, "POST", "/hr/job-roles", { token, key: key(), body: { title: "Packer", description: null } });
    assert.equal(role.status, 201);
    await call(s, "PATCH", "/hr/job-roles/rol-kla-assistant", { token, key: key(), body: { title: "Floor assistant" } });
    const people = (await call(s, "GET", "/hr/structure", { token })).body.employees as any[];
    assert.equal(people.filter((p) => p.role_title === "Floor assistant").length, 3);
  }));
