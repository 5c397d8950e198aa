// The words and rules of one person's file: header, tabs, the overview's
// facts, kit, letters' blanks, exit warnings and the final pay sum.
import { formatMoneyMinor, readTypedAmount, relativeTimeText } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";
import type { Access, Asset, CompensationItem, Employee, EmployeeFile, FinalPayLine, Letter, Separation } from "@web/lib/page-kit/employee-file-types";
import { dateFormat } from "@ui/shared/intl-format";
import { dayMonthYearText, utcToday } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export const PEOPLE_PATH = "/light/people";
export const BACK_TEXT = "← People";
// "← People" goes back to the staff sheet
export const BACK_HREF = "/light/people/directory";
export const LOADING = "Loading…";
export const LOAD_WHAT = "this person's file";
export const SAVE_FAILED = "That did not save.";
export const EXIT_FAILED = "That did not work.";

export const filePath = (id: string) => `/hr/employees/${encodeURIComponent(id)}/file`;
export const employeePath = (id: string) => `/hr/employees/${encodeURIComponent(id)}`;
export const fileHref = (id: string, tab?: string) => `${PEOPLE_PATH}/${encodeURIComponent(id)}${tab ? `?tab=${encodeURIComponent(tab)}` : ""}`;


// Day, short month and year ("—" when missing); dates of the exit are read in UTC.
export const dateText = dayMonthYearText;

export function timeText(iso: string | null | undefined): string {
  if (!iso) return "—";
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? "—" : dateFormat("en-GB", { hour: "2-digit", minute: "2-digit" }).format(d);
}

export const todayUtc = (now: Date = new Date()) => utcToday(now);

// The tabs in their order; Equipment counts the kit not yet returned.
export const TABS = ["Overview", "Timeline", "Job & pay", "Contract", "Letters", "Leave", "Time", "Licences", "Documents", "Equipment", "Reviews", "Record", "Pay", "Exit"] as const;
export type Tab = (typeof TABS)[number];

export function tabFromQuery(value: string | null): Tab | null {
  const found = TABS.find((t) => t.toLowerCase() === (value ?? "").trim().toLowerCase());
  return found ?? null;
}

export const kitNotReturned = (assets: readonly Asset[] | undefined) => (assets ?? []).filter((a) => !a.returned_on && a.status !== "returned");
export const tabLabel = (tab: Tab, file: EmployeeFile | null) => {
  const n = tab === "Equipment" ? kitNotReturned(file?.assets).length : 0;
  return n > 0 ? `${tab} (${n})` : tab;
};

export const isLeaving = (e: Employee) => e.employment_status === "offboarding";
export const onProbation = (e: Employee) => e.confirmation_status === "probation" || e.confirmation_status === "extended";

export function badgeOf(e: Employee): { text: string; tone: "quiet" | "warning" | "good" } {
  if (!e.is_active) return { text: "Left", tone: "quiet" };
  if (isLeaving(e)) return { text: "Leaving", tone: "warning" };
  if (onProbation(e)) return { text: "On probation", tone: "warning" };
  return { text: "Active", tone: "good" };
}

export function headLine(e: Employee): string {
  return [e.employee_code, e.role_title, e.department_name, e.hire_date ? `joined ${dateText(e.hire_date)}` : null].filter((p): p is string => !!p).join(" · ");
}

// Which of the header's buttons show.
export function headerButtons(e: Employee): { confirm: boolean; startExit: boolean; cancelExit: boolean; completeExit: boolean } {
  const leaving = isLeaving(e);
  return { confirm: e.is_active && onProbation(e), startExit: e.is_active && !leaving, cancelExit: leaving, completeExit: leaving };
}

export const CONFIRM_PROBATION = {
  title: (name: string) => `Confirm ${name}?`,
  message: "They come off probation and are a confirmed employee from today.",
  confirm: "Confirm",
  done: "Confirmed. Off probation.",
};
export const CANCEL_EXIT = {
  title: (name: string) => `Cancel ${name}'s exit?`,
  message: "They stay. The exit steps not yet done are dropped; any already ticked stay on record.",
  confirm: "They are staying",
  done: "Exit cancelled. They are working again.",
};
export const COMPLETE_EXIT = {
  title: (name: string) => `Complete ${name}'s exit?`,
  message: (kitOut: number) =>
    kitOut > 0 ? `They still hold ${plural(kitOut, "item", "items")} of kit. Everything must be returned first.` : "They will be marked as having left.",
  confirm: "Complete exit",
  done: "Exit complete.",
};

const CADENCES: Record<string, string> = { monthly: "Monthly", biweekly: "Every two weeks", weekly: "Weekly" };
const STANDINGS: Record<string, string> = { probation: "Probation", confirmed: "Confirmed", extended: "Extended probation", terminated: "Terminated" };
const PAID_BY: Record<string, string> = { mobile_money: "Mobile money", bank: "Bank", cash: "Cash", other: "Other" };

export function payText(e: Employee): string {
  if (!e.default_amount_minor) return "—";
  const cadence = e.payment_cadence ?? "monthly";
  const day = cadence === "monthly" && e.expected_day_of_month ? ` (day ${e.expected_day_of_month})` : "";
  return `${formatMoneyMinor(e.default_amount_minor, e.currency)} · ${CADENCES[cadence] ?? cadence}${day}`;
}

export function payItemText(item: CompensationItem, currency: string | null | undefined): string {
  const sign = item.item_type === "deduction" ? "−" : "+";
  return `${item.label} (${item.item_type}) ${sign}${formatMoneyMinor(item.amount_minor, currency)}`;
}

const orDash = (v: unknown) => (typeof v === "string" && v.trim() !== "" ? v : typeof v === "number" ? String(v) : "—");

export function jobFacts(file: EmployeeFile): Array<[string, string]> {
  const e = file.employee;
  const reports = file.direct_reports ?? 0;
  return [
    ["Employee number", orDash(e.employee_code)],
    ["Role", orDash(e.role_title)],
    ["Department", orDash(e.department_name)],
    ["Reports to", orDash(e.manager_employee_name)],
    ["Joined", dateText(e.hire_date)],
    ["Standing", STANDINGS[e.confirmation_status ?? ""] ?? "—"],
    ["Probation ends", onProbation(e) ? dateText(e.probation_end_at) : "Confirmed"],
    ["Pay", payText(e)],
    ["Paid by", PAID_BY[e.payment_method ?? ""] ?? "—"],
    ["Manages", plural(reports, "person", "people")],
    ["Last paid", dateText(e.last_paid_at)],
  ];
}

export function personalFacts(e: Employee): Array<[string, string]> {
  return [
    ["Phone", orDash(e.phone)],
    ["Email", orDash(e.email)],
    ["National ID", orDash(e.national_id)],
    ["NSSF number", orDash(e.nssf_number)],
    ["TIN", orDash(e.tin)],
    ["Date of birth", typeof e.date_of_birth === "string" ? dateText(e.date_of_birth) : "—"],
    ["Gender", orDash(e.gender)],
    ["Home", orDash(e.home_address)],
  ];
}

export function emergencyFacts(e: Employee): Array<[string, string]> {
  const name = orDash(e.emergency_contact_name);
  const rel = typeof e.emergency_contact_relationship === "string" && e.emergency_contact_relationship ? ` (${e.emergency_contact_relationship})` : "";
  return [
    ["Emergency contact", name === "—" ? name : `${name}${rel}`],
    ["Their phone", orDash(e.emergency_contact_phone)],
    ["Next of kin", orDash(e.next_of_kin_name)],
    ["Next of kin phone", orDash(e.next_of_kin_phone)],
  ];
}

export function payDestinationFacts(e: Employee): Array<[string, string]> {
  return [
    ["Mobile money", orDash(e.mobile_money_number)],
    ["Bank", orDash(e.bank_name)],
    ["Account number", orDash(e.bank_account_number)],
    ["Note", orDash(e.payment_account_label)],
  ];
}

export const ACCESS_INTRO = "With their own sign-in they clock in and out, ask for leave, see their shifts and download payslips — from their phone.";
const ACCESS_WORDS: Record<string, string> = { active: "Active", invited: "Invited", suspended: "Paused", revoked: "Removed" };
export const accessWord = (status: string) => ACCESS_WORDS[status] ?? status;
export function accessLine(a: Access): string {
  const who = a.invite_phone || a.invite_email || "";
  return `${who}${a.last_login_at ? ` · last in ${dateText(a.last_login_at)}` : " · not signed in yet"}`;
}
export const ACCESS_ACTIONS = [
  { action: "reactivate", label: "Turn back on", done: "Access back on.", when: (a: Access) => a.status === "suspended" },
  { action: "suspend", label: "Pause access", done: "Access paused.", when: (a: Access) => a.status !== "revoked" && a.status !== "suspended" },
  { action: "revoke", label: "Remove access", done: "Access removed.", when: (a: Access) => a.status !== "revoked" },
] as const;
export const ACCESS_GIVEN = "Invited. They sign in with that phone or email.";
export const accessBody = (phone: string, email: string) => ({ invite_phone: phone.trim(), invite_email: email.trim() || null, dashboard_type: "employee", grants: [] as string[] });

export const checklistTitle = (items: ReadonlyArray<{ status: string }>) => {
  const left = items.filter((i) => i.status !== "completed").length;
  return left > 0 ? `Checklist · ${left} to do` : "Checklist";
};

// "Before day one": for an active person sent a link, or who joined under 30 days ago.
export function showsBeforeDayOne(e: Employee, now: Date = new Date()): boolean {
  if (!e.is_active) return false;
  if (e.preboarding_sent_at || e.preboarding_done_at) return true;
  if (!e.hire_date) return false;
  return now.getTime() - new Date(e.hire_date).getTime() < 30 * 86_400_000;
}
export function beforeDayOneText(e: Employee, now: Date = new Date()): string {
  if (e.preboarding_done_at) return `They filled in their details and documents ${relativeTimeText(e.preboarding_done_at, now).toLowerCase()}.`;
  if (e.preboarding_sent_at) return `Link sent ${relativeTimeText(e.preboarding_sent_at, now).toLowerCase()} — waiting for them.`;
  return "Send a link: they fill in their ID, next of kin, how they are paid, and upload their ID and certificates.";
}

// Kit.
export function kitLine(a: Asset): string {
  return [a.asset_label, a.asset_type, a.serial_number].filter((p): p is string => !!p).join(" · ");
}
export function kitDates(a: Asset): string {
  const back = a.returned_on ? ` · returned ${dateText(a.returned_on)}` : a.due_back_on ? ` · due back ${dateText(a.due_back_on)}` : "";
  return `Issued ${dateText(a.issued_on)}${back}`;
}
export function kitBody(employeeId: string, label: string, type: string, serial: string, dueBack: string) {
  return { employee_id: employeeId, asset_label: label.trim(), asset_type: type, serial_number: serial.trim() || null, due_back_on: dueBack ? `${dueBack}T00:00:00Z` : null };
}

// Letters.
export function letterBadge(l: Letter): { text: string; tone: "quiet" | "good" | "warning" } {
  if (l.status === "void") return { text: "Withdrawn", tone: "quiet" };
  if (l.signed_at) return { text: `Signed ${dateText(l.signed_at)}`, tone: "good" };
  if (l.requires_signature) return { text: "Waiting for signature", tone: "warning" };
  return { text: "Issued", tone: "quiet" };
}
export function letterLine(l: Letter): string {
  return `${dateText(l.issued_at)}${l.issued_by_name ? ` · by ${l.issued_by_name}` : ""}${l.status === "void" && l.void_reason ? ` · withdrawn: ${l.void_reason}` : ""}`;
}

const BLANK = /\{\{\s*[a-z][a-z0-9_]*\s*\}\}/g;
export const blanksLeft = (body: string) => (body.match(BLANK) ?? []).length;
export const blanksText = (n: number) => `${plural(n, "blank", "blanks")} still in double braces — fill them in above or edit them out.`;
export const sendLabel = (mustSign: boolean) => (mustSign ? "Send for signature" : "Issue the letter");
export const canSend = (body: string) => body.trim() !== "" && blanksLeft(body) === 0;

export const LETTER_INTRO =
  "Offer, contract, promotion, warning, termination, a bank confirmation, a certificate of service — filled in from their record. Letters that need a signature go to their Staff Companion; the signed PDF carries an audit page.";
export const templateOption = (t: { title: string; source: string }) => (t.source === "yours" ? `${t.title} (yours)` : t.title);
export const CERTIFICATE_TEMPLATE = "builtin:certificate_of_service";

export function letterBody(p: { title: string; body: string; kind: string | null | undefined; mustSign: boolean; templateRef: string | null; changeId?: string | null; contractId?: string | null }) {
  return { title: p.title.trim(), body: p.body, kind: p.kind || "custom", requires_signature: p.mustSign, template_ref: p.templateRef, change_id: p.changeId ?? null, contract_id: p.contractId ?? null };
}

// Exit.
export function exitHeading(s: Separation): string {
  return `${s.kind_label} · last day ${dateText(s.last_day, true)}${s.status === "completed" ? " · left" : ""}`;
}
export function exitFacts(s: Separation): string[] {
  const out = [s.reason?.trim() ? s.reason : "No reason written."];
  if (s.notice_given_on) out.push(`Notice given ${dateText(s.notice_given_on, true)}.`);
  if (s.eligible_for_rehire === true) out.push("Would hire again.");
  if (s.eligible_for_rehire === false) out.push("Would not hire again.");
  return out;
}

export type Rehire = "yes" | "no" | "";
export function exitBody(f: { kind: string; reason: string; notice: string; lastDay: string; rehire: Rehire }) {
  return {
    kind: f.kind,
    reason: f.reason.trim() || null,
    notice_given_on: f.notice ? `${f.notice}T00:00:00Z` : null,
    last_day: `${f.lastDay}T00:00:00Z`,
    eligible_for_rehire: f.rehire === "yes" ? true : f.rehire === "no" ? false : null,
  };
}

// The typed amounts of the final pay, each line's text by key.
export function finalPayLines(lines: readonly FinalPayLine[], typed: Readonly<Record<string, string>>, currency: string): FinalPayLine[] {
  return lines.map((l) => ({ ...l, amount_minor: typed[l.key] === undefined ? l.amount_minor : readTypedAmount(typed[l.key] ?? "", currency) ?? 0 }));
}
// A final-pay field whose text is not an amount: nothing is saved.
export const finalPayUnread = (typed: Readonly<Record<string, string>>, currency: string) => Object.values(typed).some((t) => amountUnread(t, currency));
export const finalPaySum = (lines: readonly FinalPayLine[]) => lines.reduce((sum, l) => sum + (l.kind === "deduction" ? -l.amount_minor : l.amount_minor), 0);
export const finalPayIntro = (years: number, country: string) =>
  `${years} years of service. Worked out by your country's rules (${country}) — check each line; change any amount.`;
export const finalPayTotal = (sum: number, currency: string) => `On top of their pay for the month: ${formatMoneyMinor(sum, currency)} before tax.`;

export const EXIT_REASONS = [
  "Better pay elsewhere", "Career growth", "Relocation", "Family", "Health", "Studies", "Management", "Working conditions", "Contract ended", "Misconduct", "Redundancy",
];
export const MAX_EXIT_REASONS = 5;

// Timeline.
export interface TimelineEvent {
  kind: string;
  at: string;
  future?: boolean;
  title: string;
  detail?: string | null;
  ref?: string | null;
}
const MARKS: Record<string, string> = {
  joined: "★", change: "↗", contract: "§", leave: "☀", case: "!", review: "✎", credential: "◆", letter: "✉", signed: "✓", document: "▤", asset: "▣",
  access: "⌁", pay: "₵", leaving: "←", left: "⏏",
};
export const markOf = (kind: string) => MARKS[kind] ?? "•";
export const EVERYTHING = "";
// The kinds present, in the order they first occur; the filter shows only with more than one.
export const timelineKinds = (events: readonly TimelineEvent[]) => [...new Set(events.map((e) => e.kind))];
export const kindWord = (kind: string) => kind.charAt(0).toUpperCase() + kind.slice(1);
export const eventWhen = (e: TimelineEvent) => `${dateText(e.at)}${e.future ? " · scheduled" : ""}`;

// Leave and reviews.
export const LEAVE_TYPES = ["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"];
export const leaveReady = (start: string, end: string) => start !== "" && end !== "" && end >= start;
export function leaveBody(employeeId: string, f: { type: string; days: string; start: string; end: string; reason: string }) {
  const days = /^\d+$/.test(f.days.trim()) ? Number(f.days.trim()) : 0;
  return {
    employee_id: employeeId,
    leave_type: f.type,
    start_on: `${f.start}T00:00:00Z`,
    end_on: `${f.end}T00:00:00Z`,
    days_requested: days > 0 ? days : null,
    reason: f.reason.trim() || null,
  };
}
export const reviewReady = (rating: string, strengths: string) => rating !== "" || strengths.trim() !== "";
export function reviewBody(employeeId: string, f: { rating: string; strengths: string; improve: string }, now: Date = new Date()) {
  return {
    employee_id: employeeId,
    status: "completed",
    overall_rating: f.rating ? Number(f.rating) : null,
    strengths: f.strengths.trim(),
    improvement_areas: f.improve.trim() || null,
    period_end: now.toISOString(),
  };
}
