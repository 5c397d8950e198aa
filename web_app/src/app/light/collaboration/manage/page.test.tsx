// @vitest-environment jsdom
// The collaboration settings page over the scripted server: each tab's view,
// the bodies it sends, the owner-only notification matrix that puts a refused
// tick back, and the writes refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const load = () => import("./page");

const MEMBERS = [
  { id: "m1", user_id: "9f3c2a71-acc0-4d1e", role: "accountant", status: "active", accepted_at: "2026-02-28T10:00:00Z", invited_at: "2026-02-27T10:00:00Z" },
  { id: "m2", user_id: "4b8e6d20-rev0-4a7f", role: "reviewer", status: "active", accepted_at: null, invited_at: "2026-03-01T10:00:00Z" },
];
const PENDING = [
  { id: "i1", email: "audit@nk.ug", phone_number: null, role: "auditor", created_at: "2026-03-02T10:00:00Z" },
  { id: "i2", email: null, phone_number: null, role: "reviewer", created_at: "2026-03-01T10:00:00Z" },
];
const HISTORY = Array.from({ length: 17 }, (_, n) => ({ id: `h${n}`, email: `p${n}@x.ug`, phone_number: null, role: "reviewer", status: n === 0 ? "revoked" : "accepted", created_at: "2026-02-01T10:00:00Z" }));
const PREFS = [
  { role: "accountant", task_assigned: true, weekly_summary: false },
  { role: "reviewer", task_assigned: true },
  { role: "auditor", task_assigned: false },
];

interface World {
  collab: unknown;
  refusePrefs: unknown;
  rules: unknown[];
}
let world: World;

function serve(req: SeenRequest) {
  const { path, method } = req;
  if (path === "/collaborators") return world.collab === "fail" ? { status: 500, json: { detail: "The team list is unavailable." } } : { status: 200, json: world.collab };
  if (path === "/collaborators/notification-preferences") {
    if (world.refusePrefs !== null) return { status: 422, json: world.refusePrefs };
    const preferences = (req.body as { preferences: unknown }).preferences;
    world.collab = { ...(world.collab as object), notification_preferences: preferences };
    return { status: 200, json: preferences };
  }
  if (path === "/collaborators/sla-policy") return { status: 200, json: method === "PUT" ? req.body : { owner_approval_days: 4, accountant_review_days: 6, evidence_request_days: 8, follow_up_days: 9 } };
  if (path === "/collaborators/auto-routing-rules" && method === "GET") return { status: 200, json: { rules: world.rules } };
  if (path === "/collaborators/auto-routing-rules" && method === "POST") return { status: 201, json: { id: "r9", ...(req.body as object) } };
  if (path.startsWith("/collaborators/auto-routing-rules/")) return { status: 204 };
  if (path === "/collaborators/analytics") return { status: 200, json: { resolved_tasks_30d: 3, total_tasks_30d: 6, open_tasks: 3, sla_breached_open: 2, avg_resolution_hours: null, comment_count_30d: 5 } };
  if (path === "/collaborators/invite") return { status: 201, json: { id: "i9" } };
  if (path.startsWith("/collaborators/invites/")) return path.endsWith("/resend") ? { status: 500, json: {} } : { status: 200, json: {} };
  return undefined;
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-03T10:00:00Z"));
  world = {
    collab: { memberships: MEMBERS, pending_invites: PENDING, invite_history: HISTORY, notification_preferences: PREFS },
    refusePrefs: null,
    rules: [{ id: "r1", name: "Receipts to the accountant", trigger_type: "task_created", condition_field: "task_type", condition_value: "evidence_request", action_type: "assign_role", action_value: "accountant", is_active: true }],
  };
});

afterEach(() => vi.useRealTimers());

const open = (role = "owner") => renderPage(load, { path: "/light/collaboration/manage", serve, role });
const region = (name: string) => within(screen.getByRole("region", { name }));
const tab = (name: RegExp) => fireEvent.click(screen.getByRole("tab", { name }));
const box = (label: string) => screen.getByRole("checkbox", { name: label }) as HTMLInputElement;

describe("Team & Roles", () => {
  it("lists members, pending invitations, the access matrix and the first 15 of the history", async () => {
    await open();
    expect(screen.getByRole("heading", { name: "Collaboration settings" })).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Team & Roles (2)" }).getAttribute("aria-selected")).toBe("true");
    const members = region("Active Memberships");
    expect(members.getByText("People with access to this business (2)")).toBeTruthy();
    expect(members.getByText("User 9f3c2a71")).toBeTruthy();
    expect(members.getByText("Active member · Joined 3 days ago")).toBeTruthy();
    expect(members.getByText("Active member · Invited 2 days ago")).toBeTruthy();
    const pending = region("Pending Invitations");
    expect(pending.getByText("Awaiting acceptance (2)")).toBeTruthy();
    expect(pending.getByText("Invitee")).toBeTruthy();
    expect(pending.getByText("Role: auditor · Sent yesterday")).toBeTruthy();
    const matrix = region("Access Matrix");
    const row = matrix.getByRole("row", { name: /Comment on entries & flag tasks/ });
    expect(within(row).getAllByRole("cell").map((c) => c.textContent)).toEqual(["✓", "✓", "✓", "—"]);
    const audit = region("Audit Log");
    expect(audit.getByText("Invitation history (17)")).toBeTruthy();
    expect(audit.getAllByRole("listitem")).toHaveLength(15);
    expect(audit.getByText("Revoked")).toBeTruthy();
  });

  it("says so when nobody has access or is invited, and hides an empty history", async () => {
    world.collab = { memberships: [], pending_invites: [], invite_history: [], notification_preferences: [] };
    await open();
    expect(screen.getByText("No active memberships found")).toBeTruthy();
    expect(screen.getByText("Invite an accountant, reviewer, or auditor to collaborate on your books.")).toBeTruthy();
    expect(screen.getByText("No pending invitations right now.")).toBeTruthy();
    expect(screen.queryByRole("region", { name: "Audit Log" })).toBeNull();
  });

  it("revokes after the question, and says when a resend fails", async () => {
    const t = await open();
    const pending = region("Pending Invitations");
    fireEvent.click(pending.getAllByRole("button", { name: "Revoke" })[0]!);
    const dialog = within(screen.getByRole("dialog"));
    expect(dialog.getByText("Revoke invitation for audit@nk.ug?")).toBeTruthy();
    expect(dialog.getByText("They will no longer be able to accept this invitation.")).toBeTruthy();
    fireEvent.click(dialog.getByRole("button", { name: "Revoke invite" }));
    await t.settle();
    expect(t.asked("/collaborators/invites/i1/revoke")).toHaveLength(1);
    expect(screen.getByRole("status").textContent).toContain("Revoked invitation for audit@nk.ug.");

    fireEvent.click(pending.getAllByRole("button", { name: "Resend" })[1]!);
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("Could not resend invitation.");
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("invites by phone after checking the number, from the page action and the n key", async () => {
    const t = await open();
    fireEvent.keyDown(document.body, { key: "n" });
    const dialog = within(screen.getByRole("dialog"));
    expect(dialog.getByText("Team Access")).toBeTruthy();
    fireEvent.click(dialog.getByRole("tab", { name: "By Phone" }));
    fireEvent.click(dialog.getByRole("button", { name: "Send invitation" }));
    expect(dialog.getByRole("alert").textContent).toBe("Enter their phone number.");
    fireEvent.change(dialog.getByLabelText("Phone number"), { target: { value: " +256 772 410 118 " } });
    fireEvent.change(dialog.getByLabelText("Role"), { target: { value: "reviewer" } });
    fireEvent.click(dialog.getByRole("button", { name: "Send invitation" }));
    await t.settle();
    expect(t.asked("/collaborators/invite")[0]!.body).toEqual({ phone_number: "+256 772 410 118", role: "reviewer" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toContain("Invitation sent to +256 772 410 118 as Reviewer.");
    expect(t.asked("/collaborators").length).toBeGreaterThan(1);

    fireEvent.click(screen.getByRole("button", { name: "Invite teammate" }));
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("shows the load error for collaboration settings and loads again", async () => {
    world.collab = "fail";
    await open();
    expect(screen.getByRole("alert").textContent).toContain("The team list is unavailable.");
    expect(screen.getByRole("button", { name: "Try loading collaboration settings again" })).toBeTruthy();
  });
});

describe("Notification Rules", () => {
  it("saves the whole list with one flag flipped and takes the answer", async () => {
    const t = await open();
    tab(/Notification Rules/);
    expect(box("Weekly summary · Accountant").checked).toBe(false);
    // no auditor flag for the weekly summary: read as on
    expect(box("Weekly summary · Auditor").checked).toBe(true);
    fireEvent.click(box("Comment or decision added · Reviewer"));
    expect(box("Comment or decision added · Reviewer").checked).toBe(false);
    expect(screen.getByText("Saving…")).toBeTruthy();
    await t.settle();
    expect(t.asked("/collaborators/notification-preferences")[0]!.body).toEqual({
      preferences: [PREFS[0], { role: "reviewer", task_assigned: true, comment_added: false }, PREFS[2]],
    });
    expect(screen.getByRole("status").textContent).toContain("Saved notification preferences.");
    expect(box("Comment or decision added · Reviewer").checked).toBe(false);
  });

  it.each([
    ["the server's reason", { detail: "At least one role must be told when a task is assigned." }, "At least one role must be told when a task is assigned."],
    ["the connection text offline", null, "You are offline. This needs a connection — try again when you are back online."],
  ])("a refused save puts the tick back and shows %s", async (_, refusal, text) => {
    const t = await open();
    tab(/Notification Rules/);
    if (refusal) world.refusePrefs = refusal;
    else t.page.online.value = false;
    fireEvent.click(box("Task assigned · Reviewer"));
    await t.settle();
    expect(box("Task assigned · Reviewer").checked).toBe(true);
    expect(screen.getByRole("alert").textContent).toContain(text);
    if (!refusal) expect(t.page.server.writes()).toHaveLength(0);
  });

  it("shows a member who is not the owner every box, disabled", async () => {
    await open("accountant");
    tab(/Notification Rules/);
    const boxes = screen.getAllByRole("checkbox") as HTMLInputElement[];
    expect(boxes).toHaveLength(18);
    expect(boxes.every((b) => b.disabled)).toBe(true);
  });
});

describe("SLA & Turnaround", () => {
  it("takes the server's targets, keeps what is typed, refuses 61 by the field's bounds and saves 0 or empty as 1", async () => {
    const t = await open();
    tab(/SLA & Turnaround/);
    await t.settle();
    const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
    expect(field("Owner approval turnaround (days)").value).toBe("4");
    fireEvent.change(field("Owner approval turnaround (days)"), { target: { value: "0" } });
    expect(field("Owner approval turnaround (days)").value).toBe("0");
    fireEvent.change(field("Accountant review turnaround (days)"), { target: { value: "" } });
    expect(field("Accountant review turnaround (days)").value).toBe("");
    fireEvent.change(field("Evidence & receipt requests (days)"), { target: { value: "" } });
    fireEvent.change(field("Evidence & receipt requests (days)"), { target: { value: "5" } });
    expect(field("Evidence & receipt requests (days)").value).toBe("5");
    fireEvent.change(field("General follow-up (days)"), { target: { value: "61" } });
    expect(field("General follow-up (days)").validity.rangeOverflow).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Save SLA policy" }));
    await t.settle();
    expect(t.asked("/collaborators/sla-policy").filter((r) => r.method === "PUT")).toHaveLength(0);
    fireEvent.change(field("General follow-up (days)"), { target: { value: "12" } });
    fireEvent.click(screen.getByRole("button", { name: "Save SLA policy" }));
    await t.settle();
    expect(t.asked("/collaborators/sla-policy").find((r) => r.method === "PUT")!.body).toEqual({ owner_approval_days: 1, accountant_review_days: 1, evidence_request_days: 5, follow_up_days: 12 });
    expect(screen.getByRole("status").textContent).toContain("Updated SLA turnaround policy.");
  });

  it("starts from 2, 3, 5 and 3 until the server answers", async () => {
    const t = await open();
    t.page.server.handler = (req) => (req.path === "/collaborators/sla-policy" ? "hang" : (serve(req) ?? { status: 404, json: {} }));
    tab(/SLA & Turnaround/);
    await t.settle();
    expect(screen.getAllByRole("spinbutton").map((i) => (i as HTMLInputElement).value)).toEqual(["2", "3", "5", "3"]);
  });
});

describe("Auto-Routing & Analytics", () => {
  it("shows the figures and rules, removes a rule after the question and adds one", async () => {
    const t = await open();
    tab(/Auto-Routing & Analytics/);
    await t.settle();
    expect(region("Tasks (30 days)").getByText("3 / 6")).toBeTruthy();
    expect(region("Open Now").getByText("2 past SLA target")).toBeTruthy();
    expect(region("Avg Turnaround").getByText("—")).toBeTruthy();
    const rules = region("Automatic Task Routing");
    expect(rules.getByText("Route new tasks automatically (1)")).toBeTruthy();
    expect(rules.getByText("When task created where task type = evidence request → assign role: accountant")).toBeTruthy();

    fireEvent.click(rules.getByRole("button", { name: "Remove" }));
    const dialog = within(screen.getByRole("dialog"));
    expect(dialog.getByText('Remove rule "Receipts to the accountant"?')).toBeTruthy();
    world.rules = [];
    fireEvent.click(dialog.getByRole("button", { name: "Remove rule" }));
    await t.settle();
    expect(t.asked("/collaborators/auto-routing-rules/r1")[0]!.method).toBe("DELETE");
    expect(screen.getByRole("status").textContent).toContain("Removed auto-routing rule.");
    expect(rules.getByText("No automatic routing rules configured yet. Add one below.")).toBeTruthy();

    const form = region("+ Add Auto-Routing Rule");
    const add = form.getByRole("button", { name: "Add routing rule" }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(form.getByLabelText("Rule name"), { target: { value: " Expense notes " } });
    fireEvent.change(form.getByLabelText("Condition field"), { target: { value: "transaction_type" } });
    fireEvent.change(form.getByLabelText("Action"), { target: { value: "assign_user" } });
    expect(within(form.getByLabelText("Target")).getAllByRole("option").map((o) => o.textContent)).toEqual(["Select teammate…", "User 9f3c2a71 (accountant)", "User 4b8e6d20 (reviewer)"]);
    fireEvent.click(add);
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("Complete the rule name, condition, and target assignee.");
    fireEvent.change(form.getByLabelText("Target"), { target: { value: "4b8e6d20-rev0-4a7f" } });
    fireEvent.click(add);
    await t.settle();
    expect(t.asked("/collaborators/auto-routing-rules").find((r) => r.method === "POST")!.body).toEqual({
      name: "Expense notes", trigger_type: "task_created", condition_field: "transaction_type", condition_value: "expense", action_type: "assign_user", action_value: "4b8e6d20-rev0-4a7f", is_active: true,
    });
    expect(screen.getByRole("status").textContent).toContain("Added auto-routing rule.");
    expect((form.getByLabelText("Rule name") as HTMLInputElement).value).toBe("");
  });

  it("refuses a new rule offline with the connection text", async () => {
    const t = await open();
    tab(/Auto-Routing & Analytics/);
    await t.settle();
    t.page.online.value = false;
    const form = region("+ Add Auto-Routing Rule");
    fireEvent.change(form.getByLabelText("Rule name"), { target: { value: "VAT" } });
    fireEvent.click(form.getByRole("button", { name: "Add routing rule" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.writes()).toHaveLength(0);
  });
});

it("takes no entry keys", async () => {
  const { ENTRY_KEYS } = await load();
  expect(ENTRY_KEYS).toEqual([]);
});
