// The candidate's hiring panel: the answer as the panel reads it, the texts,
// the dates (in UTC), the scorecard words and the offer's body.
import { dateFormat } from "@ui/shared/intl-format";
import { localDateTimeWithOffset } from "@web/lib/page-kit/days";
import { readTime } from "@web/lib/page-helpers";
export interface Screen {
  score: number;
  method: string;
  summary: string;
  strengths: string[];
  gaps: string[];
  questions: string[];
}
export interface Interview {
  id: string;
  scheduled_at: string;
  mode: string;
  location: string | null;
  status: string;
}
export interface Offer {
  id: string;
  title: string;
  currency: string;
  pay_minor: number;
  start_on: string;
  status: string;
  signature_name: string | null;
  responded_at: string | null;
  decline_reason: string | null;
  body: string;
  url: string | null;
}
export interface HiringPanelAnswer {
  candidate: { opening_title: string | null; currency: string; employee_id: string | null; has_cv: boolean };
  screen: Screen | null;
  interviews: Interview[];
  decision: { cards: number; lean: string | null; averages: Record<string, number> };
  scorecards: Array<{ id: string; author_name: string; recommendation: string; notes: string | null }>;
  checks: Array<{ key: string; label: string; status: string }>;
  offers: Offer[];
}

export const panelPath = (id: string) => `/hr/candidates/${encodeURIComponent(id)}/hiring`;

export function readPanel(answer: unknown): HiringPanelAnswer | null {
  const a = answer as Partial<HiringPanelAnswer> | null;
  if (!a || typeof a !== "object" || !a.candidate) return null;
  const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
  return {
    candidate: a.candidate,
    screen: a.screen ?? null,
    interviews: arr(a.interviews),
    decision: a.decision ?? { cards: 0, lean: null, averages: {} },
    scorecards: arr(a.scorecards),
    checks: arr(a.checks),
    offers: arr(a.offers),
  };
}

export const P = {
  title: "Hiring",
  failed: "That did not work.",
  reading: "Wendari's reading",
  read: "Read the CV",
  readAgain: "Read again",
  readingNow: "Reading…",
  readIntro: "Reads the CV and answers against what the role needs, and suggests questions to ask.",
  readNote: "A reading to help you, never a decision — nobody is turned away by it.",
  interviews: "Interviews",
  bookOne: "Book one",
  when: "When",
  how: "How",
  link: "Meeting link",
  where: "Where",
  bookIt: "Book it",
  tell: "Tell them on WhatsApp",
  calendar: "Add to calendar",
  done: "Done",
  scoreThem: "Score them",
  stoodOut: "What stood out",
  saveCard: "Save my scorecard",
  checks: "Checks",
  offer: "Offer",
  makeOffer: "Make an offer",
  jobTitle: "Job title",
  starts: "Starts",
  contract: "Contract",
  ends: "Ends",
  probation: "Probation (months)",
  notice: "Notice (days)",
  openUntil: "Offer open until",
  extra: "Anything else in the letter (optional)",
  write: "Write the offer",
  letter: "The letter",
  send: "Send on WhatsApp",
  sendAgain: "Send again on WhatsApp",
  copyLink: "Copy link",
  withdraw: "Withdraw",
  noOffers: "They read and sign it on their phone; signing puts them on your staff with their contract — nothing typed twice.",
} as const;

export const MODES = [
  ["in_person", "In person"],
  ["phone", "By phone"],
  ["video", "By video"],
] as const;
export const CRITERIA = [
  ["skills", "Skills for the job"],
  ["experience", "Experience"],
  ["communication", "Communication"],
  ["attitude", "Attitude"],
] as const;
export const RECOMMENDATIONS = [
  ["strong_yes", "Strong yes"],
  ["yes", "Yes"],
  ["no", "No"],
  ["strong_no", "Strong no"],
] as const;
export const CHECK_STATUSES = [
  ["to_do", "To do"],
  ["passed", "Passed"],
  ["concern", "Concern"],
  ["not_needed", "Not needed"],
] as const;
export const CONTRACTS = [
  ["permanent", "Permanent"],
  ["fixed_term", "Fixed term"],
  ["casual", "Casual"],
] as const;

const word = (list: ReadonlyArray<readonly [string, string]>, key: string) => list.find(([k]) => k === key)?.[1] ?? key;

export const readingLine = (s: Screen) => `${s.score}/100 against what the job needs${s.method === "words" ? " · word match (no AI)" : ""}`;
export const scorecardsTitle = (lean: string | null) => `Scorecards · ${lean ? `leaning ${lean}` : "none yet"}`;
export const averagesLine = (a: Record<string, number>) =>
  CRITERIA.filter(([k]) => k in a)
    .map(([k, label]) => `${label} ${a[k]}`)
    .join(" · ");
export const cardLine = (c: { author_name: string; recommendation: string }) => `${c.author_name}: ${word(RECOMMENDATIONS, c.recommendation)}`;

// "Thu 12 Mar, 10:00 · In person · The shop", in the local time it was booked in.
export function interviewLine(i: Interview): string {
  const d = readTime(i.scheduled_at);
  const when = !d
    ? i.scheduled_at
    : dateFormat("en-GB", { weekday: "short", day: "numeric", month: "short", hour: "2-digit", minute: "2-digit", hour12: false }).format(d);
  return [when, word(MODES, i.mode), i.location].filter(Boolean).join(" · ");
}

// A datetime-local value: the local time typed, sent with its offset.
export const whenToIso = (local: string) => localDateTimeWithOffset(local);

export interface OfferForm {
  title: string;
  payMinor: number | null;
  start: string;
  contract: string;
  end: string;
  probation: string;
  notice: string;
  expires: string;
  extra: string;
}

export const offerStart = (title: string, payMinor: number | null, today: string): OfferForm => ({ title, payMinor, start: today, contract: "permanent", end: "", probation: "3", notice: "30", expires: "", extra: "" });

export const offerReady = (f: OfferForm) => f.title.trim().length > 0 && f.payMinor !== null && f.payMinor > 0 && /^\d{4}-\d{2}-\d{2}$/.test(f.start);

export function offerBody(f: OfferForm, currency: string) {
  const digits = (t: string) => (/^\d+$/.test(t.trim()) ? Number(t.trim()) : null);
  const fixed = f.contract === "fixed_term";
  return {
    title: f.title.trim(),
    pay_minor: f.payMinor,
    currency,
    start_on: f.start,
    contract_type: f.contract,
    end_on: fixed && f.end ? f.end : null,
    probation_months: fixed ? 0 : (digits(f.probation) ?? 0),
    notice_days: digits(f.notice),
    expires_on: f.expires || null,
    extra: f.extra.trim() || null,
  };
}

export const openOffer = (offers: readonly Offer[]) => offers.some((o) => o.status === "draft" || o.status === "sent");
export const offerLine = (o: Offer, pay: string, date: string) => `${o.title} · ${pay} · from ${date} · ${o.status}`;
export const acceptedLine = (name: string, when: string) => `Signed by ${name} ${when}. They are on your staff.`;
export const declinedLine = (reason: string | null) => (reason ? `Declined: ${reason}` : "Declined.");
