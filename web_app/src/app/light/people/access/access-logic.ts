// Staff-app access rules the page shows: who can sign in, the status words,
// the counts and tabs, and the texts made from the server's answers.
import { relativeTimeText } from "@web/lib/page-helpers";
import { accessLevel, CUSTOM, grantsFromList, type ModuleGrant, type Preset } from "./grants";
import { ACCESS } from "./access-texts";

export const ACCESS_PATH = "/hr/staff-access";
export const REMINDERS_PATH = "/hr/reminder-settings";
export const BULK_PATH = "/hr/staff-access/bulk";
export const accessPath = (id: string, what: string) => `/hr/staff-access/${encodeURIComponent(id)}/${what}`;

export type AccessStatus = "none" | "active" | "pending_invite" | "suspended" | "revoked";

export interface AccessPerson {
  employee_id: string;
  employee_name: string;
  employee_code: string | null;
  role_title: string | null;
  department_name: string | null;
  phone: string | null;
  email: string | null;
  sign_in_email: string | null;
  sign_in_phone: string | null;
  status: AccessStatus;
  never_signed_in: boolean;
  last_login_at: string | null;
  invited_at: string | null;
  devices_signed_in: number;
  preset: string | null;
  grants: ModuleGrant[];
  has_account: boolean;
  account_exclusive: boolean;
}

export interface PermissionModule {
  module_key: string;
  label: string;
  detail: string;
  group: string;
  actions: Array<{ value: string; label: string }>;
}

export interface AccessCounts {
  active: number;
  pending_invite: number;
  never_signed_in: number;
  suspended: number;
  revoked: number;
}

export interface AccessAnswer {
  people: AccessPerson[];
  counts: AccessCounts;
  presets: Preset[];
  permissions: PermissionModule[];
}

export interface SendResult {
  emailed?: string | null;
  texted?: string | null;
  email_error?: string | null;
  text_error?: string | null;
}

export interface ReminderSettings {
  shift_reminders: boolean;
  shift_reminder_minutes: number;
  document_reminders: boolean;
}

export type TabKey = "everyone" | "waiting" | "permissions" | "off" | "reminders";

export const canSignIn = (p: Pick<AccessPerson, "status">) => p.status === "active" || p.status === "pending_invite";
export const isWaiting = (p: AccessPerson) => p.status === "pending_invite" || p.never_signed_in && p.status === "active";
export const isOff = (p: AccessPerson) => p.status === "suspended" || p.status === "revoked";
const noAccess = (p: AccessPerson) => p.status === "none";

export function awaitingCount(c: AccessCounts): number {
  return c.pending_invite + c.never_signed_in;
}

export function pageDetail(people: readonly AccessPerson[], counts: AccessCounts): string {
  if (people.length === 0) return ACCESS.emptyDetail;
  const can = people.filter(canSignIn).length;
  const k = awaitingCount(counts);
  return `${can} of ${people.length} can sign in to the staff app${k > 0 ? ` · ${k} awaiting first sign-in` : ""}`;
}

export const tabLabels = (everyone: number, waiting: number, off: number): Record<TabKey, string> => ({
  everyone: `Everyone · ${everyone}`,
  waiting: `Not signed in yet · ${waiting}`,
  permissions: "Permissions & Roles",
  off: `Switched off · ${off}`,
  reminders: "Reminders",
});

export function inTab(p: AccessPerson, tab: TabKey): boolean {
  if (tab === "waiting") return isWaiting(p);
  if (tab === "off") return isOff(p);
  return true;
}

// The search over name, code, role, department, phone and e-mail.
export function matches(p: AccessPerson, text: string): boolean {
  const q = text.trim().toLowerCase();
  if (q === "") return true;
  return [p.employee_name, p.employee_code, p.role_title, p.department_name, p.phone, p.email, p.sign_in_email, p.sign_in_phone]
    .some((v) => typeof v === "string" && v.toLowerCase().includes(q));
}

export function personLine(p: AccessPerson): string {
  const parts = [p.employee_code, p.role_title, p.department_name].filter((x): x is string => !!x);
  return parts.length ? parts.join(" · ") : "—";
}

export function statusWord(p: AccessPerson): string {
  if (p.status === "pending_invite") return "Invited";
  if (p.status === "suspended") return "Switched off";
  if (p.status === "revoked") return "Removed";
  if (p.status === "none") return "Off";
  return p.never_signed_in ? "Not in yet" : "Active";
}

export function signsInWith(p: AccessPerson): string {
  const parts = noAccess(p) ? [p.email, p.phone] : [p.sign_in_email, p.sign_in_phone];
  const shown = parts.filter((x): x is string => !!x);
  return shown.length ? shown.join(" · ") : ACCESS.noContact;
}

export function lastIn(p: AccessPerson, now: Date): string {
  if (p.last_login_at) return relativeTimeText(p.last_login_at, now);
  if (p.invited_at) return `invited ${relativeTimeText(p.invited_at, now)}`;
  return "—";
}

export const devicesText = (n: number) => `${n} ${n === 1 ? "device" : "devices"}`;

export function levelOf(p: AccessPerson, presets: readonly Preset[]): string {
  return accessLevel(grantsFromList(p.grants), presets);
}

export function levelLabel(value: string | null, presets: readonly Preset[], long = false): string {
  if (value === null || value === CUSTOM) return long ? ACCESS.customLong : ACCESS.custom;
  return presets.find((p) => p.value === value)?.label ?? value;
}

// The e-mail or phone the record can sign in with, if any.
export const hasContact = (p: AccessPerson) => !!(p.sign_in_email || p.email || p.sign_in_phone || p.phone);

export function enableBody(p: AccessPerson): Record<string, unknown> {
  return noAccess(p) ? { preset: "self_service" } : {};
}

// The sign-in form: an e-mail, or a phone of at least 7 characters.
export function signInFormBody(email: string, phone: string): { email: string | null; phone: string | null; preset: string } | null {
  const e = email.trim();
  const ph = phone.trim();
  if (e === "" && ph.length < 7) return null;
  return { email: e || null, phone: ph.length >= 7 ? ph : null, preset: "self_service" };
}

export function sendResultText(sent: SendResult | null | undefined, name: string): string {
  if (!sent) return `${name} can sign in.`;
  const parts = [sent.emailed ? `emailed ${sent.emailed}` : null, sent.texted ? `texted ${sent.texted}` : null].filter((x): x is string => !!x);
  const head = parts.length ? `Login details ${parts.join(" and ")}.` : "Nothing could be sent.";
  return [head, sent.email_error, sent.text_error].filter((x): x is string => !!x).join(" ");
}

export type BulkAction = "enable" | "preset" | "send_login" | "disable";

export interface BulkAnswer {
  done: number;
  refused: Array<{ employee_name: string; reason: string }>;
  unsent: number;
}

const BULK_DONE: Record<BulkAction, string> = {
  enable: "switched on",
  preset: "given the new access level",
  send_login: "sent their login details",
  disable: "switched off",
};

export function bulkText(action: BulkAction, a: BulkAnswer): string {
  let text = `${a.done} ${BULK_DONE[action]}.`;
  const refused = a.refused ?? [];
  if (refused.length > 0) {
    const list = refused.slice(0, 3).map((r) => `${r.employee_name} (${r.reason})`).join("; ");
    text += ` Not done for ${refused.length}: ${list}${refused.length > 3 ? "…" : ""}`;
  }
  if (a.unsent > 0) text += ` ${a.unsent} could not be reached yet — the mail server limits how fast it sends; send theirs again later.`;
  return text;
}

export const chosenText = (n: number) => `${n} chosen`;

export type PersonAction = "send-login" | "reset-login" | "sign-out" | "remove";

export interface ActionAsk {
  title: string;
  detail: string;
  confirm: string;
  danger: boolean;
}

export function askFor(action: PersonAction, p: AccessPerson): ActionAsk {
  const name = p.employee_name;
  if (action === "send-login") {
    return {
      title: `Send ${name} their login details?`,
      detail: `${p.sign_in_email ?? p.email ?? "—"} and ${p.sign_in_phone ?? p.phone ?? "—"}. An email gets a link to choose their own password; a phone gets a text to sign in with that number. No password is ever sent.`,
      confirm: "Send",
      danger: false,
    };
  }
  if (action === "reset-login") {
    return {
      title: `Reset ${name}'s login?`,
      detail:
        "Their password stops working, they are signed out everywhere, and they get a link to choose a new one. Use it when somebody has forgotten their password or a phone was lost.",
      confirm: "Reset",
      danger: true,
    };
  }
  if (action === "sign-out") {
    return { title: `Sign ${name} out of every device?`, detail: "Every phone and computer they are signed in on is signed out. They can sign in again.", confirm: "Sign out", danger: false };
  }
  return {
    title: `Remove ${name}'s access?`,
    detail: "They are cut off from the staff app. Their records, payslips and history stay. You can switch them back on later.",
    confirm: "Remove",
    danger: true,
  };
}

export function actionNotice(action: PersonAction, name: string, answer: unknown): string {
  const a = (answer ?? {}) as { note?: string | null; sent?: SendResult | null; signed_out?: number };
  if (action === "send-login") return sendResultText(a.sent, name);
  if (action === "reset-login") return a.note ? a.note : sendResultText(a.sent, name);
  if (action === "sign-out") return `${name} signed out of ${devicesText(a.signed_out ?? 0)}.`;
  return `${name}'s access removed.`;
}

export const disabledNotice = (name: string) => `${name} can no longer sign in. Their records are kept.`;
export const enabledAgain = (name: string) => `${name} can sign in again.`;

// The enable answer: the send result when something went, else "can sign in again".
export function enableNotice(name: string, answer: unknown): string {
  const sent = (answer as { sent?: SendResult | null } | null)?.sent ?? null;
  return sent ? sendResultText(sent, name) : enabledAgain(name);
}

export const REMINDER_MINUTES = [15, 30, 60, 90, 120, 180, 240] as const;
export function minutesText(n: number): string {
  if (n < 60) return `${n} minutes`;
  const h = Math.round(n / 60 * 10) / 10;
  return `${h} ${h === 1 ? "hour" : "hours"}`;
}

export function initials(name: string): string {
  return name
    .trim()
    .split(/\s+/)
    .slice(0, 2)
    .map((w) => w.charAt(0).toUpperCase())
    .join("");
}

export const firstName = (name: string) => name.trim().split(/\s+/)[0] ?? name;

// The person the permissions tab shows: the chosen one, else the first who
// can sign in, else the first.
export function shownPerson(people: readonly AccessPerson[], chosen: string | null): AccessPerson | null {
  return people.find((p) => p.employee_id === chosen) ?? people.find(canSignIn) ?? people[0] ?? null;
}

export function pickerFlag(p: AccessPerson, presets: readonly Preset[]): string {
  if (!canSignIn(p)) return "no access";
  const level = levelOf(p, presets);
  return level === CUSTOM ? "custom" : levelLabel(level, presets);
}

export function buttonLevel(p: AccessPerson, presets: readonly Preset[]): string {
  if (p.status === "none") return "No access";
  if (isOff(p)) return "Access off";
  return levelLabel(levelOf(p, presets), presets);
}

export function savedNotice(name: string, presetLabel: string | null | undefined): string {
  return `Saved permissions for ${name}. Access level: ${presetLabel || ACCESS.custom}.`;
}

export const modulesFooter = (on: number, all: number, level: string) => `${on} of ${all} modules enabled · Level: ${level}`;
