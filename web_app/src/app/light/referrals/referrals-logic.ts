// The referral page's rules: the calculator, the payout bar, the referral
// address, the shown texts of statuses and figures, and the request bodies.
import { formatMoneyMinor, localDay, readTime } from "@web/lib/page-helpers";
import type { ActivityDay, CommissionLine, Payout, PayoutMethod, Referral, ReferralLink, Summary } from "./referral-types";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay, utcDayOf } from "@web/lib/page-kit/days";

export const PRODUCT = "Corvessa";
export const DEFAULT_MINIMUM_USD_MINOR = 2000;
export const NOTICE_MS = 5_000;

export const usd = (cents: number) => formatMoneyMinor(cents, "USD");

// ---- commission terms and the calculator ------------------------------------------------------

export interface Term {
  paysFor: string;
  earns: string;
  months: number;
  bps: number;
  payments: number;
}

export const TERMS: readonly Term[] = [
  { paysFor: "Monthly (first 5 payments)", earns: "5%", months: 1, bps: 500, payments: 5 },
  { paysFor: "6–11 months, paid up front", earns: "10%", months: 6, bps: 1000, payments: 1 },
  { paysFor: "12 months or more, paid up front", earns: "12%", months: 12, bps: 1200, payments: 1 },
];
export const FREE_TERM = { paysFor: "A free plan or a trial", earns: "Nothing yet" } as const;

export const CALCULATOR = {
  businesses: { min: 1, max: 100, step: 1, initial: 5 },
  price: { min: 5, max: 150, step: 5, initial: 25 },
} as const;

export interface CalculatorLine {
  how: string;
  cents: number;
}

// Whole dollars a month in; cents out: n × round(p × months × bps/10,000 × payments × 100).
export function calculatorLines(businesses: number, pricePerMonth: number): CalculatorLine[] {
  return TERMS.map((t) => ({
    how: `If they all pay ${t.months === 1 ? "monthly" : `${t.months} months up front`}`,
    cents: businesses * Math.round((pricePerMonth * t.months * t.bps * t.payments) / 100),
  }));
}

// ---- money cards ------------------------------------------------------------------------------

export interface PayoutBar {
  percent: number;
  text: string;
}

export function payoutBar(summary: Pick<Summary, "payable_usd_minor" | "minimum_payout_usd_minor" | "next_payout_date">): PayoutBar {
  const minimum = summary.minimum_payout_usd_minor ?? DEFAULT_MINIMUM_USD_MINOR;
  const payable = summary.payable_usd_minor;
  const percent = Math.min(100, Math.round((payable * 100) / Math.max(minimum, 1)));
  const reach = payable >= minimum ? `Over the ${usd(minimum)} minimum` : `${usd(minimum - payable)} more to reach the ${usd(minimum)} minimum`;
  const next = summary.next_payout_date ? ` · Next payout ${dayText(summary.next_payout_date)}` : "";
  return { percent, text: reach + next };
}

// ---- dates and figures ------------------------------------------------------------------------

// "16 Dec 2026"
export function dayText(time: string | null | undefined): string {
  const d = /^\d{4}-\d{2}-\d{2}$/.test(time ?? "") ? new Date(`${time}T12:00:00`) : readTime(time);
  return d ? dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(d) : "";
}

// "2026-12-16": the day part of a server time, for files.
export function isoDay(time: string | null | undefined): string {
  if (!time) return "";
  return calendarDay(time) || utcDayOf(time);
}

export const today = (now: Date = new Date()) => localDay(now);

export function percentText(part: number, whole: number): string {
  return whole === 0 ? "—" : `${Math.round((part * 100) / whole)}%`;
}

export const PERIODS = [
  { key: 7, label: "7 days" },
  { key: 30, label: "30 days" },
  { key: 90, label: "90 days" },
] as const;
export type PeriodDays = (typeof PERIODS)[number]["key"];
export const activityPath = (days: PeriodDays) => `/affiliate/activity?days=${days}`;

export function figureNotes(summary: Summary, totals: { clicks: number; signups: number; paying: number }) {
  return {
    clicks: `${summary.clicks} all time`,
    signups: `${percentText(totals.signups, totals.clicks)} of clicks · ${summary.signups} all time`,
    paying: `${percentText(totals.paying, totals.signups)} of signups · ${summary.paying} all time`,
  };
}

// One bar per day: its height against the busiest day, and its tooltip.
export function activityBars(series: readonly ActivityDay[]) {
  const busiest = Math.max(1, ...series.map((d) => d.clicks));
  return series.map((d) => {
    const day = dateFormat("en-GB", { day: "numeric", month: "short" }).format(new Date(`${d.date}T12:00:00`));
    return {
      date: d.date,
      height: Math.round((d.clicks * 100) / busiest),
      signups: d.signups > 0,
      title: `${day}: ${d.clicks} clicks, ${d.signups} signups${d.paying > 0 ? `, ${d.paying} paid` : ""}`,
    };
  });
}

// ---- partner states --------------------------------------------------------------------------

export const SUBTITLE = "Introduce a business to Corvessa and earn a share of what they pay.";

export const PENDING = {
  title: "We are reviewing your application",
  detail:
    "Applications are checked by a person, usually within two working days. Your referral link appears here the moment it is approved. Meanwhile you can set up how you want to be paid.",
};
export const STOPPED_TITLES: Record<string, string> = {
  rejected: "Your application was not approved",
  suspended: "Your partner account is paused",
};
export const STOPPED_HELP = "If you think this is a mistake, contact support and quote your email.";

export const partnerBadge = (status: string) => (status === "approved" ? "Active partner" : status);

// ---- links ------------------------------------------------------------------------------------

// The site address, the link's page and the ref key; the site alone without a link.
export function referralUrl(site: string, link: Pick<ReferralLink, "code" | "destination_path"> | null): string {
  const base = site.replace(/\/+$/, "");
  if (!link) return base;
  const path = link.destination_path || "/";
  return `${base}${path}${path.includes("?") ? "&" : "?"}ref=${encodeURIComponent(link.code)}`;
}

export const linkName = (l: Pick<ReferralLink, "label" | "code">) => l.label || l.code;
export const UNNAMED = "Unnamed";
export const HOME_DESTINATION = { path: "/", label: "Home page" };

export function recentText(linkId: string, byLink: ReadonlyArray<{ link_id: string; clicks: number }> | null | undefined): string | null {
  const n = byLink?.find((b) => b.link_id === linkId)?.clicks ?? 0;
  return n > 0 ? `+${n} recent` : null;
}

// The link shared: the chosen one when it is still active, else the first active one.
export function sharedLink(links: readonly ReferralLink[], chosen: string | null): ReferralLink | null {
  const active = links.filter((l) => l.is_active);
  return active.find((l) => l.id === chosen) ?? active[0] ?? null;
}

export const LINK_NAME_MAX = 80;
export function newLinkBody(label: string, destination: string) {
  return { label: label.trim().slice(0, LINK_NAME_MAX), destination_path: destination };
}

export const LINK_TEXTS = {
  copied: "Link copied.",
  renamed: "Link renamed.",
  paused: "Link paused — clicks on it no longer count.",
  live: "Link is live again.",
  created: "New link ready to share.",
  failed: "That did not work.",
  noActive: "You have no active link. Turn one on under Your links.",
};

// ---- referrals and statement ----------------------------------------------------------------

export const REFERRAL_STATUS: Record<string, { label: string; help: string | null }> = {
  pending: { label: "Signed up", help: "Waiting for their first payment." },
  approved: { label: "Confirmed", help: "Commission counts on their payments in the first term." },
  matured: { label: "Term complete", help: "Their first subscription term has ended." },
  rejected: { label: "Not eligible", help: null },
  reversed: { label: "Reversed", help: null },
};

export function referralTexts(r: Referral) {
  const status = REFERRAL_STATUS[r.status] ?? { label: r.status, help: null };
  let when = `Signed up ${dayText(r.attributed_at)}`;
  if (r.first_paid_at) when += ` · first paid ${dayText(r.first_paid_at)}`;
  if (r.source && r.source !== "link") when += ` · ${r.source.replace(/_/g, " ")}`;
  return {
    name: r.business_name || "A business that signed up",
    when,
    help: r.status_reason || status.help,
    badge: status.label,
    earned: usd(r.earned_usd_minor),
  };
}

export const COMMISSION_STATUS: Record<string, string> = { accrued: "Clearing", payable: "Ready", paid: "Paid", void: "Void" };
export const commissionStatus = (s: string) => COMMISSION_STATUS[s] ?? s;
export const rateText = (bps: number) => `${bps / 100}%`;

export function statementRow(c: CommissionLine) {
  const extra = c.kind !== "earned" ? [c.kind, c.note].filter(Boolean).join(" · ") : "";
  const from = c.status === "accrued" && c.available_at ? ` from ${dayText(c.available_at)}` : "";
  return {
    date: dayText(c.created_at),
    business: c.business_name ?? "",
    extra,
    paid: usd(c.base_usd_minor),
    term: c.period_months ? `${c.period_months} mo` : "—",
    rate: rateText(c.rate_bps),
    earn: usd(c.amount_usd_minor),
    negative: c.amount_usd_minor < 0,
    status: commissionStatus(c.status) + from,
  };
}

// ---- payout -----------------------------------------------------------------------------------

export const PAYOUT_CURRENCIES = ["UGX", "KES", "TZS", "RWF", "NGN", "GHS", "ZAR", "USD"] as const;

export interface DetailField {
  key: string;
  label: string;
  placeholder: string;
}

export const DETAIL_FIELDS: Record<PayoutMethod, DetailField[]> = {
  mobile_money: [
    { key: "provider", label: "Network", placeholder: "MTN, Airtel, M-Pesa" },
    { key: "number", label: "Mobile money number", placeholder: "+256 772 123 456" },
    { key: "account_name", label: "Registered name", placeholder: "As the network has it" },
  ],
  bank: [
    { key: "bank_name", label: "Bank", placeholder: "e.g. Stanbic" },
    { key: "account_name", label: "Account name", placeholder: "" },
    { key: "account_number", label: "Account number", placeholder: "" },
    { key: "branch", label: "Branch (optional)", placeholder: "" },
  ],
};

export const METHOD_LABELS: Record<PayoutMethod, string> = { mobile_money: "Mobile money", bank: "Bank account" };

export function payoutSetting(p: Payout | null): string {
  const d = p?.details ?? {};
  const join = (...parts: Array<string | undefined>) => parts.filter((x) => x && x.trim()).join(" ");
  const cur = p?.currency || "USD";
  if (p?.method === "mobile_money") return `Mobile money · ${join(d.provider, d.number)} · ${d.account_name ?? ""} · paid in ${cur}`;
  if (p?.method === "bank") return `Bank · ${join(d.bank_name, d.account_number)} · ${d.account_name ?? ""} · paid in ${cur}`;
  return "Commission is paid on the 15th of each month to mobile money or a bank account.";
}

export const PAYOUT_STEPS = [
  "Choose how you want to be paid",
  "Add your mobile money or bank details",
  "Add your TIN, for the withholding tax certificate",
  "We confirm your details with you by phone",
] as const;

export function payoutSteps(p: Payout | null): Array<{ text: string; done: boolean }> {
  const done = [!!p?.method, Object.values(p?.details ?? {}).some((v) => v.trim() !== ""), !!p?.tax_identifier, !!p?.verified];
  return PAYOUT_STEPS.map((text, i) => ({ text, done: done[i] ?? false }));
}

// The card goes first while something is open or no method is set.
export function payoutNeedsAttention(p: Payout | null): boolean {
  if (!p?.method) return true;
  if (p.blockers) return p.blockers.length > 0;
  return payoutSteps(p).some((s) => !s.done);
}

export interface PayoutForm {
  method: PayoutMethod;
  details: Record<string, string>;
  currency: string;
  tin: string;
}

// Only what was typed: the detail fields of the chosen method when one is filled, the TIN when typed.
export function payoutBody(form: PayoutForm): Record<string, unknown> {
  const body: Record<string, unknown> = { currency: form.currency };
  const filled: Record<string, string> = {};
  for (const f of DETAIL_FIELDS[form.method]) {
    const v = (form.details[f.key] ?? "").trim();
    if (v) filled[f.key] = v;
  }
  if (Object.keys(filled).length > 0) {
    body.method = form.method;
    body.details = filled;
  }
  if (form.tin.trim()) body.tax_identifier = form.tin.trim();
  return body;
}

export const PAYOUT_TEXTS = {
  title: "How you get paid",
  protection:
    "For your protection, any change to where money goes is confirmed with you by phone before it is used. Leave the detail fields empty to change only the currency or TIN.",
  saved: "Payout settings saved.",
  savedToConfirm: "Saved. We will call you to confirm these details before the next payout.",
  failed: "Could not save your payout details.",
};

// ---- applying ---------------------------------------------------------------------------------

export interface ApplyForm {
  name: string;
  email: string;
  phone: string;
  plan: string;
  accepted: boolean;
}

export const canApply = (f: ApplyForm) => f.accepted && f.name.trim() !== "" && f.email.trim() !== "";

export function applyBody(f: ApplyForm, countryCode: string | null | undefined) {
  return {
    display_name: f.name.trim(),
    contact_email: f.email.trim(),
    contact_phone: f.phone.trim() || null,
    country_code: countryCode || "UG",
    promotion_plan: f.plan.trim() || null,
    accepted_agreement: f.accepted,
  };
}

export function agreementUrl(site: string): string {
  const file = `${PRODUCT.toUpperCase().replace(/\s+/g, "-")}-Referral-Commission-Agreement-COM-01-v1_0.docx.pdf`;
  return `${site.replace(/\/+$/, "")}/forms/commission/${file}`;
}

export const APPLY_TEXTS = {
  failed: "Could not send your application.",
  review: "A person reviews every application, usually within two working days.",
  planPlaceholder: "e.g. I train market traders; I advise 30 small businesses; I run a WhatsApp group for boutique owners",
};
