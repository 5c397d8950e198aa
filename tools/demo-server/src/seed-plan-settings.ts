// How each demo business gets paid through its invoice links, what waits for
// approval, what the assistant may do, the second approval on big bills, the
// plan it is on and what it paid for it, and the log of those changes.

export const RAIL_PROVIDERS: Record<string, Array<[code: string, name: string]>> = {
  hosted_checkout: [["manual_link", "Hosted checkout link"], ["paystack", "Paystack"], ["flutterwave", "Flutterwave"]],
  mobile_money: [["mtn_ug", "MTN Mobile Money Uganda"], ["airtel_ug", "Airtel Money Uganda"], ["other_mobile_money", "Other mobile money rail"]],
  bank_transfer: [["stanbic_ug", "Stanbic Bank Uganda"], ["absa_ug", "Absa Bank Uganda"], ["dfcu_ug", "DFCU Bank Uganda"], ["other_bank", "Other bank"]],
};

export interface PaymentRail {
  enabled: boolean;
  rail_type: string;
  provider_code: string;
  provider_name: string;
  label: string | null;
  action_label: string | null;
  action_url: string | null;
  instructions: string | null;
  country_code: string;
  environment: string;
  account_name: string | null;
  account_number: string | null;
  phone_number: string | null;
  bank_name: string | null;
  branch_name: string | null;
  reference_label: string | null;
  reference_value: string | null;
  support_phone: string | null;
}

export interface ApprovalPolicy {
  preset_key: string;
  owner_approval_enabled: boolean;
  owner_approval_threshold_minor: number;
  evidence_request_enabled: boolean;
  evidence_request_threshold_minor: number;
  evidence_auto_resolve: boolean;
  accountant_review_enabled: boolean;
  accountant_review_threshold_minor: number;
}

export interface AiSettings {
  brand_name: string;
  enabled: boolean;
  allow_summaries: boolean;
  allow_recommendations: boolean;
  allow_workflow_automation: boolean;
  allow_agentic_actions: boolean;
  allow_data_modification_by_ai: boolean;
  require_owner_confirmation_for_writes: boolean;
  optimization_mode: "balanced" | "quality" | "cost";
  daily_token_budget: number;
  monthly_token_budget: number;
  summary_output_tokens: number;
  reasoning_output_tokens: number;
}

export interface Subscription {
  package_name: string;
  status: string;
  status_detail: string | null;
  currency: string;
  price_minor: number;
  local_currency: string | null;
  local_price_minor: number | null;
  billing_interval: string;
  is_in_trial: boolean;
  days_until_trial_end: number | null;
  days_until_renewal: number | null;
  enforcement_enabled: boolean;
  copilot_usage: { consumed_tokens: number; included_tokens: number; addon_tokens: number; available_tokens: number; overage_tokens: number };
  addons: Array<{ id: string; package_name: string; quantity: number; currency: string; price_minor: number; billing_interval: string }>;
}

export interface SubscriptionPayment {
  id: string;
  package_name: string | null;
  months: number;
  paid_at: string;
  provider: string;
  amount_minor: number;
  currency: string;
  status: string;
}

export interface AuditEntry {
  id: string;
  event_type: string;
  summary: string | null;
  actor: string;
  created_at: string;
}

export interface PlanSettings {
  rail: PaymentRail | null;
  policy: ApprovalPolicy;
  ai: AiSettings | null;
  second_approval_threshold_minor: number;
  subscription: Subscription;
  payments: SubscriptionPayment[];
  audit: AuditEntry[];
}

// By business id.
export type PlanSettingsBook = Record<string, PlanSettings>;

const daysAgo = (now: Date, n: number) => new Date(now.getTime() - n * 86_400_000).toISOString();

const AI_DEFAULTS: AiSettings = {
  brand_name: "Wendari",
  enabled: true,
  allow_summaries: true,
  allow_recommendations: true,
  allow_workflow_automation: true,
  allow_agentic_actions: true,
  allow_data_modification_by_ai: false,
  require_owner_confirmation_for_writes: true,
  optimization_mode: "balanced",
  daily_token_budget: 20_000,
  monthly_token_budget: 250_000,
  summary_output_tokens: 600,
  reasoning_output_tokens: 1_200,
};

// The second approval matches the bills' own rule at seed time: twice the
// owner's 5,000,000 major units.
export function seedPlanSettings(shopId: string, cafeId: string, now: Date): PlanSettingsBook {
  return {
    [shopId]: {
      rail: {
        enabled: true, rail_type: "mobile_money", provider_code: "mtn_ug", provider_name: "MTN Mobile Money Uganda",
        label: "Pay by Mobile Money", action_label: "Open secure checkout", action_url: null,
        instructions: "Send the exact amount, then keep the SMS.", country_code: "UG", environment: "sandbox",
        account_name: "Nakato General Store", account_number: null, phone_number: "+256 772 000 111", bank_name: null, branch_name: null,
        reference_label: "Reference", reference_value: null, support_phone: "+256 414 123 456",
      },
      policy: {
        preset_key: "custom", owner_approval_enabled: true, owner_approval_threshold_minor: 500_000,
        evidence_request_enabled: true, evidence_request_threshold_minor: 100_000, evidence_auto_resolve: true,
        accountant_review_enabled: false, accountant_review_threshold_minor: 2_000_000,
      },
      ai: { ...AI_DEFAULTS },
      second_approval_threshold_minor: 10_000_000,
      subscription: {
        package_name: "Growth", status: "active", status_detail: null, currency: "USD", price_minor: 2_900,
        local_currency: "UGX", local_price_minor: 107_000, billing_interval: "month", is_in_trial: false,
        days_until_trial_end: null, days_until_renewal: 12, enforcement_enabled: true,
        copilot_usage: { consumed_tokens: 182_400, included_tokens: 250_000, addon_tokens: 50_000, available_tokens: 117_600, overage_tokens: 0 },
        addons: [{ id: "add-kla-1", package_name: "Extra Wendari tokens", quantity: 1, currency: "UGX", price_minor: 18_500, billing_interval: "month" }],
      },
      payments: [
        { id: "spy-kla-3", package_name: "Growth", months: 1, paid_at: daysAgo(now, 18), provider: "mtn_momo", amount_minor: 125_500, currency: "UGX", status: "completed" },
        { id: "spy-kla-2", package_name: "Growth", months: 1, paid_at: daysAgo(now, 48), provider: "airtel_money", amount_minor: 125_500, currency: "UGX", status: "completed" },
        { id: "spy-kla-1", package_name: null, months: 3, paid_at: daysAgo(now, 50), provider: "card", amount_minor: 321_000, currency: "UGX", status: "failed" },
      ],
      audit: [
        { id: "aud-kla-2", event_type: "approval_policy_updated", summary: "Owner approval now over UGX 500,000.", actor: "Amina Nakato", created_at: daysAgo(now, 6) },
        { id: "aud-kla-1", event_type: "ai_settings_updated", summary: null, actor: "Amina Nakato", created_at: daysAgo(now, 21) },
      ],
    },
    [cafeId]: {
      rail: null,
      policy: {
        preset_key: "custom", owner_approval_enabled: false, owner_approval_threshold_minor: 0,
        evidence_request_enabled: false, evidence_request_threshold_minor: 0, evidence_auto_resolve: false,
        accountant_review_enabled: false, accountant_review_threshold_minor: 0,
      },
      ai: null,
      second_approval_threshold_minor: 1_000_000_000,
      subscription: {
        package_name: "Starter", status: "trialing", status_detail: null, currency: "USD", price_minor: 1_500,
        local_currency: null, local_price_minor: null, billing_interval: "month", is_in_trial: true,
        days_until_trial_end: 9, days_until_renewal: null, enforcement_enabled: false,
        copilot_usage: { consumed_tokens: 61_250, included_tokens: 50_000, addon_tokens: 0, available_tokens: 0, overage_tokens: 11_250 },
        addons: [],
      },
      payments: [],
      audit: [],
    },
  };
}
