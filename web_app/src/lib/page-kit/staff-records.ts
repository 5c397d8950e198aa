import { nounFor } from "./count-text";
// Licences and conduct records kept about staff: their words, the expiry rule
// and the bodies their forms send. The people pages and each person's file
// share them.

export const LICENCE_TYPES: ReadonlyArray<readonly [string, string]> = [
  ["guard_licence", "Security guard licence"],
  ["firearm_licence", "Firearm licence"],
  ["first_aid", "First aid certificate"],
  ["fire_safety", "Fire safety certificate"],
  ["driving_permit", "Driving permit"],
  ["medical_fitness", "Medical fitness"],
  ["police_clearance", "Police clearance"],
  ["training_certificate", "Training certificate"],
  ["other", "Other"],
];

export const RECORD_KINDS: ReadonlyArray<readonly [string, string]> = [
  ["verbal_warning", "Verbal warning"],
  ["written_warning", "Written warning"],
  ["final_warning", "Final warning"],
  ["suspension", "Suspension"],
  ["dismissal", "Dismissal"],
  ["incident", "Incident"],
  ["complaint", "Complaint"],
  ["commendation", "Commendation"],
];

const wordOf = (list: ReadonlyArray<readonly [string, string]>, key: string) => list.find(([k]) => k === key)?.[1] ?? key;
export const licenceWord = (type: string) => wordOf(LICENCE_TYPES, type);
export const recordKindWord = (kind: string) => wordOf(RECORD_KINDS, kind);

export type Tone = "quiet" | "danger" | "warning" | "good";

export interface LicenceExpiry {
  state?: string | null;
  days_left?: number | null;
  expires_on?: string | null;
}


// What a licence's expiry reads and how loudly.
export function expiryText(l: LicenceExpiry, dateText: (iso: string | null | undefined) => string): { text: string; tone: Tone } {
  if (l.state === "no_expiry") return { text: "Does not expire", tone: "quiet" };
  const d = l.days_left;
  if (d === null || d === undefined) return { text: "—", tone: "quiet" };
  if (d < 0) return { text: `Expired ${-d} ${nounFor(-d, "day", "days")} ago`, tone: "danger" };
  if (d === 0) return { text: "Expires today", tone: "danger" };
  if (d <= 7) return { text: `Expires in ${d} ${nounFor(d, "day", "days")}`, tone: "danger" };
  if (d <= 60) return { text: `Expires in ${d} days`, tone: "warning" };
  return { text: `Valid to ${dateText(l.expires_on)}`, tone: "good" };
}

// Titles only these kinds ask for.
export const licenceNeedsTitle = (type: string) => type === "other" || type === "training_certificate";

export interface LicenceForm {
  employeeId: string;
  type: string;
  number: string;
  title: string;
  issuer: string;
  issuedOn: string;
  expiresOn: string;
}

export const emptyLicenceForm = (employeeId = ""): LicenceForm => ({ employeeId, type: "guard_licence", number: "", title: "", issuer: "", issuedOn: "", expiresOn: "" });

export function licenceBody(f: LicenceForm) {
  return {
    employee_id: f.employeeId,
    credential_type: f.type,
    number: f.number.trim(),
    issuer: f.issuer.trim(),
    title: licenceNeedsTitle(f.type) && f.title.trim() ? f.title.trim() : null,
    issued_on: f.issuedOn || null,
    expires_on: f.expiresOn ? `${f.expiresOn}T00:00:00Z` : null,
  };
}

export function renewBody(expiresOn: string, number: string, today: string) {
  return { expires_on: `${expiresOn}T00:00:00Z`, issued_on: `${today}T00:00:00Z`, number: number.trim() || null };
}

export interface RecordForm {
  kind: string;
  when: string;
  employeeId: string;
  siteId: string;
  title: string;
  details: string;
}

export const emptyRecordForm = (today: string, employeeId = ""): RecordForm => ({ kind: "verbal_warning", when: today, employeeId, siteId: "", title: "", details: "" });

// Why the record cannot go yet, or null.
export function recordProblem(f: RecordForm): string | null {
  if (f.title.trim().length < 2) return "Say briefly what happened.";
  if (f.kind !== "incident" && !f.employeeId) return "Say who it is about.";
  return null;
}

export function recordBody(f: RecordForm) {
  return {
    kind: f.kind,
    title: f.title.trim(),
    employee_id: f.employeeId || null,
    site_id: f.siteId || null,
    occurred_on: `${f.when}T12:00:00Z`,
    details: f.details.trim() || null,
  };
}

export const closeBody = (outcome: string) => ({ outcome: outcome.trim(), status: "closed" as const });
export const outcomeReady = (outcome: string) => outcome.trim().length >= 2;
