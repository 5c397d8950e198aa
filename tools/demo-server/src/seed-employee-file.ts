// The records behind one person's file: what only the file keeps about a
// person, their letters, kit, licences, conduct records, contracts and exits.
// Built-in letter templates are shared by every business.

export interface CompensationItem {
  label: string;
  item_type: "allowance" | "deduction";
  amount_minor: number;
  is_active: boolean;
}

export type FileAccess = { status: "active" | "invited" | "suspended" | "revoked"; invite_phone: string | null; invite_email: string | null; last_login_at: string | null };

// What only a person's file keeps; who they are, their job, pay and standing
// are the staff record's, joined on the employee id.
export interface FileExtras {
  id: string;
  business_id: string;
  expected_day_of_month: number | null;
  payment_method: string | null;
  payment_account_label: string | null;
  compensation_items: CompensationItem[];
  notes: string | null;
  pay_basis: "salary" | "daily" | "hourly" | "piece";
  preboarding_sent_at: string | null;
  // the personal details the staff record does not hold
  personal: Record<string, string | null>;
  loans_outstanding_minor: number;
  access: FileAccess | null;
}

// A person as their file shows them: the staff record with the file's own part.
export interface FilePerson extends Omit<FileExtras, "personal"> {
  employee_name: string;
  employee_code: string | null;
  role_title: string | null;
  department_name: string | null;
  manager_employee_id: string | null;
  hire_date: string | null;
  confirmation_status: "probation" | "confirmed" | "extended" | "terminated";
  probation_end_at: string | null;
  is_active: boolean;
  employment_status: "active" | "offboarding" | "terminated";
  currency: string;
  default_amount_minor: number;
  payment_cadence: "monthly" | "biweekly" | "weekly";
  last_paid_at: string | null;
  phone: string | null;
  email: string | null;
  personal: Record<string, string | null>;
}

export interface LetterRecord {
  id: string;
  business_id: string;
  employee_id: string;
  title: string;
  body: string;
  kind: string;
  status: "issued" | "signed" | "void";
  requires_signature: boolean;
  signed_at: string | null;
  issued_at: string;
  issued_by_name: string;
  void_reason: string | null;
  template_ref: string | null;
}

export interface TemplateRecord {
  ref: string;
  business_id: string | null;
  kind: string;
  title: string;
  body: string;
  requires_signature: boolean;
  builtin_key: string | null;
}

export interface AssetRecord {
  id: string;
  business_id: string;
  employee_id: string;
  asset_label: string;
  asset_type: string;
  serial_number: string | null;
  issued_on: string;
  returned_on: string | null;
  due_back_on: string | null;
  status: "issued" | "returned";
  return_note: string | null;
  issue_note?: string | null;
}

export interface CredentialRecord {
  id: string;
  business_id: string;
  employee_id: string;
  credential_type: string;
  title: string | null;
  number: string | null;
  issuer: string | null;
  issued_on: string | null;
  expires_on: string | null;
}

export interface CaseRecord {
  id: string;
  business_id: string;
  employee_id: string | null;
  kind: string;
  title: string;
  occurred_on: string;
  site_id: string | null;
  details: string | null;
  outcome: string | null;
  status: "open" | "closed";
}

export interface FinalPayLine {
  key: string;
  label: string;
  kind: "earning" | "deduction";
  amount_minor: number;
  note: string | null;
}

export interface ExitInterview {
  reasons: string[];
  would_recommend: number | null;
  liked: string | null;
  improve: string | null;
}

export interface SeparationRecord {
  id: string;
  business_id: string;
  employee_id: string;
  status: "open" | "completed" | "cancelled";
  kind: string;
  last_day: string;
  reason: string | null;
  notice_given_on: string | null;
  eligible_for_rehire: boolean | null;
  final_run_id: string | null;
  exit_interview: ExitInterview | null;
  saved_lines: FinalPayLine[] | null;
  already_paid_this_month: boolean;
}

export interface ReviewRecord {
  id: string;
  business_id: string;
  employee_id: string;
  status: string;
  overall_rating: number | null;
  strengths: string | null;
  improvement_areas: string | null;
  period_end: string;
  created_at: string;
  reviewer_employee_id?: string | null;
  period_start?: string | null;
  note?: string | null;
}

export interface ContractRecord {
  id: string;
  business_id: string;
  employee_id: string;
  status: "active" | "ended" | "replaced" | "renewed";
  contract_type: string;
  start_on: string;
  end_on: string | null;
  notice_days: number | null;
  hours_per_week: number | null;
  note: string | null;
}

// Days of leave a year each business gives, by kind.
export const LEAVE_POLICIES: Record<string, number> = { annual: 21, sick: 30 };

export interface EmployeeFileBook {
  extras: FileExtras[];
  letters: LetterRecord[];
  // The businesses' own templates; the built-in ones are BUILT_IN_TEMPLATES.
  templates: TemplateRecord[];
  assets: AssetRecord[];
  credentials: CredentialRecord[];
  cases: CaseRecord[];
  separations: SeparationRecord[];
  reviews: ReviewRecord[];
  contracts: ContractRecord[];
}

const builtin = (key: string, kind: string, title: string, body: string, requires_signature = true): TemplateRecord => ({
  ref: `builtin:${key}`, business_id: null, kind, title, body, requires_signature, builtin_key: key,
});

export const BUILT_IN_TEMPLATES: TemplateRecord[] = [
  builtin("offer", "offer", "Offer of employment", "Dear {{first_name}},\n\n{{business_name}} is glad to offer you the post of {{role_title}} from {{start_date}}, at {{pay}}.\n\nPlease sign to accept."),
  builtin("contract", "contract", "Employment contract", "This contract is between {{business_name}} and {{full_name}}, employed as {{role_title}} from {{hire_date}} at {{pay}}.\n\nNotice on either side: {{notice_days}} days."),
  builtin("contract_renewal", "contract", "Contract renewal", "Dear {{first_name}},\n\nYour contract as {{role_title}} is renewed from {{today}}. All other terms stay as they were."),
  builtin("promotion", "promotion", "Promotion letter", "Dear {{first_name}},\n\nWe are pleased to confirm your promotion to {{role_title}} from {{today}}. Your pay is now {{pay}}."),
  builtin("pay_change", "pay_change", "Pay change letter", "Dear {{first_name}},\n\nFrom {{today}} your pay is {{pay}}."),
  builtin("transfer", "transfer", "Transfer letter", "Dear {{first_name}},\n\nFrom {{today}} you work in {{department_name}} as {{role_title}}."),
  builtin("confirmation", "confirmation", "Confirmation in post", "Dear {{first_name}},\n\nYou have completed your probation and are confirmed as {{role_title}} from {{today}}."),
  builtin("warning", "warning", "Written warning", "Dear {{first_name}},\n\nThis is a written warning about {{warning_reason}} on {{incident_date}}.\n\nA repeat may lead to further action.", true),
  builtin("bank_confirmation", "bank_confirmation", "Employment confirmation for the bank", "To whom it may concern,\n\n{{full_name}} has worked for {{business_name}} as {{role_title}} since {{hire_date}} and earns {{pay}}.", false),
  builtin("certificate_of_service", "certificate_of_service", "Certificate of service", "This certifies that {{full_name}} worked for {{business_name}} as {{role_title}} from {{hire_date}} to {{last_day}}.", false),
];

const dayAt = (now: Date, days: number) => new Date(now.getTime() + days * 86_400_000).toISOString().slice(0, 10);
const timeAt = (now: Date, days: number) => `${dayAt(now, days)}T00:00:00Z`;

export const PERSONAL_KEYS = [
  "national_id", "nssf_number", "tin", "date_of_birth", "gender", "home_address", "emergency_contact_name", "emergency_contact_relationship",
  "emergency_contact_phone", "next_of_kin_name", "next_of_kin_phone", "mobile_money_number", "bank_name", "bank_account_number",
] as const;

export function personal(values: Partial<Record<(typeof PERSONAL_KEYS)[number], string>>): Record<string, string | null> {
  return Object.fromEntries(PERSONAL_KEYS.map((k) => [k, values[k] ?? null]));
}

type ExtrasSeed = Pick<FileExtras, "id" | "business_id"> & Partial<FileExtras>;

export function fileExtras(p: ExtrasSeed): FileExtras {
  return {
    expected_day_of_month: 28, payment_method: null, payment_account_label: null, compensation_items: [], notes: null, pay_basis: "salary",
    preboarding_sent_at: null, personal: personal({}), loans_outstanding_minor: 0, access: null,
    ...p,
  };
}

// Keyed by the staff record's employee id; people without a row here get an
// empty one the first time their file is written.
export function seedEmployeeFiles(shop: string, cafe: string, now: Date): EmployeeFileBook {
  const extras = [
    fileExtras({
      id: "emp-kla-001", business_id: shop, payment_method: "mobile_money", payment_account_label: "MTN 0772 410 201",
      compensation_items: [{ label: "Transport", item_type: "allowance", amount_minor: 60_000, is_active: true }],
      personal: personal({ gender: "Female", home_address: "Wandegeya, Kampala", emergency_contact_name: "Peter Ssali", emergency_contact_relationship: "Brother", emergency_contact_phone: "0701 220 118" }),
      access: { status: "active", invite_phone: "0772410201", invite_email: null, last_login_at: timeAt(now, -2) },
    }),
    fileExtras({
      id: "emp-kla-002", business_id: shop, payment_method: "cash", loans_outstanding_minor: 50_000,
      personal: personal({ next_of_kin_name: "Mary Akello", next_of_kin_phone: "0782 119 004" }),
    }),
    fileExtras({ id: "emp-nbo-001", business_id: cafe, payment_method: "mobile_money", payment_account_label: "M-Pesa 0712 880 331", access: { status: "invited", invite_phone: "0712880331", invite_email: null, last_login_at: null } }),
    fileExtras({ id: "emp-nbo-002", business_id: cafe, payment_method: "bank" }),
  ];
  const asset = (id: string, business_id: string, employee_id: string, asset_label: string, asset_type: string, serial_number: string | null, issued: number): AssetRecord => ({
    id, business_id, employee_id, asset_label, asset_type, serial_number, issued_on: timeAt(now, issued), returned_on: null, due_back_on: null, status: "issued", return_note: null,
  });
  const credential = (id: string, business_id: string, employee_id: string, credential_type: string, number: string, issuer: string, expiresIn: number | null): CredentialRecord => ({
    id, business_id, employee_id, credential_type, title: null, number, issuer, issued_on: timeAt(now, -300), expires_on: expiresIn === null ? null : timeAt(now, expiresIn),
  });
  return {
    extras,
    letters: [
      {
        id: "let-kla-001", business_id: shop, employee_id: "emp-kla-001", title: "Confirmation in post", body: "Dear Sarah,\n\nYou are confirmed as Supervisor.",
        kind: "confirmation", status: "signed", requires_signature: true, signed_at: timeAt(now, -700), issued_at: timeAt(now, -702), issued_by_name: "Amina Nakato", void_reason: null, template_ref: "builtin:confirmation",
      },
    ],
    templates: [],
    assets: [
      asset("ast-kla-001", shop, "emp-kla-002", "Guard uniform", "uniform", null, -19),
      asset("ast-kla-002", shop, "emp-kla-002", "Motorola radio", "radio", "MR-4471", -19),
      asset("ast-kla-003", shop, "emp-kla-001", "Shop keys", "key", "Set 2", -800),
      asset("ast-nbo-001", cafe, "emp-nbo-002", "Chef whites", "uniform", null, -140),
    ],
    credentials: [
      credential("cred-kla-001", shop, "emp-kla-002", "guard_licence", "UPF-GL-2211", "Uganda Police Force", 5),
      credential("cred-kla-002", shop, "emp-kla-001", "first_aid", "RC-8812", "Uganda Red Cross", 200),
      credential("cred-nbo-001", cafe, "emp-nbo-002", "medical_fitness", "NCC-FH-3301", "Nairobi City County", -1),
    ],
    cases: [
      {
        id: "case-kla-001", business_id: shop, employee_id: "emp-kla-002", kind: "verbal_warning", title: "Late for the night shift", occurred_on: `${dayAt(now, -6)}T12:00:00Z`,
        site_id: null, details: "Arrived 40 minutes late without calling.", outcome: null, status: "open",
      },
      {
        id: "case-nbo-001", business_id: cafe, employee_id: "emp-nbo-001", kind: "commendation", title: "Ran the café alone on a busy Saturday", occurred_on: `${dayAt(now, -40)}T12:00:00Z`,
        site_id: null, details: null, outcome: "Thanked at the staff meeting.", status: "closed",
      },
    ],
    separations: [],
    contracts: [
      { id: "ctr-kla-001", business_id: shop, employee_id: "emp-kla-001", status: "active", contract_type: "permanent", start_on: timeAt(now, -1100), end_on: null, notice_days: 30, hours_per_week: 48, note: null },
      { id: "ctr-nbo-001", business_id: cafe, employee_id: "emp-nbo-001", status: "active", contract_type: "fixed_term", start_on: timeAt(now, -345), end_on: timeAt(now, 20), notice_days: 30, hours_per_week: 45, note: "Renewable each year" },
    ],
    reviews: [
      {
        id: "rev-kla-001", business_id: shop, employee_id: "emp-kla-001", status: "completed", overall_rating: 4, strengths: "Keeps the till balanced to the shilling",
        improvement_areas: "Train the new cashiers", period_end: timeAt(now, -90), created_at: timeAt(now, -88),
      },
    ],
  };
}
