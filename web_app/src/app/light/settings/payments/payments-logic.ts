// "Getting paid": the payment panel an invoice link shows, as the settings
// page edits it — the rail types and their providers, the form read from the
// business record, and the body a save sends.

export const BUSINESS_PATH = "/businesses/current";
export const RAIL_PATH = "/businesses/current/public-payment-rail";

export type RailType = "hosted_checkout" | "mobile_money" | "bank_transfer";

export const RAIL_TYPES: ReadonlyArray<{ type: RailType; label: string; providers: ReadonlyArray<{ code: string; label: string }> }> = [
  {
    type: "hosted_checkout",
    label: "Hosted checkout",
    providers: [
      { code: "manual_link", label: "Hosted checkout link" },
      { code: "paystack", label: "Paystack" },
      { code: "flutterwave", label: "Flutterwave" },
    ],
  },
  {
    type: "mobile_money",
    label: "Mobile money collection",
    providers: [
      { code: "mtn_ug", label: "MTN Mobile Money Uganda" },
      { code: "airtel_ug", label: "Airtel Money Uganda" },
      { code: "other_mobile_money", label: "Other mobile money rail" },
    ],
  },
  {
    type: "bank_transfer",
    label: "Bank transfer",
    providers: [
      { code: "stanbic_ug", label: "Stanbic Bank Uganda" },
      { code: "absa_ug", label: "Absa Bank Uganda" },
      { code: "dfcu_ug", label: "DFCU Bank Uganda" },
      { code: "other_bank", label: "Other bank" },
    ],
  },
];

const TEXT_KEYS = [
  "label", "action_label", "action_url", "instructions", "account_name", "account_number", "phone_number", "bank_name", "branch_name",
  "reference_label", "reference_value", "support_phone",
] as const;
type TextKey = (typeof TEXT_KEYS)[number];

export type RailForm = { enabled: boolean; rail_type: RailType; provider_code: string; country_code: string; environment: string } & Record<TextKey, string>;

export type RailRecord = Partial<Record<TextKey | "provider_code" | "country_code" | "environment" | "rail_type" | "provider_name", string | null>> & { enabled?: boolean | null };

export interface PaymentsBusiness {
  public_payment_rail?: RailRecord | null;
}

const typeOf = (t: unknown): RailType => (RAIL_TYPES.some((r) => r.type === t) ? (t as RailType) : "hosted_checkout");
export const providersOf = (t: RailType) => RAIL_TYPES.find((r) => r.type === t)!.providers;
export const providerName = (t: RailType, code: string) => providersOf(t).find((p) => p.code === code)?.label ?? code;

// A business without a rail starts from a switched-off hosted checkout link.
export const DEFAULT_FORM: RailForm = {
  enabled: false, rail_type: "hosted_checkout", provider_code: "manual_link", country_code: "UG", environment: "sandbox",
  label: "Pay online", action_label: "Open secure checkout", action_url: "", instructions: "", account_name: "", account_number: "",
  phone_number: "", bank_name: "", branch_name: "", reference_label: "", reference_value: "", support_phone: "",
};

export function formOf(rail: RailRecord | null | undefined): RailForm {
  if (!rail) return { ...DEFAULT_FORM };
  const f: RailForm = { ...DEFAULT_FORM, enabled: rail.enabled === true, rail_type: typeOf(rail.rail_type) };
  f.provider_code = rail.provider_code && providersOf(f.rail_type).some((p) => p.code === rail.provider_code) ? rail.provider_code : providersOf(f.rail_type)[0]!.code;
  if (rail.country_code) f.country_code = rail.country_code;
  if (rail.environment) f.environment = rail.environment;
  for (const k of TEXT_KEYS) f[k] = rail[k] ?? "";
  return f;
}

// Choosing a type selects its first provider.
export const chooseType = (f: RailForm, t: RailType): RailForm => (t === f.rail_type ? f : { ...f, rail_type: t, provider_code: providersOf(t)[0]!.code });

export const sameForm = (a: RailForm, b: RailForm) => (Object.keys(a) as (keyof RailForm)[]).every((k) => a[k] === b[k]);

const orNull = (v: string) => (v.trim() === "" ? null : v.trim());

export function railBody(f: RailForm) {
  return {
    enabled: f.enabled,
    rail_type: f.rail_type,
    provider_code: f.provider_code,
    label: orNull(f.label),
    action_label: orNull(f.action_label),
    action_url: orNull(f.action_url),
    instructions: orNull(f.instructions),
    country_code: f.country_code,
    account_name: orNull(f.account_name),
    account_number: orNull(f.account_number),
    phone_number: orNull(f.phone_number),
    bank_name: orNull(f.bank_name),
    branch_name: orNull(f.branch_name),
    reference_label: orNull(f.reference_label),
    reference_value: orNull(f.reference_value),
    support_phone: orNull(f.support_phone),
  };
}

export const TEXTS = {
  title: "Getting paid",
  detail: "What a customer is shown when they open an invoice link and come to pay.",
  what: "how customers pay you",
  linksTitle: "On your invoice links",
  show: "Show customers how to pay",
  showHint: "Off means the invoice link shows the amount and nothing about paying it.",
  howTitle: "How they pay",
  howDetail: "Pick the one you actually collect on.",
  provider: "Provider",
  seeTitle: "What they see",
  seeDetail: "The words on the payment panel.",
  heading: "Heading",
  button: "Button",
  more: "Anything else they should know",
  moreHint: "Shown under the details. Keep it short.",
  checkoutTitle: "The checkout",
  checkoutDetail: "Where the button sends them.",
  checkoutLink: "Checkout link",
  checkoutHint: "Leave it empty if your provider is set up in full settings — the link is made per invoice then.",
  momoTitle: "Your mobile money",
  momoDetail: "Exactly as it should be sent.",
  number: "Number",
  registered: "Registered name",
  registeredHint: "Customers check this before they send.",
  bankTitle: "Your bank account",
  bank: "Bank",
  branch: "Branch",
  accountName: "Account name",
  accountNumber: "Account number",
  matchTitle: "Matching the money back",
  matchDetail: "What you ask them to put as the reference, so you can tell whose payment it is.",
  callIt: "Call it",
  callItPlaceholder: "Reference",
  fixed: "Fixed reference",
  fixedHint: "Leave empty to use the invoice number, which is what most businesses want.",
  support: "Number they can call",
  supportHint: "Shown when a payment does not go through.",
  cards: "Using Paystack or Flutterwave to take card payments? Their keys are held by VEK rather than typed in here, so ask support to connect them once — everything above is yours to change any time.",
  saved: "Saved. New invoice links show this straight away.",
  loading: "Loading how customers pay…",
  loadWhat: "how customers pay",
} as const;
