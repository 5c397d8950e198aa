import { describe, expect, it } from "vitest";
import {
  actionNotice,
  askFor,
  bulkText,
  enableBody,
  lastIn,
  minutesText,
  pageDetail,
  personLine,
  sendResultText,
  shownPerson,
  signInFormBody,
  signsInWith,
  statusWord,
  type AccessPerson,
} from "./access-logic";
import { accessLevel, normaliseGrants, sameGrants, switchModule, tickAction, type Preset } from "./grants";
import { moduleOpens, shortLabel } from "./access-texts";

const PRESETS: Preset[] = [
  { value: "self_service", label: "Self-Service", detail: "", grants: { hr_self_service: ["view"], payroll_self_service: ["view"] } },
  { value: "cash", label: "Cash keeper", detail: "", grants: { money: ["view", "record"] } },
];

const person = (p: Partial<AccessPerson> = {}): AccessPerson => ({
  employee_id: "e1", employee_name: "Aisha Nakato", employee_code: "KD-003", role_title: null, department_name: null, phone: null, email: null,
  sign_in_email: null, sign_in_phone: null, status: "active", never_signed_in: false, last_login_at: null, invited_at: null, devices_signed_in: 0,
  preset: null, grants: [], has_account: true, account_exclusive: true, ...p,
});

describe("grant rules", () => {
  it.each([
    ["an action brings view", { money: ["record"] }, { money: ["record", "view"] }],
    ["blanks and repeats go, actions sorted", { pos: ["sell", " ", "sell", "manage"] }, { pos: ["manage", "sell", "view"] }],
    ["modules without actions are dropped", { reports: [], money: ["view"] }, { money: ["view"] }],
  ])("%s", (_, grants, normal) => {
    expect(normaliseGrants(grants)).toEqual(normal);
  });

  it("matches {money: [record]} to the preset that grants money record and view, else custom", () => {
    expect(sameGrants({ money: ["record"] }, { money: ["view", "record"] })).toBe(true);
    expect(sameGrants({ money: ["record"] }, { money: ["record"], reports: ["view"] })).toBe(false);
    expect(accessLevel({ money: ["record"] }, PRESETS)).toBe("cash");
    expect(accessLevel({ payroll_self_service: ["view"], hr_self_service: ["view"] }, PRESETS)).toBe("self_service");
    expect(accessLevel({ money: ["fix"] }, PRESETS)).toBe("custom");
  });

  it.each([
    ["ticking an action ticks view", { }, "money", "record", true, { money: ["record", "view"] }],
    ["unticking view with record ticked clears the module", { money: ["record", "view"], pos: ["view"] }, "money", "view", false, { pos: ["view"] }],
    ["unticking another action keeps view", { money: ["record", "view"] }, "money", "record", false, { money: ["view"] }],
  ])("%s", (_, grants, module, action, on, out) => {
    expect(tickAction(grants, module, action, on)).toEqual(out);
  });

  it("switches a module on with view, and off cleared", () => {
    expect(switchModule({}, "reports", true)).toEqual({ reports: ["view"] });
    expect(switchModule({ pos: ["sell", "view"] }, "pos", true)).toEqual({ pos: ["sell", "view"] });
    expect(switchModule({ pos: ["sell", "view"] }, "pos", false)).toEqual({});
  });

  it("knows each module's short label and where it opens; an unknown one shows its key", () => {
    expect([shortLabel("pos"), moduleOpens("pos")]).toEqual(["The Till (POS)", "Opens /light/sell"]);
    expect([shortLabel("fleet"), moduleOpens("fleet")]).toEqual(["fleet", null]);
  });
});

describe("the access texts", () => {
  it.each([
    [{ emailed: "a@b.co", texted: "+256 700 111222" }, "Login details emailed a@b.co and texted +256 700 111222."],
    [{ emailed: null, texted: "+256 700 111222" }, "Login details texted +256 700 111222."],
    [{ emailed: null, texted: null, email_error: "Mailbox full.", text_error: "Number unreachable." }, "Nothing could be sent. Mailbox full. Number unreachable."],
    [null, "Aisha Nakato can sign in."],
  ])("send result %j", (sent, text) => {
    expect(sendResultText(sent, "Aisha Nakato")).toBe(text);
  });

  it.each([
    ["send_login", { done: 5, refused: [], unsent: 2 }, "5 sent their login details. 2 could not be reached yet — the mail server limits how fast it sends; send theirs again later."],
    ["enable", { done: 1, refused: [{ employee_name: "Peter", reason: "no email or phone" }], unsent: 0 }, "1 switched on. Not done for 1: Peter (no email or phone)"],
    [
      "disable",
      { done: 0, refused: ["A", "B", "C", "D"].map((n) => ({ employee_name: n, reason: "already off" })), unsent: 0 },
      "0 switched off. Not done for 4: A (already off); B (already off); C (already off)…",
    ],
    ["preset", { done: 3, refused: [], unsent: 0 }, "3 given the new access level."],
  ] as const)("bulk %s", (action, answer, text) => {
    expect(bulkText(action, { ...answer, refused: [...answer.refused] })).toBe(text);
  });

  it("words a person's status, contact, last sign-in and line", () => {
    const now = new Date("2026-03-10T12:00:00Z");
    expect([statusWord(person({ status: "pending_invite" })), statusWord(person({ never_signed_in: true })), statusWord(person()), statusWord(person({ status: "none" })), statusWord(person({ status: "revoked" })), statusWord(person({ status: "suspended" }))])
      .toEqual(["Invited", "Not in yet", "Active", "Off", "Removed", "Switched off"]);
    expect(signsInWith(person({ status: "none", email: "a@b.co", phone: "0772", sign_in_email: "x@y.z" }))).toBe("a@b.co · 0772");
    expect(signsInWith(person({ sign_in_phone: "0772", email: "a@b.co" }))).toBe("0772");
    expect(signsInWith(person())).toBe("No email or phone");
    expect(lastIn(person({ last_login_at: "2026-03-10T09:00:00Z" }), now)).toBe("3 hours ago");
    expect(lastIn(person({ invited_at: "2026-03-08T12:00:00Z" }), now)).toBe("invited 2 days ago");
    expect(lastIn(person(), now)).toBe("—");
    expect(personLine(person({ role_title: "Cashier", department_name: "Shop floor" }))).toBe("KD-003 · Cashier · Shop floor");
    expect(personLine(person({ employee_code: null }))).toBe("—");
  });

  it("counts the page detail from who can sign in and who awaits a first sign-in", () => {
    const people = [person(), person({ status: "pending_invite" }), person({ status: "none" })];
    expect(pageDetail(people, { active: 1, pending_invite: 1, never_signed_in: 1, suspended: 0, revoked: 0 })).toBe("2 of 3 can sign in to the staff app · 2 awaiting first sign-in");
    expect(pageDetail(people, { active: 1, pending_invite: 0, never_signed_in: 0, suspended: 0, revoked: 0 })).toBe("2 of 3 can sign in to the staff app");
    expect(pageDetail([], { active: 0, pending_invite: 0, never_signed_in: 0, suspended: 0, revoked: 0 })).toBe("Who can sign in to the staff app, and what they can do there.");
  });

  it("builds the switch-on bodies", () => {
    expect(enableBody(person({ status: "none" }))).toEqual({ preset: "self_service" });
    expect(enableBody(person({ status: "suspended" }))).toEqual({});
    expect(signInFormBody("", "070011")).toBeNull();
    expect(signInFormBody("", " 0700111 ")).toEqual({ email: null, phone: "0700111", preset: "self_service" });
    expect(signInFormBody("a@b.co", "")).toEqual({ email: "a@b.co", phone: null, preset: "self_service" });
  });

  it("asks before each action and reads its answer", () => {
    const p = person({ sign_in_email: "a@b.co", phone: "0772" });
    expect(askFor("send-login", p).detail.startsWith("a@b.co and 0772. An email gets a link")).toBe(true);
    expect([askFor("reset-login", p).confirm, askFor("reset-login", p).danger]).toEqual(["Reset", true]);
    expect(askFor("remove", p).title).toBe("Remove Aisha Nakato's access?");
    expect(actionNotice("sign-out", "Aisha", { signed_out: 1 })).toBe("Aisha signed out of 1 device.");
    expect(actionNotice("sign-out", "Aisha", { signed_out: 3 })).toBe("Aisha signed out of 3 devices.");
    expect(actionNotice("reset-login", "Aisha", { note: "Texted instead." })).toBe("Texted instead.");
    expect(actionNotice("reset-login", "Aisha", { sent: { emailed: "a@b.co" } })).toBe("Login details emailed a@b.co.");
    expect(actionNotice("remove", "Aisha", {})).toBe("Aisha's access removed.");
  });

  it("words the reminder lead times and picks the person the permissions tab shows", () => {
    expect([15, 30, 60, 90, 120, 240].map(minutesText)).toEqual(["15 minutes", "30 minutes", "1 hour", "1.5 hours", "2 hours", "4 hours"]);
    const off = person({ employee_id: "a", status: "none" });
    const on = person({ employee_id: "b" });
    expect(shownPerson([off, on], null)?.employee_id).toBe("b");
    expect(shownPerson([off, on], "a")?.employee_id).toBe("a");
    expect(shownPerson([off], null)?.employee_id).toBe("a");
  });
});
