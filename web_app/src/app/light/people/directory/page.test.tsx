// @vitest-environment jsdom
// The staff sheet over the scripted server: tabs and empty texts, a paste with
// refused rows, edits of several rows, the entry keys, the drawer's quick edit,
// "Add somebody" online and offline, and the kept list under a load error.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { StaffRow } from "./staff-sheet";

let employees: StaffRow[] = [];
let failList = false;
const person = (employee_id: string, employee_name: string, over: Partial<StaffRow> = {}): StaffRow => ({
  employee_id, employee_name, employee_code: null, role_title: null, department_id: null, department_name: null, manager_employee_id: null,
  manager_employee_name: null, phone: null, email: null, national_id: null, nssf_number: null, tin: null, mobile_money_number: null,
  hire_date: null, default_amount_minor: 450_000, currency: "UGX", payment_cadence: "monthly", confirmation_status: "confirmed",
  is_active: true, employment_status: "active", branch_id: "b1", last_paid_at: null, ...over,
});

function directory() {
  const active = employees.filter((e) => e.is_active);
  return {
    summary: {
      active_count: active.length,
      leaving_count: active.filter((e) => e.employment_status === "offboarding").length,
      on_probation_count: active.filter((e) => e.confirmation_status === "probation").length,
      monthly_cost_minor: active.length ? [{ currency: "UGX", amount_minor: active.reduce((s, e) => s + (e.default_amount_minor ?? 0), 0) }] : [],
    },
    departments: [{ id: "d1", name: "Shop floor", is_active: true }, { id: "d2", name: "Stores", is_active: true }, { id: "d3", name: "Deliveries", is_active: false }],
    job_roles: [{ id: "r1", title: "Supervisor", is_active: true }],
    branches: [{ id: "b1", name: "Kireka shop" }],
    employees,
  };
}

function serve(req: SeenRequest) {
  if (req.path === "/hr/directory") return failList ? { status: 500, json: { detail: "The server is busy." } } : { status: 200, json: directory() };
  if (req.path === "/hr/employees" && req.method === "POST") {
    const body = req.body as Record<string, unknown>;
    if (body.full_name === "Refused") return { status: 422, json: { detail: "That code is taken." } };
    const made = person(`e${employees.length + 1}`, String(body.full_name), { default_amount_minor: body.default_amount_minor as number });
    employees.push(made);
    return { status: 201, json: made };
  }
  const edit = /^\/hr\/employees\/([^/]+)$/.exec(req.path);
  if (edit && req.method === "PATCH") {
    const e = employees.find((x) => x.employee_id === edit[1])!;
    const body = req.body as Record<string, unknown>;
    if (body.phone === "refuse") return { status: 422, json: { detail: "Phone: at most 32 characters." } };
    Object.assign(e, body, body.full_name ? { employee_name: body.full_name } : {});
    return { status: 200, json: e };
  }
  return undefined;
}

// the first load transforms the page's modules, and each render loads them afresh:
// both take a while on a machine busy with other builds
vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  employees = [
    person("e1", "Sarah Nakato", { employee_code: "KD001", role_title: "Supervisor", department_id: "d1", department_name: "Shop floor", phone: "0772 410201", default_amount_minor: 900_000, hire_date: "2023-01-02T00:00:00Z" }),
    person("e2", "Moses Okello", { employee_code: "KD002", manager_employee_id: "e1", manager_employee_name: "Sarah Nakato" }),
    person("e3", "Brian Wasswa", { confirmation_status: "probation", default_amount_minor: 400_000 }),
    person("e4", "Amina Auma", { employment_status: "offboarding", default_amount_minor: 380_000 }),
  ];
  failList = false;
});

const open = (path = "/light/people/directory") => renderPage(() => import("./page"), { path, serve });
const grid = () => screen.getByRole("grid", { name: "People" });
const press = (el: HTMLElement, key: string) => fireEvent.keyDown(el, { key });
const paste = (text: string) => fireEvent.paste(grid(), { clipboardData: { getData: (t: string) => (t === "text/plain" ? text : "") } });
const names = () => within(grid()).queryAllByRole("row").map((r) => r.querySelector('[role="gridcell"]')?.textContent ?? "").filter(Boolean);

function moveTo(right: number, rowNo: number) {
  const g = grid();
  act(() => g.focus());
  fireEvent.keyDown(g, { key: "Home", ctrlKey: true });
  for (let i = 0; i < right; i++) press(g, "ArrowRight");
  for (let i = 1; i < rowNo; i++) press(g, "ArrowDown");
}

function typeInto(right: number, rowNo: number, label: string, text: string) {
  moveTo(right, rowNo);
  press(grid(), "F2");
  const editor = screen.getByRole("textbox", { name: `${label}, row ${rowNo}` });
  fireEvent.change(editor, { target: { value: text } });
  press(editor, "Enter");
}

describe("the sheet", () => {
  it("heads with the counts and the month's wages, lists the working people by name and switches tabs", async () => {
    await open();
    expect(screen.getByText("3 working, 1 on probation, 1 leaving · UGX 2,130,000 a month")).toBeTruthy();
    expect(names()).toEqual(["Brian Wasswa", "Moses Okello", "Sarah Nakato"]);
    fireEvent.click(screen.getByRole("tab", { name: "Leaving" }));
    expect(names()).toEqual(["Amina Auma"]);
    fireEvent.click(screen.getByRole("tab", { name: "On probation" }));
    expect(names()).toEqual(["Brian Wasswa"]);
    fireEvent.change(screen.getByRole("combobox", { name: "Department" }), { target: { value: "d1" } });
    expect(screen.getByText("Nobody matches that.")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Department" }), { target: { value: "" } });
    fireEvent.click(screen.getByRole("tab", { name: "All" }));
    fireEvent.change(screen.getByRole("searchbox", { name: "Search people" }), { target: { value: "shop floor" } });
    expect(names()).toEqual(["Sarah Nakato"]);
    // the people tab strip marks this page
    expect(screen.getByRole("link", { name: "People" }).getAttribute("aria-current")).toBe("page");
  });

  it("says where everybody is when a tab is empty, and how to start when nobody is on the books", async () => {
    employees = employees.filter((e) => e.employee_id === "e1");
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Leaving" }));
    expect(screen.getByText("Nobody leaving here. 1 person is under All.")).toBeTruthy();
    employees = [];
    t.view.unmount();
    await open();
    expect(screen.getByText("Nobody yet. Copy your staff list out of Excel and paste it here — name and pay are all that is needed.")).toBeTruthy();
    expect(screen.getByText("Everybody who works here.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Export CSV" })).toBeNull();
  });

  it("pastes three people below the last row: one added, a repeated code and a missing pay explained", async () => {
    const t = await open();
    act(() => grid().focus());
    paste("Name\tCode\tPay\tHow often\nAnn\tA1\t500000\tBi Weekly\nBob\tA1\t400000\tmonthly\nCy\t\t\tmonthly\n");
    expect(screen.getByText("3 new people in that paste. Add them? Ann, Bob, Cy")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add 3" }));
    await t.settle();
    const posts = t.asked("/hr/employees").filter((r) => r.method === "POST");
    expect(posts.map((p) => p.body)).toEqual([
      {
        full_name: "Ann", employee_code: "A1", role_title: null, phone: null, email: null, department_id: null, default_amount_minor: 500_000,
        currency: "UGX", payment_cadence: "monthly", hire_date: null, national_id: null, nssf_number: null, tin: null, mobile_money_number: null,
      },
    ]);
    expect(screen.getAllByText("Added 1 person · 2 not added: Bob: already on the sheet, so not added again").length).toBeGreaterThan(0);
    expect(names()).toContain("Ann");
  });

  it("saves a block pasted over two rows with one PATCH per row, sent together", async () => {
    const t = await open();
    moveTo(13, 1);
    paste("Bi Weekly\nweekly\n");
    await t.settle();
    const patches = t.page.server.seen.filter((r) => r.method === "PATCH");
    expect(patches.map((p) => [p.path, p.body])).toEqual([
      ["/hr/employees/e3", { payment_cadence: "biweekly" }],
      ["/hr/employees/e2", { payment_cadence: "weekly" }],
    ]);
  });

  it.each([
    ["a cadence nobody uses", 13, "How often", "fortnightly", "Monthly, biweekly or weekly."],
    ["a standing in capitals", 14, "Standing", "Confirmed", "Probation, confirmed, extended or terminated."],
    ["a one-letter department", 3, "Department", "X", "Department name must be between 2 and 120 characters."],
    ["a manager nobody is", 4, "Reports to", "Ann", 'Nobody here is called "Ann".'],
    ["themselves as manager", 4, "Reports to", "brian wasswa", "Somebody cannot report to themselves."],
  ])("refuses %s in its cell", async (_, right, label, text, error) => {
    const t = await open();
    typeInto(right, 1, label, text);
    expect(screen.getByRole("alert").textContent).toBe(error);
    await t.settle();
    expect(t.page.server.seen.some((r) => r.method === "PATCH")).toBe(false);
  });

  it("sends a renamed person under both name keys and a new department by name", async () => {
    const t = await open();
    typeInto(0, 2, "Name", "Moses O.");
    await t.settle();
    typeInto(3, 3, "Department", "Bakery");
    await t.settle();
    expect(t.page.server.seen.filter((r) => r.method === "PATCH").map((p) => p.body)).toEqual([
      { full_name: "Moses O.", employee_name: "Moses O." },
      { department_name: "Bakery" },
    ]);
  });

  it("claims nothing about the staff when the first load fails", async () => {
    failList = true;
    await open();
    expect(screen.getByRole("alert").textContent).toContain("The server is busy.");
    expect(screen.queryByText(/^Nobody yet/)).toBeNull();
    expect(screen.getByText("Everybody who works here.")).toBeTruthy();
  });

  it("keeps the kept list on screen under the load-error banner", async () => {
    const t = await open();
    failList = true;
    typeInto(5, 1, "Phone", "0704 000111");
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("The server is busy.");
    expect(within(grid()).getByText("Brian Wasswa")).toBeTruthy();
  });
});

describe("entry keys", () => {
  it("open names a person: the drawer shows their facts and the link to the file", async () => {
    await open("/light/people/directory?open=e1");
    const d = within(screen.getByRole("complementary", { name: "Sarah Nakato" }));
    expect(d.getByText("Supervisor · Shop floor")).toBeTruthy();
    expect(d.getByText("UGX 900,000 monthly")).toBeTruthy();
    expect(d.getByText("Kireka shop")).toBeTruthy();
    expect(d.getByText("Never")).toBeTruthy();
    expect(d.getByRole("link", { name: "Open full file" }).getAttribute("href")).toBe("/light/people/e1");
    expect(window.location.search).toBe("");
  });

  it("open of somebody not on the books says so", async () => {
    await open("/light/people/directory?open=gone");
    expect(screen.getByRole("alert").textContent).toBe("That person is not on the books here.");
    expect(window.location.search).toBe("");
  });

  it("new opens Add somebody with the name focused", async () => {
    await open("/light/people/directory?new=1");
    const d = screen.getByRole("dialog", { name: "Add somebody" });
    expect(document.activeElement).toBe(within(d).getByLabelText("Their name"));
    expect(window.location.search).toBe("");
  });
});

describe("the drawer and Add somebody", () => {
  it("quick edit sends the fields, the pay only when typed, and says who was updated", async () => {
    const t = await open("/light/people/directory?open=e2");
    const d = within(screen.getByRole("complementary", { name: "Moses Okello" }));
    fireEvent.click(d.getByRole("button", { name: "Quick edit" }));
    fireEvent.change(d.getByLabelText("Full name"), { target: { value: "M" } });
    fireEvent.click(d.getByRole("button", { name: "Save changes" }));
    expect(d.getByRole("alert").textContent).toBe("Please enter their name.");
    fireEvent.change(d.getByLabelText("Full name"), { target: { value: " Moses Okello " } });
    fireEvent.change(d.getByLabelText("Department"), { target: { value: "d2" } });
    fireEvent.change(d.getByLabelText("Pay (UGX)"), { target: { value: "480000" } });
    fireEvent.click(d.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(t.asked("/hr/employees/e2")[0]!.body).toEqual({
      full_name: "Moses Okello", role_title: null, manager_employee_id: "e1", phone: null, mobile_money_number: "",
      confirmation_status: "confirmed", department_id: "d2", default_amount_minor: 480_000,
    });
    expect(screen.getByText("Moses Okello updated.")).toBeTruthy();
  });

  it("quick edit in KES reads a pay with grouping commas and refuses one that is not an amount", async () => {
    employees = employees.map((e) => (e.employee_id === "e2" ? { ...e, currency: "KES" } : e));
    const t = await open("/light/people/directory?open=e2");
    const d = within(screen.getByRole("complementary", { name: "Moses Okello" }));
    fireEvent.click(d.getByRole("button", { name: "Quick edit" }));
    fireEvent.change(d.getByLabelText("Pay (KES)"), { target: { value: "about 5k" } });
    fireEvent.click(d.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(d.getByRole("alert").textContent).toBe("Type the amount in figures, like 1,500,000 or 1500.50.");
    expect(t.asked("/hr/employees/e2")).toHaveLength(0);
    expect(screen.queryByText("Moses Okello updated.")).toBeNull();
    fireEvent.change(d.getByLabelText("Pay (KES)"), { target: { value: "1,500,000" } });
    fireEvent.click(d.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(t.asked("/hr/employees/e2").map((r) => (r.body as Record<string, unknown>).default_amount_minor)).toEqual([150_000_000]);
  });

  it("adds somebody with a typed department and says they are on the books; a refusal keeps the dialog", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Add somebody" }));
    const d = within(screen.getByRole("dialog", { name: "Add somebody" }));
    expect(d.getByText("Adding several? Close this and paste them into the sheet instead.")).toBeTruthy();
    fireEvent.change(d.getByLabelText("Their name"), { target: { value: "Joan Atim" } });
    expect(d.getByRole("button", { name: "Add them" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(d.getByLabelText("Pay (UGX) a month"), { target: { value: "750000" } });
    fireEvent.click(d.getByRole("button", { name: "+ New department" }));
    fireEvent.change(d.getByPlaceholderText("Type a department (e.g. Operations, Sales)"), { target: { value: "Office" } });
    fireEvent.change(d.getByLabelText("Started"), { target: { value: "2026-03-02" } });
    fireEvent.click(d.getByRole("button", { name: "Add them" }));
    await t.settle();
    expect(t.asked("/hr/employees").find((r) => r.method === "POST")!.body).toEqual({
      full_name: "Joan Atim", role_title: null, phone: null, department_id: null, department_name: "Office", manager_employee_id: null,
      default_amount_minor: 750_000, currency: "UGX", payment_cadence: "monthly", hire_date: "2026-03-02T12:00:00",
    });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Joan Atim is on the books.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Add somebody" }));
    const again = within(screen.getByRole("dialog", { name: "Add somebody" }));
    fireEvent.change(again.getByLabelText("Their name"), { target: { value: "Refused" } });
    fireEvent.change(again.getByLabelText("Pay (UGX) a month"), { target: { value: "1" } });
    fireEvent.click(again.getByRole("button", { name: "Add them" }));
    await t.settle();
    expect(again.getByRole("alert").textContent).toBe("That code is taken.");
  });

  it("offline, keeps the new person on this computer and shows the row waiting", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Add somebody" }));
    const d = within(screen.getByRole("dialog", { name: "Add somebody" }));
    fireEvent.change(d.getByLabelText("Their name"), { target: { value: "Offline Oketch" } });
    fireEvent.change(d.getByLabelText("Pay (UGX) a month"), { target: { value: "300000" } });
    fireEvent.click(d.getByRole("button", { name: "Add them" }));
    await t.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(within(grid()).getByText("Offline Oketch")).toBeTruthy();
    expect(within(grid()).getByText(/Waiting on this computer/)).toBeTruthy();
  });
});
