// The referral programme of the demo: the owner is an approved partner with
// two links, clicks over the last weeks, four referred businesses and the
// commission their payments earned. Amounts are US cents.

export interface AffiliateLink {
  id: string;
  label: string | null;
  code: string;
  destination_path: string;
  is_active: boolean;
  created_at: string;
}

export interface AffiliateReferral {
  id: string;
  link_id: string | null;
  // known to the partner only once the business has paid
  business_name: string;
  status: "pending" | "approved" | "matured" | "rejected" | "reversed";
  status_reason: string | null;
  attributed_at: string;
  first_paid_at: string | null;
  source: string;
}

export interface CommissionLine {
  id: string;
  referral_id: string;
  created_at: string;
  kind: string;
  note: string | null;
  period_months: number | null;
  base_usd_minor: number;
  rate_bps: number;
  amount_usd_minor: number;
  status: "accrued" | "payable" | "paid" | "void";
  available_at: string | null;
}

export interface PayoutSettings {
  method: "mobile_money" | "bank" | null;
  details: Record<string, string>;
  currency: string;
  tax_identifier: string | null;
  verified: boolean;
}

export interface AffiliatePartner {
  user_id: string;
  status: "pending" | "approved" | "rejected" | "suspended";
  status_reason: string | null;
  display_name: string;
  contact_email: string;
  contact_phone: string | null;
  country_code: string;
  promotion_plan: string | null;
  agreement_version: string;
  applied_at: string;
  links: AffiliateLink[];
  // one entry per click: the link and when
  clicks: Array<{ link_id: string; at: string }>;
  referrals: AffiliateReferral[];
  commissions: CommissionLine[];
  payout: PayoutSettings;
}

export const AFFILIATE_DESTINATIONS = [
  { path: "/", label: "Home page" },
  { path: "/pricing", label: "Prices" },
  { path: "/pricing?plan=pro", label: "Pro plan" },
  { path: "/features/offline", label: "Works offline" },
];

const DAY = 86_400_000;

export function seedAffiliates(userId: string, displayName: string, email: string, now: Date): AffiliatePartner[] {
  const midnight = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  const at = (daysAgo: number, hour = 10) => new Date(midnight - daysAgo * DAY + hour * 3_600_000).toISOString();
  const links: AffiliateLink[] = [
    { id: "afl-0001", label: "Kikuubo traders WhatsApp", code: "AMINA25", destination_path: "/", is_active: true, created_at: at(80) },
    { id: "afl-0002", label: "Workshop flyer", code: "AMINAPRO", destination_path: "/pricing?plan=pro", is_active: true, created_at: at(60) },
    { id: "afl-0003", label: null, code: "AMINAOLD", destination_path: "/pricing", is_active: false, created_at: at(85) },
  ];
  // a steady trickle of clicks: the WhatsApp link most days, the flyer twice a week
  const clicks: Array<{ link_id: string; at: string }> = [];
  for (let d = 0; d < 75; d++) {
    const n = (d * 7) % 5;
    for (let i = 0; i < n; i++) clicks.push({ link_id: "afl-0001", at: at(d, 8 + i) });
    if (d % 3 === 0) clicks.push({ link_id: "afl-0002", at: at(d, 15) });
  }
  clicks.push({ link_id: "afl-0003", at: at(84) });
  const referrals: AffiliateReferral[] = [
    { id: "afr-0001", link_id: "afl-0001", business_name: "Kato Hardware", status: "approved", status_reason: null, attributed_at: at(50), first_paid_at: at(45), source: "link" },
    { id: "afr-0002", link_id: "afl-0002", business_name: "Mirembe Boutique", status: "approved", status_reason: null, attributed_at: at(40), first_paid_at: at(38), source: "link" },
    { id: "afr-0003", link_id: null, business_name: "Jinja Fresh Juice", status: "reversed", status_reason: "The subscription was refunded.", attributed_at: at(35), first_paid_at: at(33), source: "code_at_signup" },
    { id: "afr-0004", link_id: "afl-0001", business_name: "Owino Phone Repairs", status: "pending", status_reason: null, attributed_at: at(4), first_paid_at: null, source: "link" },
  ];
  const line = (id: string, r: string, daysAgo: number, months: number | null, base: number, bps: number, status: CommissionLine["status"], kind = "earned", note: string | null = null, amount?: number): CommissionLine => ({
    id,
    referral_id: r,
    created_at: at(daysAgo),
    kind,
    note,
    period_months: months,
    base_usd_minor: base,
    rate_bps: bps,
    amount_usd_minor: amount ?? Math.round((base * bps) / 10_000),
    status,
    available_at: status === "accrued" ? at(daysAgo - 30) : null,
  });
  const commissions: CommissionLine[] = [
    line("afc-0001", "afr-0001", 45, 12, 30_000, 1200, "paid"),
    line("afc-0002", "afr-0002", 38, 1, 2_500, 500, "payable"),
    line("afc-0003", "afr-0003", 33, 6, 15_000, 1000, "payable"),
    line("afc-0004", "afr-0003", 30, 6, 15_000, 1000, "payable", "reversal", "Refunded by the customer", -1_500),
    line("afc-0005", "afr-0002", 8, 1, 2_500, 500, "accrued"),
  ];
  return [
    {
      user_id: userId,
      status: "approved",
      status_reason: null,
      display_name: displayName,
      contact_email: email,
      contact_phone: null,
      country_code: "UG",
      promotion_plan: "I advise market traders in Kikuubo.",
      agreement_version: "COM-01 v1.0",
      applied_at: at(90),
      links,
      clicks,
      referrals,
      commissions,
      payout: { method: "mobile_money", details: { provider: "MTN", number: "+256 772 000 111", account_name: displayName }, currency: "UGX", tax_identifier: null, verified: false },
    },
  ];
}
