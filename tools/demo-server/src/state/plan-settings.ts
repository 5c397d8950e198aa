// Each business's plan, payment rail, approval policy and assistant settings,
// made with the starting values the first time they are read.
import type { AiSettings, ApprovalPolicy, PlanSettings } from "../seed-plan-settings.js";
import type { Business, DemoState } from "../state.js";

export const BLANK_POLICY: ApprovalPolicy = {
  preset_key: "custom", owner_approval_enabled: false, owner_approval_threshold_minor: 0,
  evidence_request_enabled: false, evidence_request_threshold_minor: 0, evidence_auto_resolve: false,
  accountant_review_enabled: false, accountant_review_threshold_minor: 0,
};

export function settingsOf(state: DemoState, b: Business): PlanSettings {
  const s = state.planSettings[b.id];
  if (s) return s;
  const made: PlanSettings = {
    rail: null, policy: { ...BLANK_POLICY }, ai: null, second_approval_threshold_minor: 0,
    subscription: {
      package_name: "Starter", status: "trialing", status_detail: null, currency: "USD", price_minor: 1_500, local_currency: null, local_price_minor: null,
      billing_interval: "month", is_in_trial: true, days_until_trial_end: 14, days_until_renewal: null, enforcement_enabled: false,
      copilot_usage: { consumed_tokens: 0, included_tokens: 50_000, addon_tokens: 0, available_tokens: 50_000, overage_tokens: 0 }, addons: [],
    },
    payments: [], audit: [],
  };
  state.planSettings[b.id] = made;
  return made;
}

// The assistant's mode in one word, from what it may do.
export function operatingMode(ai: AiSettings): string {
  if (!ai.enabled) return "off";
  if (ai.allow_agentic_actions && ai.allow_data_modification_by_ai && !ai.require_owner_confirmation_for_writes) return "autonomous";
  if (ai.allow_agentic_actions || ai.allow_workflow_automation) return "assisted";
  if (ai.allow_recommendations) return "advisory";
  return "read_only";
}

export const aiView = (ai: AiSettings | null) => (ai ? { ...ai, operating_mode: operatingMode(ai) } : null);

// What "/businesses/current" carries of these settings.
export function planRecord(state: DemoState, b: Business) {
  const s = settingsOf(state, b);
  return { public_payment_rail: s.rail, approval_policy: s.policy, ai_settings: aiView(s.ai), modules: b.modules, subscription: s.subscription };
}

// The second-approval amount bills are held to (0: one approval is enough).
export const secondApprovalFor = (state: DemoState, b: Business) => settingsOf(state, b).second_approval_threshold_minor;
