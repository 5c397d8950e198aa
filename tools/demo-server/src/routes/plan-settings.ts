// The settings behind getting paid, the controls and the plan: the invoice
// links' payment rail, the approval policy and its ready-made presets, what
// the assistant may do, the second approval on big bills, the parts of the
// product a business uses, and what it paid for its plan. Only the owner
// changes any of it; every change is written to the business's audit log.
import { randomUUID } from "node:crypto";
import { ApiFail, bodyObject, intField, invalid, ok, patchFlag, patchInt, patchText, type Context, type Route } from "../http.js";
import { currencyDigits } from "../state/currency.js";
import { RAIL_PROVIDERS, type AiSettings, type ApprovalPolicy, type PaymentRail, type PlanSettings } from "../seed-plan-settings.js";
import type { Business } from "../state.js";
import { activeBusiness, formatMinor, signedIn } from "./common.js";
import { aiView, BLANK_POLICY, secondApprovalFor, settingsOf } from "../state/plan-settings.js";

export const OWNER_ONLY_TEXT = "Only the owner can change this.";
export const PARTS = ["accounts", "inventory", "hr", "ngo", "circles"] as const;
export const MODULES_TEXT = "Choose from business, accounts, inventory, hr, ngo and circles.";
export const LINK_TEXT = "The checkout link must start with https:// or http://.";
export const AMOUNT_TEXT = "Enter the amount as a whole number of minor units, 0 or more.";

function owned(ctx: Context): { b: Business; s: PlanSettings } {
  const b = activeBusiness(ctx);
  if (signedIn(ctx).memberships[b.id] !== "owner") throw new ApiFail(403, OWNER_ONLY_TEXT);
  return { b, s: settingsOf(ctx.state, b) };
}

function log(ctx: Context, s: PlanSettings, event_type: string, summary: string | null) {
  s.audit.unshift({ id: `aud-${randomUUID()}`, event_type, summary, actor: ctx.user?.display_name ?? "Owner", created_at: ctx.state.now().toISOString() });
}

const text = (body: Record<string, unknown>, key: string, old: string | null) => patchText(body, key, old, 300);
const amount = (body: Record<string, unknown>, key: string, old: number) => patchInt(body, key, old, { min: 0, message: AMOUNT_TEXT });

function patchRail(ctx: Context) {
  const { b, s } = owned(ctx);
  const body = bodyObject(ctx);
  const old: PaymentRail = s.rail ?? {
    enabled: false, rail_type: "hosted_checkout", provider_code: "manual_link", provider_name: "Hosted checkout link", label: "Pay online",
    action_label: "Open secure checkout", action_url: null, instructions: null, country_code: b.country_code, environment: "sandbox",
    account_name: null, account_number: null, phone_number: null, bank_name: null, branch_name: null, reference_label: null, reference_value: null, support_phone: null,
  };
  const railType = text(body, "rail_type", old.rail_type) ?? "";
  const providers = RAIL_PROVIDERS[railType];
  if (!providers) throw invalid([["body", "rail_type"], "Choose hosted_checkout, mobile_money or bank_transfer."]);
  const code = text(body, "provider_code", body.rail_type === undefined ? old.provider_code : null) ?? providers[0]![0];
  const provider = providers.find(([c]) => c === code);
  if (!provider) throw invalid([["body", "provider_code"], `Choose one of ${providers.map(([c]) => c).join(", ")}.`]);
  const url = text(body, "action_url", old.action_url);
  // A link every customer is sent to: a web address, never a script.
  if (url !== null && !/^https?:\/\/[^\s]+$/i.test(url)) throw invalid([["body", "action_url"], LINK_TEXT]);
  const country = (text(body, "country_code", old.country_code) ?? b.country_code).toUpperCase();
  if (!/^[A-Z]{2}$/.test(country)) throw invalid([["body", "country_code"], "Value is not valid"]);
  s.rail = {
    ...old,
    enabled: patchFlag(body, "enabled", old.enabled), rail_type: railType, provider_code: provider[0], provider_name: provider[1],
    label: text(body, "label", old.label), action_label: text(body, "action_label", old.action_label), action_url: url,
    instructions: text(body, "instructions", old.instructions), country_code: country,
    account_name: text(body, "account_name", old.account_name), account_number: text(body, "account_number", old.account_number),
    phone_number: text(body, "phone_number", old.phone_number), bank_name: text(body, "bank_name", old.bank_name),
    branch_name: text(body, "branch_name", old.branch_name), reference_label: text(body, "reference_label", old.reference_label),
    reference_value: text(body, "reference_value", old.reference_value), support_phone: text(body, "support_phone", old.support_phone),
  };
  log(ctx, s, "payment_rail_updated", s.rail.enabled ? `Invoice links show ${provider[1]}.` : "Invoice links show no payment details.");
  return ok(s.rail);
}

// Amounts in major units of the business's currency, for the presets.
function major(b: Business, units: number): number {
  return units * 10 ** currencyDigits(b.base_currency);
}

function presets(b: Business) {
  const small = b.base_currency === "UGX" ? 1 : 0.04;
  const at = (units: number) => major(b, Math.round(units * small));
  const policy = (p: Partial<ApprovalPolicy>): Omit<ApprovalPolicy, "preset_key"> => {
    const { preset_key: _k, ...rest } = { ...BLANK_POLICY, ...p };
    return rest;
  };
  return [
    {
      key: "owner_signs", label: "Owner signs off", recommended: true,
      description: "Big spends wait for you, and a receipt is asked for on anything sizeable.",
      settings: policy({ owner_approval_enabled: true, owner_approval_threshold_minor: at(500_000), evidence_request_enabled: true, evidence_request_threshold_minor: at(100_000), evidence_auto_resolve: true }),
    },
    {
      key: "with_accountant", label: "Owner and accountant", recommended: false,
      description: "As above, and large entries also go to your accountant.",
      settings: policy({
        owner_approval_enabled: true, owner_approval_threshold_minor: at(500_000), evidence_request_enabled: true, evidence_request_threshold_minor: at(100_000),
        evidence_auto_resolve: true, accountant_review_enabled: true, accountant_review_threshold_minor: at(2_000_000),
      }),
    },
    { key: "straight_in", label: "Straight into the books", recommended: false, description: "Nothing waits and no receipt is asked for.", settings: policy({}) },
  ];
}

function patchPolicy(ctx: Context) {
  const { b, s } = owned(ctx);
  const body = bodyObject(ctx);
  const old = s.policy;
  const key = text(body, "preset_key", old.preset_key) ?? "custom";
  if (key !== "custom" && !presets(b).some((p) => p.key === key)) throw invalid([["body", "preset_key"], "That ready-made policy is not known."]);
  s.policy = {
    preset_key: key,
    owner_approval_enabled: patchFlag(body, "owner_approval_enabled", old.owner_approval_enabled),
    owner_approval_threshold_minor: amount(body, "owner_approval_threshold_minor", old.owner_approval_threshold_minor),
    evidence_request_enabled: patchFlag(body, "evidence_request_enabled", old.evidence_request_enabled),
    evidence_request_threshold_minor: amount(body, "evidence_request_threshold_minor", old.evidence_request_threshold_minor),
    evidence_auto_resolve: patchFlag(body, "evidence_auto_resolve", old.evidence_auto_resolve),
    accountant_review_enabled: patchFlag(body, "accountant_review_enabled", old.accountant_review_enabled),
    accountant_review_threshold_minor: amount(body, "accountant_review_threshold_minor", old.accountant_review_threshold_minor),
  };
  const preset = presets(b).find((p) => p.key === key);
  log(ctx, s, "approval_policy_updated", preset ? `Approvals set to “${preset.label}”.` : "Approval rules changed.");
  return ok(s.policy);
}

const AI_FLAGS = [
  "enabled", "allow_summaries", "allow_recommendations", "allow_workflow_automation", "allow_agentic_actions",
  "allow_data_modification_by_ai", "require_owner_confirmation_for_writes",
] as const;
const AI_COUNTS = ["daily_token_budget", "monthly_token_budget", "summary_output_tokens", "reasoning_output_tokens"] as const;

function patchAi(ctx: Context) {
  const { s } = owned(ctx);
  const body = bodyObject(ctx);
  const old: AiSettings = s.ai ?? {
    brand_name: "Wendari", enabled: false, allow_summaries: true, allow_recommendations: true, allow_workflow_automation: false, allow_agentic_actions: false,
    allow_data_modification_by_ai: false, require_owner_confirmation_for_writes: true, optimization_mode: "balanced",
    daily_token_budget: 0, monthly_token_budget: 0, summary_output_tokens: 600, reasoning_output_tokens: 1_200,
  };
  const next: AiSettings = { ...old };
  for (const k of AI_FLAGS) next[k] = patchFlag(body, k, old[k]);
  for (const k of AI_COUNTS) next[k] = amount(body, k, old[k]);
  const mode = body.optimization_mode ?? old.optimization_mode;
  if (mode !== "balanced" && mode !== "quality" && mode !== "cost") throw invalid([["body", "optimization_mode"], "Choose balanced, quality or cost."]);
  next.optimization_mode = mode;
  s.ai = next;
  log(ctx, s, "ai_settings_updated", next.enabled ? null : `${next.brand_name} turned off.`);
  return ok(aiView(next));
}

function auditList(ctx: Context) {
  const b = activeBusiness(ctx);
  const raw = Number(ctx.query.get("limit") ?? "50");
  const limit = Number.isInteger(raw) && raw > 0 ? Math.min(raw, 200) : 50;
  const items = settingsOf(ctx.state, b).audit.slice(0, limit);
  return ok({ items, total: items.length });
}

function putBillSettings(ctx: Context) {
  const { b, s } = owned(ctx);
  const body = bodyObject(ctx);
  const v = intField(body, "second_approval_threshold_minor", { min: 0, message: AMOUNT_TEXT })!;
  s.second_approval_threshold_minor = v;
  log(ctx, s, "bill_settings_updated", v > 0 ? `Bills of ${formatMinor(v, b.base_currency)} or more need two approvals.` : "One approval is enough for every bill.");
  return ok({ second_approval_threshold_minor: v });
}

function patchModules(ctx: Context) {
  const { b, s } = owned(ctx);
  const list = bodyObject(ctx).modules;
  if (!Array.isArray(list) || !list.every((m) => typeof m === "string" && (m === "business" || (PARTS as readonly string[]).includes(m)))) {
    throw invalid([["body", "modules"], MODULES_TEXT]);
  }
  const parts = PARTS.filter((p) => list.includes(p));
  // Everything, or nothing chosen, is the whole product.
  b.modules = list.includes("business") || parts.length === 0 || parts.length === PARTS.length ? ["business"] : parts;
  log(ctx, s, "modules_updated", `Parts in use: ${b.modules.join(", ")}.`);
  return ok({ modules: b.modules });
}

export const planSettingsRoutes: Route[] = [
  { method: "PATCH", pattern: "/businesses/current/public-payment-rail", handler: patchRail },
  { method: "GET", pattern: "/businesses/current/approval-policy/presets", handler: (ctx) => ok(presets(activeBusiness(ctx))) },
  { method: "PATCH", pattern: "/businesses/current/approval-policy", handler: patchPolicy },
  { method: "PATCH", pattern: "/businesses/current/ai-settings", handler: patchAi },
  { method: "GET", pattern: "/businesses/current/audit", handler: auditList },
  { method: "GET", pattern: "/bills/settings", handler: (ctx) => ok({ second_approval_threshold_minor: secondApprovalFor(ctx.state, activeBusiness(ctx)) }) },
  { method: "PUT", pattern: "/bills/settings", handler: putBillSettings },
  { method: "PATCH", pattern: "/businesses/modules", handler: patchModules },
  {
    method: "GET",
    pattern: "/subscription/payments",
    handler: (ctx) => {
      const items = settingsOf(ctx.state, activeBusiness(ctx)).payments;
      return ok({ items, total: items.length });
    },
  },
];

