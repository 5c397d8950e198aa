// One role: its heading, the board's columns and cards, the reject reasons,
// and the job ad's form, questions and body.
import { readMoney } from "@web/lib/page-kit/money";
import { PIPELINE, type CandidateRow, type Stage } from "../../hiring-logic";
import { plural } from "@web/lib/page-kit/count-text";

export const ROLE = {
  back: "← Hiring",
  backHref: "/light/people/recruitment",
  newHeading: "A new role",
  loading: "…",
  status: "Status",
  statusSaved: "Status saved.",
  onCareers: "On the careers page",
  putOn: "On the careers page.",
  takenOff: "Taken off the careers page.",
  saveFailed: "That did not save.",
  tickHint: "Tick “On the careers page” to get its link.",
  tickHintAbove: "Tick “On the careers page” above first.",
  copyLink: "Copy the link",
  seeIt: "See it as applicants do",
  board: "Board",
  list: "List (filters, bulk)",
  dropHere: "Drop here",
  check: "⚑ check",
  moveLabel: "Move",
  loadWhat: "this role",
} as const;


export function roleLine(r: { applicants: number; views: number; days_open: number | null; status: string }): string {
  const open = r.status === "open" && r.days_open !== null ? ` · open ${plural(r.days_open, "day")}` : "";
  return `${r.applicants} applied · ${r.views} page views${open}`;
}

export const pipelineTab = (n: number) => `Pipeline (${n})`;
export const rejectedToggle = (n: number, shown: boolean) => (shown ? `Hide not this time (${n})` : `Show not this time (${n})`);

// The stages a card's menu offers: all but hired, and "Not this time".
export const MENU_STAGES: readonly Stage[] = ["applied", "screening", "interview", "offer", "rejected"];

export function columnsOf(rows: readonly CandidateRow[]): Array<{ stage: Stage; rows: CandidateRow[] }> {
  return PIPELINE.map((stage) => ({ stage, rows: rows.filter((r) => r.stage === stage) }));
}

export const cardLine = (when: string, score: number | null) => `${when}${score !== null ? ` · CV ${score}` : ""}`;

// ---- not this time -------------------------------------------------------------------

export const REJECT = {
  title: (names: string) => `Not this time — ${names}`,
  intro: "The reason stays on the record; they keep their place in your talent pool if you add them.",
  why: "Why",
  reasons: ["Not enough experience", "Missing a requirement", "Pay expectations", "Did not attend interview", "Role filled", "Better candidates"],
  own: "Or write the reason",
  confirm: "Confirm",
  done: (names: string) => `${names}: not this time.`,
  failed: "That did not save.",
} as const;

export const reasonOk = (reason: string) => Array.from(reason.trim()).length >= 3;

// Several at once: the server moves whom it can and names the others with a reason.
export function bulkRejectText(people: ReadonlyArray<{ id: string; full_name: string }>, answer: unknown): { text: string; allFailed: boolean } {
  const a = (answer ?? {}) as { failed?: unknown };
  const failed = Array.isArray(a.failed) ? (a.failed as Array<{ id?: unknown; reason?: unknown }>) : [];
  const refused = new Set(failed.map((f) => f.id));
  const done = people.filter((p) => !refused.has(p.id));
  const parts: string[] = [];
  if (done.length > 0) parts.push(REJECT.done(done.map((p) => p.full_name).join(", ")));
  if (failed.length > 0) {
    const reason = typeof failed[0]!.reason === "string" && failed[0]!.reason ? failed[0]!.reason : REJECT.failed;
    parts.push(`${failed.length} not (${reason})`);
  }
  return { text: parts.join(" "), allFailed: done.length === 0 };
}

// ---- the job ad ---------------------------------------------------------------------------

export const MAX_QUESTIONS = 10;

export interface Question {
  text: string;
  kind: "text" | "yes_no" | "choice";
  options: string[];
  knockout: string | null;
  required: boolean;
}

export const newQuestion = (): Question => ({ text: "", kind: "yes_no", options: [], knockout: null, required: true });
export const canAddQuestion = (qs: readonly Question[]) => qs.length < MAX_QUESTIONS;
export function addQuestion(qs: readonly Question[]): Question[] {
  return canAddQuestion(qs) ? [...qs, newQuestion()] : [...qs];
}
// A change of kind clears the knockout.
export const withKind = (q: Question, kind: Question["kind"]): Question => ({ ...q, kind, knockout: null, options: kind === "choice" ? q.options : [] });
export const optionsFromText = (text: string) => text.split(",").map((o) => o.trim()).filter(Boolean);

export const AD = {
  title: "Job title",
  titlePlaceholder: "Marketing agent",
  where: "Where",
  type: "Type",
  about: "About the role",
  aboutHint: "Two or three sentences a person reads first.",
  doLines: "What they will do (one a line)",
  needLines: "What they need (one a line) — CVs are read against this",
  offerLines: "What you offer (one a line)",
  peopleNeeded: "People needed",
  payFrom: (code: string) => `Pay from (${code})`,
  payTo: "to",
  showPay: "Show the pay on the ad",
  department: "Department",
  branch: "Branch",
  manager: "Hiring manager",
  closes: "Applications close",
  writeHeading: "Let Wendari write the ad",
  notesPlaceholder: "A few notes: what they will do, where, who they serve…",
  write: "Write it for me",
  writing: "Writing…",
  drafted: "A first draft — read it and change anything before you publish.",
  draftFailed: "Wendari could not write it.",
  questions: "Questions applicants answer",
  questionPlaceholder: "Do you have a riding permit?",
  written: "Written answer",
  yesNo: "Yes / no",
  pick: "Pick one",
  noKnockout: "No knockout",
  options: "Options, separated by commas",
  mustAnswer: "Must answer",
  remove: "Remove",
  addQuestion: "Add a question",
  openRole: "Open the role",
  save: "Save the job ad",
  saved: "Job ad saved.",
} as const;

export const flagIf = (answer: string) => `Flag if “${answer}”`;

export interface AdForm {
  title: string;
  location: string;
  employmentType: string;
  description: string;
  responsibilities: string;
  requirements: string;
  benefits: string;
  openings: string;
  payFrom: string;
  payTo: string;
  showSalary: boolean;
  departmentId: string;
  branchId: string;
  hiringManagerId: string;
  closesOn: string;
  isPublic: boolean;
  questions: Question[];
}

export const titleOk = (t: string) => Array.from(t.trim()).length >= 2;

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());
const payOrNull = (t: string, currency: string) => (t.trim() === "" ? null : readMoney(t, currency).minor);

// Each pay field is empty or an amount the money reader takes (no grouping commas).
export const adPayReadable = (f: Pick<AdForm, "payFrom" | "payTo">, currency: string) =>
  [f.payFrom, f.payTo].every((t) => t.trim() === "" || readMoney(t, currency).valid);

export function adBody(f: AdForm, currency: string, isNew: boolean) {
  const openings = /^\d+$/.test(f.openings.trim()) ? Number(f.openings.trim()) : 1;
  return {
    title: f.title.trim(),
    location: orNull(f.location),
    employment_type: f.employmentType,
    description: orNull(f.description),
    responsibilities: orNull(f.responsibilities),
    requirements: orNull(f.requirements),
    benefits: orNull(f.benefits),
    openings_count: openings > 0 ? openings : 1,
    salary_min_minor: payOrNull(f.payFrom, currency),
    salary_max_minor: payOrNull(f.payTo, currency),
    show_salary: f.showSalary,
    department_id: f.departmentId || null,
    branch_id: f.branchId || null,
    hiring_manager_employee_id: f.hiringManagerId || null,
    closes_on: f.closesOn || null,
    is_public: f.isPublic,
    questions: f.questions.filter((q) => q.text.trim() !== "").map((q) => ({ ...q, text: q.text.trim() })),
    ...(isNew ? { status: "open" } : {}),
  };
}

// ---- the first draft ------------------------------------------------------------------

export const DRAFT_PATH = "/hr/roles/draft";
export const draftBody = (f: Pick<AdForm, "title">, notes: string) => ({ title: f.title.trim(), notes: notes.trim() });

const textOf = (v: unknown) => (typeof v === "string" ? v : "");

// The draft fills the four texts; its questions only when the ad has none yet.
export function withDraft(f: AdForm, answer: unknown): AdForm {
  const a = (answer ?? {}) as Record<string, unknown>;
  const questions = Array.isArray(a.questions) ? (a.questions as Question[]).slice(0, MAX_QUESTIONS) : [];
  return {
    ...f,
    description: textOf(a.description),
    responsibilities: textOf(a.responsibilities),
    requirements: textOf(a.requirements),
    benefits: textOf(a.benefits),
    questions: f.questions.length === 0 ? questions : f.questions,
  };
}

// ---- the ad's choices -----------------------------------------------------------------

type Named = { id: string; name: string };
export interface DirectoryChoices {
  departments?: Array<{ id: string; name: string; is_active: boolean }>;
  branches?: Named[];
  employees?: Array<{ employee_id: string; employee_name: string; is_active?: boolean }>;
}

export const roleChoices = (o: { departments: Named[]; branches?: Named[]; people?: Named[] }) => ({ departments: o.departments, branches: o.branches ?? [], people: o.people ?? [] });

// A new role has no answer of its own yet: its choices come from the staff sheet.
export const newRoleChoices = (d: DirectoryChoices | null) => ({
  departments: (d?.departments ?? []).filter((x) => x.is_active),
  branches: d?.branches ?? [],
  people: (d?.employees ?? []).filter((e) => e.is_active !== false).map((e) => ({ id: e.employee_id, name: e.employee_name })),
});
