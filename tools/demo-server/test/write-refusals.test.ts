import assert from "node:assert/strict";
import { test } from "node:test";

import { SHOP_ID } from "../src/index.js";
import { AMOUNT_TEXT } from "../src/routes/plan-settings.js";
import { call, signIn, withServer } from "./helpers.js";

const msg = (body: any) => (typeof body.detail === "string" ? body.detail : body.detail[0].msg);

// What each settings, leave and time write refuses, and in which words: null is
// no clear for an amount, text has its length cap, a number its range.
test("settings, leave and time writes refuse a bad field with its own words", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const someone = s.state.staff.employees.find((e) => e.business_id === SHOP_ID && e.is_active)!.id;
    const rules = { overtime_basis: "day", selfie: "off", hours_per_day: 8, weekly_hours: 40, overtime_rate: 1.5, premium_rate: 2, grace_minutes: 10 };
    const cases: Array<[string, string, string, unknown, number, string]> = [
      ["an amount sent as null", "PATCH", "/businesses/current/approval-policy", { owner_approval_threshold_minor: null }, 422, AMOUNT_TEXT],
      ["a fractional amount", "PATCH", "/businesses/current/ai-settings", { daily_token_budget: 1.5 }, 422, AMOUNT_TEXT],
      ["a missing second-approval amount", "PUT", "/bills/settings", {}, 422, AMOUNT_TEXT],
      ["a flag that is not one", "PATCH", "/businesses/current/approval-policy", { owner_approval_enabled: "yes" }, 422, "Input should be a valid boolean"],
      ["a label that is not text", "PATCH", "/businesses/current/public-payment-rail", { label: 5 }, 422, "Input should be a valid string"],
      ["a rail label too long", "PATCH", "/businesses/current/public-payment-rail", { label: ` ${"x".repeat(301)} ` }, 422, "String should have at most 300 characters"],
      ["a phone too long", "PATCH", "/businesses/current/contact", { phone: "7".repeat(201) }, 422, "String should have at most 200 characters"],
      ["a business name that is not text", "PATCH", "/businesses/current/profile", { name: 7 }, 422, "String should have at least 1 character"],
      ["a country that is not text", "PATCH", "/businesses/current/profile", { country_code: 12 }, 422, "Value is not valid"],
      ["a blank time zone", "PATCH", "/businesses/current/profile", { timezone: "  " }, 422, "Value is not valid"],
      ["a year of leave over 366 days", "PUT", "/hr/leave-policies/annual", { annual_days: 367 }, 422, "Days a year should be a number from 0 to 366."],
      ["a carry-over sent as text", "PUT", "/hr/leave-policies/annual", { carryover_days: "5" }, 422, "Carry over should be a number from 0 to 366."],
      ["a holiday without a name", "POST", "/hr/calendar/holidays", { date: "2026-07-01", name: 4 }, 422, "Give the holiday a date and a name."],
      ["a day of 25 hours", "PUT", "/hr/time-rules", { ...rules, hours_per_day: 25 }, 422, "Normal hours a day should be a number from 1 to 24."],
      ["a kiosk name that is not text", "POST", "/hr/kiosks", { name: 12 }, 422, "Give the kiosk a name."],
      ["a PIN sent as a number", "PUT", `/hr/employees/${someone}/kiosk-pin`, { pin: 1234 }, 422, "A PIN is 4 to 6 digits."],
    ];
    for (const [what, method, path, body, status, text] of cases) {
      const r = await call(s, method, path, { token, body });
      assert.deepEqual([r.status, msg(r.body)], [status, text], what);
    }
  }));

test("settings, leave and time writes take what they always took", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const rail = await call(s, "PATCH", "/businesses/current/public-payment-rail", { token, body: { label: "  Pay us  ", instructions: "   " } });
    assert.deepEqual([rail.body.label, rail.body.instructions], ["Pay us", null]);
    const policy = await call(s, "PUT", "/hr/leave-policies/annual", { token, body: { annual_days: 21.5, notes: "  " } });
    assert.deepEqual([policy.status, policy.body.annual_days, policy.body.notes], [200, 21.5, null]);
    const profile = await call(s, "PATCH", "/businesses/current/profile", { token, body: { country_code: " ke ", business_type: " retail " } });
    assert.deepEqual([profile.body.country_code, profile.body.business_type], ["KE", "retail"]);
    const kiosk = await call(s, "POST", "/hr/kiosks", { token, body: { name: "  Back door " } });
    assert.deepEqual([kiosk.status, kiosk.body.name], [201, "Back door"]);
  }));

// The settings pages show these to the owner only; the server holds the same line.
test("categories and notification settings: changed by the owner only; a category is added by the owner or the accountant", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const owner = s.state.users[0]!;
    const writes: Array<[string, string, unknown, string[]]> = [
      ["PATCH", "/businesses/current/categories/transport", { name: "Boda and taxi" }, ["owner"]],
      ["POST", "/businesses/current/categories", { name: "Packaging", direction: "expense" }, ["owner", "accountant"]],
      ["PATCH", "/notifications/preferences", { preferences: [] }, ["owner"]],
      ["PATCH", "/notifications/settings", { delivery_mode: "daily_digest" }, ["owner"]],
    ];
    let n = 0;
    for (const role of ["staff", "accountant", "owner"]) {
      owner.memberships[SHOP_ID] = role;
      for (const [method, path, body, allowed] of writes) {
        // a fresh name each time, so an allowed add is never a duplicate
        const sent = path.endsWith("/categories") ? { ...(body as object), name: `Packaging ${++n}` } : body;
        const r = await call(s, method, path, { token, body: sent });
        assert.equal(r.status === 403, !allowed.includes(role), `${role} ${method} ${path}: ${r.status}`);
      }
    }
  }));
