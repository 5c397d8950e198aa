import { describe, expect, it } from "vitest";
import type { Invite, NotificationPreference, RoutingRule } from "./collab-types";
import {
  analyticsFigures, changeDraft, flagOn, historyLine, inviteAddress, inviteBody, memberLine, memberName, NEW_RULE, ruleComplete, ruleSentence, slaDays, tabLabel, withFlagFlipped,
} from "./collab-settings-logic";

describe("turnaround days typed into a target", () => {
  it.each([
    ["0", 1],
    ["-3", 1],
    ["", 1],
    ["abc", 1],
    ["7", 7],
    ["2.9", 2],
    ["60", 60],
    // left for the field's bounds to refuse
    ["61", 61],
  ])("%j → %i", (typed, days) => expect(slaDays(typed)).toBe(days));
});

const PREFS: NotificationPreference[] = [
  { role: "accountant", task_assigned: true, weekly_summary: false },
  { role: "reviewer", task_assigned: false },
];

describe("the notification matrix", () => {
  it("reads a missing flag, or a role without a record, as on", () => {
    expect(flagOn(PREFS, "accountant", "weekly_summary")).toBe(false);
    expect(flagOn(PREFS, "accountant", "comment_added")).toBe(true);
    expect(flagOn(PREFS, "reviewer", "task_assigned")).toBe(false);
    expect(flagOn(PREFS, "auditor", "task_assigned")).toBe(true);
  });

  it("sends every record with only the one flag flipped, and leaves the list it came from alone", () => {
    expect(withFlagFlipped(PREFS, "reviewer", "task_assigned")).toEqual([PREFS[0], { role: "reviewer", task_assigned: true }]);
    // a missing flag was on, so it turns off
    expect(withFlagFlipped(PREFS, "accountant", "comment_added")[0]).toEqual({ role: "accountant", task_assigned: true, weekly_summary: false, comment_added: false });
    expect(withFlagFlipped(PREFS, "auditor", "weekly_summary")).toEqual([...PREFS, { role: "auditor", weekly_summary: false }]);
    expect(PREFS[1]).toEqual({ role: "reviewer", task_assigned: false });
  });
});

describe("members and invitations", () => {
  const now = new Date("2026-03-10T12:00:00Z");
  it("names a member by the start of their user id and says when they joined or were invited", () => {
    expect(memberName("9f3c2a71-acc0-4d1e")).toBe("User 9f3c2a71");
    const m = { id: "m", user_id: "u", role: "accountant", status: "active", accepted_at: "2026-03-07T12:00:00Z", invited_at: "2026-03-01T12:00:00Z" };
    expect(memberLine(m, now)).toBe("Active member · Joined 3 days ago");
    expect(memberLine({ ...m, accepted_at: null }, now)).toBe("Active member · Invited 9 days ago");
    expect(memberLine({ ...m, accepted_at: null, invited_at: null }, now)).toBe("Active member");
  });

  it("addresses an invitation by e-mail, else phone, else as the invitee", () => {
    const i: Invite = { id: "i", email: "ama@books.ug", phone_number: "+256 700", role: "auditor", status: "revoked", created_at: "2026-03-10T09:05:00Z" };
    expect(inviteAddress(i)).toBe("ama@books.ug");
    expect(inviteAddress({ ...i, email: "" })).toBe("+256 700");
    expect(inviteAddress({ ...i, email: null, phone_number: null })).toBe("Invitee");
    expect(historyLine(i)).toMatch(/^ama@books\.ug · auditor · Mar 10, \d{1,2}:05 (AM|PM)$/);
  });

  it("checks the invite's address and sends only the one it was asked by", () => {
    expect(inviteBody("email", " ", "accountant")).toEqual({ error: "Enter their email address." });
    expect(inviteBody("phone", "", "reviewer")).toEqual({ error: "Enter their phone number." });
    expect(inviteBody("email", " ama@books.ug ", "auditor")).toEqual({ body: { email: "ama@books.ug", role: "auditor" } });
    expect(inviteBody("phone", "+256 772 410 118", "reviewer")).toEqual({ body: { phone_number: "+256 772 410 118", role: "reviewer" } });
  });

  it("counts the memberships in the first tab", () => expect(tabLabel("team", 2)).toBe("Team & Roles (2)"));
});

describe("routing and analytics", () => {
  it("shows the figures of the last 30 days, with a dash for no turnaround yet", () => {
    const a = { resolved_tasks_30d: 3, total_tasks_30d: 6, open_tasks: 3, sla_breached_open: 2, avg_resolution_hours: 29.6, comment_count_30d: 5 };
    expect(analyticsFigures(a).map((f) => [f.label, f.value, f.note])).toEqual([
      ["Tasks (30 days)", "3 / 6", "Resolved in the last 30 days"],
      ["Open Now", "3", "2 past SLA target"],
      ["Avg Turnaround", "30h", "Average time to resolve"],
      ["Thread Notes (30d)", "5", "Comments & decisions recorded"],
    ]);
    expect(analyticsFigures({ ...a, avg_resolution_hours: null })[2]!.value).toBe("—");
  });

  it("says a rule in words", () => {
    const r: RoutingRule = { id: "r", name: "VAT", trigger_type: "task_created", condition_field: "task_type", condition_value: "evidence_request", action_type: "assign_role", action_value: "accountant", is_active: true };
    expect(ruleSentence(r)).toBe("When task created where task type = evidence request → assign role: accountant");
    expect(ruleSentence({ ...r, trigger_type: "comment_added", condition_field: "transaction_type", condition_value: "expense", action_type: "assign_user", action_value: "4b8e6d20-rev0" })).toBe(
      "When comment added where transaction type = expense → assign user: User 4b8e6d20",
    );
  });

  it("starts a new field's value and a new action's target again, and knows an incomplete rule", () => {
    expect(changeDraft(NEW_RULE, "condition_field", "transaction_type").condition_value).toBe("expense");
    const toUser = changeDraft({ ...NEW_RULE, name: "VAT" }, "action_type", "assign_user");
    expect(toUser.action_value).toBe("");
    expect(ruleComplete(toUser)).toBe(false);
    expect(ruleComplete(changeDraft(toUser, "action_value", "u1"))).toBe(true);
    expect(ruleComplete({ ...NEW_RULE, name: "  " })).toBe(false);
  });
});
