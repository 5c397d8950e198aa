import { describe, expect, it } from "vitest";
import {
  assignBody,
  assignChoices,
  DEPARTMENTS,
  formBody,
  headingLine,
  readStructure,
  removeBody,
  retiredToggle,
  retireNotice,
  ROLES,
  shownItems,
} from "./structure-logic";

const answer = {
  departments: [
    { id: "d1", name: "Shop floor", description: "Serving customers", is_active: true, headcount: 3 },
    { id: "d2", name: "Stores", description: null, is_active: true, headcount: 0 },
    { id: "d3", name: "Deliveries", description: "Boda runs", is_active: false, headcount: 0 },
  ],
  job_roles: [{ id: "r1", title: "Cashier", description: null, is_active: true, headcount: 1 }],
  employees: [
    { employee_id: "e1", employee_name: "Sarah", department_id: "d1", department_name: "Shop floor", job_role_id: "r1", role_title: "Cashier" },
    { employee_id: "e2", employee_name: "Moses", department_id: null, department_name: null, job_role_id: null, role_title: "Helper" },
    { employee_id: "e3", employee_name: "Ruth", department_id: null, department_name: null, job_role_id: null, role_title: null },
  ],
};

describe("departments and roles", () => {
  it.each([
    [DEPARTMENTS, "2 departments · 2 people have no department"],
    [ROLES, "1 roles · 2 people have no role"],
  ])("heads the page of $heading", (kind, want) => {
    const { items, people } = readStructure(answer, kind);
    expect(headingLine(items, people, kind)).toBe(want);
  });

  it("counts one person without a department in the singular", () => {
    const { items, people } = readStructure(answer, DEPARTMENTS);
    expect(headingLine(items, people.slice(0, 2), DEPARTMENTS)).toBe("2 departments · 1 person has no department");
    expect(headingLine(items, people.slice(0, 1), DEPARTMENTS)).toBe("2 departments");
  });

  it("hides retired items until asked, and finds by name or description", () => {
    const { items } = readStructure(answer, DEPARTMENTS);
    expect(shownItems(items, false, "").map((i) => i.id)).toEqual(["d1", "d2"]);
    expect(shownItems(items, true, "boda").map((i) => i.id)).toEqual(["d3"]);
    expect(shownItems(items, true, "STORES").map((i) => i.id)).toEqual(["d2"]);
    expect([retiredToggle(false, DEPARTMENTS), retiredToggle(true, ROLES)]).toEqual(["Show retired departments", "Hide retired roles"]);
  });

  it.each([
    [{ label: "Shop floor", is_active: true }, 3, "Shop floor retired. The 3 in it keep it until you move them."],
    [{ label: "Stores", is_active: true }, 0, "Stores retired."],
    [{ label: "Deliveries", is_active: false }, 0, "Deliveries is back."],
  ])("words retiring %j with %i people in it", (item, n, want) => {
    expect(retireNotice({ id: "x", description: null, headcount: n, ...item }, n)).toBe(want);
  });

  it("assigns and removes by the kind's keys, offering everybody else with where they are now", () => {
    const { items, people } = readStructure(answer, ROLES);
    const cashier = items[0]!;
    expect(assignBody(ROLES, cashier)).toEqual({ job_role_id: "r1", role_title: "Cashier" });
    expect(assignBody(DEPARTMENTS, cashier)).toEqual({ department_id: "r1" });
    expect([removeBody(ROLES), removeBody(DEPARTMENTS)]).toEqual([{ job_role_id: null, role_title: null }, { department_id: null }]);
    expect(assignChoices(people, cashier, ROLES).map((c) => c.label)).toEqual(["Moses (currently Helper)", "Ruth"]);
  });

  it.each([
    [DEPARTMENTS, " Kitchen ", "  ", true, { name: "Kitchen", description: null }],
    [ROLES, "Cook", " Breakfast ", true, { title: "Cook", description: "Breakfast" }],
    [ROLES, "Cook", " ", false, { title: "Cook", description: "" }],
    [DEPARTMENTS, " K ", "x", true, null],
  ] as const)("the %s form body for %j", (kind, label, description, isNew, want) => {
    expect(formBody(kind, label, description, isNew)).toEqual(want);
  });
});
