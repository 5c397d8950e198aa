// Hiring insights: the funnel with each stage's share of the one before, the
// sources, the days spent per stage and the last twelve weeks.
import { sourceWord, stageWord } from "./hiring-logic";

export interface InsightsAnswer {
  funnel: Array<{ stage: string; count: number }>;
  rejected: number;
  flagged: number;
  sources: Array<{ source: string; applied: number; interviewed: number; hired: number }>;
  stage_days: Array<{ stage: string; days: number }>;
  weeks: Array<{ week: string; count: number }>;
}

export const INSIGHTS = {
  funnel: "The funnel",
  sources: "Where good people come from",
  days: "Days spent in each stage",
  daysEmpty: "Shows once people have moved between stages.",
  weeks: "Applications, last 12 weeks",
  weeksEmpty: "No applications yet.",
  columns: ["Applied", "Interviewed", "Hired"] as const,
  loading: "Loading…",
} as const;

const arr = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

export function readInsights(answer: unknown): InsightsAnswer | null {
  if (!answer || typeof answer !== "object") return null;
  const a = answer as Record<string, unknown>;
  return { funnel: arr(a.funnel), rejected: num(a.rejected), flagged: num(a.flagged), sources: arr(a.sources), stage_days: arr(a.stage_days), weeks: arr(a.weeks) };
}

export const insightsPath = (roleId: string | null) => (roleId ? `/hr/hiring/insights?role_id=${encodeURIComponent(roleId)}` : "/hr/hiring/insights");

export interface FunnelBar {
  label: string;
  count: number;
  width: number;
  text: string;
}

// Widths against the largest count; " · {p}%" of the stage before when that had anybody.
export function funnelBars(funnel: InsightsAnswer["funnel"]): FunnelBar[] {
  const top = Math.max(0, ...funnel.map((f) => f.count));
  return funnel.map((f, i) => {
    const before = i > 0 ? funnel[i - 1]!.count : 0;
    const share = before > 0 ? ` · ${Math.round((f.count / before) * 100)}%` : "";
    return { label: stageWord(f.stage), count: f.count, width: top > 0 ? (f.count / top) * 100 : 0, text: `${f.count}${share}` };
  });
}

export const funnelFoot = (a: InsightsAnswer) => `${a.rejected} not this time · ${a.flagged} with answers to check`;
export const sourceRow = (s: InsightsAnswer["sources"][number]) => [sourceWord(s.source), s.applied, s.interviewed, s.hired] as const;
export const daysText = (d: { stage: string; days: number }) => `${d.days} days`;

export function weekBars(weeks: InsightsAnswer["weeks"]): Array<{ label: string; hint: string; height: number }> | null {
  const top = Math.max(0, ...weeks.map((w) => w.count));
  if (top === 0) return null;
  return weeks.map((w) => ({ label: w.week.slice(-3), hint: `${w.week}: ${w.count}`, height: (w.count / top) * 100 }));
}

// ---- the hiring numbers ----------------------------------------------------------------

export const NUMBERS_PATH = "/hr/hiring-numbers";

export interface HiringNumbers {
  applied: { count: number; by_source: Array<{ source: string; count: number }> };
  hired: { count: number; average_days: number | null };
  offers: { sent: number; accepted: number };
  left: { count: number; reasons: Array<{ reason: string; count: number }> };
}

// The four figures with their lines; none when nobody applied or left.
export function numbersCards(answer: unknown): Array<{ label: string; value: string; line: string }> | null {
  const a = (answer ?? null) as HiringNumbers | null;
  if (!a || typeof a !== "object" || !a.applied || !a.left) return null;
  if (a.applied.count === 0 && a.left.count === 0) return null;
  const accepted = a.offers.sent > 0 ? `${Math.round((a.offers.accepted / a.offers.sent) * 100)}%` : "—";
  return [
    { label: "Applied (12 months)", value: String(a.applied.count), line: a.applied.by_source.map((s) => `${sourceWord(s.source)} ${s.count}`).join(" · ") },
    { label: "Hired", value: String(a.hired.count), line: a.hired.average_days === null ? "" : `${a.hired.average_days} days from applying, on average` },
    { label: "Offers accepted", value: accepted, line: `${a.offers.sent} sent` },
    { label: "Left", value: String(a.left.count), line: a.left.reasons.slice(0, 3).map((r) => `${r.reason} ${r.count}`).join(" · ") },
  ];
}
