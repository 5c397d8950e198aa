// HR home: the workspace as the page reads it, the approvals queue, the
// suggestions, who is off, the people list and its badges, the org chart,
// the time-off month and the record-time-off rules.
import { addDays, utcDay } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { text } from "@web/lib/page-kit/answer";
import { calendarDay, utcMonth } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export const WORKSPACE_PATH = "/hr/workspace";

export const HR = {
  title: "HR",
  subtitle: "Your people, at a glance.",
  loading: "Loading your team…",
  manage: "Manage & settings",
  manageHref: "/hr/manage",
  addEmployee: "+ Add employee",
  loadWhat: "your team",
  approved: "Request approved.",
  declined: "Request declined.",
  decideFailed: "Could not update the request.",
  approve: "Approve",
  decline: "Decline",
  noteApproved: "Approved",
  noteDeclined: "Declined",
  needsYou: "What needs you today",
  caughtUp: "You're all caught up 🎉",
  reviewAll: "Review all",
  noRequests: "No leave, attendance, or shift requests need approval. Nice.",
  yourTeam: "Your team",
  people: "People",
  inToday: "In today",
  departments: "Departments",
  viewDirectory: "View the directory →",
  suggests: "✨ Wendari suggests",
  allCalm: "All calm — nothing needs a nudge right now.",
  offThisWeek: "Who's off this week",
  everyoneIn: "Everyone's in this week.",
  search: "Search name, code, role, phone…",
  allDepartments: "All departments",
  noEmployees: "No employees yet.",
  addFirst: "+ Add your first employee",
  teamMember: "Team member",
  noRequestsWaiting: "No requests waiting. You're all caught up. 🎉",
  attendanceCorrection: "Attendance correction",
  noReason: "No reason given",
  shiftSwap: "Shift swap",
  orgIntro: "Who reports to whom. Click anyone to open their profile.",
  orgEmpty: "No reporting lines set yet. Set each person's “Reports to” to build the chart.",
  recordTimeOff: "+ Record time off",
  calendarNote: "Showing approved time off. Pending requests appear under",
  requestsButton: "Requests",
} as const;

export const TABS = ["Home", "People", "Org chart", "Time off", "Requests"] as const;
export type HrTab = (typeof TABS)[number];

export const tabLabel = (tab: HrTab, queue: number) => (tab === "Requests" && queue > 0 ? `${tab} · ${queue}` : tab);

// ---- the workspace -----------------------------------------------------------

export interface HrEmployee {
  id: string;
  full_name: string;
  employee_code: string | null;
  role_title: string | null;
  department_id: string | null;
  department_name: string | null;
  manager_employee_id: string | null;
  manager_employee_name: string | null;
  phone: string | null;
  email: string | null;
  hire_date: string | null;
  probation_end_at: string | null;
  confirmation_status: string | null;
  employment_status: string;
  offboarding_started_at: string | null;
  offboarded_at: string | null;
  is_active: boolean;
  payment_method: string | null;
  payment_account_label: string | null;
  last_paid_at: string | null;
}

export interface LeaveRequest {
  id: string;
  employee_id: string;
  employee_name: string | null;
  leave_type: string;
  start_on: string;
  end_on: string;
  days_requested: number;
  reason: string | null;
  status: string;
  created_at: string | null;
}

export interface Correction {
  id: string;
  employee_id: string;
  employee_name: string | null;
  requested_status: string | null;
  reason: string | null;
  status: string;
  created_at: string | null;
}

export interface Swap {
  id: string;
  employee_id: string;
  employee_name: string | null;
  target_employee_name: string | null;
  shift_label: string | null;
  shift_date: string | null;
  reason: string | null;
  status: string;
  created_at: string | null;
}

export interface Workspace {
  summary: { active_employee_count: number; active_department_count: number; today_present_count: number };
  departments: Array<{ id: string; name: string; is_active: boolean }>;
  job_roles: Array<{ title: string; is_active?: boolean }>;
  employees: HrEmployee[];
  leave_requests: LeaveRequest[];
  attendance_correction_requests: Correction[];
  shift_swap_requests: Swap[];
  document_acknowledgements: Array<{ document_id: string; status: string }>;
  leave_balances: Array<{ employee_id: string; leave_type: string; available_days: number; annual_days: number }>;
  checklist_items: Array<{ id: string; employee_id: string; checklist_type: string; title: string; status: string }>;
  documents: Array<{ id: string; employee_id: string; document_type: string | null; file_name: string | null; title: string | null }>;
  benefit_enrollments: Array<{ id: string; employee_id: string; benefit_plan_name: string | null; status: string }>;
  asset_assignments: Array<{ id: string; employee_id: string; asset_label: string; serial_number: string | null; status: string }>;
}

const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

export function readWorkspace(answer: unknown): Workspace {
  const a = (answer ?? {}) as Record<string, unknown>;
  const s = (a.summary ?? {}) as Record<string, unknown>;
  return {
    summary: { active_employee_count: num(s.active_employee_count), active_department_count: num(s.active_department_count), today_present_count: num(s.today_present_count) },
    departments: arr(a.departments),
    job_roles: arr(a.job_roles),
    employees: arr(a.employees),
    leave_requests: arr(a.leave_requests),
    attendance_correction_requests: arr(a.attendance_correction_requests),
    shift_swap_requests: arr(a.shift_swap_requests),
    document_acknowledgements: arr(a.document_acknowledgements),
    leave_balances: arr(a.leave_balances),
    checklist_items: arr(a.checklist_items),
    documents: arr(a.documents),
    benefit_enrollments: arr(a.benefit_enrollments),
    asset_assignments: arr(a.asset_assignments),
  };
}

const isPending = (status: string | null | undefined) => (status ?? "").startsWith("pending");

// Everybody still on the books (an exit under way included).
export const isCurrent = (e: HrEmployee) => e.is_active !== false && e.employment_status !== "offboarded";

export interface Queue {
  leave: LeaveRequest[];
  corrections: Correction[];
  swaps: Swap[];
}

export function queueOf(w: Workspace): Queue {
  return {
    leave: w.leave_requests.filter((l) => isPending(l.status)),
    corrections: w.attendance_correction_requests.filter((c) => isPending(c.status)),
    swaps: w.shift_swap_requests.filter((s) => isPending(s.status)),
  };
}

export const queueSize = (q: Queue) => q.leave.length + q.corrections.length + q.swaps.length;

// Where a decision goes, by kind.
export type RequestKind = "leave" | "correction" | "swap";
const DECISION_PATHS: Record<RequestKind, string> = { leave: "/hr/leave-requests", correction: "/hr/attendance-corrections", swap: "/hr/shift-swaps" };
export const decisionPath = (kind: RequestKind, id: string, approve: boolean) => `${DECISION_PATHS[kind]}/${encodeURIComponent(id)}/${approve ? "approved" : "rejected"}`;
export const decisionBody = (approve: boolean) => ({ response_note: approve ? HR.noteApproved : HR.noteDeclined });

// ---- words -------------------------------------------------------------------

const day = (iso: string | null | undefined) => calendarDay(iso);

export const firstName = (name: string | null | undefined) => (name ?? "").trim().split(/\s+/)[0] ?? "";
export const leaveTypeWord = (type: string) => {
  const t = text(type).replace(/_/g, " ");
  return t.charAt(0).toUpperCase() + t.slice(1);
};

// "Mar 12" from a day or an instant (UTC).
export function shortDate(iso: string | null | undefined): string {
  const d = day(iso);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(d)) return "";
  return dateFormat("en-US", { month: "short", day: "numeric", timeZone: "UTC" }).format(new Date(`${d}T00:00:00Z`));
}

export const waitingText = (n: number) => (n > 0 ? `${plural(n, "thing")} waiting on you` : HR.caughtUp);
export const homeLeaveLine = (l: LeaveRequest) => `${leaveTypeWord(l.leave_type)} leave · ${l.days_requested}d · ${shortDate(l.start_on)}–${shortDate(l.end_on)}`;

export function moreToReviewText(corrections: number, swaps: number): string | null {
  if (corrections + swaps === 0) return null;
  return `+ ${plural(corrections, "attendance correction")} and ${plural(swaps, "shift swap")} to review →`;
}

export function requestLines(item: { kind: "leave"; row: LeaveRequest } | { kind: "correction"; row: Correction } | { kind: "swap"; row: Swap }): [string, string] {
  if (item.kind === "leave") {
    const l = item.row;
    const reason = l.reason ? ` · "${l.reason}"` : "";
    return [`${leaveTypeWord(l.leave_type)} leave`, `${plural(l.days_requested, "day")} · ${shortDate(l.start_on)}–${shortDate(l.end_on)}${reason}`];
  }
  if (item.kind === "correction") {
    const c = item.row;
    return [HR.attendanceCorrection, `${leaveTypeWord(c.requested_status ?? "present")} · ${c.reason || HR.noReason}`];
  }
  const s = item.row;
  return [HR.shiftSwap, `${s.shift_label ?? "Shift"} · ${shortDate(s.shift_date) || "—"}${s.target_employee_name ? ` → ${s.target_employee_name}` : ""}`];
}

// ---- suggestions ---------------------------------------------------------------

export interface Suggestion {
  text: string;
  // the person it opens, or the Requests tab
  employeeId: string | null;
}

const daysFrom = (from: string, to: string) => Math.round((Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / 86_400_000);

// The hire date's return within the next 0 to 7 days: years since the hire year and days away.
function anniversaryOf(hire: string | null, today: string): { years: number; inDays: number; on: string } | null {
  const h = day(hire);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(h)) return null;
  const year = Number(today.slice(0, 4));
  for (const y of [year, year + 1]) {
    const on = `${y}${h.slice(4)}`;
    const inDays = daysFrom(today, on);
    if (inDays >= 0 && inDays <= 7 && on >= h) return { years: y - Number(h.slice(0, 4)), inDays, on };
  }
  return null;
}

export const MAX_SUGGESTIONS = 7;

export function suggestions(w: Workspace, now: Date): Suggestion[] {
  const today = utcDay(now);
  const out: Suggestion[] = [];
  for (const e of w.employees.filter(isCurrent)) {
    const first = firstName(e.full_name);
    const a = anniversaryOf(e.hire_date, today);
    if (a) {
      const when = a.inDays === 0 ? "today" : shortDate(a.on);
      out.push({
        text: a.years > 0 ? `${first} — ${a.years}-year work anniversary ${a.inDays === 0 ? "today" : `on ${when}`}` : `${first} joins the team ${when}`,
        employeeId: e.id,
      });
    }
    const probation = day(e.probation_end_at);
    if (probation && e.confirmation_status !== "confirmed") {
      const d = daysFrom(today, probation);
      if (d >= 0 && d <= 14) out.push({ text: `${first}'s probation ends ${shortDate(probation)} — confirm or extend`, employeeId: e.id });
    }
    if (e.offboarding_started_at && !e.offboarded_at) out.push({ text: `${first} is offboarding — finish the exit steps`, employeeId: e.id });
    if (!e.department_id) out.push({ text: `${first} is missing a department`, employeeId: e.id });
    else if (!e.role_title) out.push({ text: `${first} is missing a role title`, employeeId: e.id });
  }
  const twoDaysAgo = now.getTime() - 2 * 86_400_000;
  const old = w.leave_requests.filter((l) => isPending(l.status) && l.created_at && Date.parse(l.created_at) <= twoDaysAgo).length;
  if (old > 0) out.push({ text: `${plural(old, "leave request")} waiting 2+ days — review them`, employeeId: null });
  const unsigned = w.document_acknowledgements.filter((d) => d.status !== "acknowledged").length;
  if (unsigned > 0) out.push({ text: `${plural(unsigned, "document")} awaiting a signature`, employeeId: null });
  return out.slice(0, MAX_SUGGESTIONS);
}

// ---- who is off ------------------------------------------------------------------

// This Monday to Sunday (UTC).
export function weekOf(now: Date): [string, string] {
  const today = utcDay(now);
  const monday = addDays(today, -((now.getUTCDay() + 6) % 7));
  return [monday, addDays(monday, 6)];
}

export function offThisWeek(w: Workspace, now: Date): LeaveRequest[] {
  const [from, to] = weekOf(now);
  return w.leave_requests.filter((l) => l.status === "approved" && day(l.start_on) <= to && day(l.end_on) >= from).slice(0, 8);
}

export const offLine = (l: LeaveRequest) => `${leaveTypeWord(l.leave_type)} · ${shortDate(l.start_on)}–${shortDate(l.end_on)}`;

// ---- people ----------------------------------------------------------------------

export function badgeOf(e: HrEmployee): "Inactive" | "Leaving" | "Confirmed" | "Probation" {
  if (!isCurrent(e)) return "Inactive";
  if (e.offboarding_started_at || e.employment_status === "offboarding") return "Leaving";
  return e.confirmation_status === "confirmed" ? "Confirmed" : "Probation";
}

export const roleLine = (e: HrEmployee) => `${e.role_title || HR.teamMember}${e.department_name ? ` · ${e.department_name}` : ""}`;

export function filterPeople(people: readonly HrEmployee[], text: string, departmentId: string): HrEmployee[] {
  const q = text.trim().toLowerCase();
  return people.filter(
    (e) =>
      (!departmentId || e.department_id === departmentId) &&
      (!q || [e.full_name, e.employee_code, e.role_title, e.department_name, e.phone, e.email].some((v) => (v ?? "").toLowerCase().includes(q))),
  );
}

export const noMatchText = (text: string) => `No one matches “${text.trim()}”.`;

// ---- org chart -------------------------------------------------------------------

export interface OrgNode {
  person: HrEmployee;
  reports: OrgNode[];
}

// Active people under their managers; a manager who is not an active person puts them at the top.
export function orgTree(people: readonly HrEmployee[]): OrgNode[] {
  const active = people.filter((e) => isCurrent(e));
  const ids = new Set(active.map((e) => e.id));
  const byManager = new Map<string | null, HrEmployee[]>();
  for (const e of active) {
    const m = e.manager_employee_id && ids.has(e.manager_employee_id) && e.manager_employee_id !== e.id ? e.manager_employee_id : null;
    byManager.set(m, [...(byManager.get(m) ?? []), e]);
  }
  const seen = new Set<string>();
  const build = (e: HrEmployee): OrgNode => {
    seen.add(e.id);
    return { person: e, reports: (byManager.get(e.id) ?? []).filter((r) => !seen.has(r.id)).map(build) };
  };
  return (byManager.get(null) ?? []).map(build);
}

export const orgLine = (n: OrgNode) => `${n.person.role_title || HR.teamMember} · ${plural(n.reports.length, "report")}`;

// ---- time off month ----------------------------------------------------------------

// The six weeks from the Monday on or before the month's first day.
export function monthGrid(month: string): string[] {
  const first = `${month}-01`;
  const weekday = new Date(`${first}T00:00:00Z`).getUTCDay();
  const start = addDays(first, -((weekday + 6) % 7));
  return Array.from({ length: 42 }, (_, i) => addDays(start, i));
}

export function shiftMonth(month: string, by: number): string {
  const d = new Date(`${month}-01T00:00:00Z`);
  d.setUTCMonth(d.getUTCMonth() + by);
  return utcMonth(d);
}

export const monthTitle = (month: string) => dateFormat("en-US", { month: "long", year: "numeric", timeZone: "UTC" }).format(new Date(`${month}-01T00:00:00Z`));

export function offOn(w: Workspace, date: string): LeaveRequest[] {
  return w.leave_requests.filter((l) => l.status === "approved" && day(l.start_on) <= date && day(l.end_on) >= date);
}

// ---- record time off -------------------------------------------------------------------

export const TIME_OFF = {
  title: "Record time off",
  employee: "Employee *",
  choose: "Choose a person…",
  type: "Type",
  from: "From *",
  to: "To *",
  reason: "Reason (optional)",
  reasonPlaceholder: "e.g. Family event",
  needPerson: "Choose who this time off is for.",
  needDates: "Pick valid start and end dates.",
  failed: "Could not record time off.",
  save: "Record time off",
} as const;

// The system's leave types; the server refuses any other.
export const LEAVE_TYPES = ["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"] as const;

export function timeOffDays(from: string, to: string): number {
  const a = Date.parse(`${from}T00:00:00Z`);
  const b = Date.parse(`${to}T00:00:00Z`);
  if (Number.isNaN(a) || Number.isNaN(b)) return 0;
  const n = Math.round((b - a) / 86_400_000) + 1;
  return n > 0 ? n : 0;
}

export const timeOffDaysText = (n: number) => `That's ${plural(n, "day")} of time off.`;
export const timeOffDoneText = (n: number) => `Time off recorded — ${plural(n, "day")}.`;

export interface TimeOffForm {
  employeeId: string;
  type: string;
  from: string;
  to: string;
  reason: string;
}

// The body, or the text that refuses the form.
export function timeOffBody(f: TimeOffForm): { body: Record<string, unknown> } | { error: string } {
  if (!f.employeeId) return { error: TIME_OFF.needPerson };
  const days = timeOffDays(f.from, f.to);
  if (!f.from || !f.to || f.to < f.from || days === 0) return { error: TIME_OFF.needDates };
  return {
    body: {
      employee_id: f.employeeId,
      leave_type: f.type,
      start_on: `${f.from}T00:00:00Z`,
      end_on: `${f.to}T00:00:00Z`,
      days_requested: days,
      reason: f.reason.trim() || null,
    },
  };
}

// ---- the profile drawer --------------------------------------------------------------

export const PROFILE = {
  tabs: ["Overview", "Time off", "Documents", "Onboarding", "Benefits & assets"] as const,
  noBalances: "No leave balances set for this person yet.",
  recent: "Recent requests",
  noLeave: "No leave requests.",
  noDocuments: "No documents on file.",
  signed: "Signed",
  awaitingSign: "Awaiting sign",
  taskPlaceholder: "Add an onboarding task…",
  add: "Add",
  noTasks: "No onboarding tasks yet — add the first one below.",
  noBenefits: "No active benefits.",
  noAssets: "No assets issued.",
  returned: "Returned",
  out: "Out",
  edit: "Edit this employee →",
  taskFailed: "Could not update the task.",
} as const;
export type ProfileTab = (typeof PROFILE.tabs)[number];

export const fullDate = (iso: string | null | undefined) => {
  const d = day(iso);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(d)) return "—";
  return dateFormat("en-US", { month: "short", day: "numeric", year: "numeric", timeZone: "UTC" }).format(new Date(`${d}T00:00:00Z`));
};

export function overviewFacts(e: HrEmployee): Array<[string, string]> {
  return [
    ["Phone", e.phone || "—"],
    ["Email", e.email || "—"],
    ["Manager", e.manager_employee_name || "—"],
    ["Hire date", fullDate(e.hire_date)],
    ["Probation ends", fullDate(e.probation_end_at)],
    ["Employment", leaveTypeWord(e.employment_status)],
    ["Pay to", e.payment_account_label ? `${e.payment_account_label} (${leaveTypeWord(e.payment_method ?? "—")})` : "—"],
    ["Last paid", fullDate(e.last_paid_at)],
  ];
}

export const balanceText = (b: { available_days: number; annual_days: number }) => `${b.available_days} / ${b.annual_days} days`;

// The onboarding bar's done count and total.
export function onboardingProgress(items: ReadonlyArray<{ status: string }>): { done: number; total: number; percent: number } {
  const done = items.filter((i) => i.status === "completed").length;
  return { done, total: items.length, percent: items.length ? Math.round((done / items.length) * 100) : 0 };
}

export const newTaskBody = (employeeId: string, title: string) => ({ employee_id: employeeId, checklist_type: "onboarding", title: title.trim(), due_at: null, note: null });
