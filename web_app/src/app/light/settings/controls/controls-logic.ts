// "Controls": what waits for approval and what the assistant may do, as the
// settings page edits them — the forms read from the business record, the
// bodies a save sends, the ready-made presets, the changes log's lines and
// the second approval on big bills.
import { amountInputText, formatMoneyMinor, readTypedAmount, shortDateTime, wordsForCode } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";

export const BUSINESS_PATH = "/businesses/current";
export const POLICY_PATH = "/businesses/current/approval-policy";
export const PRESETS_PATH = "/businesses/current/approval-policy/presets";
export const AI_PATH = "/businesses/current/ai-settings";
export const AUDIT_PATH = "/businesses/current/audit?limit=12";
export const BILL_SETTINGS_PATH = "/bills/settings";

export interface PolicyRecord {
  preset_key?: string | null;
  owner_approval_enabled?: boolean | null;
  owner_approval_threshold_minor?: number | null;
  evidence_request_enabled?: boolean | null;
  evidence_request_threshold_minor?: number | null;
  evidence_auto_resolve?: boolean | null;
  accountant_review_enabled?: boolean | null;
  accountant_review_threshold_minor?: number | null;
}

export interface AiRecord {
  brand_name?: string | null;
  operating_mode?: string | null;
  enabled?: boolean | null;
  allow_summaries?: boolean | null;
  allow_recommendations?: boolean | null;
  allow_workflow_automation?: boolean | null;
  allow_agentic_actions?: boolean | null;
  allow_data_modification_by_ai?: boolean | null;
  require_owner_confirmation_for_writes?: boolean | null;
  optimization_mode?: string | null;
  daily_token_budget?: number | null;
  monthly_token_budget?: number | null;
  summary_output_tokens?: number | null;
  reasoning_output_tokens?: number | null;
}

export interface ControlsBusiness {
  base_currency?: string | null;
  approval_policy?: PolicyRecord | null;
  ai_settings?: AiRecord | null;
}

export interface Preset {
  key: string;
  label: string;
  description?: string | null;
  recommended?: boolean | null;
  settings?: PolicyRecord | null;
}

export interface AuditItem {
  id: string;
  event_type?: string | null;
  summary?: string | null;
  created_at?: string | null;
}

// Amounts are in the base currency; "UGX" when the business names none.
export const currencyOf = (b: ControlsBusiness | null) => b?.base_currency || "UGX";

const num = (v: number | null | undefined) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const on = (v: boolean | null | undefined) => v === true;

// ---- approvals ------------------------------------------------------------

export interface PolicyForm {
  preset_key: string;
  owner: boolean;
  ownerAmount: string;
  evidence: boolean;
  evidenceAmount: string;
  evidenceAutoResolve: boolean;
  review: boolean;
  reviewAmount: string;
}

const amountField = (minor: number | null | undefined, currency: string) => amountInputText(num(minor), currency);

export function policyForm(p: PolicyRecord | null | undefined, currency: string, key?: string): PolicyForm {
  return {
    preset_key: key ?? p?.preset_key ?? "custom",
    owner: on(p?.owner_approval_enabled),
    ownerAmount: amountField(p?.owner_approval_threshold_minor, currency),
    evidence: on(p?.evidence_request_enabled),
    evidenceAmount: amountField(p?.evidence_request_threshold_minor, currency),
    evidenceAutoResolve: on(p?.evidence_auto_resolve),
    review: on(p?.accountant_review_enabled),
    reviewAmount: amountField(p?.accountant_review_threshold_minor, currency),
  };
}

// A threshold that does not read as an amount: nothing is saved.
export const policyUnread = (f: Pick<PolicyForm, "ownerAmount" | "evidenceAmount" | "reviewAmount">, currency: string) =>
  [f.ownerAmount, f.evidenceAmount, f.reviewAmount].some((t) => amountUnread(t, currency));

// An empty field reads as 0.
export const readThreshold = (text: string, currency: string) => Math.max(0, readTypedAmount(text, currency) ?? 0);

export function policyBody(f: PolicyForm, currency: string) {
  return {
    preset_key: f.preset_key,
    owner_approval_enabled: f.owner,
    owner_approval_threshold_minor: readThreshold(f.ownerAmount, currency),
    evidence_request_enabled: f.evidence,
    evidence_request_threshold_minor: readThreshold(f.evidenceAmount, currency),
    evidence_auto_resolve: f.evidenceAutoResolve,
    accountant_review_enabled: f.review,
    accountant_review_threshold_minor: readThreshold(f.reviewAmount, currency),
  };
}

// Any change by hand makes the policy the business's own.
export const changePolicy = (f: PolicyForm, change: Partial<Omit<PolicyForm, "preset_key">>): PolicyForm => ({ ...f, ...change, preset_key: "custom" });

// A ready-made policy loaded into the form; nothing is sent until it is saved.
export const applyPreset = (p: Preset, currency: string): PolicyForm => policyForm(p.settings, currency, p.key);
export const presetReady = (p: Preset) => `"${p.label}" is ready — save to apply it.`;

export const samePolicy = (a: PolicyForm, b: PolicyForm, currency: string) => JSON.stringify(policyBody(a, currency)) === JSON.stringify(policyBody(b, currency));

export function approvalHints(f: PolicyForm, currency: string) {
  const money = (text: string) => formatMoneyMinor(readThreshold(text, currency), currency);
  return {
    owner: f.owner ? `Anything over ${money(f.ownerAmount)} waits for you.` : "Everything goes straight into the books.",
    evidence: f.evidence ? `A spend over ${money(f.evidenceAmount)} is flagged until a receipt is attached.` : "No receipt is ever asked for.",
    review: f.review ? `Anything over ${money(f.reviewAmount)} goes to them.` : "Nothing is sent for review.",
  };
}

// ---- the assistant ----------------------------------------------------------

export type Optimisation = "balanced" | "quality" | "cost";

export interface AiForm {
  enabled: boolean;
  summaries: boolean;
  recommendations: boolean;
  actions: boolean;
  modify: boolean;
  confirm: boolean;
  optimization: Optimisation;
  daily: string;
  monthly: string;
  summaryTokens: number;
  reasoningTokens: number;
}

const optimisation = (v: unknown): Optimisation => (v === "quality" || v === "cost" ? v : "balanced");

export function aiForm(a: AiRecord): AiForm {
  return {
    enabled: on(a.enabled),
    summaries: on(a.allow_summaries),
    recommendations: on(a.allow_recommendations),
    // One switch stands for both: acting when asked, always as a proposal.
    actions: on(a.allow_workflow_automation) || on(a.allow_agentic_actions),
    modify: on(a.allow_data_modification_by_ai),
    confirm: a.require_owner_confirmation_for_writes !== false,
    optimization: optimisation(a.optimization_mode),
    daily: String(num(a.daily_token_budget)),
    monthly: String(num(a.monthly_token_budget)),
    summaryTokens: num(a.summary_output_tokens),
    reasoningTokens: num(a.reasoning_output_tokens),
  };
}

// Token counts keep their digits only; empty is 0.
export const digitsOnly = (text: string) => text.replace(/\D/g, "");
const count = (text: string) => (digitsOnly(text) === "" ? 0 : Number(digitsOnly(text)));

export function aiBody(f: AiForm) {
  return {
    enabled: f.enabled,
    allow_summaries: f.summaries,
    allow_recommendations: f.recommendations,
    allow_workflow_automation: f.actions,
    allow_agentic_actions: f.actions,
    allow_data_modification_by_ai: f.modify,
    require_owner_confirmation_for_writes: f.confirm,
    optimization_mode: f.optimization,
    daily_token_budget: count(f.daily),
    monthly_token_budget: count(f.monthly),
    summary_output_tokens: f.summaryTokens,
    reasoning_output_tokens: f.reasoningTokens,
  };
}

export const sameAi = (a: AiForm, b: AiForm) => JSON.stringify(aiBody(a)) === JSON.stringify(aiBody(b));

export const assistantName = (a: AiRecord | null | undefined) => a?.brand_name || "Wendari";
export const modeLine = (a: AiRecord) => `Right now: ${wordsForCode(a.operating_mode || (a.enabled ? "on" : "off"))}.`;

export const OPTIMISATIONS: ReadonlyArray<{ value: Optimisation; label: string }> = [
  { value: "balanced", label: "Balanced" },
  { value: "quality", label: "Careful" },
  { value: "cost", label: "Quick and cheap" },
];

// ---- what changed here ----------------------------------------------------

const eventWords = (type: string | null | undefined) => {
  const t = (type ?? "").replace(/_/g, " ").trim();
  return t.charAt(0).toUpperCase() + t.slice(1);
};

export const changeLine = (c: AuditItem, timeZone?: string) =>
  `${c.summary || eventWords(c.event_type)}${c.created_at ? ` · ${shortDateTime(c.created_at, timeZone)}` : ""}`;

// ---- two approvals for big bills --------------------------------------------

export const secondApprovalText = (minor: number | null | undefined, currency: string) => (num(minor) > 0 ? amountInputText(num(minor), currency) : "");

// Grouping by commas or blanks reads; empty is 0.
export const readSecondApproval = (text: string, currency: string) => Math.max(0, readTypedAmount(text, currency) ?? 0);

export const secondApprovalNotice = (minor: number, currency: string) =>
  minor > 0 ? `Bills of ${formatMoneyMinor(minor, currency)} or more now need two approvals.` : "One approval is enough again.";

export const TEXTS = {
  title: "Controls",
  detail: "What needs signing off before it counts, and what Wendari is allowed to do.",
  what: "the controls",
  loading: "Loading the controls…",
  loadWhat: "the controls",
  approvalsTitle: "Approvals",
  approvalsDetail: "Big spends wait for you instead of going straight into the books.",
  readyMade: "Ready-made",
  hideReadyMade: "Hide ready-made",
  presetsLoading: "Loading the ready-made rules…",
  presetsWhat: "the ready-made rules",
  owner: "I approve big amounts",
  overAmount: (code: string) => `Over this amount (${code})`,
  evidence: "Ask for a receipt",
  autoResolve: "Clear it as soon as the receipt arrives",
  review: "My accountant reviews large entries",
  assistantOn: "What the assistant may do in this business.",
  assistantOff: "The assistant is not connected yet.",
  isOn: (name: string) => `${name} is on`,
  summaries: "Read my books and summarise them",
  summariesHint: "Your morning briefing and the plain-words answers.",
  recommendations: "Suggest what to do",
  recommendationsHint: "What to pay first, who to chase, where the money is going.",
  actions: "Do things when I ask it to",
  actionsHint: "Write the invoice, record the expense — as a proposal you confirm.",
  modify: "Change what is already recorded",
  modifyHint: "Off means it can add, never edit.",
  confirm: "Ask me before anything is written",
  confirmHint: "Leave this on unless you have a reason not to.",
  spend: "How much it may spend",
  howItWorks: "How it works",
  howHint: "Careful thinks harder on fewer questions; quick answers more, more briefly.",
  day: "A day",
  dayHint: "0 means no daily limit.",
  month: "A month",
  tokens: "Counted in tokens — roughly a word each. Your plan's allowance is on",
  yourPlan: "Your plan",
  saved: "Saved. Anything already waiting has been looked at again under the new rules.",
  changes: "What changed here",
  hideChanges: "Hide what changed here",
  noChanges: "Nothing has been changed here yet.",
  changesLoading: "Loading what changed…",
  changesWhat: "what changed here",
  billsTitle: "Two approvals for big bills",
  billsDetail:
    "Bills at or above this amount need two different people to approve them before they can be paid — the owner first, then the accountant (or another owner). Leave empty for one approval.",
  billsPlaceholder: "No second approval",
  billsSave: "Save",
  billsFailed: "Could not save.",
  billsLoading: "Loading the bill approval amount…",
  billsWhat: "the bill approval amount",
} as const;
