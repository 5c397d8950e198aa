// @vitest-environment jsdom
// The HR manage console over the scripted server: the frame, each route's
// section, the employee table and its menu, the forms, access, and answers
// refused offline.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { ReactElement } from "react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { CLOSE_AFTER_MS } from "../console-forms";

let workspace: Record<string, unknown> = {};
let profiles: unknown[] = [];
let refuse: string | null = null;

const person = (id: string, full_name: string, extra: Record<string, unknown> = {}) => ({
  id, full_name, employee_code: `KD00${id.slice(1)}`, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: "e1", manager_employee_name: "Sarah Nakato",
  phone: null, email: null, hire_date: "2024-01-02T00:00:00Z", probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: "mobile_money", payment_account_label: "MTN", last_paid_at: null, ...extra,
});

function serve(req: SeenRequest) {
  if (req.path === "/hr/workspace") return { status: 200, json: workspace };
  if (req.path === "/hr/access") return { status: 200, json: { items: profiles } };
  if (req.path === "/businesses/active" || req.path.startsWith("/businesses/")) return undefined;
  if (req.method !== "GET" && req.path.startsWith("/hr/")) return refuse ? { status: 409, json: { detail: refuse } } : { status: 200, json: { ok: true } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuse = null;
  profiles = [
    { id: "a1", employee_id: "e1", employee_name: "Sarah Nakato", role_title: "Supervisor", department_name: "Shop floor", status: "active", dashboard_type: "hybrid", grants: [{ module_key: "hr_self_service" }, { module_key: "pos" }], invite_email: "sarah@shop.ug", invite_phone: null, user_email: "sarah@shop.ug", user_phone: null, last_login_at: null, invited_at: null },
  ];
  workspace = {
    summary: { active_employee_count: 3, active_department_count: 2, active_job_role_count: 2, pending_leave_request_count: 1, approved_leave_days: 4, today_present_count: 2, scheduled_shift_count: 1, pending_checklist_count: 1, document_count: 0, active_benefit_enrollment_count: 0, completed_review_count: 0, offboarding_employee_count: 1 },
    settings: { employee_code_prefix: "KD", next_employee_code_preview: "KD004" },
    departments: [{ id: "d1", name: "Shop floor", description: null, is_active: true }, { id: "d2", name: "Stores", description: null, is_active: true }],
    job_roles: [{ id: "r1", title: "Cashier", description: null, is_active: true }],
    employees: [
      person("e1", "Sarah Nakato", { role_title: "Supervisor", manager_employee_id: null, manager_employee_name: null, phone: "+256 772 410 201", email: "sarah@shop.ug" }),
      person("e2", "Moses Okello", { phone: "+256 701 000 111", confirmation_status: "probation" }),
      person("e3", "Brian Wasswa", { department_id: "d2", department_name: "Stores", employment_status: "offboarding", payment_account_label: null }),
    ],
    leave_policies: [{ leave_type: "annual", annual_days: 21, carryover_days: 0, requires_approval: true, approval_flow: "owner_only", is_active: true }],
    leave_balances: [{ employee_id: "e2", employee_name: "Moses Okello", leave_type: "annual", available_days: 17, approved_days: 4, annual_days: 21 }],
    leave_requests: [
      { id: "lv1", employee_id: "e2", employee_name: "Moses Okello", leave_type: "annual", start_on: "2026-03-19T00:00:00Z", end_on: "2026-03-23T00:00:00Z", days_requested: 5, reason: "Wedding", status: "pending", created_at: "2026-03-01T00:00:00Z" },
    ],
    attendance_correction_requests: [{ id: "ac1", employee_id: "e3", employee_name: "Brian Wasswa", requested_status: "present", reason: null, status: "pending", created_at: "2026-03-05T00:00:00Z" }],
    shift_swap_requests: [],
    checklist_items: [{ id: "ck1", employee_id: "e3", employee_name: "Brian Wasswa", checklist_type: "offboarding", title: "Return the keys", status: "pending" }],
    attendance_records: [{ id: "at1", employee_id: "e1", employee_name: "Sarah Nakato", attendance_date: "2026-03-10T00:00:00Z", status: "present" }],
    shift_schedules: [],
    documents: [],
    document_acknowledgements: [],
    benefit_enrollments: [],
    benefit_plans: [],
    asset_assignments: [],
    performance_reviews: [],
  };
});

const PAGES: Record<string, () => Promise<{ default: () => ReactElement | null }>> = { manage: () => import("./page"), inbox: () => import("../inbox/page"), access: () => import("../access/page") };
const open = (path = "/light/hr/manage", role = "owner") => renderPage(PAGES[path.split("/").pop()!]!, { path, serve, role });
const region = (name: string) => within(screen.getByRole("region", { name }));
const posts = (t: Awaited<ReturnType<typeof open>>) => t.page.server.seen.filter((r) => r.method !== "GET").map((r) => [r.method, r.path, r.body]);

async function withMenus(t: Awaited<ReturnType<typeof open>>, load: () => Promise<{ default: () => ReactElement | null }> = () => import("./page")) {
  t.view.unmount();
  const { default: Page } = await load();
  const menus = await import("@ui/shared/menus");
  render(
    <menus.MenuProvider>
      <Page />
    </menus.MenuProvider>,
  );
  await t.settle();
}
const choose = (item: string) => fireEvent.click(within(screen.getByRole("menu", { name: "Actions for this row" })).getByRole("menuitem", { name: item }));

describe("the console's frame", () => {
  it("shows the tiles, the quick actions, the watchlist and the people table", async () => {
    await open();
    expect(screen.getByRole("heading", { name: "HR — Manage" })).toBeTruthy();
    expect(screen.getByRole("link", { name: "← HR home" }).getAttribute("href")).toBe("/light/hr");
    const head = region("HR workspace");
    expect(head.getByText("2 dept · 2 roles")).toBeTruthy();
    expect(head.getByText("4 days approved")).toBeTruthy();
    expect(head.getByText("1 shift scheduled")).toBeTruthy();
    expect(head.getByText("0 reviews · 1 offboarding")).toBeTruthy();
    expect(head.getByRole("button", { name: "Import employees" })).toBeTruthy();
    expect(head.getByRole("link", { name: "Clear 2 approvals" }).getAttribute("href")).toBe("/light/hr/inbox");
    const watch = region("Operational watchlist");
    expect(watch.getByText("Missing contact · 0")).toBeTruthy();
    expect(watch.getByText("Missing manager · 1")).toBeTruthy();
    expect(watch.getByText("1 gap · Needs manager.")).toBeTruthy();
    const table = within(screen.getByRole("table", { name: "Employees" }));
    expect(table.getAllByRole("row").slice(1).map((r) => (r as HTMLTableRowElement).cells[0]!.textContent)).toEqual(["Sarah NakatoKD001", "Moses OkelloKD002", "Brian WasswaKD003"]);
    expect(table.getAllByText("Reports to Sarah Nakato")).toHaveLength(2);
    expect(table.getByText("No manager")).toBeTruthy();
    expect(table.getByText("17d")).toBeTruthy();
    fireEvent.click(table.getByRole("button", { name: "Name" }));
    expect(table.getByRole("button", { name: "Name ▴" })).toBeTruthy();
    expect(table.getAllByRole("row").slice(1).map((r) => (r as HTMLTableRowElement).cells[0]!.textContent?.slice(0, 5))).toEqual(["Brian", "Moses", "Sarah"]);
    fireEvent.click(table.getByRole("button", { name: "Name ▴" }));
    expect(table.getAllByRole("row").slice(1).map((r) => (r as HTMLTableRowElement).cells[0]!.textContent?.slice(0, 5))).toEqual(["Sarah", "Moses", "Brian"]);
  });

  it("keeps the import to the owner", async () => {
    await open("/light/hr/manage", "accountant");
    expect(screen.queryByRole("button", { name: "Import employees" })).toBeNull();
  });

  it("scopes every list to a department and counts the matches", async () => {
    await open();
    fireEvent.change(screen.getByLabelText("Department scope"), { target: { value: "d2" } });
    expect(screen.getByText("1 match")).toBeTruthy();
    expect(within(screen.getByRole("table", { name: "Employees" })).getAllByRole("row")).toHaveLength(2);
    expect(screen.getByRole("link", { name: "Clear 1 approval" })).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Search employee, code, role, manager, phone, or email"), { target: { value: "zz" } });
    expect(screen.getByText("No employees match this search or filter.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear" }));
    expect(screen.getByText("3 matches")).toBeTruthy();
  });

  it("says when there is nobody yet, and when the workspace could not load", async () => {
    workspace = { ...workspace, employees: [] };
    const t = await open();
    expect(screen.getByText("No employees yet")).toBeTruthy();
    expect(screen.getByText("Core employee setup looks clean")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add first employee" }));
    expect(within(screen.getByRole("dialog")).getByText("Code preview: KD004")).toBeTruthy();
    t.view.unmount();
    workspace = null as unknown as Record<string, unknown>;
    const failing = await renderPage(() => import("./page"), { path: "/light/hr/manage", serve: (r) => (r.path === "/hr/workspace" ? { status: 500, json: { detail: "down" } } : serve(r)) });
    expect(screen.queryByText("Loading your team…")).toBeNull();
    expect(screen.getByRole("button", { name: "Try loading the HR workspace again" })).toBeTruthy();
    failing.view.unmount();
  });
});

describe("each route opens its section", () => {
  it.each([
    ["inbox", "Operations", "Time and leave"],
    ["analytics", "People", "Org design"],
    ["access", "Access", null],
    ["structure", "Structure", null],
    ["policies", "Policies", null],
  ] as const)("/light/hr/%s", async (route, section, mode) => {
    await renderPage(() => import(`../${route}/page.tsx`), { path: `/light/hr/${route}`, serve });
    expect(screen.getByRole("tab", { name: new RegExp(`^${section}`), selected: true })).toBeTruthy();
    if (mode) {
      fireEvent.click(screen.getByRole("tab", { name: "People" }));
      expect(screen.getByRole("tab", { name: mode, selected: true })).toBeTruthy();
    }
  });
});

describe("the console's writes", () => {
  it("asks before starting an exit and sends the console's note; a refusal shows the server's text", async () => {
    const t = await open();
    await withMenus(t);
    const row = screen.getByRole("row", { name: /Moses Okello/ });
    fireEvent.click(within(row).getByRole("button", { name: "Actions for this row" }));
    expect(within(screen.getByRole("menu")).getAllByRole("menuitem").map((m) => m.textContent)).toEqual(["Edit details", "Record leave", "Log attendance", "Start offboarding"]);
    choose("Start offboarding");
    const ask = within(screen.getByRole("dialog"));
    expect(ask.getByText("Start offboarding Moses Okello?")).toBeTruthy();
    fireEvent.click(ask.getByRole("button", { name: "Start offboarding" }));
    await t.settle();
    expect(posts(t)).toEqual([["POST", "/hr/employees/e2/offboarding/start", { note: "Started from HR workspace" }]]);
    expect(screen.getByText("Offboarding started.")).toBeTruthy();
    refuse = "They still hold kit. Everything must be returned first.";
    fireEvent.click(within(screen.getByRole("row", { name: /Brian Wasswa/ })).getByRole("button", { name: "Actions for this row" }));
    choose("Complete offboarding");
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Complete offboarding" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("They still hold kit. Everything must be returned first.");
  });

  it("creates a department from its dialog, which closes itself after the notice", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Add department" }));
    const dialog = within(screen.getByRole("dialog", { name: "Create department" }));
    fireEvent.click(dialog.getByRole("button", { name: "Create department" }));
    expect(dialog.getByRole("alert").textContent).toBe("Department name is required.");
    fireEvent.change(dialog.getByLabelText("Department name *"), { target: { value: "Deliveries" } });
    fireEvent.click(dialog.getByRole("button", { name: "Create department" }));
    await t.settle();
    expect(posts(t)).toEqual([["POST", "/hr/departments", { name: "Deliveries", description: null }]]);
    expect(dialog.getByText("Department created.")).toBeTruthy();
    // The dialog closes on its own timer; a loaded machine can pass waitFor's one second default before it fires.
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), { timeout: CLOSE_AFTER_MS + 4_000 });
  });

  it("refuses a phone another person has before any call", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Add employee" }));
    const dialog = within(screen.getByRole("dialog"));
    fireEvent.change(dialog.getByLabelText("Full name *"), { target: { value: "Ruth Namubiru" } });
    fireEvent.change(dialog.getByLabelText("Phone"), { target: { value: "+256  772 410201" } });
    fireEvent.change(dialog.getByLabelText("Base pay (UGX)"), { target: { value: "450000" } });
    fireEvent.click(dialog.getByRole("button", { name: "Create employee" }));
    await t.settle();
    expect(dialog.getByRole("alert").textContent).toBe("Phone number already belongs to Sarah Nakato.");
    expect(posts(t)).toEqual([]);
  });

  it("answers the approvals lane with the console's notes, and refuses offline", async () => {
    const t = await open("/light/hr/inbox");
    const lane = region("Approvals inbox");
    expect(lane.getAllByRole("listitem").map((li) => li.textContent?.split("Approve")[0])).toEqual(["Brian Wasswa · Attendance correctionPresent · No reason given", "Moses Okello · Annual leave5 days · Mar 19–Mar 23 · \"Wedding\""]);
    fireEvent.click(lane.getAllByRole("button", { name: "Approve" })[1]!);
    await t.settle();
    expect(posts(t)).toEqual([["POST", "/hr/leave-requests/lv1/approved", { response_note: "Approved from HR workspace" }]]);
    expect(screen.getByText("Leave request approved.")).toBeTruthy();
    t.page.online.value = false;
    fireEvent.click(lane.getAllByRole("button", { name: "Reject" })[0]!);
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(posts(t)).toHaveLength(1);
  });

  it("lists every attendance correction and shift swap waiting, past the lane's first six", async () => {
    const fix = (i: number) => ({ id: `ac${i}`, employee_id: "e3", employee_name: "Brian Wasswa", requested_status: "present", reason: null, status: "pending", created_at: `2026-03-0${i}T00:00:00Z` });
    workspace = {
      ...workspace,
      attendance_correction_requests: [1, 2, 3, 4, 5, 6, 7].map(fix),
      shift_swap_requests: [{ id: "sw1", employee_id: "e2", employee_name: "Moses Okello", target_employee_name: "Brian Wasswa", shift_label: "Day shift", shift_date: "2026-03-20T00:00:00Z", reason: null, status: "pending", created_at: null }],
    };
    const t = await open("/light/hr/inbox");
    expect(region("Approvals inbox").getAllByRole("listitem")).toHaveLength(6);
    expect(region("Attendance corrections").getAllByRole("listitem")).toHaveLength(7);
    const swaps = region("Shift swap requests");
    expect(swaps.getAllByRole("listitem").map((li) => li.textContent?.split("Approve")[0]?.startsWith("Moses Okello · Shift swap"))).toEqual([true]);
    fireEvent.click(swaps.getByRole("button", { name: "Reject" }));
    await t.settle();
    expect(posts(t)).toEqual([["POST", "/hr/shift-swaps/sw1/rejected", { response_note: "Rejected from HR workspace" }]]);
  });

  it("keeps each approval busy on its own row: a second row's answer never frees the first for a second send", async () => {
    let release = () => {};
    const held = new Promise<void>((r) => (release = r));
    const t = await renderPage(PAGES.inbox!, {
      path: "/light/hr/inbox",
      serve: (r) => (r.method === "POST" && r.path === "/hr/leave-requests/lv1/approved" ? held.then(() => ({ status: 200, json: { ok: true } })) : serve(r)),
    });
    const lane = region("Approvals inbox");
    const approve = () => lane.getAllByRole("button", { name: "Approve" });
    fireEvent.click(approve()[1]!);
    fireEvent.click(approve()[1]!);
    fireEvent.click(approve()[0]!);
    await t.settle();
    expect(approve()[1]!.hasAttribute("disabled")).toBe(true);
    fireEvent.click(approve()[1]!);
    release();
    await t.settle();
    expect(posts(t).map((p) => p[1])).toEqual(["/hr/leave-requests/lv1/approved", "/hr/attendance-corrections/ac1/approved"]);
  });

  it("fills the access form from a profile, sends the ticked modules, and asks before revoking", async () => {
    const t = await open("/light/hr/access");
    await withMenus(t, () => import("../access/page"));
    const section = region("Access");
    expect(section.getByText("Employees provisioned for workspace access")).toBeTruthy();
    fireEvent.change(section.getByLabelText("Choose employee"), { target: { value: "e2" } });
    expect(section.getByText("No access yet", { exact: false })).toBeTruthy();
    fireEvent.change(section.getByLabelText("Employee email for login access"), { target: { value: "moses@shop.ug" } });
    fireEvent.click(section.getByRole("button", { name: "POS teammate" }));
    expect(section.getByText("Hybrid employee workspace")).toBeTruthy();
    fireEvent.click(section.getByRole("button", { name: "Create employee access" }));
    await t.settle();
    expect(posts(t)).toEqual([
      [
        "POST",
        "/hr/employees/e2/access",
        {
          invite_email: "moses@shop.ug",
          invite_phone: "+256 701 000 111",
          dashboard_type: "hybrid",
          grants: [
            { module_key: "hr_self_service", permissions: ["view"], constraints: { scope: "self" } },
            { module_key: "payroll_self_service", permissions: ["view"], constraints: { scope: "self" } },
            { module_key: "pos", permissions: ["view", "sell"] },
          ],
        },
      ],
    ]);
    expect(t.asked("/hr/access").length).toBeGreaterThan(1);
    fireEvent.change(section.getByLabelText("Choose employee"), { target: { value: "e1" } });
    expect(section.getByRole("button", { name: "Update employee access" })).toBeTruthy();
    const register = within(screen.getByRole("table", { name: "Access register" }));
    fireEvent.click(register.getByRole("button", { name: "Actions for this row" }));
    choose("Revoke access");
    const ask = within(screen.getByRole("dialog"));
    expect(ask.getByText("Revoke access for Sarah Nakato?")).toBeTruthy();
    fireEvent.click(ask.getByRole("button", { name: "Revoke access" }));
    await t.settle();
    expect(posts(t).at(-1)).toEqual(["POST", "/hr/employees/e1/access/revoke", {}]);
    expect(screen.getByText("Employee access revoked.")).toBeTruthy();
  });
});
