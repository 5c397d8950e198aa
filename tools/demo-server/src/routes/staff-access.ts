// Staff-app access: who can sign in, with which modules; switching access on
// and off, login links, sign-outs, bulk changes and the e-mail reminders.
// Nothing here ever sends or shows a password: a login goes out as a link to
// choose one, or a text to sign in with the phone.
import { ApiFail, bodyObject, invalid, isObject, ok, type Context, type Route } from "../http.js";
import { MODULES, noAccess, normalGrants, PRESETS, presetOf, type ReminderSettings, type StaffAccess } from "../seed-org.js";
import type { Employee } from "../seed-staff.js";
import { nowText, type Business, type DemoState } from "../state.js";
import { activeBusiness } from "./common.js";
import { findEmployee } from "../state/staff.js";

// How many login messages the demo's mail server takes in one go.
export const MAIL_BURST = 5;
export const REMINDER_MINUTES = [15, 30, 60, 90, 120, 180, 240];

// What went out with a login: the address e-mailed, the number texted, and
// why either could not be sent.
export interface SendResult {
  emailed: string | null;
  texted: string | null;
  email_error: string | null;
  text_error: string | null;
}

// A person on the staff records with their access beside it.
interface AccessPerson {
  e: Employee;
  a: StaffAccess;
}

function accessOf(state: DemoState, e: Employee): StaffAccess {
  let a = state.org.access.find((x) => x.employee_id === e.id);
  if (!a) {
    a = noAccess(e.id);
    state.org.access.push(a);
  }
  return a;
}

// Everyone still employed by the business, in the staff records' order.
function peopleOf(state: DemoState, b: Business): AccessPerson[] {
  return state.staff.employees.filter((e) => e.business_id === b.id && e.is_active).map((e) => ({ e, a: accessOf(state, e) }));
}

const canSignIn = (p: AccessPerson) => p.a.status === "active" || p.a.status === "pending_invite";

function accessRecord(state: DemoState, p: AccessPerson) {
  const dept = p.e.department_id ? state.staff.departments.find((d) => d.id === p.e.department_id) : undefined;
  return {
    employee_id: p.e.id,
    employee_name: p.e.full_name,
    employee_code: p.e.employee_code,
    role_title: p.e.role_title,
    department_name: dept?.name ?? null,
    phone: p.e.phone,
    email: p.e.email,
    sign_in_email: p.a.sign_in_email,
    sign_in_phone: p.a.sign_in_phone,
    status: p.a.status,
    never_signed_in: p.a.never_signed_in,
    last_login_at: p.a.last_login_at,
    invited_at: p.a.invited_at,
    devices_signed_in: p.a.devices_signed_in,
    preset: p.a.status === "none" ? null : presetOf(p.a.grants),
    grants: Object.entries(normalGrants(p.a.grants)).map(([module_key, actions]) => ({ module_key, actions })),
    has_account: p.a.has_account,
    account_exclusive: p.a.account_exclusive,
  };
}

function sendLogin(p: AccessPerson): SendResult {
  const email = p.a.sign_in_email ?? p.e.email;
  const phone = p.a.sign_in_phone ?? p.e.phone;
  return { emailed: email, texted: phone, email_error: null, text_error: null };
}

// Switches a person on: their sign-in e-mail and phone (given, or from the record).
function enable(ctx: Context, p: AccessPerson, given: { email: string | null; phone: string | null }, preset: string | null): SendResult | null {
  const email = given.email ?? p.a.sign_in_email ?? p.e.email;
  const phone = given.phone ?? p.a.sign_in_phone ?? p.e.phone;
  if (!email && !phone) throw new ApiFail(422, `${p.e.full_name} has no email or phone to sign in with.`);
  const wasOff = p.a.status === "none" || p.a.status === "revoked";
  p.a.sign_in_email = email;
  p.a.sign_in_phone = phone;
  if (preset !== null) p.a.grants = { ...presetGrants(preset) };
  else if (Object.keys(normalGrants(p.a.grants)).length === 0) p.a.grants = { ...PRESETS[0]!.grants };
  if (p.a.has_account && !p.a.never_signed_in) {
    p.a.status = "active";
    return wasOff ? sendLogin(p) : null;
  }
  p.a.status = "pending_invite";
  p.a.has_account = true;
  p.a.invited_at = nowText(ctx.state);
  return sendLogin(p);
}

function presetGrants(value: string): Record<string, string[]> {
  const p = PRESETS.find((x) => x.value === value);
  if (!p) throw invalid([["body", "preset"], "Unknown access level."]);
  return p.grants;
}

function optionalText(body: Record<string, unknown>, key: string): string | null {
  const v = body[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  return v.trim() === "" ? null : v.trim();
}

function mustSignIn(p: AccessPerson): void {
  if (!canSignIn(p)) throw new ApiFail(409, `${p.e.full_name} cannot sign in. Switch their access on first.`);
}

function grantsField(body: Record<string, unknown>): Record<string, string[]> {
  const list = body.grants;
  if (!Array.isArray(list)) throw invalid([["body", "grants"], "Input should be a valid list"]);
  const out: Record<string, string[]> = {};
  for (const [i, g] of list.entries()) {
    if (!isObject(g) || typeof g.module_key !== "string" || !Array.isArray(g.actions)) throw invalid([["body", "grants", i], "Expected a module_key and actions"]);
    const known = MODULES.find((m) => m.module_key === g.module_key);
    if (!known) throw invalid([["body", "grants", i, "module_key"], `Unknown module: ${g.module_key}`]);
    for (const a of g.actions) {
      if (typeof a !== "string" || !known.actions.some((k) => k.value === a)) throw invalid([["body", "grants", i, "actions"], `${known.label} has no action ${String(a)}.`]);
    }
    out[g.module_key] = [...(out[g.module_key] ?? []), ...(g.actions as string[])];
  }
  const normal = normalGrants(out);
  if (Object.keys(normal).length === 0) throw invalid([["body", "grants"], "Leave at least one permission on."]);
  return normal;
}

function settingsOf(ctx: Context, b: Business): ReminderSettings {
  return (ctx.state.org.reminders[b.id] ??= { shift_reminders: true, shift_reminder_minutes: 60, document_reminders: true });
}

type BulkAction = "enable" | "preset" | "send_login" | "disable";

function bulk(ctx: Context, b: Business) {
  const body = bodyObject(ctx);
  const action = body.action;
  if (action !== "enable" && action !== "preset" && action !== "send_login" && action !== "disable") {
    throw invalid([["body", "action"], "Input should be 'enable', 'preset', 'send_login' or 'disable'"]);
  }
  const ids = body.employee_ids;
  if (!Array.isArray(ids) || ids.length === 0 || ids.some((x) => typeof x !== "string")) throw invalid([["body", "employee_ids"], "Choose at least one person."]);
  const preset = optionalText(body, "preset") ?? "self_service";
  if (action === "enable" || action === "preset") presetGrants(preset);
  const people = peopleOf(ctx.state, b).filter((p) => (ids as string[]).includes(p.e.id));
  let done = 0;
  let sends = 0;
  let unsent = 0;
  const refused: Array<{ employee_name: string; reason: string }> = [];
  const refuse = (p: AccessPerson, reason: string) => refused.push({ employee_name: p.e.full_name, reason });
  // Login messages past the mail server's burst wait for another go.
  const send = (): boolean => {
    if (sends >= MAIL_BURST) {
      unsent++;
      return false;
    }
    sends++;
    return true;
  };
  for (const p of people) {
    const act = action as BulkAction;
    if (act === "enable") {
      if (canSignIn(p)) refuse(p, "already on");
      else if (!(p.a.sign_in_email ?? p.e.email) && !(p.a.sign_in_phone ?? p.e.phone)) refuse(p, "no email or phone");
      else {
        const sent = enable(ctx, p, { email: null, phone: null }, preset);
        if (sent) send();
        done++;
      }
    } else if (act === "preset") {
      if (!canSignIn(p)) refuse(p, "cannot sign in");
      else {
        p.a.grants = { ...presetGrants(preset) };
        done++;
      }
    } else if (act === "send_login") {
      if (!canSignIn(p)) refuse(p, "cannot sign in");
      else if (send()) done++;
    } else if (p.a.status === "suspended" || p.a.status === "revoked" || p.a.status === "none") refuse(p, "already off");
    else {
      p.a.status = "suspended";
      p.a.devices_signed_in = 0;
      done++;
    }
  }
  return { done, refused, unsent };
}

const person = (ctx: Context) => {
  const e = findEmployee(ctx, ctx.params.id);
  return { p: { e, a: accessOf(ctx.state, e) }, book: ctx.state };
};

export const staffAccessRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/staff-access",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const book = ctx.state;
      const people = peopleOf(book, b);
      const count = (f: (p: AccessPerson) => boolean) => people.filter(f).length;
      return ok({
        people: people.map((p) => accessRecord(book, p)),
        counts: {
          active: count((p) => p.a.status === "active"),
          pending_invite: count((p) => p.a.status === "pending_invite"),
          never_signed_in: count((p) => p.a.status === "active" && p.a.never_signed_in),
          suspended: count((p) => p.a.status === "suspended"),
          revoked: count((p) => p.a.status === "revoked"),
        },
        presets: PRESETS,
        permissions: MODULES,
      });
    },
  },
  {
    method: "POST",
    pattern: "/hr/staff-access/:id/enable",
    handler: (ctx) => {
      const { p, book } = person(ctx);
      const body = isObject(ctx.json) ? ctx.json : {};
      const email = optionalText(body, "email");
      const phone = optionalText(body, "phone");
      if (email !== null && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) throw invalid([["body", "email"], "That email address does not look right."]);
      if (phone !== null && phone.replace(/\D/g, "").length < 7) throw invalid([["body", "phone"], "That phone number is too short."]);
      const preset = optionalText(body, "preset");
      if (preset !== null) presetGrants(preset);
      const sent = enable(ctx, p, { email, phone }, preset);
      return ok({ person: accessRecord(book, p), sent });
    },
  },
  {
    method: "POST",
    pattern: "/hr/staff-access/:id/disable",
    handler: (ctx) => {
      const { p, book } = person(ctx);
      if (p.a.status !== "revoked") p.a.status = "suspended";
      p.a.devices_signed_in = 0;
      return ok({ person: accessRecord(book, p) });
    },
  },
  {
    method: "POST",
    pattern: "/hr/staff-access/:id/send-login",
    handler: (ctx) => {
      const { p } = person(ctx);
      mustSignIn(p);
      return ok({ sent: sendLogin(p) });
    },
  },
  {
    method: "POST",
    pattern: "/hr/staff-access/:id/reset-login",
    handler: (ctx) => {
      const { p } = person(ctx);
      mustSignIn(p);
      if (!p.a.account_exclusive) throw new ApiFail(409, `${p.e.full_name} also uses VEK outside this business, so only they can reset their password.`);
      p.a.devices_signed_in = 0;
      const sent = sendLogin(p);
      return ok({ sent, note: sent.emailed ? null : `${p.e.full_name} was signed out everywhere; their phone gets a text to sign in again.` });
    },
  },
  {
    method: "POST",
    pattern: "/hr/staff-access/:id/sign-out",
    handler: (ctx) => {
      const { p } = person(ctx);
      if (!p.a.account_exclusive) throw new ApiFail(409, `${p.e.full_name} also uses VEK outside this business; switch their access off instead.`);
      const signed_out = p.a.devices_signed_in;
      p.a.devices_signed_in = 0;
      return ok({ signed_out });
    },
  },
  {
    method: "POST",
    pattern: "/hr/staff-access/:id/remove",
    handler: (ctx) => {
      const { p, book } = person(ctx);
      p.a.status = "revoked";
      p.a.devices_signed_in = 0;
      return ok({ person: accessRecord(book, p) });
    },
  },
  {
    method: "PUT",
    pattern: "/hr/staff-access/:id/permissions",
    handler: (ctx) => {
      const { p, book } = person(ctx);
      // A switched-off person's modules can be set ahead of switching them back on.
      if (p.a.status === "none" || p.a.status === "revoked") throw new ApiFail(409, `${p.e.full_name} has no access. Switch their access on first.`);
      p.a.grants = grantsField(bodyObject(ctx));
      const preset = presetOf(p.a.grants);
      return ok({ person: accessRecord(book, p), preset, preset_label: PRESETS.find((x) => x.value === preset)?.label ?? null });
    },
  },
  { method: "POST", pattern: "/hr/staff-access/bulk", handler: (ctx) => ok(bulk(ctx, activeBusiness(ctx))) },
  { method: "GET", pattern: "/hr/reminder-settings", handler: (ctx) => ok(settingsOf(ctx, activeBusiness(ctx))) },
  {
    method: "PUT",
    pattern: "/hr/reminder-settings",
    handler: (ctx) => {
      const s = settingsOf(ctx, activeBusiness(ctx));
      const body = bodyObject(ctx);
      for (const key of ["shift_reminders", "document_reminders"] as const) {
        if (!(key in body)) continue;
        if (typeof body[key] !== "boolean") throw invalid([["body", key], "Input should be a valid boolean"]);
        s[key] = body[key] as boolean;
      }
      if ("shift_reminder_minutes" in body) {
        const m = body.shift_reminder_minutes;
        if (typeof m !== "number" || !REMINDER_MINUTES.includes(m)) throw invalid([["body", "shift_reminder_minutes"], "Choose 15, 30, 60, 90, 120, 180 or 240 minutes."]);
        s.shift_reminder_minutes = m;
      }
      return ok(s);
    },
  },
];
