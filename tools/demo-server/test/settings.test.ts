import assert from "node:assert/strict";
import { test } from "node:test";

import { call, signIn, withServer } from "./helpers.js";

test("a person's name, phone, e-mail by code and password", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    assert.equal((await call(s, "PATCH", "/auth/me/profile", { token, body: { display_name: "A" } })).status, 422);
    assert.equal((await call(s, "PATCH", "/auth/me/profile", { token, body: { display_name: "Amina N." } })).body.display_name, "Amina N.");
    assert.equal((await call(s, "PATCH", "/auth/me/phone", { token, body: { phone_number: "0700123456" } })).status, 422);
    assert.equal((await call(s, "PATCH", "/auth/me/phone", { token, body: { phone_number: "+256 700 123 456" } })).body.phone_number, "+256700123456");

    const asked = (await call(s, "POST", "/auth/change-email", { token, body: { new_email: "Amina@New.Example" } })).body;
    assert.equal(asked.new_email, "amina@new.example");
    const code = s.state.settings.emailChanges[0]!.code;
    const wrong = code === "000000" ? "000001" : "000000";
    assert.equal((await call(s, "POST", "/auth/change-email/verify", { token, body: { request_id: asked.request_id, verification_code: wrong } })).status, 400);
    assert.equal((await call(s, "POST", "/auth/change-email/verify", { token, body: { request_id: asked.request_id, verification_code: code } })).body.email, "amina@new.example");

    const password = s.state.users[0]!.password;
    assert.equal((await call(s, "POST", "/auth/change-password", { token, body: { current_password: "nope", new_password: "longenough" } })).status, 400);
    assert.equal((await call(s, "POST", "/auth/change-password", { token, body: { current_password: password, new_password: "short" } })).status, 422);
    assert.equal((await call(s, "POST", "/auth/change-password", { token, body: { current_password: password, new_password: "longenough" } })).status, 200);
    assert.equal(s.state.users[0]!.password, "longenough");
  }));

test("notification choices and how they arrive, and a category placed, renamed and cleared", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const prefs = (await call(s, "GET", "/notifications/preferences", { token })).body.items as any[];
    assert.ok(prefs.length > 3);
    const saved = await call(s, "PATCH", "/notifications/preferences", { token, body: { preferences: [{ key: prefs[0].key, in_app: false, email: false }] } });
    assert.deepEqual([saved.body.items[0].in_app, saved.body.items[0].email], [false, false]);
    assert.equal((await call(s, "GET", "/notifications/preferences", { token })).body.items[0].in_app, false);
    const how = await call(s, "PATCH", "/notifications/settings", { token, body: { delivery_mode: "daily_digest", quiet_hours_enabled: true, quiet_hours_start: "22:00", alert_pages: ["home"] } });
    assert.deepEqual([how.body.delivery_mode, how.body.quiet_hours_start, how.body.alert_pages], ["daily_digest", "22:00", ["home"]]);
    assert.equal((await call(s, "PATCH", "/notifications/settings", { token, body: { quiet_hours_end: "25:00" } })).status, 422);

    const groups = (await call(s, "GET", "/businesses/current/categories/account-groups", { token })).body as any[];
    assert.ok(groups.some((g) => g.code === "premises" && g.direction === "expense"));
    const op = (await call(s, "GET", "/businesses/current/categories", { token })).body.find((c: any) => c.code === "operating_expense");
    assert.equal(op.account_group, null);
    assert.equal((await call(s, "PATCH", "/businesses/current/categories/operating_expense", { token, body: { account_group: "revenue" } })).status, 422);
    assert.equal((await call(s, "PATCH", "/businesses/current/categories/operating_expense", { token, body: { account_group: "admin", name: "Running costs" } })).body.account_group, "admin");
    const cleared = await call(s, "PATCH", "/businesses/current/categories/operating_expense", { token, body: { account_group: "" } });
    assert.deepEqual([cleared.body.account_group, cleared.body.name], [null, "Running costs"]);
  }));
