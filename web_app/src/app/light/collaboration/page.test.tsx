// @vitest-environment jsdom
// The team and collaboration page over a scripted server: the queues and
// their tasks, the thread, invitations, the accountant's access review, the
// entry keys and the offline answers.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { AccessRequest, Task, Workspace } from "./collab-types";

const load = () => import("./page");
const OFFLINE = "You are offline. This needs a connection — try again when you are back online.";

const mukwano = { title: "Mukwano Industries", currency: "UGX", amount_minor: 420_000, occurred_at: "2026-12-15T07:00:00Z", review_status: "needs_review" };
const task = (over: Partial<Task>): Task => ({ id: "t1", transaction_id: "txn-1", task_type: "evidence_request", title: "Attach the invoice", status: "open", transaction: mukwano, created_at: new Date().toISOString(), ...over });

let ws: Workspace;
let request: AccessRequest;
let fail: Record<string, Reply>;
let packs: unknown;
let preview: Record<string, unknown>;

function workspace(tasks: Record<string, Task[]>): Workspace {
  return {
    summary: { open_task_count: 3, assigned_to_me_count: 1, needs_owner_approval_count: 1, blocked_for_close_count: 1, stale_task_count: 0, recent_comment_count: 2 },
    queue_groups: Object.entries(tasks).map(([key, list]) => ({ key, label: key, description: "", count: list.length, tasks: list })),
    collaborator_workloads: [{ user: { id: "u2", display_name: "Okello Peter" }, role: "accountant", open_task_count: 1, blocked_task_count: 0, stale_task_count: 0, recently_resolved_count: 2, capacity_status: "available" }],
    recent_comments: [],
    recently_resolved_tasks: [],
  };
}

beforeEach(() => {
  fail = {};
  packs = { detail: null, packs: [
    { pack_key: "missing_receipts", label: "Receipts to collect", count: 14, detail: "Spending with nothing attached.", action_label: "Request receipts" },
    { pack_key: "review_backlog", label: "Entries waiting for review", count: 0, detail: null, action_label: null },
  ] };
  preview = {
    headline: "14 payments out have nothing attached.", detail: "Spending with nothing attached.", owner_brief: "Each becomes an evidence request.", action_label: null, can_execute: true, blocked_reason: null,
    items: Array.from({ length: 14 }, (_, i) => ({ task_title: `Attach the receipt ${i + 1}`, title: `Payment ${i + 1}`, assignee: i === 0 ? "Amina Nakato" : null })),
  };
  ws = workspace({
    blocked_for_close: [task({ id: "t1", sla_due_at: "2026-01-01T00:00:00Z" })],
    needs_owner_approval: [task({ id: "t2", task_type: "owner_review", title: "Confirm the commission", sla_due_at: "2999-01-01T00:00:00Z" })],
  });
  request = {
    id: "par-1", practice_name: "Kampala Ledger Partners", target_email: "owner@duka.ug", message: "We keep books in Nakawa.",
    requested_scope: { reports: ["read"], transactions: ["read", "approve"] }, business_id: null,
  };
});

function serve(req: SeenRequest): Reply | undefined {
  const key = `${req.method} ${req.path}`;
  if (fail[key]) return fail[key];
  if (key === "GET /collaborators/workspace") return { status: 200, json: ws };
  if (key === "GET /collaborators") return { status: 200, json: { memberships: [{ user_id: "u3", role: "reviewer", status: "invited" }], pending_invites: [{ id: "inv-1", email: "auditor@kpmg.test", role: "auditor", created_at: new Date().toISOString() }] } };
  if (key === "GET /transactions/txn-1/collaboration") {
    return { status: 200, json: { tasks: [task({ id: "t1" })], comments: [{ id: "c1", author: { id: "u2", display_name: "Okello Peter" }, body: "Needs the EFRIS invoice.", comment_type: "decision", created_at: "2026-12-15T08:00:00Z" }] } };
  }
  if (req.method === "POST" && /\/resolve$|\/comments$|\/tasks$/.test(req.path)) return { status: 201, json: { id: "new" } };
  if (key === "POST /collaborators/invite") return { status: 201, json: { id: "inv-2" } };
  if (key === "GET /practice/incoming-requests") return { status: 200, json: [request] };
  if (key === "GET /businesses") return { status: 200, json: { items: [{ id: "b1", name: "Nakato General Store" }] } };
  if (key === "POST /practice/incoming-requests/par-1/approve") return { status: 200, json: { practice_client_id: "pcl-1" } };
  if (key === "DELETE /practice/clients/pcl-1/access") return { status: 200, json: {} };
  if (req.path.startsWith("/practice/")) return { status: 200, json: [] };
  if (key === "GET /ai/workflows/collaboration-packs") return { status: 200, json: packs };
  if (key === "POST /ai/workflows/collaboration-packs/actions/preview") return { status: 200, json: preview };
  if (key === "POST /ai/workflows/collaboration-packs/actions/execute") return { status: 200, json: { created_count: 14, detail: null } };
  if (key === "GET /collaborators/module-threads") {
    return { status: 200, json: [
      { thread_id: "a1", title: "Shift swap: Brian and Grace", module_type: "hr_shift_swap", record_id: "sw-1", open_task_count: 1, comment_count: 0, created_at: new Date().toISOString() },
      { thread_id: "a2", title: "Leave request: Brian", module_type: "hr_leave", record_id: "lv-1", open_task_count: 1, comment_count: 0, created_at: new Date().toISOString() },
    ] };
  }
  if (key === "GET /hr/shift-swaps/sw-1/thread/comments" || key === "GET /hr/leave-requests/lv-1/thread/comments") {
    return { status: 200, json: { tasks: [{ id: "k1", title: "Confirm it", status: "open" }], comments: [] } };
  }
  return undefined;
}

const open = (path = "/light/collaboration") => renderPage(load, { path, serve });

describe("the to-do tab", () => {
  it("shows the figures and the queues in their order, with an overdue SLA marked", async () => {
    await open();
    expect(screen.getByRole("tab", { name: "To-do · 3" })).toBeTruthy();
    expect(screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent)).toEqual(["Needs owner approval", "Blocking month-end close"]);
    const blocking = screen.getByRole("region", { name: "Blocking month-end close" });
    expect(within(blocking).getByText("SLA overdue")).toBeTruthy();
    expect(within(blocking).getByText(/Transaction: Mukwano Industries \(UGX 420,000\)/).textContent).toContain("· Assigned to Unassigned");
    expect(within(screen.getByRole("region", { name: "Needs owner approval" })).queryByText("SLA overdue")).toBeNull();
  });

  it("resolves a task with its note and says so", async () => {
    const p = await open();
    fireEvent.click(within(screen.getByRole("region", { name: "Blocking month-end close" })).getByRole("button", { name: "Resolve" }));
    expect(screen.getByRole("dialog", { name: 'Resolve "Attach the invoice"?' })).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Resolution note (optional)"), { target: { value: "Receipt attached" } });
    fireEvent.click(screen.getByRole("button", { name: "Resolve task" }));
    await p.settle();
    expect(p.asked("/transactions/txn-1/tasks/t1/resolve")[0]!.body).toEqual({ resolution_note: "Receipt attached" });
    expect(screen.getByRole("status").textContent).toContain('Resolved "Attach the invoice".');
  });

  it("posts a decision note from the comment box", async () => {
    const p = await open();
    fireEvent.click(within(screen.getByRole("region", { name: "Needs owner approval" })).getByRole("button", { name: "Comment" }));
    fireEvent.change(screen.getByLabelText("Write a comment or answer for your team…"), { target: { value: "Agreed" } });
    fireEvent.click(screen.getByLabelText("Mark as formal accounting decision note"));
    fireEvent.click(screen.getByRole("button", { name: "Post" }));
    await p.settle();
    expect(p.asked("/transactions/txn-1/comments")[0]!.body).toEqual({ body: "Agreed", comment_type: "decision" });
    expect(screen.getByRole("status").textContent).toContain("Decision recorded on transaction.");
  });

  it("filters by one queue, and pressing it again shows all", async () => {
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Blocking month-end close · 1" }));
    expect(screen.queryByRole("region", { name: "Needs owner approval" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Blocking month-end close · 1" }));
    expect(screen.getByRole("region", { name: "Needs owner approval" })).toBeTruthy();
  });

  it("with no open tasks says no one is waiting", async () => {
    ws = workspace({});
    await open();
    expect(screen.getByText("No one is waiting on you right now")).toBeTruthy();
    expect(screen.getByRole("button", { name: "+ Flag a transaction" })).toBeTruthy();
  });
});

describe("the thread", () => {
  it("needs two characters for a comment and posts a decision note", async () => {
    const p = await open("/light/collaboration?transaction_id=txn-1");
    const dialog = screen.getByRole("dialog", { name: "Transaction Thread" });
    expect(window.location.search).toBe("");
    expect(within(dialog).getByText("Mukwano Industries")).toBeTruthy();
    expect(within(dialog).getByText("Formal Decision")).toBeTruthy();
    const field = within(dialog).getByLabelText("Write a comment or accounting decision…");
    fireEvent.change(field, { target: { value: "k" } });
    expect((within(dialog).getByRole("button", { name: "Comment" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(field, { target: { value: "ok" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Decision note" }));
    await p.settle();
    expect(p.asked("/transactions/txn-1/comments")[0]!.body).toEqual({ body: "ok", comment_type: "decision" });
    expect(within(dialog).getByText("Decision recorded.")).toBeTruthy();
  });

  it("offline, a comment waits on this computer", async () => {
    const p = await open("/light/collaboration?transaction_id=txn-1");
    p.page.online.value = false;
    const dialog = screen.getByRole("dialog", { name: "Transaction Thread" });
    fireEvent.change(within(dialog).getByLabelText("Write a comment or accounting decision…"), { target: { value: "Photographed it" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Comment" }));
    await p.settle();
    expect(p.asked("/transactions/txn-1/comments")).toHaveLength(0);
    expect(within(dialog).getByRole("status").textContent).toMatch(/saved on this device/);
  });
});

describe("the team", () => {
  it("?tab=team shows the members and invitations, and an invitation can be sent", async () => {
    const p = await open("/light/collaboration?tab=team");
    expect(window.location.search).toBe("");
    const members = screen.getByRole("list", { name: "Active Team & Workload" });
    expect(within(members).getByText("Okello Peter")).toBeTruthy();
    expect(within(members).getByText("Pending")).toBeTruthy();
    expect(screen.getByText("auditor@kpmg.test")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "+ Send invite" }));
    fireEvent.click(screen.getByRole("button", { name: "Send invitation" }));
    expect(screen.getByRole("alert").textContent).toBe("Enter their email address.");
    fireEvent.change(screen.getByPlaceholderText("accountant@example.com"), { target: { value: "peter@books.ug" } });
    fireEvent.click(screen.getByRole("button", { name: "Send invitation" }));
    await p.settle();
    expect(p.asked("/collaborators/invite")[0]!.body).toEqual({ email: "peter@books.ug", role: "accountant" });
    expect(screen.getByRole("status").textContent).toContain("Invitation sent to peter@books.ug as Accountant.");
  });

  it("offline, an invitation is refused with the connection text and nothing waits", async () => {
    const p = await open("/light/collaboration?tab=team");
    p.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "+ Send invite" }));
    fireEvent.change(screen.getByPlaceholderText("accountant@example.com"), { target: { value: "peter@books.ug" } });
    fireEvent.click(screen.getByRole("button", { name: "Send invitation" }));
    await p.settle();
    expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe(OFFLINE);
    const { readOfflineSyncQueue } = await import("@ui/api");
    expect(readOfflineSyncQueue()).toHaveLength(0);
  });
});

describe("an accountant's access request", () => {
  async function review() {
    const p = await open("/light/collaboration?tab=accountants");
    await p.settle();
    fireEvent.click(screen.getByRole("button", { name: "See what they are asking for" }));
    return p;
  }

  it("warns about powerful actions, and a narrowed grant sends only the ticked areas", async () => {
    const p = await review();
    expect(screen.getByText("Worth a second look.")).toBeTruthy();
    const [transactions] = screen.getAllByRole("checkbox");
    fireEvent.click(transactions!);
    expect(screen.queryByText("Worth a second look.")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(screen.getByText(/You have narrowed this to 1 of 2 areas\./)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Grant access" }));
    await p.settle();
    expect(p.asked("/practice/incoming-requests/par-1/approve")[0]!.body).toEqual({ business_id: "b1", scope: [{ module_key: "reports", actions: ["read"] }] });
    expect(screen.getByText("Kampala Ledger Partners now has access to Nakato General Store.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    await p.settle();
    expect(p.asked("/practice/clients/pcl-1/access")).toHaveLength(1);
    expect(screen.getByRole("button", { name: "See what they are asking for" })).toBeTruthy();
  });

  it("cannot continue with everything unticked; the whole request sends no scope", async () => {
    const p = await review();
    const boxes = screen.getAllByRole("checkbox");
    boxes.forEach((b) => fireEvent.click(b));
    expect((screen.getByRole("button", { name: "Continue" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("You have turned everything off. Decline the request instead.")).toBeTruthy();
    boxes.forEach((b) => fireEvent.click(b));
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(screen.getByText(/You are granting everything they asked for\./)).toBeTruthy();
    fail["POST /practice/incoming-requests/par-1/approve"] = { status: 500, json: { detail: "boom" } };
    fireEvent.click(screen.getByRole("button", { name: "Grant access" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Could not grant access. Nothing has changed.");
    delete fail["POST /practice/incoming-requests/par-1/approve"];
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await p.settle();
    expect(p.asked("/practice/incoming-requests/par-1/approve")[1]!.body).toEqual({ business_id: "b1" });
  });
});

describe("the approvals tab", () => {
  it.each([
    ["Shift swap: Brian and Grace", 0],
    ["Leave request: Brian", 1],
  ])("the thread of %s shows %i Resolve button(s)", async (title, buttons) => {
    const p = await open("/light/collaboration?tab=approvals");
    expect(screen.getAllByText("1 open task · 0 comments · Created Just now")).toHaveLength(2);
    const row = screen.getByText(title).closest("li")!;
    fireEvent.click(within(row as HTMLElement).getByRole("button", { name: "Open thread" }));
    await p.settle();
    const dialog = screen.getByRole("dialog", { name: title });
    expect(within(dialog).getByText("Approval Tasks (1)")).toBeTruthy();
    expect(within(dialog).queryAllByRole("button", { name: "Resolve" })).toHaveLength(buttons);
  });
});

describe("the assistant's packs", () => {
  it("are asked for only when opened, preview the tasks and create them", async () => {
    const t = await open();
    expect(t.asked("/ai/workflows/collaboration-packs")).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "Wendari packs" }));
    expect(screen.getByText("Checking your books for collaboration packs…")).toBeTruthy();
    await t.settle();
    const panel = within(screen.getByRole("region", { name: "Wendari Workflow Packs" }));
    expect(panel.getByText("Draft review tasks and evidence requests in batch — preview before anything is created.")).toBeTruthy();
    expect((panel.getByRole("button", { name: "Preview pack" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(panel.getByRole("button", { name: "Request receipts" }));
    expect(panel.getByRole("button", { name: "Preparing preview…" })).toBeTruthy();
    await t.settle();
    const dialog = within(screen.getByRole("dialog"));
    expect(dialog.getByText("Wendari Preview")).toBeTruthy();
    expect(dialog.getByText("Tasks to create (14)")).toBeTruthy();
    // the first 12 only
    expect(dialog.getAllByRole("listitem")).toHaveLength(12);
    expect(dialog.getAllByRole("listitem")[0]!.textContent).toBe("Attach the receipt 1 Payment 1 · → Amina Nakato");
    const before = t.asked("/collaborators/workspace").length;
    fireEvent.click(dialog.getByRole("button", { name: "Create tasks" }));
    await t.settle();
    expect(t.asked("/ai/workflows/collaboration-packs/actions/execute").map((r) => r.body)).toEqual([{ pack_key: "missing_receipts" }]);
    expect(t.asked("/ai/workflows/collaboration-packs/actions/preview").map((r) => r.body)).toEqual([{ pack_key: "missing_receipts" }]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Created 14 collaboration tasks.")).toBeTruthy();
    expect(t.asked("/collaborators/workspace").length).toBeGreaterThan(before);
    fireEvent.click(screen.getByRole("button", { name: "Hide AI packs" }));
    expect(screen.queryByRole("region", { name: "Wendari Workflow Packs" })).toBeNull();
  }, 30_000);

  it("shows why a pack cannot run, a clean book, and the failures", async () => {
    preview = { ...preview, can_execute: false, blocked_reason: null };
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Wendari packs" }));
    await t.settle();
    fireEvent.click(screen.getByRole("button", { name: "Request receipts" }));
    await t.settle();
    const dialog = within(screen.getByRole("dialog"));
    expect(dialog.getByText("Cannot execute right now.")).toBeTruthy();
    expect(dialog.queryByRole("button", { name: "Create tasks" })).toBeNull();
    fireEvent.click(dialog.getByRole("button", { name: "Cancel" }));
    fail["POST /ai/workflows/collaboration-packs/actions/preview"] = { status: 500, json: {} };
    fireEvent.click(screen.getByRole("button", { name: "Request receipts" }));
    await t.settle();
    expect(screen.getByText("Could not build Wendari preview.")).toBeTruthy();
    t.page.online.value = false;
    delete fail["POST /ai/workflows/collaboration-packs/actions/preview"];
    fireEvent.click(screen.getByRole("button", { name: "Request receipts" }));
    await t.settle();
    expect(screen.getByText(OFFLINE)).toBeTruthy();
    t.view.unmount();

    packs = { packs: [] };
    ws = workspace({});
    const clean = await open();
    fireEvent.click(screen.getByRole("button", { name: "Wendari packs" }));
    await clean.settle();
    expect(screen.getByText("No batch packs needed right now — your transactions look clean.")).toBeTruthy();
    expect(screen.getByText("No one is waiting on you right now")).toBeTruthy();
  }, 30_000);

  it("says when the run failed and keeps the preview open", async () => {
    fail["POST /ai/workflows/collaboration-packs/actions/execute"] = { status: 500, json: {} };
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Wendari packs" }));
    await t.settle();
    fireEvent.click(screen.getByRole("button", { name: "Request receipts" }));
    await t.settle();
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Create tasks" }));
    await t.settle();
    expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe("Could not run Wendari pack.");
  }, 30_000);
});
