// @vitest-environment jsdom
// The org chart over the scripted server: the tree, a drag onto a manager and
// onto oneself, the menus of each view, failures, the dialogs and offline.
import { createEvent, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { OrgEmployee, Structure } from "./structure-logic";

// The first test loads the page's modules afresh, slow on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

const e = (id: string, name: string, p: Partial<OrgEmployee> = {}): OrgEmployee => ({
  employee_id: id, employee_name: name, role_title: null, department_id: null, department_name: null, job_role_id: null, manager_employee_id: null, ...p,
});

const SEEDED: Structure = {
  summary: { department_count: 2, role_count: 2, unassigned_count: 1 },
  departments: [{ id: "d1", name: "Shop floor", description: "The counter" }, { id: "d2", name: "Store", description: null }],
  job_roles: [{ id: "r1", title: "Supervisor", description: null }, { id: "r2", title: "Cashier", description: null }],
  employees: [
    e("g", "Grace Namubiru", { role_title: "Supervisor", job_role_id: "r1", department_id: "d1", department_name: "Shop floor" }),
    e("b", "Brian Ssekandi", { role_title: "Cashier", job_role_id: "r2", department_id: "d1", department_name: "Shop floor", manager_employee_id: "g" }),
    e("j", "Joseph Okello", { role_title: "Driver" }),
  ],
};

function server(start: Structure) {
  let s = structuredClone(start);
  let refuse: { status: number; json: unknown } | "network-error" | null = null;
  const serve = (req: SeenRequest) => {
    if (req.path === "/hr/structure") return { status: 200, json: s };
    if (refuse && req.method !== "GET") return refuse;
    const m = /^\/hr\/employees\/(.+)$/.exec(req.path);
    if (m && req.method === "PATCH") {
      const p = s.employees.find((x) => x.employee_id === m[1])!;
      Object.assign(p, req.body);
      return { status: 200, json: p };
    }
    if (req.path === "/hr/departments" && req.method === "POST") return { status: 201, json: { id: "d9", ...(req.body as object) } };
    if (/^\/hr\/job-roles\//.test(req.path) && req.method === "PATCH") return { status: 200, json: req.body };
    return undefined;
  };
  return { serve, refuse: (r: typeof refuse) => void (refuse = r), set: (next: Structure) => void (s = structuredClone(next)) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/people/structure", serve: s.serve });
const writes = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);
const row = (name: string) => screen.getByRole("listitem", { name });

function drag(from: HTMLElement, to: HTMLElement) {
  const data = new Map<string, string>();
  const dataTransfer = { setData: (k: string, v: string) => data.set(k, v), getData: (k: string) => data.get(k) ?? "", effectAllowed: "" };
  fireEvent(from, Object.assign(createEvent.dragStart(from), { dataTransfer }));
  fireEvent(to, Object.assign(createEvent.dragOver(to), { dataTransfer }));
  fireEvent(to, Object.assign(createEvent.drop(to), { dataTransfer }));
}

// The page inside the menu host, as the workspace draws it.
async function withMenus(p: Awaited<ReturnType<typeof open>>) {
  p.view.unmount();
  const { default: Page } = await import("./page");
  const menus = await import("@ui/shared/menus");
  render(
    <menus.MenuProvider>
      <Page />
    </menus.MenuProvider>,
  );
  await p.settle();
}
const choose = (title: string, item: string) => fireEvent.click(within(screen.getByRole("menu", { name: title })).getByRole("menuitem", { name: item }));

describe("the org chart", () => {
  it("shows the heading, the tab strip and the tree with each person's role and department", async () => {
    await open(server(SEEDED));
    expect(screen.getByRole("heading", { name: "Structure" })).toBeTruthy();
    expect(screen.getByText("2 departments · 2 roles · 1 nobody has placed")).toBeTruthy();
    const tabs = screen.getByRole("navigation", { name: "People" });
    expect(within(tabs).getByRole("link", { name: "Org chart" }).getAttribute("aria-current")).toBe("page");
    expect(within(tabs).getByRole("link", { name: "Access" }).getAttribute("title")).toBe("Who can sign in to the staff app, and what they can do.");
    expect(screen.getByRole("button", { name: "Department" })).toBeTruthy();
    const tree = within(screen.getByRole("list", { name: "Who reports to whom" })).getAllByRole("listitem");
    expect(tree.map((r) => [r.getAttribute("aria-label"), r.style.paddingLeft])).toEqual([
      ["Grace Namubiru", "8px"], ["Brian Ssekandi", "32px"], ["Joseph Okello", "8px"],
    ]);
    expect(within(row("Brian Ssekandi")).getByText("Cashier · Shop floor")).toBeTruthy();
    expect(within(row("Joseph Okello")).getByText("Driver")).toBeTruthy();
    expect(screen.getByText("Move to…", { selector: "strong" })).toBeTruthy();
  });

  it("makes the dragged person report to the one dropped on; onto themselves sends nothing", async () => {
    const p = await open(server(SEEDED));
    drag(row("Joseph Okello"), row("Joseph Okello"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Somebody cannot report to themselves.");
    expect(writes(p)).toEqual([]);
    drag(row("Joseph Okello"), row("Grace Namubiru"));
    await p.settle();
    expect(writes(p)).toEqual([["PATCH", "/hr/employees/j", { manager_employee_id: "g" }]]);
    expect(screen.getByRole("status").textContent).toBe("Joseph Okello now reports to Grace Namubiru.");
    expect(row("Joseph Okello").style.paddingLeft).toBe("32px");
  });

  it("moves with the menus of each view: reports to nobody, another department, a role cleared", async () => {
    const p = await open(server(SEEDED));
    await withMenus(p);
    fireEvent.click(within(row("Brian Ssekandi")).getByRole("button", { name: "Reports to" }));
    expect(within(screen.getByRole("menu", { name: "Whose team" })).getAllByRole("menuitem").map((m) => m.textContent)).toEqual(["Grace Namubiru", "Joseph Okello", "Nobody"]);
    choose("Whose team", "Nobody");
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Brian Ssekandi reports to nobody.");

    fireEvent.click(screen.getByRole("tab", { name: "Departments" }));
    const store = screen.getByRole("region", { name: "Store" });
    expect(within(store).getByText("Drop somebody here")).toBeTruthy();
    expect(within(screen.getByRole("region", { name: "Shop floor" })).getByText("2 people")).toBeTruthy();
    expect(within(screen.getByRole("region", { name: "Nobody has placed them" })).queryByRole("button", { name: "Edit" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Move: Grace Namubiru" }));
    choose("To which department", "Store");
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Grace Namubiru moved to Store.");

    fireEvent.click(screen.getByRole("tab", { name: "Roles" }));
    expect(within(screen.getByRole("region", { name: "No formal role linked" })).getByText("(Driver)")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Role: Brian Ssekandi" }));
    choose("Which role", "No role");
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Brian Ssekandi role cleared.");
    expect(writes(p).map((w) => w[2])).toEqual([{ manager_employee_id: null }, { department_id: "d2" }, { job_role_id: null, role_title: null }]);
  });

  it("shows a refused move's message and reloads the chart", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    s.refuse({ status: 422, json: { detail: "Brian Ssekandi already reports to Grace Namubiru." } });
    const before = p.asked("/hr/structure").length;
    drag(row("Grace Namubiru"), row("Brian Ssekandi"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Brian Ssekandi already reports to Grace Namubiru.");
    expect(p.asked("/hr/structure").length).toBeGreaterThan(before);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("offline, refuses a move with the connection text and queues nothing", async () => {
    const p = await open(server(SEEDED));
    const api = await import("@ui/api");
    p.page.online.value = false;
    drag(row("Joseph Okello"), row("Grace Namubiru"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
  });

  it("adds a department (empty description as null) and edits a role", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(screen.getByRole("button", { name: "Department" }));
    const dialog = screen.getByRole("dialog", { name: "Add a department" });
    expect(within(dialog).getByText("A part of the business people belong to — shop floor, kitchen, deliveries.")).toBeTruthy();
    const add = within(dialog).getByRole("button", { name: "Add it" }) as HTMLButtonElement;
    fireEvent.change(within(dialog).getByLabelText("Department name"), { target: { value: "K" } });
    expect(add.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText("Department name"), { target: { value: "Kitchen" } });
    expect(within(dialog).getByPlaceholderText("What this covers")).toBeTruthy();
    fireEvent.click(add);
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("Department added.");

    fireEvent.click(screen.getByRole("tab", { name: "Roles" }));
    fireEvent.click(within(screen.getByRole("region", { name: "Cashier" })).getByRole("button", { name: "Edit" }));
    const edit = screen.getByRole("dialog", { name: "Edit role" });
    fireEvent.change(within(edit).getByLabelText("Description (optional)"), { target: { value: "At the till" } });
    fireEvent.click(within(edit).getByRole("button", { name: "Save changes" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Role updated.");
    expect(writes(p)).toEqual([
      ["POST", "/hr/departments", { name: "Kitchen", description: null }],
      ["PATCH", "/hr/job-roles/r2", { title: "Cashier", description: "At the till" }],
    ]);
  });

  it("shows the empty states: nobody on the books, nobody with a manager, no roles", async () => {
    const s = server({ ...SEEDED, summary: { department_count: 0, role_count: 0, unassigned_count: 0 }, departments: [], job_roles: [], employees: [] });
    await open(s);
    expect(screen.getByText("Departments, roles, and who reports to whom.")).toBeTruthy();
    expect(screen.getByText("Nobody on the books yet")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Open the people sheet" }).getAttribute("href")).toBe("/light/people/directory");
    fireEvent.click(screen.getByRole("tab", { name: "Roles" }));
    expect(screen.getByText("No roles yet")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add a role" }));
    expect(screen.getByRole("dialog", { name: "Add a role" })).toBeTruthy();

    const flat = server({ ...SEEDED, employees: SEEDED.employees.map((x) => ({ ...x, manager_employee_id: null })) });
    await open(flat);
    expect(screen.getByText("Nobody has a manager yet, so everybody is at the top. Drag one name onto another to start.")).toBeTruthy();
  });

  it("leaves out of the people tabs what an employee may not open", async () => {
    await renderPage(() => import("./page"), { path: "/light/people/structure", serve: server(SEEDED).serve, role: "employee", modules: ["hr_admin"] });
    const tabs = within(screen.getByRole("navigation", { name: "People" })).getAllByRole("link").map((a) => a.textContent);
    expect(tabs).toContain("Org chart");
    expect(tabs).not.toContain("Access");
    expect(tabs).not.toContain("Pay");
  });

  it("draws only the rows in view of a big staff", async () => {
    const many = Array.from({ length: 2000 }, (_, i) => e(`p${i}`, `Person ${i}`, { manager_employee_id: i === 0 ? null : "p0" }));
    await open(server({ ...SEEDED, employees: many }));
    const drawn = within(screen.getByRole("list", { name: "Who reports to whom" })).getAllByRole("listitem");
    expect(drawn.length).toBeLessThan(40);
    expect(drawn[0]!.getAttribute("aria-label")).toBe("Person 0");
  });
});
