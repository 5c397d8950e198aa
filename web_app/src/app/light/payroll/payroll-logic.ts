// The payroll page's rules: the overview's shape, due states and run words,
// the month a run pays for, rates typed as percentages, the payslip of one
// line, the to-pay sections of paying a run, and the files' names.
import { amountInputText, amountText, formatMoneyMinor, readTypedAmount } from "@web/lib/page-helpers";
import { safeFileName } from "@web/lib/page-kit/safe-file-name";
import { dateFormat } from "@ui/shared/intl-format";
import { utcMonth as utcMonthOf } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export interface PayrollSummary {
  currency: string | null;
  active_employee_count: number;
  overdue_employee_count: number;
  pending_approval_run_count: number;
  unpaid_run_count: number;
  payroll_this_month_minor: number;
  last_run_label: string | null;
}

export interface PayrollSettings {
  tax_regime: string;
  lst_mode: string;
  paye_rate_bps: number;
  pension_employee_rate_bps: number;
  pension_employer_rate_bps: number;
  local_service_tax_minor: number;
  unpaid_leave_daily_divisor: number;
  require_owner_approval: boolean;
}

export interface PayrollPerson {
  id: string;
  full_name: string;
  role_title: string | null;
  currency: string;
  pay_basis: string;
  default_amount_minor: number;
  net_pay_minor: number;
  payment_cadence: string;
  expected_day_of_month: number | null;
  due_state: string;
  last_paid_at: string | null;
  is_active: boolean;
}

export interface CompensationItem {
  item_type: string;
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
  employee_name: string;
  currency: string;
  gross_amount_minor: number;
  net_amount_minor: number;
  allowances_minor: number;
  compensation_snapshot: CompensationItem[];
  statutory_items: StatutoryItem[];
}

export interface PayRun {
  id: string;
  label: string;
  status: string;
  currency: string;
  total_amount_minor: number;
  employer_total_minor: number;
  total_people_count: number;
  paid_people_count: number;
  period_start: string;
  period_end: string;
  rejected_at: string | null;
  rejection_note: string | null;
  completed_at: string | null;
  lines: PayLine[];
}

export interface PayrollOverview {
  summary: PayrollSummary;
  settings: PayrollSettings | null;
  employees: PayrollPerson[];
  pay_runs: PayRun[];
  recoveries: Recovery[];
}

export const OVERVIEW_PATH = "/payroll/overview";

const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const text = (v: unknown): string | null => (typeof v === "string" ? v : null);
const list = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);

export function readOverview(raw: unknown): PayrollOverview | null {
  if (!raw || typeof raw !== "object") return null;
  const o = raw as Record<string, unknown>;
  const s = (o.summary ?? {}) as Record<string, unknown>;
  return {
    summary: {
      currency: text(s.currency),
      active_employee_count: num(s.active_employee_count),
      overdue_employee_count: num(s.overdue_employee_count),
      pending_approval_run_count: num(s.pending_approval_run_count),
      unpaid_run_count: num(s.unpaid_run_count),
      payroll_this_month_minor: num(s.payroll_this_month_minor),
      last_run_label: text(s.last_run_label),
    },
    settings: (o.settings as PayrollSettings | undefined) ?? null,
    employees: list<PayrollPerson>(o.employees),
    pay_runs: list<PayRun>(o.pay_runs).map((r) => ({ ...r, lines: list<PayLine>(r.lines) })),
    recoveries: list<Recovery>(o.recoveries),
  };
}

// The page currency: the summary's, else the business's, else UGX.
export function pageCurrency(summary: PayrollSummary | null, base: string | null | undefined): string {
  return summary?.currency || base || "UGX";
}

export const count = plural;
export const people = (n: number) => count(n, "person", "people");

export const DUE_STATES: ReadonlyArray<readonly [string, string]> = [
  ["overdue", "Owed now"],
  ["upcoming", "Due this week"],
  ["scheduled", "Scheduled"],
  ["planned", "No pay day set"],
  ["paid_current", "Paid up"],
  ["inactive", "Not working"],
];

export function dueWord(state: string): string {
  return DUE_STATES.find(([k]) => k === state)?.[1] ?? state;
}

// Listed by due state in the order above, then by name.
export function sortPeople(list: readonly PayrollPerson[]): PayrollPerson[] {
  const rank = (s: string) => {
    const i = DUE_STATES.findIndex(([k]) => k === s);
    return i < 0 ? DUE_STATES.length : i;
  };
  return [...list].sort((a, b) => rank(a.due_state) - rank(b.due_state) || a.full_name.localeCompare(b.full_name));
}

export const RUN_STATUS: Record<string, string> = {
  draft: "Draft",
  pending_approval: "Waiting for approval",
  approved: "Approved — ready to pay",
  rejected: "Rejected",
  partial: "Part paid",
  paid: "Paid",
  completed: "Paid",
  cancelled: "Cancelled",
};
const ON_THE_GO = new Set(["draft", "pending_approval", "approved", "rejected", "partial"]);
export const onTheGo = (r: Pick<PayRun, "status">) => ON_THE_GO.has(r.status);
export const canPay = (r: Pick<PayRun, "status">) => r.status === "approved" || r.status === "draft" || r.status === "partial";

export function payButtonText(r: Pick<PayRun, "total_people_count" | "paid_people_count">): string {
  return r.paid_people_count > 0 ? `Pay the rest (${r.total_people_count - r.paid_people_count})` : "Pay it";
}

export function runLine(r: Pick<PayRun, "status" | "total_people_count" | "rejection_note">): string {
  const t = `${RUN_STATUS[r.status] ?? r.status} · ${people(r.total_people_count)}`;
  return r.status === "rejected" && r.rejection_note ? `${t} · ${r.rejection_note}` : t;
}

export function doneRunLine(r: Pick<PayRun, "label" | "paid_people_count" | "total_people_count">, relative: string | null): string {
  const t = `${r.label} · ${r.paid_people_count}/${r.total_people_count} paid`;
  return relative ? `${t} · ${relative}` : t;
}

export function headingLine(s: PayrollSummary | null): string {
  if (!s) return "Who is due, and paying them.";
  if (s.overdue_employee_count > 0) return `${s.overdue_employee_count} ${s.overdue_employee_count === 1 ? "person is" : "people are"} owed now.`;
  return `${s.active_employee_count} on the payroll${s.last_run_label ? ` · last run ${s.last_run_label}` : ""}.`;
}

// ---- the month a run pays for (UTC) ----

export function utcMonth(now: Date): string {
  return utcMonthOf(now);
}

// "2028-02" → the first instant and the last second of the month, in UTC.
export function periodOf(month: string): { period_start: string; period_end: string } {
  const [y, m] = month.split("-").map(Number) as [number, number];
  const last = new Date(Date.UTC(y, m, 0)).getUTCDate();
  return { period_start: `${month}-01T00:00:00Z`, period_end: `${month}-${String(last).padStart(2, "0")}T23:59:59Z` };
}

// "March 2026 salaries" for the current month in the user's locale.
export function defaultRunLabel(now: Date, locale?: string): string {
  return `${dateFormat(locale, { month: "long", year: "numeric" }).format(now)} salaries`;
}

// "March 2026" of a run's period start, in UTC.
export function monthYear(periodStart: string, locale?: string): string {
  const d = new Date(periodStart);
  return Number.isNaN(d.getTime()) ? "" : dateFormat(locale, { month: "long", year: "numeric", timeZone: "UTC" }).format(d);
}

export interface RunBody {
  label: string;
  scheduled_for: string;
  period_start: string;
  period_end: string;
  employee_ids: string[];
  notes: null;
}

export function runBody(label: string, month: string, payDay: string, ids: readonly string[]): RunBody {
  return { label: label.trim(), scheduled_for: `${payDay}T12:00:00`, ...periodOf(month), employee_ids: [...ids], notes: null };
}

export const canCreateRun = (label: string, ids: readonly string[]) => label.trim().length >= 2 && ids.length > 0;

export function beforeTaxLine(chosen: readonly PayrollPerson[], currency: string, approval: boolean): string {
  const sum = chosen.reduce((t, p) => t + p.net_pay_minor, 0);
  return `Before tax: ${people(chosen.length)} · ${formatMoneyMinor(sum, currency)}${approval ? " · the owner approves it before anybody is paid." : ""}`;
}

// ---- rates and counts typed in the settings and panels ----

// "12.5%" → 1250 basis points, clamped to 0…10,000; unreadable text gives 0.
export function bpsFromText(typed: string): number {
  const t = typed.replace(/%/g, "").replace(/\s+/g, "");
  const m = /^(\d*)(?:\.(\d*))?$/.exec(t);
  if (!m || (m[1] === "" && (m[2] ?? "") === "")) return 0;
  // percent × 100 from the digits, rounded at the third decimal
  const frac = m[2] ?? "";
  let bps = Number((m[1] || "0") + frac.slice(0, 2).padEnd(2, "0"));
  if (frac.charCodeAt(2) >= 0x35) bps += 1;
  return Math.min(10_000, Math.max(0, bps));
}

export function bpsText(bps: number): string {
  const whole = Math.trunc(bps / 100);
  const frac = String(Math.abs(bps % 100)).padStart(2, "0").replace(/0+$/, "");
  return frac ? `${whole}.${frac}` : String(whole);
}

// "A day's pay is the month ÷": 1 to 31, 30 when not a number.
export function divisorFromText(typed: string): number {
  const n = /^\s*(\d+)/.exec(typed);
  if (!n) return 30;
  return Math.min(31, Math.max(1, Number(n[1])));
}

// Runs or months to pay back: rounded up; nothing without an instalment.
export function paybackRuns(amountMinor: number, instalmentMinor: number): number | null {
  if (instalmentMinor <= 0 || amountMinor <= 0) return null;
  return Math.ceil(amountMinor / instalmentMinor);
}

// "About {x} comes off each pay": the amount over the months, rounded up.
export function perPayMinor(amountMinor: number, months: number): number {
  return months > 0 ? Math.ceil(amountMinor / months) : amountMinor;
}

// Amount fields here, by the one amount reader (grouping by commas or blanks);
// text that does not read counts 0, which the forms refuse.
export function typedMinor(typed: string, currency: string): number {
  return readTypedAmount(typed, currency) ?? 0;
}

// ---- one line's payslip ----

export interface SlipRow {
  label: string;
  amount_minor: number;
  kind: "plain" | "minus" | "total" | "employer";
}

export function payslipRows(l: PayLine): SlipRow[] {
  const rows: SlipRow[] = [{ label: "Basic pay", amount_minor: l.gross_amount_minor - l.allowances_minor, kind: "plain" }];
  for (const c of l.compensation_snapshot) if (c.is_active && c.item_type === "allowance") rows.push({ label: c.label, amount_minor: c.amount_minor, kind: "plain" });
  rows.push({ label: "Gross", amount_minor: l.gross_amount_minor, kind: "total" });
  for (const s of l.statutory_items) if (s.scope === "employee") rows.push({ label: s.label, amount_minor: s.amount_minor, kind: "minus" });
  for (const c of l.compensation_snapshot) if (c.is_active && c.item_type === "deduction") rows.push({ label: c.label, amount_minor: c.amount_minor, kind: "minus" });
  rows.push({ label: "Take home", amount_minor: l.net_amount_minor, kind: "total" });
  for (const s of l.statutory_items) if (s.scope === "employer") rows.push({ label: `${s.label} (you pay)`, amount_minor: s.amount_minor, kind: "employer" });
  return rows;
}

// "Take home {total} · costs you {employer} with NSSF · for {month year}".
export function runTotalsLine(r: Pick<PayRun, "total_amount_minor" | "employer_total_minor" | "currency" | "period_start">, locale?: string): string {
  let t = `Take home ${formatMoneyMinor(r.total_amount_minor, r.currency)}`;
  if (r.employer_total_minor > r.total_amount_minor) t += ` · costs you ${formatMoneyMinor(r.employer_total_minor, r.currency)} with NSSF`;
  const month = monthYear(r.period_start, locale);
  return month ? `${t} · for ${month}` : t;
}

// ---- files ----

// "payslips-march-2026-salaries.csv": the label lower-cased, white space runs to "-".
export function payslipFileName(label: string): string {
  return `payslips-${label.toLowerCase().replace(/\s+/g, "-")}.csv`;
}

// The name in a Content-Disposition (filename* first, URL-decoded), kept to
// one safe name in the documents folder; else "{kind}-payments.csv".
export function payoutFileName(disposition: string | null, kind: "bank" | "momo"): string {
  const fallback = `${kind}-payments.csv`;
  if (!disposition) return fallback;
  const star = /filename\*\s*=\s*(?:[\w-]+'[^']*')?("?)([^";]+)\1/i.exec(disposition);
  const plain = /filename\s*=\s*("?)([^";]*)\1/i.exec(disposition);
  let name = star?.[2] ?? plain?.[2] ?? "";
  try {
    name = decodeURIComponent(name);
  } catch {
    // a stray "%" keeps the text as sent
  }
  return name.trim() ? safeFileName(name, `${kind}-payments`, "csv") : fallback;
}

// ---- people on the payroll ----

export const CADENCES: Record<string, string> = { monthly: "Monthly", biweekly: "Every two weeks", weekly: "Weekly" };
const PER: Record<string, string> = { daily: "a day", hourly: "an hour", piece: "a piece" };

export function personLine(p: Pick<PayrollPerson, "role_title" | "payment_cadence" | "expected_day_of_month">): string {
  let t = p.role_title ? `${p.role_title} · ` : "";
  t += CADENCES[p.payment_cadence] ?? p.payment_cadence;
  if (p.expected_day_of_month !== null) t += ` · day ${p.expected_day_of_month}`;
  return t;
}

// Their rate and what it is per for a non-salary basis, else the net pay.
export function personAmount(p: Pick<PayrollPerson, "pay_basis" | "default_amount_minor" | "net_pay_minor" | "currency">): string {
  const per = PER[p.pay_basis];
  return per ? `${formatMoneyMinor(p.default_amount_minor, p.currency)} ${per}` : formatMoneyMinor(p.net_pay_minor, p.currency);
}

export function personDue(p: Pick<PayrollPerson, "due_state" | "last_paid_at">, relative: (t: string) => string): string {
  return `${dueWord(p.due_state)}${p.last_paid_at ? ` · paid ${relative(p.last_paid_at)}` : " · never paid"}`;
}

export const PAGE = {
  title: "Pay staff",
  runPayroll: "Run payroll",
  settings: "Settings",
  addSomebody: "Add somebody",
  tiles: { month: "This month", owed: "Owed now", approval: "Waiting approval", unpaid: "Not paid yet" },
  onTheGo: "Runs on the go",
  onPayroll: "On the payroll",
  loading: "Loading your payroll…",
  emptyTitle: "Nobody on the payroll yet",
  emptyDetail: "Add the people you pay a wage or salary. Casual labour you pay once is an ordinary expense, not payroll.",
  theirFile: "Their file",
  showPaid: "What you have paid",
  hidePaid: "Hide what you have paid",
  nothingPaid: "Nothing paid through payroll yet.",
  recordsIn: "Records, leave and rosters are in",
  peopleLink: "People",
  approve: "Approve",
  sendBack: "Send back",
  payslips: "Payslips",
  payslipsFailed: "The payslips could not be built.",
  failed: "That did not work.",
  loadWhat: "your payroll",
  sendBackTitle: (label: string) => `Send ${label} back?`,
  sendBackDetail: "Say what needs changing. Nobody is paid until it is approved.",
  whatIsWrong: "What is wrong",
  whatIsWrongPlaceholder: "Overtime is missing for two people",
  sendItBack: "Send it back",
  gross: (amount: string) => `gross ${amount}`,
  notices: {
    approved: (label: string) => `${label} approved.`,
    sentBack: (label: string) => `${label} sent back.`,
    created: "Payroll run created.",
    added: "Added to the payroll.",
  },
};

// ---- adding somebody ----

export const BASES: ReadonlyArray<readonly [string, string]> = [
  ["salary", "Salary"],
  ["daily", "By the day"],
  ["hourly", "By the hour"],
  ["piece", "By the piece"],
];
export const PAID_BY: ReadonlyArray<readonly [string, string]> = [
  ["mobile_money", "Mobile money"],
  ["bank", "Bank"],
  ["cash", "Cash"],
  ["other", "Something else"],
];

export function payFieldLabel(basis: string, code: string): string {
  const per = PER[basis];
  return per ? `Rate (${code}) ${per}` : `Pay (${code})`;
}

export interface NewPerson {
  name: string;
  role: string;
  phone: string;
  basis: string;
  pay: string;
  cadence: string;
  day: string;
  method: string;
}

export function newPersonBody(p: NewPerson, currency: string) {
  const day = /^\d{1,2}$/.test(p.day.trim()) ? Number(p.day.trim()) : 28;
  return {
    full_name: p.name.trim(),
    role_title: p.role.trim(),
    phone: p.phone.trim() || null,
    default_amount_minor: typedMinor(p.pay, currency),
    currency,
    payment_cadence: p.cadence,
    expected_day_of_month: p.cadence === "monthly" ? day : null,
    payment_method: p.method,
    pay_basis: p.basis,
  };
}

export const canAddPerson = (p: NewPerson, currency: string) => p.name.trim().length >= 2 && typedMinor(p.pay, currency) > 0;

// ---- the settings panel ----

export interface CountryRules {
  supported: boolean;
  currency: string | null;
  country_name: string | null;
  summary: string[];
  source: string | null;
}

export function readRules(raw: unknown): CountryRules | null {
  if (!raw || typeof raw !== "object") return null;
  const r = raw as Record<string, unknown>;
  return { supported: r.supported === true, currency: text(r.currency), country_name: text(r.country_name), summary: list<string>(r.summary), source: text(r.source) };
}

// The rules apply to pay in their own currency only.
export const rulesFit = (rules: CountryRules | null, currency: string) => !!rules?.supported && rules.currency === currency && !!rules.country_name;

export function showCountryNudge(rules: CountryRules | null, settings: PayrollSettings | null, currency: string, open: boolean): boolean {
  return rulesFit(rules, currency) && settings?.tax_regime === "flat" && !open;
}

export interface SettingsForm {
  regime: string;
  lst: string;
  paye: string;
  pensionEmployee: string;
  pensionEmployer: string;
  lstAmount: string;
  divisor: string;
  approval: boolean;
}

export function settingsForm(s: PayrollSettings, currency: string): SettingsForm {
  return {
    regime: s.tax_regime,
    lst: s.lst_mode,
    paye: bpsText(s.paye_rate_bps),
    pensionEmployee: bpsText(s.pension_employee_rate_bps),
    pensionEmployer: bpsText(s.pension_employer_rate_bps),
    lstAmount: amountInputText(s.local_service_tax_minor, currency),
    divisor: String(s.unpaid_leave_daily_divisor),
    approval: s.require_owner_approval,
  };
}

export function settingsBody(f: SettingsForm, currency: string): PayrollSettings {
  return {
    tax_regime: f.regime,
    lst_mode: f.lst,
    paye_rate_bps: bpsFromText(f.paye),
    pension_employee_rate_bps: bpsFromText(f.pensionEmployee),
    pension_employer_rate_bps: bpsFromText(f.pensionEmployer),
    local_service_tax_minor: typedMinor(f.lstAmount, currency),
    unpaid_leave_daily_divisor: divisorFromText(f.divisor),
    require_owner_approval: f.approval,
  };
}

export const SETTINGS = {
  title: "How pay is worked out",
  detail: "Tax, NSSF and the other deductions every run takes.",
  nudge: (country: string) => `Switch on ${country}'s PAYE, social security and levies so every payslip is right.`,
  applyRules: (country: string) => `Use ${country}'s rules`,
  rulesTitle: (country: string) => `${country}'s rules, worked out for every payslip`,
  rulesSource: (source: string, currency: string) =>
    `From the ${source}, as VEK last checked it, for pay in ${currency}. Your registered country decides which rules — never another's. Check them against current law; anyone paid in another currency uses the flat rates.`,
  paye: "PAYE",
  countryOption: (country: string) => `${country}'s rules`,
  ugandaOption: "Uganda bands (URA), older setting",
  flatOption: "One percentage of gross",
  countryText: "Tax, social security and levies all come from the rules above.",
  ugandaText: "Nil to 235,000 a month, then 10%, 20% and 30%, and a further 10% above 10 million. UGX pay only.",
  flatRate: "PAYE, % of gross",
  pensionEmployee: (uganda: boolean) => (uganda ? "NSSF from the employee, %" : "Pension from the employee, %"),
  pensionEmployer: (uganda: boolean) => (uganda ? "NSSF from you, %" : "Pension from you, %"),
  lst: "Local Service Tax",
  lstBands: "Uganda bands, July to October",
  lstFixed: "A fixed amount every run",
  lstAmount: (code: string) => `LST each run (${code})`,
  lstBandsText: "The year's LST for each person's pay band, in four equal parts from July to October.",
  divisor: "A day's pay is the month ÷",
  approval: "The owner approves each run before anyone is paid",
  save: "Save settings",
  close: "Close",
  saved: "Payroll settings saved. New runs use them; runs already made keep their figures.",
  failed: "Could not save the settings.",
};

// ---- advances and loans ----

export interface Recovery {
  id: string;
  employee_id: string;
  employee_name: string;
  label: string;
  status: string;
  balance_amount_minor: number;
  principal_amount_minor: number;
  installment_amount_minor: number;
}

export const KINDS: ReadonlyArray<{ value: "advance" | "loan"; word: string; name: string }> = [
  { value: "advance", word: "Salary advance", name: "Salary advance" },
  { value: "loan", word: "Loan", name: "Staff loan" },
];

export function paybackText(amountMinor: number, instalmentMinor: number): string | null {
  const n = paybackRuns(amountMinor, instalmentMinor);
  return n === null ? null : `Paid back over ${n} ${n === 1 ? "run" : "runs"}.`;
}

export function recoveryBody(employeeId: string, kind: "advance" | "loan", label: string, principal: number, instalment: number, firstDay: string) {
  return {
    employee_id: employeeId,
    recovery_type: kind,
    label: label.trim(),
    principal_amount_minor: principal,
    installment_amount_minor: instalment,
    next_deduction_on: `${firstDay}T09:00:00Z`,
    note: null,
  };
}

export const canRecord = (label: string, principal: number, instalment: number) => label.trim().length >= 2 && principal > 0 && instalment > 0;

export const beingPaidBack = (list: readonly Recovery[]) => list.filter((r) => r.status === "active" || r.status === "paused");

export const recoveryTitle = (r: Recovery) => `${r.employee_name} · ${r.label}${r.status === "paused" ? " · paused" : ""}`;

export function recoveryLine(r: Recovery, currency: string): string {
  const a = (m: number) => amountText(m, currency);
  return `${a(r.balance_amount_minor)} of ${a(r.principal_amount_minor)} left · ${a(r.installment_amount_minor)} a run`;
}

export const RECOVERY = {
  section: "Advances and loans being paid back",
  button: "Advance or loan",
  kind: "Kind",
  given: (code: string) => `Amount given (${code})`,
  each: (code: string) => `Taken each run (${code})`,
  callIt: "Call it",
  first: "First deduction",
  record: "Record it",
  pause: "Pause",
  resume: "Resume",
  close: "Close",
  recorded: (kind: string, name: string, each: string) => `${kind} recorded for ${name}. Each run takes ${each} until it is paid back.`,
  paused: (label: string) => `${label} paused.`,
  resumed: (label: string) => `${label} resumed.`,
  closed: (label: string, name: string) => `${label} for ${name} closed.`,
};
