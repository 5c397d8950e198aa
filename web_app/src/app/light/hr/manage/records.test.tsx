// @vitest-environment jsdom
// The console's records over the scripted server: the lifecycle mode, the
// Operations record tables and their row actions, the record forms, and the
// add/edit employee dialog built on the employee file's form.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { CLOSE_AFTER_MS } from "../console-forms";

let workspace: Record<string, unknown> = {};
let refuse: { status: number; detail: string } | null = null;

const person = (id: string, full_name: string, extra: Record<string, unknown> = {}) => ({
  id, full_name, employee_code: `KD00${id.slice(1)}`, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: null, manager_employee_name: null,
  phone: null, email: null, hire_date: "2024-01-02T00:00:00Z", probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: "mobile_money", payment_account_label: "MTN", last_paid_at: null, ...extra,
});

function serve(req: SeenRequest) {
  if (req.path === "/hr/workspace") return { status: 200, json: workspace };
  if (req.path === "/hr/access") return { status: 200, json: { items: [] } };
  if (req.method !== "GET" && req.path.startsWith("/hr/")) return refuse ? { status: refuse.status, json: refuse.detail ? { detail: refuse.detail } : {} } : { status: 200, json: { ok: true } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
// jsdom has no object URLs; the download hands its blob over through one
URL.createObjectURL = () => "blob:vek-test";
URL.revokeObjectURL = () => undefined;

// Files go straight to the API, outside the client: downloads and uploads.
let files: Array<{ url: string; init: RequestInit }> = [];
function fileServer(status: number) {
  files = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    files.push({ url, init });
    return new Response(status === 200 ? "%PDF-1.4" : JSON.stringify(status === 201 ? { id: "doc9" } : { detail: "Gone." }), { status });
  });
}
afterEach(() => vi.unstubAllGlobals());
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuse = null;
  workspace = {
    summary: { active_employee_count: 2 },
    settings: { employee_code_prefix: "KD", next_employee_code_preview: "KD003" },
    departments: [{ id: "d1", name: "Shop floor", description: null, is_active: true }],
    job_roles: [{ id: "r1", title: "Cashier", description: null, is_active: true }],
    employees: [
      person("e1", "Sarah Nakato", { role_title: "Supervisor", phone: "+256 772 410 201", email: "sarah@shop.ug", national_id: "CM900" }),
      person("e2", "Moses Okello", { phone: "+256701000111", manager_employee_id: "e1", manager_employee_name: "Sarah Nakato", payment_account_label: null }),
    ],
    leave_policies: [],
    leave_balances: [],
    leave_requests: [],
    attendance_correction_requests: [],
    shift_swap_requests: [],
    checklist_items: [
      { id: "ck1", employee_id: "e2", employee_name: "Moses Okello", checklist_type: "onboarding", title: "Issue laptop access", status: "pending", due_at: "2026-03-12T09:00:00Z" },
      { id: "ck2", employee_id: "e1", employee_name: "Sarah Nakato", checklist_type: "onboarding", title: "Sign handbook", status: "completed", due_at: null },
    ],
    documents: [
      { id: "doc1", employee_id: "e2", employee_name: "Moses Okello", title: "Signed contract", file_name: "contract.pdf", document_type: "contract", requires_acknowledgement: true, acknowledgement_status: "pending" },
      { id: "doc2", employee_id: "e1", employee_name: "Sarah Nakato", title: "ID copy", file_name: "id.png", document_type: "id_copy", requires_acknowledgement: false, acknowledgement_status: null },
    ],
    document_acknowledgements: [{ document_id: "doc1", status: "pending" }],
    attendance_records: [{ id: "at1", employee_id: "e1", employee_name: "Sarah Nakato", attendance_date: "2026-03-10T00:00:00Z", status: "present", check_in_at: "2026-03-10T08:05:00Z", check_out_at: null }],
    shift_schedules: [{ id: "sh1", employee_id: "e2", employee_name: "Moses Okello", department_id: "d1", shift_date: "2026-03-11T00:00:00Z", shift_label: "Day shift", location_label: "Head office", status: "scheduled" }],
    benefit_plans: [{ id: "p1", name: "Medical cover", is_active: true }],
    benefit_enrollments: [],
    asset_assignments: [
      { id: "ast1", employee_id: "e2", employee_name: "Moses Okello", asset_label: "Dell Latitude laptop", serial_number: "DL-42", status: "issued", due_back_on: null },
      { id: "ast2", employee_id: "e1", employee_name: "Sarah Nakato", asset_label: "Radio", serial_number: null, status: "returned", due_back_on: null },
    ],
    performance_reviews: [],
  };
});

const open = (path = "/light/hr/operations") =>
  renderPage(path.endsWith("operations") ? () => import("../operations/page") : () => import("./page"), { path, serve, role: "owner" });
const writes = (t: Awaited<ReturnType<typeof open>>) => t.page.server.seen.filter((r) => r.method !== "GET").map((r) => [r.method, r.path, r.body]);

async function withMenus(t: Awaited<ReturnType<typeof open>>) {
  t.view.unmount();
  const { default: Page } = await import("../operations/page");
  const menus = await import("@ui/shared/menus");
  render(
    <menus.MenuProvider>
      <Page />
    </menus.MenuProvider>,
  );
  await t.settle();
}
const rowMenu = (table: string, row: RegExp) => fireEvent.click(within(within(screen.getByRole("table", { name: table })).getByRole("row", { name: row })).getByRole("button", { name: "Actions for this row" }));
const menuItems = () => within(screen.getByRole("menu")).getAllByRole("menuitem").map((m) => m.textContent);
const choose = (item: string) => fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: item }));

describe("the Operations record tables", () => {
  it("show each record with its words, and their row menus send the writes", async () => {
    const t = await open();
    await withMenus(t);
    const docs = within(screen.getByRole("table", { name: "Documents" }));
    expect(docs.getByRole("row", { name: /Signed contract/ }).textContent).toContain("Waiting");
    expect(docs.getByRole("row", { name: /ID copy/ }).textContent).toContain("Not required");
    expect(within(screen.getByRole("table", { name: "Attendance" })).getByRole("row", { name: /Sarah Nakato/ }).textContent).toContain("08:05");
    expect(within(screen.getByRole("table", { name: "Shifts" })).getByRole("row", { name: /Moses Okello/ }).textContent).toContain("Mar 11, 2026");

    rowMenu("Checklists", /Issue laptop access/);
    expect(menuItems()).toEqual(["Mark done"]);
    choose("Mark done");
    await t.settle();
    rowMenu("Checklists", /Sign handbook/);
    choose("Reopen");
    await t.settle();
    expect(screen.getByText("Checklist item reopened.")).toBeTruthy();

    rowMenu("Documents", /Signed contract/);
    expect(menuItems()).toEqual(["Acknowledge", "Download"]);
    choose("Acknowledge");
    await t.settle();
    expect(screen.getByText("Document acknowledged.")).toBeTruthy();
    fileServer(200);
    rowMenu("Documents", /ID copy/);
    expect(menuItems()).toEqual(["Download"]);
    choose("Download");
    await t.settle();
    await waitFor(() => expect(screen.getByText("Employee document downloaded.")).toBeTruthy());

    rowMenu("Assets and accountability", /Dell Latitude laptop/);
    choose("Return");
    await t.settle();
    expect(screen.getByText("Asset marked as returned.")).toBeTruthy();
    // a returned asset has nothing left to do
    expect(within(within(screen.getByRole("table", { name: "Assets and accountability" })).getByRole("row", { name: /Radio/ })).queryByRole("button")).toBeNull();
    expect(writes(t)).toEqual([
      ["PATCH", "/hr/checklist-items/ck1", { status: "completed" }],
      ["PATCH", "/hr/checklist-items/ck2", { status: "pending" }],
      ["POST", "/hr/documents/doc1/acknowledge", {}],
      ["POST", "/hr/asset-assignments/ast1/return", {}],
    ]);
    expect(files.map((f) => [f.url.replace(/^.*?(\/hr\/)/, "$1"), f.init.method])).toEqual([["/hr/documents/doc2/download", "GET"]]);
  });

  it("shows the server's refusal, and the console's text when a download fails", async () => {
    const t = await open();
    await withMenus(t);
    refuse = { status: 409, detail: "That is already back in." };
    rowMenu("Assets and accountability", /Dell Latitude laptop/);
    choose("Return");
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("That is already back in.");
    fileServer(404);
    rowMenu("Documents", /ID copy/);
    choose("Download");
    await t.settle();
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("Unable to download this document right now."));
  });
});

describe("the lifecycle mode", () => {
  it("toggles a checklist item by its Done / Pending button and marks returned assets", async () => {
    const t = await open("/light/hr/manage");
    fireEvent.click(screen.getByRole("tab", { name: "Lifecycle and docs" }));
    const items = within(screen.getByRole("region", { name: "Checklist items" }));
    expect(items.getAllByRole("button").map((b) => b.textContent)).toEqual(["Add checklist item", "Pending", "Done"]);
    fireEvent.click(items.getByRole("button", { name: "Pending" }));
    await t.settle();
    expect(writes(t)).toEqual([["PATCH", "/hr/checklist-items/ck1", { status: "completed" }]]);
    const assets = within(screen.getByRole("region", { name: "Asset assignments" }));
    expect(assets.getByText("Returned")).toBeTruthy();
    expect(assets.getAllByRole("button", { name: "Return" })).toHaveLength(1);
    expect(within(screen.getByRole("region", { name: "Employee documents" })).getAllByRole("button", { name: "Download" })).toHaveLength(2);
  });
});

describe("the record forms", () => {
  it("issues an asset from its dialog, which closes itself after the notice", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("group", { name: "Record forms" })).getByRole("button", { name: "Issue asset to employee" }));
    const dialog = within(screen.getByRole("dialog", { name: "Issue asset to employee" }));
    fireEvent.click(dialog.getByRole("button", { name: "Issue asset" }));
    expect(dialog.getByRole("alert").textContent).toBe("Employee is required.");
    fireEvent.change(dialog.getByLabelText("Employee *"), { target: { value: "e2" } });
    fireEvent.change(dialog.getByLabelText("Asset label *"), { target: { value: "Dell Latitude laptop" } });
    fireEvent.change(dialog.getByLabelText("Due back"), { target: { value: "2026-09-01" } });
    fireEvent.click(dialog.getByRole("button", { name: "Issue asset" }));
    await t.settle();
    expect(writes(t)).toEqual([
      ["POST", "/hr/asset-assignments", { employee_id: "e2", asset_label: "Dell Latitude laptop", asset_type: "equipment", serial_number: null, issued_on: null, due_back_on: "2026-09-01T00:00:00Z", note: null }],
    ]);
    expect(dialog.getByText("Asset issued to employee.")).toBeTruthy();
    // The dialog closes on its own timer; a loaded machine can pass waitFor's one second default before it fires.
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), { timeout: CLOSE_AFTER_MS + 4_000 });
  });

  it("refuses a file over 20 MB before sending, and uploads a document as a multipart form", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("group", { name: "Record forms" })).getByRole("button", { name: "Upload employee document" }));
    const dialog = within(screen.getByRole("dialog", { name: "Upload employee document" }));
    fireEvent.change(dialog.getByLabelText("Employee *"), { target: { value: "e2" } });
    fireEvent.change(dialog.getByLabelText("Document title *"), { target: { value: "Signed contract" } });
    fireEvent.click(dialog.getByRole("button", { name: "Upload document" }));
    expect(dialog.getByRole("alert").textContent).toBe("File is required.");
    const big = new File(["x"], "scan.tif");
    Object.defineProperty(big, "size", { value: 20 * 1024 * 1024 + 1 });
    fireEvent.change(dialog.getByLabelText("File *"), { target: { files: [big] } });
    fireEvent.click(dialog.getByRole("button", { name: "Upload document" }));
    expect(dialog.getByRole("alert").textContent).toBe("scan.tif: over the 20 MB limit");
    expect(writes(t)).toEqual([]);
    fileServer(201);
    fireEvent.change(dialog.getByLabelText("File *"), { target: { files: [new File(["%PDF"], "contract.pdf")] } });
    fireEvent.click(dialog.getByRole("button", { name: "Upload document" }));
    await t.settle();
    await waitFor(() => expect(dialog.getByText("Employee document uploaded.")).toBeTruthy());
    expect(files.map((f) => [f.url.replace(/^.*?(\/hr\/)/, "$1"), f.init.method])).toEqual([["/hr/employees/e2/documents", "POST"]]);
    const form = files[0]!.init.body as FormData;
    expect([form.get("title"), form.get("document_type"), form.get("note"), (form.get("file") as File).name]).toEqual(["Signed contract", "contract", "", "contract.pdf"]);
  });

  it("enrolls a person in an active plan and shows the server's refusal", async () => {
    const t = await open();
    fireEvent.click(within(screen.getByRole("group", { name: "Record forms" })).getByRole("button", { name: "Enroll in benefit plan" }));
    const dialog = within(screen.getByRole("dialog", { name: "Enroll in benefit plan" }));
    fireEvent.change(dialog.getByLabelText("Employee *"), { target: { value: "e1" } });
    fireEvent.change(dialog.getByLabelText("Benefit plan *"), { target: { value: "p1" } });
    refuse = { status: 409, detail: "Sarah Nakato is already on Medical cover." };
    fireEvent.click(dialog.getByRole("button", { name: "Save enrollment" }));
    await t.settle();
    expect(dialog.getByRole("alert").textContent).toBe("Sarah Nakato is already on Medical cover.");
    expect(writes(t)[0]).toMatchObject(["POST", "/hr/benefit-enrollments", { employee_id: "e1", benefit_plan_id: "p1", status: "active", ended_on: null }]);
  });
});

describe("the add/edit employee dialog", () => {
  it("edits a person on the employee file's form, keeps details it never showed, and answers a 422 with its prefix", async () => {
    const t = await open("/light/hr/manage");
    fireEvent.click(within(screen.getByRole("region", { name: "Operational watchlist" })).getByRole("button", { name: "Moses Okello" }));
    const dialog = within(screen.getByRole("dialog", { name: "Edit employee" }));
    expect((dialog.getByLabelText("Full name *") as HTMLInputElement).value).toBe("Moses Okello");
    expect((dialog.getByLabelText("Reports to (manager)") as HTMLSelectElement).value).toBe("e1");
    fireEvent.change(dialog.getByLabelText("Phone"), { target: { value: "+256 772410 201" } });
    fireEvent.click(dialog.getByRole("button", { name: "Save changes" }));
    expect(dialog.getByRole("alert").textContent).toBe("Phone number already belongs to Sarah Nakato.");
    expect(writes(t)).toEqual([]);
    fireEvent.change(dialog.getByLabelText("Phone"), { target: { value: "+256 701 000 111" } });
    refuse = { status: 422, detail: "Role is too long." };
    fireEvent.click(dialog.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(dialog.getByRole("alert").textContent).toBe("Employee details need attention: Role is too long.");
    const [method, path, body] = writes(t)[0]!;
    expect([method, path]).toEqual(["PATCH", "/hr/employees/e2"]);
    expect(body).toMatchObject({ full_name: "Moses Okello", phone: "+256 701 000 111", manager_employee_id: "e1" });
    expect(body).not.toHaveProperty("national_id");
    fireEvent.click(dialog.getByRole("button", { name: "New instead" }));
    const fresh = within(screen.getByRole("dialog", { name: "Add employee" }));
    expect(fresh.getByText("Code preview: KD003")).toBeTruthy();
    expect((fresh.getByLabelText("Full name *") as HTMLInputElement).value).toBe("");
  });

  it("creates a person with their pay in minor units", async () => {
    const t = await open("/light/hr/manage");
    fireEvent.click(screen.getByRole("button", { name: "Add employee" }));
    const dialog = within(screen.getByRole("dialog", { name: "Add employee" }));
    fireEvent.change(dialog.getByLabelText("Full name *"), { target: { value: "Ruth Namubiru" } });
    fireEvent.change(dialog.getByLabelText("Email"), { target: { value: "ruth@shop.ug" } });
    fireEvent.click(dialog.getByRole("button", { name: "Create employee" }));
    expect(dialog.getByRole("alert").textContent).toBe("Please set a monthly pay to add them to payroll.");
    fireEvent.change(dialog.getByLabelText("Base pay (UGX)"), { target: { value: "450000" } });
    fireEvent.click(dialog.getByRole("button", { name: "Create employee" }));
    await t.settle();
    expect(writes(t)[0]).toMatchObject(["POST", "/hr/employees", { full_name: "Ruth Namubiru", email: "ruth@shop.ug", default_amount_minor: 450000, currency: "UGX" }]);
    expect(dialog.getByText("Employee created in HR. Payroll will now pick them up automatically.")).toBeTruthy();
  });
});
