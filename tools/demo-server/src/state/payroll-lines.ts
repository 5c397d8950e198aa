// What a new run's line takes from beside the staff record: the month's extras
// (overtime, bonus, other deductions, days not paid, days/hours/pieces worked),
// one-off adjustments waiting for the next run, and the instalments of
// advances and loans still being paid back.
import type { FileExtras } from "../seed-employee-file.js";
import type { CompensationSnapshot, PayRun, PayrollSettings, Recovery } from "../seed-payroll.js";
import { emptyPayrollExtras, type PayrollExtras } from "../seed-payroll-extras.js";
import type { Employee } from "../seed-staff.js";
import type { DemoState } from "../state.js";

// A state file saved before the extras were kept has none yet.
export function payrollExtras(state: DemoState): PayrollExtras {
  state.payroll.extras ??= emptyPayrollExtras();
  return state.payroll.extras;
}

export interface LineExtras {
  employee: Employee;
  items: CompensationSnapshot[];
  takes: Array<{ recovery_id: string; amount_minor: number }>;
  adjustment_ids: string[];
}

const item = (item_type: "allowance" | "deduction", label: string, amount_minor: number): CompensationSnapshot => ({ item_type, label, amount_minor, is_active: true });

export function lineExtras(
  state: DemoState,
  e: Employee,
  file: FileExtras | undefined,
  s: PayrollSettings,
  run: Pick<PayRun, "business_id" | "period_start" | "period_end">,
): LineExtras {
  const book = payrollExtras(state);
  const items: CompensationSnapshot[] = [];
  let base = e.default_amount_minor ?? 0;
  const input = book.inputs.find((i) => i.business_id === run.business_id && i.employee_id === e.id && i.period_start === run.period_start);
  if (input) {
    const basis = file?.pay_basis ?? "salary";
    const worked = basis === "daily" ? input.days_worked : basis === "hourly" ? input.hours_worked : basis === "piece" ? input.units : null;
    if (worked !== null && basis !== "salary") base = Math.round(base * worked);
    if (basis === "salary" && input.unpaid_leave_days > 0) base -= Math.round((base * input.unpaid_leave_days) / Math.max(1, s.unpaid_leave_daily_divisor));
    if (input.overtime_amount_minor > 0) items.push(item("allowance", "Overtime", input.overtime_amount_minor));
    if (input.bonus_amount_minor > 0) items.push(item("allowance", "Bonus", input.bonus_amount_minor));
    if (input.deduction_amount_minor > 0) items.push(item("deduction", input.note?.trim() || "Other deduction", input.deduction_amount_minor));
  }
  const adjustments = book.adjustments.filter((a) => a.business_id === run.business_id && a.employee_id === e.id && a.status === "pending");
  for (const a of adjustments) items.push(item(a.kind === "addition" ? "allowance" : "deduction", a.label, a.amount_minor));
  const takes: LineExtras["takes"] = [];
  for (const r of state.payroll.recoveries) {
    if (r.business_id !== run.business_id || r.employee_id !== e.id || !due(r, run.period_end)) continue;
    const amount = Math.min(r.installment_amount_minor, r.balance_amount_minor);
    items.push(item("deduction", r.label, amount));
    takes.push({ recovery_id: r.id, amount_minor: amount });
  }
  return { employee: { ...e, default_amount_minor: Math.max(0, base) }, items, takes, adjustment_ids: adjustments.map((a) => a.id) };
}

const due = (r: Recovery, periodEnd: string) => r.status === "active" && r.balance_amount_minor > 0 && r.next_deduction_on.slice(0, 10) <= periodEnd.slice(0, 10);

// Once a line is paid its instalments come off what is owed.
export function recover(state: DemoState, takes: ReadonlyArray<{ recovery_id: string; amount_minor: number }>) {
  for (const t of takes) {
    const r = state.payroll.recoveries.find((x) => x.id === t.recovery_id);
    if (!r) continue;
    r.balance_amount_minor = Math.max(0, r.balance_amount_minor - t.amount_minor);
    if (r.balance_amount_minor === 0) r.status = "completed";
  }
}

// The wallets VEK pays from: connected and switched on.
export function liveProviders(state: DemoState, businessId: string): string[] {
  return payrollExtras(state).providers.filter((p) => p.business_id === businessId && p.enabled && p.connected).map((p) => p.provider);
}

// The network of a mobile-money number, by its prefix (Uganda and Kenya).
const NETWORK_PREFIXES: ReadonlyArray<readonly [RegExp, string]> = [
  [/^(?:256|0)(?:77|78|76|39)/, "mtn_momo"],
  [/^(?:256|0)(?:70|75|74|20)/, "airtel_money"],
  [/^(?:254|0)(?:73|78|10)/, "airtel_money"],
];

export function walletFor(number: string | null, live: readonly string[]): "mtn_momo" | "airtel_money" | null {
  const digits = (number ?? "").replace(/\D/g, "");
  const network = NETWORK_PREFIXES.find(([re]) => re.test(digits))?.[1];
  return network && live.includes(network) ? (network as "mtn_momo" | "airtel_money") : null;
}
