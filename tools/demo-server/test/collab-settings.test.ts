import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("collaborators, targets, rules and analytics are seeded for both businesses and agree with each other", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/collaborators", { token })).body;
    // The accountant and the reviewer still to accept; the owner is not listed.
    assert.deepEqual(shop.memberships.map((m: any) => [m.role, m.status]), [["accountant", "active"], ["reviewer", "invited"]]);
    assert.deepEqual(shop.pending_invites.map((i: any) => i.id).sort(), ["inv-kla-0001", "inv-kla-0002"]);
    assert.equal(shop.invite_history.length, 5);
    assert.deepEqual(shop.notification_preferences.map((p: any) => p.role), ["accountant", "reviewer", "auditor"]);
    assert.equal((await call(s, "GET", "/collaborators/sla-policy", { token })).body.evidence_request_days, 5);
    assert.equal((await call(s, "GET", "/collaborators/auto-routing-rules", { token })).body.rules.length, 2);

    const figures = (await call(s, "GET", "/collaborators/analytics", { token })).body;
    assert.deepEqual({ ...figures, avg_resolution_hours: Math.round(figures.avg_resolution_hours) }, {
      resolved_tasks_30d: 1, total_tasks_30d: 5, open_tasks: 4, sla_breached_open: 0, avg_resolution_hours: 70, comment_count_30d: 3,
    });
    // A shorter evidence target puts the three-day-old request for the Mukwano invoice on the overdue count.
    const put = await call(s, "PUT", "/collaborators/sla-policy", { token, key: "sla1", body: { owner_approval_days: 2, accountant_review_days: 3, evidence_request_days: 2, follow_up_days: 3 } });
    assert.equal(put.status, 200);
    assert.equal((await call(s, "GET", "/collaborators/analytics", { token })).body.sla_breached_open, 1);
    // A task resolved on the team page is counted here.
    const resolved = await call(s, "POST", "/transactions/txn-kla-003/tasks/tsk-kla-0001/resolve", { token, key: "res1", body: {} });
    assert.equal(resolved.status, 200);
    const after = (await call(s, "GET", "/collaborators/analytics", { token })).body;
    assert.deepEqual([after.resolved_tasks_30d, after.open_tasks, after.sla_breached_open], [2, 3, 0]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/collaborators", { token })).body;
    assert.equal(cafe.memberships.length, 1);
    assert.deepEqual(cafe.pending_invites.map((i: any) => i.id), ["inv-nbo-0002"]);
    assert.deepEqual((await call(s, "GET", "/collaborators/auto-routing-rules", { token })).body, { rules: [] });
    assert.equal((await call(s, "GET", "/collaborators/analytics", { token })).body.open_tasks, 2);
  }));

test("invitations are sent, resent and revoked; bad ones are refused with their reasons", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await call(s, "POST", "/collaborators/invite", { token, key: "i1", body: { email: " ama@books.ug ", role: "accountant" } });
    assert.equal(made.status, 201);
    assert.equal(made.body.email, "ama@books.ug");
    for (const [body, msg] of [
      [{ role: "accountant" }, "Enter their email address."],
      [{ email: "not-an-address", role: "accountant" }, "Enter a valid email address."],
      [{ phone_number: "+256 700 111 222", role: "owner" }, "Choose the accountant, reviewer or auditor role."],
    ] as const) {
      const r = await call(s, "POST", "/collaborators/invite", { token, key: `bad-${msg}`, body });
      assert.equal(r.status, 422);
      assert.equal(r.body.detail[0].msg, msg);
    }
    assert.equal((await call(s, "POST", "/collaborators/invites/inv-kla-0002/resend", { token, key: "r1", body: {} })).status, 200);
    assert.equal((await call(s, "POST", "/collaborators/invites/inv-kla-0002/revoke", { token, key: "r2", body: {} })).status, 200);
    assert.equal((await call(s, "POST", "/collaborators/invites/inv-kla-0002/resend", { token, key: "r3", body: {} })).status, 404);
    assert.equal((await call(s, "POST", "/collaborators/invites/inv-kla-0001/archive", { token, key: "r4", body: {} })).status, 404);
    const after = (await call(s, "GET", "/collaborators", { token })).body;
    assert.deepEqual(after.pending_invites.map((i: any) => i.id).sort(), ["inv-kla-0001", made.body.id].sort());
    assert.equal(after.invite_history.find((i: any) => i.id === "inv-kla-0002").status, "revoked");
  }));

test("notification preferences: the whole list is saved, and a list that tells nobody about new tasks is refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/collaborators", { token })).body.notification_preferences;
    const flip = (list: any[], role: string, key: string) => list.map((p) => (p.role === role ? { ...p, [key]: !(p[key] ?? true) } : p));
    const once = flip(before, "accountant", "task_assigned");
    const saved = await call(s, "PATCH", "/collaborators/notification-preferences", { token, key: "p1", body: { preferences: once } });
    assert.equal(saved.status, 200);
    assert.equal(saved.body.find((p: any) => p.role === "accountant").task_assigned, false);
    // The auditor is not told either, so the reviewer is the last one who hears of new tasks.
    const refused = await call(s, "PATCH", "/collaborators/notification-preferences", { token, key: "p2", body: { preferences: flip(once, "reviewer", "task_assigned") } });
    assert.equal(refused.status, 422);
    assert.equal(refused.body.detail, "At least one role must be told when a task is assigned.");
    assert.equal((await call(s, "GET", "/collaborators", { token })).body.notification_preferences.find((p: any) => p.role === "reviewer").task_assigned, true);
    for (const body of [{}, { preferences: [{ role: "owner" }] }, { preferences: [{ role: "reviewer", weekly_summary: "yes" }] }]) {
      assert.equal((await call(s, "PATCH", "/collaborators/notification-preferences", { token, key: JSON.stringify(body), body })).status, 422);
    }
  }));

test("turnaround targets are whole days from 1 to 60; routing rules need a name, a known condition and a target", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const sla = { owner_approval_days: 2, accountant_review_days: 3, evidence_request_days: 5, follow_up_days: 3 };
    for (const bad of [0, 61, 2.5, "3"]) {
      const r = await call(s, "PUT", "/collaborators/sla-policy", { token, key: `s${bad}`, body: { ...sla, follow_up_days: bad } });
      assert.equal(r.status, 422, `follow-up ${bad}`);
    }
    const rule = { name: "VAT receipts", trigger_type: "task_created", condition_field: "transaction_type", condition_value: "expense", action_type: "assign_role", action_value: "accountant", is_active: true };
    const made = await call(s, "POST", "/collaborators/auto-routing-rules", { token, key: "a1", body: rule });
    assert.equal(made.status, 201);
    for (const bad of [{ name: " " }, { condition_value: "accountant_review" }, { action_type: "assign_user", action_value: "nobody" }]) {
      const r = await call(s, "POST", "/collaborators/auto-routing-rules", { token, key: JSON.stringify(bad), body: { ...rule, ...bad } });
      assert.equal(r.status, 422);
      assert.equal(r.body.detail, "Complete the rule name, condition, and target assignee.");
    }
    assert.equal((await call(s, "DELETE", `/collaborators/auto-routing-rules/${made.body.id}`, { token, key: "d1" })).status, 204);
    assert.equal((await call(s, "DELETE", `/collaborators/auto-routing-rules/${made.body.id}`, { token, key: "d2" })).status, 404);
  }));

test("only the owner changes collaboration settings", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const owner = s.state.users[0]!;
    owner.memberships[owner.active_business_id!] = "accountant";
    const r = await call(s, "PUT", "/collaborators/sla-policy", { token, key: "x1", body: { owner_approval_days: 2, accountant_review_days: 3, evidence_request_days: 5, follow_up_days: 3 } });
    assert.equal(r.status, 403);
    assert.equal(r.body.detail, "Only the business owner can change collaboration settings.");
    assert.equal((await call(s, "GET", "/collaborators", { token })).status, 200);
  }));

test("notifications: newest first in each business, and all marked read at once", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = (await call(s, "GET", "/notifications", { token })).body as any[];
    assert.equal(list.length, 6);
    assert.equal(list[0].kind, "invoice_overdue");
    assert.equal(list.filter((n) => n.read_at === null).length, 3);
    assert.deepEqual((await call(s, "POST", "/notifications/read-all", { token, key: "n1", body: {} })).body, { marked: 3 });
    assert.ok(((await call(s, "GET", "/notifications", { token })).body as any[]).every((n) => n.read_at !== null));
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/notifications", { token })).body as any[];
    assert.deepEqual(cafe.map((n) => n.read_at === null), [true, false]);
  }));
