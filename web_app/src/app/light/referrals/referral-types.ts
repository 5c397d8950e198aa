// The referral programme's records as the server sends them. Money is US cents.

export type PartnerStatus = "pending" | "approved" | "rejected" | "suspended";

export interface Partner {
  status: PartnerStatus | string;
  status_reason?: string | null;
  display_name?: string | null;
  agreement_version?: string | null;
}

export interface Summary {
  earned_usd_minor: number;
  payable_usd_minor: number;
  held_usd_minor: number;
  paid_usd_minor: number;
  minimum_payout_usd_minor?: number | null;
  next_payout_date?: string | null;
  clicks: number;
  signups: number;
  paying: number;
}

export interface ReferralLink {
  id: string;
  label: string | null;
  code: string;
  destination_path: string | null;
  is_active: boolean;
  clicks: number;
  signups: number;
}

export interface Destination {
  path: string;
  label: string;
}

export interface ActivityDay {
  date: string;
  clicks: number;
  signups: number;
  paying: number;
}

export interface Activity {
  series: ActivityDay[];
  totals: { clicks: number; signups: number; paying: number };
  by_link: Array<{ link_id: string; clicks: number }>;
}

export interface Referral {
  id: string;
  business_name: string | null;
  status: string;
  status_reason?: string | null;
  attributed_at: string;
  first_paid_at?: string | null;
  source?: string | null;
  earned_usd_minor: number;
}

export interface CommissionLine {
  id: string;
  created_at: string;
  business_name: string | null;
  kind: string;
  note?: string | null;
  period_months?: number | null;
  base_usd_minor: number;
  rate_bps: number;
  amount_usd_minor: number;
  status: string;
  available_at?: string | null;
}

export type PayoutMethod = "mobile_money" | "bank";

export interface Payout {
  method: PayoutMethod | null;
  details: Record<string, string> | null;
  currency: string | null;
  tax_identifier?: string | null;
  verified: boolean;
  blockers?: string[] | null;
}
