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

test("the business's details change apart, its logo must be an image, and only the owner changes them", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const before = (await call(s, "GET", "/businesses/current", { token })).body;
    assert.deepEqual([before.phone, before.tin, before.business_type], ["+256 414 123 456", "1000234567", s.state.businesses[0]!.business_type]);

    const contact = await call(s, "PATCH", "/businesses/current/contact", { token, body: { phone: "+256 700 000 111", legal_name: "", vat_registered: true, vat_number: "VAT-9" } });
    assert.deepEqual([contact.body.phone, contact.body.legal_name, contact.body.vat_number], ["+256 700 000 111", null, "VAT-9"]);
    const after = (await call(s, "GET", "/businesses/current", { token })).body;
    assert.deepEqual([after.phone, after.tin, after.name], ["+256 700 000 111", "1000234567", before.name]);

    assert.equal((await call(s, "PATCH", "/businesses/current/profile", { token, body: { name: "  " } })).status, 422);
    assert.equal((await call(s, "PATCH", "/businesses/current/profile", { token, body: { base_currency: "US" } })).status, 422);
    const profile = await call(s, "PATCH", "/businesses/current/profile", { token, body: { name: " Duka Two ", country_code: "ke", base_currency: "kes", timezone: "Africa/Nairobi" } });
    assert.deepEqual([profile.body.name, profile.body.country_code, profile.body.base_currency], ["Duka Two", "KE", "KES"]);
    assert.equal((await call(s, "GET", "/auth/me", { token })).body.active_business.timezone, "Africa/Nairobi");

    const png = Buffer.from("89504e470d0a1a0a0000000d49484452", "hex");
    const form = (bytes: Buffer, name: string, type: string) => {
      const f = new FormData();
      f.append("file", new Blob([bytes], { type }), name);
      return f;
    };
    const up = (f: FormData) => fetch(`${s.url}/businesses/current/branding/logo`, { method: "POST", headers: { authorization: `Bearer ${token}` }, body: f });
    const fake = await up(form(Buffer.from("<svg/>"), "logo.png", "image/png"));
    assert.equal(fake.status, 422);
    const good = await up(form(png, "logo.png", "image/png"));
    assert.equal(good.status, 200);
    assert.equal(((await good.json()) as { logo_url: string }).logo_url, `data:image/png;base64,${png.toString("base64")}`);

    for (const u of s.state.users) u.memberships[s.state.businesses[0]!.id] = "cashier";
    assert.equal((await call(s, "PATCH", "/businesses/current/contact", { token, body: { phone: "1" } })).status, 403);
    assert.equal((await up(form(png, "logo.png", "image/png"))).status, 403);
  }));

test("a person's sidebar is saved, carried by the account, and put back to everything", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    assert.equal((await call(s, "GET", "/auth/me", { token })).body.light_nav, null);
    assert.equal((await call(s, "PUT", "/me/nav-preferences", { token, body: { light: ["/till"] } })).status, 422);
    await call(s, "PUT", "/me/nav-preferences", { token, body: { light: ["/light", "/light/sell", "/light"] } });
    assert.deepEqual((await call(s, "GET", "/auth/me", { token })).body.light_nav, ["/light", "/light/sell"]);
    assert.equal((await call(s, "DELETE", "/me/nav-preferences", { token })).status, 204);
    assert.equal((await call(s, "GET", "/auth/me", { token })).body.light_nav, null);
  }));
