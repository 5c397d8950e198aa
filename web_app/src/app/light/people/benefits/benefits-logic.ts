// The benefits page's rules: reading the answer, the heading and tiles, each
// plan's lines, and the bodies the two forms send.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { readMoney } from "@web/lib/page-kit/money";
import { plural } from "@web/lib/page-kit/count-text";

export const BENEFITS_PATH = "/hr/benefits";
export const BENEFIT_TYPES = ["health", "pension", "insurance", "transport", "housing", "meals", "other"] as const;

export interface Amount {
  currency: string;
  amount_minor: number;
}

export interface Plan {
  id: string;
  name: string;
  benefit_type: string;
  provider_name: string | null;
  is_active: boolean;
  currency: string;
  employer_contribution_minor: number;
  employee_contribution_minor: number;
}

export interface Enrollment {
  id: string;
  benefit_plan_id: string;
  employee_id: string;
  employee_name: string | null;
  status: string;
}

export interface BenefitsAnswer {
  planCount: number;
  enrolledCount: number;
  employerMonthly: Amount[];
  employeeMonthly: Amount[];
  plans: Plan[];
  enrollments: Enrollment[];
  employees: Array<{ id: string; name: string }>;
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const str = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const int = (v: unknown) => (typeof v === "number" && Number.isInteger(v) ? v : 0);
const list = (v: unknown) => (Array.isArray(v) ? v : []).map(obj);
const amounts = (v: unknown): Amount[] => list(v).map((a) => ({ currency: String(a.currency ?? ""), amount_minor: int(a.amount_minor) }));

export function readBenefits(data: unknown): BenefitsAnswer {
  const d = obj(data);
  const s = obj(d.summary);
  return {
    planCount: int(s.plan_count),
    enrolledCount: int(s.enrolled_count),
    employerMonthly: amounts(s.employer_monthly_minor),
    employeeMonthly: amounts(s.employee_monthly_minor),
    plans: list(d.plans).map((p) => ({
      id: String(p.id ?? ""),
      name: String(p.name ?? ""),
      benefit_type: String(p.benefit_type ?? "other"),
      provider_name: str(p.provider_name),
      is_active: p.is_active !== false,
      currency: String(p.currency ?? ""),
      employer_contribution_minor: int(p.employer_contribution_minor),
      employee_contribution_minor: int(p.employee_contribution_minor),
    })),
    enrollments: list(d.enrollments).map((e) => ({
      id: String(e.id ?? ""),
      benefit_plan_id: String(e.benefit_plan_id ?? ""),
      employee_id: String(e.employee_id ?? ""),
      employee_name: str(e.employee_name),
      status: String(e.status ?? "active"),
    })),
    employees: list(d.employees).map((e) => ({ id: String(e.employee_id ?? e.id ?? ""), name: String(e.employee_name ?? e.full_name ?? "") })),
  };
}


export function headingDetail(a: BenefitsAnswer): string {
  if (a.planCount === 0) return TEXT.detail;
  return `${plural(a.planCount, "plan", "plans")} · ${plural(a.enrolledCount, "person", "people")} on one`;
}

export const moneyList = (list: readonly Amount[]) => (list.length === 0 ? "—" : list.map((a) => formatMoneyMinor(a.amount_minor, a.currency)).join(" + "));

export const showTiles = (a: BenefitsAnswer) => a.employerMonthly.length > 0 || a.employeeMonthly.length > 0;

export const activeOn = (plan: Plan, enrollments: readonly Enrollment[]) => enrollments.filter((e) => e.benefit_plan_id === plan.id && e.status === "active");

export const planKindLine = (p: Plan) => [p.benefit_type, p.provider_name, p.is_active ? null : "not offered"].filter((x): x is string => !!x).join(" · ");

export function planAmountsLine(p: Plan, on: number): string {
  return `You ${formatMoneyMinor(p.employer_contribution_minor, p.currency)} · they ${formatMoneyMinor(p.employee_contribution_minor, p.currency)} · ${plural(on, "person", "people")}`;
}

// People not yet on the plan, in the answer's order.
export function offPlan(a: BenefitsAnswer, plan: Plan) {
  const on = new Set(activeOn(plan, a.enrollments).map((e) => e.employee_id));
  return a.employees.filter((e) => !on.has(e.id));
}

export const planCurrency = (base: string | null | undefined) => base || "UGX";

export interface PlanForm {
  name: string;
  type: string;
  provider: string;
  employer: string;
  employee: string;
}

export const emptyPlanForm = (): PlanForm => ({ name: "", type: "health", provider: "", employer: "", employee: "" });

// An empty amount is nothing; anything else must read as a non-negative amount.
function amountOf(text: string, currency: string): number | null {
  if (text.trim() === "") return 0;
  const r = readMoney(text, currency);
  return r.valid && r.minor !== null && r.minor >= 0 ? r.minor : null;
}

export function planBody(f: PlanForm, currency: string) {
  const employer = amountOf(f.employer, currency);
  const employee = amountOf(f.employee, currency);
  if (f.name.trim().length < 2 || employer === null || employee === null) return null;
  return {
    name: f.name.trim(),
    benefit_type: f.type,
    provider_name: f.provider.trim() || null,
    currency,
    employer_contribution_minor: employer,
    employee_contribution_minor: employee,
  };
}

export const enrolBody = (employeeId: string, plan: Plan, now: Date = new Date()) => ({ employee_id: employeeId, benefit_plan_id: plan.id, started_on: now.toISOString() });
export const endBody = (now: Date = new Date()) => ({ status: "ended" as const, ended_on: now.toISOString() });

const who = (e: Enrollment) => e.employee_name ?? "Somebody";
export const takeOffLabel = (e: Enrollment, p: Plan) => `Take ${who(e)} off ${p.name}`;
export const takenOffNotice = (e: Enrollment, p: Plan) => `${who(e)} taken off ${p.name}.`;
export const putOnTitle = (p: Plan) => `Put somebody on ${p.name}`;

export const TEXT = {
  title: "Benefits",
  detail: "What you give staff beyond their pay.",
  newPlan: "New plan",
  youPay: "You pay, a month",
  theyPay: "They pay, a month",
  putOn: "Put somebody on",
  footer: "What each side contributes is recorded here; it does not post to your books on its own. Pay runs are in",
  pay: "Pay",
  addTitle: "Add a benefit plan",
  callIt: "Call it",
  callItHint: "Medical cover",
  whatKind: "What kind",
  provider: "Provider (optional)",
  addIt: "Add it",
  planAdded: "Plan added.",
  everybodyOn: "Everybody is already on it.",
  who: "Who",
  putThemOn: "Put them on",
  theyAreOn: "They are on the plan.",
  failed: "That did not save.",
  emptyTitle: "No benefit plans yet",
  emptyDetail: "A plan is something you give staff beyond their pay — medical cover, a pension, transport. Record what each side contributes and who is on it.",
  emptyAdd: "Add a plan",
  loadWhat: "the benefits",
} as const;

export const youPayLabel = (code: string) => `You pay (${code})`;
export const theyPayLabel = (code: string) => `They pay (${code})`;
