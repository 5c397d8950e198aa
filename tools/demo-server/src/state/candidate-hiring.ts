// A candidate's way through hiring: screening, interviews, scorecards, checks and offers.
export interface Interview { id: string; candidate_id: string; scheduled_at: string; mode: "in_person" | "phone" | "video"; location: string | null; status: "scheduled" | "done" }
export interface Scorecard { id: string; candidate_id: string; author_name: string; recommendation: string; ratings: Record<string, number>; notes: string | null }
export interface Offer {
  id: string; candidate_id: string; title: string; currency: string; pay_minor: number; start_on: string; status: "draft" | "sent" | "accepted" | "declined" | "withdrawn";
  signature_name: string | null; responded_at: string | null; decline_reason: string | null; body: string; url: string;
}
export interface CandidateHiringBook {
  screens: Record<string, { score: number; method: string; summary: string; strengths: string[]; gaps: string[]; questions: string[] }>;
  interviews: Interview[];
  scorecards: Scorecard[];
  checks: Record<string, Array<{ key: string; label: string; status: string }>>;
  offers: Offer[];
}

export const seedCandidateHiring = (): CandidateHiringBook => ({ screens: {}, interviews: [], scorecards: [], checks: {}, offers: [] });
