// "Your plan": the plan card's texts, the assistant's allowance bar, the
// parts of the product in use and the list a toggle sends, and the lines of
// what was paid.
import { PART_KEYS, partIsOn, usesEverything, EVERYTHING, type PartKey } from "@ui/shared/business-parts";
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import { shortDay } from "@web/lib/page-kit/day-text";
import { numberFormat } from "@ui/shared/intl-format";

export const BUSINESS_PATH = "/businesses/current";
export const MODULES_PATH = "/businesses/modules";
export const PAYMENTS_PATH = "/subscription/payments";

export interface Usage {
  consumed_tokens?: number | null;
  included_tokens?: number | null;
  addon_tokens?: number | null;
  available_tokens?: number | null;
  overage_tokens?: number | null;
}

export interface Addon {
  id: string;
  package_name?: string | null;
  quantity?: number | null;
  currency?: string | null;
  price_minor?: number | null;
  billing_interval?: string | null;
}

export interface Subscription {
  package_name?: string | null;
  status?: string | null;
  status_detail?: string | null;
  currency?: string | null;
  price_minor?: number | null;
  local_currency?: string | null;
  local_price_minor?: number | null;
  billing_interval?: string | null;
  is_in_trial?: boolean | null;
  days_until_trial_end?: number | null;
  days_until_renewal?: number | null;
  enforcement_enabled?: boolean | null;
  copilot_usage?: Usage | null;
  addons?: Addon[] | null;
}

export interface PlanBusiness {
  modules?: unknown;
  subscription?: Subscription | null;
}

export interface PlanPayment {
  id: string;
  package_name?: string | null;
  months?: number | null;
  paid_at?: string | null;
  provider?: string | null;
  amount_minor?: number | null;
  currency?: string | null;
  status?: string | null;
}

const n = (v: number | null | undefined) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const grouped = (v: number) => numberFormat("en-US").format(Math.round(v));

export const statusWords = (s: Subscription) => s.status_detail || wordsForCode(s.status);

// The local price when the plan has one, else its own.
export function priceLine(s: Subscription): string | null {
  const local = s.local_currency && typeof s.local_price_minor === "number";
  const minor = local ? s.local_price_minor : s.price_minor;
  const currency = local ? s.local_currency : s.currency;
  if (typeof minor !== "number") return null;
  return `${formatMoneyMinor(minor, currency)}${s.billing_interval ? ` / ${s.billing_interval}` : ""}`;
}

export function dueLine(s: Subscription): { label: string; value: string } {
  const days = s.is_in_trial ? s.days_until_trial_end : s.days_until_renewal;
  return { label: s.is_in_trial ? "Trial ends" : "Renews", value: typeof days === "number" ? `in ${days} ${days === 1 ? "day" : "days"}` : "—" };
}

export const usagePercent = (u: Usage) => Math.min(100, Math.round((n(u.consumed_tokens) / Math.max(1, n(u.included_tokens) + n(u.addon_tokens))) * 100));

export function usageLine(u: Usage): string {
  const over = n(u.overage_tokens);
  return `${grouped(n(u.consumed_tokens))} used · ${grouped(n(u.available_tokens))} left${over > 0 ? ` · ${grouped(over)} over` : ""}`;
}

export const addonName = (a: Addon) => `${a.package_name ?? ""}${n(a.quantity) > 1 ? ` × ${n(a.quantity)}` : ""}`;
export const addonPrice = (a: Addon) => `${formatMoneyMinor(n(a.price_minor), a.currency)}${a.billing_interval ? ` / ${a.billing_interval}` : ""}`;

export const PARTS: ReadonlyArray<{ key: PartKey; label: string; detail: string }> = [
  { key: "accounts", label: "Accounts", detail: "Invoicing, bills, reports — the books themselves." },
  { key: "inventory", label: "Inventory & POS", detail: "Products, stock, the till, purchase orders." },
  { key: "hr", label: "HR & Payroll", detail: "Staff records, payroll, leave and loans." },
  { key: "ngo", label: "NGO & Grants", detail: "Donors, grants and restricted funds." },
  { key: "circles", label: "Circles", detail: "Savings groups: contributions, rotations, payouts." },
];

export { partIsOn, usesEverything };

// The list a toggle sends: from all five parts when everything was on, else
// the listed ones; all five or none is the whole product again.
export function nextModules(modules: unknown, part: PartKey, on: boolean): string[] {
  const from: PartKey[] = usesEverything(modules) ? [...PART_KEYS] : PART_KEYS.filter((k) => Array.isArray(modules) && modules.includes(k));
  const next = on ? (from.includes(part) ? from : [...from, part]) : from.filter((k) => k !== part);
  return next.length === 0 || next.length === PART_KEYS.length ? [EVERYTHING] : PART_KEYS.filter((k) => next.includes(k));
}

export const partNotice = (key: PartKey, on: boolean) => (on ? `${key} is on.` : `${key} is off. It is out of your navigation, not deleted.`);

const PROVIDERS: Record<string, string> = {
  mtn_momo: "MTN Mobile Money",
  airtel_money: "Airtel Money",
  mpesa: "M-Pesa",
  card: "Card",
  bank: "Bank transfer",
};

export function paymentLine(p: PlanPayment, locale?: string): string {
  const months = n(p.months);
  const parts = [p.package_name || "Subscription"];
  if (months > 0) parts.push(`${months} ${months === 1 ? "month" : "months"}`);
  if (p.paid_at) parts.push(shortDay(p.paid_at, locale));
  if (p.provider) parts.push(PROVIDERS[p.provider] ?? wordsForCode(p.provider));
  return parts.join(" · ");
}

export const paymentAmount = (p: PlanPayment) =>
  `${formatMoneyMinor(n(p.amount_minor), p.currency)}${p.status && p.status !== "completed" ? ` · ${p.status}` : ""}`;

export const TEXTS = {
  title: "Your plan",
  detail: "What you are on, what it includes, and what you use.",
  compare: "Compare plans",
  price: "Price",
  wendari: "Wendari this month",
  addons: "Add-ons",
  useTitle: "What you use",
  useDetail: "Turning a part off takes it out of your navigation. Nothing recorded is touched.",
  allOn: "You have all of them. Turn one off and the rest stay.",
  what: "what this business uses",
  paid: "What you have paid",
  hidePaid: "Hide what you have paid",
  nothingPaid: "Nothing paid through VEK yet.",
  paymentsWhat: "what you have paid",
  loading: "Loading your plan…",
  loadingPaid: "Loading what you have paid…",
  noPlan: "No plan is on record for this business yet.",
} as const;
