// The Job & pay tab: a dated change built from what was filled, the words of
// its answer and back pay, the history's lines, and how they are paid.
import { amountInputText, formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import { readMoney } from "@web/lib/page-kit/money";
import type { BackPay, ChangeValue, PayGrade } from "@web/lib/page-kit/employee-file-types";

export const changesPath = (employeePath: string) => `${employeePath}/changes`;
export const JOB_INTRO = "A promotion, transfer or pay change is kept FROM its date. Today or earlier, it applies now; a later date waits for its day — payroll uses whatever is in force.";
export const CONFIRMATION_NOTE = "Confirms them in post: probation ends on this date.";
export const REASON_PLACEHOLDER = "Annual review, covering the new branch…";
export const NOTHING_CHANGES = "Say what changes — a new title, role, department, manager, branch or pay.";
export const NO_CHANGES = "No changes yet. Every promotion, transfer and pay change from now on is kept here.";
export const CANCEL_FAILED = "That did not cancel.";
export const BACK_PAY_ADDED = "It is on their next pay run.";
export const NO_CHANGE = "No change";
export const CHANGES_WHAT = "their job changes";

export interface ChangeForm {
  type: string;
  from: string;
  title: string;
  pay: string;
  roleId: string;
  departmentId: string;
  managerId: string;
  branchId: string;
  reason: string;
}

export const startingChange = (today: string, types: ReadonlyArray<{ value: string }>): ChangeForm => ({
  type: types.some((t) => t.value === "promotion") ? "promotion" : (types[0]?.value ?? "promotion"),
  from: today,
  title: "",
  pay: "",
  roleId: "",
  departmentId: "",
  managerId: "",
  branchId: "",
  reason: "",
});

// A typed pay that does not read as an amount holds the change back.
export const payUnreadable = (f: ChangeForm, currency: string) => f.type !== "confirmation" && f.pay.trim() !== "" && !readMoney(f.pay, currency).valid;

// Only what was filled; a confirmation confirms and carries nothing else.
export function changedValues(f: ChangeForm, currency: string): Record<string, string | number> {
  if (f.type === "confirmation") return { confirmation_status: "confirmed" };
  const out: Record<string, string | number> = {};
  if (f.title.trim()) out.role_title = f.title.trim();
  if (f.roleId) out.job_role_id = f.roleId;
  if (f.departmentId) out.department_id = f.departmentId;
  if (f.managerId) out.manager_employee_id = f.managerId;
  if (f.branchId) out.branch_id = f.branchId;
  const pay = readMoney(f.pay, currency);
  if (pay.valid && pay.minor !== null) out.default_amount_minor = pay.minor;
  return out;
}

export type ChangeBody = { change_type: string; effective_on: string; changes: Record<string, string | number>; reason: string | null };

export function changeBody(f: ChangeForm, currency: string): { body: ChangeBody } | { error: string } {
  const changes = changedValues(f, currency);
  if (Object.keys(changes).length === 0) return { error: NOTHING_CHANGES };
  return { body: { change_type: f.type, effective_on: `${f.from}T00:00:00Z`, changes, reason: f.reason.trim() || null } };
}

export const recordLabel = (from: string, today: string) => (from > today ? "Schedule the change" : "Record the change");
export const recordedText = (status: string) => (status === "scheduled" ? "Scheduled — it takes effect on its date." : "Recorded and in force.");

export function backPayText(b: BackPay | null | undefined): string | null {
  if (!b || !(b.amount_minor > 0)) return null;
  const runs = b.runs === 1 ? "1 pay run was" : `${b.runs} pay runs were`;
  return `Back pay: ${runs} at the old rate — about ${formatMoneyMinor(Math.abs(b.amount_minor), b.currency)} is owed.`;
}

// The letter that goes with a kind of change.
const LETTERS: Record<string, string> = {
  promotion: "builtin:promotion",
  pay_change: "builtin:pay_change",
  transfer: "builtin:transfer",
  confirmation: "builtin:confirmation",
};
export const letterFor = (type: string) => LETTERS[type] ?? null;

export const changeBadge = (status: string) => (status === "applied" ? "In force" : wordsForCode(status));

function valueText(field: string, v: ChangeValue, currency: string): string {
  if (v === null || v === "") return "—";
  if (typeof v === "object") return v.name;
  if (field === "default_amount_minor" && typeof v === "number") return formatMoneyMinor(v, currency);
  if (field === "confirmation_status" && typeof v === "string") return wordsForCode(v);
  return String(v);
}
export const fieldLine = (f: { field: string; label: string; before: ChangeValue; after: ChangeValue }, currency: string) =>
  `${f.label}: ${valueText(f.field, f.before, currency)} → ${valueText(f.field, f.after, currency)}`;

export const currentPayText = (minor: number | null | undefined, currency: string) => (minor ? amountInputText(minor, currency) : "");

// How they are paid.
export const PAY_BASES = [
  { value: "salary", label: "Salary", per: null },
  { value: "daily", label: "By the day", per: "a day" },
  { value: "hourly", label: "By the hour", per: "an hour" },
  { value: "piece", label: "By the piece", per: "a piece" },
] as const;
export const NO_GRADE = "No grade";

// The grades as the payroll answers them: a list, or { grades }.
export function gradesOf(answer: unknown): PayGrade[] {
  if (Array.isArray(answer)) return answer as PayGrade[];
  const g = (answer as { grades?: unknown } | null)?.grades;
  return Array.isArray(g) ? (g as PayGrade[]) : [];
}
export const gradeOption = (g: PayGrade) => `${g.name} · ${formatMoneyMinor(g.min_minor, g.currency)}–${formatMoneyMinor(g.max_minor, g.currency)}`;

export function payBasisLine(basis: string, minor: number | null | undefined, currency: string): string {
  const b = PAY_BASES.find((p) => p.value === basis) ?? PAY_BASES[0];
  const amount = formatMoneyMinor(minor ?? 0, currency);
  return `${b.per ? "Rate" : "Pay"}: ${amount}${b.per ? ` ${b.per}` : ""} — change it with a dated change above.`;
}

// A salary outside the chosen grade's band is shown, never stopped.
export function outsideBand(basis: string, minor: number | null | undefined, grade: PayGrade | null | undefined): string | null {
  if (basis !== "salary" || !grade || minor === null || minor === undefined) return null;
  return minor < grade.min_minor || minor > grade.max_minor ? `Outside the ${grade.name} band.` : null;
}

export const payBasisBody = (basis: string, gradeId: string) => ({ pay_basis: basis, pay_grade_id: gradeId });
