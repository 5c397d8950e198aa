import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID } from "../src/index.js";
import { KLA_ACCOUNTANT, KLA_REVIEWER, NBO_ACCOUNTANT } from "../src/seed-collaboration.js";
import { call, signIn, withServer } from "./helpers.js";

test("the workspace puts each open task in its queue and counts the figures, for both businesses", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/collaborators/workspace", { token })).body;
    assert.deepEqual(shop.summary, {
      open_task_count: 4, assigned_to_me_count: 2, needs_owner_approval_count: 1, blocked_for_close_count: 1, stale_task_count: 1, recent_comment_count: 3,
    });
    const keys = (shop.queue_groups as any[]).filter((g) => g.count > 0).map((g) => [g.key, g.tasks.map((t: any) => t.id)]);
    assert.deepEqual(keys, [
      ["needs_owner_approval", ["tsk-kla-0002"]],
      ["blocked_for_close", ["tsk-kla-0001"]],
      ["unassigned_follow_up", ["tsk-kla-0003"]],
      ["ready_for_accountant", ["tsk-kla-0004"]],
    ]);
    const evidence = shop.queue_groups[2].tasks[0];
    assert.equal(evidence.transaction.title, "Mukwano Industries");
    assert.equal(evidence.transaction.amount_minor, 420_000);
    assert.equal(evidence.assigned_to.display_name, "Amina Nakato");
    assert.equal(shop.recently_resolved_tasks[0].resolution_note, "Receipt attached and verified");
    assert.deepEqual(shop.collaborator_workloads.map((w: any) => [w.user.id, w.role]), [["usr-demo-owner", "owner"], [KLA_ACCOUNTANT, "accountant"]]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/collaborators/workspace", { token })).body;
    assert.equal(cafe.summary.open_task_count, 2);
    assert.equal(cafe.queue_groups.flatMap((g: any) => g.tasks).every((t: any) => t.transaction.currency === "KES"), true);
  }));

test("comments, tasks, resolving and reassigning on a transaction, with the refusals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const posted = await call(s, "POST", "/transactions/txn-kla-003/comments", { token, key: "c1", body: { body: " Invoice found ", comment_type: "decision" } });
    assert.equal(posted.status, 201);
    assert.equal(posted.body.body, "Invoice found");
    const made = await call(s, "POST", "/transactions/txn-kla-003/tasks", { token, key: "t1", body: { task_type: "follow_up", title: "Scan it", detail: null, assigned_to_user_id: KLA_ACCOUNTANT } });
    assert.equal(made.status, 201);
    assert.equal(made.body.assigned_to.display_name, "Okello Peter");
    const moved = await call(s, "PATCH", `/transactions/txn-kla-003/tasks/${made.body.id}/assignment`, { token, key: "a1", body: { assigned_to_user_id: null } });
    assert.equal(moved.body.assigned_to, null);
    const done = await call(s, "POST", `/transactions/txn-kla-003/tasks/${made.body.id}/resolve`, { token, key: "r1", body: { resolution_note: "Done" } });
    assert.equal(done.body.status, "resolved");
    assert.equal(done.body.resolved_by.id, "usr-demo-owner");
    const thread = (await call(s, "GET", "/transactions/txn-kla-003/collaboration", { token })).body;
    assert.equal(thread.tasks.length, 2);
    assert.deepEqual(thread.comments.map((c: any) => c.comment_type), ["standard", "standard", "decision"]);
    const digest = (await call(s, "POST", "/collaborators/threads/txn-kla-003/ai-summary", { token, key: "s1", body: {} })).body;
    assert.match(digest.summary, /^1 open task\(s\) and 3 comment\(s\), 1 of them/);

    const refusals: Array<[string, string, unknown, number, string]> = [
      ["POST", "/transactions/txn-kla-003/comments", { body: "  ", comment_type: "standard" }, 422, "Write a comment first."],
      ["POST", "/transactions/txn-kla-003/tasks", { task_type: "follow_up", title: "ab" }, 422, "Enter a short task title (at least 3 characters)."],
      ["POST", "/transactions/txn-kla-003/tasks", { task_type: "follow_up", title: "abc", assigned_to_user_id: NBO_ACCOUNTANT }, 422, "That person is not on this business's team."],
      ["POST", `/transactions/txn-kla-003/tasks/${made.body.id}/resolve`, {}, 409, "That task is already resolved."],
      ["POST", "/transactions/txn-nbo-002/comments", { body: "hi" }, 404, "Transaction not found."],
      ["POST", "/transactions/txn-kla-003/tasks/tsk-nbo-0001/resolve", {}, 404, "Task not found."],
    ];
    for (const [method, path, body, status, detail] of refusals) {
      const r = await call(s, method, path, { token, key: `${path}${JSON.stringify(body)}`, body });
      assert.equal(r.status, status, path);
      assert.equal(r.body.detail, detail, path);
    }
  }));

test("invitations are listed, sent, resent and revoked per business", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/collaborators", { token })).body;
    assert.deepEqual(before.pending_invites.map((i: any) => i.email ?? i.phone_number), ["auditor@nkumba-audit.co.ug", "+256 772 410 118"]);
    assert.deepEqual(before.memberships.find((m: any) => m.user_id === KLA_REVIEWER), {
      id: "mem-kla-0002", user_id: KLA_REVIEWER, role: "reviewer", status: "invited", accepted_at: null, invited_at: s.state.collaboration.memberships.find((m) => m.id === "mem-kla-0002")?.invited_at,
    });
    assert.equal(before.memberships.some((m: any) => m.role === "owner"), false, "the owner is not one of the collaborators");
    const sent = await call(s, "POST", "/collaborators/invite", { token, key: "i1", body: { email: "New@Books.test", role: "accountant" } });
    assert.equal(sent.status, 201);
    assert.equal(sent.body.email, "new@books.test");
    const refusals: Array<[unknown, number, string]> = [
      [{ email: "new@books.test", role: "accountant" }, 409, "There is already a pending invitation for that address."],
      [{ role: "accountant" }, 422, "Enter their email address."],
      [{ email: "not-an-address", role: "auditor" }, 422, "Enter a valid email address."],
    ];
    for (const [body, status, detail] of refusals) {
      const r = await call(s, "POST", "/collaborators/invite", { token, key: JSON.stringify(body), body });
      assert.equal(r.status, status);
      assert.equal(typeof r.body.detail === "string" ? r.body.detail : r.body.detail[0].msg, detail);
    }
    assert.equal((await call(s, "POST", "/collaborators/invite", { token, key: "i9", body: { email: "x@y.test", role: "owner" } })).status, 422);
    assert.equal((await call(s, "POST", `/collaborators/invites/${sent.body.id}/resend`, { token, key: "i2", body: {} })).status, 200);
    assert.equal((await call(s, "POST", `/collaborators/invites/${sent.body.id}/revoke`, { token, key: "i3", body: {} })).status, 200);
    assert.equal((await call(s, "POST", `/collaborators/invites/${sent.body.id}/revoke`, { token, key: "i4", body: {} })).body.detail, "Invitation not found.");
    assert.equal((await call(s, "POST", "/collaborators/invites/inv-nbo-0002/resend", { token, key: "i5", body: {} })).status, 404, "the café's invite is not the shop's");
  }));

test("an access request approved narrowed, undone, declined; the trail and document requests", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const [req] = (await call(s, "GET", "/practice/incoming-requests", { token })).body;
    assert.equal(req.practice_name, "Kampala Ledger Partners");
    const bad = await call(s, "POST", `/practice/incoming-requests/${req.id}/approve`, { token, key: "p0", body: { business_id: SHOP_ID, scope: [{ module_key: "payroll", actions: ["read"] }] } });
    assert.deepEqual([bad.status, bad.body.detail], [422, "You can only grant what the practice asked for."]);
    const narrowed = await call(s, "POST", `/practice/incoming-requests/${req.id}/approve`, { token, key: "p1", body: { business_id: SHOP_ID, scope: [{ module_key: "reports", actions: ["read", "generate"] }] } });
    const pcid = narrowed.body.practice_client_id;
    assert.ok(pcid);
    assert.deepEqual((await call(s, "GET", `/practice/managing?business_id=${SHOP_ID}`, { token })).body.map((p: any) => p.modules), [["reports"]]);
    assert.equal((await call(s, "GET", "/practice/incoming-requests", { token })).body.length, 0);
    assert.equal((await call(s, "DELETE", `/practice/clients/${pcid}/access`, { token, key: "p2" })).status, 200);
    assert.equal((await call(s, "GET", "/practice/incoming-requests", { token })).body.length, 1, "undone: the request is back");
    const trail = (await call(s, "GET", `/practice/businesses/${SHOP_ID}/activity`, { token })).body.map((e: any) => e.summary);
    assert.deepEqual([...trail].sort(), ["Kampala Ledger Partners was granted access (reports).", "Kampala Ledger Partners's access was removed."]);
    assert.equal((await call(s, "POST", `/practice/incoming-requests/${req.id}/reject`, { token, key: "p3", body: {} })).status, 200);
    assert.equal((await call(s, "POST", `/practice/incoming-requests/${req.id}/reject`, { token, key: "p4", body: {} })).body.detail, "That request has already been answered.");

    const docs = (await call(s, "GET", `/practice/businesses/${CAFE_ID}/document-requests`, { token })).body;
    assert.deepEqual(docs.map((d: any) => [d.title, d.status]), [["November M-Pesa statement", "open"], ["Lease agreement", "answered"]]);
    assert.equal((await call(s, "POST", "/practice/document-requests/dre-0001/respond", { token, key: "d1", body: { note: "Emailed" } })).body.status, "answered");
    assert.equal((await call(s, "GET", "/practice/businesses/biz-elsewhere/activity", { token })).status, 404);
  }));

test("approval threads: the open ones listed per business, commented on, resolved where the record allows", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = (await call(s, "GET", "/collaborators/module-threads", { token })).body;
    assert.deepEqual(list.map((t: any) => [t.module_type, t.open_task_count, t.comment_count]), [["hr_leave", 1, 0], ["hr_shift_swap", 1, 1]]);
    const posted = await call(s, "POST", "/hr/leave-requests/lv-kla-1/thread/comments", { token, key: "a1", body: { body: "Fine by me", comment_type: "standard" } });
    assert.equal(posted.status, 201);
    assert.equal((await call(s, "POST", "/hr/leave-requests/lv-kla-1/thread/comments", { token, key: "a2", body: { body: "k" } })).body.detail, "Write a comment first.");
    const thread = (await call(s, "GET", "/hr/leave-requests/lv-kla-1/thread/comments", { token })).body;
    assert.equal(thread.comments[0].author.display_name, "Amina Nakato");
    assert.equal((await call(s, "POST", "/hr/leave-requests/lv-kla-1/thread/tasks/apk-kla-1/resolve", { token, key: "a3", body: {} })).body.status, "resolved");
    assert.equal((await call(s, "POST", "/hr/shift-swaps/sw-kla-1/thread/tasks/apk-kla-2/resolve", { token, key: "a4", body: {} })).status, 409);
    assert.equal((await call(s, "GET", "/collaborators/module-threads", { token })).body.length, 1, "a thread with nothing open leaves the list");
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/collaborators/module-threads", { token })).body.map((t: any) => t.module_type), ["payroll_run"]);
  }));
