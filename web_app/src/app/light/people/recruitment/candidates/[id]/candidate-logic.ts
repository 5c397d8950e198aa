// One candidate: the header line, the steps, flagged answers, the details and
// hire bodies, and the CV's shown kind.
import { blobType, previewKind } from "@ui/printable/file-preview";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { sourceWord, stageWord, type Stage } from "../../hiring-logic";

export interface CandidateDetail {
  id: string;
  full_name: string;
  phone: string | null;
  email: string | null;
  knockout: string[];
  tags: string[];
  role_title: string | null;
  job_opening_id: string | null;
  opening_title: string | null;
  stage: string;
  score: number | null;
  has_cv: boolean;
  rating: number | null;
  source: string;
  referred_by: string | null;
  expected_pay_minor: number | null;
  currency: string;
  in_pool: boolean;
  rejected_reason: string | null;
  answers: Array<{ question: string; answer: string }>;
  cover_note: string | null;
  cv_file_name: string | null;
  whatsapp_url: string | null;
  employee_id: string | null;
  note: string | null;
  applied_at: string;
}

export interface CandidateAnswer {
  candidate: CandidateDetail;
  other_applications: Array<{ id: string; role_title: string | null; stage: string }>;
  roles: Array<{ id: string; title: string }>;
  activity: Array<{ id: string; title: string; detail: string | null; at: string }>;
}

export const C = {
  hiring: "Hiring",
  loadWhat: "this candidate",
  call: "Call",
  whatsapp: "WhatsApp",
  staffFile: "Their staff file",
  hireNow: "Hire now",
  notThisTime: "Not this time",
  pool: "Talent pool",
  inPool: "Kept in the talent pool.",
  outOfPool: "Out of the talent pool.",
  alsoApplied: "Also applied for:",
  anotherRole: "another role",
  cv: "CV",
  openFull: "Open full size",
  download: "Download",
  opening: "Opening…",
  cvFailed: "The CV could not be opened.",
  noCv: "No CV. Ask them to send one, or attach it when you add them.",
  answers: "Their answers",
  note: "Their note",
  details: "Their details",
  name: "Name",
  role: "Role",
  noRole: "No role",
  phone: "Phone",
  email: "Email",
  wants: (code: string) => `Wants (${code})`,
  privateNote: "Private note (only your team sees it)",
  saveDetails: "Save details",
  detailsSaved: "Details saved.",
  activity: "Activity, notes and messages",
  notePlaceholder: "Add a note — a call, what a referee said…",
  add: "Add",
  hireTitle: (name: string) => `Hire ${name} now`,
  hireIntro: "Puts them on your staff and payroll with the joining checklist. Prefer an offer they read and sign? Use Make an offer on the right.",
  payMonth: (code: string) => `Pay a month (${code})`,
  starts: "Starts",
  putOnStaff: "Put them on the staff",
  hiringNow: "Hiring…",
  failed: "That did not save.",
  tagPlaceholder: "+ tag",
} as const;

export const backText = (c: CandidateDetail) => `← ${c.opening_title ?? C.hiring}`;

export function headerLine(c: CandidateDetail, appliedWhen: string): string {
  const referred = c.referred_by ? ` (referred by ${c.referred_by})` : "";
  const wants = c.expected_pay_minor !== null ? ` · wants ${formatMoneyMinor(c.expected_pay_minor, c.currency)}` : "";
  return `${sourceWord(c.source)}${referred} · applied ${appliedWhen}${wants}`;
}

// A tel: link keeps the phone's digits and plus.
export const telLink = (phone: string) => `tel:${phone.replace(/[^\d+]/g, "")}`;

export const STEPS: readonly Stage[] = ["applied", "screening", "interview", "offer"];
export const stepLabel = (i: number) => `${i + 1}. ${stageWord(STEPS[i]!)}`;
export const stepReached = (current: string, step: Stage) => current !== "rejected" && STEPS.indexOf(step) <= Math.max(STEPS.indexOf(current as Stage), current === "hired" ? 3 : -1);

export function flaggedText(questions: readonly string[]): string | null {
  if (questions.length === 0) return null;
  return `⚑ Check ${questions.length === 1 ? "this answer" : "these answers"}: ${questions.join(" · ")}. Flagged for you to judge — not rejected.`;
}

export const otherApplicationText = (o: { role_title: string | null; stage: string }) => `${o.role_title ?? C.anotherRole} (${stageWord(o.stage)})`;
export const rejectedText = (reason: string | null) => `${stageWord("rejected")}${reason ? ` — ${reason}` : ""}`;

// The shown form of a CV by its file name: inline PDF or text, else a download.
export type CvKind = "pdf" | "text" | "image" | "other";

// Decided by the file's extension alone: a CV is an outsider's file, and its
// served type could make it open as a page of the app.
export function cvKind(name: string | null): CvKind {
  const kind = previewKind(name ?? "", null);
  return kind === "pdf" || kind === "text" || kind === "image" ? kind : "other";
}

export const cvBlobType = (kind: CvKind, name: string | null) => (kind === "other" ? "application/octet-stream" : blobType(kind, name ?? ""));
export const wordFileText = (name: string) => `${name} — a Word file; download it to read.`;

export interface DetailsForm {
  fullName: string;
  phone: string;
  email: string;
  note: string;
  roleId: string;
  payMinor: number | null;
}

export const detailsBody = (f: DetailsForm) => ({
  full_name: f.fullName.trim(),
  phone: f.phone.trim() || null,
  email: f.email.trim() || null,
  note: f.note.trim() || null,
  job_opening_id: f.roleId || null,
  expected_pay_minor: f.payMinor,
});

export const hireBody = (payMinor: number, currency: string, startDay: string) => ({
  default_amount_minor: payMinor,
  currency,
  hire_date: `${startDay}T08:00:00`,
  payment_cadence: "monthly",
  apply_template: true,
});

// A tag as the editor keeps it: trimmed and lower-cased, never twice.
export function addTag(tags: readonly string[], text: string): string[] {
  const t = text.trim().toLowerCase();
  return t === "" || tags.includes(t) ? [...tags] : [...tags, t];
}
