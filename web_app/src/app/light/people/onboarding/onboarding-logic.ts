// Joining and leaving: the heading, each person's progress and lines, the
// checklists' words, and the checklist form's steps and body.
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";
export const ONBOARDING_PATH = "/hr/onboarding";

export const J = {
  title: "Joining and leaving",
  quiet: "Getting somebody started, and getting them out properly.",
  newChecklist: "New checklist",
  hiring: "Hiring",
  hiringHref: "/light/people/recruitment",
  defaults: "Nobody has written a joining checklist, so new hires get the built-in one — contract, ID, how they are paid, showing them round.",
  writeOwn: "Write your own",
  settling: "Settling in",
  give: "Give somebody a checklist",
  nobodyJoining: "Nobody is joining",
  nobodyJoiningText: "Somebody hired through Hiring arrives here with their checklist already made.",
  leaving: "On the way out",
  noSteps: "No steps yet.",
  nobodyLeaving: "Nobody is leaving",
  nobodyLeavingText: "Start somebody's offboarding from their record, and the steps to close them out properly appear here.",
  tickFailed: "That did not save.",
  yours: "Your checklists",
  noneWritten: "None written. New hires get the built-in list until you write one.",
  edit: "Edit",
  noRole: "No role set",
  loadWhat: "joining and leaving",
  loading: "Loading…",
} as const;

export interface Step {
  id: string;
  title: string;
  status: string;
  due_at: string | null;
}

export interface Person {
  employee_id: string;
  employee_name: string;
  role_title: string | null;
  hire_date: string | null;
  confirmation_status: string | null;
  offboarding_started_at: string | null;
  done_count: number;
  total_count: number;
  steps: Step[];
}

export interface Template {
  id: string;
  name: string;
  applies_to: "onboarding" | "offboarding";
  job_role_id: string | null;
  items: Array<{ title: string; due_days_after_start: number | null }>;
}

export interface Onboarding {
  summary: { joining_count: number; leaving_count: number; using_defaults: boolean };
  joining: Person[];
  leaving: Person[];
  templates: Template[];
  job_roles: Array<{ id: string; title: string }>;
  employees: Array<{ id: string; name: string }>;
}

const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);

export function readOnboarding(answer: unknown): Onboarding {
  const a = (answer ?? {}) as Record<string, unknown>;
  const s = (a.summary ?? {}) as Partial<Onboarding["summary"]>;
  return {
    summary: { joining_count: s.joining_count ?? 0, leaving_count: s.leaving_count ?? 0, using_defaults: s.using_defaults !== false },
    joining: arr(a.joining),
    leaving: arr(a.leaving),
    templates: arr(a.templates),
    job_roles: arr(a.job_roles),
    employees: arr(a.employees),
  };
}


// "Mar 12, 2026" (UTC)
export function dateText(iso: string | null | undefined): string {
  const d = calendarDay(iso);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(d)) return "";
  return dateFormat("en-US", { month: "short", day: "numeric", year: "numeric", timeZone: "UTC" }).format(new Date(`${d}T00:00:00Z`));
}

export function headingText(o: Onboarding): string {
  const { joining_count: j, leaving_count: l } = o.summary;
  return j + l === 0 ? J.quiet : `${j} settling in · ${l} on the way out`;
}

export function personLine(p: Person, leaving: boolean): string {
  const parts = [p.role_title || J.noRole];
  if (p.hire_date) parts.push(`started ${dateText(p.hire_date)}`);
  if (!leaving && p.confirmation_status === "probation") parts.push("on probation");
  if (leaving && p.offboarding_started_at) parts.push(`leaving since ${dateText(p.offboarding_started_at)}`);
  return parts.join(" · ");
}

export const progressPercent = (p: Pick<Person, "done_count" | "total_count">) => (p.total_count > 0 ? Math.round((p.done_count / p.total_count) * 100) : 0);
export const stepDue = (s: Step) => (s.status !== "completed" && s.due_at ? `by ${dateText(s.due_at)}` : null);

export function templateLine(t: Template, roles: ReadonlyArray<{ id: string; title: string }>): string {
  const kind = t.applies_to === "onboarding" ? "Onboarding" : "Offboarding";
  const who = t.job_role_id ? ` · only ${roles.find((r) => r.id === t.job_role_id)?.title ?? "one role"}` : " · everybody";
  return `${kind} · ${plural(t.items.length, "step")}${who}`;
}

// ---- the checklist form ----------------------------------------------------------

export const FORM = {
  newTitle: "New checklist",
  editTitle: "Edit the checklist",
  intro: "Written once. Everybody hired after this gets these steps, dated from the day they start.",
  callIt: "Call it",
  callItPlaceholder: "New shop assistant",
  for: "For",
  joining: "Somebody joining",
  leaving: "Somebody leaving",
  who: "Who gets it",
  everybody: "Everybody",
  only: (role: string) => `Only ${role}`,
  steps: "The steps, in order",
  stepPlaceholder: "Sign the contract",
  add: "Add another step",
  hint: "Drag a step, or use the arrows — which work on a phone. The number is days after they start.",
  save: "Save it",
  saved: "Checklist saved. Everybody hired from now on gets it.",
  failed: "That did not save.",
} as const;

export interface StepDraft {
  title: string;
  days: string;
}

export interface ChecklistForm {
  templateId: string | null;
  name: string;
  appliesTo: "onboarding" | "offboarding";
  jobRoleId: string;
  steps: StepDraft[];
}

export const emptyChecklist = (): ChecklistForm => ({ templateId: null, name: "", appliesTo: "onboarding", jobRoleId: "", steps: [{ title: "", days: "" }] });

export const formOfTemplate = (t: Template): ChecklistForm => ({
  templateId: t.id,
  name: t.name,
  appliesTo: t.applies_to,
  jobRoleId: t.job_role_id ?? "",
  steps: t.items.map((i) => ({ title: i.title, days: i.due_days_after_start === null ? "" : String(i.due_days_after_start) })),
});

// Days typed: digits only, at most three.
export const daysText = (typed: string) => typed.replace(/\D/g, "").slice(0, 3);

export function moveStep(steps: readonly StepDraft[], from: number, to: number): StepDraft[] {
  if (to < 0 || to >= steps.length || from === to) return [...steps];
  const out = [...steps];
  const [s] = out.splice(from, 1);
  out.splice(to, 0, s!);
  return out;
}

export const checklistReady = (f: ChecklistForm) => Array.from(f.name.trim()).length >= 2 && f.steps.some((s) => s.title.trim() !== "");

export const checklistBody = (f: ChecklistForm) => ({
  template_id: f.templateId,
  name: f.name.trim(),
  applies_to: f.appliesTo,
  job_role_id: f.jobRoleId || null,
  items: f.steps.filter((s) => s.title.trim() !== "").map((s) => ({ title: s.title.trim(), due_days_after_start: s.days === "" ? null : Number(s.days) })),
});

export const GIVE = {
  title: "Give somebody a checklist",
  intro: "For people already on the books — anybody hired before you wrote one.",
  who: "Who",
  which: "Which one",
  joining: "Joining",
  leaving: "Leaving",
  save: "Give it to them",
  done: "Checklist given.",
} as const;
