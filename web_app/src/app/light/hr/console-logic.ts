// The HR manage console: which section a route opens, the workspace as the
// console reads it, the tiles, the setup gaps, the analytics bars, the
// department scope, the sortable tables, the decisions and the access form.
import { HR, decisionPath, isCurrent, leaveTypeWord, readWorkspace, type Correction, type HrEmployee, type LeaveRequest, type Swap, type Workspace } from "./hr-logic";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export const ACCESS_PATH = "/hr/access";

export const C = {
  title: "HR — Manage",
  subtitle: "Deep records, policies, benefits, and structure.",
  back: "← HR home",
  backHref: "/hr",
  workspace: "HR workspace",
  peopleOps: "People ops",
  openPayroll: "Open payroll",
  payrollHref: "/payroll",
  inboxHref: "/hr/inbox",
  loading: "Loading your team…",
  loadWhat: "the HR workspace",
  watchTitle: "Operational watchlist",
  watchSub: "Setup gaps",
  needingSetup: "Employees needing setup",
  clean: "Core employee setup looks clean",
  analytics: "People analytics",
  analyticsSub: "See where the team and workflow need attention",
  analyticsLive: "Live from HR records",
  shortcuts: "People shortcuts",
  findPeople: "Find people",
  search: "Search employee, code, role, manager, phone, or email",
  allDepartments: "All departments",
  clear: "Clear",
  notSet: "Not set",
  rowMenu: "Actions for this row",
  rowBusy: "…",
  selectEmployee: "Select employee",
  noEmployeesTitle: "No employees yet",
  noEmployeesText: "Add the first employee to get started — payroll will consume the same roster automatically.",
  addFirst: "Add first employee",
  noMatch: "No employees match this search or filter.",
  noManager: "No manager",
  missing: "Missing",
  offboardFailed: "Unable to update offboarding state.",
  offboardStarted: "Offboarding started.",
  offboardDone: "Employee offboarded.",
  confirmDone: "Employment confirmed.",
  confirmFailed: "Unable to confirm employment.",
  noQueue: HR.noRequestsWaiting,
} as const;

// ---- routes -------------------------------------------------------------------

export const SECTIONS = ["People", "Structure", "Policies", "Operations", "Access"] as const;
export type Section = (typeof SECTIONS)[number];
export const MODES = ["Employee setup", "Org design", "Time and leave", "Lifecycle and docs"] as const;
export type Mode = (typeof MODES)[number];

export const MODE_TEXT: Record<Mode, string> = {
  "Employee setup": "Create or edit the employee profile, compensation baseline, payout rail, and reporting line.",
  "Org design": "Set up departments and job roles before assigning people into the structure.",
  "Time and leave": "Manage leave policy, time-away requests, and daily attendance without mixing in unrelated setup work.",
  "Lifecycle and docs": "Handle onboarding, offboarding, and employee documents from one records workflow.",
};

export type ConsoleRoute = "manage" | "people" | "analytics" | "inbox" | "operations" | "structure" | "policies" | "access";

// The section a route opens, and the people mode it picks (null leaves it as it was).
export const ROUTES: Record<ConsoleRoute, { section: Section; mode: Mode | null }> = {
  manage: { section: "People", mode: null },
  people: { section: "People", mode: "Employee setup" },
  analytics: { section: "People", mode: "Org design" },
  inbox: { section: "Operations", mode: "Time and leave" },
  operations: { section: "Operations", mode: null },
  structure: { section: "Structure", mode: null },
  policies: { section: "Policies", mode: null },
  access: { section: "Access", mode: null },
};

// ---- the workspace as the console reads it ---------------------------------------

export interface Named {
  id: string;
  is_active: boolean;
}
export interface Department extends Named {
  name: string;
  description: string | null;
}
export interface JobRole extends Named {
  title: string;
  description: string | null;
}
export interface Balance {
  employee_id: string;
  employee_name: string | null;
  leave_type: string;
  available_days: number;
  approved_days: number;
  annual_days: number;
}
export interface LeavePolicy {
  leave_type: string;
  annual_days: number;
  carryover_days: number;
  requires_approval: boolean;
  approval_flow: string | null;
  is_active: boolean;
}
export interface Checklist {
  id: string;
  employee_id: string;
  employee_name?: string | null;
  checklist_type: string;
  title: string;
  status: string;
  due_at?: string | null;
}
export interface AttendanceRecord {
  id: string;
  employee_id: string;
  employee_name: string | null;
  attendance_date: string;
  status: string;
}
export interface ShiftRow {
  id: string;
  employee_id: string;
  employee_name: string | null;
  department_id: string | null;
  shift_date: string;
  shift_label: string | null;
  status: string;
}
export interface Asset {
  id: string;
  employee_id: string;
  employee_name?: string | null;
  asset_label: string;
  serial_number: string | null;
  status: string;
}

export interface ConsoleWorkspace extends Workspace {
  counts: Record<string, number>;
  settings: { employee_code_prefix: string; next_employee_code_preview: string | null };
  job_roles: JobRole[];
  departmentsFull: Department[];
  balances: Balance[];
  leave_policies: LeavePolicy[];
  attendance_records: AttendanceRecord[];
  shift_schedules: ShiftRow[];
  location_performance: unknown;
  performance_reviews: Array<{ id: string; employee_id: string; status: string }>;
  benefit_plans: Array<{ id: string; name: string; is_active: boolean; employer_contribution_minor?: number; currency?: string }>;
  checklists: Checklist[];
  assets: Asset[];
}

const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

export function readConsole(answer: unknown): ConsoleWorkspace {
  const a = (answer ?? {}) as Record<string, unknown>;
  const s = (a.summary ?? {}) as Record<string, unknown>;
  const settings = (a.settings ?? {}) as Record<string, unknown>;
  const counts: Record<string, number> = {};
  for (const [k, v] of Object.entries(s)) counts[k] = num(v);
  return {
    ...readWorkspace(answer),
    counts,
    settings: {
      employee_code_prefix: typeof settings.employee_code_prefix === "string" ? settings.employee_code_prefix : "",
      next_employee_code_preview: typeof settings.next_employee_code_preview === "string" ? settings.next_employee_code_preview : null,
    },
    job_roles: arr(a.job_roles),
    departmentsFull: arr(a.departments),
    balances: arr(a.leave_balances),
    leave_policies: arr(a.leave_policies),
    attendance_records: arr(a.attendance_records),
    shift_schedules: arr(a.shift_schedules),
    location_performance: a.location_performance,
    performance_reviews: arr(a.performance_reviews),
    benefit_plans: arr(a.benefit_plans),
    checklists: arr(a.checklist_items),
    assets: arr(a.asset_assignments),
  };
}

// ---- words ----------------------------------------------------------------------


// "Mar 5, 2026" (UTC), "Not set" when missing.
export function consoleDate(iso: string | null | undefined): string {
  const d = calendarDay(iso);
  if (!d) return C.notSet;
  return dateFormat("en-US", { month: "short", day: "numeric", year: "numeric", timeZone: "UTC" }).format(new Date(`${d}T00:00:00Z`));
}

export interface Tile {
  label: string;
  value: number;
  detail: string;
}

export function tilesOf(w: ConsoleWorkspace): Tile[] {
  const c = (k: string) => w.counts[k] ?? 0;
  return [
    { label: "Active employees", value: c("active_employee_count"), detail: `${c("active_department_count")} dept · ${c("active_job_role_count")} roles` },
    { label: "Pending leave", value: c("pending_leave_request_count"), detail: `${c("approved_leave_days")} days approved` },
    { label: "Present today", value: c("today_present_count"), detail: `${plural(c("scheduled_shift_count"), "shift")} scheduled` },
    { label: "Pending tasks", value: c("pending_checklist_count"), detail: `${plural(c("document_count"), "doc")} on file` },
    { label: "Benefits & reviews", value: c("active_benefit_enrollment_count"), detail: `${c("completed_review_count")} reviews · ${c("offboarding_employee_count")} offboarding` },
  ];
}

export const clearApprovalsText = (n: number) => `Clear ${plural(n, "approval")}`;

// ---- the approvals queue, newest first ---------------------------------------------

export type QueueItem = { kind: "leave"; row: LeaveRequest } | { kind: "correction"; row: Correction } | { kind: "swap"; row: Swap };

export function orderedQueue(w: Workspace): QueueItem[] {
  const pending = (s: string | null | undefined) => (s ?? "").startsWith("pending");
  const items: QueueItem[] = [
    ...w.leave_requests.filter((r) => pending(r.status)).map((row) => ({ kind: "leave" as const, row })),
    ...w.attendance_correction_requests.filter((r) => pending(r.status)).map((row) => ({ kind: "correction" as const, row })),
    ...w.shift_swap_requests.filter((r) => pending(r.status)).map((row) => ({ kind: "swap" as const, row })),
  ];
  const at = (i: QueueItem) => (i.row.created_at ? Date.parse(i.row.created_at) : Number.NEGATIVE_INFINITY);
  return items.map((item, i) => ({ item, i })).sort((a, b) => at(b.item) - at(a.item) || a.i - b.i).map((x) => x.item);
}

const KIND_WORDS: Record<QueueItem["kind"], [string, string]> = {
  leave: ["Leave request", "leave request"],
  correction: ["Attendance correction", "attendance correction"],
  swap: ["Shift swap", "shift swap request"],
};

export const consoleDecision = (kind: QueueItem["kind"], id: string, approve: boolean) => ({
  path: decisionPath(kind, id, approve),
  body: { response_note: approve ? "Approved from HR workspace" : "Rejected from HR workspace" },
  done: `${KIND_WORDS[kind][0]} ${approve ? "approved" : "rejected"}.`,
  failed: `Unable to ${approve ? "approve" : "reject"} ${KIND_WORDS[kind][1]}.`,
});

export function queueTitle(item: QueueItem): string {
  if (item.kind === "leave") return `${item.row.employee_name ?? ""} · ${leaveTypeWord(item.row.leave_type)} leave`;
  if (item.kind === "correction") return `${item.row.employee_name ?? ""} · ${HR.attendanceCorrection}`;
  return `${item.row.employee_name ?? ""} · ${HR.shiftSwap}`;
}

// ---- department scope and search ---------------------------------------------------

export function scopeOptions(w: ConsoleWorkspace): Array<{ id: string; label: string }> {
  return [
    { id: "", label: C.allDepartments },
    ...w.departmentsFull.map((d) => ({ id: d.id, label: `${d.name} (${w.employees.filter((e) => e.department_id === d.id && e.employment_status !== "offboarded").length})` })),
  ];
}

export function peopleInScope(w: ConsoleWorkspace, departmentId: string, text: string): HrEmployee[] {
  const q = text.trim().toLowerCase();
  return w.employees.filter(
    (e) =>
      (!departmentId || e.department_id === departmentId) &&
      (!q || [e.full_name, e.employee_code, e.role_title, e.manager_employee_name, e.phone, e.email].some((v) => (v ?? "").toLowerCase().includes(q))),
  );
}

export const matchesText = (n: number) => `${n} ${n === 1 ? "match" : "matches"}`;

// Every list of the console keeps to the people in scope; shifts also by their own department.
export function scoped<R extends { employee_id: string }>(rows: readonly R[], ids: ReadonlySet<string>): R[] {
  return rows.filter((r) => ids.has(r.employee_id));
}
export const scopedShifts = (rows: readonly ShiftRow[], ids: ReadonlySet<string>, departmentId: string) =>
  rows.filter((r) => ids.has(r.employee_id) && (!departmentId || !r.department_id || r.department_id === departmentId));

// ---- setup gaps ----------------------------------------------------------------------

export type Gap = "contact" | "manager" | "payout rail";

export const GAP_CARDS: Array<{ gap: Gap; title: string; text: string }> = [
  { gap: "contact", title: "Missing contact", text: "No phone or email on the active employee record." },
  { gap: "manager", title: "Missing manager", text: "Reporting lines are not fully assigned yet." },
  { gap: "payout rail", title: "Missing payout rail", text: "Payroll destination is incomplete for the employee." },
];

export function gapsOf(e: HrEmployee): Gap[] {
  const out: Gap[] = [];
  if (!e.phone && !e.email) out.push("contact");
  if (!e.manager_employee_id) out.push("manager");
  if (!e.payment_method || !e.payment_account_label) out.push("payout rail");
  return out;
}

export function needingSetup(people: readonly HrEmployee[]): Array<{ person: HrEmployee; gaps: Gap[] }> {
  return people
    .filter((e) => isCurrent(e) && e.employment_status === "active")
    .map((person) => ({ person, gaps: gapsOf(person) }))
    .filter((r) => r.gaps.length > 0)
    .sort((a, b) => b.gaps.length - a.gaps.length || a.person.full_name.localeCompare(b.person.full_name))
    .slice(0, 6);
}

export const gapCountText = (n: number) => plural(n, "gap");
export const needsText = (gaps: readonly Gap[]) => `Needs ${gaps.join(", ")}.`;
export const gapTotal = (people: readonly HrEmployee[], gap: Gap) => people.filter((e) => isCurrent(e) && e.employment_status === "active" && gapsOf(e).includes(gap)).length;

// ---- analytics bars ---------------------------------------------------------------------

export interface Bar {
  label: string;
  value: number;
  width: number;
}

// Each bar is max(8, value ÷ largest × 100)% wide; none when every value is 0.
export function bars(rows: ReadonlyArray<[string, number]>): Bar[] {
  const top = Math.max(0, ...rows.map(([, v]) => v));
  if (top === 0) return [];
  return rows.map(([label, value]) => ({ label, value, width: Math.max(8, (value / top) * 100) }));
}

export function analyticsOf(w: ConsoleWorkspace, people: readonly HrEmployee[], ids: ReadonlySet<string>) {
  const pending = (s: string | null | undefined) => (s ?? "").startsWith("pending");
  const active = people.filter((e) => isCurrent(e) && e.employment_status === "active");
  const coverage = w.departmentsFull
    .filter((d) => d.is_active)
    .map((d) => [d.name, active.filter((e) => e.department_id === d.id).length] as [string, number])
    .sort((a, b) => b[1] - a[1])
    .slice(0, 6);
  const acks = w.document_acknowledgements.filter((a) => a.status !== "acknowledged").length;
  const reviews = scoped(w.performance_reviews, ids);
  const today = scoped(w.attendance_records, ids);
  return {
    coverage: bars(coverage),
    backlog: bars([
      ["Leave requests", scoped(w.leave_requests, ids).filter((r) => pending(r.status)).length],
      ["Attendance corrections", scoped(w.attendance_correction_requests, ids).filter((r) => pending(r.status)).length],
      ["Shift swaps", scoped(w.shift_swap_requests, ids).filter((r) => pending(r.status)).length],
    ]),
    lifecycle: bars([
      ["Open checklists", scoped(w.checklists, ids).filter((c) => c.status !== "completed").length],
      ["Pending acknowledgements", acks],
      ["Assets out", scoped(w.assets, ids).filter((a) => a.status !== "returned").length],
      ["Offboarding", people.filter((e) => e.employment_status === "offboarding").length],
    ]),
    reviews: bars([
      ["Reviews completed", reviews.filter((r) => r.status === "completed").length],
      ["Reviews shared", reviews.filter((r) => r.status === "shared").length],
      ["Active benefit enrolments", scoped(w.benefit_enrollments, ids).filter((b) => b.status === "active").length],
    ]),
    attendance: (["present", "remote", "leave", "absent", "half_day"] as const).map((s) => ({
      label: s === "half_day" ? "Half day" : leaveTypeWord(s),
      value: today.filter((r) => r.status === s).length,
    })),
  };
}

export const BAR_EMPTY = {
  coverage: "No active departments with people yet.",
  backlog: "Nothing waiting for approval.",
  lifecycle: "No lifecycle work open.",
  reviews: "No reviews or benefits yet.",
} as const;

// ---- sortable tables ---------------------------------------------------------------------

export interface SortState {
  key: string;
  dir: "asc" | "desc";
}

// A click sorts ascending by that column; another click on it reverses.
export const nextSort = (s: SortState | null, key: string): SortState => (s && s.key === key ? { key, dir: s.dir === "asc" ? "desc" : "asc" } : { key, dir: "asc" });
export const sortMark = (s: SortState | null, key: string) => (s?.key === key ? (s.dir === "asc" ? " ▴" : " ▾") : "");

export function sortRows<R>(rows: readonly R[], s: SortState | null, value: (r: R, key: string) => string | number): R[] {
  if (!s) return [...rows];
  const sign = s.dir === "asc" ? 1 : -1;
  return [...rows].sort((a, b) => {
    const x = value(a, s.key);
    const y = value(b, s.key);
    if (typeof x === "number" && typeof y === "number") return (x - y) * sign;
    return String(x).toLowerCase().localeCompare(String(y).toLowerCase()) * sign;
  });
}

// ---- employee setup rows ---------------------------------------------------------------------

export const availableDays = (w: ConsoleWorkspace, id: string) => w.balances.filter((b) => b.employee_id === id).reduce((n, b) => n + b.available_days, 0);
export const reportsToText = (e: HrEmployee) => (e.manager_employee_name ? `Reports to ${e.manager_employee_name}` : C.noManager);
export const contactText = (e: HrEmployee) => [e.phone, e.email].filter(Boolean).join(" · ") || C.missing;
export const statusWord = (e: HrEmployee) => leaveTypeWord(e.employment_status);

export interface OffboardStep {
  path: string;
  body: { note: string };
  title: string;
  message: string;
  confirm: string;
  done: string;
}

export function offboardStep(e: HrEmployee): OffboardStep | null {
  const id = encodeURIComponent(e.id);
  if (e.employment_status === "active")
    return {
      path: `/hr/employees/${id}/offboarding/start`,
      body: { note: "Started from HR workspace" },
      title: `Start offboarding ${e.full_name}?`,
      message: "They stay on the roster and keep their records while you work through the checklist. Payroll still includes them until offboarding is completed.",
      confirm: "Start offboarding",
      done: C.offboardStarted,
    };
  if (e.employment_status === "offboarding")
    return {
      path: `/hr/employees/${id}/offboarding/complete`,
      body: { note: "Completed from HR workspace" },
      title: `Complete offboarding for ${e.full_name}?`,
      message: "They come off the active roster and out of future payroll runs. Their records and history stay exactly where they are.",
      confirm: "Complete offboarding",
      done: C.offboardDone,
    };
  return null;
}

// ---- the employee form's duplicate check ---------------------------------------------------

const phoneKey = (v: string | null | undefined) => (v ?? "").replace(/\s+/g, " ").trim().replace(/ /g, "");
const emailKey = (v: string | null | undefined) => (v ?? "").trim().toLowerCase();

// A phone or e-mail that already belongs to somebody else refuses the form before any call.
export function duplicateContact(people: readonly HrEmployee[], self: string | null, phone: string, email: string): string | null {
  const p = phoneKey(phone);
  const m = emailKey(email);
  for (const e of people) {
    if (e.id === self) continue;
    if (p && phoneKey(e.phone) === p) return `Phone number already belongs to ${e.full_name}.`;
  }
  for (const e of people) {
    if (e.id === self) continue;
    if (m && emailKey(e.email) === m) return `Email address already belongs to ${e.full_name}.`;
  }
  return null;
}

// ---- structure -----------------------------------------------------------------------------

export const activeCount = (people: readonly HrEmployee[], pick: (e: HrEmployee) => boolean) => people.filter((e) => isCurrent(e) && e.employment_status === "active" && pick(e)).length;
export const stateWord = (active: boolean) => (active ? "Active" : "Inactive");
export const codePreviewText = (preview: string | null) => `Next code preview: ${preview ?? "Loading..."}`;

// The code a prefix gives next: the prefix and the count of people so far plus one, three digits.
export const nextCodeOf = (prefix: string, people: number) => `${prefix}${String(people + 1).padStart(3, "0")}`;

// ---- policies ------------------------------------------------------------------------------

export const policyLine = (p: LeavePolicy) => `${p.annual_days} days + ${p.carryover_days} carryover`;
export const policyFlow = (p: LeavePolicy) => (p.requires_approval ? (p.approval_flow === "manager_then_owner" ? "Manager first, then owner" : "Owner approves directly") : "Auto-approved");
export const policyShort = (p: LeavePolicy) => `${p.annual_days}d · ${p.carryover_days} carryover`;

// ---- access --------------------------------------------------------------------------------

export interface AccessProfile {
  id: string;
  employee_id: string;
  employee_name: string;
  role_title: string | null;
  department_name: string | null;
  status: string;
  dashboard_type: "employee" | "hybrid";
  grants: Array<{ module_key: string }>;
  invite_email: string | null;
  invite_phone: string | null;
  user_email: string | null;
  user_phone: string | null;
  last_login_at: string | null;
  invited_at: string | null;
}

export const readProfiles = (answer: unknown): AccessProfile[] => {
  const a = answer as { items?: unknown } | unknown[] | null;
  return Array.isArray(a) ? (a as AccessProfile[]) : arr<AccessProfile>((a as { items?: unknown } | null)?.items);
};

export const MODULES = [
  { key: "hr_self_service", label: "HR self-service", detail: "Profile, leave, attendance, shifts, checklists, and documents.", permissions: ["view"], constraints: { scope: "self" } },
  { key: "payroll_self_service", label: "Payroll self-service", detail: "Salary view, payout details, and payroll history.", permissions: ["view"], constraints: { scope: "self" } },
  { key: "team_management", label: "Team management", detail: "Direct-report oversight, leave approvals, and team attendance visibility.", permissions: ["view", "approve_leave", "manage_shifts"], constraints: { scope: "direct_reports" } },
  { key: "pos", label: "POS", detail: "Allow the employee to work inside the point-of-sale workspace.", permissions: ["view", "sell"], constraints: null },
  { key: "products", label: "Products", detail: "Grant access to catalog and product management workflows.", permissions: ["view", "update"], constraints: null },
  { key: "inventory", label: "Inventory", detail: "Grant stock control, movement tracking, and inventory tasks.", permissions: ["view", "update"], constraints: null },
] as const;
export type ModuleKey = (typeof MODULES)[number]["key"];

export const PRESETS: Array<{ label: string; dashboard: "employee" | "hybrid"; modules: ModuleKey[] }> = [
  { label: "Self-service only", dashboard: "employee", modules: ["hr_self_service", "payroll_self_service"] },
  { label: "POS teammate", dashboard: "hybrid", modules: ["hr_self_service", "payroll_self_service", "pos"] },
  { label: "Inventory operator", dashboard: "hybrid", modules: ["hr_self_service", "payroll_self_service", "products", "inventory"] },
  { label: "Team supervisor", dashboard: "hybrid", modules: ["hr_self_service", "payroll_self_service", "team_management"] },
];

export interface AccessForm {
  employeeId: string;
  email: string;
  phone: string;
  dashboard: "employee" | "hybrid";
  modules: ModuleKey[];
}

export const accessFormStart = (): AccessForm => ({ employeeId: "", email: "", phone: "", dashboard: "employee", modules: ["hr_self_service", "payroll_self_service"] });

export function accessFormFrom(employeeId: string, p: AccessProfile | undefined, e: HrEmployee | undefined): AccessForm {
  if (!p) return { ...accessFormStart(), employeeId, email: e?.email ?? "", phone: e?.phone ?? "" };
  const keys = MODULES.map((m) => m.key).filter((k) => p.grants.some((g) => g.module_key === k));
  return { employeeId, email: p.invite_email ?? p.user_email ?? "", phone: p.invite_phone ?? p.user_phone ?? "", dashboard: p.dashboard_type === "hybrid" ? "hybrid" : "employee", modules: keys };
}

export function accessBody(f: AccessForm) {
  return {
    invite_email: f.email.trim(),
    invite_phone: f.phone.trim() || null,
    dashboard_type: f.dashboard,
    grants: MODULES.filter((m) => f.modules.includes(m.key)).map((m) => ({ module_key: m.key, permissions: [...m.permissions], ...(m.constraints ? { constraints: { ...m.constraints } } : {}) })),
  };
}

export const workspaceOutcome = (d: "employee" | "hybrid") =>
  d === "hybrid"
    ? { title: "Hybrid employee workspace", text: "They get their own self-service pages plus the operations modules ticked here." }
    : { title: "Employee self-service workspace", text: "They see their own profile, leave, attendance, payslips and documents — nothing of the business beyond that." };

export function accessCounts(profiles: readonly AccessProfile[]) {
  return {
    profiles: profiles.length,
    active: profiles.filter((p) => p.status === "active").length,
    hybrid: profiles.filter((p) => p.dashboard_type === "hybrid").length,
    suspended: profiles.filter((p) => p.status === "suspended").length,
  };
}

export const accessAction = (action: "suspend" | "reactivate" | "revoke", employeeId: string) => ({
  path: `/hr/employees/${encodeURIComponent(employeeId)}/access/${action}`,
  done: { suspend: "Employee access suspended.", reactivate: "Employee access reactivated.", revoke: "Employee access revoked." }[action],
  failed: `Unable to ${action} employee access.`,
});

export const revokeQuestion = (name: string) => ({
  title: `Revoke access for ${name}?`,
  message: "They lose the employee workspace and can no longer see their payslips, leave or documents. Their employee record and history are untouched, and you can grant access again later.",
  confirm: "Revoke access",
});

// "3 days ago", "Invited 2 hours ago", "Never".
export function lastSeenText(p: AccessProfile, now: Date, relative: (iso: string, now: Date) => string): string {
  if (p.last_login_at) return relative(p.last_login_at, now);
  if (p.invited_at) return `Invited ${relative(p.invited_at, now)}`;
  return "Never";
}

export const accessStatusText = (p: AccessProfile | undefined) => (p ? `Access ${p.status}` : "No access yet");

// ---- the employee form ------------------------------------------------------------------

export const EMPLOYEE = {
  add: "Add employee",
  edit: "Edit employee",
  create: "Create employee",
  save: "Save changes",
  newInstead: "New instead",
  created: "Employee created in HR. Payroll will now pick them up automatically.",
  updated: "Employee updated from HR.",
  failed: "Unable to save employee.",
  needName: "Please enter the person's name.",
  needPay: "Please set a monthly pay to add them to payroll.",
  badPay: "Enter the monthly pay as a plain amount.",
} as const;

export const codePreviewLine = (preview: string | null) => `Code preview: ${preview ?? "Loading..."}`;
export const attentionText = (message: string) => `Employee details need attention: ${message}`;
