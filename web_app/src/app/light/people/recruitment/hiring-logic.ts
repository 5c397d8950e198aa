// Hiring: stages, sources and their words, the role cards' lines, the CV rule,
// the add-candidate body, pipeline moves and the note split.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { collator } from "@ui/shared/intl-format";
import { rows } from "@web/lib/page-kit/answer";
import { plural } from "@web/lib/page-kit/count-text";

export const HIRING_PATH = "/hr/hiring";
export const CANDIDATES_PATH = "/hr/hiring/candidates";

export const STAGES = ["applied", "screening", "interview", "offer", "hired", "rejected"] as const;
export type Stage = (typeof STAGES)[number];
export const PIPELINE: readonly Stage[] = ["applied", "screening", "interview", "offer", "hired"];
export const STAGE_WORDS: Record<Stage, string> = { applied: "Applied", screening: "Shortlisted", interview: "Interview", offer: "Offer", hired: "Hired", rejected: "Not this time" };
export const stageWord = (s: string) => STAGE_WORDS[s as Stage] ?? s;

export const SOURCE_WORDS: Record<string, string> = {
  careers: "Careers page", walk_in: "Walk-in", referral: "Referral", whatsapp: "WhatsApp", online: "Online", agency: "Agency", facebook: "Facebook", linkedin: "LinkedIn", job_board: "Job board",
};
export const sourceWord = (s: string) => SOURCE_WORDS[s] ?? s;
// The sources a person added by hand can come from: all but the careers page, walk-ins first.
export const ADD_SOURCES = Object.keys(SOURCE_WORDS).filter((s) => s !== "careers");

export const ROLE_STATUS_WORDS: Record<string, string> = { draft: "Draft", open: "Open", on_hold: "On hold", filled: "Filled", closed: "Closed" };
export const EMPLOYMENT_WORDS: Record<string, string> = { full_time: "Full time", part_time: "Part time", contract: "Contract", casual: "Casual", internship: "Internship" };

export const H = {
  title: "Hiring",
  emptyHeading: "Roles, candidates and offers.",
  newRole: "New role",
  newRoleHref: "/light/people/recruitment/roles/new",
  addCandidate: "Add candidate",
  loadWhat: "hiring",
  loading: "Loading…",
  tabs: ["Roles", "Candidates", "Talent pool", "Messages", "Insights"] as const,
  poolIntro: "Strong people you could not hire this time. Search them first when a new role opens.",
  noOpenRoles: "No open roles",
  noOpenRolesText: "Write the job ad once — Wendari can draft it — and share its link everywhere.",
  openRole: "Open a role",
  stageHint: "Applied → shortlisted → interview → offer → hired",
  open: "Open",
  copyLink: "Copy link",
  whatsapp: "WhatsApp",
  nobodyInPool: "Nobody in the talent pool yet. Keep strong candidates here for the next role.",
  nobodyMatches: "Nobody matches.",
  careersTitle: "Your careers page",
  live: "Live",
  careersOn: "Every open role you put on it, with an apply form. Copy the link or share it anywhere.",
  careersOff: "A page of your open roles where people apply with their CV — switch it on to get links you can share.",
  switchOn: "Switch it on",
  takeDown: "Take the page down",
  careersFailed: "That did not save.",
  careersMore: "QR code, poster & settings",
  close: "Close",
  intro: "A line about working with you",
  save: "Save",
  message: "Message",
  notThisTime: "Not this time",
} as const;
export type HiringTab = (typeof H.tabs)[number];
export const tabOfQuery = (v: string | null): HiringTab => {
  const k = (v ?? "").toLowerCase();
  if (k === "messages") return "Messages";
  if (k === "insights") return "Insights";
  return k === "candidates" ? "Candidates" : k === "pool" || k === "talent pool" || k === "talent_pool" ? "Talent pool" : "Roles";
};


export interface RoleCard {
  id: string;
  title: string;
  status: string;
  location: string | null;
  employment_type: string;
  openings_count: number;
  stage_counts: Partial<Record<Stage, number>>;
  applicants: number;
  new_applicants: number;
  views: number;
  days_open: number;
  currency: string;
  salary_min_minor: number | null;
  salary_max_minor: number | null;
  is_public: boolean;
  url: string | null;
  careers_enabled: boolean;
}

export interface HiringOverview {
  roles: RoleCard[];
  past_roles: RoleCard[];
  candidate_count: number;
  pool_count: number;
  careers: { enabled: boolean; intro: string | null; auto_ack: boolean };
  options: { people: Array<{ id: string; name: string }> };
}

const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);

export function readOverview(answer: unknown): HiringOverview {
  const a = (answer ?? {}) as Record<string, unknown>;
  const careers = (a.careers ?? {}) as Partial<HiringOverview["careers"]>;
  const options = (a.options ?? {}) as { people?: unknown };
  return {
    roles: rows(arr<RoleCard>(a.roles)),
    past_roles: rows(arr<RoleCard>(a.past_roles)),
    candidate_count: typeof a.candidate_count === "number" ? a.candidate_count : 0,
    pool_count: typeof a.pool_count === "number" ? a.pool_count : 0,
    careers: { enabled: careers.enabled === true, intro: careers.intro ?? null, auto_ack: careers.auto_ack === true },
    options: { people: arr(options.people) },
  };
}

export function headingText(o: HiringOverview): string {
  const open = o.roles.filter((r) => r.status === "open").length;
  if (open + o.candidate_count + o.pool_count === 0) return H.emptyHeading;
  return `${plural(open, "open role")} · ${plural(o.candidate_count, "candidate")} · ${o.pool_count} in the talent pool`;
}

export const poolTabLabel = (n: number) => `Talent pool (${n})`;
export const pastRolesLabel = (n: number, shown: boolean) => (shown ? `Hide filled and closed roles (${n})` : `Show filled and closed roles (${n})`);

// "Kireka · Full time · 2 places"
export const roleFacts = (r: RoleCard) =>
  [r.location, EMPLOYMENT_WORDS[r.employment_type] ?? r.employment_type, r.openings_count > 1 ? `${r.openings_count} places` : null].filter(Boolean).join(" · ");

export function roleOpenLine(r: RoleCard): string {
  const pay = r.salary_min_minor !== null || r.salary_max_minor !== null
    ? ` · ${r.salary_min_minor !== null ? formatMoneyMinor(r.salary_min_minor, r.currency) : ""}–${r.salary_max_minor !== null ? formatMoneyMinor(r.salary_max_minor, r.currency) : ""}`
    : "";
  return `Open ${plural(r.days_open, "day")}${pay}${r.is_public ? "" : " · not on the careers page"}`;
}

export const sharesLink = (r: RoleCard) => r.is_public && r.careers_enabled && r.url !== null;
export const roleWhatsappText = (r: RoleCard) => `We are hiring: ${r.title}. Apply here: ${r.url ?? ""}`;
export const roleHref = (id: string) => `/light/people/recruitment/roles/${encodeURIComponent(id)}`;
export const candidateHref = (id: string) => `/light/people/recruitment/candidates/${encodeURIComponent(id)}`;

// ---- the CV ----------------------------------------------------------------------

export const CV_MAX_BYTES = 5_000_000;
export const CV_ACCEPT = ".pdf,.doc,.docx,.txt";
export const CV_TOO_BIG = "That file is larger than 5 MB";
export const CV_UNREADABLE = "That file could not be read";

// A chosen file is refused above 5,000,000 bytes.
export const cvSizeError = (bytes: number): string | null => (bytes > CV_MAX_BYTES ? CV_TOO_BIG : null);

// ---- adding a candidate -------------------------------------------------------------

export const ADD = {
  title: "Add a candidate",
  intro: "A walk-in, a referral, a CV sent on WhatsApp. Attach the CV and Wendari can read it.",
  name: "Name",
  phone: "Phone",
  email: "Email",
  role: "For the role",
  noRole: "No role yet",
  source: "Came from",
  referredBy: "Referred by",
  chooseWho: "Choose who",
  wants: (code: string) => `Wants (${code}, optional)`,
  cv: "CV (PDF or Word)",
  note: "Note",
  save: "Add them",
  failed: "That did not save.",
} as const;

export interface AddForm {
  fullName: string;
  phone: string;
  email: string;
  roleId: string;
  source: string;
  referredBy: string;
  // the typed pay already read to minor units, or null when empty
  payMinor: number | null;
  note: string;
  cv: { name: string; data_url: string } | null;
}

export const nameLongEnough = (name: string) => Array.from(name.trim()).length >= 2;

export function addCandidateBody(f: AddForm) {
  const orNull = (t: string) => (t.trim() === "" ? null : t.trim());
  return {
    full_name: f.fullName.trim(),
    phone: f.phone.trim(),
    email: orNull(f.email),
    job_opening_id: f.roleId || null,
    source: f.source,
    referred_by_employee_id: f.source === "referral" ? f.referredBy || null : null,
    expected_pay_minor: f.payMinor,
    note: orNull(f.note),
    cv: f.cv,
  };
}

// ---- the pipeline ---------------------------------------------------------------------

export const hiredHint = (name: string) => `Hire ${name} from their page — an offer they sign, or Hire, puts them on the payroll.`;
export const movedText = (name: string, stage: string) => `${name}: ${stageWord(stage)}.`;
export const MOVE_FAILED = "That did not move.";

// What a move of a candidate asks for: nothing, the reject dialog, the hire hint, or a move.
export type MovePlan = { kind: "none" } | { kind: "reject" } | { kind: "hint"; text: string } | { kind: "move"; body: { stage: Stage } };

export function planMove(current: string, target: Stage, name: string): MovePlan {
  if (current === target) return { kind: "none" };
  if (target === "rejected") return { kind: "reject" };
  if (target === "hired") return { kind: "hint", text: hiredHint(name) };
  return { kind: "move", body: { stage: target } };
}

// ---- notes ------------------------------------------------------------------------------

export const NOTE_TITLE_MAX = 160;

export function noteBody(text: string): { event_type: "note"; title: string; detail: string | null } | null {
  const t = text.trim();
  if (Array.from(t).length < 2) return null;
  const chars = Array.from(t);
  return { event_type: "note", title: chars.slice(0, NOTE_TITLE_MAX).join(""), detail: chars.length > NOTE_TITLE_MAX ? t : null };
}

// ---- the candidates table ------------------------------------------------------------------

export interface CandidateRow {
  id: string;
  full_name: string;
  phone: string | null;
  email: string | null;
  knockout: string[];
  other_applications: number;
  tags: string[];
  role_title: string | null;
  stage: string;
  score: number | null;
  has_cv: boolean;
  rating: number | null;
  source: string;
  applied_at: string;
}

export interface TableFilters {
  q: string;
  roleId: string;
  stage: string;
  source: string;
  tag: string;
  pool: boolean;
}

export const TABLE = {
  search: "Search name, phone, email, notes",
  everyRole: "Every role",
  everyStage: "Every stage",
  everySource: "Every source",
  anyTag: "Any tag",
  sorts: ["Newest first", "Best CV match", "Most stars", "Name"] as const,
  columns: ["Name", "Role", "Stage", "CV match", "Stars", "Source", "Applied"] as const,
  chooseAll: "Choose all",
  notRead: "not read",
  noCv: "no CV",
  moveTo: "Move to…",
  keepInPool: "Keep in pool",
  outOfPool: "Out of pool",
  tag: "tag",
  tagButton: "Tag",
  clear: "Clear",
  failed: "That did not work.",
} as const;
export type SortKey = (typeof TABLE.sorts)[number];

export function candidatesPath(f: TableFilters): string {
  const q = new URLSearchParams();
  if (f.q.trim()) q.set("q", f.q.trim());
  if (f.roleId) q.set("role_id", f.roleId);
  if (f.stage) q.set("stage", f.stage);
  if (f.source) q.set("source", f.source);
  if (f.tag) q.set("tag", f.tag);
  if (f.pool) q.set("pool", "true");
  const text = q.toString();
  return text ? `${CANDIDATES_PATH}?${text}` : CANDIDATES_PATH;
}

// The server's order for "Newest first"; the others sort here.
export function sortCandidates(rows: readonly CandidateRow[], sort: SortKey): CandidateRow[] {
  const out = [...rows];
  if (sort === "Best CV match") out.sort((a, b) => (b.score ?? -1) - (a.score ?? -1));
  if (sort === "Most stars") out.sort((a, b) => (b.rating ?? 0) - (a.rating ?? 0));
  if (sort === "Name") out.sort((a, b) => collator(undefined, { sensitivity: "base" }).compare(a.full_name, b.full_name));
  return out;
}

export const contactLine = (c: CandidateRow) => [c.phone, c.email].filter(Boolean).join(" · ");
export const knockoutText = (n: number) => `⚑ ${n} ${n === 1 ? "answer" : "answers"} to check`;
export const otherRolesText = (n: number) => `· also applied for ${n} other ${n === 1 ? "role" : "roles"}`;
export const cvMatchText = (c: CandidateRow) => (c.score !== null ? String(c.score) : c.has_cv ? TABLE.notRead : TABLE.noCv);
export const chosenText = (n: number) => `${n} chosen`;

// The bulk answer as the table reports it.
export interface BulkAnswer {
  done: number;
  failed: Array<{ id: string; reason: string }>;
}

export function bulkReport(what: string, a: BulkAnswer): string {
  const not = a.failed.length > 0 ? `, ${a.failed.length} not (${a.failed[0]!.reason})` : "";
  return `${what} — ${a.done} done${not}.`;
}

export const bulkWhat = {
  move: (stage: string) => `Moved to ${stageWord(stage)}`,
  pool: (inPool: boolean) => (inPool ? "Kept in the talent pool" : "Taken out of the pool"),
  tag: (tag: string) => `Tagged “${tag}”`,
};

export const starsLabel = (n: number) => `${n} of 5 stars`;
