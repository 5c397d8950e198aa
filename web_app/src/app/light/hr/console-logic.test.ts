import { describe, expect, it } from "vitest";
import {
  ROUTES,
  accessBody,
  accessFormFrom,
  bars,
  consoleDate,
  consoleDecision,
  duplicateContact,
  needingSetup,
  nextSort,
  offboardStep,
  orderedQueue,
  readConsole,
  sortRows,
  tilesOf,
  type AccessProfile,
} from "./console-logic";
import { FORMS, missingField } from "./console-forms-logic";
import type { HrEmployee } from "./hr-logic";

const person = (id: string, full_name: string, extra: Partial<HrEmployee> = {}): HrEmployee => ({
  id, full_name, employee_code: null, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: "m", manager_employee_name: "Boss",
  phone: "+256 772 410 201", email: null, hire_date: null, probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: "mobile_money", payment_account_label: "MTN", last_paid_at: null, ...extra,
});

describe("routes", () => {
  it.each([
    ["manage", "People", null],
    ["people", "People", "Employee setup"],
    ["analytics", "People", "Org design"],
    ["inbox", "Operations", "Time and leave"],
    ["operations", "Operations", null],
    ["structure", "Structure", null],
    ["policies", "Policies", null],
    ["access", "Access", null],
  ] as const)("/light/hr/%s opens %s with mode %s", (route, section, mode) => {
    expect(ROUTES[route]).toEqual({ section, mode });
  });
});

describe("words", () => {
  it("writes dates in US English, Not set when missing", () => {
    expect([consoleDate("2026-03-05T00:00:00Z"), consoleDate(null), consoleDate("soon")]).toEqual(["Mar 5, 2026", "Not set", "Not set"]);
  });

  it("writes the tiles from the summary", () => {
    const w = readConsole({
      summary: { active_employee_count: 6, active_department_count: 3, active_job_role_count: 4, pending_leave_request_count: 2, approved_leave_days: 9, today_present_count: 4, scheduled_shift_count: 1, pending_checklist_count: 3, document_count: 1, active_benefit_enrollment_count: 2, completed_review_count: 1, offboarding_employee_count: 1 },
    });
    expect(tilesOf(w).map((t) => [t.label, t.value, t.detail])).toEqual([
      ["Active employees", 6, "3 dept · 4 roles"],
      ["Pending leave", 2, "9 days approved"],
      ["Present today", 4, "1 shift scheduled"],
      ["Pending tasks", 3, "1 doc on file"],
      ["Benefits & reviews", 2, "1 reviews · 1 offboarding"],
    ]);
  });
});

describe("the approvals queue", () => {
  it("puts the newest first, whatever the kind, and words each decision", () => {
    const w = readConsole({
      leave_requests: [
        { id: "l1", employee_id: "e", leave_type: "annual", start_on: "", end_on: "", days_requested: 1, status: "pending", created_at: "2026-03-01T00:00:00Z" },
        { id: "l2", employee_id: "e", leave_type: "annual", start_on: "", end_on: "", days_requested: 1, status: "approved", created_at: "2026-03-09T00:00:00Z" },
      ],
      attendance_correction_requests: [{ id: "c1", employee_id: "e", status: "pending", created_at: "2026-03-05T00:00:00Z" }],
      shift_swap_requests: [{ id: "s1", employee_id: "e", status: "pending_manager", created_at: "2026-03-07T00:00:00Z" }],
    });
    expect(orderedQueue(w).map((q) => q.row.id)).toEqual(["s1", "c1", "l1"]);
    expect(consoleDecision("leave", "l1", true)).toEqual({ path: "/hr/leave-requests/l1/approved", body: { response_note: "Approved from HR workspace" }, done: "Leave request approved.", failed: "Unable to approve leave request." });
    expect(consoleDecision("swap", "s1", false)).toMatchObject({ path: "/hr/shift-swaps/s1/rejected", body: { response_note: "Rejected from HR workspace" }, done: "Shift swap rejected.", failed: "Unable to reject shift swap request." });
    expect(consoleDecision("correction", "c1", false).failed).toBe("Unable to reject attendance correction.");
  });
});

describe("setup gaps", () => {
  it("ranks the active people with most gaps first, ties by name, at most six", () => {
    const people = [
      person("a", "Zed", { phone: null, manager_employee_id: null }),
      person("b", "Amy", { payment_account_label: null }),
      person("c", "Bob", { phone: null, manager_employee_id: null, payment_method: null }),
      person("d", "Cat"),
      person("e", "Dan", { phone: null, employment_status: "offboarding" }),
      person("f", "Eve", { phone: null, manager_employee_id: null }),
    ];
    expect(needingSetup(people).map((r) => [r.person.full_name, r.gaps])).toEqual([
      ["Bob", ["contact", "manager", "payout rail"]],
      ["Eve", ["contact", "manager"]],
      ["Zed", ["contact", "manager"]],
      ["Amy", ["payout rail"]],
    ]);
  });
});

describe("bars", () => {
  it("draws each bar at least 8% wide, and none when all are 0", () => {
    expect(bars([["a", 10], ["b", 5], ["c", 0]]).map((b) => b.width)).toEqual([100, 50, 8]);
    expect(bars([["a", 0], ["b", 0]])).toEqual([]);
  });
});

describe("sorting", () => {
  it("sorts ascending on the first click and reverses on the second, texts without case", () => {
    const rows = [{ n: "bob" }, { n: "Amy" }, { n: "carl" }];
    const first = nextSort(null, "n");
    expect(sortRows(rows, first, (r) => r.n).map((r) => r.n)).toEqual(["Amy", "bob", "carl"]);
    const second = nextSort(first, "n");
    expect(second.dir).toBe("desc");
    expect(sortRows(rows, second, (r) => r.n).map((r) => r.n)).toEqual(["carl", "bob", "Amy"]);
    expect(nextSort(second, "other")).toEqual({ key: "other", dir: "asc" });
  });
});

describe("offboarding", () => {
  it("asks to start for an active person, to complete for one leaving, and nothing after", () => {
    expect(offboardStep(person("e1", "Ruth Namubiru"))).toMatchObject({ path: "/hr/employees/e1/offboarding/start", body: { note: "Started from HR workspace" }, title: "Start offboarding Ruth Namubiru?", confirm: "Start offboarding", done: "Offboarding started." });
    expect(offboardStep(person("e1", "Ruth Namubiru", { employment_status: "offboarding" }))).toMatchObject({ path: "/hr/employees/e1/offboarding/complete", title: "Complete offboarding for Ruth Namubiru?", done: "Employee offboarded." });
    expect(offboardStep(person("e1", "Ruth", { employment_status: "offboarded" }))).toBeNull();
  });
});

describe("the employee form", () => {
  const people = [person("e1", "Sarah Nakato", { phone: "+256 772 410 201", email: "Sarah@Shop.ug" })];
  it.each([
    ["+256  772 410201", "", "Phone number already belongs to Sarah Nakato."],
    ["", " sarah@shop.UG ", "Email address already belongs to Sarah Nakato."],
    ["+256 700 000 000", "ruth@shop.ug", null],
  ])("phone %j and e-mail %j → %j", (phone, email, out) => {
    expect(duplicateContact(people, null, phone, email)).toBe(out);
  });

  it("lets a person keep their own phone", () => {
    expect(duplicateContact(people, "e1", "+256 772 410 201", "")).toBeNull();
  });
});

describe("the console's forms", () => {
  it("builds each body with its defaults and the Part's date forms", () => {
    const shift = FORMS.shift;
    expect(shift.body({ ...shift.start("2026-03-10"), employee_id: "e1" }, { currency: "UGX" })).toEqual({
      employee_id: "e1", department_id: null, shift_date: "2026-03-10T00:00:00Z", start_at: "2026-03-10T08:00:00Z", end_at: "2026-03-10T17:00:00Z",
      shift_label: "Day shift", location_label: "Head office", status: "scheduled", note: null,
    });
    const att = FORMS.attendance;
    expect(att.body({ ...att.start("2026-03-10"), employee_id: "e1", in: "08:05" }, { currency: "UGX" })).toMatchObject({ attendance_date: "2026-03-10T00:00:00Z", check_in_at: "2026-03-10T08:05:00Z", check_out_at: null, status: "present" });
    const policy = FORMS.policy;
    expect(policy.path(policy.start(""))).toBe("/hr/leave-policies/annual");
    expect(policy.body(policy.start(""), { currency: "UGX" })).toEqual({ leave_type: "annual", annual_days: 21, carryover_days: 0, requires_approval: true, approval_flow: "owner_only", is_active: true, notes: null });
    const plan = FORMS.benefitPlan;
    expect(plan.body({ ...plan.start(""), name: "Medical cover", employer: "150000", employee: "" }, { currency: "KES" })).toMatchObject({ currency: "KES", employer_contribution_minor: 150000, employee_contribution_minor: 0, is_active: true });
    expect(FORMS.checklist.body({ ...FORMS.checklist.start(""), employee_id: "e1", title: "Issue laptop access", due: "2026-03-12" }, { currency: "UGX" })).toMatchObject({ due_at: "2026-03-12T09:00:00Z" });
    expect(FORMS.leave.body({ ...FORMS.leave.start("2026-03-10"), employee_id: "e1" }, { currency: "UGX" })).toEqual({ employee_id: "e1", leave_type: "annual", start_on: "2026-03-10T00:00:00Z", end_on: "2026-03-10T00:00:00Z", days_requested: 1, reason: null });
  });

  it("names the first required field left empty", () => {
    expect(missingField(FORMS.department, FORMS.department.start(""))).toBe("Department name");
    expect(missingField(FORMS.department, { name: "Operations" })).toBeNull();
  });
});

describe("access", () => {
  const profile: AccessProfile = {
    id: "a1", employee_id: "e1", employee_name: "Sarah", role_title: null, department_name: null, status: "active", dashboard_type: "hybrid",
    grants: [{ module_key: "hr_self_service" }, { module_key: "pos" }], invite_email: "s@x.ug", invite_phone: null, user_email: null, user_phone: null, last_login_at: null, invited_at: null,
  };
  it("fills the form from a profile and sends each ticked module's grant", () => {
    const f = accessFormFrom("e1", profile, undefined);
    expect(f).toEqual({ employeeId: "e1", email: "s@x.ug", phone: "", dashboard: "hybrid", modules: ["hr_self_service", "pos"] });
    expect(accessBody({ ...f, modules: [...f.modules, "team_management"] })).toEqual({
      invite_email: "s@x.ug",
      invite_phone: null,
      dashboard_type: "hybrid",
      grants: [
        { module_key: "hr_self_service", permissions: ["view"], constraints: { scope: "self" } },
        { module_key: "team_management", permissions: ["view", "approve_leave", "manage_shifts"], constraints: { scope: "direct_reports" } },
        { module_key: "pos", permissions: ["view", "sell"] },
      ],
    });
  });
});
