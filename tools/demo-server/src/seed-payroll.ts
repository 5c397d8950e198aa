import type { CompensationItem, EmployeeFileBook } from "./seed-employee-file.js";
import { countryRules, ugandaPaye } from "./state/payroll-rules.js";
import { emptyPayrollExtras, seedPayrollExtras, type PayrollExtras } from "./seed-payroll-extras.js";
import type { Employee, StaffBook } from "./seed-staff.js";

// The demo's payroll: each business's pay settings and its pay runs with
// their lines and payouts. The people and their pay are the staff sheet's
// (`state.staff`) and their files' (`state.employeeFiles`); a run keeps the
// figures it was made with.

export interface PayrollSettings {
  business_id: string;
  tax_regime: "country" | "uganda" | "flat";
  lst_mode: "uganda" | "flat";
  paye_rate_bps: number;
  pension_employee_rate_bps: number;
  pension_employer_rate_bps: number;
  local_service_tax_minor: number;
  unpaid_leave_daily_divisor: number;
  require_owner_approval: boolean;
}

export interface CompensationSnapshot {
  item_type: "allowance" | "deduction";
  label: string;
  amount_minor: number;
  is_active: boolean;
}

export interface StatutoryItem {
  scope: "employee" | "employer";
  label: string;
  amount_minor: number;
}

export interface PayLine {
  id: string;
  employee_id: string;
  employee_name: string;
  currency: string;
  gross_amount_minor: number;
  net_amount_minor: number;
  allowances_minor: number;
  compensation_snapshot: CompensationSnapshot[];
  statutory_items: StatutoryItem[];
  // advances and loans this line pays back, taken off their balance once paid
  recovery_takes?: Array<{ recovery_id: string; amount_minor: number }>;
  recovered?: boolean;
}

export type Rail = "mtn_momo" | "airtel_money" | "bank_file" | "momo_file" | "cash" | "manual";

export interface Payout {
  id: string;
  line_id: string;
  employee_id: string;
  employee_name: string;
  rail: Rail;
  status: "ready" | "sent" | "paid" | "failed";
  destination: string | null;
  bank_name: string | null;
  failure_reason: string | null;
  amount_minor: number;
  currency: string;
  paid_at: string | null;
}

export type RunStatus = "draft" | "pending_approval" | "approved" | "rejected" | "partial" | "paid" | "completed" | "cancelled";

export interface PayRun {
  id: string;
  business_id: string;
  label: string;
  status: RunStatus;
  currency: string;
  period_start: string;
  period_end: string;
  scheduled_for: string;
  created_at: string;
  rejected_at: string | null;
  rejection_note: string | null;
  completed_at: string | null;
  lines: PayLine[];
  // made when the run is first prepared for paying
  payouts: Payout[] | null;
  // lines recorded as paid outside VEK, with when
  paid_outside: Array<{ line_id: string; paid_at: string }>;
}

export interface Recovery {
  id: string;
  business_id: string;
  employee_id: string;
  recovery_type: "advance" | "loan";
  label: string;
  status: "active" | "paused" | "completed";
  principal_amount_minor: number;
  balance_amount_minor: number;
  installment_amount_minor: number;
  next_deduction_on: string;
  note: string | null;
}

export interface PayrollBook {
  settings: PayrollSettings[];
  runs: PayRun[];
  // advances and loans paid back out of each run
  recoveries: Recovery[];
  // extras, adjustments, advance requests, grades and payout wallets
  extras: PayrollExtras;
}

const flat = (business_id: string, paye: number, pensionEmployee: number, pensionEmployer: number): PayrollSettings => ({
  business_id,
  tax_regime: "flat",
  lst_mode: "flat",
  paye_rate_bps: paye,
  pension_employee_rate_bps: pensionEmployee,
  pension_employer_rate_bps: pensionEmployer,
  local_service_tax_minor: 0,
  unpaid_leave_daily_divisor: 30,
  require_owner_approval: true,
});

// A line's figures for one person: gross is their pay and active
// allowances; tax and pension are the settings' rates of gross.
export function payLine(
  id: string,
  e: Pick<Employee, "id" | "full_name" | "currency" | "default_amount_minor">,
  items: readonly CompensationItem[],
  s: PayrollSettings,
): PayLine {
  const base = e.default_amount_minor ?? 0;
  const snapshot = items.map((c) => ({ ...c }));
  const allowances = snapshot.filter((c) => c.is_active && c.item_type === "allowance").reduce((t, c) => t + c.amount_minor, 0);
  const deductions = snapshot.filter((c) => c.is_active && c.item_type === "deduction").reduce((t, c) => t + c.amount_minor, 0);
  const gross = base + allowances;
  const rate = (bps: number) => Math.round((gross * bps) / 10_000);
  // Uganda's bands for UGX pay under the country's rules or the older Uganda setting; else one rate
  const country = s.tax_regime === "country" && e.currency === "UGX" ? countryRules("UG", "UGX") : null;
  const banded = e.currency === "UGX" && (country !== null || s.tax_regime === "uganda");
  const statutory: StatutoryItem[] = [
    { scope: "employee", label: "PAYE", amount_minor: banded ? ugandaPaye(gross) : rate(s.paye_rate_bps) },
    { scope: "employee", label: "NSSF", amount_minor: rate(country?.pension_employee_bps ?? s.pension_employee_rate_bps) },
    { scope: "employer", label: "NSSF", amount_minor: rate(country?.pension_employer_bps ?? s.pension_employer_rate_bps) },
  ];
  const taken = statutory.filter((x) => x.scope === "employee").reduce((t, x) => t + x.amount_minor, 0);
  return {
    id,
    employee_id: e.id,
    employee_name: e.full_name,
    currency: e.currency,
    gross_amount_minor: gross,
    net_amount_minor: Math.max(0, gross - taken - deductions),
    allowances_minor: allowances,
    compensation_snapshot: snapshot,
    statutory_items: statutory,
  };
}

const monthStart = (y: number, m: number) => new Date(Date.UTC(y, m, 1)).toISOString().replace(".000Z", "Z");
const monthEnd = (y: number, m: number) => `${new Date(Date.UTC(y, m + 1, 0)).toISOString().slice(0, 10)}T23:59:59Z`;

// Each business has its settings and last month's run, paid on the 28th.
export function seedPayroll(shop: string, cafe: string, staff: StaffBook, files: EmployeeFileBook, now: Date): PayrollBook {
  const settings = [flat(shop, 1000, 500, 1000), flat(cafe, 1000, 600, 600)];
  const y = now.getUTCFullYear();
  const m = now.getUTCMonth() - 1;
  const label = `${new Date(Date.UTC(y, m, 1)).toLocaleDateString("en-GB", { month: "long", year: "numeric", timeZone: "UTC" })} salaries`;
  const paidAt = new Date(Date.UTC(y, m, 28, 12)).toISOString();
  const runs = settings.map((s, n): PayRun => {
    const people = staff.employees.filter((e) => e.business_id === s.business_id && e.is_active && e.employment_status === "active");
    const lines = people.map((e, i) => payLine(`pl-seed-${n}-${i}`, e, files.extras.find((x) => x.id === e.id)?.compensation_items ?? [], s));
    return {
      id: `run-seed-${n === 0 ? "kla" : "nbo"}`,
      business_id: s.business_id,
      label,
      status: "completed",
      currency: people[0]?.currency ?? "UGX",
      period_start: monthStart(y, m),
      period_end: monthEnd(y, m),
      scheduled_for: paidAt,
      created_at: paidAt,
      rejected_at: null,
      rejection_note: null,
      completed_at: paidAt,
      lines,
      payouts: null,
      paid_outside: lines.map((l) => ({ line_id: l.id, paid_at: paidAt })),
    };
  });
  // Moses's loan from his file, half paid back.
  const recoveries: Recovery[] = [{
    id: "rec-kla-001", business_id: shop, employee_id: "emp-kla-002", recovery_type: "loan", label: "Staff loan", status: "active",
    principal_amount_minor: 100_000, balance_amount_minor: 50_000, installment_amount_minor: 25_000,
    next_deduction_on: new Date(Date.UTC(y, m + 1, 28, 9)).toISOString(), note: null,
  }];
  return { settings, runs, recoveries, extras: seedPayrollExtras(shop, cafe, now) };
}

export const emptyPayrollBook = (): PayrollBook => ({ settings: [], runs: [], recoveries: [], extras: emptyPayrollExtras() });
