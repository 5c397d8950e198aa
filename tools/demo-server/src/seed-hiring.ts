// Hiring: the roles a business is filling, the people who applied for them,
// what happened to each applicant, and the careers page's settings.

export type Stage = "applied" | "screening" | "interview" | "offer" | "hired" | "rejected";
export const STAGES: readonly Stage[] = ["applied", "screening", "interview", "offer", "hired", "rejected"];
export const SOURCES = ["careers", "walk_in", "referral", "whatsapp", "online", "agency", "facebook", "linkedin", "job_board"] as const;
export type Source = (typeof SOURCES)[number];

export interface Question {
  text: string;
  kind: "text" | "yes_no" | "choice";
  options: string[];
  knockout: string | null;
  required: boolean;
}

export interface Opening {
  id: string;
  business_id: string;
  title: string;
  status: "draft" | "open" | "on_hold" | "filled" | "closed";
  location: string | null;
  employment_type: "full_time" | "part_time" | "contract" | "casual" | "internship";
  openings_count: number;
  views: number;
  opened_at: string;
  currency: string;
  salary_min_minor: number | null;
  salary_max_minor: number | null;
  show_salary: boolean;
  is_public: boolean;
  department_id: string | null;
  branch_id: string | null;
  hiring_manager_employee_id: string | null;
  description: string | null;
  responsibilities: string | null;
  requirements: string | null;
  benefits: string | null;
  closes_on: string | null;
  questions: Question[];
}

export interface CvFile {
  name: string;
  content_type: string;
  // base64 of the file's bytes
  data: string;
}

export interface Candidate {
  id: string;
  business_id: string;
  job_opening_id: string | null;
  full_name: string;
  phone: string | null;
  email: string | null;
  source: Source;
  referred_by_employee_id: string | null;
  expected_pay_minor: number | null;
  note: string | null;
  stage: Stage;
  score: number | null;
  rating: number | null;
  tags: string[];
  in_pool: boolean;
  rejected_reason: string | null;
  answers: Array<{ question: string; answer: string }>;
  cover_note: string | null;
  cv: CvFile | null;
  applied_at: string;
  employee_id: string | null;
}

export interface CandidateEvent {
  id: string;
  business_id: string;
  candidate_id: string;
  event_type: string;
  title: string;
  detail: string | null;
  at: string;
}

// A checklist written once; everybody hired (or leaving) after it gets its steps.
export interface ChecklistTemplate {
  id: string;
  business_id: string;
  name: string;
  applies_to: "onboarding" | "offboarding";
  job_role_id: string | null;
  items: Array<{ title: string; due_days_after_start: number | null }>;
}

export interface HiringBook {
  templates: ChecklistTemplate[];
  openings: Opening[];
  candidates: Candidate[];
  events: CandidateEvent[];
  careers: Record<string, { enabled: boolean; intro: string | null; auto_ack: boolean }>;
}

const DAY = 86_400_000;
const ago = (now: Date, days: number) => new Date(now.getTime() - days * DAY).toISOString();

const CV_TEXT = (name: string, lines: string[]) => Buffer.from([name, "", ...lines].join("\n"), "utf8").toString("base64");

function opening(business_id: string, currency: string, now: Date, o: Partial<Opening> & Pick<Opening, "id" | "title">): Opening {
  return {
    business_id,
    status: "open",
    location: null,
    employment_type: "full_time",
    openings_count: 1,
    views: 0,
    opened_at: ago(now, 10),
    currency,
    salary_min_minor: null,
    salary_max_minor: null,
    show_salary: false,
    is_public: true,
    department_id: null,
    branch_id: null,
    hiring_manager_employee_id: null,
    description: null,
    responsibilities: null,
    requirements: null,
    benefits: null,
    closes_on: null,
    questions: [],
    ...o,
  };
}

function candidate(business_id: string, now: Date, c: Partial<Candidate> & Pick<Candidate, "id" | "full_name" | "job_opening_id" | "stage">, daysAgo: number): Candidate {
  return {
    business_id,
    phone: null,
    email: null,
    source: "walk_in",
    referred_by_employee_id: null,
    expected_pay_minor: null,
    note: null,
    score: null,
    rating: null,
    tags: [],
    in_pool: false,
    rejected_reason: null,
    answers: [],
    cover_note: null,
    cv: null,
    applied_at: ago(now, daysAgo),
    employee_id: null,
    ...c,
  };
}

export function seedHiring(shopId: string, cafeId: string, now: Date): HiringBook {
  const riding: Question = { text: "Do you have a riding permit?", kind: "yes_no", options: [], knockout: "No", required: true };
  const openings = [
    opening(shopId, "UGX", now, {
      id: "job-kla-001", title: "Shop assistant", location: "Kireka", openings_count: 2, views: 148, opened_at: ago(now, 12),
      salary_min_minor: 350_000, salary_max_minor: 450_000, show_salary: true, department_id: "dep-kla-floor", branch_id: "brn-kla-main",
      hiring_manager_employee_id: "emp-kla-001", description: "Serve customers at the counter and keep the shelves full.",
      requirements: "Secondary school\nGood with customers\nBasic arithmetic", questions: [{ text: "Can you work Saturdays?", kind: "yes_no", options: [], knockout: "No", required: true }],
    }),
    opening(shopId, "UGX", now, {
      id: "job-kla-002", title: "Boda delivery rider", location: "Kampala east", employment_type: "contract", views: 61, opened_at: ago(now, 5),
      salary_min_minor: 300_000, salary_max_minor: 380_000, is_public: false, questions: [riding],
    }),
    opening(shopId, "UGX", now, { id: "job-kla-003", title: "Cashier", status: "filled", views: 90, opened_at: ago(now, 120) }),
    opening(cafeId, "KES", now, {
      id: "job-nbo-001", title: "Barista", location: "Kilimani", views: 75, opened_at: ago(now, 8),
      salary_min_minor: 2_500_000, salary_max_minor: 3_000_000, show_salary: true, department_id: "dep-nbo-service", branch_id: "brn-nbo-main",
    }),
  ];
  const shop = (c: Parameters<typeof candidate>[2], d: number) => candidate(shopId, now, c, d);
  const cafe = (c: Parameters<typeof candidate>[2], d: number) => candidate(cafeId, now, c, d);
  const candidates = [
    shop({ id: "cand-kla-001", full_name: "Esther Nansubuga", job_opening_id: "job-kla-001", stage: "applied", phone: "+256 772 118 340", email: "esther.nans@gmail.com", source: "careers", score: 72,
      answers: [{ question: "Can you work Saturdays?", answer: "Yes" }], cover_note: "I worked two years at a supermarket in Mukono.",
      cv: { name: "esther-nansubuga-cv.txt", content_type: "text/plain", data: CV_TEXT("Esther Nansubuga", ["Cashier and shop assistant, Mukono, 2 years", "Senior four"]) } }, 1),
    shop({ id: "cand-kla-002", full_name: "Isaac Mukasa", job_opening_id: "job-kla-001", stage: "applied", phone: "+256 701 904 221", source: "walk_in", answers: [{ question: "Can you work Saturdays?", answer: "No" }] }, 3),
    shop({ id: "cand-kla-003", full_name: "Doreen Akello", job_opening_id: "job-kla-001", stage: "screening", phone: "+256 753 330 671", source: "referral", referred_by_employee_id: "emp-kla-002", rating: 4, tags: ["local"], expected_pay_minor: 400_000 }, 6),
    shop({ id: "cand-kla-004", full_name: "Henry Lubega", job_opening_id: "job-kla-001", stage: "interview", phone: "+256 782 551 908", source: "whatsapp", score: 64, rating: 3, expected_pay_minor: 420_000 }, 9),
    shop({ id: "cand-kla-005", full_name: "Patience Nabirye", job_opening_id: "job-kla-001", stage: "offer", phone: "+256 776 212 045", email: "patience.n@yahoo.com", source: "careers", score: 81, rating: 5, expected_pay_minor: 430_000 }, 11),
    shop({ id: "cand-kla-006", full_name: "Samuel Tumwine", job_opening_id: "job-kla-002", stage: "applied", phone: "+256 704 660 912", source: "facebook", answers: [{ question: "Do you have a riding permit?", answer: "Yes" }] }, 2),
    shop({ id: "cand-kla-007", full_name: "Rose Nakimuli", job_opening_id: "job-kla-003", stage: "rejected", phone: "+256 757 009 413", source: "walk_in", in_pool: true, rejected_reason: "Role filled", rating: 4 }, 100),
    cafe({ id: "cand-nbo-001", full_name: "Kevin Mutua", job_opening_id: "job-nbo-001", stage: "applied", phone: "+254 712 903 118", email: "kmutua@gmail.com", source: "careers", score: 58 }, 2),
    cafe({ id: "cand-nbo-002", full_name: "Grace Wambui", job_opening_id: "job-nbo-001", stage: "interview", phone: "+254 722 410 667", source: "referral", referred_by_employee_id: "emp-nbo-002", rating: 4, expected_pay_minor: 2_800_000 }, 7),
  ];
  const events: CandidateEvent[] = candidates.map((c, i) => ({
    id: `cev-${String(i + 1).padStart(4, "0")}`, business_id: c.business_id, candidate_id: c.id, event_type: "applied", title: "Applied", detail: null, at: c.applied_at,
  }));
  return {
    templates: [
      {
        id: "tpl-nbo-001", business_id: cafeId, name: "New kitchen hand", applies_to: "onboarding", job_role_id: "rol-nbo-cook",
        items: [{ title: "Food handler's certificate", due_days_after_start: 7 }, { title: "Kitchen safety walk-through", due_days_after_start: 0 }],
      },
    ],
    openings,
    candidates,
    events,
    careers: {
      [shopId]: { enabled: true, intro: "A family shop in Kireka since 2009.", auto_ack: true },
      [cafeId]: { enabled: false, intro: null, auto_ack: false },
    },
  };
}
