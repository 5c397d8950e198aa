// What payroll keeps beside its runs: each month's extras per person, one-off
// adjustments waiting for the next run, advances staff asked for in their app,
// pay grades and who is in them, and the business's payout wallets.

export interface PayInput {
  id: string;
  business_id: string;
  employee_id: string;
  period_start: string;
  period_end: string;
  overtime_amount_minor: number;
  bonus_amount_minor: number;
  deduction_amount_minor: number;
  unpaid_leave_days: number;
  days_worked: number | null;
  hours_worked: number | null;
  units: number | null;
  note: string | null;
}

export interface Adjustment {
  id: string;
  business_id: string;
  employee_id: string;
  kind: "addition" | "deduction";
  label: string;
  amount_minor: number;
  status: "pending" | "applied" | "cancelled";
  run_id: string | null;
  created_at: string;
}

export interface AdvanceRequest {
  id: string;
  business_id: string;
  employee_id: string;
  amount_minor: number;
  months: number;
  reason: string | null;
  status: "requested" | "approved" | "declined";
  created_at: string;
  decided_at: string | null;
  note: string | null;
  recovery_id: string | null;
}

export interface PayGrade {
  id: string;
  business_id: string;
  name: string;
  currency: string;
  min_minor: number;
  max_minor: number;
}

export type Provider = "mtn_momo" | "airtel_money";

// A wallet's set-up. Secret keys are never kept by the demo: only which were given.
export interface ProviderSetup {
  business_id: string;
  provider: Provider;
  environment: "sandbox" | "live";
  enabled: boolean;
  connected: boolean;
  money_location_id: string | null;
  values: Record<string, string>;
  secrets_set: string[];
  last_check_message: string | null;
  last_checked_at: string | null;
}

export interface PayrollExtras {
  inputs: PayInput[];
  adjustments: Adjustment[];
  advances: AdvanceRequest[];
  grades: PayGrade[];
  // who is in which grade (set from their file's Job & pay)
  grade_members: Array<{ employee_id: string; grade_id: string }>;
  providers: ProviderSetup[];
}

export const PROVIDER_FIELDS: Record<Provider, ReadonlyArray<{ key: string; label: string; secret: boolean }>> = {
  mtn_momo: [
    { key: "api_user", label: "API user", secret: false },
    { key: "api_key", label: "API key", secret: true },
    { key: "subscription_key", label: "Disbursement subscription key", secret: true },
  ],
  airtel_money: [
    { key: "client_id", label: "Client ID", secret: false },
    { key: "client_secret", label: "Client secret", secret: true },
  ],
};

export const PROVIDER_NAMES: Record<Provider, string> = { mtn_momo: "MTN MoMo", airtel_money: "Airtel Money" };

const day = (now: Date, back: number) => new Date(now.getTime() - back * 86_400_000).toISOString();

export function seedPayrollExtras(shop: string, cafe: string, now: Date): PayrollExtras {
  return {
    inputs: [],
    adjustments: [
      { id: "adj-kla-001", business_id: shop, employee_id: "emp-kla-004", kind: "addition", label: "Arrears for last month", amount_minor: 40_000, status: "pending", run_id: null, created_at: day(now, 2) },
      { id: "adj-nbo-001", business_id: cafe, employee_id: "emp-nbo-003", kind: "deduction", label: "Broken blender", amount_minor: 150_000, status: "pending", run_id: null, created_at: day(now, 3) },
    ],
    advances: [
      { id: "adv-kla-001", business_id: shop, employee_id: "emp-kla-003", amount_minor: 100_000, months: 3, reason: "School fees", status: "requested", created_at: day(now, 1), decided_at: null, note: null, recovery_id: null },
      { id: "adv-nbo-001", business_id: cafe, employee_id: "emp-nbo-004", amount_minor: 500_000, months: 2, reason: "Rent deposit", status: "requested", created_at: day(now, 2), decided_at: null, note: null, recovery_id: null },
    ],
    grades: [
      { id: "grd-kla-001", business_id: shop, name: "G1 Assistant", currency: "UGX", min_minor: 350_000, max_minor: 450_000 },
      { id: "grd-kla-002", business_id: shop, name: "G2 Supervisor", currency: "UGX", min_minor: 700_000, max_minor: 850_000 },
      { id: "grd-nbo-001", business_id: cafe, name: "Service", currency: "KES", min_minor: 2_000_000, max_minor: 3_000_000 },
    ],
    grade_members: [
      { employee_id: "emp-kla-002", grade_id: "grd-kla-001" },
      { employee_id: "emp-kla-006", grade_id: "grd-kla-001" },
      // paid above the band: shown, never stopped
      { employee_id: "emp-kla-001", grade_id: "grd-kla-002" },
      { employee_id: "emp-nbo-002", grade_id: "grd-nbo-001" },
      { employee_id: "emp-nbo-005", grade_id: "grd-nbo-001" },
    ],
    providers: [],
  };
}

export const emptyPayrollExtras = (): PayrollExtras => ({ inputs: [], adjustments: [], advances: [], grades: [], grade_members: [], providers: [] });

// The statutory files each country's payroll is filed with.
export const STATUTORY_RETURNS: Record<string, ReadonlyArray<{ key: string; title: string }>> = {
  UG: [
    { key: "paye", title: "PAYE return (URA)" },
    { key: "nssf", title: "NSSF schedule" },
  ],
  KE: [
    { key: "paye", title: "PAYE return (KRA P10)" },
    { key: "nssf", title: "NSSF schedule" },
  ],
};
