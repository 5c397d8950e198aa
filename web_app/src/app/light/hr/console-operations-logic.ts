// The console's operations views beyond the approvals lane: the discussion on
// a leave request, the self-service preview, location coverage, shift
// planning over the coming week and the benefits and reviews counts.
import { addDays } from "@web/lib/page-helpers";
import { leaveTypeWord } from "./hr-logic";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const text = (v: unknown) => (typeof v === "string" ? v : null);

// ---- the leave thread ---------------------------------------------------------

export const THREAD = {
  queue: "Leave queue",
  none: "No leave requests waiting.",
  discuss: "Discuss",
  close: "Close thread",
  loading: "Loading thread…",
  empty: "No comments yet.",
  placeholder: "Add a comment…",
  post: "Post",
  posting: "Posting...",
  loadFailed: "Unable to load this thread.",
  postFailed: "Unable to post comment.",
} as const;

export const threadPath = (leaveId: string) => `/hr/leave/${encodeURIComponent(leaveId)}/thread`;
export const commentPath = (leaveId: string) => `${threadPath(leaveId)}/comments`;

export interface ThreadComment {
  id: string;
  author: string;
  body: string;
  created_at: string | null;
}

// The comments, each with who wrote it (their name, else their e-mail).
export function readThread(answer: unknown): ThreadComment[] {
  const a = (answer ?? {}) as { comments?: unknown };
  return arr<Record<string, unknown>>(a.comments).map((c, i) => {
    const who = (c.author ?? {}) as Record<string, unknown>;
    return { id: text(c.id) ?? String(i), author: text(who.display_name) || text(who.email) || "Someone", body: text(c.body) ?? "", created_at: text(c.created_at) };
  });
}

// The body to send, or null when there is nothing to say.
export function commentBody(typed: string): { body: string; comment_type: "standard" } | null {
  const body = typed.trim();
  return body ? { body, comment_type: "standard" } : null;
}

// ---- the self-service preview ------------------------------------------------

export const SELF_SERVICE = {
  title: "Employee self-service preview",
  intro: "What the person sees in their own workspace.",
  pick: "Preview employee",
  loading: "Loading preview…",
  noBalances: "No balances.",
  failed: "Unable to load self-service preview.",
} as const;

export const selfServicePath = (employeeId: string) => `/hr/employees/${encodeURIComponent(employeeId)}/self-service`;

export interface SelfServiceView {
  name: string;
  line: string;
  balances: string[];
  counts: Array<{ label: string; value: number }>;
}

export function readSelfService(answer: unknown): SelfServiceView {
  const a = (answer ?? {}) as Record<string, unknown>;
  const e = (a.employee ?? {}) as Record<string, unknown>;
  const balances = arr<Record<string, unknown>>(a.leave_balances)
    .slice(0, 4)
    .map((b) => `${leaveTypeWord(text(b.leave_type) ?? "")} · ${num(b.available_days)} / ${num(b.annual_days)} days`);
  return {
    name: text(e.full_name) ?? "",
    line: `${text(e.role_title) || "Team member"} · ${text(e.department_name) || "No department"}`,
    balances,
    counts: [
      { label: "Benefits", value: arr(a.benefit_enrollments).length },
      { label: "Reviews", value: arr(a.performance_reviews).length },
      { label: "Documents", value: arr(a.documents).length },
      { label: "Checklist", value: arr(a.checklist_items).length },
    ],
  };
}

// ---- location coverage ---------------------------------------------------------

export interface LocationRow {
  location_label: string;
  scheduled_shift_count: number;
  assigned_employee_count: number;
  pending_leave_request_count: number;
}

export const readLocations = (rows: unknown): LocationRow[] =>
  arr<Record<string, unknown>>(rows)
    .slice(0, 5)
    .map((r) => ({
      location_label: text(r.location_label) ?? "",
      scheduled_shift_count: num(r.scheduled_shift_count),
      assigned_employee_count: num(r.assigned_employee_count),
      pending_leave_request_count: num(r.pending_leave_request_count),
    }));

export const coverageText = (r: LocationRow) =>
  `${plural(r.scheduled_shift_count, "shift")} • ${plural(r.assigned_employee_count, "person", "people")} • ${r.pending_leave_request_count} pending leave`;

// ---- shift planning ------------------------------------------------------------

export const PLANNING = {
  title: "Shift planning",
  intro: "The coming week, day by day.",
  none: "No shifts planned",
  schedule: "Schedule shift",
} as const;

interface PlanShift {
  employee_id: string;
  shift_date: string;
  status: string;
}

export interface PlanDay {
  date: string;
  label: string;
  text: string;
  empty: boolean;
}

const weekdayDate = (date: string) => dateFormat("en-US", { weekday: "short", month: "short", day: "numeric", timeZone: "UTC" }).format(new Date(`${date}T00:00:00Z`));

// Today and the six days after it: the shifts not cancelled and the people on them.
export function planningWeek(shifts: readonly PlanShift[], today: string): PlanDay[] {
  return Array.from({ length: 7 }, (_, i) => {
    const date = addDays(today, i);
    const on = shifts.filter((s) => s.status !== "cancelled" && calendarDay(s.shift_date) === date);
    const people = new Set(on.map((s) => s.employee_id)).size;
    return { date, label: weekdayDate(date), text: on.length ? `${plural(on.length, "shift")} · ${plural(people, "person", "people")}` : PLANNING.none, empty: on.length === 0 };
  });
}

// ---- benefits and reviews --------------------------------------------------------

export const BENEFITS_REVIEWS = {
  title: "Benefits and reviews",
  noBenefits: "No active benefit enrolments.",
  noReviews: "No performance reviews yet.",
} as const;

// Active enrolments per plan, most first.
export function enrolmentsByPlan(rows: ReadonlyArray<{ benefit_plan_name: string | null; status: string }>): Array<{ plan: string; text: string }> {
  const by = new Map<string, number>();
  for (const r of rows) if (r.status === "active") by.set(r.benefit_plan_name ?? "Benefit plan", (by.get(r.benefit_plan_name ?? "Benefit plan") ?? 0) + 1);
  return [...by]
    .sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]))
    .map(([plan, n]) => ({ plan, text: `${n} enrolled` }));
}

export function reviewCounts(rows: ReadonlyArray<{ status: string }>): string | null {
  if (rows.length === 0) return null;
  const n = (s: string) => rows.filter((r) => r.status === s).length;
  return `${n("draft")} draft · ${n("shared")} shared · ${n("completed")} completed`;
}
