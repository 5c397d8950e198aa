import { describe, expect, it } from "vitest";
import {
  badgeOf, decisionPath, filterPeople, homeLeaveLine, monthGrid, moreToReviewText, offThisWeek, orgTree, queueOf, readWorkspace, requestLines,
  suggestions, timeOffBody, timeOffDays, type HrEmployee, type LeaveRequest, type Workspace,
} from "./hr-logic";

const NOW = new Date("2026-03-10T09:00:00Z"); // a Tuesday

const person = (p: Partial<HrEmployee> & { id: string; full_name: string }): HrEmployee => ({
  employee_code: null, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: null, manager_employee_name: null,
  phone: null, email: null, hire_date: "2024-01-15T00:00:00Z", probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: null, payment_account_label: null, last_paid_at: null, ...p,
});

const leave = (l: Partial<LeaveRequest> & { id: string }): LeaveRequest => ({
  employee_id: "e1", employee_name: "Ruth Namubiru", leave_type: "annual", start_on: "2026-03-19T00:00:00Z", end_on: "2026-03-23T00:00:00Z", days_requested: 5,
  reason: null, status: "pending", created_at: null, ...l,
});

const ws = (w: Partial<Workspace>): Workspace => ({ ...readWorkspace({}), ...w });
const texts = (w: Partial<Workspace>) => suggestions(ws(w), NOW).map((s) => s.text);

describe("suggestions", () => {
  it.each([
    ["hired on this day in an earlier year", { hire_date: "2023-03-10T00:00:00Z" }, "Sarah — 3-year work anniversary today"],
    ["an anniversary within the week", { hire_date: "2025-03-17T00:00:00Z" }, "Sarah — 1-year work anniversary on Mar 17"],
    ["hired today", { hire_date: "2026-03-10T00:00:00Z" }, "Sarah joins the team today"],
    ["joining later this week", { hire_date: "2026-03-14T00:00:00Z" }, "Sarah joins the team Mar 14"],
    ["probation ending within 14 days", { hire_date: "2025-12-01T00:00:00Z", confirmation_status: "probation", probation_end_at: "2026-03-24T00:00:00Z" }, "Sarah's probation ends Mar 24 — confirm or extend"],
    ["an exit under way", { employment_status: "offboarding", offboarding_started_at: "2026-03-01T00:00:00Z" }, "Sarah is offboarding — finish the exit steps"],
    ["no department", { department_id: null, department_name: null, role_title: null }, "Sarah is missing a department"],
    ["no role title", { role_title: null }, "Sarah is missing a role title"],
  ])("%s", (_, p, text) => {
    expect(texts({ employees: [person({ id: "e1", full_name: "Sarah Nakato", ...p })] })).toEqual([text]);
  });

  it.each([
    ["an anniversary 8 days away", { hire_date: "2024-03-18T00:00:00Z" }],
    ["an anniversary yesterday", { hire_date: "2024-03-09T00:00:00Z" }],
    ["probation 15 days away", { confirmation_status: "probation", probation_end_at: "2026-03-25T00:00:00Z" }],
    ["probation of a confirmed person", { confirmation_status: "confirmed", probation_end_at: "2026-03-12T00:00:00Z" }],
    ["somebody who has left", { is_active: false, employment_status: "offboarded", department_id: null }],
  ])("nothing for %s", (_, p) => {
    expect(texts({ employees: [person({ id: "e1", full_name: "Sarah Nakato", ...p })] })).toEqual([]);
  });

  it("counts leave asked for two days ago or earlier, and documents not signed", () => {
    const w = {
      leave_requests: [
        leave({ id: "l1", created_at: "2026-03-08T09:00:00Z" }),
        leave({ id: "l2", created_at: "2026-03-08T09:00:01Z" }),
        leave({ id: "l3", created_at: "2026-03-01T10:00:00Z" }),
        leave({ id: "l4", created_at: "2026-03-01T10:00:00Z", status: "approved" }),
      ],
      document_acknowledgements: [{ document_id: "d1", status: "pending" }, { document_id: "d2", status: "acknowledged" }],
    };
    expect(texts(w)).toEqual(["2 leave requests waiting 2+ days — review them", "1 document awaiting a signature"]);
    expect(suggestions(ws(w), NOW)[0]!.employeeId).toBeNull();
  });

  it("keeps at most seven lines, people first", () => {
    const employees = Array.from({ length: 9 }, (_, i) => person({ id: `e${i}`, full_name: `P${i} X`, role_title: null }));
    const out = texts({ employees, leave_requests: [leave({ id: "l1", created_at: "2026-03-01T00:00:00Z" })] });
    expect(out).toHaveLength(7);
    expect(out[6]).toBe("P6 is missing a role title");
  });
});

describe("the queue and its lines", () => {
  const w = ws({
    leave_requests: [leave({ id: "l1", reason: "Sister's wedding" }), leave({ id: "l2", status: "approved" })],
    attendance_correction_requests: [{ id: "c1", employee_id: "e2", employee_name: "Moses", requested_status: "present", reason: null, status: "pending", created_at: null }],
    shift_swap_requests: [{ id: "s1", employee_id: "e3", employee_name: "Brian", target_employee_name: "Moses", shift_label: "Day shift", shift_date: "2026-03-14", reason: null, status: "pending_manager", created_at: null }],
  });
  const q = queueOf(w);

  it("holds the pending requests of each kind and words them", () => {
    expect([q.leave.map((l) => l.id), q.corrections.length, q.swaps.length]).toEqual([["l1"], 1, 1]);
    expect(homeLeaveLine(q.leave[0]!)).toBe("Annual leave · 5d · Mar 19–Mar 23");
    expect(requestLines({ kind: "leave", row: q.leave[0]! })).toEqual(["Annual leave", "5 days · Mar 19–Mar 23 · \"Sister's wedding\""]);
    expect(requestLines({ kind: "correction", row: q.corrections[0]! })).toEqual(["Attendance correction", "Present · No reason given"]);
    expect(requestLines({ kind: "swap", row: q.swaps[0]! })).toEqual(["Shift swap", "Day shift · Mar 14 → Moses"]);
    expect(moreToReviewText(1, 1)).toBe("+ 1 attendance correction and 1 shift swap to review →");
    expect(moreToReviewText(0, 0)).toBeNull();
    expect(decisionPath("swap", "s1", false)).toBe("/hr/shift-swaps/s1/rejected");
  });
});

describe("who is off, people, the org chart and the month", () => {
  it("lists approved leave overlapping this Monday to Sunday", () => {
    const w = ws({
      leave_requests: [
        leave({ id: "a", status: "approved", start_on: "2026-03-05", end_on: "2026-03-09" }),
        leave({ id: "b", status: "approved", start_on: "2026-03-15", end_on: "2026-03-20" }),
        leave({ id: "c", status: "approved", start_on: "2026-03-16", end_on: "2026-03-20" }),
        leave({ id: "d", status: "pending", start_on: "2026-03-10", end_on: "2026-03-11" }),
      ],
    });
    expect(offThisWeek(w, NOW).map((l) => l.id)).toEqual(["a", "b"]);
  });

  it("badges, searches and builds the chart", () => {
    const boss = person({ id: "b", full_name: "Sarah Nakato", phone: "+256 772 410 201" });
    const report = person({ id: "r", full_name: "Moses Okello", manager_employee_id: "b", confirmation_status: "probation" });
    const orphan = person({ id: "o", full_name: "Joan Atim", manager_employee_id: "gone", employment_status: "offboarding", offboarding_started_at: "2026-03-01" });
    const left = person({ id: "l", full_name: "Kato Kizza", is_active: false, employment_status: "offboarded" });
    expect([boss, report, orphan, left].map(badgeOf)).toEqual(["Confirmed", "Probation", "Leaving", "Inactive"]);
    expect(filterPeople([boss, report], "410 201", "").map((e) => e.id)).toEqual(["b"]);
    expect(filterPeople([boss, report], "", "d2")).toEqual([]);
    const tree = orgTree([boss, report, orphan, left]);
    expect(tree.map((n) => [n.person.id, n.reports.map((r) => r.person.id)])).toEqual([["b", ["r"]], ["o", []]]);
  });

  it("draws six weeks from the Monday on or before the first", () => {
    const grid = monthGrid("2026-03");
    expect([grid.length, grid[0], grid[41]]).toEqual([42, "2026-02-23", "2026-04-05"]);
  });
});

describe("record time off", () => {
  it.each([
    ["2026-03-10", "2026-03-10", 1],
    ["2026-03-10", "2026-03-14", 5],
    ["2026-03-10", "2026-03-09", 0],
    ["", "2026-03-09", 0],
  ])("%s to %s is %i day(s)", (from, to, n) => expect(timeOffDays(from, to)).toBe(n));

  it("refuses without a person or with dates the wrong way round, and builds the body", () => {
    const f = { employeeId: "e1", type: "sick", from: "2026-03-10", to: "2026-03-11", reason: " " };
    expect(timeOffBody({ ...f, employeeId: "" })).toEqual({ error: "Choose who this time off is for." });
    expect(timeOffBody({ ...f, to: "2026-03-09" })).toEqual({ error: "Pick valid start and end dates." });
    expect(timeOffBody(f)).toEqual({
      body: { employee_id: "e1", leave_type: "sick", start_on: "2026-03-10T00:00:00Z", end_on: "2026-03-11T00:00:00Z", days_requested: 2, reason: null },
    });
  });
});
