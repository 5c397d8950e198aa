import { describe, expect, it } from "vitest";
import { approveBody, hasPowerful, scopeAreas } from "./access-logic";
import { canPost, filterQueues, initials, keptQueues, keptSearchTexts, knownPeople, MIN_TASK_TITLE, MIN_THREAD_COMMENT, orderedQueues, personName, resolveBody, roleLabel, slaOverdue, teamRows, transactionLabel } from "./collab-logic";
import type { QueueGroup, Task, Workspace } from "./collab-types";
import { assigneeText, executeChoice, packAction, packsDetail, resultText, shownItems } from "./packs-logic";

const task = (over: Partial<Task> = {}): Task => ({ id: "t1", transaction_id: "x1", task_type: "follow_up", title: "Attach receipt", status: "open", ...over });
const group = (key: string, tasks: Task[] = [task()]): QueueGroup => ({ key, label: `Server ${key}`, description: `About ${key}`, count: tasks.length, tasks });

describe("people and roles", () => {
  it.each([
    [{ id: "u", display_name: "Amina", email: "a@b.c" }, "Amina"],
    [{ id: "u", display_name: " ", email: "a@b.c", phone_number: "+256" }, "a@b.c"],
    [{ id: "u", phone_number: "+256 772" }, "+256 772"],
    [{ id: "u" }, "Teammate"],
    [null, "Unassigned"],
  ])("%j is shown as %s", (user, text) => expect(personName(user)).toBe(text));

  it.each([
    ["owner", "Owner"],
    ["auditor", "Auditor"],
    ["bookkeeping_lead", "Bookkeeping Lead"],
  ])("role %s reads %s", (role, text) => expect(roleLabel(role)).toBe(text));

  it.each([
    ["Amina", "AM"],
    ["Amina Nakato", "AN"],
    ["Okello Peter James", "OJ"],
    ["", "?"],
  ])("initials of %j are %s", (name, text) => expect(initials(name)).toBe(text));
});

describe("queues", () => {
  it("puts the known queues in their order with their own words, the others after with the server's", () => {
    const q = orderedQueues([group("custom"), group("ready_for_accountant"), group("needs_owner_approval"), group("assigned_to_me")]);
    expect(q.map((x) => [x.key, x.title])).toEqual([
      ["needs_owner_approval", "Needs owner approval"],
      ["assigned_to_me", "Waiting on you"],
      ["ready_for_accountant", "Ready for accountant"],
      ["custom", "Server custom"],
    ]);
    expect(q[1]!.blurb).toBe("Tasks assigned directly to you to review or answer.");
  });

  const queues = orderedQueues([
    group("needs_owner_approval", [task({ id: "a", title: "Confirm MTN commission" })]),
    group("unassigned_follow_up", [task({ id: "b", title: "Boda trip", transaction: { title: "Boda Musa" } }), task({ id: "c", title: "Shelf", assigned_to: { id: "u2", display_name: "Okello Peter" } })]),
  ]);
  it.each([
    [null, "", ["needs_owner_approval:a", "unassigned_follow_up:b,c"]],
    ["unassigned_follow_up", "", ["unassigned_follow_up:b,c"]],
    [null, "musa", ["unassigned_follow_up:b"]],
    [null, "OKELLO", ["unassigned_follow_up:c"]],
    [null, "nothing like it", []],
  ])("chosen %s, search %j shows %j", (chosen, search, shown) => {
    const ids = (qs: ReturnType<typeof filterQueues>) => qs.map((q) => `${q.key}:${q.tasks.map((t) => t.id).join(",")}`);
    expect(ids(filterQueues(queues, chosen, search))).toEqual(shown);
    // the kept search texts find the same
    expect(ids(filterQueues(queues, chosen, search, keptSearchTexts(queues, null)))).toEqual(shown);
  });

  it("keeps the queues per workspace answer: the same answer gives the same list, a new one its own", () => {
    const ws = { queue_groups: [group("assigned_to_me")], collaborator_workloads: [], recent_comments: [] } as unknown as Workspace;
    expect(keptQueues(ws, null)).toBe(keptQueues(ws, null));
    const next = { ...ws, queue_groups: [group("custom")] } as Workspace;
    expect(keptQueues(next, null).map((q) => q.key)).toEqual(["custom"]);
  });

  it.each([
    ["2026-12-17T09:59:00Z", "open", true],
    ["2026-12-17T10:01:00Z", "open", false],
    ["2026-12-17T09:00:00Z", "resolved", false],
    [null, "open", false],
  ])("SLA due %s on a %s task is overdue: %s", (due, status, overdue) => {
    expect(slaOverdue(task({ sla_due_at: due, status }), new Date("2026-12-17T10:00:00Z"))).toBe(overdue);
  });
});

describe("what is sent", () => {
  it.each([
    ["a", 1, true],
    ["a", MIN_THREAD_COMMENT, false],
    [" ok ", MIN_THREAD_COMMENT, true],
    ["ab", MIN_TASK_TITLE, false],
    ["abc", MIN_TASK_TITLE, true],
  ])("%j with at least %i characters can be sent: %s", (text, min, ok) => expect(canPost(text, min)).toBe(ok));

  it("sends a resolution note only when one is given", () => {
    expect(resolveBody("  ")).toEqual({});
    expect(resolveBody(" Verified ")).toEqual({ resolution_note: "Verified" });
  });

  it("names a transaction by its date, counterparty (else note, else category) and amount", () => {
    expect(transactionLabel({ occurred_at: "2026-12-15T08:00:00Z", counterparty_name: null, note: null, category_code: "other_income", amount_minor: 45_000, currency: "UGX" })).toBe(
      "2026-12-15 · Other Income · UGX 45,000",
    );
    // Late in the evening UTC is already the next day east of it.
    const day = new Date("2026-12-15T22:30:00Z").getDate() === 16 ? "2026-12-16" : "2026-12-15";
    expect(transactionLabel({ occurred_at: "2026-12-15T22:30:00Z", counterparty_name: "Amina", note: null, category_code: null, amount_minor: 100, currency: "UGX" })).toBe(`${day} · Amina · UGX 100`);
  });
});

describe("known people", () => {
  const amina = { id: "u1", display_name: "Amina" };
  const okello = { id: "u2", display_name: "Okello" };
  const ws = {
    queue_groups: [group("assigned_to_me", [task({ assigned_to: okello, created_by: amina }), task({ id: "t2", resolved_by: { id: "u3", email: "k@b.ug" } })])],
    collaborator_workloads: [{ user: amina, role: "accountant" }],
    recent_comments: [{ id: "c1", author: { id: "u4", display_name: "Wanjiru" }, body: "ok", comment_type: "standard" }],
  } as unknown as Workspace;
  const names = (me: { id: string; display_name: string; role: string }) => knownPeople(me, ws).map((p) => `${p.name}/${p.role}`);
  it.each([
    ["someone new", { id: "me", display_name: "Grace", role: "owner" }, ["Grace/owner", "Amina/accountant", "Okello/teammate", "k@b.ug/teammate", "Wanjiru/teammate"]],
    ["on a task", { id: "u2", display_name: "Okello P", role: "reviewer" }, ["Okello P/reviewer", "Amina/accountant", "k@b.ug/teammate", "Wanjiru/teammate"]],
    ["with a workload", { id: "u1", display_name: "Amina N", role: "owner" }, ["Amina N/owner", "Okello/teammate", "k@b.ug/teammate", "Wanjiru/teammate"]],
  ])("the signed-in user (%s) comes first, once, in their own role", (_, me, shown) => {
    // asked twice on the same answer: the kept people do not carry the last signed-in user
    expect(names(me)).toEqual(shown);
    expect(names(me)).toEqual(shown);
  });
  it("without a workspace is only the signed-in user", () => {
    expect(knownPeople({ id: "me", display_name: "Grace", role: "owner" }, null).map((p) => p.name)).toEqual(["Grace"]);
  });
});

describe("team rows", () => {
  const ws = { collaborator_workloads: [{ user: { id: "u2", display_name: "Okello Peter" }, role: "accountant", open_task_count: 1, blocked_task_count: 0, stale_task_count: 0, recently_resolved_count: 0, capacity_status: "available" }] } as unknown as Workspace;
  it("takes the workloads and memberships and always the signed-in user", () => {
    const rows = teamRows({ id: "me", display_name: "Amina", role: "owner" }, ws, { memberships: [{ user_id: "u3", role: "reviewer", status: "invited" }], pending_invites: [] });
    expect(rows.map((r) => [r.id, r.role, r.status, r.you])).toEqual([
      ["u2", "accountant", "active", false],
      ["u3", "reviewer", "invited", false],
      ["me", "owner", "active", true],
    ]);
  });
});

describe("an access request's scope", () => {
  const asked = { payroll_extra: ["export"], reports: ["generate", "read"], transactions: ["categorize", "approve", "read"] };
  it("lists the table's modules in its order, unknown ones after by key, read first", () => {
    expect(scopeAreas(asked).map((a) => [a.label, a.sentences])).toEqual([
      ["Transactions", ["See your transactions", "Suggest categories for your transactions", "Approve transaction changes without a second pair of eyes"]],
      ["Reports", ["See your reports", "Generate reports and report packs from your figures"]],
      ["payroll extra", ["payroll extra: export"]],
    ]);
  });

  it.each([
    [["transactions", "reports", "payroll_extra"], true],
    [["reports", "payroll_extra"], false],
  ])("allowed %j holds a powerful action: %s", (allowed, powerful) => expect(hasPowerful(scopeAreas(asked), new Set(allowed))).toBe(powerful));

  it("sends no scope for the whole request and only the ticked areas when narrowed", () => {
    const areas = scopeAreas(asked);
    expect(approveBody("b1", areas, new Set(["transactions", "reports", "payroll_extra"]))).toEqual({ business_id: "b1" });
    expect(approveBody("b1", areas, new Set(["reports"]))).toEqual({ business_id: "b1", scope: [{ module_key: "reports", actions: ["read", "generate"] }] });
  });
});

describe("the assistant's packs", () => {
  it.each([
    [{ can_execute: true, action_label: "Request receipts" }, { allowed: true, label: "Request receipts" }],
    [{ can_execute: true }, { allowed: true, label: "Create tasks" }],
    [{}, { allowed: true, label: "Create tasks" }],
    [{ can_execute: false, blocked_reason: "Only the owner can." }, { allowed: false, reason: "Only the owner can." }],
    [{ can_execute: false }, { allowed: false, reason: "Cannot execute right now." }],
  ])("%o runs as %o", (preview, choice) => {
    expect(executeChoice(preview)).toEqual(choice);
  });

  it("falls back to its own texts when the server gives none", () => {
    expect(resultText({ created_count: 3 })).toBe("Created 3 collaboration tasks.");
    expect(resultText({ created_count: 3, detail: "Created 3 tasks." })).toBe("Created 3 tasks.");
    expect(packsDetail(null)).toBe("Draft review tasks and evidence requests in batch — preview before anything is created.");
    expect(packAction({ pack_key: "k", label: "L", count: 1 })).toBe("Preview pack");
    expect(assigneeText({ assignee: "Okello" })).toBe(" · → Okello");
    expect(assigneeText({})).toBe("");
    expect(shownItems({ items: Array.from({ length: 20 }, () => ({})) })).toHaveLength(12);
  });
});
