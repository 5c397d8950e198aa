// @vitest-environment jsdom
// The access page over the scripted server: the cards and tabs, switching on
// (with and without a contact), the person actions, bulk changes, the
// permission editor, reminders, failures and offline.
import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { AccessAnswer, AccessPerson, PermissionModule } from "./access-logic";

// The first test loads the page's modules afresh, slow on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();
const person = (id: string, name: string, p: Partial<AccessPerson> = {}): AccessPerson => ({
  employee_id: id, employee_name: name, employee_code: id.toUpperCase(), role_title: null, department_name: null, phone: null, email: null,
  sign_in_email: null, sign_in_phone: null, status: "none", never_signed_in: true, last_login_at: null, invited_at: null, devices_signed_in: 0,
  preset: null, grants: [], has_account: false, account_exclusive: true, ...p,
});
const SELF = [{ module_key: "hr_self_service", actions: ["view"] }, { module_key: "payroll_self_service", actions: ["view"] }];
const v = { value: "view", label: "View" };
const MODULES: PermissionModule[] = [
  { module_key: "hr_self_service", label: "Staff Companion", detail: "Their own shifts.", group: "self", actions: [v] },
  { module_key: "payroll_self_service", label: "Payslips", detail: "Their payslips.", group: "self", actions: [v] },
  { module_key: "money", label: "Money", detail: "Money in and out.", group: "office", actions: [v, { value: "record", label: "Record" }, { value: "fix", label: "Fix entries" }] },
];

const SEEDED: AccessAnswer = {
  people: [
    person("g", "Grace Namubiru", { role_title: "Supervisor", department_name: "Shop floor", status: "active", never_signed_in: false, sign_in_email: "grace@duka.ug", sign_in_phone: "+256 772 410221", last_login_at: hoursAgo(3), devices_signed_in: 2, grants: SELF, has_account: true }),
    person("a", "Aisha Nakato", { status: "pending_invite", sign_in_email: "aisha@gmail.com", invited_at: hoursAgo(50), grants: SELF, has_account: true }),
    person("j", "Joseph Okello", { phone: "+256 752 600118" }),
    person("p", "Peter Mugisha"),
    person("r", "Ruth Achieng", { status: "active", never_signed_in: false, sign_in_email: "ruth@duka.ug", grants: [...SELF, { module_key: "money", actions: ["fix", "view"] }], has_account: true, account_exclusive: false }),
    person("s", "Sarah Atim", { status: "suspended", sign_in_phone: "+256 774 502330", grants: SELF, has_account: true }),
  ],
  counts: { active: 2, pending_invite: 1, never_signed_in: 0, suspended: 1, revoked: 0 },
  presets: [
    { value: "self_service", label: "Self-Service", detail: "Their own shifts, leave and payslips.", grants: { hr_self_service: ["view"], payroll_self_service: ["view"] } },
    { value: "cashbook", label: "Cash keeper", detail: "Records money.", grants: { hr_self_service: ["view"], payroll_self_service: ["view"], money: ["record", "view"] } },
  ],
  permissions: MODULES,
};

function server(start: AccessAnswer) {
  const a = structuredClone(start);
  let refuse: { status: number; json: unknown } | null = null;
  const replies: Record<string, unknown> = {};
  let reminders = { shift_reminders: true, shift_reminder_minutes: 60, document_reminders: true };
  const serve = (req: SeenRequest) => {
    if (req.path === "/hr/staff-access") return { status: 200, json: a };
    if (req.path === "/hr/reminder-settings" && req.method === "GET") return { status: 200, json: reminders };
    if (refuse && req.method !== "GET") return refuse;
    if (req.path === "/hr/reminder-settings") {
      reminders = { ...reminders, ...(req.body as object) };
      return { status: 200, json: reminders };
    }
    const m = /^\/hr\/staff-access\/([^/]+)\/(.+)$/.exec(req.path);
    if (m) {
      const p = a.people.find((x) => x.employee_id === m[1]);
      if (p && m[2] === "disable") p.status = "suspended";
      if (p && m[2] === "enable") p.status = "pending_invite";
      if (p && m[2] === "permissions") p.grants = (req.body as { grants: AccessPerson["grants"] }).grants;
      return { status: 200, json: replies[`${m[1]}/${m[2]}`] ?? {} };
    }
    if (req.path === "/hr/staff-access/bulk") return { status: 200, json: replies.bulk };
    return undefined;
  };
  return { serve, replies, refuse: (r: typeof refuse) => void (refuse = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/people/access", serve: s.serve });
const writes = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);
const row = (name: string) => screen.getByRole("row", { name });
const status = () => screen.getByRole("status").textContent;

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

describe("the access page", () => {
  it("shows the detail, the cards, the tabs and a row per person", async () => {
    await open(server(SEEDED));
    expect(screen.getByRole("heading", { name: "Access & Permissions" })).toBeTruthy();
    expect(screen.getByText("3 of 6 can sign in to the staff app · 1 awaiting first sign-in")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Open Staff Companion (/employee)" }).getAttribute("href")).toBe("/employee");
    expect(screen.getByRole("button", { name: /Can sign in3 \/ 6Active or invited staff/ })).toBeTruthy();
    expect(screen.getByRole("button", { name: /Role Presets & Modules2 levels/ })).toBeTruthy();
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["Everyone · 6", "Not signed in yet · 1", "Permissions & Roles", "Switched off · 1", "Reminders"]);
    const grace = row("Grace Namubiru");
    expect(within(grace).getByText("G · Supervisor · Shop floor")).toBeTruthy();
    expect(within(grace).getByRole("switch").getAttribute("aria-checked")).toBe("true");
    expect(within(grace).getByText("Active")).toBeTruthy();
    expect(within(grace).getByText("grace@duka.ug · +256 772 410221")).toBeTruthy();
    expect(within(grace).getByText("3 hours ago")).toBeTruthy();
    expect(within(grace).getByText("2 devices")).toBeTruthy();
    expect(within(grace).getByText("Self-Service")).toBeTruthy();
    expect(within(grace).getByText("Staff Companion")).toBeTruthy();
    expect(within(row("Aisha Nakato")).getByText("invited 2 days ago")).toBeTruthy();
    expect(within(row("Ruth Achieng")).getByText("Custom")).toBeTruthy();
    const joseph = row("Joseph Okello");
    expect(within(joseph).getByText("Off")).toBeTruthy();
    expect(within(joseph).getByText("+256 752 600118")).toBeTruthy();
    expect(within(joseph).getAllByText("—")).toHaveLength(2);
    expect(within(joseph).getByRole("button", { name: "Switch on" })).toBeTruthy();
    expect(screen.getByText(/Nobody is ever sent a password\./)).toBeTruthy();
  });

  it("searches and filters each tab; changing tab clears the choice", async () => {
    await open(server(SEEDED));
    fireEvent.change(screen.getByRole("searchbox", { name: "Name, staff number, role, phone or email" }), { target: { value: "shop floor" } });
    expect(screen.getAllByRole("row").length).toBe(2);
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "zzz" } });
    expect(screen.getByText("Nobody matches")).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "" } });
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose Joseph Okello" }));
    expect(screen.getByText("1 chosen")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Switched off · 1" }));
    expect(screen.queryByText("1 chosen")).toBeNull();
    expect(screen.getAllByRole("row").map((r) => r.getAttribute("aria-label"))).toEqual([null, "Sarah Atim"]);
    expect(within(row("Sarah Atim")).getByText("Switched off")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Not signed in yet · 1" }));
    expect(screen.getAllByRole("row").map((r) => r.getAttribute("aria-label"))).toEqual([null, "Aisha Nakato"]);
  });

  it("switches on with the record's contact, asks for one when there is none, and switches off", async () => {
    const s = server(SEEDED);
    s.replies["j/enable"] = { sent: { emailed: null, texted: "+256 752 600118" } };
    s.replies["s/enable"] = { sent: null };
    s.replies["p/enable"] = { sent: { emailed: "peter@duka.ug", texted: null } };
    const p = await open(s);
    fireEvent.click(within(row("Joseph Okello")).getByRole("button", { name: "Switch on" }));
    await p.settle();
    expect(status()).toBe("Login details texted +256 752 600118.");
    fireEvent.click(within(row("Sarah Atim")).getByRole("switch"));
    await p.settle();
    expect(status()).toBe("Sarah Atim can sign in again.");
    fireEvent.click(within(row("Grace Namubiru")).getByRole("switch"));
    await p.settle();
    expect(status()).toBe("Grace Namubiru can no longer sign in. Their records are kept.");

    fireEvent.click(within(row("Peter Mugisha")).getByRole("switch"));
    const form = screen.getByRole("dialog", { name: "How does Peter Mugisha sign in?" });
    expect(within(form).getByText("Their record has no email or phone. Give one (a phone is enough — they sign in with a texted code).")).toBeTruthy();
    const send = within(form).getByRole("button", { name: "Switch on and send" }) as HTMLButtonElement;
    fireEvent.change(within(form).getByLabelText("Phone"), { target: { value: "07001" } });
    expect(send.disabled).toBe(true);
    fireEvent.change(within(form).getByLabelText("Email"), { target: { value: "peter@duka.ug" } });
    fireEvent.click(send);
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(status()).toBe("Login details emailed peter@duka.ug.");
    expect(writes(p)).toEqual([
      ["POST", "/hr/staff-access/j/enable", { preset: "self_service" }],
      ["POST", "/hr/staff-access/s/enable", {}],
      ["POST", "/hr/staff-access/g/disable", {}],
      ["POST", "/hr/staff-access/p/enable", { email: "peter@duka.ug", phone: null, preset: "self_service" }],
    ]);
  });

  it("runs each person action after asking, and tells a shared account it cannot be reset", async () => {
    const s = server(SEEDED);
    s.replies["g/sign-out"] = { signed_out: 2 };
    s.replies["g/send-login"] = { sent: { emailed: "grace@duka.ug", texted: "+256 772 410221" } };
    const p = await open(s);
    await withMenus(p);
    const menu = (name: string) => {
      fireEvent.click(within(row(name)).getByRole("button", { name: "Actions" }));
      return screen.getByRole("menu", { name });
    };
    expect(within(menu("Grace Namubiru")).getAllByRole("menuitem").map((m) => m.textContent)).toEqual([
      expect.stringContaining("Send login details"), expect.stringContaining("Reset login"), expect.stringContaining("Sign out of every device"),
      expect.stringContaining("Permissions & Role"), expect.stringContaining("Remove access"),
    ]);
    fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: /Sign out of every device/ }));
    const ask = screen.getByRole("dialog", { name: "Sign Grace Namubiru out of every device?" });
    fireEvent.click(within(ask).getByRole("button", { name: "Sign out" }));
    await p.settle();
    expect(status()).toBe("Grace Namubiru signed out of 2 devices.");
    fireEvent.click(within(menu("Grace Namubiru")).getByRole("menuitem", { name: /Send login details/ }));
    expect(screen.getByText(/^grace@duka.ug and \+256 772 410221\. An email gets a link/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    await p.settle();
    expect(status()).toBe("Login details emailed grace@duka.ug and texted +256 772 410221.");

    const ruth = menu("Ruth Achieng");
    expect(within(ruth).getByText("Ruth Achieng also uses VEK outside this business, so only they can reset their password (Forgot password on the sign-in page). Switching access off still works at once.")).toBeTruthy();
    expect(within(ruth).queryByRole("menuitem", { name: /Reset login/ })).toBeNull();
    fireEvent.click(within(ruth).getByRole("menuitem", { name: /Remove access/ }));
    fireEvent.click(within(screen.getByRole("dialog", { name: "Remove Ruth Achieng's access?" })).getByRole("button", { name: "Remove" }));
    await p.settle();
    expect(status()).toBe("Ruth Achieng's access removed.");
    expect(writes(p).map((w) => w[1])).toEqual(["/hr/staff-access/g/sign-out", "/hr/staff-access/g/send-login", "/hr/staff-access/r/remove"]);
  });

  it("sends a bulk change for the chosen people and reports the mail limit; the choice is cleared", async () => {
    const s = server(SEEDED);
    s.replies.bulk = { done: 5, refused: [{ employee_name: "Joseph Okello", reason: "cannot sign in" }], unsent: 2 };
    const p = await open(s);
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose everybody shown" }));
    expect(screen.getByText("6 chosen")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Access level" }), { target: { value: "cashbook" } });
    fireEvent.click(screen.getByRole("button", { name: "Send login details" }));
    await p.settle();
    expect(status()).toBe(
      "5 sent their login details. Not done for 1: Joseph Okello (cannot sign in) 2 could not be reached yet — the mail server limits how fast it sends; send theirs again later.",
    );
    expect(screen.queryByText("6 chosen")).toBeNull();
    expect(writes(p)).toEqual([["POST", "/hr/staff-access/bulk", { employee_ids: ["g", "a", "j", "p", "r", "s"], action: "send_login", preset: "cashbook" }]]);
  });

  it("edits permissions: presets, ticks, the preview and saving; nothing on disables saving", async () => {
    const s = server(SEEDED);
    s.replies["g/permissions"] = { preset: "custom", preset_label: null };
    const p = await open(s);
    fireEvent.click(within(row("Grace Namubiru")).getByRole("button", { name: "Permissions" }));
    expect(screen.getByRole("tab", { name: "Permissions & Roles" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByText("Saved level: Self-Service")).toBeTruthy();
    expect(screen.getByText("Active preset: Self-Service")).toBeTruthy();
    const money = screen.getByRole("group", { name: "Money" });
    expect(within(money).getByText("Opens /light/money")).toBeTruthy();
    expect(screen.getByText("The back office")).toBeTruthy();
    fireEvent.click(within(money).getByRole("checkbox", { name: /Record/ }));
    expect(screen.getByText("Unsaved changes → Cash keeper")).toBeTruthy();
    expect((within(money).getByRole("checkbox", { name: /^View/ }) as HTMLInputElement).checked).toBe(true);
    expect(within(money).getByRole("button", { name: "Select all 3 capabilities in Money" })).toBeTruthy();
    const preview = screen.getByRole("region", { name: "What Grace will see when signed in" });
    expect(within(preview).getByText("• Record")).toBeTruthy();
    fireEvent.click(within(money).getByRole("checkbox", { name: /^View/ }));
    expect(within(money).getByRole("switch", { name: "Enable Money" }).getAttribute("aria-checked")).toBe("false");
    fireEvent.click(within(money).getByRole("checkbox", { name: /Fix entries/ }));
    expect(screen.getByText("3 of 3 modules enabled · Level: Custom permissions")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save permissions now" }));
    await p.settle();
    expect(status()).toBe("Saved permissions for Grace Namubiru. Access level: Custom.");
    expect(writes(p)).toEqual([
      ["PUT", "/hr/staff-access/g/permissions", { grants: [{ module_key: "hr_self_service", actions: ["view"] }, { module_key: "money", actions: ["fix", "view"] }, { module_key: "payroll_self_service", actions: ["view"] }] }],
    ]);

    fireEvent.click(screen.getByRole("switch", { name: "Enable Staff Companion" }));
    fireEvent.click(screen.getByRole("switch", { name: "Enable Payslips" }));
    fireEvent.click(screen.getByRole("switch", { name: "Enable Money" }));
    expect(screen.getByText("Leave at least one permission on, or switch their access off on the Everyone tab instead.")).toBeTruthy();
    expect(screen.getByText("No modules selected yet.")).toBeTruthy();
    expect(screen.getAllByRole("button", { name: "Save permissions" }).every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
  });

  it("shows a person without access the switch-on prompt, and the reminders with one key per change", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(screen.getByRole("tab", { name: "Permissions & Roles" }));
    expect(screen.getByText("Saved level: Self-Service")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Joseph Okello" }));
    expect(screen.getByText("Joseph Okello cannot sign in yet")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Switch access on" })).toBeTruthy();
    expect(within(screen.getByRole("button", { name: "Sarah Atim" })).getByText("Access off")).toBeTruthy();
    expect(within(screen.getByRole("button", { name: "Joseph Okello" })).getByText("No access")).toBeTruthy();
    // a switched-off person keeps the editor: their modules wait for them
    fireEvent.click(screen.getByRole("button", { name: "Sarah Atim" }));
    expect(screen.getByText("Saved level: Self-Service")).toBeTruthy();

    fireEvent.click(screen.getByRole("tab", { name: "Reminders" }));
    await p.settle();
    expect(screen.getByText("Email reminders to staff")).toBeTruthy();
    const minutes = screen.getByRole("combobox", { name: "How long before" }) as HTMLSelectElement;
    expect([...minutes.options].map((o) => o.textContent)).toEqual(["15 minutes", "30 minutes", "1 hour", "1.5 hours", "2 hours", "3 hours", "4 hours"]);
    fireEvent.change(minutes, { target: { value: "120" } });
    await p.settle();
    expect(status()).toBe("Saved.");
    fireEvent.click(screen.getByRole("checkbox", { name: /Documents to read and sign/ }));
    await p.settle();
    expect(writes(p)).toEqual([
      ["PUT", "/hr/reminder-settings", { shift_reminder_minutes: 120 }],
      ["PUT", "/hr/reminder-settings", { document_reminders: false }],
    ]);
  });

  it("shows refusals, and offline refuses writes with the connection text and queues nothing", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    s.refuse({ status: 409, json: { detail: "Sarah Atim cannot sign in. Switch their access on first." } });
    fireEvent.click(within(row("Grace Namubiru")).getByRole("switch"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Sarah Atim cannot sign in. Switch their access on first.");
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(within(row("Joseph Okello")).getByRole("button", { name: "Switch on" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
  });

  it("shows the empty states without people", async () => {
    await open(server({ ...SEEDED, people: [], counts: { active: 0, pending_invite: 0, never_signed_in: 0, suspended: 0, revoked: 0 } }));
    expect(screen.getByText("Who can sign in to the staff app, and what they can do there.")).toBeTruthy();
    expect(screen.getByText("Nobody matches")).toBeTruthy();
    expect(screen.getByText("Add your staff on the People sheet first.")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Not signed in yet · 0" }));
    expect(screen.getByText("Everybody invited has signed in")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Switched off · 0" }));
    expect(screen.getByText("Nobody is switched off")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Permissions & Roles" }));
    expect(screen.getByText("No staff records yet")).toBeTruthy();
  });
});
