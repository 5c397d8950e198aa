// @vitest-environment jsdom
// HR home over the scripted server: the home tab, answering a request (and a
// refusal), the requests, people and chart tabs, a person's drawer, recording
// time off, and answers refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const today = new Date().toISOString().slice(0, 10);
let workspace: Record<string, unknown> = {};
let refuse = false;

const person = (id: string, full_name: string, extra: Record<string, unknown> = {}) => ({
  id, full_name, employee_code: null, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: null, manager_employee_name: null,
  phone: null, email: null, hire_date: "2024-01-02T00:00:00Z", probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: "mobile_money", payment_account_label: "+256 772 410 201", last_paid_at: null, ...extra,
});

let saveRefusal: { status: number; json: unknown } | null = null;

function serve(req: SeenRequest) {
  if (req.path === "/hr/workspace") return { status: 200, json: workspace };
  if (req.path === "/businesses/current") return { status: 200, json: { id: "b1", name: "Kampala Duka", base_currency: "KES" } };
  if (req.path.startsWith("/hr/employees") && req.method !== "GET" && saveRefusal) return saveRefusal;
  if (req.method !== "GET" && req.path.startsWith("/hr/")) return refuse ? { status: 409, json: { detail: "That leave request has already been answered." } } : { status: 200, json: { status: "done" } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuse = false;
  saveRefusal = null;
  workspace = {
    summary: { active_employee_count: 3, active_department_count: 2, today_present_count: 2 },
    departments: [{ id: "d1", name: "Shop floor", is_active: true }, { id: "d2", name: "Stores", is_active: true }],
    employees: [
      person("e1", "Sarah Nakato", { role_title: "Supervisor", hire_date: `2023-${today.slice(5)}T00:00:00Z` }),
      person("e2", "Ruth Namubiru", { manager_employee_id: "e1", manager_employee_name: "Sarah Nakato" }),
      person("e3", "Brian Wasswa", { department_id: null, department_name: null, confirmation_status: "probation", manager_employee_id: "e1" }),
    ],
    leave_requests: [
      { id: "lv1", employee_id: "e2", employee_name: "Ruth Namubiru", leave_type: "annual", start_on: "2026-03-19T00:00:00Z", end_on: "2026-03-23T00:00:00Z", days_requested: 5, reason: "Wedding", status: "pending", created_at: null },
      { id: "lv2", employee_id: "e1", employee_name: "Sarah Nakato", leave_type: "sick", start_on: `${today}T00:00:00Z`, end_on: `${today}T00:00:00Z`, days_requested: 1, reason: null, status: "approved", created_at: null },
    ],
    attendance_correction_requests: [{ id: "ac1", employee_id: "e2", employee_name: "Ruth Namubiru", requested_status: "present", reason: null, status: "pending", created_at: null }],
    shift_swap_requests: [],
    leave_balances: [{ employee_id: "e2", leave_type: "annual", available_days: 16, annual_days: 21 }],
    checklist_items: [{ id: "ck1", employee_id: "e3", checklist_type: "onboarding", title: "Issue a uniform", status: "pending" }],
    documents: [],
    document_acknowledgements: [],
    benefit_enrollments: [],
    asset_assignments: [],
  };
});

const open = () => renderPage(() => import("./page"), { path: "/light/hr", serve });
const region = (name: string) => within(screen.getByRole("region", { name }));

describe("HR home", () => {
  it("shows what waits, the team, the suggestions and who is off, with the queue on the Requests tab", async () => {
    await open();
    expect(region("What needs you today").getByText("2 things waiting on you")).toBeTruthy();
    expect(region("What needs you today").getByText("Annual leave · 5d · Mar 19–Mar 23")).toBeTruthy();
    expect(region("What needs you today").getByRole("button", { name: "+ 1 attendance correction and 0 shift swaps to review →" })).toBeTruthy();
    expect(region("Your team").getByText("3")).toBeTruthy();
    expect(region("✨ Wendari suggests").getByRole("button", { name: "Sarah — 3-year work anniversary today" })).toBeTruthy();
    expect(region("✨ Wendari suggests").getByRole("button", { name: "Brian is missing a department" })).toBeTruthy();
    expect(region("Who's off this week").getByRole("button", { name: "Sarah Nakato" })).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Requests · 2" })).toBeTruthy();
    expect(screen.getByRole("link", { name: "Manage & settings" }).getAttribute("href")).toBe("/light/hr/manage");
  });

  it("approves leave with its note and reloads, and shows the page's text when the answer is refused", async () => {
    const t = await open();
    fireEvent.click(region("What needs you today").getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests/lv1/approved")[0]!.body).toEqual({ response_note: "Approved" });
    expect(screen.getByText("Request approved.")).toBeTruthy();
    expect(t.asked("/hr/workspace").length).toBeGreaterThan(1);
    refuse = true;
    fireEvent.click(screen.getByRole("tab", { name: "Requests · 2" }));
    const list = within(screen.getByRole("list", { name: "Requests waiting" }));
    expect(list.getByText("Present · No reason given")).toBeTruthy();
    fireEvent.click(list.getAllByRole("button", { name: "Decline" })[1]!);
    await t.settle();
    expect(t.asked("/hr/attendance-corrections/ac1/rejected")[0]!.body).toEqual({ response_note: "Declined" });
    expect(screen.getByRole("alert").textContent).toBe("Could not update the request.");
  });

  it("refuses an answer offline with the connection text", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(region("What needs you today").getByRole("button", { name: "Decline" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.some((r) => r.method === "POST")).toBe(false);
  });

  it("searches people, opens a person's drawer and adds an onboarding task", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "People" }));
    expect(screen.getAllByRole("button", { name: /Probation|Confirmed/ })).toHaveLength(3);
    fireEvent.change(screen.getByPlaceholderText("Search name, code, role, phone…"), { target: { value: "zz" } });
    expect(screen.getByText("No one matches “zz”.")).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText("Search name, code, role, phone…"), { target: { value: "brian" } });
    fireEvent.click(screen.getByRole("button", { name: /Brian Wasswa/ }));
    const drawer = within(screen.getByRole("complementary", { name: "Brian Wasswa" }));
    expect(drawer.getByText("+256 772 410 201 (Mobile money)")).toBeTruthy();
    fireEvent.click(drawer.getByRole("tab", { name: "Onboarding" }));
    expect(drawer.getByText("0/1")).toBeTruthy();
    fireEvent.change(drawer.getByPlaceholderText("Add an onboarding task…"), { target: { value: "Issue a name badge" } });
    fireEvent.click(drawer.getByRole("button", { name: "Add" }));
    await t.settle();
    expect(t.asked("/hr/checklist-items")[0]!.body).toEqual({ employee_id: "e3", checklist_type: "onboarding", title: "Issue a name badge", due_at: null, note: null });
    fireEvent.click(drawer.getByRole("checkbox"));
    await t.settle();
    expect(t.asked("/hr/checklist-items/ck1")[0]!.body).toEqual({ status: "completed" });
  });

  it("draws the org chart and says when nobody is on the books", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Org chart" }));
    expect(screen.getByRole("button", { name: /Sarah Nakato.*Supervisor · 2 reports/ })).toBeTruthy();
    workspace = { ...workspace, employees: [], leave_requests: [], attendance_correction_requests: [] };
    t.view.unmount();
    await open();
    expect(region("What needs you today").getByText("No leave, attendance, or shift requests need approval. Nice.")).toBeTruthy();
    expect(region("✨ Wendari suggests").getByText("All calm — nothing needs a nudge right now.")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "People" }));
    expect(screen.getByText("No employees yet.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "+ Add your first employee" }));
    expect(screen.getByRole("dialog", { name: "Add employee" })).toBeTruthy();
  });

  it("records time off: offers the system's leave types, refuses without a person, then sends the days", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Time off" }));
    fireEvent.click(screen.getByRole("button", { name: "+ Record time off" }));
    const dialog = within(screen.getByRole("dialog"));
    fireEvent.click(dialog.getByRole("button", { name: "Record time off" }));
    expect(dialog.getByRole("alert").textContent).toBe("Choose who this time off is for.");
    const types = dialog.getByLabelText("Type") as HTMLSelectElement;
    expect([...types.options].map((o) => o.value)).toEqual(["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"]);
    fireEvent.change(dialog.getByLabelText("Employee *"), { target: { value: "e2" } });
    fireEvent.change(dialog.getByLabelText("From *"), { target: { value: "2026-04-06" } });
    fireEvent.change(dialog.getByLabelText("To *"), { target: { value: "2026-04-08" } });
    expect(dialog.getByText("That's 3 days of time off.")).toBeTruthy();
    fireEvent.click(dialog.getByRole("button", { name: "Record time off" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests")[0]!.body).toEqual({ employee_id: "e2", leave_type: "annual", start_on: "2026-04-06T00:00:00Z", end_on: "2026-04-08T00:00:00Z", days_requested: 3, reason: null });
    expect(screen.getByText("Time off recorded — 3 days.")).toBeTruthy();
  });

  it("adds an employee from its dialog: a name, then a pay, then the notice and the list reloads", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "+ Add employee" }));
    const dialog = within(screen.getByRole("dialog", { name: "Add employee" }));
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    expect(dialog.getByRole("alert").textContent).toBe("Please enter the person's name.");
    fireEvent.change(dialog.getByLabelText("Full name *"), { target: { value: "Grace Achieng" } });
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    expect(dialog.getByRole("alert").textContent).toBe("Please set a monthly pay to add them to payroll.");
    fireEvent.change(dialog.getByLabelText("Base pay (KES)"), { target: { value: "25000" } });
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    await t.settle();
    const sent = t.asked("/hr/employees");
    expect(sent).toHaveLength(1);
    expect(sent[0]!.method).toBe("POST");
    expect(sent[0]!.body).toMatchObject({ full_name: "Grace Achieng", default_amount_minor: 2_500_000, currency: "KES" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Employee added — payroll will pick them up automatically.")).toBeTruthy();
    expect(t.asked("/hr/workspace").length).toBeGreaterThan(1);
  });

  it("edits the person open in the drawer, and shows the server's reason when the save is refused", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "People" }));
    fireEvent.click(screen.getByRole("button", { name: /Ruth Namubiru/ }));
    const drawer = within(screen.getByRole("complementary", { name: "Ruth Namubiru" }));
    fireEvent.click(drawer.getByRole("tab", { name: "Documents" }));
    expect(drawer.getByRole("link", { name: "Add documents in Manage →" }).getAttribute("href")).toBe("/light/hr/manage");
    saveRefusal = { status: 409, json: { detail: "Another person already has that phone number." } };
    fireEvent.click(drawer.getByRole("button", { name: "Edit this employee →" }));
    const dialog = within(screen.getByRole("dialog", { name: "Edit employee" }));
    expect((dialog.getByLabelText("Full name *") as HTMLInputElement).value).toBe("Ruth Namubiru");
    fireEvent.change(dialog.getByLabelText("Full name *"), { target: { value: "Ruth Namubiru Kato" } });
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(dialog.getByRole("alert").textContent).toBe("Another person already has that phone number.");
    saveRefusal = null;
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    await t.settle();
    const sent = t.asked("/hr/employees/e2");
    expect(sent.map((r) => r.method)).toEqual(["PATCH", "PATCH"]);
    expect(sent[1]!.body).toMatchObject({ full_name: "Ruth Namubiru Kato", currency: "KES" });
    expect(screen.getByText("Employee updated.")).toBeTruthy();
  });
});
