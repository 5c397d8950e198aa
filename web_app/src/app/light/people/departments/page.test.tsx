// @vitest-environment jsdom
// Departments and roles over the scripted server: the heading, retiring with
// people in it, assigning and removing people, the form, the empty list, and
// writes refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

interface Dept { id: string; name: string; description: string | null; is_active: boolean }
interface Person { employee_id: string; employee_name: string; department_id: string | null; job_role_id: string | null; role_title: string | null }

let departments: Dept[] = [];
let people: Person[] = [];

function serve(req: SeenRequest) {
  if (req.path === "/hr/structure") {
    const name = (id: string | null) => departments.find((d) => d.id === id)?.name ?? null;
    return {
      status: 200,
      json: {
        departments: departments.map((d) => ({ ...d, headcount: people.filter((p) => p.department_id === d.id).length })),
        job_roles: [{ id: "r1", title: "Cashier", description: null, is_active: true, headcount: 1 }],
        employees: people.map((p) => ({ ...p, department_name: name(p.department_id) })),
      },
    };
  }
  if (req.path === "/hr/departments" && req.method === "POST") {
    const body = req.body as { name: string; description: string | null };
    if (body.name === "Stores") return { status: 409, json: { detail: 'There is already a department called "Stores".' } };
    departments.push({ id: `d${departments.length + 1}`, name: body.name, description: body.description, is_active: true });
    return { status: 201, json: departments.at(-1) };
  }
  const dept = /^\/hr\/departments\/([^/]+)$/.exec(req.path);
  if (dept && req.method === "PATCH") {
    const d = departments.find((x) => x.id === dept[1])!;
    Object.assign(d, req.body);
    return { status: 200, json: d };
  }
  const emp = /^\/hr\/employees\/([^/]+)$/.exec(req.path);
  if (emp && req.method === "PATCH") {
    const p = people.find((x) => x.employee_id === emp[1])!;
    Object.assign(p, req.body);
    return { status: 200, json: p };
  }
  if (/^\/hr\/job-roles/.test(req.path)) return { status: 200, json: {} };
  return undefined;
}

const person = (employee_id: string, employee_name: string, department_id: string | null): Person => ({ employee_id, employee_name, department_id, job_role_id: null, role_title: null });

// the first load transforms the page's modules, and each render loads them afresh:
// both take a while on a machine busy with other builds
vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
  await import("../roles/page");
}, 60_000);

beforeEach(() => {
  departments = [
    { id: "d1", name: "Shop floor", description: "Serving customers", is_active: true },
    { id: "d2", name: "Stores", description: null, is_active: true },
    { id: "d3", name: "Deliveries", description: null, is_active: false },
  ];
  people = [person("e1", "Sarah", "d1"), person("e2", "Moses", "d1"), person("e3", "Ruth", "d1"), person("e4", "Peter", null)];
});

const open = (path = "/light/people/departments") =>
  renderPage(() => (path.includes("roles") ? import("../roles/page") : import("./page")), { path, serve });
const item = (name: string) => screen.getByText(name, { selector: "strong" }).closest("li")!;

describe("departments", () => {
  it("heads with the active count and the people without one, hiding retired departments until asked", async () => {
    await open();
    expect(screen.getByText("2 departments · 1 person has no department")).toBeTruthy();
    expect(screen.queryByText("Deliveries")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show retired departments" }));
    expect(within(item("Deliveries")).getByText("retired")).toBeTruthy();
    expect(within(item("Deliveries")).getByRole("button", { name: "Restore" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Hide retired departments" })).toBeTruthy();
    expect(screen.getByRole("link", { name: "Who reports to whom" }).getAttribute("href")).toBe("/light/people/structure");
    // four items or fewer: no search
    expect(screen.queryByRole("searchbox")).toBeNull();
  });

  it("retiring a department with 3 people says they keep it; an empty one says only that it retired", async () => {
    const t = await open();
    fireEvent.click(within(item("Shop floor")).getByRole("button", { name: "Retire" }));
    await t.settle();
    expect(t.asked("/hr/departments/d1")[0]!.body).toEqual({ is_active: false });
    expect(screen.getByText("Shop floor retired. The 3 in it keep it until you move them.")).toBeTruthy();
    fireEvent.click(within(item("Stores")).getByRole("button", { name: "Retire" }));
    await t.settle();
    expect(screen.getByRole("status").textContent).toBe("Stores retired.");
  });

  it("opens a department's people, removes one and assigns another", async () => {
    const t = await open();
    fireEvent.click(within(item("Stores")).getByRole("button", { name: "People" }));
    expect(within(item("Stores")).getByText("Nobody in Stores yet.")).toBeTruthy();
    const assign = within(item("Stores")).getByRole("combobox", { name: "+ Assign somebody to Stores…" });
    expect(within(assign).getAllByRole("option").map((o) => o.textContent)).toEqual([
      "+ Assign somebody to Stores…", "Sarah (currently Shop floor)", "Moses (currently Shop floor)", "Ruth (currently Shop floor)", "Peter",
    ]);
    fireEvent.change(assign, { target: { value: "e4" } });
    await t.settle();
    expect(t.asked("/hr/employees/e4")[0]!.body).toEqual({ department_id: "d2" });
    expect(screen.getByText("Peter assigned to Stores.")).toBeTruthy();
    fireEvent.click(within(item("Stores")).getByRole("button", { name: "Remove Peter from Stores" }));
    await t.settle();
    expect(t.asked("/hr/employees/e4")[1]!.body).toEqual({ department_id: null });
    expect(screen.getByText("Peter removed from Stores.")).toBeTruthy();
  });

  it("adds a department, edits one, and keeps the form open on a refusal", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "New department" }));
    const d = within(screen.getByRole("dialog", { name: "New department" }));
    expect(d.getByLabelText("Name").getAttribute("placeholder")).toBe("Operations");
    expect(d.getByLabelText("Description").getAttribute("placeholder")).toBe("What it does");
    fireEvent.change(d.getByLabelText("Name"), { target: { value: "K" } });
    expect(d.getByRole("button", { name: "Save" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(d.getByLabelText("Name"), { target: { value: " Kitchen " } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/hr/departments").find((r) => r.method === "POST")!.body).toEqual({ name: "Kitchen", description: null });
    expect(screen.getByText("Kitchen added.")).toBeTruthy();

    fireEvent.click(within(item("Shop floor")).getByRole("button", { name: "Edit" }));
    const e = within(screen.getByRole("dialog", { name: "Edit Shop floor" }));
    fireEvent.change(e.getByLabelText("Description"), { target: { value: "  " } });
    fireEvent.click(e.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/hr/departments/d1")[0]!.body).toEqual({ name: "Shop floor", description: "" });
    expect(screen.getByText("Saved.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "New department" }));
    const again = within(screen.getByRole("dialog", { name: "New department" }));
    fireEvent.change(again.getByLabelText("Name"), { target: { value: "Stores" } });
    fireEvent.click(again.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(again.getByRole("alert").textContent).toBe('There is already a department called "Stores".');
  });

  it("offers a first department when there are none, and refuses a write offline", async () => {
    departments = [];
    const t = await open();
    expect(screen.getByText("No departments yet")).toBeTruthy();
    expect(screen.getByText("The parts of the business people belong to. For example: Operations, Armed response, Control room.")).toBeTruthy();
    t.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Add a department" }));
    const d = within(screen.getByRole("dialog", { name: "New department" }));
    fireEvent.change(d.getByLabelText("Name"), { target: { value: "Kitchen" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(d.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.some((r) => r.method === "POST")).toBe(false);
  });
});

describe("roles", () => {
  it("uses the roles' words and assigns a role with its title", async () => {
    const t = await open("/light/people/roles");
    expect(screen.getByRole("heading", { name: "Roles" })).toBeTruthy();
    expect(screen.getByText("1 roles · 4 people have no role")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Roles" }).getAttribute("aria-current")).toBe("page");
    fireEvent.click(within(item("Cashier")).getByRole("button", { name: "People" }));
    fireEvent.change(within(item("Cashier")).getByRole("combobox"), { target: { value: "e2" } });
    await t.settle();
    expect(t.asked("/hr/employees/e2")[0]!.body).toEqual({ job_role_id: "r1", role_title: "Cashier" });
  });
});
