import { describe, expect, it } from "vitest";
import {
  departmentGroups,
  departmentNotice,
  dialogBody,
  headingDetail,
  managerNotice,
  personLine,
  readStructure,
  roleBody,
  roleGroups,
  roleNotice,
  treeRows,
  type OrgEmployee,
} from "./structure-logic";

const e = (id: string, manager: string | null, p: Partial<OrgEmployee> = {}): OrgEmployee => ({
  employee_id: id, employee_name: id.toUpperCase(), role_title: null, department_id: null, department_name: null, job_role_id: null, manager_employee_id: manager, ...p,
});

const S = readStructure({
  summary: { department_count: 2, role_count: 1, unassigned_count: 1 },
  departments: [{ id: "d1", name: "Shop floor", description: null }, { id: "d2", name: "Store", description: "Goods in" }],
  job_roles: [{ id: "r1", title: "Cashier", description: null }],
  employees: [
    e("a", null, { department_id: "d1", job_role_id: "r1", role_title: "Cashier" }),
    e("b", "a", { department_id: "d1", role_title: "Helper" }),
    e("c", null, { department_id: "gone" }),
  ],
});

describe("the reporting tree", () => {
  it.each([
    ["tops first, each followed by their reports", [e("a", null), e("b", "a"), e("c", "b"), e("d", null), e("e", "a")], ["a:0", "b:1", "c:2", "e:1", "d:0"]],
    ["a manager not on the list puts the person at the top", [e("a", "zz"), e("b", "a")], ["a:0", "b:1"]],
    ["a person who names themselves is at the top", [e("a", "a")], ["a:0"]],
    ["a loop of managers is shown, not lost", [e("a", "b"), e("b", "a"), e("c", null)], ["c:0", "a:0", "b:1"]],
  ])("%s", (_, people, rows) => {
    expect(treeRows(people).map((r) => `${r.person.employee_id}:${r.depth}`)).toEqual(rows);
  });

  it("lays out 2,000 people in a chain without recursion", () => {
    const chain = Array.from({ length: 2000 }, (_, i) => e(`p${i}`, i === 0 ? null : `p${i - 1}`));
    const rows = treeRows(chain);
    expect(rows).toHaveLength(2000);
    expect(rows[1999]!.depth).toBe(1999);
  });
});

describe("the org chart's texts", () => {
  it.each([
    [{ department_count: 3, role_count: 4, unassigned_count: 1 }, true, "3 departments · 4 roles · 1 nobody has placed"],
    [{ department_count: 3, role_count: 4, unassigned_count: 0 }, true, "3 departments · 4 roles"],
    [{ department_count: 0, role_count: 0, unassigned_count: 0 }, true, "Departments, roles, and who reports to whom."],
    [{ department_count: 3, role_count: 4, unassigned_count: 0 }, false, "Departments, roles, and who reports to whom."],
  ])("heading %j", (summary, loaded, text) => {
    expect(headingDetail({ ...S, summary }, loaded)).toBe(text);
  });

  it("names each move, with They/Their when the person is not found", () => {
    expect(managerNotice(S.employees, "b", "c")).toBe("B now reports to C.");
    expect(managerNotice(S.employees, "b", null)).toBe("B reports to nobody.");
    expect(managerNotice(S.employees, "x", null)).toBe("They reports to nobody.");
    expect(departmentNotice(S, "b", "d2")).toBe("B moved to Store.");
    expect(departmentNotice(S, "b", null)).toBe("B moved to no department.");
    expect(roleNotice(S.employees, "b", "Cashier")).toBe("B assigned as Cashier.");
    expect(roleNotice(S.employees, "x", null)).toBe("Their role cleared.");
    expect(personLine(e("z", null))).toBe("No role set");
    expect(personLine(e("z", null, { role_title: "Driver", department_name: "Deliveries" }))).toBe("Driver · Deliveries");
  });

  it("groups people by department and role, with the unplaced last", () => {
    expect(departmentGroups(S).map((g) => [g.name, g.people.map((p) => p.employee_id)])).toEqual([
      ["Shop floor", ["a", "b"]], ["Store", []], ["Nobody has placed them", ["c"]],
    ]);
    expect(roleGroups(S).map((g) => [g.name, g.people.length])).toEqual([["Cashier", 1], ["No formal role linked", 2]]);
    expect(roleBody(S, "r1")).toEqual({ job_role_id: "r1", role_title: "Cashier" });
    expect(roleBody(S, null)).toEqual({ job_role_id: null, role_title: null });
  });

  it("sends an empty description as null", () => {
    expect(dialogBody("department", " Kitchen ", "  ")).toEqual({ name: "Kitchen", description: null });
    expect(dialogBody("role", "Driver", " Bikes ")).toEqual({ title: "Driver", description: "Bikes" });
  });
});
