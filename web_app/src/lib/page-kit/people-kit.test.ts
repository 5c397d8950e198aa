import { describe, expect, it } from "vitest";
import { employeeAccess } from "@ui/shared/employee-access";
import { pickerShown } from "./person-picker-logic";
import { PEOPLE_TABS, peopleTabsFor, weekdaysText } from "./people-tabs";

describe("the people widgets", () => {
  it.each([
    ["1234567", "Every day"],
    ["12345", "Mon–Fri"],
    ["123456", "Mon–Sat"],
    ["67", "Weekends"],
    ["135", "Mon, Wed, Fri"],
    ["7", "Sun"],
    ["", ""],
  ])("words the weekday set %j as %j", (days, want) => expect(weekdaysText(days)).toBe(want));

  it("lists all nineteen tabs for an owner, and leaves out what an employee may not open", () => {
    expect(peopleTabsFor(null).map((t) => t.label)).toEqual([
      "Today", "People", "Cover", "Sites", "Hiring", "Joining", "Leave", "Roster", "Attendance", "Time",
      "Licences", "Discipline", "Letters", "Access", "Departments", "Roles", "Org chart", "Benefits", "Pay",
    ]);
    const hr = employeeAccess({ active_business: { membership_role: "employee" }, employee_access: { granted_modules: ["hr_admin"] } });
    const labels = peopleTabsFor(hr).map((t) => t.label);
    expect(labels).toHaveLength(PEOPLE_TABS.length - 2);
    expect(labels).not.toContain("Access");
    expect(labels).not.toContain("Pay");
    const pay = employeeAccess({ active_business: { membership_role: "employee" }, employee_access: { granted_modules: ["payroll_admin"] } });
    expect(peopleTabsFor(pay).map((t) => t.label)).toEqual(["Pay"]);
  });

  it("shows at most the limit, says how many there are while nothing is typed, and filters over name and hint", () => {
    const people = Array.from({ length: 35 }, (_, i) => ({ id: `e${i}`, name: `Person ${i}`, hint: i === 7 ? "KD007" : null }));
    const none = pickerShown(people, "");
    expect([none.items.length, none.more]).toEqual([30, "Showing 30 of 35. Type to find the rest."]);
    expect(pickerShown(people, "kd00").items.map((p) => p.id)).toEqual(["e7"]);
    expect(pickerShown(people, "person 3").items.map((p) => p.id)).toEqual(["e3", "e30", "e31", "e32", "e33", "e34"]);
    expect(pickerShown(people, "zz")).toEqual({ items: [], more: null });
    expect(pickerShown(people.slice(0, 5), "").more).toBeNull();
  });
});
