// The settings pages' own calls: a person's name, phone, e-mail and password,
// what they are told about and how, and the profit-and-loss lines a category
// can be placed on.
import { randomInt, randomUUID } from "node:crypto";

import { ApiFail, bodyObject, invalid, isObject, ok, textField, type Context, type Route } from "../http.js";
import { DEFAULT_NOTIFICATION_SETTINGS, DEFAULT_PREFERENCES, settingsKey, type NotificationSettings } from "../seed-settings.js";
import { nowText } from "../state.js";
import { activeBusiness, requireRole, signedIn, userRecord } from "./common.js";
import { ACCOUNT_GROUPS } from "../state/account-groups.js";

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const PHONE = /^\+\d{9,15}$/;
const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;
const CHANGE_MINUTES = 15;

function profile(ctx: Context) {
  const user = signedIn(ctx);
  const name = textField(bodyObject(ctx), "display_name")!.trim();
  if (name.length < 2) throw invalid([["body", "display_name"], "A name needs at least 2 characters."]);
  user.display_name = name;
  return ok(userRecord(user));
}

function phone(ctx: Context) {
  const user = signedIn(ctx);
  const number = textField(bodyObject(ctx), "phone_number")!.replace(/[\s-]/g, "");
  if (!PHONE.test(number)) throw new ApiFail(422, "Give the number with its country code, like +256700123456.");
  if (ctx.state.users.some((u) => u !== user && u.phone_number === number)) throw new ApiFail(409, "Another account signs in with that number.");
  user.phone_number = number;
  return ok(userRecord(user));
}

function changeEmail(ctx: Context) {
  const user = signedIn(ctx);
  const email = textField(bodyObject(ctx), "new_email")!.trim().toLowerCase();
  if (!EMAIL.test(email)) throw new ApiFail(422, "That is not an e-mail address.");
  if (ctx.state.users.some((u) => u.email.toLowerCase() === email)) throw new ApiFail(409, "That address already has an account.");
  const change = {
    id: randomUUID(),
    user_id: user.id,
    new_email: email,
    code: String(randomInt(0, 1_000_000)).padStart(6, "0"),
    expires_at: new Date(ctx.state.now().getTime() + CHANGE_MINUTES * 60_000).toISOString(),
  };
  ctx.state.settings.emailChanges = ctx.state.settings.emailChanges.filter((c) => c.user_id !== user.id);
  ctx.state.settings.emailChanges.push(change);
  // The demo has no mail: the code shows where a mail log would.
  console.log(`demo mail to ${email}: your code is ${change.code}`);
  return ok({ request_id: change.id, new_email: email, expires_at: change.expires_at });
}

function verifyEmail(ctx: Context) {
  const user = signedIn(ctx);
  const body = bodyObject(ctx);
  const id = textField(body, "request_id")!;
  const code = textField(body, "verification_code")!;
  const change = ctx.state.settings.emailChanges.find((c) => c.id === id && c.user_id === user.id);
  if (!change || Date.parse(change.expires_at) < ctx.state.now().getTime()) throw new ApiFail(410, "That code has expired. Ask for a new one.");
  if (change.code !== code) throw new ApiFail(400, "That code is not right.");
  user.email = change.new_email;
  ctx.state.settings.emailChanges = ctx.state.settings.emailChanges.filter((c) => c !== change);
  return ok(userRecord(user));
}

function changePassword(ctx: Context) {
  const user = signedIn(ctx);
  const body = bodyObject(ctx);
  const current = textField(body, "current_password")!;
  const next = textField(body, "new_password")!;
  if (current !== user.password) throw new ApiFail(400, "The current password is not right.");
  if (next.length < 8) throw invalid([["body", "new_password"], "Eight characters or more."]);
  user.password = next;
  return ok({ changed_at: nowText(ctx.state) });
}

function key(ctx: Context): string {
  return settingsKey(signedIn(ctx).id, activeBusiness(ctx).id);
}

function preferences(ctx: Context) {
  return ok({ items: ctx.state.settings.preferences[key(ctx)] ?? DEFAULT_PREFERENCES });
}

export const NOTIFICATIONS_OWNER_TEXT = "Only the owner can change what the business is told about.";

function savePreferences(ctx: Context) {
  requireRole(ctx, ["owner"], NOTIFICATIONS_OWNER_TEXT);
  const k = key(ctx);
  const list = bodyObject(ctx).preferences;
  if (!Array.isArray(list)) throw invalid([["body", "preferences"], "Input should be a valid list"]);
  const current = ctx.state.settings.preferences[k] ?? DEFAULT_PREFERENCES;
  const next = current.map((p) => {
    const sent = list.find((x) => isObject(x) && x.key === p.key);
    if (!isObject(sent)) return p;
    if (typeof sent.in_app !== "boolean" || typeof sent.email !== "boolean") throw invalid([["body", "preferences"], "in_app and email should be true or false"]);
    return { ...p, in_app: sent.in_app, email: sent.email };
  });
  ctx.state.settings.preferences[k] = next;
  return ok({ items: next });
}

function notificationSettings(ctx: Context) {
  return ok(ctx.state.settings.notificationSettings[key(ctx)] ?? DEFAULT_NOTIFICATION_SETTINGS);
}

function saveNotificationSettings(ctx: Context) {
  requireRole(ctx, ["owner"], NOTIFICATIONS_OWNER_TEXT);
  const k = key(ctx);
  const body = bodyObject(ctx);
  const next: NotificationSettings = { ...(ctx.state.settings.notificationSettings[k] ?? DEFAULT_NOTIFICATION_SETTINGS) };
  if ("delivery_mode" in body) {
    if (body.delivery_mode !== "instant" && body.delivery_mode !== "daily_digest") throw invalid([["body", "delivery_mode"], "Input should be 'instant' or 'daily_digest'"]);
    next.delivery_mode = body.delivery_mode;
  }
  for (const f of ["quiet_hours_enabled", "alerts_enabled"] as const) {
    if (f in body) {
      if (typeof body[f] !== "boolean") throw invalid([["body", f], "Input should be a valid boolean"]);
      next[f] = body[f] as boolean;
    }
  }
  for (const f of ["quiet_hours_start", "quiet_hours_end"] as const) {
    if (f in body) {
      if (typeof body[f] !== "string" || !TIME.test(body[f] as string)) throw invalid([["body", f], "Use a time like 21:00"]);
      next[f] = body[f] as string;
    }
  }
  if ("alert_pages" in body) {
    const pages = body.alert_pages;
    if (!Array.isArray(pages) || pages.some((p) => !["home", "transactions", "invoices", "balances"].includes(p as string))) {
      throw invalid([["body", "alert_pages"], "Unknown page"]);
    }
    next.alert_pages = pages as string[];
  }
  ctx.state.settings.notificationSettings[k] = next;
  return ok(next);
}

export const settingsRoutes: Route[] = [
  { method: "PATCH", pattern: "/auth/me/profile", handler: profile },
  { method: "PATCH", pattern: "/auth/me/phone", handler: phone },
  { method: "POST", pattern: "/auth/change-email", handler: changeEmail },
  { method: "POST", pattern: "/auth/change-email/verify", handler: verifyEmail },
  { method: "POST", pattern: "/auth/change-password", handler: changePassword },
  { method: "GET", pattern: "/notifications/preferences", handler: preferences },
  { method: "PATCH", pattern: "/notifications/preferences", handler: savePreferences },
  { method: "GET", pattern: "/notifications/settings", handler: notificationSettings },
  { method: "PATCH", pattern: "/notifications/settings", handler: saveNotificationSettings },
  { method: "GET", pattern: "/businesses/current/categories/account-groups", handler: () => ok(ACCOUNT_GROUPS) },
];
