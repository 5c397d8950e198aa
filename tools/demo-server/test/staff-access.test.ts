import assert from "node:assert/strict";
import { test } from "node:test";

import { SHOP_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

let n = 0;

// The staff record keeps no e-mail or phone for this person.
function noContacts(s: { state: { staff: { employees: Array<{ id: string; phone: string | null; email: string | null }> } } }, id: string): void {
  const e = s.state.staff.employees.find((x) => x.id === id)!;
  e.phone = null;
  e.email = null;
}
const key = () => `acc-${++n}`;

test("staff access: seeded for both businesses with counts, presets and the module catalogue", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/staff-access", { token })).body;
    assert.deepEqual(shop.counts, { active: 3, pending_invite: 1, never_signed_in: 0, suspended: 1, revoked: 0 });
    const sarah = shop.people.find((p: any) => p.employee_name === "Sarah Nakato");
    assert.equal(sarah.preset, "supervisor");
    assert.equal(sarah.department_name, "Shop floor");
    assert.deepEqual(sarah.grants.find((g: any) => g.module_key === "team_management").actions, ["approve_leave", "manage_shifts", "view"]);
    assert.equal(shop.people.find((p: any) => p.employee_name === "Joan Atim").preset, "custom");
    assert.equal(shop.presets[0].value, "self_service");
    assert.equal(shop.permissions.length, 12);
    await call(s, "POST", "/businesses/active", { token, key: key(), body: { business_id: "biz-nairobi-cafe" } });
    const cafe = (await call(s, "GET", "/hr/staff-access", { token })).body;
    assert.equal(cafe.counts.revoked, 1);
    assert.equal(cafe.people.length, 5);
  }));

test("staff access: switching on, off, login links, sign-outs, removal and the refusals", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const post = (id: string, what: string, body: unknown = {}) => call(s, "POST", `/hr/staff-access/${id}/${what}`, { token, key: key(), body });
    // Brian has no e-mail or phone anywhere.
    noContacts(s, "emp-kla-006");
    const none = await post("emp-kla-006", "enable", { preset: "self_service" });
    assert.deepEqual([none.status, none.body.detail], [422, "Brian Wasswa has no email or phone to sign in with."]);
    assert.equal((await post("emp-kla-006", "enable", { email: null, phone: "123", preset: "self_service" })).status, 422);
    const on = (await post("emp-kla-006", "enable", { email: null, phone: "+256 700 111 222", preset: "self_service" })).body;
    assert.equal(on.person.status, "pending_invite");
    assert.deepEqual(on.sent, { emailed: null, texted: "+256 700 111 222", email_error: null, text_error: null });
    // Peter uses the phone on his staff record.
    assert.equal((await post("emp-kla-004", "enable", { preset: "self_service" })).body.sent.texted, "+256 782 660 417");
    // Amina was switched off; switching on again sends nothing new to an account already used.
    const back = (await post("emp-kla-007", "enable", {})).body;
    assert.deepEqual([back.person.status, back.sent], ["active", null]);
    const off = (await post("emp-kla-002", "disable")).body.person;
    assert.deepEqual([off.status, off.devices_signed_in], ["suspended", 0]);
    assert.equal((await post("emp-kla-002", "send-login")).status, 409);
    assert.deepEqual((await post("emp-kla-001", "sign-out")).body, { signed_out: 2 });
    const shared = await post("emp-kla-005", "reset-login");
    assert.deepEqual([shared.status, shared.body.detail], [409, "Joan Atim also uses VEK outside this business, so only they can reset their password."]);
    assert.equal((await post("emp-kla-001", "reset-login")).body.sent.emailed, "sarah.nakato@gmail.com");
    assert.equal((await post("emp-kla-001", "remove")).body.person.status, "revoked");
    assert.equal((await post("nobody", "remove")).status, 404);
  }));

test("staff access: permissions are normalised, matched to a preset and refused when empty or unknown", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const put = (grants: unknown) => call(s, "PUT", "/hr/staff-access/emp-kla-002/permissions", { token, key: key(), body: { grants } });
    const cases: Array<[unknown, number, string | null]> = [
      [[], 422, "Leave at least one permission on."],
      [[{ module_key: "rockets", actions: ["view"] }], 422, "Unknown module: rockets"],
      [[{ module_key: "pos", actions: ["fly"] }], 422, "The Till (POS) has no action fly."],
    ];
    for (const [grants, status, msg] of cases) {
      const r = await put(grants);
      assert.equal(r.status, status);
      assert.equal(r.body.detail[0].msg, msg);
    }
    const cashier = (await put([{ module_key: "hr_self_service", actions: ["view"] }, { module_key: "payroll_self_service", actions: ["view"] }, { module_key: "pos", actions: ["sell"] }])).body;
    assert.deepEqual([cashier.preset, cashier.preset_label], ["cashier", "Cashier"]);
    const none = await call(s, "PUT", "/hr/staff-access/emp-kla-004/permissions", { token, key: key(), body: { grants: [{ module_key: "pos", actions: ["view"] }] } });
    assert.deepEqual([none.status, none.body.detail], [409, "Peter Ssali has no access. Switch their access on first."]);
    const custom = (await put([{ module_key: "money", actions: ["record"] }])).body;
    assert.deepEqual([custom.preset, custom.preset_label], ["custom", null]);
    assert.deepEqual(custom.person.grants, [{ module_key: "money", actions: ["record", "view"] }]);
  }));

test("staff access: a bulk login send past the mail server's burst reports the rest unsent", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const first = s.state.staff.employees[0]!;
    const firstAccess = s.state.org.access.find((a) => a.employee_id === first.id)!;
    for (let i = 0; i < 4; i++) {
      s.state.staff.employees.push({ ...first, id: `emp-bulk-${i}`, full_name: `Bulk ${i}`, employee_code: `B-${i}`, manager_employee_id: null, business_id: SHOP_ID });
      s.state.org.access.push({ ...firstAccess, employee_id: `emp-bulk-${i}` });
    }
    noContacts(s, "emp-kla-006");
    // 3 seeded people can sign in; 4 more makes 7; Peter Ssali cannot.
    const ids = ["emp-kla-001", "emp-kla-002", "emp-kla-003", "emp-bulk-0", "emp-bulk-1", "emp-bulk-2", "emp-bulk-3", "emp-kla-004"];
    const r = (await call(s, "POST", "/hr/staff-access/bulk", { token, key: key(), body: { employee_ids: ids, action: "send_login", preset: "self_service" } })).body;
    assert.deepEqual(r, { done: 5, refused: [{ employee_name: "Peter Ssali", reason: "cannot sign in" }], unsent: 2 });
    const on = (await call(s, "POST", "/hr/staff-access/bulk", { token, key: key(), body: { employee_ids: ["emp-kla-004", "emp-kla-006", "emp-kla-001"], action: "enable", preset: "cashier" } })).body;
    assert.deepEqual(on, { done: 1, refused: [{ employee_name: "Sarah Nakato", reason: "already on" }, { employee_name: "Brian Wasswa", reason: "no email or phone" }], unsent: 0 });
    const bad = await call(s, "POST", "/hr/staff-access/bulk", { token, key: key(), body: { employee_ids: [], action: "enable" } });
    assert.equal(bad.body.detail[0].msg, "Choose at least one person.");
  }));

test("staff access: reminder settings change one key at a time; odd lead times are refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    assert.deepEqual((await call(s, "GET", "/hr/reminder-settings", { token })).body, { shift_reminders: true, shift_reminder_minutes: 60, document_reminders: true });
    const bad = await call(s, "PUT", "/hr/reminder-settings", { token, key: key(), body: { shift_reminder_minutes: 45 } });
    assert.equal(bad.body.detail[0].msg, "Choose 15, 30, 60, 90, 120, 180 or 240 minutes.");
    const r = (await call(s, "PUT", "/hr/reminder-settings", { token, key: key(), body: { shift_reminder_minutes: 240 } })).body;
    assert.deepEqual(r, { shift_reminders: true, shift_reminder_minutes: 240, document_reminders: true });
  }));
